#pragma once

#include <QHBoxLayout>
#include <QPushButton>

// The 确 定 / 取 消 pair at the foot of a period dialog, to the right: Enter presses 确定.
inline QHBoxLayout* okCancelButtons(QWidget* dialog, QPushButton*& cmdOk, QPushButton*& cmdCanCel)
{
    cmdOk = new QPushButton(QStringLiteral("确 定 &O"), dialog);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCanCel = new QPushButton(QStringLiteral("取 消 &C"), dialog);
    cmdCanCel->setObjectName(QStringLiteral("cmdCanCel"));
    cmdCanCel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCanCel);
    return buttons;
}
