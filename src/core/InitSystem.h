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
//
// firstRun is asked when the desk has no database yet: no file where the program keeps it,
// none named in the settings and no backup to put in its place. It may make the file or
// store a server in the settings; true when start-up should go on with what the settings
// now lead to. Without it, a missing file is an error like any other.
bool InitSystem(AppContext& ctx, const std::function<void()>& closeSplash,
    const std::function<void(int, int)>& upgradeProgress = {},
    const std::function<bool(const QString& missingFile)>& firstRun = {});
