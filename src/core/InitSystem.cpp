/*
 * Runs the start-up checks in order before the main window. The order is the receipt counter, the
 * engine setting, a first-run prompt when no database file exists yet, opening the database, its
 * version, its pending schema steps and, last, an administrator. A stop closes the splash before
 * showing its message and returns false; warnings about the counter let start-up go on. A file
 * database that cannot be opened may be replaced by the newest backup; a server database never is.
 */
#include "InitSystem.h"

#include "AppContext.h"
#include "Database.h"
#include "DatabaseBackup.h"
#include "DatabaseLocation.h"
#include "DatabaseRestore.h"
#include "FieldState.h"
#include "OperatorTable.h"
#include "Prompter.h"
#include "SchemaSteps.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString oldDatabaseMessage = QStringLiteral(
    "检测到您的数据库非2.0以上版本,"
    "系统要求升级您的数据库！请与程序开发商联系升级数据库或到网站下载最新版软件！");

} // namespace

QString databasePath(const QString& programFolder)
{
    // A slash is added only when missing, so "/opt/desk" and "/opt/desk/" both give
    // "/opt/desk/JiMian.dat".
    QString folder = QDir::fromNativeSeparators(programFolder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("JiMian.dat");
}

bool InitSystem(AppContext& ctx, const std::function<void()>& closeSplash,
    const std::function<void(int, int)>& upgradeProgress,
    const std::function<bool(const QString& missingFile)>& firstRun)
{
    // Counter problems are shown as messages but do not stop start-up.
    const ReceiptCounter::StartupResult counter = ctx.counter.load();
    if (counter.unreadableText) {
        closeSplash();
        ctx.prompter.message(
            QStringLiteral("设置中保存的单号计数“%1”不是数字，无法读取，单号从0开始计数。")
                .arg(*counter.unreadableText),
            PromptIcon::Warning);
    }
    if (counter.clockWentBack) {
        closeSplash();
        ctx.prompter.message(ReceiptCounter::clockWentBackMessage, PromptIcon::Critical);
    }

    if (const auto engine = DatabaseLocation::unknownEngine(ctx.settings)) {
        closeSplash();
        ctx.prompter.message(QStringLiteral("设置中的数据库类型“%1”无法识别（应为 SQLite 或 "
                                            "PostgreSQL）。\n程序将退出。")
                                 .arg(*engine),
            PromptIcon::Critical);
        return false;
    }
    DatabaseLocation location = DatabaseLocation::fromSettings(ctx.settings, ctx.programFolder);
    // First run is offered only for a missing file that Path= does not name and that has no backup
    // to restore. A missing configured file goes on to the error and backup path instead. The
    // location is read again afterwards because the callback may have changed the settings.
    if (firstRun && !location.isServer() && !QFileInfo::exists(location.text())
        && !DatabaseLocation::fileConfigured(ctx.settings)
        && !QFileInfo::exists(QDir(DatabaseBackup::folderFor(ctx.settings, location.text()))
                                  .filePath(DatabaseBackup::newestName))) {
        closeSplash();
        if (!firstRun(location.text()))
            return false;
        location = DatabaseLocation::fromSettings(ctx.settings, ctx.programFolder);
    }
    const QString path = location.text();
    // path is taken before opening, so the messages and offerNewestBackup() name the file the
    // settings chose.
    const DbError opened = ctx.db.open(location);
    if (opened.failed() && location.isServer()) {
        // Never the embedded file instead: the receipts would be split between two databases.
        closeSplash();
        ctx.prompter.message(opened.text + QStringLiteral("\n程序将退出。"), PromptIcon::Critical);
        return false;
    }
    if (opened.failed()) {
        closeSplash();
        // A damaged or lost file: the newest backup is offered in its place.
        if (!DatabaseRestore::offerNewestBackup(ctx, path,
                opened.kind == DbError::Kind::NotOurs
                    ? opened.text
                    : QStringLiteral("无法打开数据库文件“%1”：%2").arg(path, opened.text)))
            return false;
    }

    // Read after a possible restore, so the checks below apply to whichever file is now open.
    const auto systemRow = ctx.db.firstRow(QStringLiteral("SELECT * FROM System"));
    if (systemRow.error().isUnreachable()) { // the server went away just now
        closeSplash();
        ctx.prompter.message(
            systemRow.error().text + QStringLiteral("\n程序将退出。"), PromptIcon::Critical);
        ctx.db.close();
        return false;
    }
    // FieldState gives 0 for a missing table, row or Ver field alike.
    if (FieldState(systemRow.valueOr(std::nullopt), QStringLiteral("Ver")) == 0) {
        closeSplash();
        ctx.prompter.message(oldDatabaseMessage, PromptIcon::Warning);
        ctx.db.close();
        return false;
    }

    // A file of an earlier version of the program gets the tables it lacks.
    const DbError upgraded = SchemaSteps::applyPending(ctx.db, upgradeProgress);
    if (upgraded.failed()) {
        closeSplash();
        ctx.prompter.message(
            QStringLiteral("数据库“%1”无法升级，未作任何改动：%2").arg(path, upgraded.text),
            PromptIcon::Critical);
        ctx.db.close();
        return false;
    }
    // Operators brought in from elsewhere may lack a 管理员: one is named (step by step: a
    // failure here keeps nobody from logging in).
    (void)OperatorTable(ctx.db).ensureAdministrator();
    return true;
}
