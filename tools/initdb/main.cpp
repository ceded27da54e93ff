// jimian-initdb: writes a new, empty JiMian.dat for the charge desk, or makes the tables
// in an empty database on a PostgreSQL server.
#include "DatabaseCreator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    DatabaseCreator::Options options;
    QString path;
    bool usable = true;
    // Arguments are read in order. --force and --admin-password TEXT may appear anywhere, and the
    // first word not starting with '-' becomes the path. Anything else, a second path, or
    // --admin-password with nothing after it marks the call unusable and stops the loop.
    while (usable && !args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == QStringLiteral("--force"))
            options.overwrite = true;
        else if (arg == QStringLiteral("--admin-password") && !args.isEmpty())
            options.adminPassword = args.takeFirst();
        else if (path.isEmpty() && !arg.startsWith(u'-'))
            path = arg;
        else
            usable = false;
    }
    QTextStream err(stderr);
    if (!usable || path.isEmpty()) {
        err << "usage: jimian-initdb [--force] [--admin-password TEXT] PATH/JiMian.dat\n"
               "       jimian-initdb [--admin-password TEXT] postgresql://USER@HOST:PORT/NAME\n"
               "Writes a new database with its tables and first rows; an existing file is\n"
               "kept unless --force is given. A server database must exist and be empty\n"
               "(createdb NAME); its password comes from ~/.pgpass, never from here.\n";
        // Exit codes: 2 for a usage error, 1 when creation fails, 0 on success.
        return 2;
    }
    // The path is passed on unchanged; create itself tells a file from a server address.
    const QString error = DatabaseCreator::create(path, options);
    if (!error.isEmpty()) {
        err << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "created " << path << '\n';
    return 0;
}
