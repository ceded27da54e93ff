#pragma once

#include <functional>

// Opens the windows of the subsystems above the application core. The application
// fills in what exists; a menu entry whose command is empty stays disabled.
struct WindowCommands {
    std::function<void()> showCharge; // 【收费录入】, and after a successful login
    std::function<void()> showQuery; // 【单据查询】
    std::function<void()> showList; // 【列表查看】
    std::function<void()> showSummary; // 【收费统计】
    std::function<void()> showOptions; // 选项(&O)...
};
