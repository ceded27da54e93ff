/*
 * The first-run dialog, a stack of three pages: choices (0), new database (1) and server (2).
 * Choosing "new" or "server" switches the page and makes that page's OK button the default. Each
 * finishing action checks its boxes, works under a wait cursor, records m_outcome and accepts. On
 * failure it shows a message and the dialog stays open. Quit rejects and leaves m_outcome
 * untouched.
 */
#include "FirstRunDialog.h"

#include "AppContext.h"
#include "Database.h"
#include "DatabaseCreator.h"
#include "DatabaseFile.h"
#include "DatabaseLocation.h"
#include "PgPassFile.h"
#include "Prompter.h"
#include "SettingKeys.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

QLineEdit* addBox(QFormLayout* form, const char* name, const QString& label, bool password,
    const QString& text = QString())
{
    // The box is created without a parent; adding it as a form row gives it one.
    auto* box = new QLineEdit(text);
    box->setObjectName(QLatin1String(name));
    if (password) {
        box->setEchoMode(QLineEdit::Password);
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    form->addRow(label, box);
    return box;
}

QLabel* note(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// One page: its explanation on top, its boxes, its buttons at the bottom right.
QWidget* page(const QString& heading, QLayout* body, std::initializer_list<QPushButton*> buttons)
{
    // The widget's layout takes in the body layout. The buttons are placed after a stretch, in the
    // order given.
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    auto* title = new QLabel(heading);
    title->setWordWrap(true);
    layout->addWidget(title);
    layout->addLayout(body);
    layout->addStretch();
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        row->addWidget(button);
    layout->addLayout(row);
    return widget;
}

// The server's password for one connection attempt, through the client's environment: it
// reaches the password file only once the details are proven right.
class PasswordForOneAttempt {
public:
    // The old value, and whether there was one at all, are recorded before anything changes. This
    // lets the destructor restore an earlier PGPASSWORD or remove one that was not set.
    explicit PasswordForOneAttempt(const QString& password)
        : m_before(qgetenv("PGPASSWORD"))
        , m_wasSet(qEnvironmentVariableIsSet("PGPASSWORD"))
    {
        // An empty password leaves any PGPASSWORD already in the environment in force for the
        // attempt.
        if (!password.isEmpty())
            qputenv("PGPASSWORD", password.toUtf8());
    }
    // Runs when the attempt's scope ends, so the typed password leaves the environment whether or
    // not the connection worked.
    ~PasswordForOneAttempt()
    {
        if (m_wasSet)
            qputenv("PGPASSWORD", m_before);
        else
            qunsetenv("PGPASSWORD");
    }

private:
    QByteArray m_before;
    bool m_wasSet;
};

} // namespace

FirstRunDialog::FirstRunDialog(
    AppContext& ctx, QString databaseFile, ImportHook importHook, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ctx(ctx)
    , m_file(std::move(databaseFile))
    , m_import(std::move(importHook))
{
    setObjectName(QStringLiteral("FirstRunDialog"));
    setWindowTitle(QStringLiteral("Morvane"));
    m_pages = new QStackedWidget(this);

    // The choices.
    cmdNew = makeButton("cmdNew", QStringLiteral("新建空数据库"), this);
    cmdImport = makeButton("cmdImport", QStringLiteral("导入旧数据"), this);
    cmdServer = makeButton("cmdServer", QStringLiteral("连接服务器"), this);
    cmdQuit = makeButton("cmdQuit", QStringLiteral("退出"), this);
    // Import is offered only when an import hook was given.
    cmdImport->setEnabled(bool(m_import));
    auto* choices = new QGridLayout;
    // Each pair fills one grid row: the button on the left, its wrapped explanation on the right.
    const std::pair<QPushButton*, QString> rows[] = {
        { cmdNew,
            QStringLiteral("第一次使用本系统：建立一个新的数据库，并设定操作员 admin 的密码。") },
        { cmdImport,
            QStringLiteral("以前用过计免收费系统：把旧的 JiMian.dat（Access 数据库）中的收费记录、"
                           "收费项目和操作员导入新的数据库。") },
        { cmdServer,
            QStringLiteral("本诊所的几个收费台共用一台数据库服务器（PostgreSQL）：连接到它。") },
    };
    int row = 0;
    for (const auto& [button, text] : rows) {
        button->setMinimumWidth(130);
        choices->addWidget(button, row, 0, Qt::AlignTop);
        // After the loop row is 3, so the file line goes below all the choices and spans both
        // columns.
        choices->addWidget(note(text), row++, 1);
    }
    choices->setColumnStretch(1, 1);
    auto* where = new QLabel(
        QStringLiteral("新的数据库将保存在：%1").arg(QDir::toNativeSeparators(m_file)));
    where->setObjectName(QStringLiteral("lblFile"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    choices->addWidget(where, row, 0, 1, 2);
    // The order of the addWidget calls sets the page indexes 0, 1 and 2 that showChoices,
    // cmdNew_Click and cmdServer_Click switch to.
    m_pages->addWidget(
        page(QStringLiteral("欢迎使用 Morvane 计免收费系统。本机还没有数据库，请选择："), choices,
            { cmdQuit }));

    // A new database.
    auto* newForm = new QFormLayout;
    txtPwd = addBox(newForm, "txtPwd", QStringLiteral("admin 的密码:"), true);
    txtPwd2 = addBox(newForm, "txtPwd2", QStringLiteral("确认密码："), true);
    cmdCreate = makeButton("cmdCreate", QStringLiteral("确定 &O"), this);
    auto* newBack = makeButton("cmdNewBack", QStringLiteral("返回"), this);
    m_pages->addWidget(page(QStringLiteral("新建空数据库：请设定操作员 admin 的密码，登录时使用。"),
        newForm, { cmdCreate, newBack }));

    // A database server.
    auto* serverForm = new QFormLayout;
    txtHost = addBox(serverForm, "txtHost", QStringLiteral("服务器:"), false);
    // The port starts at 5432 and the user box at the USER variable; both can be edited.
    txtPort = addBox(serverForm, "txtPort", QStringLiteral("端口:"), false, QStringLiteral("5432"));
    txtName = addBox(serverForm, "txtName", QStringLiteral("数据库:"), false,
        SettingKeys::databaseName.defaultText);
    txtUser = addBox(
        serverForm, "txtUser", QStringLiteral("用户:"), false, qEnvironmentVariable("USER"));
    txtPassword = addBox(serverForm, "txtPassword", QStringLiteral("密码:"), true);
    serverForm->addRow(note(QStringLiteral("密码保存在本机用户的 ~/.pgpass 文件中（只有本人可读），"
                                           "不写入程序设置。")));
    cmdConnect = makeButton("cmdConnect", QStringLiteral("确定 &O"), this);
    auto* serverBack = makeButton("cmdServerBack", QStringLiteral("返回"), this);
    m_pages->addWidget(page(QStringLiteral("连接服务器：数据库须已用 jimian-initdb 建立。"),
        serverForm, { cmdConnect, serverBack }));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    setMinimumWidth(560);

    connect(cmdNew, &QPushButton::clicked, this, &FirstRunDialog::cmdNew_Click);
    connect(cmdImport, &QPushButton::clicked, this, &FirstRunDialog::cmdImport_Click);
    connect(cmdServer, &QPushButton::clicked, this, &FirstRunDialog::cmdServer_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCreate, &QPushButton::clicked, this, &FirstRunDialog::cmdCreate_Click);
    connect(cmdConnect, &QPushButton::clicked, this, &FirstRunDialog::cmdConnect_Click);
    connect(newBack, &QPushButton::clicked, this, &FirstRunDialog::showChoices);
    connect(serverBack, &QPushButton::clicked, this, &FirstRunDialog::showChoices);
    // The dialog opens on the choices page, with the focus on the new-database button.
    showChoices();
}

void FirstRunDialog::showChoices()
{
    m_pages->setCurrentIndex(0);
    // The other pages' default buttons are cleared, so Enter on the choices page presses neither
    // create nor connect.
    for (QPushButton* button : { cmdCreate, cmdConnect })
        button->setDefault(false);
    cmdNew->setFocus();
}

void FirstRunDialog::cmdNew_Click()
{
    m_pages->setCurrentIndex(1);
    cmdCreate->setDefault(true);
    txtPwd->setFocus();
}

void FirstRunDialog::cmdServer_Click()
{
    m_pages->setCurrentIndex(2);
    cmdConnect->setDefault(true);
    txtHost->setFocus();
}

bool FirstRunDialog::makeFolder()
{
    const QString folder = QFileInfo(m_file).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    // mkpath also creates any missing parent folders. Only the final folder gets owner-only
    // permissions; the parents keep the defaults.
    if (QDir().mkpath(folder)) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return true;
    }
    m_ctx.prompter.message(
        QStringLiteral("无法建立文件夹“%1”。").arg(QDir::toNativeSeparators(folder)),
        PromptIcon::Critical);
    return false;
}

void FirstRunDialog::cmdCreate_Click()
{
    // The password must be non-empty and typed twice the same before anything is written. The
    // focus goes back to the box at fault.
    if (txtPwd->text().isEmpty()) {
        m_ctx.prompter.message(QStringLiteral("必须输入密码!"), PromptIcon::Warning);
        txtPwd->setFocus();
        return;
    }
    if (txtPwd2->text() != txtPwd->text()) {
        m_ctx.prompter.message(QStringLiteral("不能确认密码!"), PromptIcon::Warning);
        txtPwd2->setFocus();
        txtPwd2->selectAll();
        return;
    }
    if (!makeFolder())
        return;
    DatabaseCreator::Options options;
    options.adminPassword = txtPwd->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString error = DatabaseCreator::create(m_file, options);
    // The cursor is restored before any message, so the message is not shown under a wait cursor.
    QApplication::restoreOverrideCursor();
    // create returns error text; an empty text means the file was made.
    if (!error.isEmpty()) {
        m_ctx.prompter.message(
            QStringLiteral("无法建立数据库“%1”：%2").arg(QDir::toNativeSeparators(m_file), error),
            PromptIcon::Critical);
        return;
    }
    // m_outcome tells the caller which path finished the dialog.
    m_outcome = Outcome::NewDatabase;
    accept();
}

void FirstRunDialog::cmdImport_Click()
{
    // Without a hook, or when the folder cannot be made, nothing happens; makeFolder has already
    // shown its own message.
    if (!m_import || !makeFolder())
        return;
    // The import brings the operators: the new file's own admin does not stay. The file is
    // built under another name and takes its own once the import was kept, so that a
    // program killed half-way leaves no database to pass for the desk's.
    const QString building = DatabaseFile::buildingName(m_file);
    DatabaseFile::remove(building); // left by a run that was stopped short
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error = DatabaseCreator::create(building);
    QApplication::restoreOverrideCursor();
    bool imported = false;
    if (error.isEmpty()) {
        Database target;
        // The target is closed whether or not the import ran, before putInPlace moves the file.
        const DbError opened = target.open(building);
        if (opened.failed())
            error = opened.text;
        else
            imported = m_import(target, this);
        target.close();
    }
    // If moving the file into place fails, error is filled, the building file is removed and the
    // message below shows why.
    if (imported && !DatabaseFile::putInPlace(building, m_file, &error))
        imported = false;
    if (!imported)
        DatabaseFile::remove(building);
    if (!error.isEmpty()) {
        m_ctx.prompter.message(
            QStringLiteral("无法建立数据库“%1”：%2").arg(QDir::toNativeSeparators(m_file), error),
            PromptIcon::Critical);
        return;
    }
    // An import turned down without any error text ends silently, and the dialog stays open.
    if (!imported)
        return;
    m_outcome = Outcome::Imported;
    accept();
}

void FirstRunDialog::cmdConnect_Click()
{
    // Only the database name is required. Host, port and user are passed on as typed, even when
    // empty.
    if (txtName->text().trimmed().isEmpty()) {
        m_ctx.prompter.message(QStringLiteral("必须输入数据库名称!"), PromptIcon::Warning);
        txtName->setFocus();
        return;
    }
    const DatabaseLocation server = DatabaseLocation::server(
        txtHost->text(), txtPort->text(), txtName->text(), txtUser->text());
    const QString password = txtPassword->text();
    DbError opened;
    {
        PasswordForOneAttempt attempt(password);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Database probe;
        // The probe only proves the details work; it is closed at once and not kept.
        opened = probe.open(server);
        probe.close();
        QApplication::restoreOverrideCursor();
    }
    if (opened.failed()) {
        m_ctx.prompter.message(opened.text, PromptIcon::Critical);
        return;
    }
    QString error;
    // The password is written to the password file only after the connection worked, and only when
    // one was typed.
    if (!password.isEmpty()
        && !PgPassFile::store(
            txtHost->text(), txtPort->text(), txtName->text(), txtUser->text(), password, &error)) {
        m_ctx.prompter.message(QStringLiteral("无法写入密码文件“%1”：%2")
                                   .arg(QDir::toNativeSeparators(PgPassFile::path()), error),
            PromptIcon::Critical);
        return;
    }
    // The settings are written last, so a failed probe or password file leaves them as they were.
    // They get trimmed texts, while the probe and the password file got the texts untrimmed.
    SettingKeys::databaseEngine.write(m_ctx.settings, QStringLiteral("PostgreSQL"));
    SettingKeys::databaseHost.write(m_ctx.settings, txtHost->text().trimmed());
    SettingKeys::databasePort.write(m_ctx.settings, txtPort->text().trimmed());
    SettingKeys::databaseName.write(m_ctx.settings, txtName->text().trimmed());
    SettingKeys::databaseUser.write(m_ctx.settings, txtUser->text().trimmed());
    m_outcome = Outcome::Server;
    accept();
}
