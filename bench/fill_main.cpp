// jimian-fill PATH [N]: writes N made-up receipts (default 1,000,000) into PATH,
// creating the database first when it is missing.
#include "ChargeGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: jimian-fill PATH/JiMian.dat [receipts, default 1000000]\n";
        return 2;
    }
    const qint64 receipts = args.size() > 2 ? args.at(2).toLongLong() : 1'000'000;
    QElapsedTimer timer;
    timer.start();
    const QString error = ChargeGenerator::fill(args.at(1), receipts);
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    out << "wrote " << receipts << " receipts to " << args.at(1) << " in " << timer.elapsed()
        << " ms\n";
    return 0;
}
