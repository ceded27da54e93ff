#pragma once

#include "FeeCategories.h"

#include <QString>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

// The controls of the options dialog and their places; its behaviour lives in fOptions.
struct OptionsForm {
    static const QString serverBackUpText;

    void build(QWidget* window);
    // The data lives on a database server: its own backups serve, not the program's.
    void showServerBackUp();

    QTabWidget* tbsOptions = nullptr;
    std::array<QWidget*, 3> PicOptions {};

    // 系统设置
    QLineEdit* txtTitle = nullptr;
    QCheckBox* cekAutoBackUp = nullptr;
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdPath = nullptr;
    QSpinBox* spnKeep = nullptr;
    QSpinBox* spnCeiling = nullptr; // amounts above it are asked about on save
    QPushButton* cmdBackUp = nullptr;
    QPushButton* cmdRestore = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblServerBackUp = nullptr;
    QComboBox* cboShuJu = nullptr;
    QLabel* Label1 = nullptr;

    // 自定义档案项目
    QLabel* Label2 = nullptr;
    QListWidget* Lst = nullptr;
    QLabel* lblTip = nullptr;
    QLineEdit* txtReName = nullptr;

    // 项目显示
    std::array<QCheckBox*, FeeCategories::count> cek {};

    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void buildSystemPage(QWidget* page);
    void buildNamesPage(QWidget* page);
    void buildSwitchesPage(QWidget* page);
};
