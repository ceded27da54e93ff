/*
 * Writes a ListTable as .csv or .xlsx, chosen by the file's suffix, using typed values where the
 * table has them and shown text otherwise. Both writers ask progress every 500 rows and stop when
 * it answers false. Both commit only at the end: the CSV through QSaveFile, the workbook by
 * writing a temporary file beside the target and renaming it over the target. Errors come back as
 * text, and an empty string means success.
 */
#include "ListExport.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cstdio>
#include <xlsxwriter.h>

namespace ListExport {

namespace {

// The message returned whenever progress asks to stop.
const QString stopped = QStringLiteral("导出已取消。");

QVariant cellValue(const ListTable& table, int row, int column)
{
    // Typed values may cover only the first rows; later rows fall back on their shown text, and an
    // empty text becomes an invalid QVariant that the workbook leaves blank.
    if (row < table.values.size())
        return table.values.at(row).value(column);
    const QString text = table.rows.at(row).value(column);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A text a spreadsheet would take for a formula (=, +, -, @, or a tab or carriage return
// before one) gets a leading apostrophe so that it stays text; numbers stay numbers.
QString inertText(const QString& text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only the first character is checked: "=SUM(A1)" becomes "'=SUM(A1)".
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return u'\'' + text;
    return text;
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return true;
    default:
        return false;
    }
}

QString csvField(const QString& text)
{
    // A field holding a comma, quote or line break is quoted with inner quotes doubled: a"b,c
    // becomes "a""b,c".
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')
        && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString writeCsv(
    const QString& path, const ListTable& table, const std::function<bool(int)>& progress)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner); // it holds patients' names
    // The UTF-8 byte order mark comes first; the whole text is gathered in memory and written in
    // one call.
    QByteArray bytes("\xEF\xBB\xBF");
    auto line = [&](const QStringList& fields, int row) {
        QStringList quoted;
        for (int c = 0; c < fields.size(); ++c) {
            // Row -1 is the title line, whose fields are never numbers; a cell whose value is a
            // number skips the apostrophe, so negative amounts stay numeric.
            const bool number = row >= 0 && isNumber(cellValue(table, row, c));
            quoted << csvField(number ? fields.at(c) : inertText(fields.at(c)));
        }
        bytes += quoted.join(u',').toUtf8() + "\r\n";
    };
    line(table.titles, -1);
    for (int row = 0; row < table.rows.size(); ++row) {
        line(table.rows.at(row), row);
        // Progress is asked at rows 0, 500, 1000 and so on; cancelWriting leaves any existing file
        // at path untouched.
        if (progress && row % 500 == 0 && !progress(row)) {
            file.cancelWriting();
            return stopped;
        }
    }
    file.write(bytes);
    // Until commit succeeds the target keeps its old contents.
    if (!file.commit())
        return file.errorString();
    return {};
}

lxw_datetime excelMoment(const QDateTime& moment)
{
    // Seconds are whole, so milliseconds are dropped.
    return { moment.date().year(), moment.date().month(), moment.date().day(), moment.time().hour(),
        moment.time().minute(), double(moment.time().second()) };
}

// Width in the spreadsheet's character units: a Chinese character counts twice.
double columnWidth(const QString& text)
{
    double width = 0;
    for (const QChar c : text)
        width += c.unicode() < 0x2E80 ? 1.1 : 2.1;
    return width;
}

QString writeXlsx(const QString& path, const QString& title, const ListTable& table,
    const std::function<bool(int)>& progress)
{
    // Written beside the target and renamed over it: a failed or stopped export leaves
    // nothing half-written.
    QTemporaryFile temporary(QFileInfo(path).absolutePath() + QStringLiteral("/.导出XXXXXX.xlsx"));
    if (!temporary.open())
        return temporary.errorString();
    // The name is kept and the handle closed so libxlsxwriter can open the path itself; the
    // QTemporaryFile still deletes the file when it goes out of scope, unless auto-removal is
    // turned off.
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());
    temporary.close();

    lxw_workbook* workbook = workbook_new(temporaryName.constData());
    if (!workbook)
        return QStringLiteral("无法创建文件");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* titleFormat = workbook_add_format(workbook);
    format_set_bold(titleFormat);
    format_set_font_size(titleFormat, 14);
    lxw_format* headerFormat = workbook_add_format(workbook);
    format_set_bold(headerFormat);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* momentFormat = workbook_add_format(workbook);
    format_set_num_format(momentFormat, "yyyy-mm-dd hh:mm:ss");
    lxw_format* numberFormat = workbook_add_format(workbook);
    // Doubles show at least two and at most four decimals: 35.5 shows as 35.50.
    format_set_num_format(numberFormat, "0.00##");

