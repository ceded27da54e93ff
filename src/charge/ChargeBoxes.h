#pragma once

#include "ChargeDoubts.h"
#include "ChargeReceipt.h"
#include "ChargeRecord.h"
#include "ChargeWalk.h"
#include "FeeCategories.h"
#include "WindowCommands.h"

#include <QString>
#include <array>

struct ChargeForm;
class QObject;
class QWidget;

// The charge window's boxes read and written as one charge: a stored charge shown, the
// charge on screen read back, the Enter walk's stops and the marks of doubtful values.
class ChargeBoxes {
public:
    explicit ChargeBoxes(ChargeForm& ui)
        : ui(ui)
    {
    }

    // Keeps the total, its capitals and the change due following what is typed.
    void followTotals();
    // A stored charge with its stored total (none: empty boxes).
    void show(const std::optional<ChargeRecord>& record);
    // Empty boxes for a new charge, with their total.
    void clearForNew();
    void showSex(const QString& sex);
    // The charge the boxes hold (without its row and save token).
    ChargeRecord record() const;
    std::array<QString, FeeCategories::count> amountTexts() const;
    // The categories' names, as the boxes' tool tips give them.
    QStringList categoryNames() const;

    // The receipt's texts as the boxes show them (the capitals read when it is drawn).
    ChargeReceipt::Shown onReceipt() const;

    // Every category's amount as a visit priced from the catalogue totalled it, and their sum.
    void showPriced(const CategoryAmounts& amounts);
    // The total of the amount boxes, unless a stored charge is being shown.
    void showSum();

    ChargeWalk::Boxes walkBoxes() const;
    // Gives the stop's box its proposal, selects its text and gives it the focus.
    void goTo(const ChargeWalk::Stop& stop);

    QWidget* boxOf(const ChargeDoubt& doubt) const;
    void markDoubts(const QList<ChargeDoubt>& doubts);
    // No to the doubts' question goes back to the box of the first.
    void focusDoubt(const ChargeDoubt& doubt);

    // The category of an amount box (its index), FeeCategories::count for any other control.
    int categoryOf(const QObject* box) const;
    bool isAmountBox(const QObject* box) const { return categoryOf(box) < FeeCategories::count; }
    // The fixed categories' boxes and 交来: their keys pass the amount filter.
    bool takesOnlyAmounts(const QObject* box) const;

private:
    void showRecord(const ChargeRecord& record);
    void clear();
    QWidget* boxOf(const ChargeWalk::Stop& stop) const;
    // The total in capitals and the change due follow the total; 找赎 turns red while less
    // was handed over than the total.
    void showCapitals();
    void showChange();

    ChargeForm& ui;
    bool m_showing = false; // boxes are being filled from a stored charge
};
