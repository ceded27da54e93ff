#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>
#include <functional>

class QAbstractItemView;
class QTableView;

// Draws a cell only as far as it can be seen, so a cell cut by the edge of the table (or by
// frozen columns over it) shows its text elided ("12345…") rather than cut ("12345."),
// which would read as another amount.
class WholeCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // coveredLeft: how much of the viewport's left edge other columns cover.
    explicit WholeCellDelegate(QAbstractItemView* view, std::function<int()> coveredLeft = {});
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;

    // The part of a cell that can be seen: within the viewport, right of what covers its
    // left edge. Empty when nothing of it shows.
    static QRect visiblePart(const QRect& cell, const QRect& viewport, int coveredLeft);

private:
    QAbstractItemView* m_view;
    std::function<int()> m_coveredLeft;
};

// Keeps the first columns of a table in view while it scrolls across (单号 and 姓名 of a
// list): a second view over the table's left edge shows them, with the table's model,
// selection, row heights and column widths. Columns wider than half the table are not
// frozen, so the rest can still be reached.
class FrozenColumns final : public QObject {
    Q_OBJECT
public:
    FrozenColumns(QTableView* table, int count);

    QTableView* frozenView() const { return m_frozen; }
    // How wide the frozen columns are, 0 when none are frozen at the moment.
    int frozenWidth() const;
    // After the table's columns changed width or number.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeOverlay();

    QTableView* m_table;
    QTableView* m_frozen;
    int m_count;
};
