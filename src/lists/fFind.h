#pragma once

#include "ChargeSearch.h"
#include "DbError.h"
#include "FeeCategories.h"
#include "ListSource.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class AppContext;
class ColumnFitter;
class ListPager;
class ListWindows;
struct ListRow;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class ListPageModel;
class QTableView;

// The charge query: finds receipts by number, names, sex and charge date, fuzzily (a text
// may stand anywhere in its field) or exactly. Up to 1000 hits are listed here; more go
// to the list viewer. A double-click shows the receipt in the charge window.
class fFind : public QWidget {
    Q_OBJECT
public:
    static constexpr int ownListLimit = 1000;

    fFind(AppContext& ctx, ListWindows& lists, QWidget* parent = nullptr);
    ~fFind() override;

    void cmdFind_Click(); // 精确查找
    void cmdBeginFind_Click(); // 开始查找
    // The next search reads the categories' names and switches again.
    void forgetCategories() { m_categories.reset(); }

    // The hits of a search as the window reads them, from a pager not yet opened: all of
    // them when the window's own list takes them, else the first page, `more` set and the
    // pager counted (for the list viewer).
    static DbError readHits(ListPager& pager, QList<ListRow>& rows, bool& more);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChargeSearchInput input() const;
    // The search steps shared by both searches.
    void search(const std::function<ListSource(const FeeCategories&)>& sourceOf);
    // The window's own list: every hit, in the viewer's columns.
    void showHits(const QList<ListRow>& rows, const QList<ListColumn>& columns);
    void clearHits();
    void cmdKong_Click();
    void cmdView_Click();
    void Check1_Click();
    void LV_DblClick();

    AppContext& m_ctx;
    ListWindows& m_lists;
    // The last search as it was counted and read, for 查看: receipts written since stay
    // out of it.
    std::unique_ptr<ListPager> m_found;
    // The categories' names and switches, read at the first search after the window opens
    // and kept while it stays open (read again when they are changed at this desk): a search
    // then costs the database its own statements alone.
    std::optional<FeeCategories> m_categories;

    QTabBar* tbsOptions = nullptr;
    QLineEdit* txtBanHao = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtFaName = nullptr;
    QComboBox* cboSex = nullptr;
    QCheckBox* Check1 = nullptr;
    QDateTimeEdit* dtp1 = nullptr;
    QDateTimeEdit* dtp2 = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdBeginFind = nullptr;
    QPushButton* cmdKong = nullptr;
    QPushButton* cmdView = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label2 = nullptr;
    QTableView* LV = nullptr;
    ListPageModel* m_hits = nullptr; // what LV shows
    std::unique_ptr<ColumnFitter> m_fitter;
};
