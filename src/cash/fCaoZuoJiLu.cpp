/*
 * Asks for a period and an operator, builds the change-trail list from them, checks that it holds
 * at least one row, and hands it to the list viewer. showEvent resets the choices each time the
 * dialog opens. cmdOk_Click reads them, trims both ends to the minute, and makes the end exclusive
 * one minute later.
 */
#include "fCaoZuoJiLu.h"

#include "AppContext.h"
#include "Clock.h"
#include "DialogButtons.h"
#include "FeeCategories.h"
#include "FormRow.h"
#include "OperatorChoice.h"
#include "Prompter.h"
#include "TrailListSource.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both ends of the period use this picker, which shows and edits to the minute.
QDateTimeEdit* periodPicker()
{
    auto* picker = new QDateTimeEdit;
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    picker->setCalendarPopup(true);
    return picker;
}

} // namespace

fCaoZuoJiLu::fCaoZuoJiLu(AppContext& ctx, QWidget* owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("fCaoZuoJiLu"));
    setWindowTitle(TrailListSource::title());
    auto* frame = new QGroupBox(QStringLiteral("选项"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    dtpTimeStart = addFormRow(form, periodPicker(), "dtpTimeStart", QStringLiteral("时间起:"));
    dtpEnd = addFormRow(form, periodPicker(), "dtpEnd", QStringLiteral("至:"));
    cboCZY = addFormRow(form, new QComboBox, "cboCZY", QStringLiteral("操作员:"));

    QHBoxLayout* buttons = okCancelButtons(this, cmdOk, cmdCanCel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    connect(cmdOk, &QPushButton::clicked, this, &fCaoZuoJiLu::cmdOk_Click);
    connect(cmdCanCel, &QPushButton::clicked, this, &QDialog::reject);
}

void fCaoZuoJiLu::showEvent(QShowEvent* event)
{
    // Each time it opens: every operator's changes of today, from its first minute to its
    // last.
    if (const DbError error = OperatorChoice::fill(cboCZY, m_ctx.db, {}); error.failed())
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
    const QDate today = m_ctx.clock.today();
    dtpTimeStart->setDateTime(today.startOfDay());
    // 23:59 is the last minute a picker shows; cmdOk_Click adds the minute after it, so the
    // default period runs up to the next midnight.
    dtpEnd->setDateTime(QDateTime(today, QTime(23, 59)));
    QDialog::showEvent(event);
}

void fCaoZuoJiLu::cmdOk_Click()
{
    // The pickers show minutes: the period ends after the last minute shown.
    const auto minute = [](QDateTime moment) {
        // Drops the seconds and milliseconds a picker may hold but does not show. For example,
        // 09:15:42 becomes 09:15:00.
        moment.setTime(QTime(moment.time().hour(), moment.time().minute()));
        return moment;
    };
    const Result<FeeCategories> categories = FeeCategories::load(m_ctx.db);
    DbError error = categories.error();
    // For 08:00 to 17:30 as shown, the rows searched run from 08:00 up to, but not including,
    // 17:31. When the categories cannot be loaded, FeeCategories::unnamed() lets make() still run,
    // but the error then skips hasRows and is shown instead.
    const ListSource source = TrailListSource::make(categories.valueOr(FeeCategories::unnamed()),
        minute(dtpTimeStart->dateTime()), minute(dtpEnd->dateTime()).addSecs(60),
        OperatorChoice::chosen(cboCZY));
    bool found = false;
    if (!error.failed()) {
        const auto rows = TrailListSource::hasRows(m_ctx.db, source);
        error = rows.error();
        found = rows.valueOr(false);
    }
    if (error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
        return;
    }
    if (!found) {
        m_ctx.prompter.message(QStringLiteral("没有找到资料!"), PromptIcon::Information);
        return;
    }
    // The dialog hides rather than closes before the list opens. With no list viewer in the
    // context, nothing opens.
    hide();
    if (m_ctx.lists)
        m_ctx.lists->openList(source, TrailListSource::title());
}