    const int columns = int(table.titles.size());
    // Every column starts 6 units wide, and titles and cell texts can widen it.
    QList<double> widths(columns, 6);
    // Row 0 holds the title, row 1 the column titles, and the data starts at row 2.
    worksheet_write_string(sheet, 0, 0, title.toUtf8().constData(), titleFormat);
    for (int c = 0; c < columns; ++c) {
        worksheet_write_string(
            sheet, 1, lxw_col_t(c), table.titles.at(c).toUtf8().constData(), headerFormat);
        widths[c] = qMax(widths[c], columnWidth(table.titles.at(c)));
    }
    for (int row = 0; row < table.rows.size(); ++row) {
        const lxw_row_t sheetRow = lxw_row_t(row + 2);
        for (int c = 0; c < columns; ++c) {
            const QVariant value = cellValue(table, row, c);
            switch (value.typeId()) {
            case QMetaType::UnknownType:
                // An empty value leaves the cell blank; continue also skips the width update
                // below.
                continue;
            case QMetaType::Double:
            case QMetaType::LongLong:
            case QMetaType::Int:
                worksheet_write_number(sheet, sheetRow, lxw_col_t(c), value.toDouble(),
                    value.typeId() == QMetaType::Double ? numberFormat : nullptr);
                break;
            case QMetaType::QDate: {
                // A date is written as midnight of its day.
                lxw_datetime day = excelMoment(QDateTime(value.toDate(), QTime(0, 0)));
                worksheet_write_datetime(sheet, sheetRow, lxw_col_t(c), &day, dateFormat);
                break;
            }
            case QMetaType::QDateTime: {
                lxw_datetime moment = excelMoment(value.toDateTime());
                worksheet_write_datetime(sheet, sheetRow, lxw_col_t(c), &moment, momentFormat);
                break;
            }
            default:
                worksheet_write_string(
                    sheet, sheetRow, lxw_col_t(c), value.toString().toUtf8().constData(), nullptr);
                break;
            }
            // The width follows the shown text, capped at 60 units, even where a typed value was
            // written.
            widths[c] = qMax(widths[c], qMin(60.0, columnWidth(table.rows.at(row).value(c))));
        }
        if (progress && row % 500 == 0 && !progress(row)) {
            // Closing frees the workbook; the temporary file is then deleted, because auto-removal
            // is still on.
            workbook_close(workbook);
            return stopped;
        }
    }
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c] + 1, nullptr);
    // Keeps the title and header rows in view while scrolling.
    worksheet_freeze_panes(sheet, 2, 0);
    const lxw_error closed = workbook_close(workbook);
    if (closed != LXW_NO_ERROR)
        return QString::fromUtf8(lxw_strerror(closed));
    // For the desk's user alone, as the temporary file was made: it holds patients' names.
    QFile::setPermissions(temporary.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    // Auto-removal is turned off only after the rename succeeds, so a failed rename still deletes
    // the temporary file.
    if (std::rename(temporaryName.constData(), QFile::encodeName(path).constData()) != 0)
        return QStringLiteral("无法写入文件");
    temporary.setAutoRemove(false);
    return {};
}

} // namespace

QString write(const QString& path, const QString& title, const ListTable& table,
    const std::function<bool(int)>& progress)
{
    const QFileInfo target(path);
    // The folder must already exist; neither writer creates it.
    if (!QFileInfo(target.absolutePath()).isDir())
        return QStringLiteral("文件夹“%1”不存在").arg(target.absolutePath());
    // Only a .csv suffix, in any case, selects text; every other suffix, or none, gets a workbook.
    if (target.suffix().compare(u"csv", Qt::CaseInsensitive) == 0)
        return writeCsv(path, table, progress);
    return writeXlsx(path, title, table, progress);
}

QString proposedName(const QString& title, QDate today)
{
    QString name = title;
    // Characters that file names cannot hold are removed: the title "收费/明细" becomes "收费明细",
    // followed by the yyyyMMdd date and .xlsx.
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        name.remove(c);
    return name + today.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xlsx");
}

} // namespace ListExport
