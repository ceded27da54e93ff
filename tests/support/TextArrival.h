#pragma once

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMetaType>
#include <QTest>

// The ways text reaches a box: typed keys (ASCII only, as QTest types them), an input
// method's committed text, or a paste from the clipboard.
enum class Arrives { Keys, InputMethod, Paste };
Q_DECLARE_METATYPE(Arrives)

inline void deliver(QWidget* box, Arrives how, const QString& text)
{
    switch (how) {
    case Arrives::Keys:
        QTest::keyClicks(box, text);
        break;
    case Arrives::InputMethod: {
        QInputMethodEvent committed;
        committed.setCommitString(text);
        QApplication::sendEvent(box, &committed);
        break;
    }
    case Arrives::Paste:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    }
}
