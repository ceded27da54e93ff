#pragma once

#include "AppContext.h"
#include "Database.h"
#include "FixedClock.h"
#include "ScriptedPrompter.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"

#include <QTemporaryDir>

// A fresh world for one test: a temporary JiMian.dat made by the same code as
// jimian-initdb, an empty settings folder, a clock standing at 15 March 2008 10:00
// and a scripted prompter. The database is open unless the test asks otherwise.
class CoreTestEnvironment {
public:
    static QDateTime defaultNow() { return QDateTime(QDate(2008, 3, 15), QTime(10, 0)); }

    explicit CoreTestEnvironment(bool openDatabase = true, QDateTime now = defaultNow());

    QString folder() const { return m_dir.path(); }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("JiMian.dat")); }
    // Runs SQL on the test database directly, failing the test on an error.
    void sql(const QString& statement, const QVariantList& values = {});
    // A single value from the test database.
    QVariant value(const QString& query, const QVariantList& values = {});

private:
    QTemporaryDir m_dir;

public:
    FixedClock clock;
    ScriptedPrompter prompter;
    SilentSoundPlayer sound;
    SettingsStore settings;
    Database db;
    AppContext ctx;
};
