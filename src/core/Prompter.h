#pragma once

#include <QString>
#include <QStringList>
#include <optional>

enum class PromptIcon { None, Information, Warning, Critical, Question };

// Every message box, question, input box and folder browser of the program goes through
// here, so that windows can be driven by tests that answer from a script.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void message(const QString& text, PromptIcon icon) = 0;
    // A message under a title of its own instead of the program's.
    virtual void messageTitled(const QString& title, const QString& text, PromptIcon icon) = 0;
    // Yes/No question; true means Yes.
    virtual bool ask(const QString& text, PromptIcon icon, bool defaultNo = false) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(
        const QString& prompt, const QString& title, const QString& defaultText)
        = 0;
    virtual std::optional<QString> chooseFolder(const QString& title) = 0;
    // A file to write, starting from proposedPath; filters as "Excel 工作簿 (*.xlsx)".
    virtual std::optional<QString> chooseSaveFile(
        const QString& title, const QString& proposedPath, const QStringList& filters)
        = 0;
    // An existing file to read.
    virtual std::optional<QString> chooseOpenFile(
        const QString& title, const QString& folder, const QStringList& filters)
        = 0;
    virtual void beep() = 0;
};
