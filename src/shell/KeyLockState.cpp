/*
 * Asks the X server through XKB which modifiers are locked and reports Caps Lock and Num Lock; any
 * missing piece gives nullopt.
 */
#include "KeyLockState.h"

#include <QGuiApplication>

#ifdef MORVANE_HAVE_X11
// X11 headers last: they define macros (None, Bool, Status) that clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

std::optional<KeyLocks> readKeyLocks()
{
#ifdef MORVANE_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    XkbStateRec state;
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    // Num Lock has no fixed modifier bit; a zero mask means it is unmapped and reads as off.
    const unsigned numLockMask = XkbKeysymToModifiers(display, XK_Num_Lock);
    return KeyLocks { (state.locked_mods & LockMask) != 0,
        numLockMask != 0 && (state.locked_mods & numLockMask) != 0 };
#else
    return std::nullopt;
#endif
}
