#pragma once

#include "FeeCategories.h"
#include "FoundItemsModel.h"
#include "ItemSearch.h"
#include "JMHuaJiaForm.h"
#include "PricedLines.h"

#include <QDialog>
#include <QHash>
#include <optional>

class AppContext;
class QTreeWidgetItem;

// Prices a visit from the catalogue, from the keyboard: the operator types a number,
// pinyin letters or part of a name, and Enter searches, takes the price, the quantity
// and adds the line. 完成划价 (also Esc) hands back the totals per fee category. The
// lines stay from one showing to the next until the charge window starts a new charge.
class fJMHuaJia : public QDialog {
    Q_OBJECT
public:
    static const QString caption;
    static const QString lineTooLargeMessage;
    static const QString totalTooLargeMessage;

    explicit fJMHuaJia(AppContext& ctx, QWidget* parent = nullptr);

    // Shows the dialog modally: the fifteen category totals when the operator finishes,
    // nullopt when the operator leaves without finishing.
    std::optional<CategoryAmounts> price();
    void clearLines() { m_lines.clear(); }
    const PricedLines& lines() const { return m_lines; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTree();
    bool handleKeyPress(QObject* watched, QKeyEvent* event);
    void enterPressed();
    void search(const QString& text);
    void addLine();
    void keyReleasedInInput(int key);
    void FindForFill(QList<qint64> found);
    void showDropList();
    void placeDropList();
    int selectedEntry() const;
    void entrySelected(int row);
    void foundRowClicked(const QModelIndex& index);
    void DoFindTrv();
    void treeNodeClicked(QTreeWidgetItem* node);
    void cmdRemove_Click();
    void cmdOk_Click();
    void backToInput();
    void reportFailure(const DbError& error);

    AppContext& m_ctx;
    JMHuaJiaForm ui;
    ItemSearch m_search;
    FoundItemsModel m_found;
    PricedLines m_lines;
    FeeCategories m_categories;
    QHash<QString, QTreeWidgetItem*> m_firstNodeWithText;
    QTreeWidgetItem* m_highlighted = nullptr;
    std::optional<CategoryAmounts> m_result;
    bool m_inputMethodCommit = false;
};
