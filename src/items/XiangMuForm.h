#pragma once

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class QWidget;
class RecordNavigator;

// The controls of the fee item catalogue and their places; its behaviour lives in fXiangMu.
struct XiangMuForm {
    void build(QWidget* window);
    // The boxes bound to the fields of the current item, in field order.
    QList<QWidget*> editBoxes() const;

    QLabel* lblHeading = nullptr;
    QLineEdit* txtBanHao = nullptr;
    QLineEdit* txtMingCheng = nullptr;
    QLineEdit* txtPym = nullptr;
    QLineEdit* txtFeiYong = nullptr;
    QComboBox* cboDanWei = nullptr;
    QComboBox* cboFenLei = nullptr;
    QLineEdit* txtBeiZhu = nullptr;
    QTreeView* lvw = nullptr;
    RecordNavigator* dta = nullptr;

    QPushButton* cmdNew = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdFindBanHao = nullptr;
    QPushButton* cmdAll = nullptr;
    QPushButton* cmdList = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPreview = nullptr;
};
