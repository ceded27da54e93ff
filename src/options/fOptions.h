#pragma once

#include "CategoryNames.h"
#include "OptionsForm.h"

#include <QDialog>
#include <array>

class AppContext;

// The options dialog: the main window's title and the backup of the data (system
// settings), the names of the nine extra fee categories, and which of the fifteen
// categories are offered. Renames are written as each one is confirmed (取消 and Esc drop
// a name still being typed); the settings when the operator presses 确定, the switches
// however the dialog closes.
class fOptions : public QDialog {
    Q_OBJECT
public:
    explicit fOptions(AppContext& ctx, QWidget* parent = nullptr);

    static const QString renameQuestion;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadSettings();
    // The names and switches as the database holds them now.
    void loadCategories();
    void setSwitchCaption(const QString& slotKey, const QString& name);

    void Lst_CurrentRowChanged(int row);
    void txtReName_Edited(const QString& text);
    // Writes the name typed for the chosen category; false when it is refused or fails,
    // and the rename box keeps the focus.
    bool commitRename();
    void cmdPath_Click();
    void cmdBackUp_Click();
    void cmdRestore_Click();
    void cmdOk_Click();
    void storeSwitches();
    void tellCategoriesChanged();

    QString backupFolder() const;

    AppContext& m_ctx;
    OptionsForm ui;
    CategoryNames m_names;
    int m_renaming = -1; // the row of Lst being renamed
    std::array<bool, 15> m_loadedSwitches {}; // as the database held them when shown
    bool m_telling = false; // a message about the rename is being shown
};
