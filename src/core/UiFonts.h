#pragma once

#include <QString>

// Chinese faces for the whole program: a Simplified Chinese sans face for the windows,
// and installed faces standing in for the Windows font names that settings may hold
// (宋体 and friends), so no text is ever drawn as empty boxes.
namespace UiFonts {
void install();
// The installed face that stands for 宋体: a Song (Ming) face whose Latin characters are
// half as wide as Chinese ones, as in 宋体, so captions spaced with blanks keep their
// width; another Chinese face when that one is missing.
QString songFace();
} // namespace UiFonts
