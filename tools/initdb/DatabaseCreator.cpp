#include "DatabaseCreator.h"

#include "OperatorTable.h"
#include "PasswordHash.h"
#include "SchemaSteps.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

QString errorOf(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

QString runScript(sqlite3* db, const QByteArray& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return {};
    const QString text = QString::fromUtf8(message ? message : "sqlite3_exec");
    sqlite3_free(message);
    return text;
}

// Runs one statement with text values bound in order.
QString insert(sqlite3* db, const char* sql, const QStringList& values)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return errorOf(db);
    for (int i = 0; i < values.size(); ++i) {
        const QByteArray utf8 = values.at(i).toUtf8();
        sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    return result == SQLITE_DONE ? QString() : errorOf(db);
}

const char* const extraCategoryNames[9] = { "挂号费", "材料费", "体检费", "自定义项目4",
    "自定义项目5", "自定义项目6", "自定义项目7", "自定义项目8", "自定义项目9" };

QString fillFirstRows(sqlite3* db, const QString& adminPassword)
{
    for (int i = 0; i < 9; ++i) {
        const QString error = insert(db, "INSERT INTO Item (Item, 项目名称) VALUES (?, ?)",
            { QStringLiteral("Item%1").arg(i + 1), QString::fromUtf8(extraCategoryNames[i]) });
        if (!error.isEmpty())
            return error;
    }
    // The six fixed categories and the first three extra ones are offered.
    QString error = runScript(db,
        "INSERT INTO Setup VALUES (1,1,1,1,1,1, 1,1,1, 0,0,0,0,0,0);"
        "INSERT INTO System (Ver) VALUES ('2.0');");
    if (!error.isEmpty())
        return error;
    const QString hash = PasswordHash::hash(adminPassword);
    if (hash.isEmpty())
        return QStringLiteral("无法生成密码摘要");
    return insert(db, "INSERT INTO Sysuser (ID, Name, Pwd) VALUES (?, ?, ?)",
        { QStringLiteral("0"), QStringLiteral("admin"), hash });
}

// Every schema step, as an existing file would get them one by one, and the record of them.
QByteArray schemaText()
{
    QString text;
    for (int step = 0; step <= SchemaSteps::latest(); ++step) {
        const QString script = SchemaSteps::script(step);
        if (script.isEmpty())
            return {};
        text += script + u'\n';
    }
    return (text + SchemaSteps::recordScript(SchemaSteps::latest())).toUtf8();
}

} // namespace

namespace DatabaseCreator {

QString create(const QString& path, const Options& options)
{
    const QFileInfo target(path);
    if (target.exists() && !options.overwrite)
        return QStringLiteral("文件已存在：%1").arg(target.absoluteFilePath());
    const QByteArray schema = schemaText();
    if (schema.isEmpty())
        return QStringLiteral("找不到数据库结构");

    // Built beside the target and renamed into place, so it appears complete or not at all.
    const QString building = target.absoluteFilePath() + QStringLiteral(".building");
    QFile::remove(building);
    QString error;
    {
        sqlite3* raw = nullptr;
        const QByteArray name = QFile::encodeName(building);
        if (sqlite3_open_v2(
                name.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            error = raw ? errorOf(raw) : QStringLiteral("sqlite3_open_v2");
            sqlite3_close(raw);
            return error;
        }
        std::unique_ptr<sqlite3, Closer> db(raw);
        error = runScript(db.get(), "BEGIN;");
        if (error.isEmpty())
            error = runScript(db.get(), schema);
        if (error.isEmpty())
            error = fillFirstRows(db.get(),
                options.adminPassword.isEmpty() ? OperatorTable::initialAdminPassword
                                                : options.adminPassword);
        if (error.isEmpty())
            error = runScript(db.get(), "COMMIT; PRAGMA journal_mode=WAL;");
    }
    if (error.isEmpty() && options.overwrite)
        QFile::remove(target.absoluteFilePath());
    // A write-ahead log left beside the path by an earlier file (a crash, a file deleted
    // by hand) would be replayed into the new file when it is first opened.
    if (error.isEmpty()) {
        QFile::remove(target.absoluteFilePath() + QStringLiteral("-wal"));
        QFile::remove(target.absoluteFilePath() + QStringLiteral("-shm"));
    }
    if (error.isEmpty()
        && std::rename(QFile::encodeName(building).constData(),
               QFile::encodeName(target.absoluteFilePath()).constData())
            != 0)
        error = QStringLiteral("无法写入 %1").arg(target.absoluteFilePath());
    if (!error.isEmpty())
        QFile::remove(building);
    return error;
}

} // namespace DatabaseCreator
