#pragma once

#include "WindowCommands.h"

#include <QObject>
#include <QPointer>
#include <memory>

class AppContext;
class ListWindows;
class fCaoZuoJiLu;
class fJM;
class fJMHuaJia;
class fRiJie;
class fXiangMu;

// Opens the program's windows for the main menu and the login: one charge window at a
// time inside the main window; the fee item catalogue beside it and the pricing dialog
// over it, both owned by the main window.
class ProgramWindows : public QObject {
    Q_OBJECT
public:
    explicit ProgramWindows(AppContext& ctx);
    ~ProgramWindows() override;

    void showCharge();
    fJM* chargeWindow() const;
    // The catalogue, showing one category's items when a category is given.
    void showCatalogue(const QString& category);
    fXiangMu* catalogueWindow() const;
    std::optional<CategoryAmounts> priceVisit();
    fJMHuaJia* pricingDialog() const;

    ListWindows& lists() { return *m_lists; }
    // 操作记录 and 日结单: modeless over the main window, each made once.
    void showTrail();
    void showDayClose();
    fCaoZuoJiLu* trailDialog() const;
    fRiJie* dayCloseDialog() const;

private:
    // Shows a window inside the main window, maximised, in front of the others.
    void showInFrame(QWidget* window);

    AppContext& m_ctx;
    std::unique_ptr<ListWindows> m_lists;
    QPointer<fJM> m_charge;
    QPointer<fXiangMu> m_catalogue;
    QPointer<fJMHuaJia> m_pricing;
    QPointer<fCaoZuoJiLu> m_trail;
    QPointer<fRiJie> m_dayClose;
};
