/*
 * Stores the latest progress sample (rows done, total rows, milliseconds elapsed) and derives the
 * speed, the time left and the progress line from it. Until update has been called, rowsPerSecond
 * gives 0 and secondsLeft gives -1.
 */
#include "ImportSpeed.h"

#include <QLocale>

void ImportSpeed::update(qint64 done, qint64 total, qint64 elapsedMs)
{
    m_done = done;
    m_total = total;
    m_elapsedMs = elapsedMs;
}

qint64 ImportSpeed::rowsPerSecond() const
{
    // Integer rows per second: 12,000 rows in 400 ms gives 12,000 × 1000 / 400 = 30,000.
    return m_elapsedMs > 0 ? m_done * 1000 / m_elapsedMs : 0;
}

qint64 ImportSpeed::secondsLeft() const
{
    if (m_done <= 0 || m_elapsedMs <= 0)
        return -1;
    const qint64 left = std::max<qint64>(0, m_total - m_done);
    // This is the ceiling of left × elapsedMs / (done × 1000). With 12,000 done in 400 ms and
    // 988,000 left, that is 395,200,000 / 12,000,000 ≈ 32.9, which gives 33. Any remainder rounds
    // up.
    return (left * m_elapsedMs + m_done * 1000 - 1) / (m_done * 1000);
}

namespace {

QString duration(qint64 seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 秒").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 分 %2 秒").arg(seconds / 60).arg(seconds % 60);
    // From an hour on, the seconds are dropped: 3725 seconds gives 1 小时 2 分.
    return QStringLiteral("%1 小时 %2 分").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

} // namespace

QString ImportSpeed::text() const
{
    // Counts are formatted in the C locale, so they do not follow the system's locale.
    const QLocale numbers(QLocale::C);
    QString text = QStringLiteral("已导入 %1 / %2 张单据")
                       .arg(numbers.toString(m_done), numbers.toString(m_total));
    // The speed and time-left parts are left out while they cannot be told, so the line can be
    // just the counts.
    if (rowsPerSecond() > 0)
        text += QStringLiteral("，每秒 %1 张").arg(numbers.toString(rowsPerSecond()));
    if (secondsLeft() >= 0)
        text += QStringLiteral("，约剩 %1").arg(duration(secondsLeft()));
    return text;
}
