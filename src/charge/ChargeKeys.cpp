/*
 * Filters events of the charge window's boxes: a key press goes to Enter/Esc handling, then to the
 * amount filter, and a double click on an amount box opens the catalogue. Focusing an amount box
 * stores its category's name for that catalogue. The mode is read through m_mode at each event, so
 * the filter follows the window's state.
 */
#include "ChargeKeys.h"

#include "AmountKeys.h"
#include "AppContext.h"
#include "ChargeBoxes.h"
#include "ChargeForm.h"
#include "InputHelpers.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

ChargeKeys::ChargeKeys(AppContext& ctx, ChargeForm& ui, ChargeBoxes& boxes,
    const FeeCategories& categories, std::function<ChargeModeRules::Mode()> mode, QObject* parent)
    : QObject(parent)
    , m_ctx(ctx)
    , ui(ui)
    , m_boxes(boxes)
    , m_categories(categories)
    , m_mode(std::move(mode))
{
}

bool ChargeKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (entryKey(watched, key) || filterAmountKey(watched, key))
            return true;
    } else if (event->type() == QEvent::MouseButtonDblClick && m_boxes.isAmountBox(watched)) {
        showCatalogue();
        return true;
    } else if (event->type() == QEvent::FocusIn) {
        // Focus is only noted, never swallowed; it still reaches the base filter.
        if (m_boxes.isAmountBox(watched))
            m_queryTag = m_categories.at(m_boxes.categoryOf(watched)).displayName;
    }
    return QObject::eventFilter(watched, event);
}

bool ChargeKeys::entryKey(QObject* watched, QKeyEvent* event)
{
    // While editing, the second button is the edit button, so Enter confirms the edit; otherwise
    // it is the new button.
    return HandleEntryKeys(watched, event, ui.cmdSave,
        m_mode() == ChargeModeRules::Mode::Editing ? ui.cmdEdit : ui.cmdNew);
}

void ChargeKeys::showCatalogue()
{
    if (m_ctx.windows.showCatalogue)
        m_ctx.windows.showCatalogue(m_queryTag);
}

void ChargeKeys::priceVisit()
{
    // Nothing is priced in Browse or without a pricing window, and no totals leaves the boxes as
    // they are.
    if (m_mode() == ChargeModeRules::Mode::Browse || !m_ctx.windows.priceVisit)
        return;
    const std::optional<CategoryAmounts> totals = m_ctx.windows.priceVisit();
    if (!totals)
        return;
    m_boxes.showPriced(*totals);
}

bool ChargeKeys::filterAmountKey(QObject* watched, QKeyEvent* event)
{
    if (!m_boxes.takesOnlyAmounts(watched))
        return false;
    // Only Ctrl and Alt are passed on as modifiers, and the last argument marks the first amount
    // box; every effect but Pass swallows the key.
    const AmountKeys::Effect effect = AmountKeys::of(event->text(),
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier), watched == ui.amountBoxes[0]);
    if (effect == AmountKeys::Effect::PriceVisit)
        priceVisit();
    return effect != AmountKeys::Effect::Pass;
}
