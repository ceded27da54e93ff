#pragma once

#include "Result.h"

#include <QString>
#include <QStringList>
#include <functional>

class Database;
class SqlDialect;

// The database is built by numbered steps, from the first tables on. A new file is made
// with every step; a file made by an earlier version of the program gets the steps it has
// not had when it is opened, each in one transaction, and records the last one it had.
// Step 0 is the tables every file has, also a file from before steps were recorded. Each
// engine has its own text of every step (schema/sqlite, schema/postgresql).
namespace SchemaSteps {

int latest();
// The statements of a step for the engine. A step that is not there, or has no statements,
// is an error: it is never run as an empty one and recorded as had.
Result<QString> script(const SqlDialect& dialect, int step);
// The statements in one script file, refused when the file is missing or holds nothing but
// white space.
Result<QString> readScript(const QString& path);
// Records in the file that it has had every step up to this one.
QString recordScript(int step);
// The tables a database fills itself: from the receipts, by its triggers, and with the
// steps it has had. A copy of the data leaves them to the database it goes to.
const QStringList& ownTables();

// Whether the database is the charge desk's: it carries the marker, or (made before the
// marker existed) it has the charge and operator tables. Only reads.
bool isOurs(Database& db);
// The last step the database has had.
Result<int> appliedStep(Database& db);
// Applies the steps the database has not had, in order. progress(step, latest) is called
// before each and now and then while a long one runs. A step that fails leaves the file as
// it was before that step.
DbError applyPending(Database& db, const std::function<void(int, int)>& progress = {});

} // namespace SchemaSteps
