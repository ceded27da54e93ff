#pragma once

#include <QString>
#include <span>

// Pinyin codes of fee item names: the first letter of the pinyin syllable of every
// common Chinese character (the first level of GB2312, which that standard orders by
// pinyin), single-byte characters kept as they are, everything else left out.

struct PinyinSyllable {
    const char* syllable; // lower-case ASCII, ü written as v
    qint16 startCode; // code page 936 code of the first character read with it
};

// The 396 syllables in ascending order of their start codes.
std::span<const PinyinSyllable> PYTable();

// The syllable for one character code: the single-byte character itself for a code from
// 1 to 159,
// the syllable whose range holds a code from -20319 (啊) to -10247 (座), else empty.
QString GetPYSyllable(qint16 code);

// The pinyin code of a text: "乙肝疫苗10" gives "ygym10", "BCG卡介苗" gives "BCGkjm".
// A character that code page 936 cannot represent contributes nothing.
QString GetPYM(const QString& text);
