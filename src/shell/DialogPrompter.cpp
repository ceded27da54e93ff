#include "DialogPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QGridLayout>
#include <QSpacerItem>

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

// A message box sizes itself to its text and buttons; a short message would cut the title
// ("Mo…ne"). A spacer as wide as the title needs keeps the box from shrinking below it.
void keepTitleWhole(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(DialogPrompter::titleWidth(box.windowTitle()), 0,
                      QSizePolicy::Minimum, QSizePolicy::Fixed),
        grid->rowCount(), 0, 1, grid->columnCount());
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
    keepTitleWhole(box);
    box.exec();
}

bool DialogPrompter::ask(const QString& text, PromptIcon icon, bool defaultNo)
{
    QMessageBox box(
        boxIcon(icon), m_title, text, QMessageBox::Yes | QMessageBox::No, ownerWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    box.setDefaultButton(defaultNo ? QMessageBox::No : QMessageBox::Yes);
    keepTitleWhole(box);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> DialogPrompter::input(
    const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog box(ownerWindow());
    box.setWindowTitle(title.isEmpty() ? m_title : title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.setOkButtonText(QStringLiteral("确定"));
    box.setCancelButtonText(QStringLiteral("取消"));
    // The dialog sizes itself to its contents: the text box is made as wide as the title.
    if (auto* edit = box.findChild<QLineEdit*>())
        edit->setMinimumWidth(titleWidth(box.windowTitle()));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

int DialogPrompter::titleWidth(const QString& title)
{
    // The title bar holds the window's icon and its buttons beside the title; its font is
    // the window manager's, taken as the program's own, a fifth larger.
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    return QFontMetrics(font).horizontalAdvance(title) + 160;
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
