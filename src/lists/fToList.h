#pragma once

#include <QDialog>

class AppContext;
class HiddenColumns;
class QListWidget;
class QPushButton;
class fPView;

// Chooses the columns the list viewer shows, and saves or recalls the choice per list.
class fToList : public QDialog {
    Q_OBJECT
public:
    fToList(AppContext& ctx, fPView& viewer, HiddenColumns& hidden, QWidget* owner);

    // Checks or unchecks every entry.
    void DoSel(bool bSel);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool DoAddFieldName();
    void CmdList_Click();
    void cmdSave_Click();
    void cmdGet_Click();
    QList<bool> marks() const;

    AppContext& m_ctx;
    fPView& m_viewer;
    HiddenColumns& m_hidden;
    QListWidget* Lst = nullptr;
    QPushButton* CmdList = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdAllSel = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdGet = nullptr;
    QPushButton* CmdCanCel = nullptr;
};
