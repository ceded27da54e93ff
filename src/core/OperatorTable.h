#pragma once

#include "DbError.h"
#include "OperatorRole.h"
#include "Result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

struct Operator {
    QString id;
    QString name;
    QString passwordHash; // empty when the stored password is null
    OperatorRole role = OperatorRole::Cashier;
    bool enabled = true;
    bool mustChangePassword = false; // a 管理员 set it: changed at the next login
    QDateTime lastLogin; // invalid until the first login
};

// The operators of table Sysuser, in stored order. Passwords are stored as hashes. No
// operator is ever removed: receipts and the trail name them. There is always at least one
// enabled 管理员: the last one can be neither disabled nor made a 收费员.
class OperatorTable {
public:
    // The password every delivered database gives its operator "admin".
    static const QString initialAdminPassword;
    static const QString lastAdministratorMessage;

    explicit OperatorTable(Database& db)
        : m_db(db)
    {
    }

    // Every operator's name, disabled ones too (their receipts and closes stay).
    Result<QStringList> names();
    // The operators who may log in.
    Result<QStringList> loginNames();
    Result<QList<Operator>> all();
    // The first operator of that name in stored order.
    Result<std::optional<Operator>> findByName(const QString& name);
    // A repeated number or name comes back as a duplicate key.
    DbError add(const QString& id, const QString& name, const QString& password,
        OperatorRole role = OperatorRole::Cashier);
    // Stores a new password (hashed) the operator chose; no change is asked for any more.
    DbError changePassword(const QString& name, const QString& password);
    // True while the operator "admin" still has the delivered password.
    bool adminHasInitialPassword();
    DbError recordLogin(const QString& name, const QDateTime& at);

    // A 管理员's changes to another operator, each with its row of the trail (by whom, when).
    DbError setRole(const QString& name, OperatorRole role, const QString& by, const QDateTime& at);
    DbError setEnabled(const QString& name, bool enabled, const QString& by, const QDateTime& at);
    // A new password set for the operator, who must change it at the next login.
    DbError resetPassword(
        const QString& name, const QString& password, const QString& by, const QDateTime& at);

    // Without an enabled 管理员 (operators brought from elsewhere), admin becomes one, or
    // without admin the first operator in stored order.
    DbError ensureAdministrator();

private:
    Result<qint64> enabledAdministrators();
    // Runs the change and its trail row in one transaction, refused when it leaves no
    // enabled 管理员.
    DbError changeKeepingAdministrator(const QString& sql, const QVariantList& values,
        const QString& action, const QString& by, const QString& note, const QDateTime& at);

    Database& m_db;
};
