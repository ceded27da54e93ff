#pragma once

#include <QString>

// Fills a JiMian.dat with made-up fee items for benchmarks: vaccines, medicines and
// services of many makers and sizes, numbered by kind (YM, YP, FW), with their pinyin
// codes, and filed under the fixed and the first extra categories.
namespace ItemGenerator {

// Creates the database first when the file is missing. Empty on success.
QString fill(const QString& path, int items, unsigned seed = 20081215);

} // namespace ItemGenerator
