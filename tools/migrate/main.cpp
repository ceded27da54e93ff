// jimian-migrate: moves a clinic's receipts from its JiMian.dat to a database server that
// several desks share.
#include "DatabaseMigration.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (args.size() != 2 || !args.at(1).startsWith(QStringLiteral("postgres"))) {
        err << "usage: jimian-migrate PATH/JiMian.dat postgresql://USER@HOST:PORT/NAME\n"
               "Copies every table of the file into the server database, which must hold no\n"
               "receipts (made by jimian-initdb, or empty), in one transaction; then compares\n"
               "row counts and amount sums on both sides. The file is only read. The\n"
               "password comes from ~/.pgpass, never from here.\n";
        return 2;
    }
    DatabaseMigration::Report report;
    // Each progress step goes to stderr and is flushed at once, so it shows during a long copy.
    const DbError error = DatabaseMigration::run(args.at(0), args.at(1), report,
        [&err](const QString& step) { err << step << '\n'
                                          << Qt::flush; });
    // The report is printed even when the run failed, so a mismatch shows which table and column
    // differ.
    for (const QString& line : report.lines())
        out << line << '\n';
    if (error.failed()) {
        err << error.text << '\n';
        return 1;
    }
    out << "核对无误：每张表的行数和每个金额列的合计两边相同。\n";
    return 0;
}
