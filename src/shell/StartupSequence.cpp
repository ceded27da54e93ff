/*
 * Drives the program's start: shows the splash, runs InitSystem with callbacks that close the
 * splash, report upgrade progress and run the first-run dialog for a missing database, then builds
 * the main window and shows the login over it after loginDelayMs. Splash and login are held by
 * QPointer, so they read null once deleted elsewhere.
 */
#include "StartupSequence.h"

#include "AppContext.h"
#include "InitSystem.h"
#include "fEnter.h"
#include "fMain.h"
#include "fSplash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>

StartupSequence::StartupSequence(AppContext& ctx)
    : m_ctx(ctx)
{
}

StartupSequence::~StartupSequence()
{
    if (m_splash)
        m_splash->close();
}

bool StartupSequence::start()
{
    m_splash = new fSplash;
    m_splash->show();
    m_splash->raise();
    // Lets the splash paint before InitSystem blocks the event loop.
    QCoreApplication::processEvents();

    // Bringing a database of an earlier version up to date may take a while with years
    // of receipts: say so, and keep the window alive meanwhile.
    std::unique_ptr<QProgressDialog> upgrading;
    const bool ok = InitSystem(
        m_ctx,
        [this] {
            if (m_splash)
                m_splash->close();
        },
        [&](int step, int latest) {
            if (!upgrading) {
                if (m_splash)
                    m_splash->close(); // it stays on top: the progress would hide behind it
                // Made on the first step only, so no window appears when nothing needs upgrading;
                // the 0..0 range shows a busy bar.
                upgrading = std::make_unique<QProgressDialog>(
                    QStringLiteral("正在升级数据库，请稍候…"), QString(), 0, 0);
                upgrading->setWindowTitle(QStringLiteral("Morvane"));
                upgrading->setCancelButton(nullptr);
                upgrading->setMinimumDuration(0);
                upgrading->setMinimumWidth(420);
                upgrading->show();
                if (const QScreen* screen = QGuiApplication::primaryScreen())
                    upgrading->move(
                        screen->availableGeometry().center() - upgrading->rect().center());
            }
            upgrading->setLabelText(QStringLiteral("正在升级数据库（第 %1 步，共 %2 步），请稍候…")
                                        .arg(step)
                                        .arg(latest));
            // Excluding user input keeps windows repainting while clicks and keys cannot act
            // mid-upgrade.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        [this](const QString& missingFile) {
            FirstRunDialog dialog(m_ctx, missingFile, m_importHook);
            return dialog.exec() == QDialog::Accepted;
        });
    // The progress window goes before the main window appears or start returns false.
    upgrading.reset();
    if (!ok) {
        if (m_splash)
            m_splash->close();
        return false;
    }

    m_main = std::make_unique<fMain>(m_ctx);
    // Parented to the main window so it stays over it; WA_DeleteOnClose deletes it on close, and
    // m_login then reads null.
    m_login = new fEnter(m_ctx, m_main.get());
    m_login->setAttribute(Qt::WA_DeleteOnClose);
    m_main->showMaximized();
    emit mainWindowShown();
    // The main window is drawn and usable during the pause; the login follows it.
    QTimer::singleShot(loginDelayMs, this, &StartupSequence::showLogin);
    return true;
}

void StartupSequence::showLogin()
{
    if (m_login) {
        m_login->addInitialPasswordHint();
        m_login->show();
        m_login->raise();
        m_login->activateWindow();
        emit loginWindowShown();
    }
    if (m_splash)
        m_splash->close();
}

fEnter* StartupSequence::loginWindow() const
{
    return m_login;
}
