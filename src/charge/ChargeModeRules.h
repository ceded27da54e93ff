#pragma once

#include <QString>
#include <optional>

// What the charge window's buttons and boxes offer in each of its three states.
namespace ChargeModeRules {

enum class Mode { Browse = 0, Adding = 1, Editing = 2 };

struct Screen {
    QString newCaption; // "新增 &A" or "确定 &O"
    QString editCaption; // "修改 &E" or "确定 &O"
    bool newEnabled = false;
    bool saveEnabled = false;
    bool cancelEnabled = false;
    bool editEnabled = false;
    bool deleteEnabled = false;
    bool findEnabled = false;
    bool printEnabled = false;
    bool listEnabled = false;
    bool entryEnabled = false; // the boxes take input, the tip line shows
    bool movesEnabled = false; // the navigator's arrows
    bool focusNew = false;
    // The navigator's caption while a charge is entered; nullopt: count and place.
    std::optional<QString> navigatorCaption;
};

// hasRows: the table holds a charge; listAvailable: the list viewer exists.
Screen screenFor(Mode mode, bool hasRows, bool listAvailable);

} // namespace ChargeModeRules
