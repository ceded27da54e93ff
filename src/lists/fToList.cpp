/*
 * Builds a fixed-size dialog that lists the viewer's source columns as checkable entries. There is
 * one entry per column, in source order, checked when HiddenColumns does not mark that index
 * hidden. The check marks are the working state: the output button copies them into the shared
 * HiddenColumns by index and asks the viewer to refill its list. The OK button does the same and
 * then accepts, while select-all and clear only change marks. Save and recall pass the current
 * marks to ColumnSets, keyed by the viewer's list name, and recall writes the returned marks back
 * onto the entries. Escape is turned into recall instead of closing.
 */
#include "fToList.h"

#include "AppContext.h"
#include "ColumnSets.h"
#include "HiddenColumns.h"
#include "Prompter.h"
#include "fPView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The window flags keep only a title and a close button, with no minimise or maximise, on a dialog
// that is also fixed in size.
fToList::fToList(AppContext& ctx, fPView& viewer, HiddenColumns& hidden, QWidget* owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_ctx(ctx)
    , m_viewer(viewer)
    , m_hidden(hidden)
{
    setObjectName(QStringLiteral("fToList"));
    setWindowTitle(QStringLiteral("输出列表项"));
    Lst = new QListWidget(this);
    Lst->setObjectName(QStringLiteral("Lst"));
    Lst->setAccessibleName(QStringLiteral("输出列表项"));
    // Auto-default is off on every button, so Enter goes to the one button marked default below
    // rather than to whichever button has focus.
    auto button = [&](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    CmdList = button("CmdList", QStringLiteral("输出 &T"), QStringLiteral("输出已选项到列表"));
    CmdOk
        = button("CmdOk", QStringLiteral("确定 &O"), QStringLiteral("输出已选项到列表并关闭窗口"));
    cmdClear = button("cmdClear", QStringLiteral("重选 &R"), {});
    cmdAllSel = button("cmdAllSel", QStringLiteral("全选 &A"), {});
    cmdSave
        = button("cmdSave", QStringLiteral("保存 &S"), QStringLiteral("保存输出列表的序列信息"));
    cmdGet = button("cmdGet", QStringLiteral("获取 &G"),
        QStringLiteral("从以前所保存的输出列表中获得序列信息"));
    CmdCanCel = button("CmdCanCel", QStringLiteral("关闭 &C"), {});
    CmdList->setDefault(true);

    auto* buttons = new QVBoxLayout;
    // This order is the top-to-bottom order of the button column beside the list.
    for (QPushButton* b : { CmdList, CmdOk, cmdClear, cmdAllSel, cmdSave, cmdGet, CmdCanCel })
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Lst, 1);
    layout->addLayout(buttons);

    connect(CmdList, &QPushButton::clicked, this, &fToList::CmdList_Click);
    // The marks are written and the viewer refilled before accept, so the list is already up to
    // date when the dialog closes.
    connect(CmdOk, &QPushButton::clicked, this, [this] {
        CmdList_Click();
        accept();
    });
    connect(cmdClear, &QPushButton::clicked, this, [this] { DoSel(false); });
    connect(cmdAllSel, &QPushButton::clicked, this, [this] { DoSel(true); });
    connect(cmdSave, &QPushButton::clicked, this, &fToList::cmdSave_Click);
    connect(cmdGet, &QPushButton::clicked, this, &fToList::cmdGet_Click);
    connect(CmdCanCel, &QPushButton::clicked, this, &QDialog::reject);

    // The list is filled once, at construction; with no source an error is shown and the list
    // stays empty.
    DoAddFieldName();
    setFixedSize(QSize(360, 320));
    if (owner)
        move(owner->geometry().center() - rect().center());
}

bool fToList::DoAddFieldName()
{
    const ListSource* source = m_viewer.source();
    if (!source) {
        m_ctx.prompter.message(QStringLiteral("列表中没有可选的列。"), PromptIcon::Critical);
        return false;
    }
    const int fields = int(source->columns.size());
    // A HiddenColumns with fewer entries than there are columns is reset to the column count, so
    // isHidden can be asked for every index below; a larger one is left as it is.
    if (m_hidden.size() < fields)
        m_hidden.reset(fields);
    for (int i = 0; i < fields; ++i) {
        auto* entry = new QListWidgetItem(source->columns.at(i).title, Lst);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        // Checked means shown, the inverse of hidden.
        entry->setCheckState(m_hidden.isHidden(i) ? Qt::Unchecked : Qt::Checked);
    }
    return true;
}

void fToList::DoSel(bool bSel)
{
    for (int i = 0; i < Lst->count(); ++i)
        Lst->item(i)->setCheckState(bSel ? Qt::Checked : Qt::Unchecked);
}

// One bool per entry in list order, true when checked; index i matches column i because the
// entries were added in column order.
QList<bool> fToList::marks() const
{
    QList<bool> shown;
    for (int i = 0; i < Lst->count(); ++i)
        shown << (Lst->item(i)->checkState() == Qt::Checked);
    return shown;
}

void fToList::CmdList_Click()
{
    const QList<bool> shown = marks();
    // Only the first shown.size() indices are written, so any extra entries in HiddenColumns keep
    // their state.
    for (int i = 0; i < shown.size(); ++i)
        m_hidden.setHidden(i, !shown.at(i));
    m_viewer.doListFill();
}

void fToList::cmdSave_Click()
{
    ColumnSets::save(m_ctx.settings, m_viewer.listName(), marks());
}

void fToList::cmdGet_Click()
{
    // Recall is given the current marks too, and the list it returns is applied to the entries
    // from the top.
    const QList<bool> shown = ColumnSets::recall(m_ctx.settings, m_viewer.listName(), marks());
    for (int i = 0; i < shown.size(); ++i)
        Lst->item(i)->setCheckState(shown.at(i) ? Qt::Checked : Qt::Unchecked);
}

void fToList::keyPressEvent(QKeyEvent* event)
{
    // Esc recalls the saved choice; it does not close the dialog.
    if (event->key() == Qt::Key_Escape) {
        // Going through click() runs the same slot as the button, and returning here keeps
        // QDialog's own Escape handling from rejecting.
        cmdGet->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
