#pragma once

#include "FirstRunDialog.h"

#include <QObject>
#include <QPointer>
#include <memory>

class AppContext;
class fEnter;
class fMain;
class fSplash;

// The program's start: the splash window, the start-up checks, the main window, and
// after a short pause the login window over it.
class StartupSequence : public QObject {
    Q_OBJECT
public:
    static constexpr int loginDelayMs = 1000;

    explicit StartupSequence(AppContext& ctx);
    ~StartupSequence() override;

    // 导入旧数据 of the first run; without it that choice is not offered.
    void setImportHook(FirstRunDialog::ImportHook hook) { m_importHook = std::move(hook); }

    // False when start-up stopped (the operator has been told why, or chose to leave).
    bool start();

    fMain* mainWindow() const { return m_main.get(); }
    fEnter* loginWindow() const;

signals:
    void mainWindowShown();
    void loginWindowShown();

private:
    void showLogin();

    AppContext& m_ctx;
    QPointer<fSplash> m_splash;
    std::unique_ptr<fMain> m_main;
    QPointer<fEnter> m_login;
    FirstRunDialog::ImportHook m_importHook;
};
