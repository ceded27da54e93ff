#pragma once

#include "ListPager.h"
#include "ListSource.h"
#include "Money.h"

#include <QAbstractTableModel>
#include <optional>

class HiddenColumns;

// The page of a list the viewer shows: its rows in the columns not hidden, and the totals
// rows added to it ("小计:" for the page, a closing row such as "总计:" for the whole list).
// The rows can be sorted by the text of a column; the totals rows stay at the bottom.
class ListPageModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListPageModel(QObject* parent = nullptr);

    // The list's columns, of which those not hidden are shown.
    void setColumns(const QList<ListColumn>& columns, const HiddenColumns& hidden);
    void setRows(const QList<ListRow>& rows);
    // A row of texts, one per column shown, after the rows (and after earlier totals rows).
    void appendTotalsRow(const QStringList& cells);
    // A last row that stays below every page of the list (the totals of a whole period),
    // one text per field of the list; empty to have none.
    void setClosingRow(const QStringList& byField);
    void clearRows();

    // The columns shown, as field positions of the list.
    const QList<int>& shownFields() const { return m_shown; }
    const ListColumn& shownColumn(int column) const;
    QStringList headers() const;
    // The texts of row `row`, column by column (a totals row too).
    QStringList rowTexts(int row) const;
    // The text of a cell (of a totals row too).
    QString text(int row, int column) const { return cellText(row, column); }
    // The number a cell of the page's rows holds, as its totals row reads it.
    std::optional<Money> number(int row, int column) const;
    // The value of a cell as a spreadsheet takes it; totals rows give their texts as
    // numbers where they are numbers.
    QVariant exportValue(int row, int column) const;
    bool isTotalsRow(int row) const { return row >= m_rows.size(); }
    bool isClosingRow(int row) const
    {
        return !m_closing.isEmpty() && row == m_rows.size() + m_totals.size();
    }
    int pageRowCount() const { return int(m_rows.size()); }
    // The texts of a column most likely to be its widest, so a column can be fitted to its
    // texts without measuring every one: the rows' texts that take the most characters
    // (a wide character counts twice), then the totals rows' texts (bold).
    struct WidthCandidates {
        QStringList rows;
        QStringList totals;
    };
    WidthCandidates widthCandidates(int column) const;
    bool hasTotalsRow() const { return !m_totals.isEmpty(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    QString cellText(int row, int column) const;
    QStringList heaviestTexts(int column) const;

    QList<ListColumn> m_columns;
    QList<int> m_shown;
    QList<ListRow> m_rows;
    QList<QStringList> m_totals;
    QStringList m_closing;
    mutable QList<std::optional<QStringList>> m_heaviestTexts; // by column, once weighed
};
