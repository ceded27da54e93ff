#pragma once

#include "Prompter.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// Records every message and question and answers from queues the test fills.
// A question nobody scripted is answered No, an input box nobody scripted is cancelled.
class ScriptedPrompter final : public Prompter {
public:
    struct Prompt {
        enum class Kind { Message, Question, Input, Folder, SaveFile, OpenFile, Beep };
        Kind kind;
        QString text;
        PromptIcon icon = PromptIcon::None;
        QString defaultText; // an input's default text, a file dialog's proposed path
        bool defaultNo = false; // a question whose default button is No
        QString title; // a message's own title, empty for the program's
    };

    void message(const QString& text, PromptIcon icon) override;
    void messageTitled(const QString& title, const QString& text, PromptIcon icon) override;
    bool ask(const QString& text, PromptIcon icon, bool defaultNo) override;
    std::optional<QString> input(
        const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> chooseFolder(const QString& title) override;
    std::optional<QString> chooseSaveFile(
        const QString& title, const QString& proposedPath, const QStringList& filters) override;
    std::optional<QString> chooseOpenFile(
        const QString& title, const QString& folder, const QStringList& filters) override;
    void beep() override;

    void answerYes() { answers.push_back(true); }
    void answerNo() { answers.push_back(false); }
    void answerInput(std::optional<QString> text) { inputs.push_back(std::move(text)); }

    // The texts of all messages and questions so far, in order.
    QStringList texts() const;
    // The last message or question, or an empty prompt.
    Prompt last() const;
    int count(Prompt::Kind kind) const;
    void clear() { prompts.clear(); }

    std::vector<Prompt> prompts;
    std::deque<bool> answers;
    std::deque<std::optional<QString>> inputs;
    std::deque<std::optional<QString>> folders;
    std::deque<std::optional<QString>> saveFiles; // unscripted: cancelled
    std::deque<std::optional<QString>> openFiles;
    // Runs while a prompt is "shown", for tests that look at the window at that moment.
    std::function<void(const Prompt&)> onPrompt;
};
