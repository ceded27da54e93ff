#pragma once

#include <QString>
#include <QtGlobal>

// How fast an import goes and how long it still needs, from the rows done so far and the
// time they took.
class ImportSpeed {
public:
    // done of total rows after elapsedMs milliseconds.
    void update(qint64 done, qint64 total, qint64 elapsedMs);

    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }
    // Rows per second; 0 until some time has passed.
    qint64 rowsPerSecond() const;
    // Seconds still needed at the speed so far; -1 while it cannot be told.
    qint64 secondsLeft() const;
    // "已导入 12,000 / 1,000,000 张单据，每秒 30,000 张，约剩 33 秒"
    QString text() const;

private:
    qint64 m_done = 0;
    qint64 m_total = 0;
    qint64 m_elapsedMs = 0;
};
