#pragma once

#include "ListPager.h"

class ColumnFitter;
class HiddenColumns;
class QTableWidget;

// Fills a window's own list with every row given, at once: the first field always, the
// others unless hidden, each column fitted by the window's fitter. False (and the list left
// without columns or rows) when there are no rows.
bool FillList(const QList<ListRow>& rows, const QList<ListColumn>& columns,
    const HiddenColumns& hidden, QTableWidget* lv, ColumnFitter& fitter);
