#pragma once

#include "SoundPlayer.h"

// The desktop's log-in sound through the sound server's player, when both are present.
class DesktopSoundPlayer final : public SoundPlayer {
public:
    void playWelcome() override;
};
