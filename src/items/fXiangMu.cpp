/*
 * Implements the fee-item catalogue window. CatalogueRecords loads the items (all of them, or one
 * category) and keeps a current position. showCurrent copies the current item into the boxes, and
 * SetDtaCaption mirrors that position in the navigator caption and the list selection. doStatus
 * switches between browsing, adding and editing, and enables the buttons and boxes to match.
 * cmdNew_Click and cmdEdit_Click both enter their mode on the first press and confirm it on later
 * ones. Adding walks the boxes through CheckInput and rejects a taken number or name; after a
 * successful add the counter XiangMuNum advances and is saved, and it is saved again on
 * destruction.
 */
#include "fXiangMu.h"

#include "AppContext.h"
#include "FeeCategories.h"
#include "InputHelpers.h"
#include "ListSource.h"
#include "Pinyin.h"
#include "Prompter.h"
#include "RecordNavigator.h"
#include "SettingKeys.h"
#include "SettingValue.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

const QString fXiangMu::caption = QStringLiteral("明细收费项目");
const QString fXiangMu::listTitle = QStringLiteral("门诊收费项目");

namespace {

// The item's value; an entry of the list when it is one, so the arrow keys go on from it.
void showInCombo(QComboBox* combo, const QString& text)
{
    // findText gives -1 for a value that is not in the list, which clears the selection;
    // setEditText then shows the value anyway, so an unlisted unit or category still appears.
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

} // namespace

fXiangMu::fXiangMu(AppContext& ctx, const QString& tag, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ctx(ctx)
    , m_records(ctx.db)
{
    setObjectName(QStringLiteral("fXiangMu"));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    ui.build(this);
    ui.lvw->setModel(&m_records.model());

    // The filter is installed on every focusable child, so Enter and Esc reach handleKey from any
    // box or button.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(this);
    }
    // The combos' keys arrive at their line edits rather than at the combos, so the filter is
    // installed there too.
    for (QComboBox* combo : { ui.cboDanWei, ui.cboFenLei })
        combo->lineEdit()->installEventFilter(this);

    connect(ui.cmdNew, &QPushButton::clicked, this, &fXiangMu::cmdNew_Click);
    connect(ui.cmdEdit, &QPushButton::clicked, this, &fXiangMu::cmdEdit_Click);
    connect(ui.cmdCancel, &QPushButton::clicked, this, &fXiangMu::DoCancelUpdate);
    connect(ui.cmdDelete, &QPushButton::clicked, this, &fXiangMu::cmdDelete_Click);
    // An empty text makes FindBanHao ask the operator for a number or name.
    connect(ui.cmdFindBanHao, &QPushButton::clicked, this, [this] { FindBanHao(QString()); });
    connect(ui.cmdAll, &QPushButton::clicked, this, &fXiangMu::cmdAll_Click);
    connect(ui.cmdList, &QPushButton::clicked, this, &fXiangMu::cmdList_Click);
    connect(ui.cmdPrint, &QPushButton::clicked, this, [this] { printCurrent(false); });
    connect(ui.cmdPreview, &QPushButton::clicked, this, [this] { printCurrent(true); });
    connect(ui.dta, &RecordNavigator::firstClicked, this,
        [this] { moveWith(&CatalogueRecords::moveFirst); });
    connect(ui.dta, &RecordNavigator::previousClicked, this,
        [this] { moveWith(&CatalogueRecords::movePrevious); });
    connect(ui.dta, &RecordNavigator::nextClicked, this,
        [this] { moveWith(&CatalogueRecords::moveNext); });
    connect(ui.dta, &RecordNavigator::lastClicked, this,
        [this] { moveWith(&CatalogueRecords::moveLast); });
    connect(ui.lvw->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &fXiangMu::listRowChanged);
    connect(ui.txtFeiYong, &QLineEdit::textEdited, this, &fXiangMu::keepOnlyPriceCharacters);

    // The fixed categories always, the extra ones that are switched on.
    const Result<FeeCategories> categories = FeeCategories::load(m_ctx.db);
    // If loading fails, the unnamed categories still fill the combo, and the error is shown after
    // it is filled.
    const FeeCategories shown = categories.valueOr(FeeCategories::unnamed());
    for (const FeeCategory& category : shown.all()) {
        if (!category.isExtra() || category.enabled)
            ui.cboFenLei->addItem(category.displayName);
    }
    if (categories.failed())
        m_ctx.prompter.message(categories.error().text, PromptIcon::Warning);
    // The counter comes from the settings and is 1 when the value is absent or unreadable.
    // cmdNew_Click treats anything below 2 as no counter yet and derives one from the shown
    // number.
    XiangMuNum = SettingValue::toNumber(SettingKeys::xiangMuNum.read(m_ctx.settings)).value_or(1.0);

    sQueryTag = tag;
    load(sQueryTag);
    resize(900, 480);
}

// ---- loading and showing --------------------------------------------------------------

void fXiangMu::load(const QString& category)
{
    // A load error is reported but does not stop the window: whatever the records hold is shown,
    // and the window returns to browsing.
    const DbError error = m_records.load(category);
    if (error.failed())
        m_ctx.prompter.message(error.text, PromptIcon::Warning);
    showCurrent();
    doStatus(Mode::Browse);
}

void fXiangMu::cmdAll_Click()
{
    sQueryTag.clear();
    load(sQueryTag);
}

void fXiangMu::DoSetData()
{
    load(sQueryTag);
}

void fXiangMu::showCategory(const QString& category)
{
    if (category.isEmpty() || m_mode != Mode::Browse)
        return;
    sQueryTag = category;
    DoSetData();
}

void fXiangMu::showCurrent()
{
    // With no current item, for example an empty category, blank boxes are shown.
    showItem(m_records.current() ? *m_records.current() : FeeItem());
}

void fXiangMu::showItem(const FeeItem& item)
{
    ui.txtBanHao->setText(item.number);
    ui.txtMingCheng->setText(item.name);
    ui.txtPym->setText(item.pinyin);
    ui.txtFeiYong->setText(item.text(FeeItem::Price));
    showInCombo(ui.cboDanWei, item.unit);
    showInCombo(ui.cboFenLei, item.category);
    ui.txtBeiZhu->setText(item.remark);
}

FeeItem fXiangMu::itemFromBoxes() const
{
    FeeItem item;
    item.number = ui.txtBanHao->text();
    item.name = ui.txtMingCheng->text();
    item.pinyin = ui.txtPym->text();
    // An empty price box keeps FeeItem's default price; otherwise Money::leading reads the price
    // from the start of the text.
    if (!ui.txtFeiYong->text().isEmpty())
        item.price = Money::leading(ui.txtFeiYong->text());
    item.unit = ui.cboDanWei->currentText();
    item.category = ui.cboFenLei->currentText();
    item.remark = ui.txtBeiZhu->text();
    return item;
}

void fXiangMu::moveWith(void (CatalogueRecords::*move)())
{
    // Navigator moves are ignored while adding or editing, so the boxes being filled are not
    // overwritten.
    if (m_mode != Mode::Browse)
        return;
    (m_records.*move)();
    showCurrent();
    SetDtaCaption();
}

void fXiangMu::listRowChanged(const QModelIndex& current)
{
    // bEditing blocks list clicks during entry. The position check stops the echo when
    // SetDtaCaption sets the list's current row itself.
    if (bEditing || !current.isValid() || current.row() == m_records.position())
        return;
    m_records.moveTo(current.row());
    showCurrent();
    SetDtaCaption();
}

void fXiangMu::SetDtaCaption()
{
    if (bEditing)
        return;
    ui.dta->setCaption(m_records.caption());
    if (m_records.current()) {
        const QModelIndex row = m_records.model().index(m_records.position(), 0);
        ui.lvw->setCurrentIndex(row);
        ui.lvw->scrollTo(row);
        ui.lvw->setFocus();
    }
    // The number pattern is taken from the number now shown and is used for the next proposed
    // number.
    GetsBH();
}

void fXiangMu::GetsBH()
{
    m_numberPattern = ItemNumberPattern::GetsBH(ui.txtBanHao->text());
}

// ---- states ---------------------------------------------------------------------------

void fXiangMu::doStatus(Mode mode)
{
    m_mode = mode;
    const bool browsing = mode == Mode::Browse;
    const bool hasItems = m_records.count() > 0;
    // Listing and printing need a list service in the context; without one their buttons stay
    // disabled.
    const bool canList = bool(m_ctx.lists);
    SetEditEnabled(!browsing);
    ui.dta->setEnabled(browsing);
    ui.cmdNew->setText(
        mode == Mode::Adding ? QStringLiteral("确定 &O") : QStringLiteral("新增 &N"));
    ui.cmdNew->setEnabled(mode != Mode::Editing);
    ui.cmdEdit->setText(
        mode == Mode::Editing ? QStringLiteral("确定 &O") : QStringLiteral("修改 &E"));
    ui.cmdEdit->setEnabled(mode == Mode::Editing || (browsing && hasItems));
    ui.cmdCancel->setEnabled(mode == Mode::Adding);
    ui.cmdDelete->setEnabled(browsing && hasItems);
    ui.cmdFindBanHao->setEnabled(browsing && hasItems);
    ui.cmdList->setEnabled(browsing && hasItems && canList);
    ui.cmdPrint->setEnabled(browsing && hasItems && canList);
    if (browsing)
        ui.cmdPreview->setEnabled(hasItems && canList);
    ui.cmdAll->setEnabled(browsing);
    switch (mode) {
    case Mode::Browse:
        // Marks left by the last entry walk are cleared, so the next walk starts again at the
        // first box.
        ClearVisitMarks();
        SetDtaCaption();
        ui.cmdNew->setFocus();
        break;
    case Mode::Adding:
        ui.dta->setCaption(QStringLiteral("正在增加记录..."));
        break;
    case Mode::Editing:
        ui.dta->setCaption(QStringLiteral("正在修改记录..."));
        break;
    }
}

void fXiangMu::SetEditEnabled(bool enabled)
{
    for (QWidget* box : ui.editBoxes())
        box->setEnabled(enabled);
    // The list would move away from the item being entered.
    ui.lvw->setEnabled(!enabled);
    // bEditing follows the boxes rather than the mode; listRowChanged and SetDtaCaption test it.
    bEditing = enabled;
}

void fXiangMu::ClearVisitMarks()
{
    // Clearing each box's tag resets the mark that the entry walk leaves on it.
    for (QWidget* box : ui.editBoxes())
        setTag(box, {});
}

// ---- the entry walk -------------------------------------------------------------------

bool fXiangMu::CheckInput(bool bEdit)
{
    // Number and name must be filled in both modes. Editing stops here, so an edit is not walked
    // through the other boxes.
    if (FocusIfEmpty(ui.txtBanHao, {}) || FocusIfEmpty(ui.txtMingCheng, {}))
        return false;
    if (bEdit)
        return true;
    // When adding, the walk stops at the first unvisited box and offers a default there: the
    // pinyin code of the name, an empty price and unit, the loaded category, or a blank remark.
    if (FocusIfUnvisited(ui.txtPym, GetPYM(ui.txtMingCheng->text())))
        return false;
    if (FocusIfUnvisited(ui.txtFeiYong, {}) || FocusIfUnvisited(ui.cboDanWei, {}))
        return false;
    // Checked on every pass: an item always has a category.
    if (FocusIfEmpty(ui.cboFenLei, sQueryTag))
        return false;
    return !FocusIfUnvisited(ui.txtBeiZhu, QStringLiteral(" "));
}

void fXiangMu::proposeNumber()
{
    // The counter is formatted with the pattern taken from the last shown number, then selected so
    // that typing replaces it.
    ui.txtBanHao->setText(m_numberPattern.format(XiangMuNum));
    ui.txtBanHao->selectAll();
    ui.txtBanHao->setFocus();
}

void fXiangMu::storeCounter()
{
    SettingKeys::xiangMuNum.write(m_ctx.settings, SettingValue::fromNumber(XiangMuNum));
}

// ---- commands -------------------------------------------------------------------------

void fXiangMu::cmdNew_Click()
{
    if (m_mode == Mode::Browse) {
        doStatus(Mode::Adding);
        // A fresh counter continues after the current item's number, read from its digits:
        // YM005 leads to YM006 (neither to YM000 nor to the taken YM005).
        if (XiangMuNum < 2)
            XiangMuNum = SettingValue::leadingNumber(
                             ui.txtBanHao->text().mid(m_numberPattern.sPrefix.size()))
                + 1;
        showItem(FeeItem()); // a new item starts with empty boxes
        proposeNumber();
        return;
    }
    // While adding, a press confirms only once CheckInput passes; each earlier press moves focus
    // to the next box instead.
    if (m_mode != Mode::Adding || !CheckInput(false))
        return;

    const Result<bool> numberTaken = m_records.table().numberTaken(ui.txtBanHao->text());
    // A taken number advances the counter and proposes the next number, leaving the other boxes as
    // typed.
    if (numberTaken.valueOr(false)) {
        m_ctx.prompter.message(QStringLiteral("编号已存在，重新编号！"), PromptIcon::Warning);
        ++XiangMuNum;
        proposeNumber();
        return;
    }
    // A failed number lookup skips the name query and carries its error forward, so the add step
    // reports it instead of writing.
    const Result<bool> nameTaken = numberTaken.failed()
        ? Result<bool>(numberTaken.error())
        : m_records.table().nameTaken(ui.txtMingCheng->text());
    if (nameTaken.valueOr(false)) {
        m_ctx.prompter.message(
            QStringLiteral("名称已存在，请重新录入其它名称！"), PromptIcon::Warning);
        ui.txtMingCheng->selectAll();
        ui.txtMingCheng->setFocus();
        return;
    }
    FeeItem item = itemFromBoxes();
    DbError error = nameTaken.error();
    // Any error from a lookup stops the add before anything is written.
    if (!error.failed())
        error = m_records.add(item);
    if (error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Warning);
        return;
    }
    // Stored at once, so a number is never proposed twice even if the program ends.
    ++XiangMuNum;
    storeCounter();
    showCurrent();
    doStatus(Mode::Browse);
}

