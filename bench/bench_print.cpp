// bench-print: the time a receipt takes, in the program's own code.
//   DoPrint_*   from "Yes" to the finished document: the job, the layout and the printer
//               driver writing the page (to a PDF file, so no printer hardware is timed);
//   Preview_*   one redraw of the preview paper, as when a margin arrow is held down;
//   Layout_*    the layout alone, on a surface that only records the calls.
#include "AppContext.h"
#include "Clock.h"
#include "Database.h"
#include "PainterSurface.h"
#include "PrintState.h"
#include "PrinterProvider.h"
#include "QuietPrompter.h"
#include "RecordingSurface.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "TblPrint.h"
#include "UiFonts.h"
#include "basPrint.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct World {
    QTemporaryDir dir;
    Database db;
    SettingsStore settings { dir.filePath(QStringLiteral("settings")) };
    SystemClock clock;
    QuietPrompter prompter;
    SilentSoundPlayer sound;
    PrintState state;
    PdfPrinters printers { dir.filePath(QStringLiteral("receipt.pdf")) };
    AppContext ctx { db, settings, clock, prompter, sound, dir.path() };
};

World* world = nullptr;

ReceiptContent receipt()
{
    ReceiptContent content;
    for (const char* entry : { "2612125", "张小明", "捌拾伍元伍角整", "王会计", "", "", "疫苗款",
             "35.5", "计免金", "5.0", "其它", "3.0", "挂号费", "2.0", "体检费", "40.0" })
        content.append(QString::fromUtf8(entry));
    return content;
}

void useStyle(int style)
{
    SettingKeys::printStyle.write(world->settings, QString::number(style));
}

void DoPrint(benchmark::State& state, int style)
{
    useStyle(style);
    for (auto _ : state) {
        TblPrint job(world->ctx);
        job.cContent = receipt();
        world->state.dblTotal = Money::leading(u"85.5");
        job.iPrintMode = 1;
        job.bWithPrinter = true;
        job.doPrint(0);
    }
}

void Preview(benchmark::State& state, int style)
{
    useStyle(style);
    TblPrint job(world->ctx);
    job.cContent = receipt();
    job.iPrintMode = 1;
    job.doPrint(0); // loads the settings without printing
    world->state.sngScale = 2.0 / 3.0;
    QImage paper(530, 750, QImage::Format_RGB32);
    for (auto _ : state) {
        paper.fill(Qt::white);
        PainterSurface surface(&paper);
        world->state.oTarget = &surface;
        basPrint::DoStylePrint(world->state);
        world->state.oTarget = nullptr;
    }
}

void Layout(benchmark::State& state, int style)
{
    world->state.cContent = receipt();
    world->state.iPrintMode = 1;
    world->state.PrintStyle = qint16(style);
    world->state.sngScale = 1;
    for (auto _ : state) {
        RecordingSurface surface;
        world->state.oTarget = &surface;
        basPrint::DoStylePrint(world->state);
        benchmark::DoNotOptimize(surface.texts.size());
    }
    world->state.oTarget = nullptr;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    UiFonts::install();
    World w;
    world = &w;
    w.ctx.printState = &w.state;
    w.ctx.printers = &w.printers;
    w.ctx.sOperator = QStringLiteral("王会计");
    for (auto [name, style] : { std::pair { "Default", 0 }, std::pair { "Guangdong2003", 2 } }) {
        benchmark::RegisterBenchmark((QByteArray("DoPrint_") + name).constData(), DoPrint, style)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((QByteArray("Preview_") + name).constData(), Preview, style)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((QByteArray("Layout_") + name).constData(), Layout, style)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
