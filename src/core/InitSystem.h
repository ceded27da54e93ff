#pragma once

#include <QString>
#include <functional>

class AppContext;

// JiMian.dat in the program folder, without a doubled separator.
QString databasePath(const QString& programFolder);

// Start-up: loads the receipt counter with its date guard, opens the database (JiMian.dat,
// or the server the settings name) and checks its version. True when start-up may go on; otherwise
// the operator has been told why not. closeSplash is called before any message, so none hides
// behind it. A database of an earlier version is brought up to date; upgradeProgress(step, of)
// tells how far.
bool InitSystem(AppContext& ctx, const std::function<void()>& closeSplash,
    const std::function<void(int, int)>& upgradeProgress = {});
