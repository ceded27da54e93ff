#pragma once

#include <QList>
#include <QString>

class SettingsStore;

// Saved choices of a list's columns, kept in the settings (section "ListOut" of the
// program's own name): one entry per field position, "True" when the column is shown.
namespace ColumnSets {

// The name a list's choice is kept under: the name of a short source (a table such as
// "XiangMu"), otherwise the list's title.
QString listName(const QString& sourceName, const QString& title);

void save(SettingsStore& settings, const QString& listName, const QList<bool>& shown);
// The saved marks of the positions of `shown`: a position never saved is shown, one whose
// stored text is not a switch keeps its mark.
QList<bool> recall(const SettingsStore& settings, const QString& listName, QList<bool> shown);

} // namespace ColumnSets
