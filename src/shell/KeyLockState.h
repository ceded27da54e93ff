#pragma once

#include <optional>

// The Caps Lock and Num Lock states of the keyboard, where the window system tells them
// (X11); nullopt elsewhere, for instance on the offscreen platform.
struct KeyLocks {
    bool capsLock = false;
    bool numLock = false;
};

std::optional<KeyLocks> readKeyLocks();
