#pragma once

class QLabel;
class QString;
class QTreeView;
class QWidget;

// Controls the catalogue and the pricing dialog build alike.
namespace FormParts {

// A label naming a control: the control takes the label's text as its accessible name.
QLabel* buddyLabel(QWidget* parent, const QString& text, QWidget* buddy);
// A list in report form: whole rows, one at a time, nothing edited in place.
QTreeView* listView(QWidget* parent, const char* name);

} // namespace FormParts
