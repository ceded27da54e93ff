#include "InitSystem.h"

#include "AppContext.h"
#include "Database.h"
#include "FieldState.h"
#include "Prompter.h"

#include <QDir>

namespace {

const QString oldDatabaseMessage = QStringLiteral(
    "检测到您的数据库非2.0以上版本,"
    "系统要求升级您的数据库！请与程序开发商联系升级数据库或到网站下载最新版软件！");

} // namespace

QString databasePath(const QString& programFolder)
{
    QString folder = QDir::fromNativeSeparators(programFolder);
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + QStringLiteral("JiMian.dat");
}

bool InitSystem(AppContext& ctx, const std::function<void()>& closeSplash)
{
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

    const QString path = databasePath(ctx.programFolder);
    const DbError opened = ctx.db.open(path);
    if (opened.failed()) {
        closeSplash();
        ctx.prompter.message(QStringLiteral("无法打开数据库文件“%1”：%2").arg(path, opened.text),
            PromptIcon::Critical);
        return false;
    }

    const auto systemRow = ctx.db.firstRow(QStringLiteral("SELECT * FROM System"));
    if (FieldState(systemRow, QStringLiteral("Ver")) != 0)
        return true;
    closeSplash();
    ctx.prompter.message(oldDatabaseMessage, PromptIcon::Warning);
    ctx.db.close();
    return false;
}
