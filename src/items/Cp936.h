#pragma once

#include <QtGlobal>
#include <optional>

// Character codes of code page 936 (Simplified Chinese, GBK), as the pinyin codes of
// fee items are made from them.
namespace Cp936 {

// The code of one character taken as a signed 16-bit number: a single-byte character
// gives its byte value, a double-byte one lead × 256 + trail − 65536 (啊 is -20319).
// nullopt for a character the code page cannot represent.
std::optional<qint16> codeOf(char32_t character);
// The character a single byte stands for ("€" for 128); nullopt for a byte that is not a
// character by itself.
std::optional<char32_t> characterOf(quint8 byte);

} // namespace Cp936
