/*
 * Fills the jimian table of an SQLite file with generated receipts, first creating the database
 * through DatabaseCreator when the file is missing. fill steps day by day from about receipts /
 * 270 days before today and writes 250 to 290 receipts each day. Names, amounts and daily counts
 * all come from one mt19937_64 seeded by the caller, so a seed and a count give the same rows;
 * only the dates move with the current day. One prepared insert is reset and rebound for every
 * row, and a commit falls on each first day of a month. The result is the engine's error text, or
 * empty on success.
 */
#include "ChargeGenerator.h"

#include "DatabaseCreator.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <random>
#include <sqlite3.h>

namespace {

const char* const surnames[] = { "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐",
    "孙", "马", "朱", "胡", "郭", "何", "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩",
    "冯", "邓", "曹", "彭", "曾", "肖", "田", "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶",
    "程", "苏", "魏", "吕", "丁", "任", "沈", "姚", "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范",
    "金", "石", "廖", "贾", "夏", "韦", "付", "方", "白", "邹", "孟", "熊", "秦", "邱", "江", "尹",
    "薛", "闫", "段", "雷", "侯", "龙", "史", "陶", "黎", "贺", "顾", "毛", "郝", "龚", "邵", "万",
    "钱", "严", "覃", "武", "戴", "莫", "孔", "向", "汤", "欧阳", "司马", "上官" };
const char* const givenChars[] = { "伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇",
    "艳", "杰", "娟", "涛", "明", "超", "秀", "霞", "平", "刚", "桂", "英", "华", "玉", "兰", "文",
    "辉", "建", "国", "子", "涵", "浩", "宇", "轩", "欣", "怡", "梓", "萱", "思", "雨", "晨", "博",
    "佳", "琪", "嘉", "俊", "一", "诺", "睿", "泽", "瑞", "宁", "安", "梦", "婷", "雪", "晓", "春",
    "海" };

// Every draw comes from the one seeded engine. below(n) gives 0 to n-1 as a remainder, chance(p)
// is true for p draws in 100 on average, and pick indexes a fixed array with below of its deduced
// size.
struct Random {
    std::mt19937_64 engine;
    int below(int n) { return int(engine() % unsigned(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <size_t N> const char* pick(const char* const (&items)[N]) { return items[below(N)]; }
};

QString personName(Random& random, const QString& surname)
{
    QString name = surname + QString::fromUtf8(random.pick(givenChars));
    if (random.chance(75))
        name += QString::fromUtf8(random.pick(givenChars));
    return name;
}

// Finalizes its statement when it leaves scope. In fill the inner block ends before sqlite3_close,
// because SQLite will not close a connection that still has unfinalized statements.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

void bindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, and that copy is needed because utf8 is
    // destroyed when bindText returns.
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Amount in ten-thousandths of a yuan, or 0 when the category is not charged.
qint64 amountFor(Random& random, int category)
{
    // percent[c] is the chance that category c is charged at all. A charge takes one of the 12
    // yuan values times 10000, and one in five gets 5000 more: 35 yuan gives 350000, or 355000.
    static const int percent[15] = { 85, 70, 30, 15, 8, 10, 20, 12, 8, 5, 4, 3, 3, 2, 2 };
    static const int yuanChoices[] = { 5, 10, 12, 15, 20, 25, 35, 50, 80, 120, 150, 260 };
    if (!random.chance(percent[category]))
        return 0;
    qint64 units = qint64(yuanChoices[random.below(12)]) * 10000;
    if (random.chance(20))
        units += 5000; // half a yuan
    return units;
}

} // namespace

namespace ChargeGenerator {

QString fill(const QString& path, qint64 receipts, unsigned seed)
{
    if (!QFileInfo::exists(path)) {
        const QString error = DatabaseCreator::create(path);
        if (!error.isEmpty())
            return error;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);

    QString error;
    {
        Statement insert;
        sqlite3_prepare_v2(db,
            "INSERT INTO jimian (单号,姓名,父亲姓名,母亲姓名,性别,出生日期,收费日期,"
            "疫苗款,计免金,妇幼金,接种证,出生证明,其它,Item1,Item2,Item3,Item4,Item5,"
            "Item6,Item7,Item8,Item9,合计) VALUES "
            "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            -1, &insert.handle, nullptr);
        Random random { std::mt19937_64(seed) };
        const int perDay = 270;
        // days is receipts / 270 rounded up, so 1000 receipts give 4 days. The loop adds a day
        // before writing, so the first day is three days before today.
        const qint64 days = (receipts + perDay - 1) / perDay;
        QDate day = QDate::currentDate().addDays(-days);
        qint64 written = 0;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        while (written < receipts && error.isEmpty()) {
            day = day.addDays(1);
            // Each day gets 270 - 20 + 0..40, so 250 to 290 receipts. The count is cut to what
            // remains, so written stops at receipts.
            const int today = int(qMin<qint64>(perDay - 20 + random.below(41), receipts - written));
            for (int counter = 0; counter < today; ++counter) {
                sqlite3_stmt* s = insert.handle;
                sqlite3_reset(s);
                // 单号 is the day as yyMMdd with the day's counter appended, then bound as an
                // integer. Counter 7 adds one digit, counter 123 adds three.
                const QString number
                    = day.toString(QStringLiteral("yyMMdd")) + QString::number(counter);
                sqlite3_bind_int64(s, 1, number.toLongLong());
                const QString surname = QString::fromUtf8(random.pick(surnames));
                bindText(s, 2, personName(random, surname));
                bindText(s, 3, personName(random, surname));
                bindText(s, 4, personName(random, QString::fromUtf8(random.pick(surnames))));
                bindText(s, 5, random.chance(51) ? QStringLiteral("男") : QStringLiteral("女"));
                bindText(s, 6, day.addDays(-random.below(6 * 365)).toString(Qt::ISODate));
                // The receipts are spread in even steps over nine hours from 08:00, plus up to 59
                // seconds. With 270 that day the step is 32400 / 270 = 120 s, so counter 135 lands
                // at 12:30 plus that jitter.
                const int seconds = 8 * 3600 + counter * (9 * 3600 / today) + random.below(60);
                bindText(s, 7,
                    day.toString(Qt::ISODate) + u' '
                        + QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss")));
                qint64 total = 0;
                for (int category = 0; category < 15; ++category) {
                    const qint64 amount = amountFor(random, category);
                    if (amount == 0)
                        sqlite3_bind_null(s, 8 + category);
                    else
                        sqlite3_bind_int64(s, 8 + category, amount);
                    total += amount;
                }
                sqlite3_bind_int64(s, 23, total);
                if (sqlite3_step(s) != SQLITE_DONE) {
                    error = QString::fromUtf8(sqlite3_errmsg(db));
                    break;
                }
                ++written;
            }
            // On the first of each month the open batch is committed and a new transaction begins.
            // A later failure is rolled back only as far as that point.
            if (day.day() == 1) {
                sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr);
            }
        }
        sqlite3_exec(db, error.isEmpty() ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); ANALYZE;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return error;
}

} // namespace ChargeGenerator
