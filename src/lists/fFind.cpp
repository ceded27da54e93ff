/*
 * Searches charge receipts: the fields make a ChargeSearchInput, and the two search buttons turn
 * it into a fuzzy or an exact ListSource. search reads the hits through a ListPager, shows up to
 * the window's own limit in LV and hands longer results to the list viewer through ListWindows,
 * keeping the last search's pager in m_found for cmdView. Enter in the number or name box runs the
 * exact search, Escape closes the window, and a double click on a hit asks the main windows to
 * locate that receipt.
 */
#include "fFind.h"

#include "AppContext.h"
#include "Clock.h"
#include "ColumnFitter.h"
#include "Database.h"
#include "FeeCategories.h"
#include "FormHelpers.h"
#include "FrozenColumns.h"
#include "HiddenColumns.h"
#include "ListPageModel.h"
#include "ListPager.h"
#include "ListWindows.h"
#include "Prompter.h"
#include "fPView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLineEdit* searchBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(200);
    return box;
}

QLabel* blueLabel(const QString& text, QWidget* buddy)
{
    // The label lives with its field, and the field's accessible name is the label text without
    // spaces, so "单 号" becomes "单号".
    auto* label = new QLabel(text, buddy->parentWidget());
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10.5);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #0000c0"));
    label->setBuddy(buddy);
    QString name = text;
    buddy->setAccessibleName(name.remove(u' '));
    return label;
}

} // namespace

fFind::fFind(AppContext& ctx, ListWindows& lists, QWidget* parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_lists(lists)
{
    setObjectName(QStringLiteral("fFind"));
    setWindowTitle(QStringLiteral("单据查询"));

    tbsOptions = new QTabBar(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    tbsOptions->addTab(QStringLiteral("在所有单据中查找"));
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("PicOptions(0)"));
    page->setAutoFillBackground(true);

    txtBanHao = searchBox(page, "txtBanHao");
    txtName = searchBox(page, "txtName");
    txtFaName = searchBox(page, "txtFaName");
    cboSex = new QComboBox(page);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    cboSex->setEditable(true);
    cboSex->addItems({ QStringLiteral("男"), QStringLiteral("女") });
    // Editable with no current item, so the sex starts empty and text typed into it is never added
    // as an item.
    cboSex->setCurrentIndex(-1);
    cboSex->setInsertPolicy(QComboBox::NoInsert);
    Check1 = new QCheckBox(QStringLiteral("收费日期:"), page);
    Check1->setObjectName(QStringLiteral("Check1"));
    const QDateTime morning(m_ctx.clock.today(), QTime(0, 0));
    // Each picker is built disabled; Check1_Click turns both on, and a click on the tab bar turns
    // them off again.
    auto picker = [&](const char* name) {
        auto* dtp = new QDateTimeEdit(morning, page);
        dtp->setObjectName(QLatin1String(name));
        dtp->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        dtp->setCalendarPopup(true);
        dtp->setEnabled(false);
        return dtp;
    };
    dtp1 = picker("dtp1"); // from today's first minute until the operator says otherwise
    dtp2 = picker("dtp2");
    dtp1->setAccessibleName(QStringLiteral("收费日期起"));
    dtp2->setAccessibleName(QStringLiteral("收费日期至"));
    auto* to = new QLabel(QStringLiteral("至"), page);
    to->setObjectName(QStringLiteral("Label7"));

    auto* fields = new QGridLayout(page);
    fields->addWidget(blueLabel(QStringLiteral("单 号"), txtBanHao), 0, 0);
    fields->addWidget(txtBanHao, 0, 1);
    fields->addWidget(blueLabel(QStringLiteral("姓 名"), txtName), 0, 2);
    fields->addWidget(txtName, 0, 3);
    fields->addWidget(blueLabel(QStringLiteral("父亲姓名"), txtFaName), 1, 0);
    fields->addWidget(txtFaName, 1, 1);
    fields->addWidget(blueLabel(QStringLiteral("性 别"), cboSex), 1, 2);
    fields->addWidget(cboSex, 1, 3);
    auto* dates = new QHBoxLayout;
    dates->addWidget(Check1);
    dates->addWidget(dtp1);
    dates->addWidget(to);
    dates->addWidget(dtp2);
    dates->addStretch();
    fields->addLayout(dates, 2, 0, 1, 4);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32));
    // No button is an auto default, so Enter in a field presses none of them; eventFilter handles
    // Enter instead.
    cmdFind = button(this, "cmdFind", QStringLiteral("精确查找(&F)"),
        { .tip = QStringLiteral("开始查找符合条件的记录"), .autoDefault = false });
    cmdBeginFind = button(this, "cmdBeginFind", QStringLiteral("开始查找(&F)"),
        { .tip = QStringLiteral("开始查找符合条件的记录"), .autoDefault = false });
    cmdKong = button(this, "cmdKong", QStringLiteral("全部清空(&L)"),
        { .tip = QStringLiteral("清空所有文本"), .autoDefault = false });
    cmdView = button(this, "cmdView", QStringLiteral("查 看(&V)"),
        { .tip = QStringLiteral("大窗口查看所查找的图书。"), .autoDefault = false });
    Command1 = button(this, "Command1", QStringLiteral("关  闭(&C)"),
        { .tip = QStringLiteral("关闭此对话框"), .autoDefault = false });
    // Viewing needs a search first: search turns this on once it has built a source.
    cmdView->setEnabled(false);
    Label2 = new QLabel(
        QStringLiteral("   提示:当找到的记录数超过1000条时，系统将自动打开大窗口以方便查看。"),
        this);
    Label2->setObjectName(QStringLiteral("Label2"));

    m_hits = new ListPageModel(this);
    LV = new QTableView(this);
    LV->setObjectName(QStringLiteral("LV"));
    LV->setModel(m_hits);
    m_fitter = std::make_unique<ColumnFitter>(LV);
    LV->setAccessibleName(QStringLiteral("查找结果"));
    LV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV->setSelectionMode(QAbstractItemView::SingleSelection);
    LV->verticalHeader()->hide();
    LV->setAlternatingRowColors(true);
    LV->setItemDelegate(new WholeCellDelegate(LV));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(image, 0, Qt::AlignHCenter);
    for (QPushButton* b : { cmdFind, cmdBeginFind, cmdKong, cmdView, Command1 })
        buttons->addWidget(b);
    buttons->addStretch();
    auto* tabs = new QVBoxLayout;
    tabs->setSpacing(0);
    tabs->addWidget(tbsOptions);
    tabs->addWidget(page);
    auto* top = new QHBoxLayout;
    top->addLayout(tabs, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Label2);
    layout->addWidget(LV, 1);

    connect(cmdFind, &QPushButton::clicked, this, &fFind::cmdFind_Click);
    connect(cmdBeginFind, &QPushButton::clicked, this, &fFind::cmdBeginFind_Click);
    connect(cmdKong, &QPushButton::clicked, this, &fFind::cmdKong_Click);
    connect(cmdView, &QPushButton::clicked, this, &fFind::cmdView_Click);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(Check1, &QCheckBox::clicked, this, &fFind::Check1_Click);
    // The strip has one tab, so a click on it turns the pickers off.
    connect(tbsOptions, &QTabBar::tabBarClicked, this, [this] {
        dtp1->setEnabled(false);
        dtp2->setEnabled(false);
    });
    connect(LV, &QTableView::doubleClicked, this, &fFind::LV_DblClick);
    // The window opens ready for a receipt number to be typed.
    setFocusProxy(txtBanHao);
    // The filter goes on every child made so far, so Escape and Enter typed in the fields reach
    // eventFilter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Closing through Command1 or Escape deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
}

