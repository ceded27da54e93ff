#pragma once

#include "ChargeNavigator.h"
#include "ChargeSaver.h"
#include "ChargeTable.h"
#include "TestEnvironment.h"

// A desk in a test: receipts taken, edited and deleted by named operators at set moments
// of the test's day, through the record access the charge window uses. A step that fails
// stops the test program: the tests that expect failures call the classes themselves.
class CashDesk {
public:
    CashDesk() { env.ctx.counter.load(); }

    // A new receipt with a vaccine fee and an immunisation fee (in yuan).
    ChargeRecord take(const QString& operatorName, QTime at, qint64 vaccine, qint64 fee = 0,
        const QString& name = QStringLiteral("王小明"))
    {
        ChargeRecord record;
        record.number = env.ctx.counter.number();
        record.name = name;
        setAmounts(record, vaccine, fee);
        save(record, operatorName, at, ChargeSaver::Route::Save);
        return record;
    }

    // Changes a receipt's two fees, and keeps the edited record.
    void edit(
        ChargeRecord& record, const QString& operatorName, QTime at, qint64 vaccine, qint64 fee = 0)
    {
        setAmounts(record, vaccine, fee);
        save(record, operatorName, at, ChargeSaver::Route::ConfirmEdit);
    }

    void remove(const ChargeRecord& record, const QString& operatorName, QTime at)
    {
        env.clock.set(QDateTime(env.clock.today(), at));
        ChargeNavigator navigator(table);
        check(navigator.moveTo(record.rowId));
        check(navigator.removeCurrent(operatorName, env.clock.now()));
    }

    // A receipt as saved before the desk kept operators: no 收费员, and no trail.
    ChargeRecord oldReceipt(qint64 number, qint64 vaccine, const QString& name)
    {
        ChargeRecord record;
        record.number = number;
        record.name = name;
        record.chargedAt = env.clock.now().addDays(-3);
        setAmounts(record, vaccine, 0);
        check(table.insert(record));
        return record;
    }

    qint64 trailRows()
    {
        return env.value(QStringLiteral("SELECT count(*) FROM CaoZuoJiLu")).toLongLong();
    }

    static void setAmounts(ChargeRecord& record, qint64 vaccine, qint64 fee)
    {
        for (auto& amount : record.amounts)
            amount = Money();
        record.amounts[0] = Money::fromYuan(vaccine);
        record.amounts[1] = Money::fromYuan(fee);
        record.total = Money::fromYuan(vaccine + fee);
    }

    TestEnvironment env;
    ChargeTable table { env.db };
    ChargeSaver saver { table, env.ctx.counter };

private:
    void save(ChargeRecord& record, const QString& operatorName, QTime at, ChargeSaver::Route route)
    {
        env.clock.set(QDateTime(env.clock.today(), at));
        record.chargedAt = env.clock.now();
        check(saver.save(record, route, operatorName).error);
    }

    static void check(const DbError& error)
    {
        if (error.failed())
            qFatal("desk step failed: %s", qPrintable(error.text));
    }
};
