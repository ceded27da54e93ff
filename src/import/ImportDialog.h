#pragma once

#include "AccessImport.h"

#include <QDialog>
#include <atomic>

class Database;
class Prompter;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;

// 导入旧数据: brings a clinic's Access JiMian.dat into the open database, which holds no
// receipt yet. The operator chooses the file, watches the receipts go over (rows done, rows
// per second, time left) and reads the report at the end. The reading and writing run off
// the window's thread, so 取消 answers at once and leaves the database as it was.
// exec() returns Accepted only when the import finished and was committed.
class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(Database& target, const QString& operatorName, Prompter& prompter,
        QWidget* parent = nullptr);
    ~ImportDialog() override;

    // Imports that file, as 开始导入 does once it is chosen.
    void start(const QString& source);
    bool running() const { return m_worker != nullptr; }
    const AccessImport::Report& report() const { return m_report; }

    void reject() override;

signals:
    // The import ended: committed, stopped or failed.
    void finished_();

private:
    void cmdFile_Click();
    void cmdStart_Click();
    void cmdCancel_Click();
    void showProgress(qint64 done, qint64 total, qint64 elapsedMs);
    void importEnded(const DbError& error);

    Database& m_target;
    const QString m_operatorName;
    Prompter& m_prompter;
    AccessImport::Report m_report;
    QThread* m_worker = nullptr;
    std::atomic<bool> m_stop { false };
    bool m_committed = false;

    QLineEdit* txtFile;
    QPushButton* cmdFile;
    QPushButton* cmdStart;
    QPushButton* cmdCancel;
    QProgressBar* prgImport;
    QLabel* lblProgress;
    QPlainTextEdit* txtReport;
};
