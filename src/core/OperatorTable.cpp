/*
 * Reads and changes the rows of table Sysuser through Database, turning each selected row into an
 * Operator in the fixed column order of operatorColumns. Passwords are hashed with PasswordHash
 * before they are stored, and an empty hash refuses the change. Role and enable changes go through
 * changeKeepingAdministrator, which runs the update, counts the enabled administrators again and
 * writes a TrailNotes row inside one transaction. resetPassword pairs its update with a trail row
 * in the same way. ensureAdministrator restores an enabled administrator when none is left.
 */
#include "OperatorTable.h"

#include "Database.h"
#include "PasswordHash.h"
#include "SqlDialect.h"
#include "TrailNotes.h"

const QString OperatorTable::initialAdminPassword = QStringLiteral("586");
const QString OperatorTable::lastAdministratorMessage
    = QStringLiteral("至少要保留一个启用的管理员！");

namespace {

const QString administrator = QStringLiteral("管理员");

// Collects column 0 of every row. A failed read returns the error, not the part of the list read
// so far.
Result<QStringList> firstColumn(Database& db, const QString& sql)
{
    Query query = db.query(sql);
    QStringList texts;
    while (query.next())
        texts << query.text(0);
    if (query.error().failed())
        return query.error();
    return texts;
}

// The trailing space and the FROM clause let callers append WHERE or ORDER BY directly. operatorOf
// reads the seven columns by these positions.
const QString operatorColumns
    = QStringLiteral("ID, Name, Pwd, 角色, 启用, 须改密码, 上次登录 FROM Sysuser ");

Operator operatorOf(const QVariantList& values)
{
    Operator found;
    found.id = values.value(0).toString();
    found.name = values.value(1).toString();
    // A null password arrives as an invalid value and becomes an empty string, which verify never
    // matches.
    found.passwordHash = values.value(2).isValid() ? values.value(2).toString() : QString();
    // Any stored role text other than the administrator's reads as cashier.
    found.role = OperatorRoles::fromText(values.value(3).toString());
    // The flags are read as integers; any nonzero value means set, and null reads as 0.
    found.enabled = values.value(4).toLongLong() != 0;
    found.mustChangePassword = values.value(5).toLongLong() != 0;
    // A null last login leaves lastLogin as an invalid QDateTime.
    if (values.value(6).isValid())
        found.lastLogin = SqlDialect::dateTimeFromText(values.value(6).toString());
    return found;
}

} // namespace

Result<QStringList> OperatorTable::names()
{
    return firstColumn(m_db, QStringLiteral("SELECT Name FROM Sysuser ORDER BY rowid"));
}

Result<QStringList> OperatorTable::loginNames()
{
    return firstColumn(
        m_db, QStringLiteral("SELECT Name FROM Sysuser WHERE 启用 <> 0 ORDER BY rowid"));
}

Result<QList<Operator>> OperatorTable::all()
{
    Query query = m_db.query(QStringLiteral("SELECT ") + operatorColumns + "ORDER BY rowid");
    QList<Operator> operators;
    while (query.next()) {
        QVariantList values;
        // Seven values, one for each column of operatorColumns.
        for (int i = 0; i < 7; ++i)
            values << query.value(i);
        operators << operatorOf(values);
    }
    if (query.error().failed())
        return query.error();
    return operators;
}

Result<std::optional<Operator>> OperatorTable::findByName(const QString& name)
{
    // Several rows may share a name; the lowest rowid wins.
    const auto found = m_db.firstRow(
        QStringLiteral("SELECT ") + operatorColumns + "WHERE Name = ? ORDER BY rowid LIMIT 1",
        { name });
    if (found.failed())
        return found.error();
    const std::optional<Row>& row = *found;
    // An unknown name is a success holding an empty optional, unlike a read error.
    if (!row)
        return std::optional<Operator>();
    QVariantList values;
    for (int i = 0; i < row->count(); ++i)
        values << row->value(i);
    return std::optional<Operator>(operatorOf(values));
}

DbError OperatorTable::add(
    const QString& id, const QString& name, const QString& password, OperatorRole role)
{
    const QString hash = PasswordHash::hash(password);
    // An empty hash means the hashing library could not start or could not hash; nothing is
    // stored.
    if (hash.isEmpty())
        return DbError::other(QStringLiteral("无法保存密码"));
    return m_db.run(QStringLiteral("INSERT INTO Sysuser (ID, Name, Pwd, 角色) VALUES (?, ?, ?, ?)"),
        { id, name, hash, OperatorRoles::text(role) });
}

DbError OperatorTable::changePassword(const QString& name, const QString& password)
{
    const QString hash = PasswordHash::hash(password);
    if (hash.isEmpty())
        return DbError::other(QStringLiteral("无法保存密码"));
    // Stores the new hash and clears the must-change flag in the same statement.
    return m_db.run(
        QStringLiteral("UPDATE Sysuser SET Pwd = ?, 须改密码 = 0 WHERE Name = ?"), { hash, name });
}

