// bench-backup FOLDER [WORK]: backup and restore of the JiMian.dat in FOLDER (fill one with
// jimian-fill). The file is copied into WORK (default: a temporary folder here) and only
// the copy is used. Each figure stands beside the engine's own way to the same result:
//   Backup/Engine         the online backup in one step, nothing else;
//   Backup/EngineChecked  the same, then PRAGMA integrity_check on the copy;
//   Backup/Program        DatabaseBackup::make: copy in steps with progress, one-file
//                         journal mode, integrity check, renaming of the older copies;
//   Restore/Engine        a plain file copy and PRAGMA integrity_check on it;
//   Restore/Program       DatabaseRestore::prepare: copy beside the live file, open, check,
//                         version and receipt count.
#include "Database.h"
#include "DatabaseBackup.h"
#include "DatabaseFile.h"
#include "DatabaseRestore.h"
#include "ProcessHeap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>
#include <sqlite3.h>

namespace {

struct World {
    QString live; // the working copy of the million-receipt file
    QString backups; // folder of the program's backups
    Database db;
};

World* world = nullptr;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

void engineCopy(const QString& to)
{
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    sqlite3_open_v2(encoded(world->live).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(encoded(to).constData(), &target);
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK)
        fprintf(stderr, "engine backup failed: %s\n", sqlite3_errmsg(target));
    sqlite3_close(target);
    sqlite3_close(source);
}

void engineCheck(benchmark::State& state, const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(encoded(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    if (sqlite3_step(statement) != SQLITE_ROW
        || qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "ok") != 0)
        state.SkipWithError("integrity check failed");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void Backup_Engine(benchmark::State& state)
{
    const QString target = world->backups + QStringLiteral("/engine.dat");
    for (auto _ : state) {
        engineCopy(target);
        state.PauseTiming();
        DatabaseFile::remove(target);
        state.ResumeTiming();
    }
}

void Backup_EngineChecked(benchmark::State& state)
{
    const QString target = world->backups + QStringLiteral("/engine.dat");
    for (auto _ : state) {
        engineCopy(target);
        engineCheck(state, target);
        state.PauseTiming();
        DatabaseFile::remove(target);
        state.ResumeTiming();
    }
}

void Backup_Program(benchmark::State& state)
{
    for (auto _ : state) {
        const DbError error = DatabaseBackup::make(world->db, world->backups, 2);
        if (error.failed())
            state.SkipWithError(qPrintable(error.text));
    }
}

void Restore_Engine(benchmark::State& state)
{
    const QString backup = world->backups + QStringLiteral("/BackUp.dat");
    const QString staged = world->live + QStringLiteral(".engine");
    for (auto _ : state) {
        QFile::copy(backup, staged);
        engineCheck(state, staged);
        state.PauseTiming();
        DatabaseFile::remove(staged);
        state.ResumeTiming();
    }
}

void Restore_Program(benchmark::State& state)
{
    const QString backup = world->backups + QStringLiteral("/BackUp.dat");
    std::optional<DatabaseRestore> restore;
    for (auto _ : state) {
        state.PauseTiming();
        restore.reset(); // removes the copy staged by the round before
        state.ResumeTiming();
        restore.emplace(world->db, world->live);
        const DbError error = restore->prepare(backup);
        if (error.failed())
            state.SkipWithError(qPrintable(error.text));
    }
}

} // namespace

BENCHMARK(Backup_Engine)->Name("Backup/Engine")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Backup_EngineChecked)
    ->Name("Backup/EngineChecked")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(Backup_Program)->Name("Backup/Program")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Restore_Engine)->Name("Restore/Engine")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Restore_Program)->Name("Restore/Program")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char* argv[])
{
    ProcessHeap::keepFreedMemory(); // as the program does
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: bench-backup [benchmark flags] FOLDER [WORK]\n");
        return 2;
    }
    const QString original = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/JiMian.dat");
    QTemporaryDir temporary(QDir::currentPath() + QStringLiteral("/bench-backup-XXXXXX"));
    const QString work = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    World w;
    world = &w;
    w.live = work + QStringLiteral("/JiMian.dat");
    w.backups = work + QStringLiteral("/backups");
    DatabaseFile::remove(w.live);
    if (!QDir().mkpath(w.backups) || !QFile::copy(original, w.live)) {
        fprintf(stderr, "cannot copy %s into %s\n", qPrintable(original), qPrintable(work));
        return 1;
    }
    QFile::setPermissions(w.live, QFile::ReadOwner | QFile::WriteOwner);
    if (const DbError error = w.db.open(w.live); error.failed()) {
        fprintf(stderr, "cannot open %s: %s\n", qPrintable(w.live), qPrintable(error.text));
        return 1;
    }
    const auto rows = w.db.firstRow(QStringLiteral("SELECT count(*) FROM jimian")).value();
    printf("%s: %lld receipts, %lld MB\n", qPrintable(original),
        static_cast<long long>(rows ? rows->value(0).toLongLong() : 0),
        static_cast<long long>(QFileInfo(w.live).size() >> 20));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    w.db.close();
    return 0;
}
