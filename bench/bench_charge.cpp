// bench-charge LOCATION: the charge window's actions (opening, a move, 定位 by number and by
// name, a save) on the JiMian.dat in the folder LOCATION or on the server at postgresql://…:
// the records of each (what the window asks of the database) beside the engine's best plan
// (BenchWorld.h), and the whole action in the window, boxes refreshed (not painted).
#include "BenchSupport.h"
#include "BenchWorld.h"
#include "fJM.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using Bench::world;

void Open_Window(benchmark::State& state)
{
    for (auto _ : state) {
        fJM window(*world().ctx);
        benchmark::DoNotOptimize(&window);
    }
}

void Move_Window(benchmark::State& state)
{
    fJM window(*world().ctx);
    window.bFind(QString::number(world().middleNumber));
    auto* next = window.findChild<QToolButton*>(QStringLiteral("dtaNext"));
    auto* previous = window.findChild<QToolButton*>(QStringLiteral("dtaPrevious"));
    bool forward = true;
    for (auto _ : state) {
        (forward ? next : previous)->click();
        forward = !forward;
    }
}

void findWindow(benchmark::State& state, const QString& typed)
{
    fJM window(*world().ctx);
    for (auto _ : state)
        benchmark::DoNotOptimize(window.bFind(typed));
}

void FindNumber_Window(benchmark::State& state)
{
    findWindow(state, QString::number(world().middleNumber));
}

void FindName_Window(benchmark::State& state)
{
    findWindow(state, world().middleName);
}

void FindCommonPrefix_Window(benchmark::State& state)
{
    findWindow(state, world().commonPrefix);
}

void FindRarePrefix_Window(benchmark::State& state)
{
    findWindow(state, world().rarePrefix);
}

void FindLeadingWildcard_Window(benchmark::State& state)
{
    findWindow(state, world().leadingWildcard);
}

void Save_Window(benchmark::State& state)
{
    fJM window(*world().ctx);
    world().ctx->counter.setValue(700'000);
    auto* add = window.findChild<QPushButton*>(QStringLiteral("cmdNew"));
    auto* save = window.findChild<QPushButton*>(QStringLiteral("cmdSave"));
    auto* name = window.findChild<QLineEdit*>(QStringLiteral("txtMingCheng"));
    auto* vaccine = window.findChild<QLineEdit*>(QStringLiteral("txtYiMiao"));
    for (auto _ : state) {
        state.PauseTiming();
        add->click();
        name->setText(QStringLiteral("测试"));
        vaccine->setText(QStringLiteral("35.5"));
        state.ResumeTiming();
        save->click();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    return Bench::run(
        argc, argv, "bench-charge",
        [] {
            Bench::registerChargeTable();
            Bench::add("Open", "window", Open_Window);
            Bench::add("Move", "window", Move_Window);
            Bench::add("FindNumber", "window", FindNumber_Window);
            Bench::add("FindName", "window", FindName_Window);
            Bench::add("FindCommonPrefix", "window", FindCommonPrefix_Window);
            Bench::add("FindRarePrefix", "window", FindRarePrefix_Window);
            Bench::add("FindLeadingWildcard", "window", FindLeadingWildcard_Window);
            Bench::add("Save", "window", Save_Window);
        },
        [] {
            printf("memory: now %ld kB, peak %ld kB\n", residentKb("VmRSS:"),
                residentKb("VmHWM:"));
        });
}
