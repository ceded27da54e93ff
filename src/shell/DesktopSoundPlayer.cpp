/*
 * Plays the desktop's log-in sound by starting the first of two player programs found on the
 * search path. It returns quietly when the sound file is missing or neither player is found.
 */
#include "DesktopSoundPlayer.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

void DesktopSoundPlayer::playWelcome()
{
    static const QString soundFile
        = QStringLiteral("/usr/share/sounds/freedesktop/stereo/service-login.oga");
    if (!QFileInfo::exists(soundFile))
        return;
    for (const char* player : { "paplay", "pw-play" }) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(player));
        if (!program.isEmpty()) {
            // Started detached, so the box does not wait for the sound to finish.
            QProcess::startDetached(program, { soundFile });
            return;
        }
    }
}
