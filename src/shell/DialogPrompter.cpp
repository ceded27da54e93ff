#include "DialogPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Warning:
        return QMessageBox::Warning;
    case PromptIcon::Critical:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QWidget* ownerWindow()
{
    return QApplication::activeWindow();
}

} // namespace

void DialogPrompter::message(const QString& text, PromptIcon icon)
{
    messageTitled(m_title, text, icon);
}

void DialogPrompter::messageTitled(const QString& title, const QString& text, PromptIcon icon)
{
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, ownerWindow());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

bool DialogPrompter::ask(const QString& text, PromptIcon icon, bool defaultNo)
{
    QMessageBox box(
        boxIcon(icon), m_title, text, QMessageBox::Yes | QMessageBox::No, ownerWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> DialogPrompter::input(
    const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(ownerWindow(), title.isEmpty() ? m_title : title,
        prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> DialogPrompter::chooseFolder(const QString& title)
{
    const QString folder = QFileDialog::getExistingDirectory(ownerWindow(), title);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

std::optional<QString> DialogPrompter::chooseSaveFile(
    const QString& title, const QString& proposedPath, const QStringList& filters)
{
    const QString file = QFileDialog::getSaveFileName(
        ownerWindow(), title, proposedPath, filters.join(QStringLiteral(";;")));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> DialogPrompter::chooseOpenFile(
    const QString& title, const QString& folder, const QStringList& filters)
{
    const QString file = QFileDialog::getOpenFileName(
        ownerWindow(), title, folder, filters.join(QStringLiteral(";;")));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

void DialogPrompter::beep()
{
    QApplication::beep();
}
