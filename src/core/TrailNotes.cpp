/*
 * Writes rows of the operation trail through the shared database, with the time stored as the
 * dialect's date-time text.
 */
#include "TrailNotes.h"

#include "Database.h"
#include "SqlDialect.h"

const QString TrailNotes::refused = QStringLiteral("拒绝");
const QString TrailNotes::roleSet = QStringLiteral("设定角色");
const QString TrailNotes::disabled = QStringLiteral("停用");
const QString TrailNotes::enabled = QStringLiteral("启用");
const QString TrailNotes::passwordReset = QStringLiteral("重设密码");
const QString TrailNotes::shiftChange = QStringLiteral("换班");
const QString TrailNotes::shiftClose = QStringLiteral("结账");
const QString TrailNotes::shiftReopen = QStringLiteral("重开");

DbError TrailNotes::write(const QString& action, const QString& operatorName, const QString& note,
    const QDateTime& at, qint64 number)
{
    // Columns and values run in the same order: the number goes into 单号 (0 when the caller gives
    // none) and the note into 说明.
    return m_db.run(QStringLiteral("INSERT INTO CaoZuoJiLu (时间, 操作员, 操作, 单号, 说明) "
                                   "VALUES (?, ?, ?, ?, ?)"),
        { SqlDialect::dateTimeText(at), operatorName, action, number, note });
}
