/*
 * Copies a charge between ChargeRecord and the window's widgets, and keeps the derived boxes
 * current through a chain of signals that followTotals wires up. An amount edit makes showSum
 * rewrite 合计, whose change redraws the capitals and the change due; an edit of 交来 redraws only the
 * change. While show() fills in a stored charge, the shared m_showing flag stops showSum from
 * replacing the stored total and holds back the capitals until the fill ends.
 */
#include "ChargeBoxes.h"

#include "CapitalsText.h"
#include "ChargeForm.h"
#include "ChargeTotals.h"
#include "DateBox.h"
#include "InputHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace {

// Moving through charges refreshes every box; most of them do not change.
void setText(QLineEdit* box, const QString& text)
{
    // setText would clear the selection, the undo history and the cursor position of a box even
    // when its text is the same.
    if (box->text() != text)
        box->setText(text);
}

QString moneyText(const std::optional<Money>& amount)
{
    return amount ? amount->toPlainText() : QString();
}

// An amount box shows an amount whole: a box cuts a longer text at its length, and an edit
// would then store the cut amount.
void showAmount(QLineEdit* box, const std::optional<Money>& amount)
{
    const QString text = moneyText(amount);
    // The limit only grows. A stored text longer than amountLength widens the box to fit it, and
    // clear() sets the normal limit back.
    box->setMaxLength(std::max(ChargeForm::amountLength, int(text.size())));
    setText(box, text);
}

std::optional<Money> moneyOf(const QLineEdit* box)
{
    // An empty box is no amount at all, which is kept apart from zero.
    if (box->text().isEmpty())
        return std::nullopt;
    return Money::leading(box->text());
}

} // namespace

void ChargeBoxes::followTotals()
{
    // Each connection uses the box itself as its context, so it ends with the box. An amount edit
    // recomputes the total, and a new total redraws the capitals only when no stored charge is
    // being filled in.
    for (QLineEdit* box : ui.amountBoxes)
        QObject::connect(box, &QLineEdit::textChanged, box, [this] { showSum(); });
    QObject::connect(ui.txtSUM, &QLineEdit::textChanged, ui.txtSUM, [this] {
        if (!m_showing)
            showCapitals();
    });
    QObject::connect(
        ui.txtJiaoLai, &QLineEdit::textChanged, ui.txtJiaoLai, [this] { showChange(); });
}

void ChargeBoxes::show(const std::optional<ChargeRecord>& record)
{
    // The flag is set before filling, so the handlers neither overwrite the stored total nor draw
    // capitals for each half-filled state. The capitals are drawn once afterwards, which also
    // refreshes the change due.
    m_showing = true;
    if (record)
        showRecord(*record);
    else
        clear();
    m_showing = false;
    showCapitals();
}

void ChargeBoxes::clearForNew()
{
    m_showing = true;
    clear();
    m_showing = false;
    // Unlike show(), the total here is worked out from the emptied boxes instead of being left
    // blank.
    showSum();
}

void ChargeBoxes::showRecord(const ChargeRecord& record)
{
    setText(ui.txtBanHao, QString::number(record.number));
    setText(ui.txtMingCheng, record.name);
    setText(ui.txtFuqing, record.father);
    setText(ui.txtMuqing, record.mother);
    showSex(record.sex);
    // A charge without a valid birth date shows the minimum date, which the date box displays as
    // blank; record() turns it back into no date.
    ui.dtpDate->showDate(record.birthDate.isValid() ? record.birthDate : ui.dtpDate->minimumDate());
    for (int i = 0; i < FeeCategories::count; ++i)
        showAmount(ui.amountBoxes[size_t(i)], record.amounts[size_t(i)]);
    // The stored total is shown as it was saved, not recomputed from the amounts.
    setText(ui.txtSUM, moneyText(record.total));
}

void ChargeBoxes::clear()
{
    for (QLineEdit* box : { ui.txtBanHao, ui.txtMingCheng, ui.txtFuqing, ui.txtMuqing, ui.txtSUM })
        box->clear();
    showSex(QString());
    ui.dtpDate->showDate(ui.dtpDate->minimumDate());
    for (QLineEdit* box : ui.amountBoxes) {
        box->clear();
        box->setMaxLength(ChargeForm::amountLength);
    }
}

void ChargeBoxes::showSex(const QString& sex)
{
    // The list's item is chosen too (none for an empty or typed sex), so that Up and Down
    // start from what the box shows.
    const int item = sex.isEmpty() ? -1 : ui.cboSex->findText(sex, Qt::MatchExactly);
    ui.cboSex->setCurrentIndex(item);
    // Choosing no item empties an editable combo's text, so a sex that is not in the list is
    // written back afterwards.
    if (item < 0)
        ui.cboSex->setEditText(sex);
}

ChargeRecord ChargeBoxes::record() const
{
    ChargeRecord record;
    record.number = ui.txtBanHao->text().toLongLong();
    record.name = ui.txtMingCheng->text();
    record.father = ui.txtFuqing->text();
    record.mother = ui.txtMuqing->text();
    record.sex = ui.cboSex->currentText();
    // The minimum date is the blank "no birth date", so in that case birthDate stays unset.
    if (ui.dtpDate->date() != ui.dtpDate->minimumDate())
        record.birthDate = ui.dtpDate->date();
    for (int i = 0; i < FeeCategories::count; ++i)
        record.amounts[size_t(i)] = moneyOf(ui.amountBoxes[size_t(i)]);
    record.total = moneyOf(ui.txtSUM);
    return record;
}

