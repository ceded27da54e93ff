/*
 * Converts single characters to and from code page 936 through iconv. Each direction keeps one
 * descriptor per thread for the thread's life. codeOf sends a character as four little-endian
 * UTF-32 bytes and reads back one or two bytes. characterOf sends one byte and accepts only a
 * single UTF-32 character in return.
 */
#include "Cp936.h"

#include <iconv.h>

namespace {

// One conversion descriptor for the thread, opened on first use.
class Converter {
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (isOpen())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as (iconv_t)-1.
    bool isOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts the bytes in; the count of bytes out, 0 when they do not convert.
    size_t convert(const char* in, size_t inSize, unsigned char (&out)[8])
    {
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = inSize;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        // Resets any shift state left over from an earlier conversion on this descriptor.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        // A conversion error, or input that was not fully consumed, counts as no conversion.
        if (!isOpen() || iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)
            || inLeft != 0)
            return 0;
        return sizeof out - outLeft;
    }

private:
    iconv_t m_cd;
};

} // namespace

namespace Cp936 {

std::optional<qint16> codeOf(char32_t character)
{
    thread_local Converter converter("CP936", "UTF-32LE");
    // Low byte first, to match UTF-32LE.
    const char in[4] = { char(character & 0xFF), char((character >> 8) & 0xFF),
        char((character >> 16) & 0xFF), char((character >> 24) & 0xFF) };
    unsigned char bytes[8];
    switch (converter.convert(in, sizeof in, bytes)) {
    case 1:
        return qint16(bytes[0]);
    case 2:
        // Two bytes become a signed value: B0 A1 gives 176 × 256 + 161 − 65536 = -20319.
        return qint16(bytes[0] * 256 + bytes[1] - 65536);
    default:
        return std::nullopt;
    }
}

std::optional<char32_t> characterOf(quint8 byte)
{
    thread_local Converter converter("UTF-32LE", "CP936");
    const char in[1] = { char(byte) };
    unsigned char out[8];
    // A byte counts as a character only when it yields exactly one 4-byte UTF-32 unit.
    if (converter.convert(in, 1, out) != 4)
        return std::nullopt;
    return char32_t(out[0] | out[1] << 8 | out[2] << 16 | char32_t(out[3]) << 24);
}

} // namespace Cp936
