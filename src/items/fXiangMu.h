#pragma once

#include "CatalogueRecords.h"
#include "ItemNumberPattern.h"
#include "XiangMuForm.h"

#include <QWidget>

class AppContext;

// The catalogue of fee items: one item at a time in its boxes, the loaded items beside
// them. The operator adds items with a proposed number and pinyin code (Enter walks the
// boxes), edits, deletes and locates them, lists them and prints one. It shows every
// item, or the items of one fee category when the charge window asks for one.
class fXiangMu : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Browse = 0, Adding = 1, Editing = 2 };

    static const QString caption;
    static const QString listTitle;

    // Loads every item when sQueryTag is empty, else the items of that category.
    fXiangMu(AppContext& ctx, const QString& sQueryTag, QWidget* parent = nullptr);
    ~fXiangMu() override;

    Mode mode() const { return m_mode; }
    // The charge window's category filter: the items of that category are loaded, unless
    // an item is being entered. An empty category keeps what is loaded.
    void showCategory(const QString& category);
    // Loads the items of category sQueryTag.
    void DoSetData();

    QString sQueryTag;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void doStatus(Mode mode);
    void SetEditEnabled(bool enabled);
    void ClearVisitMarks();
    bool CheckInput(bool bEdit);
    void GetsBH();
    void SetDtaCaption();
    bool FindBanHao(const QString& sFind);
    void DoCancelUpdate();

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdAll_Click();
    void cmdList_Click();
    void printCurrent(bool preview);

    void load(const QString& category);
    void showCurrent();
    void showItem(const FeeItem& item);
    void moveWith(void (CatalogueRecords::*move)());
    void listRowChanged(const QModelIndex& current);
    FeeItem itemFromBoxes() const;
    void proposeNumber();
    void storeCounter();
    bool handleKey(QObject* watched, QKeyEvent* event);
    void keepOnlyPriceCharacters(const QString& text);

    AppContext& m_ctx;
    CatalogueRecords m_records;
    XiangMuForm ui;
    Mode m_mode = Mode::Browse;
    bool bEditing = false;
    double XiangMuNum = 1;
    ItemNumberPattern m_numberPattern;
};
