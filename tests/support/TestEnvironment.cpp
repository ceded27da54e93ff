/*
 * Extends the core test world and points its context at this print state and PDF printers.
 */
#include "TestEnvironment.h"

#include <QDir>

TestEnvironment::TestEnvironment(bool openDatabase, QDateTime now)
    : CoreTestEnvironment(openDatabase, std::move(now))
    , printers(QDir(folder()).filePath(QStringLiteral("printed.pdf")))
{
    ctx.printState = &printState;
    ctx.printers = &printers;
}
