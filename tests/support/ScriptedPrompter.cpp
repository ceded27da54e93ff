/*
 * Each dialog call appends a Prompt to prompts, may show it to onPrompt, and takes its answer from
 * the front of the matching queue. texts, last and count only read prompts, and clear empties
 * prompts but leaves the queued answers in place.
 */
#include "ScriptedPrompter.h"

namespace {

// An empty queue and a scripted nullopt both mean cancel; the nullopt is consumed, so the next
// call gets the next answer.
std::optional<QString> takeFirst(std::deque<std::optional<QString>>& queue)
{
    if (queue.empty() || !queue.front().has_value()) {
        if (!queue.empty())
            queue.pop_front();
        return std::nullopt;
    }
    const QString answer = *queue.front();
    queue.pop_front();
    return answer;
}

} // namespace

void ScriptedPrompter::message(const QString& text, PromptIcon icon)
{
    // The prompt is appended before onPrompt runs, so the callback sees it as prompts.back().
    prompts.push_back({ Prompt::Kind::Message, text, icon, {} });
    if (onPrompt)
        onPrompt(prompts.back());
}

void ScriptedPrompter::messageTitled(const QString& title, const QString& text, PromptIcon icon)
{
    // The only kind that sets title; the false fills defaultNo.
    prompts.push_back({ Prompt::Kind::Message, text, icon, {}, false, title });
    if (onPrompt)
        onPrompt(prompts.back());
}

bool ScriptedPrompter::ask(const QString& text, PromptIcon icon, bool defaultNo)
{
    prompts.push_back({ Prompt::Kind::Question, text, icon, {}, defaultNo });
    if (onPrompt)
        onPrompt(prompts.back());
    // An unscripted question gets false.
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompter::input(
    const QString& prompt, const QString&, const QString& defaultText)
{
    // The prompt text is recorded; the title argument is dropped.
    prompts.push_back({ Prompt::Kind::Input, prompt, PromptIcon::None, defaultText });
    if (onPrompt)
        onPrompt(prompts.back());
    return takeFirst(inputs);
}

std::optional<QString> ScriptedPrompter::chooseFolder(const QString& title)
{
    // Folder and file choices, like beep, are recorded without calling onPrompt.
    prompts.push_back({ Prompt::Kind::Folder, title, PromptIcon::None, {} });
    return takeFirst(folders);
}

std::optional<QString> ScriptedPrompter::chooseSaveFile(
    const QString& title, const QString& proposedPath, const QStringList&)
{
    prompts.push_back({ Prompt::Kind::SaveFile, title, PromptIcon::None, proposedPath });
    return takeFirst(saveFiles);
}

std::optional<QString> ScriptedPrompter::chooseOpenFile(
    const QString& title, const QString& folder, const QStringList&)
{
    prompts.push_back({ Prompt::Kind::OpenFile, title, PromptIcon::None, folder });
    return takeFirst(openFiles);
}

void ScriptedPrompter::beep()
{
    prompts.push_back({ Prompt::Kind::Beep, {}, PromptIcon::None, {} });
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Prompt& p : prompts) {
        if (p.kind == Prompt::Kind::Message || p.kind == Prompt::Kind::Question)
            out << p.text;
    }
    return out;
}

ScriptedPrompter::Prompt ScriptedPrompter::last() const
{
    for (auto it = prompts.rbegin(); it != prompts.rend(); ++it) {
        if (it->kind == Prompt::Kind::Message || it->kind == Prompt::Kind::Question)
            return *it;
    }
    // With no message or question recorded, an empty Message prompt with no icon is returned.
    return { Prompt::Kind::Message, {}, PromptIcon::None, {} };
}

int ScriptedPrompter::count(Prompt::Kind kind) const
{
    int n = 0;
    for (const Prompt& p : prompts)
        n += p.kind == kind ? 1 : 0;
    return n;
}