std::array<QString, FeeCategories::count> ChargeBoxes::amountTexts() const
{
    std::array<QString, FeeCategories::count> texts;
    for (int i = 0; i < FeeCategories::count; ++i)
        texts[size_t(i)] = ui.amountBoxes[size_t(i)]->text();
    return texts;
}

QStringList ChargeBoxes::categoryNames() const
{
    QStringList names;
    for (const QLineEdit* box : ui.amountBoxes)
        names << box->toolTip();
    return names;
}

ChargeReceipt::Shown ChargeBoxes::onReceipt() const
{
    ChargeReceipt::Shown shown;
    shown.number = ui.txtBanHao->text();
    shown.name = ui.txtMingCheng->text();
    // The capitals are read when the receipt is drawn, as the window shows them then.
    QPointer<QLabel> capitals(ui.lblSUM);
    shown.capitals = [capitals] { return capitals ? capitals->text() : QString(); };
    for (int i = 0; i < FeeCategories::count; ++i)
        shown.amounts[size_t(i)] = Money::leading(ui.amountBoxes[size_t(i)]->text());
    return shown;
}

void ChargeBoxes::showPriced(const CategoryAmounts& amounts)
{
    for (int i = 0; i < FeeCategories::count; ++i)
        showAmount(ui.amountBoxes[size_t(i)], amounts[size_t(i)]);
    showSum();
}

void ChargeBoxes::showSum()
{
    if (m_showing)
        return; // a stored charge shows its stored total
    // Setting 合计 fires its textChanged, which redraws the capitals and the change due.
    ui.txtSUM->setText(ChargeTotals::sum(amountTexts()).toPlainText());
}

void ChargeBoxes::showCapitals()
{
    ui.lblSUM->setText(CapitalsText::of(Money::leading(ui.txtSUM->text())));
    // The change due follows the total too, so it is never stale.
    showChange();
}

void ChargeBoxes::showChange()
{
    const auto change = ChargeTotals::change(ui.txtJiaoLai->text(), ui.txtSUM->text());
    if (change)
        ui.txtZhaoShu->setText(change->text);
    else
        ui.txtZhaoShu->clear();
    // The text turns red only when a change was worked out and it is marked short; otherwise any
    // mark is cleared.
    markBox(ui.txtZhaoShu, change && change->short_ ? BoxMark::RedText : BoxMark::None);
}

ChargeWalk::Boxes ChargeBoxes::walkBoxes() const
{
    ChargeWalk::Boxes boxes;
    boxes.name = ui.txtMingCheng->text();
    boxes.father = ui.txtFuqing->text();
    boxes.mother = ui.txtMuqing->text();
    boxes.amounts = amountTexts();
    for (int i = 0; i < FeeCategories::count; ++i)
        boxes.amountShown[size_t(i)] = !ui.amountBoxes[size_t(i)]->isHidden();
    boxes.handedOver = ui.txtJiaoLai->text();
    boxes.total = ui.txtSUM->text();
    return boxes;
}

QWidget* ChargeBoxes::boxOf(const ChargeWalk::Stop& stop) const
{
    switch (stop.box) {
    case ChargeWalk::Box::Name:
        return ui.txtMingCheng;
    case ChargeWalk::Box::Father:
        return ui.txtFuqing;
    case ChargeWalk::Box::Mother:
        return ui.txtMuqing;
    case ChargeWalk::Box::Sex:
        return ui.cboSex;
    case ChargeWalk::Box::BirthDate:
        return ui.dtpDate;
    case ChargeWalk::Box::Amount:
        return ui.amountBoxes[size_t(stop.category)];
    case ChargeWalk::Box::HandedOver:
        break;
    }
    return ui.txtJiaoLai;
}

void ChargeBoxes::goTo(const ChargeWalk::Stop& stop)
{
    FocusForEntry(boxOf(stop), stop.proposal);
}

QWidget* ChargeBoxes::boxOf(const ChargeDoubt& doubt) const
{
    if (doubt.box == ChargeDoubt::Box::BirthDate)
        return ui.dtpDate;
    // Every doubt that is not about the birth date names an amount box by its category.
    return ui.amountBoxes[size_t(doubt.category)];
}

void ChargeBoxes::markDoubts(const QList<ChargeDoubt>& doubts)
{
    QList<QWidget*> boxes { ui.dtpDate };
    for (QLineEdit* box : ui.amountBoxes)
        boxes << box;
    // Every checked box is set, marked or not, so a mark left from an earlier check is cleared
    // once its doubt is gone.
    for (QWidget* box : boxes) {
        const bool doubtful = std::any_of(doubts.begin(), doubts.end(),
            [&](const ChargeDoubt& doubt) { return boxOf(doubt) == box; });
        markBox(box, doubtful ? BoxMark::Doubtful : BoxMark::None);
    }
}

void ChargeBoxes::focusDoubt(const ChargeDoubt& doubt)
{
    QWidget* box = boxOf(doubt);
    box->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->selectAll();
    if (box == ui.dtpDate)
        ui.dtpDate->typeFromTheYear(); // the box may have kept the focus through the question
}

int ChargeBoxes::categoryOf(const QObject* box) const
{
    // std::find returns end() when the object is not an amount box, so the difference is then
    // FeeCategories::count.
    return int(
        std::find(ui.amountBoxes.begin(), ui.amountBoxes.end(), box) - ui.amountBoxes.begin());
}

bool ChargeBoxes::takesOnlyAmounts(const QObject* box) const
{
    // Only the first fixedCount boxes are searched; the boxes of the extra categories take any
    // text.
    const auto fixedEnd = ui.amountBoxes.begin() + FeeCategory::fixedCount;
    return box == ui.txtJiaoLai || std::find(ui.amountBoxes.begin(), fixedEnd, box) != fixedEnd;
}
