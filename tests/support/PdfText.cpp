/*
 * Runs pdftotext with -bbox, picks the word elements out of its HTML page by page, unescapes their
 * text and converts their boxes from points to millimetres. findWord normalises the wanted text
 * the same way, so both sides compare after the radical table and NFKC.
 */
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// NFKC maps the Kangxi radicals back; radicals of the supplement block need a table.
QString normalised(QString text)
{
    // The two strings are aligned by position: the i-th radical becomes the i-th character, so
    // both must keep the same length.
    static const QString radicals = QStringLiteral("⻆⻓⻅⻔⻋⻛⻚⻢⻥⻜⻬⻰⻄⻨⻩⻘⻉");
    static const QString characters = QStringLiteral("角长见门车风页马鱼飞齐龙西麦黄青贝");
    for (qsizetype i = 0; i < radicals.size(); ++i)
        text.replace(radicals.at(i), characters.at(i));
    // NFKC runs after the table and handles the radicals it maps itself.
    return text.normalized(QString::NormalizationForm_KC);
}

} // namespace

QList<PdfWord> readPdfWords(const QString& pdfPath)
{
    QProcess pdftotext;
    pdftotext.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdfPath, QStringLiteral("-") });
    // If the tool fails to start or runs longer than 30 seconds, the result is an empty list.
    if (!pdftotext.waitForFinished(30000))
        return {};
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const char* const pattern
        = R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re";
    static const QRegularExpression word(QString::fromLatin1(pattern));
    // A point is 1/72 inch and an inch is 25.4 mm, so 72 points give 25.4 mm.
    const double mmPerPoint = 25.4 / 72.0;
    QList<PdfWord> words;
    // Splitting on the page tag leaves the text before the first page at index 0, so the loop
    // starts at 1 and the index is the page number.
    const QStringList pages = html.split(QStringLiteral("<page "));
    for (int page = 1; page < pages.size(); ++page) {
        for (auto it = word.globalMatch(pages.at(page)); it.hasNext();) {
            const auto match = it.next();
            QString text = match.captured(5);
            // pdftotext escapes these characters in word text; they are restored before
            // normalising.
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
            // Captures 1 to 4 are xMin, yMin, xMax and yMax, stored as left, top, right and
            // bottom.
            words.append({ normalised(text), match.captured(1).toDouble() * mmPerPoint,
                match.captured(2).toDouble() * mmPerPoint,
                match.captured(3).toDouble() * mmPerPoint,
                match.captured(4).toDouble() * mmPerPoint, page });
        }
    }
    return words;
}

const PdfWord* findWord(const QList<PdfWord>& words, const QString& text)
{
    // The wanted text is normalised too, so a test may pass either form of a character.
    const QString wanted = normalised(text);
    for (const PdfWord& w : words) {
        // Only a whole word counts, and the first one in page order wins; the pointer points into
        // words and is valid only while that list is unchanged.
        if (w.text == wanted)
            return &w;
    }
    return nullptr;
}
