#pragma once

#include <QString>
#include <optional>

enum class PromptIcon { None, Information, Warning, Critical, Question };

// Every message box, question, input box and folder browser of the program goes through
// here, so that windows can be driven by tests that answer from a script.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void message(const QString& text, PromptIcon icon) = 0;
    // Yes/No question; true means Yes.
    virtual bool ask(const QString& text, PromptIcon icon, bool defaultNo = false) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(
        const QString& prompt, const QString& title, const QString& defaultText)
        = 0;
    virtual std::optional<QString> chooseFolder(const QString& title) = 0;
    virtual void beep() = 0;
};
