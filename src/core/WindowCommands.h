#pragma once

#include "Money.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

// The amounts of the fifteen fee categories, in their fixed order.
using CategoryAmounts = std::array<Money, 15>;

// Opens the windows of the subsystems above the application core. The application
// fills in what exists; a menu entry or button whose command is empty stays disabled.
struct WindowCommands {
    std::function<void()> showCharge; // 【收费录入】, and after a successful login
    std::function<void()> showQuery; // 【单据查询】
    std::function<void()> showList; // 【列表查看】
    std::function<void()> showSummary; // 【收费统计】
    std::function<void()> showOptions; // 选项(&O)...
    // Shows the charge window on the receipt of that number, when there is one.
    std::function<void(const QString& number)> locateCharge;
    std::function<void()> showTrail; // 操作记录: every change to a receipt
    std::function<void()> showDayClose; // 日结单: an operator's or the desk's day
    std::function<void()> importOldData; // 导入旧数据: a clinic's Access JiMian.dat
    // 换班: the charge window closes (a pending charge saved first, or the change called
    // off) and the login window takes the next operator.
    std::function<void()> changeShift;

    // The fee item catalogue, for every item or for one category's (empty: every item).
    std::function<void(const QString& category)> showCatalogue;
    // Prices a visit from the catalogue: the category totals of the priced lines, or
    // nullopt when the operator left without finishing.
    std::function<std::optional<CategoryAmounts>()> priceVisit;
    // A new charge starts with no priced lines; a closed charge window forgets them all.
    std::function<void()> clearPricedLines;
    std::function<void()> discardPricing;

    // Whether the charge window holds a charge being entered or edited and not yet saved.
    std::function<bool()> chargePending;
    // Before the database file is replaced: closes every window that shows its data, each
    // with its own closing steps. False when one of them stays open.
    std::function<bool()> closeDataWindows;
    // The fee categories' names or switches were changed at this desk: a window that keeps
    // them reads them again.
    std::function<void()> categoriesChanged;

    // A line for the main window's status bar: what has just been done out of sight, such
    // as a job sent to a printer.
    std::function<void(const QString& text)> notice;
};
