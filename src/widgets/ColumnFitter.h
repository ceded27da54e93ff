#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

class QTableView;

// Widths of a table's columns from their titles and a few texts standing for their cells.
// Measuring a text (shaping it in the table's font) is what fitting columns costs, and a list
// measures the same titles, and many of the same texts, page after page: the widths found are
// kept until the table's font or style changes.
class ColumnFitter {
public:
    explicit ColumnFitter(QTableView* table);

    // As wide as the column's title, each of texts in the table's font and each of boldTexts
    // (totals) in its bold face, with the cell's margins and a character to spare.
    int width(int column, const QStringList& texts, const QStringList& boldTexts = {});

private:
    void forgetOnChange();
    int titleWidth(int column);
    int advance(QHash<QString, int>& known, const QFont& font, const QString& text);

    QTableView* m_table;
    QFont m_font;
    QFont m_bold;
    const void* m_style = nullptr;
    int m_margin = 0;
    QHash<QString, int> m_titles; // by title, and whether sort indicators take room
    QHash<QString, int> m_plain;
    QHash<QString, int> m_boldWidths;
};
