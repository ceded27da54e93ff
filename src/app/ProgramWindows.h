#pragma once

#include <QObject>
#include <QPointer>

class AppContext;
class fJM;

// Opens the program's windows for the main menu and the login: one charge window at a
// time inside the main window.
class ProgramWindows : public QObject {
    Q_OBJECT
public:
    explicit ProgramWindows(AppContext& ctx);

    void showCharge();
    fJM* chargeWindow() const;

private:
    AppContext& m_ctx;
    QPointer<fJM> m_charge;
};
