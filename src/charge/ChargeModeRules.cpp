/*
 * Turns a window state into a Screen: every switch starts off and each mode turns on only what it
 * allows, with the new or edit button relabelled to the shared confirm caption while entering.
 */
#include "ChargeModeRules.h"

namespace ChargeModeRules {

Screen screenFor(Mode mode, bool hasRows, bool listAvailable)
{
    const QString confirm = QStringLiteral("确定 &O");
    Screen screen;
    screen.newCaption = QStringLiteral("新增 &A");
    screen.editCaption = QStringLiteral("修改 &E");
    switch (mode) {
    case Mode::Browse:
        screen.newEnabled = true;
        // Editing, deleting, finding and printing need a charge in the table, and the list also
        // needs its viewer; save and cancel stay off.
        screen.editEnabled = hasRows;
        screen.deleteEnabled = hasRows;
        screen.findEnabled = hasRows;
        screen.printEnabled = hasRows;
        screen.listEnabled = hasRows && listAvailable;
        // Moving away from a charge being entered would lose or half-write it.
        screen.movesEnabled = true;
        screen.focusNew = true;
        break;
    case Mode::Adding:
        screen.newCaption = confirm;
        screen.newEnabled = true;
        screen.saveEnabled = true;
        screen.cancelEnabled = true;
        screen.entryEnabled = true;
        screen.navigatorCaption = QStringLiteral("正在增加记录...");
        break;
    case Mode::Editing:
        // An edit ends only by confirming or saving.
        screen.editCaption = confirm;
        screen.editEnabled = true;
        screen.saveEnabled = true;
        screen.entryEnabled = true;
        screen.navigatorCaption = QStringLiteral("正在修改记录...");
        break;
    }
    return screen;
}

} // namespace ChargeModeRules
