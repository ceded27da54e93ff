#pragma once

#include "Prompter.h"

#include <utility>

// Answers No to every question and cancels every input box (unless a benchmark set the
// next answer), so timed actions never wait for a person.
class QuietPrompter final : public Prompter {
public:
    void message(const QString&, PromptIcon) override { }
    void messageTitled(const QString&, const QString&, PromptIcon) override { }
    bool ask(const QString&, PromptIcon, bool) override { return false; }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::exchange(nextInput, std::nullopt);
    }
    std::optional<QString> chooseFolder(const QString&) override { return {}; }
    std::optional<QString> chooseSaveFile(
        const QString&, const QString&, const QStringList&) override
    {
        return {};
    }
    std::optional<QString> chooseOpenFile(
        const QString&, const QString&, const QStringList&) override
    {
        return {};
    }
    void beep() override { }

    std::optional<QString> nextInput;
};
