/*
 * Runs the charge summary dialog. The operator picks a period, either set in two date-time pickers
 * or filled from a month, quarter or year option, and confirms. Confirming checks the period,
 * loads the fee categories, builds a charge list source filtered to charge dates within the
 * period, and asks PeriodTotals for the period's sums and per-day totals. The dialog then hides
 * itself, opens the list in the shared viewer with its first page and a closing totals row, and
 * shows the single chart window, which is created on first use and given the new period
 * afterwards. Each activation resets the pickers to today, except when coming back from its own
 * warning.
 */
#include "fTongJi.h"

#include "AppContext.h"
#include "ChargeListSource.h"
#include "Clock.h"
#include "DialogButtons.h"
#include "FeeCategories.h"
#include "ListWindows.h"
#include "PageWalker.h"
#include "PeriodTotals.h"
#include "Prompter.h"
#include "SqlDialect.h"
#include "fPView.h"
#include "fTongJiChart.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

fTongJi::fTongJi(AppContext& ctx, ListWindows& lists, QWidget* owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_ctx(ctx)
    , m_lists(lists)
{
    setObjectName(QStringLiteral("fTongJi"));
    setWindowTitle(QStringLiteral("收费汇总"));
    auto* frame = new QGroupBox(QStringLiteral("选项"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // Each radio button's id in the group is its index, which Options_Click receives and casts to
    // SummaryPeriod::Option.
    auto* group = new QButtonGroup(this);
    const QString captions[4] = { QStringLiteral("自定义"), QStringLiteral("本月"),
        QStringLiteral("本季"), QStringLiteral("本年") };
    auto* options = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        Options[i] = new QRadioButton(captions[i], frame);
        Options[i]->setObjectName(QStringLiteral("Options(%1)").arg(i));
        group->addButton(Options[i], i);
        options->addWidget(Options[i]);
    }
    // The first option starts checked.
    Options[0]->setChecked(true);
    auto picker = [&](const char* name, const QString& accessible) {
        auto* dtp = new QDateTimeEdit(frame);
        dtp->setObjectName(QLatin1String(name));
        // The pickers show no seconds, which is why cmdOk_Click rebuilds both times from hour and
        // minute only.
        dtp->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        dtp->setCalendarPopup(true);
        dtp->setAccessibleName(accessible);
        return dtp;
    };
    dtpTimeStart = picker("dtpTimeStart", QStringLiteral("时间起"));
    dtpEnd = picker("dtpEnd", QStringLiteral("至"));
    auto* start = new QLabel(QStringLiteral("时间起:"), frame);
    start->setObjectName(QStringLiteral("Label3"));
    start->setBuddy(dtpTimeStart);
    auto* end = new QLabel(QStringLiteral("至:"), frame);
    end->setObjectName(QStringLiteral("Label4"));
    end->setBuddy(dtpEnd);
    auto* grid = new QGridLayout(frame);
    grid->addLayout(options, 0, 0, 1, 2);
    grid->addWidget(start, 1, 0);
    grid->addWidget(dtpTimeStart, 1, 1);
    grid->addWidget(end, 2, 0);
    grid->addWidget(dtpEnd, 2, 1);

    QHBoxLayout* buttons = okCancelButtons(this, cmdOk, cmdCanCel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(group, &QButtonGroup::idClicked, this, &fTongJi::Options_Click);
    connect(cmdOk, &QPushButton::clicked, this, &fTongJi::cmdOk_Click);
    // 取消 and Esc close the dialog for good; 确定 only hides it.
    connect(cmdCanCel, &QPushButton::clicked, this, &QDialog::reject);
    setAttribute(Qt::WA_DeleteOnClose);
    // The fixed size is the layout's size hint, widened to at least 380 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
    if (owner)
        move(owner->geometry().center() - rect().center());
}

bool fTongJi::event(QEvent* event)
{
    // Every activation starts from today 00:00 to now, whatever option is marked.
    if (event->type() == QEvent::Hide)
        m_backFromWarning = false;
    // std::exchange reads and clears the flag in one step, so only the first activation after the
    // warning keeps the pickers.
    if (event->type() == QEvent::WindowActivate && std::exchange(m_backFromWarning, false))
        return QDialog::event(event);
    if (event->type() == QEvent::WindowActivate) {
        // The start is today at 00:00 and the end is the clock's current time.
        dtpTimeStart->setDateTime(QDateTime(m_ctx.clock.today(), QTime(0, 0)));
        dtpEnd->setDateTime(m_ctx.clock.now());
    }
    return QDialog::event(event);
}

// When SummaryPeriod gives no period for the option, the pickers keep their present values.
void fTongJi::Options_Click(int index)
{
    const auto period = SummaryPeriod::of(SummaryPeriod::Option(index), m_ctx.clock.today());
    if (!period)
        return;
    dtpTimeStart->setDateTime(period->start);
    dtpEnd->setDateTime(period->end);
}

void fTongJi::cmdOk_Click()
{
    // The pickers show minutes: the period takes in every second of its last minute.
    const QDateTime start(
        dtpTimeStart->date(), QTime(dtpTimeStart->time().hour(), dtpTimeStart->time().minute()));
    const QDateTime end
        = QDateTime(dtpEnd->date(), QTime(dtpEnd->time().hour(), dtpEnd->time().minute()))
              .addSecs(59);
    // Equal picker values pass, since the end is 59 seconds later; only a start after the end is
    // refused.
    if (start > end) {
        // The flag is set only while the dialog is visible, because otherwise no activation of
        // this dialog follows the message.
        m_backFromWarning = isVisible();
        m_ctx.prompter.message(
            QStringLiteral("开始时间晚于结束时间，请重新选择！"), PromptIcon::Warning);
        return;
    }
    const Result<FeeCategories> categories = FeeCategories::load(m_ctx.db);
    if (categories.failed()) {
        m_ctx.prompter.message(categories.error().text, PromptIcon::Critical);
        return;
    }
    // The dialog hides only after the checks that can stop early; any error shown after this point
    // appears with the dialog already hidden.
    hide();
    // Both ends of the period go in as bound parameters, and both comparisons include their end.
    ListSource source
        = ChargeListSource::make(*categories, QStringLiteral("收费日期 >= ? AND 收费日期 <= ?"),
            { SqlDialect::dateTimeText(start), SqlDialect::dateTimeText(end) },
            { { QStringLiteral("收费日期"), false } });
    source.neverEmpty << QStringLiteral("收费日期");
    // The period's totals count its receipts: the list is not counted again.
    PeriodTotals totals(m_ctx.db, start, end);
    PeriodTotals::Sums sums;
    if (const DbError error = totals.sums(sums); error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
        return;
    }
    // An empty period returns quietly, leaving the dialog hidden and opening no list or chart.
    if (sums.receipts == 0)
        return; // a period without charges shows nothing
    source.knownCount = sums.receipts;

    fPView& viewer = m_lists.viewer();
    // The pager is built from the source and owned here until it is moved into openList.
    auto pager = std::make_unique<ListPager>(m_ctx.db, source);
    StartRows firstPage;
    // The first page is read before any list window opens, so a failing read stops with nothing
    // opened.
    if (const DbError error = viewer.openWithFirstPage(*pager, firstPage); error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
        return;
    }
    m_lists.openList(std::move(pager), QStringLiteral("收费汇总表"), &firstPage);
    viewer.TongJi();
    // The closing row is built from the source's columns and the period sums read above.
    viewer.setClosingRow(PeriodTotals::closingRow(source.columns, sums));

    QList<PeriodTotals::Day> days;
    // The per-day totals are read after the list is open; if the read fails, the list stays open
    // and the chart is not touched.
    if (const DbError error = totals.days(days); error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
        return;
    }
    // One chart window, showing the latest period asked for.
    if (m_chart) {
        m_chart->setPeriod(start, end, days);
    } else {
        // The chart is parented to this dialog's owner, not to the dialog, so closing and deleting
        // the dialog does not take the chart with it.
        m_chart = new fTongJiChart(m_ctx, m_lists.printer(), start, end, days, parentWidget());
    }
    m_chart->show();
    m_chart->raise();
}
