/*
 * Lets the user pick an old Access database, runs AccessImport::run on a worker thread against the
 * target, and shows progress and the final report. start() sets up the options and the worker; the
 * worker posts progress to showProgress() and its result to importEnded() as queued calls, so
 * widgets are only touched on the window's thread. The worker and the window share m_stop, which
 * either side may set to end the import, and m_target, which only the worker uses while it runs.
 * Once m_committed is set, the window can only be closed.
 */
#include "ImportDialog.h"

#include "ImportSpeed.h"
#include "Prompter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// How often the worker tells the window how far it got.
constexpr qint64 progressEveryMs = 100;

} // namespace

ImportDialog::ImportDialog(
    Database& target, const QString& operatorName, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_target(target)
    , m_operatorName(operatorName)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("导入旧数据"));
    auto* intro = new QLabel(QStringLiteral(
        "把原来的 Access 数据库（JiMian.dat）中的收费单据、收费项目、费用类别和操作员导入本系统。"
        "导入只能在没有任何单据的数据库中进行；中途取消或出错，数据库保持原样。"));
    intro->setWordWrap(true);
    txtFile = new QLineEdit;
    txtFile->setObjectName(QStringLiteral("txtFile"));
    cmdFile = new QPushButton(QStringLiteral("选择文件(&F)..."));
    cmdFile->setObjectName(QStringLiteral("cmdFile"));
    prgImport = new QProgressBar;
    prgImport->setObjectName(QStringLiteral("prgImport"));
    // The bar counts in thousandths so that slow imports still move it: 1234 of 5000 receipts
    // gives 1234 * 1000 / 5000 = 246.
    prgImport->setRange(0, 1000);
    prgImport->setValue(0);
    lblProgress = new QLabel;
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    txtReport = new QPlainTextEdit;
    txtReport->setObjectName(QStringLiteral("txtReport"));
    txtReport->setReadOnly(true);
    txtReport->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    cmdStart = new QPushButton(QStringLiteral("开始导入(&S)"));
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("取消"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("Access 数据库：")));
    file->addWidget(txtFile, 1);
    file->addWidget(cmdFile);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(file);
    layout->addWidget(prgImport);
    layout->addWidget(lblProgress);
    layout->addWidget(txtReport, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(cmdFile, &QPushButton::clicked, this, &ImportDialog::cmdFile_Click);
    connect(cmdStart, &QPushButton::clicked, this, &ImportDialog::cmdStart_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ImportDialog::cmdCancel_Click);
}

// The worker's lambda captures this. Setting m_stop makes its progress callback return false, and
// waiting keeps the thread from outliving the dialog it reports to.
ImportDialog::~ImportDialog()
{
    if (m_worker) {
        m_stop = true;
        m_worker->wait();
    }
}

void ImportDialog::cmdFile_Click()
{
    // The chooser opens in the folder of the path already typed, or in the home folder when the
    // box is empty.
    const QString folder
        = txtFile->text().isEmpty() ? QDir::homePath() : QFileInfo(txtFile->text()).absolutePath();
    const auto chosen = m_prompter.chooseOpenFile(QStringLiteral("选择原来的 Access 数据库"),
        folder, { QStringLiteral("Access 数据库 (*.dat *.mdb)"), QStringLiteral("所有文件 (*)") });
    if (chosen)
        txtFile->setText(*chosen);
}

void ImportDialog::cmdStart_Click()
{
    // With no path typed, the chooser opens first, and nothing starts if it is closed without a
    // choice.
    if (txtFile->text().trimmed().isEmpty()) {
        cmdFile_Click();
        if (txtFile->text().trimmed().isEmpty())
            return;
    }
    start(txtFile->text().trimmed());
}

