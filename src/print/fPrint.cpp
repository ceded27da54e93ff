/*
 * Shows the print set-up and preview window, which edits the program-wide PrintState that TblPrint
 * fills and draws it on a scaled PreviewPaper. Controls write straight into that state and call
 * redraw, or ResizePaper when margins or scale change, which recomputes the paper's pixel size and
 * sngScale from the chosen printer's page. Printing from the window sets the scale to 1 for the
 * job and restores it afterwards. Settings go back to storage on every close, and openWindow lets
 * callers find a visible instance to refresh instead of opening another.
 */
#include "fPrint.h"

#include "AppContext.h"
#include "CalibrationPage.h"
#include "FormHelpers.h"
#include "PreviewPaper.h"
#include "PrintNotice.h"
#include "PrintSettings.h"
#include "PrintState.h"
#include "PrinterProvider.h"
#include "Prompter.h"
#include "SettingKeys.h"
#include "SettingValue.h"
#include "UpDown.h"
#include "basPrint.h"
#include "sPrinterSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

const QString fPrint::caption
    = QStringLiteral("发票打印-（若发票格式不对，请在标准设置中选择发票格式）");

const QString fPrint::helpText = QStringLiteral(
    "纸张大小设置：\n"
    "1、单据不是标准纸张时，在打印机自己的设置中定义一个自定义纸张，录入实际单据尺寸："
    "桌面的“设置”→“打印机”中打开该打印机的属性，或在浏览器中打开本机的打印服务页面 "
    "http://localhost:631 ，在“打印机”→该打印机→“设置默认选项”中设定纸张。\n"
    "2、点“设置”按钮，为当前格式选择打印机和纸张（选刚才定义的纸张）；每种格式各自记住"
    "自己的打印机和纸张。\n"
    "3、上面标准设置中可调整边距和比例，用“校准页”核对位置，调好后点“关闭”退出。\n");

namespace {

const QString styleQuestion
    = QStringLiteral("确实要应用此格式吗？提示：应用此格式需关闭窗口重新打开！");
const QString styleRestriction
    = QStringLiteral("此版本仅仅提供缺省格式及第2,9,10,11,12,13种格式,请重选格式！");

// The style numbers accepted; the others stay in the list but are refused when the operator leaves
// the style box.
bool styleOffered(int position)
{
    return position == 0 || position == 2 || (position >= 9 && position <= 14);
}

QComboBox* fontList(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    // Editable only so that a stored font the machine lacks still shows by name;
    // typing is suppressed by the window's key filter.
    combo->setEditable(true);
    // NoInsert keeps a typed name from being added to the font list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(QFontDatabase::families());
    return combo;
}

} // namespace

fPrint::fPrint(AppContext& ctx, QWidget* owner)
    : QWidget(owner, Qt::Window)
    , m_ctx(ctx)
    , m_state(*ctx.printState)
{
    setObjectName(QStringLiteral("fPrint"));
    setWindowTitle(caption);
    // Closing destroys the window, after which openWindow no longer finds it.
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls must exist before FillFromState writes into them.
    buildControls();
    FillFromState();
    resize(1000, 700);
}

fPrint* fPrint::openWindow()
{
    // Only a visible fPrint counts, so a hidden one is passed over.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* preview = qobject_cast<fPrint*>(window); preview && preview->isVisible())
            return preview;
    }
    return nullptr;
}

void fPrint::FillFromState()
{
    const auto show = [](QLineEdit* box, UpDown* upDown, double value, const QString& text) {
        // setValueQuietly emits no changed signal, so filling the boxes calls none of the change
        // slots and ResizePaper runs just once, at the end.
        upDown->setValueQuietly(int(std::lround(value)));
        box->setText(text);
    };
    show(txtTop, UpDown3, m_state.sngTop, SettingValue::fromNumber(m_state.sngTop));
    show(txtLeft, UpDown4, m_state.sngLeft, SettingValue::fromNumber(m_state.sngLeft));
    // A whole percentage: 1.1 × 100 is not exactly 110 in binary.
    const long percent = std::lround(m_state.sngBi * 100);
    // An sngBi of 1.1 gives 110.00000000000001 before rounding and 110 after.
    show(txtBi, UpdBi, double(percent), QString::number(percent));
    cekBiLi->setChecked(m_state.bBiLi);
    cekTaoDa->setChecked(m_state.bTaoDa);
    cekSale->setChecked(m_state.bSale);
    // A stored style outside the list (an edited setting) selects nothing; it still prints
    // the default layout.
    cboStyle->setCurrentIndex(m_state.PrintStyle >= 0 && m_state.PrintStyle < cboStyle->count()
            ? m_state.PrintStyle
            : -1);
    cboTitleFontName->setEditText(m_state.sTitleFontName);
    cboFontName->setEditText(m_state.sFontName);
    // Resizing also redraws, bringing the paper in line with the printer and scale just loaded.
    ResizePaper();
}

