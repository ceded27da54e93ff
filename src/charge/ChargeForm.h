#pragma once

#include "ChargeModeRules.h"
#include "FeeCategories.h"

#include <array>

class FeeCategories;
class DateBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class RecordNavigator;

// The controls of the charge window and their places. The window's behaviour lives in fJM.
struct ChargeForm {
    void build(QWidget* window);
    // Gives every enabled category its label and amount box in the three-column grid,
    // in the fixed order, and hides the others. Each box's tool tip is its category's name.
    void layoutCategories(const FeeCategories& categories);
    // What the buttons and boxes offer in the window's state; navigatorCaption: the count
    // and place shown while browsing.
    void showScreen(const ChargeModeRules::Screen& screen, const QString& navigatorCaption);

    // Amount boxes take at most 12 characters as typed, so fifteen of them always add up
    // exactly; an amount stored longer (an old receipt brought over) is shown whole.
    static constexpr int amountLength = 12;

    QLabel* Label1 = nullptr;
    QLabel* lblTip = nullptr;
    QFrame* lblBack = nullptr;
    QLineEdit* txtBanHao = nullptr;
    QPushButton* cmdStart = nullptr;
    QLineEdit* txtMingCheng = nullptr;
    QLineEdit* txtFuqing = nullptr;
    QLineEdit* txtMuqing = nullptr;
    QComboBox* cboSex = nullptr;
    DateBox* dtpDate = nullptr;
    // In the fixed category order: txtYiMiao … txtQiTa, then txtItem(0) … txtItem(8).
    std::array<QLabel*, FeeCategories::count> categoryLabels {};
    std::array<QLineEdit*, FeeCategories::count> amountBoxes {};
    QLineEdit* txtSUM = nullptr;
    QLabel* lblSUM = nullptr;
    QLineEdit* txtZongJi = nullptr;
    RecordNavigator* dta = nullptr;
    QLineEdit* txtJiaoLai = nullptr;
    QLineEdit* txtZhaoShu = nullptr;
    QPushButton* cmdYiJu = nullptr;

    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdTongJi = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdQuery = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdList = nullptr;

private:
    QGridLayout* m_categoryGrid = nullptr;
};
