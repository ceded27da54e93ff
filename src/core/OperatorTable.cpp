#include "OperatorTable.h"

#include "Database.h"
#include "PasswordHash.h"

const QString OperatorTable::initialAdminPassword = QStringLiteral("586");

QStringList OperatorTable::names(DbError* error)
{
    Query query = m_db.query(QStringLiteral("SELECT Name FROM Sysuser ORDER BY rowid"));
    QStringList names;
    while (query.next())
        names << query.text(0);
    if (error)
        *error = query.error();
    return names;
}

std::optional<Operator> OperatorTable::findByName(const QString& name, DbError* error)
{
    const auto row = m_db.firstRow(
        QStringLiteral("SELECT ID, Name, Pwd FROM Sysuser WHERE Name = ? ORDER BY rowid LIMIT 1"),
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
    return m_db.run(
        QStringLiteral("INSERT INTO Sysuser (ID, Name, Pwd) VALUES (?, ?, ?)"), { id, name, hash });
}

DbError OperatorTable::changePassword(const QString& name, const QString& password)
{
    const QString hash = PasswordHash::hash(password);
    if (hash.isEmpty())
        return DbError::other(QStringLiteral("无法保存密码"));
    return m_db.run(QStringLiteral("UPDATE Sysuser SET Pwd = ? WHERE Name = ?"), { hash, name });
}

bool OperatorTable::adminHasInitialPassword()
{
    const auto admin = findByName(QStringLiteral("admin"));
    return admin && PasswordHash::verify(admin->passwordHash, initialAdminPassword);
}
