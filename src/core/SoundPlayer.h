#pragma once

#include <QString>

// Plays a short sound without waiting. Stays silent when the machine has no sound file
// or no player.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void playWelcome() = 0;
};

class SilentSoundPlayer final : public SoundPlayer {
public:
    void playWelcome() override { }
};