bool OperatorTable::adminHasInitialPassword()
{
    // A read error counts as no admin, so the answer is false.
    const auto admin = findByName(QStringLiteral("admin")).valueOr(std::nullopt);
    return admin && PasswordHash::verify(admin->passwordHash, initialAdminPassword);
}

DbError OperatorTable::recordLogin(const QString& name, const QDateTime& at)
{
    return m_db.run(QStringLiteral("UPDATE Sysuser SET 上次登录 = ? WHERE Name = ?"),
        { SqlDialect::dateTimeText(at), name });
}

Result<qint64> OperatorTable::enabledAdministrators()
{
    const auto row = m_db.firstRow(
        QStringLiteral("SELECT count(*) FROM Sysuser WHERE 角色 = ? AND 启用 <> 0"), { administrator });
    if (row.failed())
        return row.error();
    // When no row comes back, the count is zero.
    return *row ? (*row)->value(0).toLongLong() : 0;
}

DbError OperatorTable::changeKeepingAdministrator(const QString& sql, const QVariantList& values,
    const QString& action, const QString& by, const QString& note, const QDateTime& at)
{
    // Commit is reached only when the update, the count and the trail row all succeed.
    Database::Transaction transaction(m_db);
    DbError error = m_db.run(sql, values);
    // Counted after the change, inside its transaction: two 管理员 each demoting the other
    // at once cannot both pass.
    if (!error.failed()) {
        const auto left = enabledAdministrators();
        if (left.failed())
            error = left.error();
        else if (*left == 0)
            return DbError::other(lastAdministratorMessage);
    }
    if (!error.failed())
        error = TrailNotes(m_db).write(action, by, note, at);
    if (!error.failed())
        error = transaction.commit();
    return error;
}

DbError OperatorTable::setRole(
    const QString& name, OperatorRole role, const QString& by, const QDateTime& at)
{
    const QString text = OperatorRoles::text(role);
    return changeKeepingAdministrator(QStringLiteral("UPDATE Sysuser SET 角色 = ? WHERE Name = ?"),
        { text, name }, TrailNotes::roleSet, by, QStringLiteral("%1 设为%2").arg(name, text), at);
}

DbError OperatorTable::setEnabled(
    const QString& name, bool enabled, const QString& by, const QDateTime& at)
{
    // Stored as 1 or 0, matching the "<> 0" tests in the reads.
    return changeKeepingAdministrator(QStringLiteral("UPDATE Sysuser SET 启用 = ? WHERE Name = ?"),
        { enabled ? 1 : 0, name }, enabled ? TrailNotes::enabled : TrailNotes::disabled, by,
        QStringLiteral("%1 %2").arg(
            enabled ? QStringLiteral("启用") : QStringLiteral("停用"), name),
        at);
}

DbError OperatorTable::resetPassword(
    const QString& name, const QString& password, const QString& by, const QDateTime& at)
{
    // Hashed before the transaction opens, so a hashing failure touches no row.
    const QString hash = PasswordHash::hash(password);
    if (hash.isEmpty())
        return DbError::other(QStringLiteral("无法保存密码"));
    Database::Transaction transaction(m_db);
    DbError error = m_db.run(
        QStringLiteral("UPDATE Sysuser SET Pwd = ?, 须改密码 = 1 WHERE Name = ?"), { hash, name });
    if (!error.failed())
        error = TrailNotes(m_db).write(TrailNotes::passwordReset, by,
            QStringLiteral("为 %1 设置新密码，下次登录须修改").arg(name), at);
    if (!error.failed())
        error = transaction.commit();
    return error;
}

DbError OperatorTable::ensureAdministrator()
{
    const auto enabled = enabledAdministrators();
    if (enabled.failed())
        return enabled.error();
    // At least one enabled administrator already exists: nothing changes.
    if (*enabled > 0)
        return {};
    const auto admin = m_db.firstRow(
        QStringLiteral("SELECT rowid FROM Sysuser WHERE Name = 'admin' ORDER BY rowid LIMIT 1"));
    if (admin.failed())
        return admin.error();
    if (*admin)
        return m_db.run(QStringLiteral("UPDATE Sysuser SET 角色 = ?, 启用 = 1 WHERE rowid = ?"),
            { administrator, (*admin)->value(0) });
    // Without admin, the operator with the smallest rowid is chosen. On an empty table the
    // subquery yields NULL and no row is updated.
    return m_db.run(QStringLiteral("UPDATE Sysuser SET 角色 = ?, 启用 = 1 WHERE rowid = "
                                   "(SELECT min(rowid) FROM Sysuser)"),
        { administrator });
}
