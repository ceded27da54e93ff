/*
 * Creates the program's windows on demand and publishes each opening command in the context's
 * window table, so other code can open them without knowing this class. Each window is made once
 * and kept in a guarded pointer that becomes null when Qt deletes it; a later call reuses it or
 * makes a new one. Data windows go into the main window's workspace through showInFrame, and the
 * others are modeless dialogs over the main window. closeDataWindows must succeed before the data
 * changes underneath, as it does in importOldData and changeShift, and main calls backUpOnExit
 * after the event loop has ended.
 */
#include "ProgramWindows.h"

#include "AccessImport.h"
#include "AppContext.h"
#include "BackupWithProgress.h"
#include "Database.h"
#include "DatabaseBackup.h"
#include "ImportDialog.h"
#include "ListWindows.h"
#include "Prompter.h"
#include "RightsGuard.h"
#include "SettingKeys.h"
#include "SettingValue.h"
#include "fCaoZuoJiLu.h"
#include "fEnter.h"
#include "fFind.h"
#include "fJM.h"
#include "fJMHuaJia.h"
#include "fMain.h"
#include "fOptions.h"
#include "fRiJie.h"
#include "fTongJi.h"
#include "fXiangMu.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

ProgramWindows::ProgramWindows(AppContext& ctx)
    : m_ctx(ctx)
    , m_lists(std::make_unique<ListWindows>(ctx, [this](QWidget* window) { showInFrame(window); }))
{
    m_ctx.lists = m_lists.get();
    // Every command captures this object, so none of them may run after it is destroyed.
    m_ctx.windows.showList = [this] { m_lists->showChargeList(); };
    m_ctx.windows.showQuery = [this] { showQuery(); };
    m_ctx.windows.showSummary = [this] { showSummary(); };
    m_ctx.windows.locateCharge = [this](const QString& number) { locateCharge(number); };
    m_ctx.windows.showCharge = [this] { showCharge(); };
    m_ctx.windows.showCatalogue = [this](const QString& category) { showCatalogue(category); };
    m_ctx.windows.priceVisit = [this] { return priceVisit(); };
    m_ctx.windows.clearPricedLines = [this] {
        if (m_pricing)
            m_pricing->clearLines();
    };
    // Deleting the dialog nulls m_pricing, so the next priceVisit makes a new one; with no dialog
    // this is a no-op.
    m_ctx.windows.discardPricing = [this] { delete m_pricing; };
    m_ctx.windows.showOptions = [this] { showOptions(); };
    // True only while a charge window exists and is not in Browse mode.
    m_ctx.windows.chargePending
        = [this] { return m_charge && m_charge->mode() != fJM::Mode::Browse; };
    m_ctx.windows.closeDataWindows = [this] { return closeDataWindows(); };
    m_ctx.windows.categoriesChanged = [this] {
        if (m_query)
            m_query->forgetCategories();
    };
    m_ctx.windows.showTrail = [this] { showTrail(); };
    m_ctx.windows.showDayClose = [this] { showDayClose(); };
    m_ctx.windows.importOldData = [this] { importOldData(); };
    m_ctx.windows.changeShift = [this] { changeShift(); };
}

ProgramWindows::~ProgramWindows()
{
    // The main window owns every window made here: the dialogs as its children, the others
    // through their sub-window of its workspace. Without a main window (a window opened on
    // its own) they are top-level, and this object's to end.
    const QList<QWidget*> made { m_charge, m_catalogue, m_pricing, m_options, m_summary, m_query,
        m_trail, m_dayClose, m_handoverLogin };
    // Windows already deleted are null in the list and are skipped.
    for (QWidget* window : made) {
        if (window && !window->parent())
            delete window;
    }
}

