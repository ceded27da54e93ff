/*
 * Sets up the list windows over a fresh test database with an operator name. Printing and
 * previewing are redirected into two PDF files in the environment's folder so their output can be
 * read back. addCharges seeds the jimian table. The other helpers reach into the shared viewer
 * window and its page model by object name.
 */
#pragma once

#include "ListPageModel.h"
#include "ListWindows.h"
#include "ModelTester.h"
#include "SqlDialect.h"
#include "TestEnvironment.h"
#include "fPView.h"

#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The list windows on a fresh database, printing and previewing into PDF files.
struct ListViewerFixture {
    // lists is built from env.ctx in the initialiser list. This works because env is declared
    // before lists. The context is then pointed back at lists.
    ListViewerFixture()
        : lists(env.ctx, {})
    {
        env.ctx.sOperator = QStringLiteral("收费员甲");
        env.ctx.lists = &lists;
        watchModel(&viewer().model());
        // Each print asks this factory for a new high-resolution printer whose output goes to
        // list.pdf.
        lists.printer().makePrinter = [this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printedPdf());
            return printer;
        };
        lists.printer().showPreview
            = [this](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
                  ++previews;
                  printer.setOutputFormat(QPrinter::PdfFormat);
                  printer.setOutputFileName(previewPdf());
                  paint(printer);
                  return true;
              };
    }

    QString printedPdf() const { return env.folder() + QStringLiteral("/list.pdf"); }
    QString previewPdf() const { return env.folder() + QStringLiteral("/preview.pdf"); }

    // Charges numbered 1 … count, named 名1 …, one a minute, with amounts.
    void addCharges(int count)
    {
        // All rows go in under one transaction. Charge i is dated i minutes after the start, with
        // 疫苗款 i × 10000, 其它 5000 and 合计 their sum; charge 3, for instance, totals 35000.
        Database::Transaction transaction(env.db);
        const QDateTime start(QDate(2008, 3, 15), QTime(8, 0));
        for (int i = 1; i <= count; ++i)
            env.sql(QStringLiteral(
                        "INSERT INTO jimian (单号, 姓名, 性别, 收费日期, 疫苗款, 其它, 合计) "
                        "VALUES (?, ?, '男', ?, ?, 5000, ?)"),
                { i, QStringLiteral("名%1").arg(i), SqlDialect::dateTimeText(start.addSecs(60 * i)),
                    qint64(i) * 10000, qint64(i) * 10000 + 5000 });
        if (transaction.commit().failed())
            qFatal("cannot add the charges");
    }

    fPView& viewer() { return lists.viewer(); }
    QPushButton* button(const char* name)
    {
        return viewer().findChild<QPushButton*>(QLatin1String(name));
    }
    QTableView* table() { return viewer().findChild<QTableView*>(QStringLiteral("Lvw")); }
    ListPageModel& model() { return viewer().model(); }
    // value() gives an empty string for a column past the row's end.
    QString cell(int row, int column) { return model().rowTexts(row).value(column); }
    int rows() { return model().rowCount(); }
    QString countLabel()
    {
        return viewer().findChild<QLabel*>(QStringLiteral("lblNUM(0)"))->text();
    }

    TestEnvironment env;
    ListWindows lists;
    int previews = 0;
};
