/*
 * Builds the charge window's widgets and layouts once in build(), then lets the window rearrange
 * and enable them. layoutCategories names the fee categories and places the enabled ones in a
 * three-column grid. showScreen applies a mode's Screen to the entry controls, the buttons and the
 * navigator. build() must run first, since it creates m_categoryGrid and every control the other
 * two touch.
 */
#include "ChargeForm.h"

#include "AmountValidator.h"
#include "CategoryGrid.h"
#include "DateBox.h"
#include "DateTyping.h"
#include "FeeCategories.h"
#include "FormHelpers.h"
#include "PrintableTextValidator.h"
#include "RecordNavigator.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The window's heading: the text twice, white over dark blue, as a shadowed title.
class ShadowedHeading : public QWidget {
public:
    ShadowedHeading(const QString& text, QWidget* parent)
        : QWidget(parent)
        , m_text(text)
    {
        QFont big = font();
        big.setPointSize(20);
        big.setBold(true);
        setFont(big);
        setMinimumHeight(QFontMetrics(big).height() + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Shrinking the area by two keeps the shadow, which is drawn two pixels right and down,
        // inside the widget.
        const QRect area = rect().adjusted(0, 0, -2, -2);
        // The dark shadow is painted first, so the white text lands over it.
        painter.setPen(QColor(0, 0, 128));
        painter.drawText(area.translated(2, 2), Qt::AlignCenter, m_text);
        painter.setPen(Qt::white);
        painter.drawText(area, Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// The longest total fifteen amount boxes can make: fourteen whole digits, a point and four
// decimals, or a sign. 交来 takes a total copied into it whole.
constexpr int totalLength = 20;

// Amounts are kept to the ten-thousandth of a yuan; the operator brings in no minus (a
// returned item, priced from the catalogue, is the program's).
constexpr AmountValidator::Rules amountRules(AmountValidator::Characters characters)
{
    return { .characters = characters, .minusFromOperator = false, .decimals = 4 };
}

// Every plain text box gets a length limit, 50 unless the caller gives another.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength = 50)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QLineEdit* nameBox(QWidget* parent, const char* name)
{
    QLineEdit* box = lineEdit(parent, name);
    // The box is the validator's parent, so the validator is freed with it.
    box->setValidator(new PrintableTextValidator(box));
    return box;
}

QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

// Read-only boxes are skipped by Tab; a click still selects their text for copying.
void makeReadOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
}

} // namespace

void ChargeForm::build(QWidget* window)
{
    auto* heading = new ShadowedHeading(QStringLiteral(" 计免收费 "), window);
    heading->setObjectName(QStringLiteral("Label2"));
    // Without auto-fill, the palette's Window colour would not be painted behind the heading.
    heading->setAutoFillBackground(true);
    QPalette headingPalette = heading->palette();
    headingPalette.setColor(QPalette::Window, QColor(96, 128, 192));
    heading->setPalette(headingPalette);

    Label1 = label(window,
        QStringLiteral(
            "点击‘新增’或回车输入项目内容。光标停留在项目框时，可输入该项目的编号或拼音码及名称"
            "检索明细收费项目。键入‘+’显示此项目中的明细项目。"),
        "Label1");
    Label1->setWordWrap(true);
    lblTip = label(window,
        QStringLiteral(
            "   在下面的输入框中双击可显示该项目下的明细项目；键入‘+’号弹出处方划价窗口。  "),
        "lblTip");
    lblTip->setStyleSheet(QStringLiteral("color: #a00000"));
    // Its row stays reserved while it is hidden, so nothing moves when it appears.
    QSizePolicy tipPolicy = lblTip->sizePolicy();
    tipPolicy.setRetainSizeWhenHidden(true);
    lblTip->setSizePolicy(tipPolicy);

    // lblBack is a raised frame that holds all the entry controls and the totals.
    lblBack = new QFrame(window);
    lblBack->setObjectName(QStringLiteral("lblBack"));
    lblBack->setFrameStyle(QFrame::Box | QFrame::Raised);

    txtBanHao = lineEdit(lblBack, "txtBanHao", 30);
    // The number box is disabled, so it only shows what the boxes are given.
    txtBanHao->setEnabled(false);
    cmdStart = button(lblBack, "cmdStart", QStringLiteral("．"), { .minimumWidth = 96 });
    // The minimum width of 96 given to button() is cleared, so that the fixed width of 24 holds.
    cmdStart->setMinimumWidth(0);
    cmdStart->setFixedWidth(24);
    cmdStart->setToolTip(QStringLiteral("设置初始单号"));
    cmdStart->setFocusPolicy(Qt::NoFocus); // a click leaves the focus where the walk is
    txtMingCheng = nameBox(lblBack, "txtMingCheng");
    txtFuqing = nameBox(lblBack, "txtFuqing");
    txtMuqing = nameBox(lblBack, "txtMuqing");
    cboSex = new QComboBox(lblBack);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    // The combo is editable, so any sex can be typed. NoInsert keeps typed text out of the list,
    // so showSex finds only 男 or 女 there.
    cboSex->setEditable(true);
    cboSex->addItems({ QStringLiteral("男"), QStringLiteral("女") });
    cboSex->lineEdit()->setMaxLength(10);
    // The validator guards the combo's own line edit, which is where typed text lands.
    cboSex->lineEdit()->setValidator(new PrintableTextValidator(cboSex->lineEdit()));
    cboSex->setInsertPolicy(QComboBox::NoInsert);
    dtpDate = new DateBox(lblBack);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    // The earliest date stands for "no birth date" and shows as blank.
    dtpDate->setMinimumDate(QDate(DateTyping::earliestYear, 1, 1));
    // A single space is the special value text, so the minimum date shows as blank.
    dtpDate->setSpecialValueText(QStringLiteral(" "));

    auto* head = new QGridLayout;
    auto* number = new QHBoxLayout;
    number->setSpacing(2);
    number->addWidget(txtBanHao);
    number->addWidget(cmdStart);
    head->addWidget(labelFor(txtBanHao, QStringLiteral("单号")), 0, 0);
    head->addLayout(number, 0, 1);
    head->addWidget(labelFor(txtMingCheng, QStringLiteral("姓名")), 0, 2);
    head->addWidget(txtMingCheng, 0, 3);
    head->addWidget(labelFor(txtFuqing, QStringLiteral("父亲姓名")), 1, 0);
    head->addWidget(txtFuqing, 1, 1);
    head->addWidget(labelFor(txtMuqing, QStringLiteral("母亲姓名")), 1, 2);
    head->addWidget(txtMuqing, 1, 3);
    head->addWidget(labelFor(cboSex, QStringLiteral("性别")), 2, 0);
    head->addWidget(cboSex, 2, 1);
    head->addWidget(labelFor(dtpDate, QStringLiteral("出生日期")), 2, 2);
    head->addWidget(dtpDate, 2, 3);

    // These names cover the fixed categories only. They are read only for indices below
    // FeeCategory::fixedCount, so that count can be at most six.
    static const char* const labelNames[6] = { "lblYiMiaoKuan", "lblJiMianJin", "lblFuYouJin",
        "lblJieZhongZheng", "lblChuSheng", "lblQiTa" };
    static const char* const boxNames[6] = { "txtYiMiao", "txtJiMianJing", "txtFuYouJing",
        "txtJueZhongZheng", "txtChuShengZhengMing", "txtQiTa" };
    for (int i = 0; i < FeeCategories::count; ++i) {
        const bool fixed = i < FeeCategory::fixedCount;
        // Extra categories are numbered from zero after the fixed ones: with six fixed categories,
        // category 7 is lblitem(1) and txtItem(1).
        const QString labelName = fixed
            ? QLatin1String(labelNames[i])
            : QStringLiteral("lblitem(%1)").arg(i - FeeCategory::fixedCount);
        const QString boxName = fixed
            ? QLatin1String(boxNames[i])
            : QStringLiteral("txtItem(%1)").arg(i - FeeCategory::fixedCount);
        categoryLabels[size_t(i)] = new QLabel(
            fixed ? FeeCategories::fields()[size_t(i)] : QStringLiteral("lblitem"), lblBack);
        categoryLabels[size_t(i)]->setObjectName(labelName);
        amountBoxes[size_t(i)] = new QLineEdit(lblBack);
        amountBoxes[size_t(i)]->setObjectName(boxName);
        // Boxes start at amountLength; showAmount may widen one for a long stored amount.
        amountBoxes[size_t(i)]->setMaxLength(amountLength);
        amountBoxes[size_t(i)]->setAlignment(Qt::AlignRight);
        // The buddy lets the label's mnemonic move the focus to its box.
        categoryLabels[size_t(i)]->setBuddy(amountBoxes[size_t(i)]);
        // Extra categories take any text (its leading number counts); the fixed ones
        // amounts only, however the text arrives.
        amountBoxes[size_t(i)]->setValidator(new AmountValidator(amountBoxes[size_t(i)],
            amountRules(fixed ? AmountValidator::Characters::AmountOnly
                              : AmountValidator::Characters::Any)));
    }
    // The category grid stays empty until layoutCategories fills it.
    m_categoryGrid = new QGridLayout;
    m_categoryGrid->setHorizontalSpacing(12);

    txtSUM = lineEdit(lblBack, "txtSUM", 32);
    // The total is derived and never typed, so it is read-only.
    makeReadOnly(txtSUM);
    txtSUM->setAlignment(Qt::AlignRight);
    lblSUM = label(lblBack, QString(), "lblSUM");
    lblSUM->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblSUM->setMinimumWidth(260);
    // 交来 is limited to totalLength characters.
    txtJiaoLai = lineEdit(lblBack, "txtJiaoLai", totalLength);
    txtJiaoLai->setAlignment(Qt::AlignRight);
    txtJiaoLai->setValidator(
        new AmountValidator(txtJiaoLai, amountRules(AmountValidator::Characters::AmountOnly)));
    txtZhaoShu = lineEdit(lblBack, "txtZhaoShu", 32);
    makeReadOnly(txtZhaoShu);
    txtZhaoShu->setAlignment(Qt::AlignRight);
    txtZongJi = lineEdit(lblBack, "txtZongJi", 32);
    makeReadOnly(txtZongJi);
    txtZongJi->setAlignment(Qt::AlignRight);
    // dta shows the navigator's caption and its moves, both of which showScreen sets.
    dta = new RecordNavigator(lblBack);
    dta->setObjectName(QStringLiteral("dta"));
    // The total, 交来 and the change share a bold font two points larger than the default.
    QFont strong = txtSUM->font();
    strong.setBold(true);
    strong.setPointSize(strong.pointSize() + 2);
    for (QLineEdit* big : { txtSUM, txtJiaoLai, txtZhaoShu })
        big->setFont(strong);

    auto* totals = new QGridLayout;
    totals->addWidget(labelFor(txtSUM, QStringLiteral("合计:")), 0, 0);
    totals->addWidget(txtSUM, 0, 1);
    totals->addWidget(labelFor(lblSUM, QStringLiteral("大写：")), 0, 2);
    totals->addWidget(lblSUM, 0, 3);
    totals->addWidget(labelFor(txtJiaoLai, QStringLiteral("交来:")), 1, 0);
    totals->addWidget(txtJiaoLai, 1, 1);
    totals->addWidget(labelFor(txtZhaoShu, QStringLiteral("找赎:")), 1, 2);
    totals->addWidget(txtZhaoShu, 1, 3);
    // The running-total label and its box each span two of the four columns.
    totals->addWidget(
        labelFor(txtZongJi, QStringLiteral("本次系统启动后累计收款总计:")), 2, 0, 1, 2);
    totals->addWidget(txtZongJi, 2, 2, 1, 2);
    totals->addWidget(labelFor(dta, QStringLiteral("状态:")), 3, 0);
    totals->addWidget(dta, 3, 1, 1, 3);
    // Column 3 takes the spare width, which widens the capitals and the change.
    totals->setColumnStretch(3, 1);

    // Passing lblBack installs this layout on the frame.
    auto* entry = new QVBoxLayout(lblBack);
    entry->addLayout(head);
    entry->addWidget(lblTip);
    entry->addLayout(m_categoryGrid);
    entry->addSpacing(12);
    entry->addLayout(totals);
    entry->addStretch();

    // The ampersand gives each button its Alt shortcut letter.
    cmdNew = button(window, "cmdNew", QStringLiteral("新增 &A"), { .minimumWidth = 96 });
    cmdSave = button(window, "cmdSave", QStringLiteral("保存 &S"), { .minimumWidth = 96 });
    cmdCancel = button(window, "cmdCancel", QStringLiteral("取消 &C"), { .minimumWidth = 96 });
    cmdEdit = button(window, "cmdEdit", QStringLiteral("修改 &E"), { .minimumWidth = 96 });
    cmdDelete = button(window, "cmdDelete", QStringLiteral("删除 &D"), { .minimumWidth = 96 });
    cmdTongJi = button(window, "cmdTongJi", QStringLiteral("统计 &T"), { .minimumWidth = 96 });
    cmdFind = button(window, "cmdFind", QStringLiteral("定位 &F"), { .minimumWidth = 96 });
    cmdQuery = button(window, "cmdQuery", QStringLiteral("查询 &Q"), { .minimumWidth = 96 });
    cmdPrint = button(window, "cmdPrint", QStringLiteral("打印 &P"), { .minimumWidth = 96 });
    cmdList = button(window, "cmdList", QStringLiteral("列表 &L"), { .minimumWidth = 96 });
    cmdYiJu = button(window, "cmdYiJu", QStringLiteral("收费明细项目"), { .minimumWidth = 96 });
    auto* buttons = new QVBoxLayout;
    // These ten make up the command column, in the order shown from top to bottom.
    for (QPushButton* b : { cmdNew, cmdSave, cmdCancel, cmdEdit, cmdDelete, cmdTongJi, cmdFind,
             cmdQuery, cmdPrint, cmdList })
        buttons->addWidget(b);
    // The stretch pins 收费明细项目 to the bottom, apart from the command buttons.
    buttons->addStretch();
    buttons->addWidget(cmdYiJu);

    auto* body = new QHBoxLayout;
    // The entry frame takes the spare width; the buttons keep their own.
    body->addWidget(lblBack, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(heading);
    layout->addWidget(Label1);
    layout->addLayout(body, 1);
}

void ChargeForm::layoutCategories(const FeeCategories& categories)
{
    // One pass sets the names and the enabled flags; the flags then decide the cells.
    std::array<bool, FeeCategories::count> enabled {};
    for (int i = 0; i < FeeCategories::count; ++i) {
        const FeeCategory& category = categories.at(i);
        enabled[size_t(i)] = category.enabled;
        // The display name goes to the label, to the tool tip (which categoryNames reads back) and
        // to the accessible name.
        categoryLabels[size_t(i)]->setText(category.displayName);
        amountBoxes[size_t(i)]->setToolTip(category.displayName);
        amountBoxes[size_t(i)]->setAccessibleName(category.displayName);
    }
    const auto cells = CategoryGrid::place(enabled);
    for (int i = 0; i < FeeCategories::count; ++i) {
        QLabel* l = categoryLabels[size_t(i)];
        QLineEdit* box = amountBoxes[size_t(i)];
        // Both widgets leave the grid first, so a later call with other categories enabled leaves
        // no stale places.
        m_categoryGrid->removeWidget(l);
        m_categoryGrid->removeWidget(box);
        const auto& cell = cells[size_t(i)];
        // A switched-off category is hidden rather than deleted, so it can come back on a later
        // call.
        l->setVisible(cell.has_value());
        box->setVisible(cell.has_value());
        if (cell) {
            // Each cell takes two grid columns, the label then the box: cell column 2 uses grid
            // columns 4 and 5.
            m_categoryGrid->addWidget(l, cell->row, cell->column * 2);
            m_categoryGrid->addWidget(box, cell->row, cell->column * 2 + 1);
        }
    }
}

void ChargeForm::showScreen(const ChargeModeRules::Screen& screen, const QString& navigatorCaption)
{
    // The entry controls include 交来 and every amount box, hidden or not.
    QList<QWidget*> entry { txtJiaoLai, txtFuqing, txtMuqing, txtMingCheng, cboSex, dtpDate };
    for (QLineEdit* box : amountBoxes)
        entry << box;
    for (QWidget* control : entry)
        control->setEnabled(screen.entryEnabled);
    // The tip shows only while entry is possible, and its reserved size keeps the layout still.
    lblTip->setVisible(screen.entryEnabled);
    cmdNew->setText(screen.newCaption);
    cmdEdit->setText(screen.editCaption);
    // 统计, 查询 and 收费明细项目 are not listed, so their enabled state is left as it is.
    const std::pair<QPushButton*, bool> buttons[] = {
        { cmdNew, screen.newEnabled },
        { cmdSave, screen.saveEnabled },
        { cmdCancel, screen.cancelEnabled },
        { cmdEdit, screen.editEnabled },
        { cmdDelete, screen.deleteEnabled },
        { cmdFind, screen.findEnabled },
        { cmdPrint, screen.printEnabled },
        { cmdList, screen.listEnabled },
    };
    for (const auto& [button, enabled] : buttons)
        button->setEnabled(enabled);
    // A caption from the screen rules wins over the navigator's own.
    dta->setCaption(screen.navigatorCaption.value_or(navigatorCaption));
    dta->setMovesEnabled(screen.movesEnabled);
    // The focus goes to 新增 only when the screen asks for it.
    if (screen.focusNew)
        cmdNew->setFocus();
}
