/*
 * Builds each search as an ordered list of steps, each a condition with one bound value, and runs
 * them through firstFinding until one returns rows. beginsWith and contains use the dialect's
 * case-insensitive LIKE. They convert the operator's pattern before adding the % wildcards.
 */
#include "ItemSearch.h"

#include "LikePattern.h"
#include "SettingValue.h"
#include "SqlDialect.h"

ItemSearch::Step ItemSearch::equal(const char* field, const QString& text)
{
    return { QString::fromUtf8(field) + QStringLiteral(" = ?"), text };
}

ItemSearch::Step ItemSearch::beginsWith(const char* field, const QString& text) const
{
    return { m_table.dialect().likeIgnoringCase(QString::fromUtf8(field)),
        LikePattern::fromOperatorPattern(text) + u'%' };
}

ItemSearch::Step ItemSearch::contains(const char* field, const QString& text) const
{
    return { m_table.dialect().likeIgnoringCase(QString::fromUtf8(field)),
        u'%' + LikePattern::fromOperatorPattern(text) + u'%' };
}

Result<QList<qint64>> ItemSearch::firstFinding(const QList<Step>& steps)
{
    QList<qint64> found;
    QList<Step> done;
    for (const Step& step : steps) {
        // Duplicates happen: for numeric text, onEnter lists equal 编号 twice, and the second one is
        // skipped.
        if (done.contains(step))
            continue;
        done << step;
        DbError failure;
        found = m_table.rowIdsWhere(step.condition, { step.value }, &failure);
        // A database error ends the chain and is returned in place of rows.
        if (failure.failed())
            return failure;
        // The rows of the first step that finds anything are returned; later, looser steps are not
        // run.
        if (!found.isEmpty())
            break;
    }
    return found;
}

Result<QList<qint64>> ItemSearch::onEnter(const QString& text)
{
    QList<Step> steps;
    // Text that SettingValue::toNumber accepts is tried first as an exact 编号.
    if (SettingValue::toNumber(text)) {
        steps << equal("编号", text);
    } else if (text.size() == 1) {
        // For a single character, pinyin-code prefix comes before number prefix.
        steps << beginsWith("拼音码", text) << beginsWith("编号", text);
    } else {
        steps << contains("拼音码", text);
    }
    steps << equal("编号", text) << equal("名称", text) << contains("名称", text)
          << contains("编号", text);
    return firstFinding(steps);
}

Result<QList<qint64>> ItemSearch::whileTyping(const QString& text)
{
    QList<Step> steps { equal("编号", text), equal("拼音码", text), equal("名称", text),
        beginsWith("名称", text) };
    // With one character, only the exact and prefix steps run.
    if (text.size() >= 2)
        steps << contains("名称", text);
    return firstFinding(steps);
}
