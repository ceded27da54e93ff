#pragma once

#include "Prompter.h"

// The prompter of the running program: Qt's standard dialogs over the active window.
class DialogPrompter final : public Prompter {
public:
    explicit DialogPrompter(QString title)
        : m_title(std::move(title))
    {
    }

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

    // How wide a box must be for its title to show whole.
    static int titleWidth(const QString& title);

private:
    QString m_title;
};
