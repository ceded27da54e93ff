#pragma once

#include "DbError.h"

#include <QDateTime>
#include <QString>

class AppContext;
class Database;

// Puts a backup in the place of the live database file. The backup is copied beside the
// live file and checked there before anything else is touched; the live file, together
// with its write-ahead log, is kept beside it under a dated name, so nothing committed is
// ever thrown away.
class DatabaseRestore {
public:
    // What a checked backup holds, for the operator to confirm.
    struct Summary {
        qint64 receipts = 0;
        QDateTime lastCharge; // invalid when it holds no receipt
    };

    DatabaseRestore(Database& db, QString livePath);
    ~DatabaseRestore();
    DatabaseRestore(const DatabaseRestore&) = delete;
    DatabaseRestore& operator=(const DatabaseRestore&) = delete;

    // Copies the backup beside the live file and checks the copy: a database of the charge
    // desk, sound throughout, of version 2.0 or later, brought up to the present schema.
    // The live database is not touched. The error says why a backup cannot serve.
    DbError prepare(const QString& backupPath, Summary* summary = nullptr);
    // Closes the database, moves the live file with its log aside under a dated name, puts
    // the checked copy in its place and opens it. Refused, with nothing moved and the
    // database open again, while another program has the file open. Of the files set
    // aside by restores, the newest `keep` stay (as many as backups are kept).
    DbError replace(const QDateTime& now, int keep);
    // The files set aside by restores in the folder, newest first.
    static QStringList setAsideCopies(const QString& folder);
    // Where the replaced file now is; empty when there was none.
    QString asidePath() const { return m_aside; }
    // What the operator is told after a restore, and when one fails.
    QString doneMessage() const;
    static QString failureMessage(const DbError& error);

    // Start-up could not open the database: tells the operator why and, when the backup
    // folder holds a backup, offers to put it in place. True when it is in place and open.
    static bool offerNewestBackup(
        AppContext& ctx, const QString& databaseFile, const QString& problem);

private:
    void discardStaged();
    // Opens the live file again after a refusal; the error of the refusal, with the
    // reopening's when that fails too.
    DbError reopen(DbError refusal);

    Database& m_db;
    QString m_live;
    QString m_staged; // the checked copy beside the live file, until it is put in place
    QString m_aside;
};
