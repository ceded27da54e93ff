/*
 * Fills the XiangMu fee-item table with generated vaccines, medicines and services, first creating
 * the database through DatabaseCreator when the file is missing. fill reads the category names
 * from the Item table and builds the three kinds from them. From one seeded engine it then draws
 * each item's kind, name, price, unit, category and note, and a set keeps the names unique. Every
 * row goes through one prepared insert inside a single transaction, which is rolled back after the
 * first failed step.
 */
#include "ItemGenerator.h"

#include "DatabaseCreator.h"
#include "Pinyin.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <random>
#include <sqlite3.h>

namespace {

struct Kind {
    const char* prefix;
    QStringList bases;
    QStringList sizes;
    QStringList units;
    QStringList categories; // indexes into the category names: 0–5 fixed, 6 on extra slots
    QList<int> yuan;
};

QStringList split(const char* words)
{
    return QString::fromUtf8(words).split(u' ');
}

const QStringList makers = split("北京 上海 武汉 长春 兰州 成都 昆明 大连 深圳 杭州 华北 华兰 "
                                 "康泰 智飞 沃森 民海 天坛 科兴");

// extraCategories.value(i) yields an empty string when Item has fewer than i + 1 rows. 疫苗款 is
// listed three times, so a vaccine falls under it three times in four and under 计免金 otherwise.
QList<Kind> kinds(const QStringList& extraCategories)
{
    return {
        { "YM",
            split("乙肝疫苗 卡介苗 脊灰疫苗 百白破疫苗 麻疹疫苗 麻腮风疫苗 乙脑疫苗 流脑疫苗 "
                  "甲肝疫苗 水痘疫苗 流感疫苗 狂犬病疫苗 肺炎疫苗 轮状病毒疫苗 手足口病疫苗 "
                  "出血热疫苗 伤寒疫苗 霍乱疫苗 破伤风抗毒素 乙肝免疫球蛋白 HPV疫苗 五联疫苗 "
                  "四联疫苗 Hib疫苗"),
            split("(10μg) (20μg) (0.5ml) (1ml) 单剂 多剂 西林瓶 预充式 儿童型 成人型"),
            split("支 剂 瓶"), split("疫苗款 疫苗款 疫苗款 计免金"),
            { 0, 10, 25, 35, 80, 120, 260 } },
        { "YP",
            split("阿莫西林胶囊 头孢克肟颗粒 布洛芬混悬液 对乙酰氨基酚片 葡萄糖注射液 "
                  "氯化钠注射液 维生素C片 板蓝根颗粒 小儿感冒颗粒 蒙脱石散 益生菌粉 炉甘石洗剂 "
                  "红霉素软膏 碘伏消毒液 酒精棉球"),
            split("10片 20片 24粒 100ml 250ml 500ml 10袋 小盒 大盒"), split("盒 瓶 包 支"),
            QStringList { QStringLiteral("其它"), extraCategories.value(1) },
            { 2, 5, 8, 12, 15, 28 } },
        { "FW",
            split("接种服务费 体检费 挂号费 留观费 注射费 冷链运输费 接种证工本费 "
                  "出生证明工本费 健康咨询费 采血费"),
            split("门诊 急诊 夜间 节假日 上门 集体"), split("次"),
            QStringList { QStringLiteral("妇幼金"), QStringLiteral("接种证"),
                QStringLiteral("出生证明"), extraCategories.value(0), extraCategories.value(2) },
            { 1, 2, 5, 10, 20 } },
    };
}

struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The names are read in rowid order, the order in which kinds() picks entries 0, 1 and 2.
QStringList extraCategoryNames(sqlite3* db)
{
    QStringList names;
    Statement select;
    sqlite3_prepare_v2(db, "SELECT 项目名称 FROM Item ORDER BY rowid", -1, &select.handle, nullptr);
    while (sqlite3_step(select.handle) == SQLITE_ROW)
        names << QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0)));
    return names;
}

} // namespace

namespace ItemGenerator {

QString fill(const QString& path, int items, unsigned seed)
{
    if (!QFileInfo::exists(path)) {
        const QString error = DatabaseCreator::create(path);
        if (!error.isEmpty())
            return error;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));

    QString error;
    {
        Statement insert;
        sqlite3_prepare_v2(db,
            "INSERT INTO XiangMu (编号,名称,拼音码,单价,单位,费用归类,备注) "
            "VALUES (?,?,?,?,?,?,?)",
            -1, &insert.handle, nullptr);
        std::mt19937_64 engine(seed);
        auto pick = [&](const auto& list) { return list.at(qsizetype(engine() % list.size())); };
        const QList<Kind> all = kinds(extraCategoryNames(db));
        QSet<QString> names;
        int numbers[3] = {};
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int written = 0; written < items && error.isEmpty(); ++written) {
            // Half the items are vaccines. For the rest a second draw makes 7 in 10 medicines,
            // which gives 35% medicines and 15% services.
            const int k = int(engine() % 10) < 5 ? 0 : (int(engine() % 10) < 7 ? 1 : 2);
            const Kind& kind = all[k];
            QString name = pick(makers) + pick(kind.bases) + pick(kind.sizes);
            // A name already used is drawn again in full with a counter appended, 2, then 3 and so
            // on, until the set has not seen it.
            for (int n = 2; names.contains(name); ++n)
                name = pick(makers) + pick(kind.bases) + pick(kind.sizes) + QString::number(n);
            names.insert(name);
            // 12 yuan becomes 120000, or 125000 one time in five.
            qint64 price = qint64(pick(kind.yuan)) * 10000;
            if (engine() % 5 == 0)
                price += 5000;
            sqlite3_stmt* s = insert.handle;
            sqlite3_reset(s);
            // 编号 is the kind's prefix followed by that kind's own running number padded to five
            // digits, so the third vaccine is YM00003.
            bindText(s, 1,
                QLatin1String(kind.prefix) + QString::number(++numbers[k]).rightJustified(5, u'0'));
            bindText(s, 2, name);
            bindText(s, 3, GetPYM(name));
            sqlite3_bind_int64(s, 4, price);
            bindText(s, 5, pick(kind.units));
            bindText(s, 6, pick(kind.categories));
            if (engine() % 4 == 0)
                bindText(s, 7, QStringLiteral("冷藏保存"));
            else
                sqlite3_bind_null(s, 7);
            if (sqlite3_step(s) != SQLITE_DONE)
                error = QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_exec(db, error.isEmpty() ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); ANALYZE;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return error;
}

} // namespace ItemGenerator