void ProgramWindows::showInFrame(QWidget* window)
{
    auto* frame = qobject_cast<fMain*>(m_ctx.mainWindow);
    // Without fMain as the main window there is no workspace, and the window is shown on its own.
    if (!frame) {
        window->show();
        return;
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // A window already placed has its QMdiSubWindow as parent and is reused. Only a new sub-window
    // is maximised, so a window the operator has resized keeps its size.
    if (!sub) {
        sub = frame->addChildWindow(window);
        sub->showMaximized();
    }
    sub->show();
    frame->workspace()->setActiveSubWindow(sub);
    window->activateWindow();
    window->setFocus();
}

void ProgramWindows::showCharge()
{
    // The charge window lives only in the workspace; without a main window this does nothing.
    if (!qobject_cast<fMain*>(m_ctx.mainWindow))
        return;
    if (!m_charge)
        m_charge = new fJM(m_ctx);
    showInFrame(m_charge);
}

void ProgramWindows::locateCharge(const QString& number)
{
    // A window made only for this search is deleted again when the receipt is not found. A window
    // that already existed stays as it is either way.
    const bool existed = m_charge;
    if (!existed)
        m_charge = new fJM(m_ctx);
    // Only an engaged true shows the window; false or an empty result leaves it hidden.
    if (m_charge->bFind(number) == std::optional(true)) {
        showInFrame(m_charge);
        return;
    }
    if (!existed)
        delete m_charge;
}

void ProgramWindows::showQuery()
{
    if (!m_query)
        m_query = new fFind(m_ctx, *m_lists);
    showInFrame(m_query);
}

void ProgramWindows::showSummary()
{
    // Unlike the charge and query windows, the summary is a dialog parented to the main window and
    // is not placed in the workspace.
    if (!m_summary)
        m_summary = new fTongJi(m_ctx, *m_lists, m_ctx.mainWindow);
    m_summary->show();
    m_summary->raise();
    m_summary->activateWindow();
}

fFind* ProgramWindows::queryWindow() const
{
    return m_query;
}

fTongJi* ProgramWindows::summaryDialog() const
{
    return m_summary;
}

fJM* ProgramWindows::chargeWindow() const
{
    return m_charge;
}

void ProgramWindows::showCatalogue(const QString& category)
{
    // The first call opens on the category through the constructor. Later calls switch the open
    // catalogue with showCategory.
    if (!m_catalogue)
        m_catalogue = new fXiangMu(m_ctx, category, m_ctx.mainWindow);
    else
        m_catalogue->showCategory(category);
    m_catalogue->show();
    m_catalogue->raise();
    m_catalogue->activateWindow();
}

fXiangMu* ProgramWindows::catalogueWindow() const
{
    return m_catalogue;
}

std::optional<CategoryAmounts> ProgramWindows::priceVisit()
{
    // The dialog is kept between visits until discardPricing or closeDataWindows deletes it.
    if (!m_pricing)
        m_pricing = new fJMHuaJia(m_ctx, m_ctx.mainWindow);
    return m_pricing->price();
}

fJMHuaJia* ProgramWindows::pricingDialog() const
{
    return m_pricing;
}

void ProgramWindows::showOptions()
{
    // When the operator's rights refuse it, nothing is opened.
    if (!RightsGuard::permit(m_ctx, Rights::Action::Options))
        return;
    if (!m_options) {
        // A fresh dialog each time, so it shows the settings as they are now.
        m_options = new fOptions(m_ctx, m_ctx.mainWindow);
        // Closing deletes the dialog and nulls m_options. A call made while it is still open only
        // brings it forward.
        m_options->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_options->show();
    m_options->raise();
    m_options->activateWindow();
}

fOptions* ProgramWindows::optionsDialog() const
{
    return m_options;
}

bool ProgramWindows::closeDataWindows()
{
    if (auto* frame = qobject_cast<fMain*>(m_ctx.mainWindow)) {
        frame->workspace()->closeAllSubWindows();
        // A sub-window that refuses to close stays in the list. This then returns false before any
        // other window is touched, and the caller must stop.
        if (!frame->workspace()->subWindowList().isEmpty())
            return false;
    }
    m_charge = nullptr; // closed, and deleted once control returns to the event loop
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // The main window and the options dialog are spared, and every other visible top-level
        // window is closed.
        if (window != m_ctx.mainWindow && window != m_options && window->isVisible())
            window->close();
    }
    // Made anew from the restored file when next asked for.
    delete m_catalogue;
    // Deleting a null pointer does nothing, so a dialog that was never made is harmless here.
    delete m_pricing;
    return true;
}

void ProgramWindows::backUpOnExit()
{
    // Nothing can have changed without an operator logged in; a server has backups of its own.
    const SettingsStore& settings = m_ctx.settings;
    // An autoBackUp setting that is missing or unreadable counts as 0, which means off.
    if (!m_ctx.db.isOpen() || m_ctx.db.isServer() || m_ctx.sOperator.isEmpty()
        || SettingValue::toInt16(SettingKeys::autoBackUp.read(settings)).value_or(0) == 0)
        return;
    // No parent window is passed.
    BackupWithProgress::run(m_ctx, DatabaseBackup::folderFor(settings, m_ctx.db.path()),
        DatabaseBackup::keep(settings), nullptr);
}

namespace {

void bringForward(QDialog* dialog)
{
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace

void ProgramWindows::showTrail()
{
    if (!m_trail)
        m_trail = new fCaoZuoJiLu(m_ctx, m_ctx.mainWindow);
    bringForward(m_trail);
}

fCaoZuoJiLu* ProgramWindows::trailDialog() const
{
    return m_trail;
}

void ProgramWindows::showDayClose()
{
    if (!m_dayClose)
        m_dayClose = new fRiJie(m_ctx, m_lists->printer(), m_ctx.mainWindow);
    bringForward(m_dayClose);
}

fRiJie* ProgramWindows::dayCloseDialog() const
{
    return m_dayClose;
}

void ProgramWindows::importOldData()
{
    const auto holds = AccessImport::holdsReceipts(m_ctx.db);
    // A failed check is refused as well as a database that holds receipts: the prompt shows the
    // error's text or the reason for refusing.
    if (holds.failed() || *holds) {
        m_ctx.prompter.message(holds.failed()
                ? holds.error().text
                : QStringLiteral("当前数据库中已有收费单据，不能导入旧数据：旧数据只能导入到"
                                 "还没有任何单据的数据库中。"),
            PromptIcon::Warning);
        return;
    }
    // The catalogue, the categories and the operators are about to change under them.
    if (!closeDataWindows())
        return;
    // The dialog is modal and runs to its end here; only an accepted import opens the charge
    // window.
    ImportDialog dialog(m_ctx.db, m_ctx.sOperator, m_ctx.prompter, m_ctx.mainWindow);
    if (dialog.exec() == QDialog::Accepted)
        showCharge();
}

void ProgramWindows::changeShift()
{
    auto* frame = qobject_cast<fMain*>(m_ctx.mainWindow);
    // A shift can change only inside the main window and with an operator logged in.
    if (!frame || m_ctx.sOperator.isEmpty())
        return;
    // If the pending charge is not saved, the change of shift is called off and every window stays
    // open.
    if (m_charge && !m_charge->saveBeforeHandover())
        return;
    if (!closeDataWindows())
        return;
    if (m_options)
        m_options->close();
    // Nothing is offered until the next operator has logged in.
    const QString leaving = m_ctx.sOperator;
    m_ctx.sOperator.clear();
    // The role drops to Cashier and the menu is refreshed while nobody is logged in.
    m_ctx.operatorRole = OperatorRole::Cashier;
    frame->setOperatorName(QString());
    frame->refreshCommands();
    m_handoverLogin = new fEnter(m_ctx, frame);
    // The login window deletes itself when closed, which nulls m_handoverLogin.
    m_handoverLogin->setAttribute(Qt::WA_DeleteOnClose);
    m_handoverLogin->setHandoverFrom(leaving);
    m_handoverLogin->show();
    m_handoverLogin->raise();
    m_handoverLogin->activateWindow();
}

fEnter* ProgramWindows::handoverLogin() const
{
    return m_handoverLogin;
}