fFind::~fFind() = default;

ChargeSearchInput fFind::input() const
{
    // A snapshot of the fields at the time of the call; the search lambdas call it again when they
    // run.
    ChargeSearchInput in;
    in.number = txtBanHao->text();
    in.name = txtName->text();
    in.father = txtFaName->text();
    in.sex = cboSex->currentText();
    in.useDates = Check1->isChecked();
    in.from = dtp1->dateTime();
    in.to = dtp2->dateTime();
    return in;
}

void fFind::cmdBeginFind_Click()
{
    // The fuzzy search checks the period with false, the exact one with true; a backwards period
    // stops before anything is read.
    if (ChargeSearch::periodIsBackwards(input(), false)) {
        m_ctx.prompter.message(
            QStringLiteral("收费日期的开始时间晚于结束时间，请重新选择！"), PromptIcon::Warning);
        return;
    }
    search([this](const FeeCategories& categories) {
        return ChargeSearch::fuzzy(m_ctx.db, categories, input());
    });
}

void fFind::cmdFind_Click()
{
    if (ChargeSearch::periodIsBackwards(input(), true)) {
        m_ctx.prompter.message(
            QStringLiteral("收费日期的开始时间晚于结束时间，请重新选择！"), PromptIcon::Warning);
        return;
    }
    search([this](const FeeCategories& categories) {
        return ChargeSearch::exact(m_ctx.db, categories, input());
    });
}

DbError fFind::readHits(ListPager& pager, QList<ListRow>& rows, bool& more)
{
    // For example, 60 hits come back whole from the first read with more false, and no count is
    // made.
    constexpr int firstLook = 100;
    DbError error = pager.openWithFirst(firstLook, rows, &more);
    if (error.failed() || !more)
        return error;
    // Only a longer list is counted; when the count fits the window's own limit, its rows are read
    // again up to that limit and more is cleared, so the caller shows them here.
    error = pager.countRows();
    if (!error.failed() && pager.count() <= ownListLimit) {
        error = pager.first(ownListLimit, rows, &more);
        more = false;
    }
    // Otherwise rows keep the first 100 and more stays true, or the count's error is returned.
    return error;
}

