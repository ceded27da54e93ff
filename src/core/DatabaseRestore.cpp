/*
 * Restores the live JiMian.dat from a backup in two phases. prepare() copies the backup and its
 * log to a .restoring file beside the live one, opens that copy as a separate Database and checks
 * it; replace() later swaps it in. m_staged holds the checked copy between the two calls, and the
 * destructor deletes it when replace() never took it. m_aside records where the previous live file
 * went. Refusals in replace() go through reopen(), which opens the shared Database on the live
 * path again. offerNewestBackup() runs both phases behind a prompt at start-up.
 */
#include "DatabaseRestore.h"

#include "AppContext.h"
#include "Clock.h"
#include "Database.h"
#include "DatabaseBackup.h"
#include "DatabaseFile.h"
#include "FieldState.h"
#include "InitSystem.h"
#include "PrivateFiles.h"
#include "Prompter.h"
#include "SchemaSteps.h"
#include "SqlDialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Base name of the live file; dated set-aside names are built from it, and setAsideCopies()
// matches the same stem.
const QString liveStem = QStringLiteral("JiMian");

// Copies the file and the write-ahead log beside it, whose committed rows belong to it.
QString copyWithLog(const QString& from, const QString& to)
{
    QFile file(from);
    // QFile::copy does not overwrite an existing target, which is why prepare() removes any old
    // staged file before calling this.
    if (!file.copy(to))
        return file.errorString();
    // companions(...).at(0) is taken as the log path of a file; a missing log is skipped rather
    // than treated as a failure.
    QFile log(DatabaseFile::companions(from).at(0));
    if (log.exists() && !log.copy(DatabaseFile::companions(to).at(0)))
        return log.errorString();
    PrivateFiles::restrictDatabase(to); // a copy takes the mode of a backup made long ago
    return {};
}

// Applies the same gates start-up applies to the live database, in order: integrity, a System
// table with a Ver field, then pending schema steps. Only a copy that passes all three is counted
// for the summary. The upgrade runs on the staged copy, so the backup file itself is never
// changed.
DbError checkCandidate(Database& candidate, DatabaseRestore::Summary* summary)
{
    DbError error = candidate.checkIntegrity();
    if (error.failed())
        return DbError::other(QStringLiteral("备份文件已损坏（%1）").arg(error.text));
    // A file without the table (the read fails) is as old as one without the field.
    const auto system = candidate.firstRow(QStringLiteral("SELECT * FROM System"));
    // FieldState gives 0 for a missing Ver field and for no row at all, which includes a failed
    // read, since valueOr then yields nullopt.
    if (FieldState(system.valueOr(std::nullopt), QStringLiteral("Ver")) == 0)
        return DbError::other(QStringLiteral("备份文件不是2.0以上版本的数据库"));
    error = SchemaSteps::applyPending(candidate);
    if (error.failed())
        return DbError::other(QStringLiteral("备份文件无法升级（%1）").arg(error.text));
    const auto counts
        = candidate.firstRow(QStringLiteral("SELECT count(*), max(收费日期) FROM jimian"));
    if (counts.failed())
        return counts.error();
    // Without a summary to fill, or without a row, the Summary keeps its defaults of zero receipts
    // and an invalid lastCharge.
    if (summary && *counts) {
        summary->receipts = (*counts)->value(0).toLongLong();
        summary->lastCharge = SqlDialect::dateTimeFromText((*counts)->value(1).toString());
    }
    return {};
}

} // namespace

// The live path is made absolute here, so the staged name, the dated name and the folder derived
// from it later do not depend on the working directory.
DatabaseRestore::DatabaseRestore(Database& db, QString livePath)
    : m_db(db)
    , m_live(QFileInfo(livePath).absoluteFilePath())
{
}

DatabaseRestore::~DatabaseRestore()
{
    // A prepared copy that was never put in place is deleted when the object goes.
    discardStaged();
}

