#pragma once

#include "DbError.h"

#include <QDateTime>
#include <QString>

class Database;

// Rows of the trail (table CaoZuoJiLu) for what happens beside the receipts: a refusal, a
// role set, an operator disabled or enabled, a password reset, a change of shift, a close
// and its reopening. Each says in words (说明) what happened; the receipt number is that of
// the receipt concerned, or 0. Like every trail row they are never changed or removed.
class TrailNotes {
public:
    static const QString refused; // 拒绝
    static const QString roleSet; // 设定角色
    static const QString disabled; // 停用
    static const QString enabled; // 启用
    static const QString passwordReset; // 重设密码
    static const QString shiftChange; // 换班
    static const QString shiftClose; // 结账
    static const QString shiftReopen; // 重开

    explicit TrailNotes(Database& db)
        : m_db(db)
    {
    }

    DbError write(const QString& action, const QString& operatorName, const QString& note,
        const QDateTime& at, qint64 number = 0);

private:
    Database& m_db;
};
