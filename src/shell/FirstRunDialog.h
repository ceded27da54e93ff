#pragma once

#include <QDialog>
#include <functional>

class AppContext;
class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// The first start of a desk without a database: make a new, empty one (admin's password
// chosen here), bring in the data of an earlier desk, or use a database server that other
// desks share; or leave. Accepted when the settings now lead to a database that is there.
class FirstRunDialog : public QDialog {
    Q_OBJECT
public:
    // Brings an earlier desk's data into the open, new database; true when the import was
    // committed into it. The application provides it (the import dialog).
    using ImportHook = std::function<bool(Database& target, QWidget* parent)>;
    enum class Outcome { Quit, NewDatabase, Imported, Server };

    FirstRunDialog(
        AppContext& ctx, QString databaseFile, ImportHook importHook, QWidget* parent = nullptr);

    Outcome outcome() const { return m_outcome; }

private:
    void showChoices();
    void cmdNew_Click();
    void cmdCreate_Click();
    void cmdImport_Click();
    void cmdServer_Click();
    void cmdConnect_Click();
    // The folder that holds the new file, made readable by the user alone when it is new.
    bool makeFolder();

    AppContext& m_ctx;
    const QString m_file;
    ImportHook m_import;
    Outcome m_outcome = Outcome::Quit;

    QStackedWidget* m_pages = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdServer = nullptr;
    QPushButton* cmdQuit = nullptr;
    QLineEdit* txtPwd = nullptr;
    QLineEdit* txtPwd2 = nullptr;
    QPushButton* cmdCreate = nullptr;
    QLineEdit* txtHost = nullptr;
    QLineEdit* txtPort = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdConnect = nullptr;
};
