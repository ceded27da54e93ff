#include "SchemaSteps.h"

#include "Database.h"
#include "SqlDialect.h"

#include <QFile>

// Outside any namespace, as the resource initialiser must be.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

namespace SchemaSteps {

namespace {

const char* const stepFiles[] = {
    "00-tables.sql",
    "01-marker.sql",
    "02-search.sql",
    "03-cashier.sql",
    "04-save-token.sql",
    "05-roles-shifts.sql",
    "06-date-order.sql",
    "07-trail-order.sql",
    "08-shifts.sql",
};

const QString marker = QStringLiteral("JiMian");

} // namespace

int latest()
{
    return int(std::size(stepFiles)) - 1;
}

Result<QString> script(const SqlDialect& dialect, int step)
{
    if (step < 0 || step > latest())
        return DbError::other(QStringLiteral("没有第 %1 步数据库升级。").arg(step));
    initSchemaResource();
    return readScript(dialect.schemaFolder() + QLatin1String(stepFiles[step]));
}

Result<QString> readScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DbError::other(QStringLiteral("找不到数据库升级脚本“%1”。").arg(path));
    const QString text = QString::fromUtf8(file.readAll());
    if (text.trimmed().isEmpty())
        return DbError::other(QStringLiteral("数据库升级脚本“%1”是空的。").arg(path));
    return text;
}

QString recordScript(int step)
{
    return QStringLiteral("DELETE FROM Morvane WHERE Name = 'schema';"
                          "INSERT INTO Morvane (Name, Value) VALUES ('schema', '%1');")
        .arg(step);
}

const QStringList& ownTables()
{
    static const QStringList tables { QStringLiteral("Morvane"), QStringLiteral("jimian_blocks"),
        QStringLiteral("jimian_grams"), QStringLiteral("jimian_gram_positions"),
        QStringLiteral("jimian_days") };
    return tables;
}

bool isOurs(Database& db)
{
    const auto row
        = db.firstRow(QStringLiteral("SELECT Value FROM Morvane WHERE Name = 'database'"));
    if (!row.failed())
        return *row && (*row)->value(0).toString() == marker;
    // A file from before the marker: it has the charge and operator tables.
    return !db.run(QStringLiteral("SELECT 单号, 合计 FROM jimian LIMIT 0")).failed()
        && !db.run(QStringLiteral("SELECT ID, Name, Pwd FROM Sysuser LIMIT 0")).failed();
}

Result<int> appliedStep(Database& db)
{
    const auto marked
        = db.firstRow(QStringLiteral("SELECT Value FROM Morvane WHERE Name = 'database'"));
    if (marked.failed() || !*marked)
        return 0; // made before steps were recorded
    const auto row = db.firstRow(QStringLiteral("SELECT Value FROM Morvane WHERE Name = 'schema'"));
    if (row.failed())
        return row.error();
    // The marker came with step 1.
    return *row ? (*row)->value(0).toString().toInt() : 1;
}

DbError applyPending(Database& db, const std::function<void(int, int)>& progress)
{
    const auto applied = appliedStep(db);
    if (applied.failed())
        return applied.error();
    DbError error;
    for (int step = *applied + 1; step <= latest(); ++step) {
        if (progress) {
            progress(step, latest());
            db.setProgressHandler([&] { progress(step, latest()); });
        }
        Database::Transaction transaction(db);
        error = db.run(db.dialect().schemaStepLock());
        // Another desk starting the new version at the same moment took the step while this
        // one waited for the lock. (The look is undone: on a server, a failed read of a
        // database from before the marker would spoil the transaction.)
        bool taken = false;
        if (!error.failed()) {
            Database::Savepoint look(db);
            const auto had = appliedStep(db);
            if (had.failed())
                error = had.error();
            else
                taken = *had >= step;
        }
        if (!error.failed() && !taken) {
            const Result<QString> statements = script(db.dialect(), step);
            error = statements.failed() ? statements.error() : db.runScript(*statements);
        }
        db.setProgressHandler({});
        if (!error.failed() && !taken)
            error = db.runScript(recordScript(step));
        if (!error.failed())
            error = transaction.commit();
        if (error.failed())
            return error;
    }
    return {};
}

} // namespace SchemaSteps
