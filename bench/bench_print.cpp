// bench-print: the time a receipt takes in every layout, beside the printer driver's own
// time for the same page.
//   Engine_*    the same page straight through QPainter onto the PDF printer: the texts,
//               fonts and lines the layout draws, replayed without the program around them
//               (the floor the program's own time stands on);
//   DoPrint_*   from "Yes" to the finished document: the job, the settings, the layout and
//               the printer driver writing the page (to a PDF file, so no printer hardware
//               is timed);
//   Preview_*   one redraw of the preview paper, as when a margin arrow is held down;
//   Layout_*    the layout alone, on a surface that only records the calls.
#include "AppContext.h"
#include "Clock.h"
#include "Database.h"
#include "PainterSurface.h"
#include "PrintState.h"
#include "PrinterProvider.h"
#include "ProcessHeap.h"
#include "QuietPrompter.h"
#include "RecordingSurface.h"
#include "SettingKeys.h"
#include "SettingsStore.h"
#include "SoundPlayer.h"
#include "TblPrint.h"
#include "UiFonts.h"
#include "basPrint.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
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

// A layout and the print job that reaches it.
struct Case {
    const char* name;
    int mode;
    int style;
};

const Case cases[] = {
    { "Default", 1, 0 },
    { "Guangdong2003", 1, 2 },
    { "DatongOutpatient", 1, 9 },
    { "DatongInpatient", 2, 9 },
    { "HengyangSmall", 1, 10 },
    { "Tongxiang", 1, 12 },
    { "ShanghaiClinic", 1, 13 },
    { "Xinjiang", 1, 14 }, // five items: two pages
    { "DepositSlip", 3, 0 },
};

ReceiptContent receipt(int mode)
{
    const auto charge = { "2612125", "张小明", "捌拾伍元伍角整", "王会计", "", "", "疫苗款", "35.5",
        "计免金", "5.0", "其它", "3.0", "挂号费", "2.0", "体检费", "40.0" };
    const auto slip = { "Y0801", "ZY2008015", "500.00", "0", "张小明", "", "3-12", "", "伍佰元整",
        "王会计", "李出纳", "预交款项" };
    ReceiptContent content;
    for (const char* entry : mode == 1 || mode == 2 ? charge : slip)
        content.append(QString::fromUtf8(entry));
    return content;
}

TblPrint job(const Case& c, bool onPrinter)
{
    SettingKeys::printStyle.write(world->settings, QString::number(c.style));
    TblPrint job(world->ctx);
    job.cContent = receipt(c.mode);
    job.inpatient.sDepartment = QStringLiteral("内科");
    job.inpatient.dtInHospital = QDate(2008, 3, 1);
    world->state.dblTotal = Money::leading(u"85.5");
    job.iPrintMode = c.mode;
    job.bWithPrinter = onPrinter;
    return job;
}

void DoPrint(benchmark::State& state, Case c)
{
    for (auto _ : state)
        job(c, true).doPrint(0);
}

void Preview(benchmark::State& state, Case c)
{
    job(c, false).doPrint(0); // loads the settings without printing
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

RecordingSurface record(const Case& c)
{
    job(c, false).doPrint(0);
    RecordingSurface surface;
    world->state.oTarget = &surface;
    world->state.bWithPrinter = true; // every page, as on the printer
    basPrint::DoStylePrint(world->state);
    world->state.bWithPrinter = false;
    world->state.oTarget = nullptr;
    return surface;
}

void Layout(benchmark::State& state, Case c)
{
    job(c, false).doPrint(0);
    for (auto _ : state) {
        RecordingSurface surface;
        world->state.oTarget = &surface;
        basPrint::DoStylePrint(world->state);
        benchmark::DoNotOptimize(surface.texts.size());
    }
    world->state.oTarget = nullptr;
}

// The recorded page replayed straight onto the PDF printer: a font set only when it
// changes, each text at its baseline, each line, one page break per recorded one.
void Engine(benchmark::State& state, Case c)
{
    const RecordingSurface page = record(c);
    QPrinter* printer = world->printers.printer({});
    for (auto _ : state) {
        QPainter painter(printer);
        const double dpiX = printer->logicalDpiX() / 1440.0, dpiY = printer->logicalDpiY() / 1440.0;
        QString family;
        double size = 0;
        double ascent = 0;
        for (const auto& t : page.texts) {
            if (t.font != family || t.size != size) {
                family = t.font;
                size = t.size;
                QFont font;
                font.setFamilies(PainterSurface::familiesFor(family));
                font.setPointSizeF(qMax(0.5, size));
                painter.setFont(font);
                ascent = QFontMetricsF(font, printer).ascent();
            }
            painter.drawText(QPointF(t.x * dpiX, t.y * dpiY + ascent), t.text);
        }
        for (const auto& l : page.lines) {
            if (l.rectangle)
                painter.drawRect(
                    QRectF(QPointF(l.x1 * dpiX, l.y1 * dpiY), QPointF(l.x2 * dpiX, l.y2 * dpiY)));
            else
                painter.drawLine(
                    QPointF(l.x1 * dpiX, l.y1 * dpiY), QPointF(l.x2 * dpiX, l.y2 * dpiY));
        }
        for (int p = 0; p < page.pages; ++p)
            printer->newPage();
        painter.end();
    }
}

} // namespace

int main(int argc, char* argv[])
{
    ProcessHeap::keepFreedMemory(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    UiFonts::install();
    World w;
    world = &w;
    w.ctx.printState = &w.state;
    w.ctx.printers = &w.printers;
    w.ctx.sOperator = QStringLiteral("王会计");
    for (const Case& c : cases) {
        const QByteArray name(c.name);
        benchmark::RegisterBenchmark(("Engine_" + name).constData(), Engine, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("DoPrint_" + name).constData(), DoPrint, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Preview_" + name).constData(), Preview, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Layout_" + name).constData(), Layout, c)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