void ImportDialog::start(const QString& source)
{
    // Only one import runs at a time, and none can follow a committed one.
    if (m_worker || m_committed)
        return;
    txtFile->setText(source);
    AccessImport::Options options;
    options.operatorName = m_operatorName;
    const QString lock = AccessImport::lockFile(source);
    if (!lock.isEmpty()) {
        if (!m_prompter.ask(QStringLiteral("“%1”旁边有锁文件 %2：Access 可能正打开着这个数据库，"
                                           "请先关闭 Access。\n如果 Access 已经关闭（锁文件是"
                                           "异常退出时留下的），可以忽略它继续导入。是否继续？")
                                .arg(source, lock),
                PromptIcon::Warning, true))
            return;
        // This is set only after the user agrees to go on, so run is told to overlook the lock
        // file.
        options.ignoreLockFile = true;
    }
    m_stop = false;
    m_report = {};
    txtReport->clear();
    prgImport->setValue(0);
    lblProgress->setText(QStringLiteral("正在读取 %1 ……").arg(QFileInfo(source).fileName()));
    cmdStart->setEnabled(false);
    cmdFile->setEnabled(false);
    txtFile->setReadOnly(true);
    cmdCancel->setText(QStringLiteral("取消"));
    cmdCancel->setEnabled(true);

    m_worker = QThread::create([this, source, options] {
        QElapsedTimer clock;
        clock.start();
        // Starting one interval in the past makes the very first call report at once: 0 - (-100)
        // >= 100.
        qint64 toldAt = -progressEveryMs;
        const auto progress = [&](const AccessImport::Progress& step) {
            // The clock restarts when nothing is written yet, so the elapsed time behind the speed
            // shown counts from the first receipts rather than from reading the source.
            if (step.done == 0)
                clock.restart();
            // Reports are limited to one per 100 ms, but the last one (done == total) always gets
            // through, so the bar ends full.
            if (clock.elapsed() - toldAt >= progressEveryMs || step.done == step.total) {
                toldAt = clock.elapsed();
                // The values are copied into the queued call because step and clock belong to the
                // worker thread.
                QMetaObject::invokeMethod(
                    this,
                    [this, done = step.done, total = step.total, elapsed = clock.elapsed()] {
                        showProgress(done, total, elapsed);
                    },
                    Qt::QueuedConnection);
            }
            // Returning false is how run learns it must stop and roll back.
            return !m_stop.load();
        };
        AccessImport::Report report;
        const DbError error = AccessImport::run(source, m_target, options, report, progress);
        // The report is copied into the queued call, so importEnded reads it on the window's
        // thread after the worker is done with it.
        QMetaObject::invokeMethod(
            this,
            [this, error, report] {
                m_report = report;
                importEnded(error);
            },
            Qt::QueuedConnection);
    });
    m_worker->start();
}

void ImportDialog::showProgress(qint64 done, qint64 total, qint64 elapsedMs)
{
    ImportSpeed speed;
    speed.update(done, total, elapsedMs);
    if (total > 0)
        prgImport->setValue(int(done * 1000 / total));
    // After a cancel is asked for, the label keeps its cancelling text rather than the speed.
    if (!m_stop)
        lblProgress->setText(speed.text());
}

void ImportDialog::cmdCancel_Click()
{
    // With no import running, the button closes the window: accepted after a committed import,
    // rejected otherwise.
    if (!m_worker) {
        if (m_committed)
            accept();
        else
            QDialog::reject();
        return;
    }
    // The worker stops at its next stretch of receipts and rolls everything back.
    m_stop = true;
    cmdCancel->setEnabled(false);
    lblProgress->setText(QStringLiteral("正在取消，数据库将保持原样……"));
}

void ImportDialog::reject()
{
    // Escape and the window's close button go through cancel while an import runs or after it
    // committed, so a running import is stopped rather than left behind by a closed window.
    if (m_worker || m_committed)
        cmdCancel_Click();
    else
        QDialog::reject();
}

void ImportDialog::importEnded(const DbError& error)
{
    // The queued call can arrive before the thread has fully returned, so it is joined before it
    // is deleted.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    // Kept even when what follows the commit (the engine's statistics) failed.
    m_committed = m_report.imported;
    txtReport->setPlainText(m_report.lines().join(u'\n'));
    cmdCancel->setEnabled(true);
    if (m_committed) {
        if (error.failed())
            txtReport->appendPlainText(error.text);
        prgImport->setValue(prgImport->maximum());
        lblProgress->setText(QStringLiteral("导入完成：%1 张单据。").arg(m_report.receipts));
        cmdCancel->setText(QStringLiteral("关闭"));
        m_prompter.message(QStringLiteral("导入完成，共 %1 张单据。").arg(m_report.receipts),
            PromptIcon::Information);
    } else {
        prgImport->setValue(0);
        cmdStart->setEnabled(true);
        cmdFile->setEnabled(true);
        txtFile->setReadOnly(false);
        // m_stop tells a user's cancel apart from a failure, since both leave the target
        // unchanged.
        if (m_stop) {
            lblProgress->setText(QStringLiteral("导入已取消，数据库未作任何改动。"));
            m_prompter.message(
                QStringLiteral("导入已取消，数据库未作任何改动。"), PromptIcon::Information);
        } else {
            lblProgress->setText(QStringLiteral("导入失败，数据库未作任何改动。"));
            txtReport->appendPlainText(error.text);
            m_prompter.message(error.text, PromptIcon::Critical);
        }
    }
    // Emitted after every outcome: committed, cancelled or failed.
    emit finished_();
}
