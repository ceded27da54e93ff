// jimian-items PATH [N]: writes N made-up fee items (default 10,000) into PATH, creating
// the database first when it is missing.
#include "ItemGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: jimian-items PATH/JiMian.dat [items, default 10000]\n";
        return 2;
    }
    const int items = args.size() > 2 ? args.at(2).toInt() : 10'000;
    QElapsedTimer timer;
    timer.start();
    const QString error = ItemGenerator::fill(args.at(1), items);
    if (!error.isEmpty()) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "wrote " << items << " fee items to " << args.at(1) << " in "
                        << timer.elapsed() << " ms\n";
    return 0;
}
