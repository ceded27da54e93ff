#pragma once

#include "ListPager.h"
#include "ListSource.h"
#include "PageWalker.h"

#include <QWidget>
#include <memory>
#include <optional>

class AppContext;
class ColumnFitter;
class HiddenColumns;
class ListPageModel;
class ListPrinter;
class QLabel;
class QPushButton;
class FrozenColumns;
class QTableView;
struct ListTable;

// The list viewer: the one window in which every list of the program is shown a page at a
// time (100 rows at first), sorted by a column, totalled, printed, previewed, exported,
// and shown in the columns the operator chose.
class fPView : public QWidget {
    Q_OBJECT
public:
    fPView(AppContext& ctx, HiddenColumns& hidden, ListPrinter& printer, QWidget* parent = nullptr);
    ~fPView() override;

    // The list's title, shown twice as a shadowed heading.
    void setStitle(const QString& newTitle);
    QString title() const { return m_title; }
    // Shows a list: counts it and shows its first page. A list without rows leaves the
    // window as it was, with the count 0. False when the list could not be read.
    bool doFill(const ListSource& source);
    // The same for a list already opened and counted; start, when given, holds rows of its
    // start read already.
    void doFill(std::unique_ptr<ListPager> pager, const StartRows* start = nullptr);
    // Opens and counts a list and reads its first page as this window shows it, in one
    // statement where the list allows, for doFill.
    DbError openWithFirstPage(ListPager& pager, StartRows& start) const;
    // Column headers again, and the first page.
    void doListFill(const StartRows* start = nullptr);
    // The totals row "小计:" of the page shown.
    void TongJi();
    // A last row below every page of this list (the totals of a whole period), one text
    // per field of the list.
    void setClosingRow(const QStringList& byField);

    void DoSelPrint(bool bSel);
    void cmdPrV_Click();
    void CmdToOut_Click();

    // What the viewer shows: for the column chooser and for tests.
    const ListSource* source() const { return m_pager ? &m_pager->source() : nullptr; }
    QString listName() const;
    qint64 count() const { return m_pager ? m_pager->count() : 0; }
    ListPageModel& model() const { return *m_model; }
    // The page as shown (columns shown, in their order, with the totals rows).
    ListTable shownTable() const;

private:
    void cmdPrint_Click();
    void cmdNext_Click();
    void cmdPre_Click();
    void cmdAll_Click();
    void cmdListCount_Click();
    void cmdListCol_Click();
    void showRowDetail(const QModelIndex& index);
    void sortByHeader(int column);
    void showSortIndicator();
    void FillHeaders();
    void showPage();
    void fitColumns();
    void setCountLabels(qint64 count);
    void updateButtons();
    bool reportFailure(const DbError& error);

    AppContext& m_ctx;
    HiddenColumns& m_hidden;
    ListPrinter& m_printer;
    QString m_title;
    std::unique_ptr<ListPager> m_pager;
    PageWalker m_walker;
    std::optional<Qt::SortOrder> m_sortOrder;
    int m_sortField = -1; // the list field the rows are sorted by, -1 for the list's own order

    ListPageModel* m_model = nullptr;
    QTableView* Lvw = nullptr;
    FrozenColumns* m_frozen = nullptr;
    std::unique_ptr<ColumnFitter> m_fitter;
    QLabel* LblTitle[2] {};
    QLabel* lblNUM[2] {};
    QPushButton* cmdPrV = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSet = nullptr;
    QPushButton* CmdToOut = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdPre = nullptr;
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdListCount = nullptr;
    QPushButton* cmdListCol = nullptr;
};
