#pragma once

#include "ListPageLayout.h"
#include "ListTable.h"
#include "PrintSetupTable.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <memory>

class AppContext;
class QPrinter;

// Prints and previews lists: a whole list as shown, chosen rows given as column titles and
// cells, and one record as a table of one row. Pages carry the title, the operator and the
// date of the first list printed in this run; each list keeps its own page set-up (paper,
// orientation, margins) in the database, under its title, from one print to the next.
class ListPrinter {
public:
    explicit ListPrinter(AppContext& ctx);
    ~ListPrinter();

    // The date and the operator printed on lists: taken once, at the first print of a run.
    void InitPrintTexts();
    // Each returns whether the list was printed (or the preview shown).
    bool PrintListView(bool bPreview, const ListTable& table, const QString& title);
    bool PrintCells(bool bPreview, const QStringList& titles, const QStringList& cells,
        const QString& title, int n);
    bool PrintRecord(bool bPreview, const QStringList& fieldNames, const QStringList& values,
        const QString& title);
    // A report that names its own operator, day and note instead of those of the run's
    // first list; its page set-up is kept under its title. onPaper is told each time the
    // report has been drawn on paper: printed directly, or from the preview's own print.
    bool PrintReport(bool bPreview, const ListTable& table, const ListPageLayout::Heading& heading,
        const std::function<void()>& onPaper = {});

    // The printer lists go to (the system's default printer; nullptr when there is none)
    // and how a preview is shown (the standard preview window, which calls paint for its
    // pages and may print them). Tests put a PDF file and a silent preview in their place.
    std::function<std::unique_ptr<QPrinter>()> makePrinter;
    std::function<bool(QPrinter&, const std::function<void(QPrinter&)>& paint)> showPreview;

    // Draws the pages of a table on a printer: used by printing and by the preview. False
    // when the operator cancelled.
    bool paint(QPrinter& printer, const ListTable& table, const QString& title, bool withOperator);
    bool paint(QPrinter& printer, const ListTable& table, const ListPageLayout::Heading& heading);

private:
    bool print(bool preview, const ListTable& table, const QString& title, bool withOperator);
    bool print(bool preview, const ListTable& table, const ListPageLayout::Heading& heading,
        const std::function<void()>& onPaper = {});
    ListPageLayout::Heading headingOf(const QString& title, bool withOperator) const;

    AppContext& m_ctx;
    PrintSetupTable m_setups;
    bool m_ready = false;
    QDate m_date;
    QString m_operator;
};