void DatabaseRestore::discardStaged()
{
    if (!m_staged.isEmpty())
        DatabaseFile::remove(m_staged);
    m_staged.clear();
}

DbError DatabaseRestore::prepare(const QString& backupPath, Summary* summary)
{
    // Each call first drops an earlier staged copy, so only the most recently checked backup can
    // be put in place.
    discardStaged();
    const QFileInfo backup(backupPath);
    if (!backup.isFile())
        return DbError::other(QStringLiteral("备份文件不存在"));
    // Canonical paths catch the live file reached through a link or a relative path.
    if (backup.canonicalFilePath() == QFileInfo(m_live).canonicalFilePath())
        return DbError::other(QStringLiteral("这是正在使用的数据库文件本身，不是备份"));

    // Kept beside the live file, so replace() only moves files within one folder.
    m_staged = m_live + QStringLiteral(".restoring");
    DatabaseFile::remove(m_staged); // left by a run that ended half-way
    const QString copyError = copyWithLog(backup.absoluteFilePath(), m_staged);
    if (!copyError.isEmpty()) {
        discardStaged();
        return DbError::other(QStringLiteral("无法复制备份文件（%1）").arg(copyError));
    }

    Database candidate;
    DbError error = candidate.open(m_staged);
    // A NotOurs refusal is reported as a foreign file rather than with the engine's text.
    if (error.kind == DbError::Kind::NotOurs)
        error = DbError::other(QStringLiteral("这个文件不是本系统的数据库"));
    else if (error.failed())
        error = DbError::other(QStringLiteral("备份文件无法打开（%1）").arg(error.text));
    else
        error = checkCandidate(candidate, summary);
    // Closed on every path, failure included, before the staged copy may be removed.
    candidate.close(); // folds its log in: the copy is one file again
    if (error.failed())
        discardStaged();
    return error;
}

DbError DatabaseRestore::reopen(DbError refusal)
{
    // The refusal passes through unchanged when the live file opens again; otherwise the
    // reopening's error is appended so the caller sees both.
    const DbError opened = m_db.open(m_live);
    if (opened.failed())
        refusal.text += QStringLiteral("；数据库无法重新打开（%1）").arg(opened.text);
    return refusal;
}

QStringList DatabaseRestore::setAsideCopies(const QString& folder)
{
    // JiMian-20080315-103000.dat, and -2, -3 … for a second one within the same second.
    static const QRegularExpression name(
        QStringLiteral("^%1-(\\d{8}-\\d{6})(?:-(\\d+))?\\.dat$").arg(liveStem));
    struct Copy {
        QString file;
        QString moment;
        int n;
    };
    QList<Copy> copies;
    const QStringList files
        = QDir(folder).entryList({ liveStem + QStringLiteral("-*.dat") }, QDir::Files);
    // Files matching the glob but not the exact pattern, such as a hand-named JiMian-old.dat, are
    // ignored and never pruned.
    for (const QString& file : files) {
        const auto match = name.match(file);
        if (match.hasMatch())
            copies.append({ file, match.captured(1), match.captured(2).toInt() });
    }
    // The moment is fixed-width digits, so text order is time order. Within one second the higher
    // suffix comes first, and a name without suffix has n 0 (toInt of an empty capture), so suffix
    // 3 precedes 2, which precedes the unsuffixed name.
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.moment != b.moment ? a.moment > b.moment : a.n > b.n;
    });
    QStringList names;
    for (const Copy& copy : std::as_const(copies))
        names << copy.file;
    return names;
}

