#include "Database.h"

#include "SqlDialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>
#include <atomic>

DbError DbError::from(const QSqlError& error)
{
    if (error.type() == QSqlError::NoError)
        return {};
    Kind kind = Kind::Other;
    if (SqlDialect::isDuplicateKey(error))
        kind = Kind::DuplicateKey;
    else if (SqlDialect::isNoSuchField(error))
        kind = Kind::NoSuchField;
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return { kind, text };
}

namespace {

QString newConnectionName()
{
    static std::atomic<int> counter { 0 };
    return QStringLiteral("morvane-%1").arg(++counter);
}

} // namespace

Database::Database() : m_connectionName(newConnectionName()) { }

Database::~Database() { close(); }

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName)
        && QSqlDatabase::database(m_connectionName, false).isOpen();
}

DbError Database::open(const QString& path)
{
    close();
    const QFileInfo info(path);
    if (!info.exists())
        return DbError::other(QStringLiteral("文件不存在"));
    if (!info.isFile() || !info.isReadable())
        return DbError::other(QStringLiteral("文件无法读取"));
    if (!info.isWritable() || !QFileInfo(info.absolutePath()).isWritable())
        return DbError::other(QStringLiteral("文件或所在的文件夹不可写"));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // The URI form with mode=rw never creates a file that vanished after the checks above.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=rw"));
    if (!db.open()) {
        const DbError error = DbError::from(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        return error;
    }
    m_path = info.absoluteFilePath();
    // A file that is not a database fails here, on its first read.
    DbError error = run(SqlDialect::readProbe());
    for (const QString& sql : SqlDialect::connectionSetup()) {
        if (error.failed())
            break;
        error = run(sql);
    }
    if (error.failed()) {
        m_statements.clear();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        m_path.clear();
    }
    return error;
}

void Database::close()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    for (auto& [sql, query] : m_statements)
        query->finish();
    m_statements.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            for (const QString& sql : SqlDialect::closingStatements()) {
                QSqlQuery query(db);
                query.exec(sql);
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_path.clear();
}

QSqlQuery& Database::statement(const QString& sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
        query->setForwardOnly(true);
        query->prepare(sql);
        it = m_statements.emplace(sql, std::move(query)).first;
    }
    return *it->second;
}

DbError Database::exec(QSqlQuery& query)
{
    if (query.exec())
        return {};
    return DbError::from(query.lastError());
}

DbError Database::run(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return DbError::from(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    return exec(query);
}

std::optional<QSqlRecord> Database::firstRow(const QString& sql, const QVariantList& values,
                                             DbError* error)
{
    QSqlQuery& query = statement(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    const DbError result = exec(query);
    if (error)
        *error = result;
    std::optional<QSqlRecord> row;
    if (!result.failed() && query.next())
        row = query.record();
    query.finish();
    return row;
}

Database::Transaction::Transaction(Database& db) : m_db(db)
{
    m_active = QSqlDatabase::database(m_db.m_connectionName, false).transaction();
}

Database::Transaction::~Transaction()
{
    if (m_active)
        QSqlDatabase::database(m_db.m_connectionName, false).rollback();
}

DbError Database::Transaction::commit()
{
    QSqlDatabase db = QSqlDatabase::database(m_db.m_connectionName, false);
    if (!m_active)
        return DbError::other(QStringLiteral("没有进行中的事务"));
    m_active = false;
    if (db.commit())
        return {};
    const DbError error = DbError::from(db.lastError());
    db.rollback();
    return error;
}
