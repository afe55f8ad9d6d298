#include "text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace vorlan::db::text {
namespace {

// Decodes one code point; invalid bytes are taken as single Latin-1 characters.
char32_t decode(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
    if (b < 0x80) { ++i; return b; }
    if ((b & 0xE0) == 0xC0 && cont(1)) {
        char32_t c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        i += 2; return c;
    }
    if ((b & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        char32_t c = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                     (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        i += 3; return c;
    }
    if ((b & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        char32_t c = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                     ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
        i += 4; return c;
    }
    ++i;
    return b;
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Whether the byte at i is one that continues a character (10xxxxxx); false past the end.
bool continua(std::string_view s, std::size_t i) {
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// How many bytes the two texts share from their start, eight at a time where the machine allows.
std::size_t comunes(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; k + 8 <= n; k += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, a.data() + k, 8);
            std::memcpy(&y, b.data() + k, 8);
            if (x != y) return k + static_cast<std::size_t>(std::countr_zero(x ^ y)) / 8;
        }
    }
    while (k < n && a[k] == b[k]) ++k;
    return k;
}

char32_t toUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    return c;
}

char32_t toLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

template <class F>
std::string mapChars(std::string_view s, F f) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) encode(f(decode(s, i)), out);
    return out;
}

// Byte offset of the character with 0-based index n (s.size() when beyond).
std::size_t offsetOf(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    while (n > 0 && i < s.size()) { decode(s, i); --n; }
    return i;
}

} // namespace

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) decode(s, i);
    return n;
}

std::string mid(std::string_view s, std::size_t start1, std::size_t count) {
    if (start1 == 0) start1 = 1;
    std::size_t b = offsetOf(s, start1 - 1);
    if (count == std::string::npos) return std::string(s.substr(b));
    std::size_t e = b + offsetOf(s.substr(b), count);
    return std::string(s.substr(b, e - b));
}

std::string left(std::string_view s, std::size_t count) { return std::string(s.substr(0, offsetOf(s, count))); }

std::string right(std::string_view s, std::size_t count) {
    std::size_t n = length(s);
    return count >= n ? std::string(s) : std::string(s.substr(offsetOf(s, n - count)));
}

std::string upper(std::string_view s) {
    // Plain ASCII (the usual case of codes and keys) is upper-cased byte by byte, without decoding.
    std::string out(s);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) return mapChars(s, toUpper);
        if (u >= 'a' && u <= 'z') c = static_cast<char>(u - 32);
    }
    return out;
}
std::string lower(std::string_view s) { return mapChars(s, toLower); }

std::string ltrim(std::string_view s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}
std::string rtrim(std::string_view s) {
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}
std::string_view trimmed(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}
std::string trim(std::string_view s) { return std::string(trimmed(s)); }

std::string padRight(std::string_view s, std::size_t width, char fill) {
    std::size_t n = length(s);
    std::string out(s);
    if (n < width) out.append(width - n, fill);
    return out;
}

std::string padLeft(std::string_view s, std::size_t width, char fill) {
    std::size_t n = length(s);
    return n < width ? std::string(width - n, fill) + std::string(s) : std::string(s);
}

bool equalsNoCase(std::string_view a, std::string_view b) { return compareJet(a, b) == 0; }

std::string claveJet(std::string_view s) { return upper(rtrim(s)); }

int compareJet(std::string_view a, std::string_view b) {
    std::size_t ea = a.size(), eb = b.size();
    while (ea > 0 && a[ea - 1] == ' ') --ea;
    while (eb > 0 && b[eb - 1] == ' ') --eb;
    a = a.substr(0, ea);
    b = b.substr(0, eb);
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // The bytes the two texts share from here on are the same characters: they are passed
        // over whole, back to where a character begins in both texts (a byte that continues a
        // character may make one with the bytes before it).
        std::size_t desde = comunes(a.substr(i), b.substr(j));
        while (desde > 0 && (continua(a, i + desde) || continua(b, j + desde))) --desde;
        i += desde;
        j += desde;
        if (i == a.size() || j == b.size()) break;
        // Two ASCII characters (the usual case of codes and keys) compared without decoding.
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
        if ((x | y) < 0x80) {
            const char32_t ux = toUpper(x), uy = toUpper(y);
            if (ux != uy) return ux < uy ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        char32_t ca = toUpper(decode(a, i));
        char32_t cb = toUpper(decode(b, j));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

} // namespace vorlan::db::text