void fFind::search(const std::function<ListSource(const FeeCategories&)>& sourceOf)
{
    // A list that fits a page is read at once, without counting it; a longer one is
    // counted, then read into the window's own list when it takes it all. The count and
    // the rows come from one state of the database; nothing is shown before that read ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::optional<ListSource> source;
    std::unique_ptr<ListPager> pager;
    QList<ListRow> rows;
    bool more = false;
    DbError error;
    // The fee categories are loaded on the first search only and then kept; a failed load leaves
    // no source and is reported below.
    if (!m_categories) {
        Result<FeeCategories> loaded = FeeCategories::load(m_ctx.db);
        if (loaded.failed())
            error = loaded.error();
        else
            m_categories = std::move(loaded).value();
    }
    if (m_categories) {
        Database::SharedRead together(m_ctx.db);
        source = sourceOf(*m_categories);
        pager = std::make_unique<ListPager>(m_ctx.db, *source);
        error = readHits(*pager, rows, more);
    }
    // The wait cursor is removed before any message box, on every path.
    QApplication::restoreOverrideCursor();
    // The view button comes on whenever a source was built, even when reading it then failed.
    if (source)
        cmdView->setEnabled(true);
    if (error.failed()) {
        m_ctx.prompter.message(error.text, PromptIcon::Critical);
        return;
    }
    // A copy of the pager is kept for cmdView before the pager itself may be moved into the list
    // viewer below.
    m_found = std::make_unique<ListPager>(*pager);
    if (rows.isEmpty()) {
        // No hits also empties the table of the previous search.
        clearHits();
        m_ctx.prompter.message(QStringLiteral("没有找到资料!"), PromptIcon::Information);
        return;
    }
    if (!more) {
        showHits(rows, source->columns);
        return;
    }
    // More than the window's own list takes: the list viewer pages through them.
    const StartRows start { rows, more };
    m_lists.openList(std::move(pager), QStringLiteral("计免凭证单据查询"), &start);
}

void fFind::cmdKong_Click()
{
    // Only the three text boxes and the hits are cleared; the sex, the date check and the pickers
    // keep their values.
    txtBanHao->clear();
    txtName->clear();
    txtFaName->clear();
    clearHits();
    txtBanHao->setFocus();
}

void fFind::showHits(const QList<ListRow>& rows, const QList<ListColumn>& columns)
{
    // The columns the viewer shows, and the receipt number always: a double click goes to it.
    HiddenColumns shown = m_lists.hiddenColumns();
    // Column 0 holds the receipt number that LV_DblClick reads, so it is shown even when the
    // viewer hides it.
    shown.setHidden(0, false);
    m_hits->setColumns(columns, shown);
    m_hits->setRows(rows);
    // Each column as wide as its title and its widest texts (those with the most
    // characters stand for the rest).
    for (int column = 0; column < m_hits->columnCount(); ++column)
        LV->setColumnWidth(column, m_fitter->width(column, m_hits->widthCandidates(column).rows));
}

void fFind::clearHits()
{
    // With no columns set, the table shows nothing; m_found is left as it is.
    m_hits->setColumns({}, HiddenColumns());
}

void fFind::cmdView_Click()
{
    // Each search allows one view: the button stays off until the next search turns it on.
    cmdView->setEnabled(false);
    if (!m_found)
        return;
    // The viewer owns a fresh copy, so m_found itself is not handed over.
    m_lists.showList(std::make_unique<ListPager>(*m_found), QStringLiteral("查询结果"), true);
}

void fFind::Check1_Click()
{
    dtp1->setEnabled(Check1->isChecked());
    // The second picker follows the first, so both are on or off together.
    dtp2->setEnabled(dtp1->isEnabled());
}

void fFind::LV_DblClick()
{
    const int row = LV->currentIndex().row();
    // A click below the rows, or a context with no locate handler, does nothing.
    if (row < 0 || row >= m_hits->pageRowCount() || !m_ctx.windows.locateCharge)
        return;
    m_ctx.windows.locateCharge(m_hits->text(row, 0));
}

bool fFind::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Escape from any filtered widget closes the window as the close button would.
        if (key == Qt::Key_Escape) {
            Command1->click();
            // Returning true consumes the key, so the field itself never receives it.
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter searches by exactly one of 单号 and 姓名: the other is emptied first.
            if (watched == txtBanHao) {
                txtName->clear();
                cmdFind->click();
                return true;
            }
            if (watched == txtName) {
                txtBanHao->clear();
                cmdFind->click();
                return true;
            }
        }
    }
    // Other keys and events, Enter in any other field included, are handled as usual.
    return QWidget::eventFilter(watched, event);
}
