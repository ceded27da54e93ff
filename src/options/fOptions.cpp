/*
 * Implements the options dialog. The constructor builds the form, wires its controls, then loads
 * the settings and the category names and switches. Renaming an extra category follows three
 * steps: choosing a list row starts it, typing mirrors the text into the list, and commitRename
 * writes it on focus-out, Enter or 确定. m_renaming holds the row being renamed, and m_telling keeps
 * a message box's own focus change from checking the name a second time. Backup and restore work
 * on the context's database, and restore reloads the categories after it replaces the file. 确定
 * writes the settings; done writes the switches if they changed.
 */
#include "fOptions.h"

#include "AppContext.h"
#include "BackupWithProgress.h"
#include "CategorySwitches.h"
#include "ChargeDoubts.h"
#include "Clock.h"
#include "Database.h"
#include "DatabaseBackup.h"
#include "DatabaseRestore.h"
#include "FeeCategories.h"
#include "InitSystem.h"
#include "Prompter.h"
#include "RightsGuard.h"
#include "SettingKeys.h"
#include "SettingValue.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

// The answer is passed to CategoryNames::rename as carryOver; the question is asked only when
// detail items are filed under the old name.
const QString fOptions::renameQuestion
    = QStringLiteral("一级项目名称已改变，其属下的明细收费项目要归到此类中去吗？");

