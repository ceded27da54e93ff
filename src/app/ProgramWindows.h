#pragma once

#include "WindowCommands.h"

#include <QObject>
#include <QPointer>
#include <memory>

class AppContext;
class ListWindows;
class fFind;
class fJM;
class fJMHuaJia;
class fOptions;
class fTongJi;
class fCaoZuoJiLu;
class fEnter;
class fRiJie;
class fXiangMu;

// Opens the program's windows for the main menu and the login: one charge window at a
// time inside the main window; the fee item catalogue beside it, the pricing dialog over
// it and the options dialog. Every window is owned by the main window (without one, by
// this object); the pricing dialog and the catalogue are discarded to be made anew.
// Backs the data up as the program ends.
class ProgramWindows : public QObject {
    Q_OBJECT
public:
    explicit ProgramWindows(AppContext& ctx);
    ~ProgramWindows() override;

    void showCharge();
    fJM* chargeWindow() const;
    // The charge window on the receipt of that number, when it is found.
    void locateCharge(const QString& number);
    void showQuery();
    fFind* queryWindow() const;
    void showSummary();
    fTongJi* summaryDialog() const;
    // The catalogue, showing one category's items when a category is given.
    void showCatalogue(const QString& category);
    fXiangMu* catalogueWindow() const;
    std::optional<CategoryAmounts> priceVisit();
    fJMHuaJia* pricingDialog() const;
    void showOptions();
    fOptions* optionsDialog() const;
    // Before the database file is replaced: closes every window showing its data.
    bool closeDataWindows();
    // The program is ending: with automatic backup on, the database is copied into the
    // backup folder. A failure is told, and the program ends all the same.
    void backUpOnExit();

    ListWindows& lists() { return *m_lists; }
    // 操作记录 and 日结单: modeless over the main window, each made once.
    void showTrail();
    void showDayClose();
    fCaoZuoJiLu* trailDialog() const;
    fRiJie* dayCloseDialog() const;
    // 导入旧数据: a clinic's Access JiMian.dat into the open database, refused while it
    // holds any receipt. The charge window opens on the imported receipts afterwards.
    void importOldData();
    // 换班: the charge window and every window of data close (a pending charge saved
    // first, or the change called off), and the login window takes the next operator.
    void changeShift();
    fEnter* handoverLogin() const;

private:
    // Shows a window inside the main window, maximised, in front of the others.
    void showInFrame(QWidget* window);

    AppContext& m_ctx;
    std::unique_ptr<ListWindows> m_lists;
    QPointer<fJM> m_charge;
    QPointer<fXiangMu> m_catalogue;
    QPointer<fJMHuaJia> m_pricing;
    QPointer<fOptions> m_options;
    QPointer<fFind> m_query;
    QPointer<fTongJi> m_summary;
    QPointer<fCaoZuoJiLu> m_trail;
    QPointer<fRiJie> m_dayClose;
    QPointer<fEnter> m_handoverLogin;
};
