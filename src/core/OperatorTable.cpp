#include "OperatorTable.h"

#include "Database.h"
#include "PasswordHash.h"
#include "SqlDialect.h"

const QString OperatorTable::initialAdminPassword = QStringLiteral("586");

QStringList OperatorTable::names(DbError* error)
{
    QSqlQuery& query
        = m_db.statement(QStringLiteral("SELECT Name FROM Sysuser ORDER BY ") + SqlDialect::rowId);
    const DbError result = m_db.exec(query);
    if (error)
        *error = result;
    QStringList names;
    while (!result.failed() && query.next())
        names << query.value(0).toString();
    query.finish();
    return names;
}

std::optional<Operator> OperatorTable::findByName(const QString& name, DbError* error)
{
    const auto row = m_db.firstRow(QStringLiteral("SELECT ID, Name, Pwd FROM Sysuser WHERE Name = ? "
                                                  "ORDER BY ")
                                       + SqlDialect::rowId + QStringLiteral(" LIMIT 1"),
                                   { name }, error);
    if (!row)
        return std::nullopt;
    return Operator { row->value(0).toString(), row->value(1).toString(),
                      row->isNull(2) ? QString() : row->value(2).toString() };
}

DbError OperatorTable::add(const QString& id, const QString& name, const QString& password)
{
    const QString hash = PasswordHash::hash(password);
    if (hash.isEmpty())
        return DbError::other(QStringLiteral("无法保存密码"));
    return m_db.run(QStringLiteral("INSERT INTO Sysuser (ID, Name, Pwd) VALUES (?, ?, ?)"),
                    { id, name, hash });
}

bool OperatorTable::adminHasInitialPassword()
{
    const auto admin = findByName(QStringLiteral("admin"));
    return admin && PasswordHash::verify(admin->passwordHash, initialAdminPassword);
}
