#pragma once

#include "DbError.h"

#include <QMarginsF>
#include <QPageLayout>
#include <optional>

class Database;

// The page set-up of printed lists, kept per list title in table PrintSetup: paper,
// orientation and margins, as they were the last time that list was printed or previewed.
class PrintSetupTable {
public:
    explicit PrintSetupTable(Database& db)
        : m_db(db)
    {
    }

    std::optional<QPageLayout> load(const QString& title);
    DbError keep(const QString& title, const QPageLayout& layout);

private:
    Database& m_db;
};
