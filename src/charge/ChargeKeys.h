#pragma once

#include "ChargeModeRules.h"

#include <QObject>
#include <QString>
#include <functional>

class AppContext;
class ChargeBoxes;
class FeeCategories;
class QKeyEvent;
struct ChargeForm;

// The keys and clicks of the charge window's boxes: Enter walks the boxes and saves
// (confirms an edit while editing), Esc saves; an amount box keeps only amount keys, "+" in
// the vaccine box prices a visit from the catalogue, and a double click opens the catalogue
// at the category of the amount box last focused.
class ChargeKeys : public QObject {
public:
    ChargeKeys(AppContext& ctx, ChargeForm& ui, ChargeBoxes& boxes, const FeeCategories& categories,
        std::function<ChargeModeRules::Mode()> mode, QObject* parent);

    // Enter or Esc pressed on `watched` (a box, a button or the window); true when taken.
    bool entryKey(QObject* watched, QKeyEvent* event);
    // The catalogue, for the category of the amount box last focused.
    void showCatalogue();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Prices the visit from the catalogue into every amount box.
    void priceVisit();
    bool filterAmountKey(QObject* watched, QKeyEvent* event);

    AppContext& m_ctx;
    ChargeForm& ui;
    ChargeBoxes& m_boxes;
    const FeeCategories& m_categories;
    std::function<ChargeModeRules::Mode()> m_mode;
    QString m_queryTag; // category of the amount box last focused
};
