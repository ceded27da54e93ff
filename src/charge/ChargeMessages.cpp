/*
 * Holds the charge window's fixed texts and builds those that need a value; texts holding %1 are
 * left for the caller to fill with arg().
 */
#include "ChargeMessages.h"

#include "DbError.h"
#include "Money.h"

namespace ChargeMessages {

const QString caption = QStringLiteral("计免收费");
const QString printQuestion = QStringLiteral("成功保存单据，打印单据吗？");
const QString unsaved = QStringLiteral(
    "本单仍在屏幕上。服务器恢复后请再按“保存”：若本单其实已经存好，不会重复保存。");
const QString storedAfterAll
    = QStringLiteral("刚才保存时连接中断，但本单其实已经存好，单号%1，现在显示的就是它。");
const QString unsettled
    = QStringLiteral("无法确认刚才保存失败的本单是否其实已经存好：%1\n本单仍在屏幕上。"
                     "服务器恢复后请再按“保存”：若本单其实已经存好，不会重复保存。");
const QString unsettledCloseQuestion = QStringLiteral(
    "无法确认刚才保存失败的本单是否其实已经存好：%1\n关闭后本单不再显示，确实要关闭吗？");
const QString changedElsewhere
    = QStringLiteral("单据“%1”在您修改期间已被别处修改，您的修改没有保存。"
                     "现在显示的是它当前的内容，如仍需修改，请再点“修改”。");
const QString deletedElsewhere
    = QStringLiteral("单据“%1”在您修改期间已被别处删除，您的修改没有保存。");
const QString notFound = QStringLiteral("没有找到资料!");
const QString stillEntering = QStringLiteral("正在录入的单据尚未保存，请先保存或取消。");
const QString findQuestion = QStringLiteral("输入要查找的单号或名称:");
const QString startNumberQuestion = QStringLiteral("请输入初始单号:");
const QString handoverQuestion = QStringLiteral(
    "正在录入的单据尚未保存。保存这张单据后换班吗？\n选“否”则不换班，单据留在收费窗口。");
const QString closeQuestion = QStringLiteral("正在录入的单据尚未保存，确实要关闭吗？");

const QString tooManyDecimals = QStringLiteral("金额最多四位小数（0.0001 元）。");

QString tooLarge()
{
    // Built at each call from Money::maximum() with two decimals, so the text always states the
    // current limit.
    return QStringLiteral("金额太大，无法计算！最大为%1。").arg(Money::maximum().toFixed2());
}

QString deleteQuestion(const QString& number)
{
    return QStringLiteral("是否真的删除 '") + number + u'\'';
}

// The number is used only in the duplicate case; the checks run in order, duplicate key first,
// then a lost connection.
QString saveFailed(const DbError& error, const QString& number)
{
    // A taken number is only left when the counter cannot step on: it is at its maximum.
    if (error.isDuplicateKey())
        return QStringLiteral("单号“%1”已被使用，单号计数已到最大值，无法自动换号。"
                              "请点击“．”重新设置初始单号。")
            .arg(number);
    // A broken connection leaves the charge on screen, to be saved again (once).
    if (error.isUnreachable())
        return error.text + u'\n' + unsaved;
    // Any other failure shows the database's own text, with nothing added.
    return error.text;
}

} // namespace ChargeMessages
