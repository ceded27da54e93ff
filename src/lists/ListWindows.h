#pragma once

#include "HiddenColumns.h"
#include "ListPager.h"
#include "ListPrinter.h"
#include "ListSource.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class AppContext;
class fPView;
struct StartRows;
class QWidget;

// The list viewer of the program (one window for every list), list printing and the
// switches of hidden columns they share, for every window that hands them a list.
class ListWindows : public QObject, public ListService {
    Q_OBJECT
public:
    // showInFrame puts the viewer into the main window (and brings it forward).
    ListWindows(AppContext& ctx, std::function<void(QWidget*)> showInFrame);
    ~ListWindows() override;

    // Shows a list under its title when it has rows; says nothing when it has none.
    void openList(const ListSource& source, const QString& title) override;
    // The same for a list opened and counted already (it has rows), with the rows of its
    // start read already when given.
    void openList(
        std::unique_ptr<ListPager> pager, const QString& title, const StartRows* start = nullptr);
    // Shows a list under its title whatever it holds, with the totals of its first page
    // when asked: a list without rows shows its count 0 and a lone totals row.
    void showList(const ListSource& source, const QString& title, bool withTotals);
    // The same for a list opened and counted already.
    void showList(std::unique_ptr<ListPager> pager, const QString& title, bool withTotals);
    void printRecord(bool preview, const QStringList& fieldNames, const QStringList& values,
        const QString& title) override;

    // 【列表查看】 and the charge window's 列表: every charge, newest first, with the
    // totals of the first page.
    void showChargeList();

    fPView& viewer();
    ListPrinter& printer() { return m_printer; }
    HiddenColumns& hiddenColumns() { return m_hidden; }

private:
    void showViewer();

    AppContext& m_ctx;
    std::function<void(QWidget*)> m_showInFrame;
    HiddenColumns m_hidden;
    ListPrinter m_printer;
    QPointer<fPView> m_viewer;
};
