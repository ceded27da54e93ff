#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>

class AppContext;
class QLabel;
class QMdiArea;
class QMdiSubWindow;

// The main window: a maximised frame for the charge window, the query and the lists,
// with the program's menu and a status bar that shows the logged-in operator.
class fMain : public QMainWindow {
    Q_OBJECT
public:
    explicit fMain(AppContext& ctx);

    // Status bar panel 3.
    void setOperatorName(const QString& name);
    // Shows a window inside the frame (the charge window, the query, the list viewer).
    QMdiSubWindow* addChildWindow(QWidget* child);
    QMdiArea* workspace() const { return m_workspace; }
    // Enables the menu entries whose windows exist (the application sets the commands).
    void refreshCommands();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildStatusBar();
    void refreshStatus();
    void showDatabase();

    void mnuSystem_Click();
    void mnuFind_Click();
    void mnuList_Click();
    void mnutongJi_Click();
    void mnuMiMa_Click();
    void mnuCZY_Click(); // 操作员管理
    void mnuHuanBan_Click(); // 换班
    void mnuPwd_Click();
    void mnuOptions_Click();
    void mnuJiLu_Click(); // 操作记录
    void mnuRiJie_Click(); // 日结单
    void mnuDaoRu_Click(); // 导入旧数据
    void mnuAbout_Click();
    void mnuExit_Click();

    AppContext& m_ctx;
    QMdiArea* m_workspace = nullptr;
    std::array<QLabel*, 7> m_panels {};
    QLabel* m_database = nullptr;
    QTimer m_statusTimer;
};