void fXiangMu::cmdEdit_Click()
{
    if (m_mode == Mode::Browse) {
        if (m_records.current())
            doStatus(Mode::Editing);
        return;
    }
    if (m_mode != Mode::Editing || !CheckInput(true))
        return;
    const DbError error = m_records.updateCurrent(itemFromBoxes());
    // A duplicate number or name is offered as a choice: answering yes restores the stored item,
    // and answering no leaves the boxes as typed for correction.
    if (error.isDuplicateKey()) {
        if (m_ctx.prompter.ask(
                QStringLiteral("重复的编号或名称，取消更新吗？"), PromptIcon::Question))
            DoCancelUpdate();
        return;
    }
    if (error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Warning);
        return;
    }
    doStatus(Mode::Browse);
}

void fXiangMu::DoCancelUpdate()
{
    showCurrent(); // the item shown before returns
    doStatus(Mode::Browse);
}

void fXiangMu::cmdDelete_Click()
{
    if (m_mode != Mode::Browse || !m_records.current())
        return;
    if (!m_ctx.prompter.ask(QStringLiteral("是否真的删除 '") + m_records.current()->number + u'\'',
            PromptIcon::Warning, true))
        return;
    const DbError error = m_records.removeCurrent();
    if (error.failed())
        m_ctx.prompter.message(error.text, PromptIcon::Warning);
    // The current item is reshown and the state recomputed even after a failed delete, so the
    // buttons follow the item count the records now report.
    showCurrent();
    doStatus(Mode::Browse);
}

