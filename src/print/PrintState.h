#pragma once

#include "InpatientDetails.h"
#include "Money.h"
#include "PrinterChoice.h"
#include "ReceiptContent.h"

#include <QDate>
#include <QString>
#include <optional>

class Clock;
class SettingsStore;
class Surface;
struct SettingKey;

// The one set of print values every print job fills and the preview window works on.
// It outlives the job: the preview keeps changing and redrawing it after the job returned.
struct PrintState {
    int iPrintMode = 0; // 1 outpatient receipt, 2 inpatient receipt, other: deposit slip
    ReceiptContent cContent;
    ReceiptContent cContent1;
    ReceiptContent cContent2;
    ReceiptContent cContent3;
    Surface* oTarget = nullptr; // where layouts draw
    bool bWithPrinter = false; // a job is drawing on the printer

    double sngLeft = 0; // margins in millimetres, of the style's form
    double sngTop = 0;
    PrinterChoice printer; // the printer and paper of the style's form
    qint16 formStyle = 0; // the style whose margins, printer and paper these are
    bool bTaoDa = false; // pre-printed form: only the data, no frames or captions
    bool bBiLi = false; // scaled printing switched on
    double sngBi = 0; // the scale of scaled printing (1 = 100 %)
    double sngScale = 0; // the scale every layout draws at
    bool bSale = false; // leave out the extra-information line
    qint16 PrintStyle = 0;
    QString sFontName;
    QString sTitleFontName;
    QString sTitle;
    double sngCover = 0; // not 0: the invoice statistics cover instead of a receipt
    Money dblTotal; // the charge's total
    InpatientDetails inpatient; // filled by the job that prints an inpatient receipt

    // The stored settings as the last load (or save) found them: a save writes only what
    // the operator changed since, so another program's changes to the rest are kept.
    struct StoredSettings {
        double sngLeft = 0;
        double sngTop = 0;
        bool bTaoDa = false;
        bool bBiLi = false;
        double sngBi = 0;
        bool bSale = false;
        QString sFontName;
        QString sTitleFontName;
    };
    std::optional<StoredSettings> stored; // none: nothing loaded, a save writes everything

    // Read by layouts besides the content, at the moment they draw: the cashier, the day,
    // stored texts (the extra-information line, the deposit slip's title).
    QString sOperator;
    const Clock* clock = nullptr;
    const SettingsStore* settings = nullptr;
    QDate today() const;
    QString setting(const SettingKey& key) const;
};
