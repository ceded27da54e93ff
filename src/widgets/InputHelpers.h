#pragma once

#include <QString>

class QKeyEvent;
class QObject;
class QPushButton;
class QWidget;

// The steps of the keyboard entry walk and the key filter of amount boxes. They work on
// text boxes, editable combo boxes and date boxes alike. A box is "visited" once its tag
// (the dynamic property "Tag") holds "T".

// A box that must not stay empty: when it is shown and empty, it gets defaultText (when
// given), its text selected and the focus, and the walk stops there (true).
bool FocusIfEmpty(QWidget* ctl, const QString& defaultText);

// A box the walk visits once: when it has no tag yet it gets defaultText (when given),
// its text selected and the focus, and the tag "T" (true).
bool FocusIfUnvisited(QWidget* ctl, const QString& defaultText);

// A stop of the walk: the box gets text (when given), its text selected and the focus (when
// enabled).
void FocusForEntry(QWidget* ctl, const QString& text);

// The character code to keep for a typed character, 0 to drop it. allowed is the set of
// characters besides backspace; empty means digits, "." and "。". Letters match without
// regard to case.
int FilterKey(int keyAscii, const QString& allowed);

// Full-width digits and the full-width point, as a Chinese input method types them in
// full-width mode, made the ASCII ones they stand for: a box that takes money shows the
// digits it counts.
QString withAsciiDigits(const QString& text);

// Tells the operator beside the box why what was typed was not taken (a beep and a tip under
// the box), without taking the focus away.
void refuseInput(QWidget* box, const QString& why);

// The tag of a box (empty when none) and a way to clear it.
QString tagOf(const QWidget* ctl);
void setTag(QWidget* ctl, const QString& tag);

// The keys of a window that enters records: Esc presses its Esc button (when usable);
// Enter presses a focused button itself, or else the button that walks and confirms.
// True when the key was taken.
bool HandleEntryKeys(
    QObject* watched, QKeyEvent* event, QPushButton* escButton, QPushButton* enterButton);

// Marks a box for the operator's eye, or takes the mark away: red text (an amount that went
// below zero), or a pale red background (a value that looks wrong). Either way it reads the
// same enabled or not.
enum class BoxMark { None, RedText, Doubtful };
void markBox(QWidget* box, BoxMark mark);