bool fXiangMu::FindBanHao(const QString& sFind)
{
    QString text = sFind;
    if (text.isEmpty()) {
        text = m_ctx.prompter.input(QStringLiteral("输入要查找的编号或名称:"), caption, QString())
                   .value_or(QString());
        // An empty or cancelled prompt ends the search with false.
        if (text.isEmpty())
            return false;
    }
    const Result<bool> found = m_records.locate(text);
    // A lookup error is reported and counts as not found. On a find, the navigator and the list
    // follow the new position.
    if (found.failed())
        m_ctx.prompter.message(found.error().text, PromptIcon::Critical);
    if (!found.valueOr(false))
        return false;
    showCurrent();
    SetDtaCaption();
    return true;
}

void fXiangMu::cmdList_Click()
{
    if (!m_ctx.lists)
        return;
    ListSource source;
    source.sourceName = QStringLiteral("XiangMu");
    source.table = QStringLiteral("XiangMu");
    // Every item field becomes a column headed by its own name; only the price column is formatted
    // as money.
    for (const QString& field : FeeItem::fieldNames()) {
        source.columns.append({ field, field,
            field == FeeItem::fieldNames().at(FeeItem::Price) ? ListValueKind::Money
                                                              : ListValueKind::Text });
    }
    // A loaded category restricts the list, with the category passed as a bound value.
    if (!m_records.category().isEmpty()) {
        source.condition = QStringLiteral("费用归类 = ?");
        source.values = { m_records.category() };
    }
    m_ctx.lists->openList(source, listTitle);
}

