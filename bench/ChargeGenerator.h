#pragma once

#include <QString>

// Fills a JiMian.dat with made-up receipts for benchmarks: about 270 a day, ending today,
// with realistic Chinese names and every one of the fifteen fee categories in use.
namespace ChargeGenerator {

// Creates the database first when the file is missing. Empty on success.
QString fill(const QString& path, qint64 receipts, unsigned seed = 20081215);

} // namespace ChargeGenerator