DbError DatabaseRestore::replace(const QDateTime& now, int keep)
{
    if (m_staged.isEmpty())
        return DbError::other(QStringLiteral("没有检查过的备份"));
    // Closed first, so this program's own connection is not what the check below finds holding the
    // file.
    m_db.close();
    if (DatabaseFile::inUseElsewhere(m_live))
        return reopen(DbError::other(
            QStringLiteral("数据库正被其它程序使用，请先关闭其它程序（或其它收费台）再恢复")));

    // A log left beside the live file goes with it: beside the restored file it would be
    // replayed into it.
    const QString folder = QFileInfo(m_live).absolutePath();
    const QString aside = DatabaseFile::freeDatedName(folder, liveStem, now);
    QString moveError;
    // Nothing has changed yet when the live file cannot be moved aside.
    if (!DatabaseFile::move(m_live, aside, &moveError))
        return reopen(DbError::other(moveError));
    if (!DatabaseFile::move(m_staged, m_live, &moveError)) {
        // The live file returns from its dated name; the staged copy stays for the destructor to
        // remove.
        DatabaseFile::move(aside, m_live);
        return reopen(DbError::other(moveError));
    }
    m_staged.clear();
    // m_aside stays empty when no file ended up at the dated name, which asidePath() and
    // doneMessage() rely on.
    m_aside = QFile::exists(aside) ? aside : QString();
    if (!m_aside.isEmpty())
        PrivateFiles::restrictDatabase(m_aside);
    // Set-aside copies are kept like backups: the newest few.
    const QStringList copies = setAsideCopies(folder);
    // Index 0 is the newest; keep below 1 is raised to 1 so at least the newest copy stays. With
    // keep 3 and five copies, indexes 3 and 4 are removed.
    for (qsizetype i = std::max(1, keep); i < copies.size(); ++i)
        DatabaseFile::remove(QDir(folder).filePath(copies.at(i)));

    const DbError opened = m_db.open(m_live);
    if (!opened.failed())
        return {};
    // Checked a moment ago, so this is the disk failing: the replaced file goes back.
    m_db.close();
    // The failed file goes back under the staged name, so the destructor deletes it, and the
    // set-aside file returns to the live path.
    m_staged = m_live + QStringLiteral(".restoring");
    DatabaseFile::move(m_live, m_staged);
    if (!m_aside.isEmpty())
        DatabaseFile::move(m_aside, m_live);
    m_aside.clear();
    return reopen(DbError::other(QStringLiteral("恢复的数据库无法打开（%1）").arg(opened.text)));
}

QString DatabaseRestore::doneMessage() const
{
    QString text = QStringLiteral("数据已从备份恢复。");
    if (!m_aside.isEmpty())
        text += QStringLiteral("原来的数据库文件保存为“%1”。")
                    .arg(QDir::toNativeSeparators(m_aside));
    return text;
}

QString DatabaseRestore::failureMessage(const DbError& error)
{
    return QStringLiteral("无法恢复数据：%1。").arg(error.text);
}

bool DatabaseRestore::offerNewestBackup(
    AppContext& ctx, const QString& databaseFile, const QString& problem)
{
    // Only the backup called DatabaseBackup::newestName in this file's backup folder is offered;
    // without it the problem is shown alone and false is returned.
    const QString backup = QDir(DatabaseBackup::folderFor(ctx.settings, databaseFile))
                               .filePath(DatabaseBackup::newestName);
    if (!QFileInfo::exists(backup)) {
        ctx.prompter.message(problem, PromptIcon::Critical);
        return false;
    }
    const QString made
        = QFileInfo(backup).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // No Summary is asked of prepare(): the prompt shows the backup's modification time instead,
    // and prepare() and replace() run back to back.
    if (!ctx.prompter.ask(problem
                + QStringLiteral("\n\n要用 %1 的备份“%2”恢复数据吗？原来的数据库文件将改名保留。")
                      .arg(made, QDir::toNativeSeparators(backup)),
            PromptIcon::Question)) {
        return false;
    }
    DatabaseRestore restore(ctx.db, databaseFile);
    DbError error = restore.prepare(backup);
    if (!error.failed())
        error = restore.replace(ctx.clock.now(), DatabaseBackup::keep(ctx.settings));
    if (error.failed()) {
        ctx.prompter.message(failureMessage(error), PromptIcon::Critical);
        return false;
    }
    ctx.prompter.message(restore.doneMessage(), PromptIcon::Information);
    return true;
}