void fPrint::buildControls()
{
    auto* frame = new QGroupBox(QStringLiteral("标准设置"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(frame);
    auto spinRow = [&](int row, const QString& label, const char* boxName, const char* upDownName,
                       int minimum, int maximum, int step) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(QLatin1String(boxName));
        auto* upDown = new UpDown(minimum, maximum, step, frame);
        upDown->setObjectName(QLatin1String(upDownName));
        upDown->setBuddy(box);
        // The scale row passes no label because its check box fills column 0.
        if (!label.isEmpty())
            grid->addWidget(labelFor(box, label), row, 0);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(1);
        pair->addWidget(box);
        pair->addWidget(upDown);
        grid->addLayout(pair, row, 1);
        // Returned as a pair so std::tie can hand both widgets to their members.
        return std::pair { box, upDown };
    };
    // Margins step by 1 mm, within -100 to 1000 at the top and -20 to 100 at the left; the scale
    // steps by 5 % within 10 to 300.
    std::tie(txtTop, UpDown3)
        = spinRow(0, QStringLiteral("上边距(mm):"), "txtTop", "UpDown3", -100, 1000, 1);
    std::tie(txtLeft, UpDown4)
        = spinRow(1, QStringLiteral("左边距(mm):"), "txtLeft", "UpDown4", -20, 100, 1);
    cekBiLi = new QCheckBox(QStringLiteral("比例打印:(%)"), frame);
    cekBiLi->setObjectName(QStringLiteral("cekBiLi"));
    grid->addWidget(cekBiLi, 2, 0);
    std::tie(txtBi, UpdBi) = spinRow(2, QString(), "txtBi", "UpdBi", 10, 300, 5);
    // With no label beside it, the scale box gets its accessible name from here.
    txtBi->setAccessibleName(QStringLiteral("比例打印(%)"));

    cboTitle = new QComboBox(frame);
    cboTitle->setObjectName(QStringLiteral("cboTitle"));
    cboTitle->addItems(
        { QStringLiteral("门诊收费单"), QStringLiteral("住院收费单"), QStringLiteral("押金单") });
    // Starts with no kind selected; activated fires on each choice, the same item again included,
    // so each pick prompts for that kind's title.
    cboTitle->setCurrentIndex(-1);
    grid->addWidget(labelFor(cboTitle, QStringLiteral("标题:")), 3, 0);
    grid->addWidget(cboTitle, 3, 1);
    cboStyle = new QComboBox(frame);
    cboStyle->setObjectName(QStringLiteral("cboStyle"));
    cboStyle->addItems(basPrint::styleNames());
    grid->addWidget(labelFor(cboStyle, QStringLiteral("格式:")), 4, 0);
    grid->addWidget(cboStyle, 4, 1);
    cboTitleFontName = fontList(frame, "cboTitleFontName");
    grid->addWidget(labelFor(cboTitleFontName, QStringLiteral("标题字体")), 5, 0);
    grid->addWidget(cboTitleFontName, 5, 1);
    cboFontName = fontList(frame, "cboFontName");
    grid->addWidget(labelFor(cboFontName, QStringLiteral("内容字体")), 6, 0);
    grid->addWidget(cboFontName, 6, 1);
    cekTaoDa = new QCheckBox(QStringLiteral("套打发票"), frame);
    cekTaoDa->setObjectName(QStringLiteral("cekTaoDa"));
    grid->addWidget(cekTaoDa, 7, 0, 1, 2);
    cekSale = new QCheckBox(QStringLiteral("取消附加信息"), frame);
    cekSale->setObjectName(QStringLiteral("cekSale"));
    grid->addWidget(cekSale, 8, 0, 1, 2);

    auto* help = new QPlainTextEdit(helpText, this);
    help->setObjectName(QStringLiteral("Text1"));
    help->setReadOnly(true);
    help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdSetup = new QPushButton(QStringLiteral("设置 &S"), this);
    cmdSetup->setObjectName(QStringLiteral("cmdSetup"));
    cmdPrint = new QPushButton(QStringLiteral("打印 &P"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdCalibrate = new QPushButton(QStringLiteral("校准页 &C"), this);
    cmdCalibrate->setObjectName(QStringLiteral("cmdCalibrate"));
    cmdCalibrate->setToolTip(QStringLiteral(
        "打印本格式发票的框线、纸边的毫米刻度和三个十字线，叠在空白发票上对光比对边距"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSetup);
    buttons->addWidget(cmdPrint);
    lblPages = new QLabel(this);
    lblPages->setObjectName(QStringLiteral("lblPages"));
    lblPages->setWordWrap(true);

    auto* panel = new QVBoxLayout;
    panel->addWidget(frame);
    panel->addWidget(help, 1);
    panel->addWidget(lblPages);
    panel->addLayout(buttons);
    panel->addWidget(cmdCalibrate);
    auto* panelWidget = new QWidget(this);
    panelWidget->setLayout(panel);
    panelWidget->setFixedWidth(260);

    Picture1 = new PreviewArea(this);
    picP = new PreviewPaper(m_state, Picture1);
    Picture1->setPaper(picP);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(panelWidget);
    layout->addWidget(Picture1, 1);

    connect(UpDown3, &UpDown::changed, this, &fPrint::UpDown3_Change);
    connect(UpDown4, &UpDown::changed, this, &fPrint::UpDown4_Change);
    connect(UpdBi, &UpDown::changed, this, &fPrint::UpdBi_Change);
    connect(cekBiLi, &QCheckBox::clicked, this, [this] {
        m_state.bBiLi = cekBiLi->isChecked();
        redraw();
    });
    connect(cekTaoDa, &QCheckBox::clicked, this, &fPrint::cekTaoDa_Click);
    connect(cekSale, &QCheckBox::clicked, this, &fPrint::cekSale_Click);
    connect(cboTitle, &QComboBox::activated, this, &fPrint::cboTitle_Click);
    // A chosen style reaches the state at once; it is written to the settings only after
    // confirmation on leaving the box.
    connect(cboStyle, &QComboBox::activated, this,
        [this](int position) { m_state.PrintStyle = qint16(position); });
    connect(cmdPrint, &QPushButton::clicked, this, &fPrint::cmdPrint_Click);
    connect(cmdSetup, &QPushButton::clicked, this, &fPrint::cmdSetup_Click);
    connect(cmdCalibrate, &QPushButton::clicked, this, &fPrint::cmdCalibrate_Click);
    // Double-clicking the paper closes the window, which saves the settings.
    connect(picP, &PreviewPaper::doubleClicked, this, &QWidget::close);
    // Keys and focus can reach either the combo or its line edit, so both are filtered.
    for (QComboBox* fonts : { cboTitleFontName, cboFontName }) {
        fonts->installEventFilter(this);
        fonts->lineEdit()->installEventFilter(this);
    }
    cboStyle->installEventFilter(this);
}

void fPrint::ResizePaper()
{
    // While bWithPrinter is set, sngScale belongs to the job being sent, so it is left alone;
    // without a printer provider there is no page size to use.
    if (m_state.bWithPrinter || !m_ctx.printers)
        return;
    const QSizeF page = m_ctx.printers->pageSizeTwips(m_state.printer);
    const double twipsPerPixel = 1440.0 / picP->logicalDpiX();
    // The paper is shown at two thirds of its size: a page 12000 twips wide at 96 dpi (15 twips a
    // pixel) becomes 12000 / 1.5 / 15 ≈ 533 pixels.
    const int width = int(std::lround(page.width() / 1.5 / twipsPerPixel));
    const int height = int(std::lround(page.height() / 1.5 / twipsPerPixel));
    picP->resize(width, height);
    // Continuing that example, 533 × 15 / 12000 ≈ 0.666, times sngBi, so layouts drawing in twips
    // fit the smaller paper.
    m_state.sngScale = width * twipsPerPixel / page.width() * m_state.sngBi;
    Picture1->centrePaper();
    redraw();
}

void fPrint::redraw()
{
    // The Xinjiang form takes a page per four items: the preview shows the first.
    const bool pages = basPrint::layoutFor(m_state.iPrintMode, m_state.PrintStyle)
        == basPrint::Layout::XinjiangPages;
    lblPages->setVisible(pages);
    if (pages) {
        // A count of 0 puts the nothing-to-print message in place of the page count.
        const int count = basPrint::pageCount(m_state);
        lblPages->setText(count == 0
                ? basPrint::nothingToPrintMessage
                : QStringLiteral("本单据共 %1 页，预览显示第 1 页。").arg(count));
    }
    picP->update();
    Picture1->update();
}

void fPrint::UpDown3_Change()
{
    // stepBy writes the box before it emits changed, so the text read here is the new value.
    m_state.sngTop = SettingValue::leadingNumber(txtTop->text());
    ResizePaper();
}

void fPrint::UpDown4_Change()
{
    m_state.sngLeft = SettingValue::leadingNumber(txtLeft->text());
    ResizePaper();
}

void fPrint::UpdBi_Change()
{
    // The box holds a percentage: 115 becomes a factor of 1.15.
    m_state.sngBi = SettingValue::leadingNumber(txtBi->text()) / 100;
    ResizePaper();
}

void fPrint::cekTaoDa_Click()
{
    // A statistics-cover job keeps bTaoDa off, as InitPrint set it: the tick is taken back and the
    // state stays unchanged.
    if (cekTaoDa->isChecked() && m_state.sngCover != 0) {
        cekTaoDa->setChecked(false);
        m_ctx.prompter.message(
            QStringLiteral("打印发票统计封面时必须为套打方式！"), PromptIcon::Warning);
        return;
    }
    m_state.bTaoDa = cekTaoDa->isChecked();
    redraw();
}

void fPrint::cekSale_Click()
{
    m_state.bSale = cekSale->isChecked();
    // Unticking asks for the extra remark; a cancelled prompt writes an empty text to the setting.
    if (!m_state.bSale) {
        const QString info
            = m_ctx.prompter
                  .input(QStringLiteral("请输入发票后面备注的附加信息："),
                      QStringLiteral("发票备注"),
                      QStringLiteral("说明：本单据一式三联，白色交病人，红色交财务，黄色存根"))
                  .value_or(QString());
        SettingKeys::extraInfo.write(m_ctx.settings, info);
    }
    redraw();
}

void fPrint::cboTitle_Click()
{
    const QString kind = cboTitle->currentText();
    // Nothing is done until a kind has been picked.
    if (kind.isEmpty())
        return;
    const SettingKey key = SettingKeys::receiptTitle(kind);
    const QString answer
        = m_ctx.prompter
              .input(QStringLiteral("请输入") + kind + QStringLiteral(" 发票："),
                  SettingKeys::title.read(m_ctx.settings), key.read(m_ctx.settings))
              .value_or(QString());
    // Only a non-empty answer is stored under the kind's key, yet sTitle takes the answer either
    // way, so cancelling leaves the preview with an empty title.
    if (!answer.isEmpty())
        key.write(m_ctx.settings, answer);
    m_state.sTitle = answer;
    redraw();
}

void fPrint::cboStyle_LostFocus()
{
    // The prompts below move the focus and can bring another focus-out here; the flag keeps a
    // second prompt from opening over the first.
    if (m_askingStyle)
        return;
    m_askingStyle = true;
    const int position = cboStyle->currentIndex();
    if (styleOffered(position)) {
        // On yes the style number is stored and the window closes, as the question tells the
        // operator.
        if (m_ctx.prompter.ask(styleQuestion, PromptIcon::Question)) {
            SettingKeys::printStyle.write(m_ctx.settings, QString::number(position));
            m_askingStyle = false;
            close();
            return;
        }
    } else {
        m_ctx.prompter.message(styleRestriction, PromptIcon::Warning);
    }
    // Refused or declined, the focus goes back to the style box so the operator chooses again.
    cboStyle->setFocus();
    m_askingStyle = false;
}

void fPrint::printAtFullSize(
    const std::function<void(PrintState&)>& draw, const QString& what)
{
    // A second press while a job is being sent is ignored, not printed again.
    if (m_sending)
        return;
    m_sending = true;
    cmdPrint->setEnabled(false);
    cmdCalibrate->setEnabled(false);
    // Printing from here is at the receipt's own size, whatever the scale of the preview.
    const double previewScale = m_state.sngScale;
    m_state.sngScale = 1;
    QPrinter* printer = m_ctx.printers ? m_ctx.printers->printer(m_state.printer) : nullptr;
    const bool printed = basPrint::PrintOnPrinter(m_state, printer, draw);
    // Restored after the job so the preview keeps drawing at its own scale.
    m_state.sngScale = previewScale;
    // Presses that came in while the job was being sent find the buttons disabled.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    cmdPrint->setEnabled(true);
    cmdCalibrate->setEnabled(true);
    m_sending = false;
    // printer is not null here: PrintOnPrinter returns false without one.
    if (printed)
        PrintNotice::tell(m_ctx, *printer, what);
    else
        m_ctx.prompter.message(basPrint::noPrinterMessage, PromptIcon::Critical);
}

void fPrint::cmdPrint_Click()
{
    // A Xinjiang receipt with no items stops here with a note instead of a printer error.
    if (basPrint::printsNothing(m_state)) {
        m_ctx.prompter.message(basPrint::nothingToPrintMessage, PromptIcon::Information);
        return;
    }
    printAtFullSize(basPrint::DoStylePrint, basPrint::receiptName(m_state));
}

void fPrint::cmdCalibrate_Click()
{
    // Without a provider the page size is empty, but then the printer is null too and the drawing
    // is never called.
    const QSizeF page = m_ctx.printers ? m_ctx.printers->pageSizeTwips(m_state.printer) : QSizeF();
    printAtFullSize([page](PrintState& state) { CalibrationPage::draw(state, page); },
        QStringLiteral("校准页"));
}

void fPrint::cmdSetup_Click()
{
    if (!m_ctx.printers)
        return;
    // The style's printer and paper, kept for its receipts from now on.
    auto* dialog = new sPrinterSetup(*m_ctx.printers, m_state.printer, this);
    // open() shows the dialog window-modal and returns at once; the choice is applied only when
    // the dialog is accepted.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_state.printer = dialog->choice();
        PrintSettings::SavePrinter(m_state, m_ctx.settings);
        ResizePaper();
    });
    dialog->open();
}

bool fPrint::eventFilter(QObject* watched, QEvent* event)
{
    const bool fontBox = watched == cboFontName || watched == cboTitleFontName
        || watched == cboFontName->lineEdit() || watched == cboTitleFontName->lineEdit();
    // Returning true swallows the event: any key but the four listed, and every input-method event
    // (key 0), never reaches the box.
    if (fontBox && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod)) {
        const int key
            = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        // Typing is suppressed; moving through the list with the arrow keys is not.
        return key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Tab
            && key != Qt::Key_Backtab;
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The list's popup and a message box take the focus for a moment; that is not leaving.
        const bool leaving
            = reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
        // Queued, so the style prompt runs after focus handling has finished rather than inside
        // this event.
        if (watched == cboStyle && leaving)
            QMetaObject::invokeMethod(this, &fPrint::cboStyle_LostFocus, Qt::QueuedConnection);
        if (leaving && (watched == cboFontName || watched == cboFontName->lineEdit())) {
            // A font takes effect when the operator leaves its box, not on each arrow step through
            // the list.
            m_state.sFontName = cboFontName->currentText();
            redraw();
        }
        if (leaving && (watched == cboTitleFontName || watched == cboTitleFontName->lineEdit())) {
            m_state.sTitleFontName = cboTitleFontName->currentText();
            redraw();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void fPrint::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through close(), so closeEvent still saves the settings.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void fPrint::closeEvent(QCloseEvent* event)
{
    // Every close stores the settings, including the close after a new style is accepted.
    PrintSettings::SaveSet(m_state, m_ctx.settings);
    event->accept();
}