void fXiangMu::printCurrent(bool preview)
{
    if (m_ctx.lists && m_records.current())
        m_ctx.lists->printRecord(
            preview, FeeItem::fieldNames(), m_records.current()->texts(), listTitle);
}

// ---- keys and closing -----------------------------------------------------------------

void fXiangMu::keepOnlyPriceCharacters(const QString& text)
{
    QString kept;
    // Each character, after withAsciiDigits, is kept only where FilterKey returns nonzero for it.
    for (const QChar c : withAsciiDigits(text)) {
        if (FilterKey(c.unicode(), {}) != 0)
            kept += c;
    }
    if (kept == text)
        return;
    // The cursor moves back by the number of characters dropped. For example, typing "a" after
    // "12" gives "12a" with the cursor at 3; the result is "12" with the cursor at 2.
    const int cursor = ui.txtFeiYong->cursorPosition() - int(text.size() - kept.size());
    ui.txtFeiYong->setText(kept);
    ui.txtFeiYong->setCursorPosition(qMax(0, cursor));
}

bool fXiangMu::eventFilter(QObject* watched, QEvent* event)
{
    // A key that handleKey accepts is consumed; any other event goes on to the watched widget.
    if (event->type() == QEvent::KeyPress && handleKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Enter walks the boxes and confirms, as the default button; Esc cancels a new item.
bool fXiangMu::handleKey(QObject* watched, QKeyEvent* event)
{
    // While editing, Enter confirms through the edit button; otherwise it confirms through the new
    // button.
    return HandleEntryKeys(
        watched, event, ui.cmdCancel, m_mode == Mode::Editing ? ui.cmdEdit : ui.cmdNew);
}

// However the window goes (closed, or with the main window), the counter is kept.
fXiangMu::~fXiangMu()
{
    storeCounter();
}