fOptions::fOptions(AppContext& ctx, QWidget* parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_names(ctx.db)
{
    setObjectName(QStringLiteral("fOptions"));
    setWindowTitle(QStringLiteral("选项"));
    // The widgets must exist before the connects below dereference them.
    ui.build(this);

    connect(ui.Lst, &QListWidget::currentRowChanged, this, &fOptions::Lst_CurrentRowChanged);
    connect(ui.txtReName, &QLineEdit::textEdited, this, &fOptions::txtReName_Edited);
    // Every leave of the rename box checks the name, also when it is left again unchanged
    // after a refusal (which editingFinished would not tell).
    ui.txtReName->installEventFilter(this);
    connect(ui.cmdPath, &QPushButton::clicked, this, &fOptions::cmdPath_Click);
    connect(ui.cmdBackUp, &QPushButton::clicked, this, &fOptions::cmdBackUp_Click);
    connect(ui.cmdRestore, &QPushButton::clicked, this, &fOptions::cmdRestore_Click);
    connect(ui.cmdOk, &QPushButton::clicked, this, &fOptions::cmdOk_Click);
    connect(ui.cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Loading runs after the connects. loadCategories blocks Lst's signals while it fills the
    // list, so no rename starts on its own.
    loadSettings();
    loadCategories();
    // With a server database the form shows the server-backup note instead of the program's own
    // backup controls.
    if (m_ctx.db.isServer())
        ui.showServerBackUp();
    resize(520, 420);
}

// ---- loading ----------------------------------------------------------------------------

void fOptions::loadSettings()
{
    ui.txtTitle->setText(SettingKeys::title.read(m_ctx.settings));
    // A stored value that is not a number counts as off.
    ui.cekAutoBackUp->setChecked(
        SettingValue::toInt16(SettingKeys::autoBackUp.read(m_ctx.settings)).value_or(0) != 0);
    ui.txtPath->setText(SettingKeys::backUpPath.read(m_ctx.settings));
    ui.spnKeep->setValue(DatabaseBackup::keep(m_ctx.settings));
    ui.spnCeiling->setValue(int(ChargeDoubts::ceiling(m_ctx.settings).toDouble()));
    // The stored format's leading number is used as a combo index; an index outside the combo's
    // range leaves the default choice.
    const int format
        = int(SettingValue::leadingNumber(SettingKeys::receiptFormat.read(m_ctx.settings)));
    if (format >= 0 && format < ui.cboShuJu->count())
        ui.cboShuJu->setCurrentIndex(format);
}

void fOptions::loadCategories()
{
    // Only the first failure is reported. A failed name load wins over a failed category load, and
    // the categories then fall back to their unnamed defaults.
    DbError error = m_names.load();
    const Result<FeeCategories> loaded = FeeCategories::load(m_ctx.db);
    if (!error.failed())
        error = loaded.error();
    const FeeCategories categories = loaded.valueOr(FeeCategories::unnamed());
    if (error.failed())
        m_ctx.prompter.message(error.text, PromptIcon::Warning);

    // m_renaming is cleared before the list is emptied, so that no later row change restores text
    // into a row that no longer exists.
    m_renaming = -1;
    const QSignalBlocker blocker(ui.Lst);
    ui.Lst->clear();
    for (const CategoryNames::Slot& slot : m_names.all())
        ui.Lst->addItem(slot.name);
    ui.txtReName->clear();
    ui.txtReName->setEnabled(false);

    for (const FeeCategory& category : categories.all()) {
        ui.cek[size_t(category.index)]->setText(category.displayName);
        // The always-on category shows as checked even when it is stored off. m_loadedSwitches
        // keeps the stored value, so closing the dialog then finds a difference and writes that
        // category on.
        ui.cek[size_t(category.index)]->setChecked(
            category.enabled || category.index == CategorySwitches::alwaysOn);
        m_loadedSwitches[size_t(category.index)] = category.enabled;
    }
}

// Only categories from fixedCount up can take a slot's name, and slot keys match
// case-insensitively; a key that matches nothing changes no caption.
void fOptions::setSwitchCaption(const QString& slotKey, const QString& name)
{
    const auto& fields = FeeCategories::fields();
    for (int i = FeeCategory::fixedCount; i < FeeCategories::count; ++i) {
        if (fields[size_t(i)].compare(slotKey, Qt::CaseInsensitive) == 0)
            ui.cek[size_t(i)]->setText(name);
    }
}

// ---- renaming an extra category ---------------------------------------------------------

void fOptions::Lst_CurrentRowChanged(int row)
{
    // A name refused or never confirmed is dropped: the list shows what is stored.
    if (m_renaming >= 0 && m_renaming < m_names.all().size())
        ui.Lst->item(m_renaming)->setText(m_names.all().at(m_renaming).name);
    // The text box follows the chosen row. With no row chosen (-1, or past the end) the box is
    // emptied and disabled.
    m_renaming = row;
    const bool chosen = row >= 0 && row < m_names.all().size();
    ui.txtReName->setText(chosen ? m_names.all().at(row).name : QString());
    ui.txtReName->setEnabled(chosen);
    if (!chosen)
        m_renaming = -1;
}

// textEdited fires only for the operator's typing, so the setText calls made here and in
// commitRename do not echo back into the list.
void fOptions::txtReName_Edited(const QString& text)
{
    // The list shows the new name while it is typed.
    if (m_renaming >= 0)
        ui.Lst->item(m_renaming)->setText(text);
}

// PopupFocusReason is skipped because focus going to a popup, such as the box's context menu, is
// not leaving it. An accepted Enter falls through, so it still reaches the dialog's buttons.
bool fOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.txtReName) {
        if (event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            commitRename();
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // A refused name keeps Enter from reaching 确定, which would say it again.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !commitRename())
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool fOptions::commitRename()
{
    // m_telling is set while a message or question is open; the focus-out that the box causes then
    // returns true at once instead of checking the name again.
    if (m_renaming < 0 || m_telling)
        return true;
    const int row = m_renaming;
    const QString present = m_names.all().at(row).name;
    const QString name = CategoryNames::cleaned(ui.txtReName->text());
    auto refuse = [this](const QString& text) {
        m_telling = true;
        m_ctx.prompter.message(text, PromptIcon::Warning);
        m_telling = false;
        // Deferred to the event loop so that it runs after the focus change now in progress; done
        // at once, the focus would move away again.
        QTimer::singleShot(0, ui.txtReName, [box = ui.txtReName] {
            box->setFocus();
            box->selectAll();
        });
        return false;
    };
    // Typing a name back to its stored form, after cleaning, writes nothing.
    if (name == present) {
        ui.Lst->item(row)->setText(present);
        return true;
    }
    if (const auto refusal = m_names.refusal(row, name))
        return refuse(*refusal);

    const auto items = m_names.itemsFiledUnder(present);
    DbError error = items.error();
    const bool filed = items.valueOr(0) > 0;
    m_telling = true;
    // The question is asked only when the count succeeded and at least one item is filed under the
    // old name; a failed count is refused below with its error text.
    const bool carryOver
        = !error.failed() && filed && m_ctx.prompter.ask(renameQuestion, PromptIcon::None);
    m_telling = false;
    if (!error.failed())
        error = m_names.rename(row, name, carryOver);
    // A duplicate-key failure from the database gets the same "taken" wording as a name that
    // refusal would have caught.
    if (error.failed())
        return refuse(error.isDuplicateKey() ? CategoryNames::takenMessage(name) : error.text);
    ui.txtReName->setText(name);
    ui.Lst->item(row)->setText(name);
    // The row's slot key picks the checkbox that shows this category, so the switches page follows
    // the new name at once.
    setSwitchCaption(m_names.all().at(row).key, name);
    tellCategoriesChanged();
    return true;
}

void fOptions::tellCategoriesChanged()
{
    // Other windows learn about changes only through this optional callback.
    if (m_ctx.windows.categoriesChanged)
        m_ctx.windows.categoriesChanged();
}

// ---- backup -----------------------------------------------------------------------------

QString fOptions::backupFolder() const
{
    return DatabaseBackup::folderFor(ui.txtPath->text(), m_ctx.db.path());
}

void fOptions::cmdPath_Click()
{
    // Cancelling leaves no folder chosen: backups go beside the database.
    ui.txtPath->setText(
        m_ctx.prompter.chooseFolder(QStringLiteral("请选择软件备份路径：")).value_or(QString()));
}

// The message names the newest backup file inside the folder that was actually used.
void fOptions::cmdBackUp_Click()
{
    const QString folder = backupFolder();
    if (BackupWithProgress::run(m_ctx, folder, ui.spnKeep->value(), this))
        m_ctx.prompter.message(
            QStringLiteral("数据已备份到“%1”。")
                .arg(QDir::toNativeSeparators(QDir(folder).filePath(DatabaseBackup::newestName))),
            PromptIcon::Information);
}

// Steps in order: rights, unsaved charge entry, file choice, prepare (check the file and fill the
// summary) under a wait cursor, confirmation, closing the data windows (which can refuse), then
// replace. Any refusal stops before the current file is touched.
void fOptions::cmdRestore_Click()
{
    if (!RightsGuard::permit(m_ctx, Rights::Action::RestoreBackup))
        return;
    if (m_ctx.windows.chargePending && m_ctx.windows.chargePending()) {
        m_ctx.prompter.message(
            QStringLiteral("收费窗口中有正在录入的单据尚未保存，请先保存或取消后再恢复数据。"),
            PromptIcon::Warning);
        return;
    }
    const auto chosen = m_ctx.prompter.chooseOpenFile(QStringLiteral("请选择要恢复的备份文件"),
        backupFolder(), { QStringLiteral("备份数据 (*.dat)"), QStringLiteral("所有文件 (*)") });
    if (!chosen)
        return;

    DatabaseRestore restore(m_ctx.db, m_ctx.db.path());
    DatabaseRestore::Summary summary;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DbError error = restore.prepare(*chosen, &summary);
    QApplication::restoreOverrideCursor();
    if (error.failed()) {
        m_ctx.prompter.message(DatabaseRestore::failureMessage(error), PromptIcon::Warning);
        return;
    }
    // The last-charge clause is added only when the backup holds a valid time for it.
    const QString last = summary.lastCharge.isValid()
        ? QStringLiteral("，最后一张收于%1")
              .arg(summary.lastCharge.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
        : QString();
    if (!m_ctx.prompter.ask(QStringLiteral("确实要用备份“%1”恢复数据吗？\n备份中有 %2 张单据%3。\n"
                                           "现在的数据库文件将改名保留在原文件夹中。")
                                .arg(QDir::toNativeSeparators(*chosen))
                                .arg(summary.receipts)
                                .arg(last),
            PromptIcon::Question, true))
        return;
    if (m_ctx.windows.closeDataWindows && !m_ctx.windows.closeDataWindows())
        return;

    // The current time and the keep count are passed to replace along with the restore.
    error = restore.replace(m_ctx.clock.now(), ui.spnKeep->value());
    if (error.failed()) {
        m_ctx.prompter.message(DatabaseRestore::failureMessage(error), PromptIcon::Warning);
    } else {
        loadCategories();
        m_ctx.prompter.message(restore.doneMessage(), PromptIcon::Information);
    }
    // Called whether or not the replace succeeded, so the charge window closed above comes back in
    // either case.
    if (m_ctx.windows.showCharge)
        m_ctx.windows.showCharge();
}

// ---- closing ----------------------------------------------------------------------------

void fOptions::cmdOk_Click()
{
    // A refused rename keeps the dialog open with the rename box focused.
    if (!commitRename())
        return;
    SettingsStore& settings = m_ctx.settings;
    SettingKeys::autoBackUp.write(
        settings, ui.cekAutoBackUp->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    SettingKeys::backUpPath.write(settings, ui.txtPath->text());
    SettingKeys::backUpKeep.write(settings, QString::number(ui.spnKeep->value()));
    SettingKeys::amountCeiling.write(settings, QString::number(ui.spnCeiling->value()));
    SettingKeys::title.write(settings, ui.txtTitle->text());
    // The combo's text is stored, not its index; loadSettings reads back only its leading number.
    SettingKeys::receiptFormat.write(settings, ui.cboShuJu->currentText());

    // The main window's title is rebuilt from the settings just written.
    if (m_ctx.mainWindow)
        m_ctx.mainWindow->setWindowTitle(SettingKeys::mainWindowTitle(settings));
    // accept runs done, so the switches are written before the charge window is shown.
    accept();
    if (m_ctx.windows.showCharge)
        m_ctx.windows.showCharge();
}

void fOptions::done(int result)
{
    // 取消, Esc and the window's close button drop a name still being typed; the switches
    // are written whichever way the dialog closes.
    if (result == QDialog::Rejected)
        m_renaming = -1;
    storeSwitches();
    QDialog::done(result);
}

void fOptions::storeSwitches()
{
    std::array<bool, FeeCategories::count> enabled {};
    for (int i = 0; i < FeeCategories::count; ++i)
        enabled[size_t(i)] = ui.cek[size_t(i)]->isChecked();
    // Unchanged switches are not written over what another desk may have set meanwhile.
    if (enabled == m_loadedSwitches)
        return;
    const DbError error = CategorySwitches::store(m_ctx.db, enabled);
    // On failure m_loadedSwitches stays as it was, but the dialog still closes.
    if (error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Warning);
        return;
    }
    // Recording what was written keeps a second done call from writing it again.
    m_loadedSwitches = enabled;
    tellCategoriesChanged();
}
