#pragma once

#include "AppContext.h"
#include "Database.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "TestServer.h"

#include <QTemporaryDir>
#include <memory>

// A fresh world for one test: a new database made by the same code as jimian-initdb, an
// empty settings folder, a clock standing at 15 March 2008 10:00 and a scripted prompter.
// The database is a temporary JiMian.dat, or, when the test run has chosen the server
// engine, a schema of its own on the run's test server. It is open unless the test asks
// otherwise.
class CoreTestEnvironment {
public:
    static QDateTime defaultNow() { return QDateTime(QDate(2008, 3, 15), QTime(10, 0)); }
    // The test run has chosen the server engine.
    static bool onServer() { return TestServer::inUse(); }

    explicit CoreTestEnvironment(bool openDatabase = true, QDateTime now = defaultNow());

    QString folder() const { return m_dir.path(); }
    // The database file (which does not exist on the server engine).
    QString databasePath() const { return m_dir.filePath(QStringLiteral("JiMian.dat")); }
    // Where the database is: the file, or the server address of the test's schema.
    QString location() const { return m_server ? m_server->address() : databasePath(); }
    const TestServer::Schema* server() const { return m_server.get(); }
    // Runs SQL on the test database directly, failing the test on an error.
    void sql(const QString& statement, const QVariantList& values = {});
    // Makes every `event` (INSERT, UPDATE, DELETE) on `table` fail with `message`, as a full
    // disk or a broken catalogue would; on either engine.
    void refuseWrites(const QString& table, const QString& event, const QString& message);
    // A single value from the test database.
    QVariant value(const QString& query, const QVariantList& values = {});

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestServer::Schema> m_server; // outlives the connection to it

public:
    FixedClock clock;
    ScriptedPrompter prompter;
    SilentSoundPlayer sound;
    SettingsStore settings;
    Database db;
    AppContext ctx;
};
