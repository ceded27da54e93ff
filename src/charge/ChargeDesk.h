#pragma once

#include "ChargeModeRules.h"
#include "ChargeNavigator.h"
#include "ChargeSaver.h"
#include "ChargeTable.h"
#include "Money.h"

#include <QString>
#include <functional>
#include <optional>

class AppContext;

// What the charge window's commands do to the stored charges, without widgets: the
// window's state (browsing, adding, editing), the charge shown, saving with its books,
// settling a failed save, deleting, finding and moving. It asks and tells through the
// prompter; the window moves the charge between its boxes and the desk.
class ChargeDesk {
public:
    using Mode = ChargeModeRules::Mode;

    explicit ChargeDesk(AppContext& ctx);

    // Opens the table at its last charge; a failure is told.
    void open();

    Mode mode() const { return m_mode; }
    // Entering a charge reads the amount ceiling afresh.
    void setMode(Mode mode);
    const std::optional<ChargeRecord>& current() const { return m_navigator.current(); }
    bool hasRows() const { return m_navigator.count() > 0; }
    QString navigatorCaption() const { return m_navigator.caption(); }
    // What the window offers now; while browsing, 修改 and 删除 only for a receipt the
    // operator may change.
    ChargeModeRules::Screen screen() const;
    Money ceiling() const { return m_ceiling; } // amounts above it are asked about on save
    const std::optional<Money>& runningTotal() const { return m_saver.runningTotal(); }

    // 新增: a new charge, with a save token of its own; a clock set back is told.
    void beginNew();
    // The charge on screen as it is written: the row of the receipt being edited, or the
    // save token of the new one.
    ChargeRecord identified(ChargeRecord record) const;

    enum class Begun { No, Refused, Yes };
    // 修改: the receipt as it stands now (another desk may have changed it since it was
    // shown) becomes the one edited. Refused when the operator may not change it.
    Begun beginEdit();

    enum class Written { No, Failed, Conflict, Saved };
    struct Write {
        Written written = Written::No;
        bool offerPrint = false;
    };
    // Writes the charge and keeps the books of the save. What went wrong is told, with
    // `number` as the box shows it; renumbered is given each number the charge moves to.
    // After a conflict the desk shows what the receipt holds now.
    Write write(ChargeRecord record, ChargeSaver::Route route, QString number,
        const std::function<void(const QString&)>& renumbered);

    // Before the charge being entered is given up (取消, or closing the window): a failed
    // save may have stored it after all. Shown: it was; showStored shows it, then the
    // operator is told. Keep: the charge stays on screen, because it cannot be told now
    // (the operator is told why; closing asks whether to close all the same) or the
    // operator does not want to close. GiveUp: it may go.
    enum class Pending { GiveUp, Shown, Keep };
    Pending settle(const std::function<void()>& showStored, bool closing);

    // 删除, asked about first (number: as the box shows it).
    Begun removeCurrent(const QString& number);
    // 定位: asks for the text when typed is empty. True when found and shown, false when not
    // (or while a charge is entered), nullopt when nothing was searched.
    std::optional<bool> find(const QString& typed);
    // The counter's start (初始单号) from the operator's answer. True when it was set.
    bool askStartNumber();

    // Another desk (or program) may have saved or deleted charges meanwhile.
    enum class Refreshed { Failed, Done, EmptinessChanged }; // the table became empty, or not
    Refreshed refresh();
    // Moves while browsing; a failure is told.
    void move(DbError (ChargeNavigator::*move)());

private:
    AppContext& m_ctx;
    ChargeTable m_table;
    ChargeNavigator m_navigator;
    ChargeSaver m_saver;
    Mode m_mode = Mode::Browse;
    Money m_ceiling;
    qint64 m_saveToken = 0; // of the new charge on screen, kept until it is stored
};
