#pragma once

#include <QString>

// The database server client's password file (~/.pgpass, or the file PGPASSFILE names):
// one line host:port:database:user:password, readable by its owner alone, or the client
// ignores it. Passwords live here and nowhere else: never in the settings or an address.
namespace PgPassFile {

QString path();
// Puts the password of that server, database and user in the file, in place of any line
// for the same four; the file is left readable by its owner only. Empty host: the local
// server ("localhost" as the client matches it); empty port: any port. False with error
// set when the file cannot be written.
bool store(const QString& host, const QString& port, const QString& database, const QString& user,
    const QString& password, QString* error = nullptr);

} // namespace PgPassFile
