#pragma once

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

    // False when start-up stopped (the operator has been told why).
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
};
