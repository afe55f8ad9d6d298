#include "files/windows1252.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <vector>

namespace vorlan::files {

namespace {

// The code points of 0x80 to 0x9F; 0 where the code page defines nothing.
constexpr std::array<char32_t, 32> kAlto = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a code point, or -1 when the code page has none.
int byteDe(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kAlto.size(); ++i)
        if (kAlto[i] != 0 && kAlto[i] == c) return static_cast<int>(0x80 + i);
    return -1;
}

// The ASCII form of the quotes, dashes and spaces the code page lacks; 0 for any other.
char ascii(char32_t c) {
    switch (c) {
    case 0x201B: case 0x2032: case 0x02BC: case 0x02B9: case 0xFF07: return '\'';
    case 0x201F: case 0x2033: case 0x02BA: case 0xFF02: return '"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2015: case 0x2043: case 0x2212: case 0xFE63: case 0xFF0D:
        return '-';
    case 0x202F: case 0x205F: case 0x3000: return ' ';
    default: break;
    }
    if (c >= 0x2000 && c <= 0x200A) return ' ';
    return 0;
}

// Decomposes a letter and keeps it without its marks; empty when the character is no letter
// (the stroke of "≠" is no accent) or some part of it is still outside the code page.
std::string sinAcentos(char32_t c) {
    const QString d = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    const QList<uint> partes = d.toUcs4();
    if (partes.isEmpty() || !QChar::isLetter(partes.front())) return {};
    std::string r;
    for (char32_t p : partes) {
        const auto cat = QChar::category(p);
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing) continue;
        const int b = byteDe(p);
        if (b < 0) return {};
        r += static_cast<char>(b);
    }
    return r;
}

constexpr char32_t kInvalido = 0xFFFFFFFF;

// The next code point of UTF-8 text at `i`, advancing it; kInvalido for an invalid sequence: a
// stray or cut sequence, an overlong form (C0 BC for "<", C1 BC for "|"), a surrogate or a value
// past U+10FFFF. An overlong form is never read as the character it spells, so no separator or
// line break slips past the field cleaning that way.
char32_t siguiente(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int n = 0;
    char32_t c = 0;
    char32_t minimo = 0;
    if ((b0 & 0xE0) == 0xC0) { n = 1; c = b0 & 0x1F; minimo = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { n = 2; c = b0 & 0x0F; minimo = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { n = 3; c = b0 & 0x07; minimo = 0x10000; }
    else return kInvalido;
    for (int k = 0; k < n; ++k) {
        if (i >= s.size()) return kInvalido;
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return kInvalido;
        c = (c << 6) | (b & 0x3F);
        ++i;
    }
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kInvalido;
    return c;
}

// One code point to the code page: its byte, its ASCII form or its letter without marks;
// otherwise "?", counted.
void agregarCodigo(std::string& destino, char32_t c, std::int64_t& sin) {
    if (const int b = byteDe(c); b >= 0) {
        destino += static_cast<char>(b);
        return;
    }
    if (const char a = ascii(c)) {
        destino += a;
        return;
    }
    if (std::string s = sinAcentos(c); !s.empty()) {
        destino += s;
        return;
    }
    destino += '?';
    ++sin;
}

void agregarUtf8(std::string& r, char32_t c) {
    if (c < 0x80) {
        r += static_cast<char>(c);
    } else if (c < 0x800) {
        r += static_cast<char>(0xC0 | (c >> 6));
        r += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        r += static_cast<char>(0xE0 | (c >> 12));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        r += static_cast<char>(0xF0 | (c >> 18));
        r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::int64_t AgregarWindows1252(std::string& destino, std::string_view utf8) {
    if (std::all_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        destino += utf8;
        return 0;
    }
    std::vector<char32_t> codigos;
    codigos.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) codigos.push_back(siguiente(utf8, i));
    // Each run of valid text is composed (NFC) first, so that a letter written with a combining
    // mark ("N" + U+0303) is the code page's own letter ("Ñ").
    std::int64_t sin = 0;
    for (std::size_t i = 0; i < codigos.size();) {
        if (codigos[i] == kInvalido) {
            destino += '?';
            ++sin;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < codigos.size() && codigos[j] != kInvalido) ++j;
        const QString compuesto =
            QString::fromUcs4(codigos.data() + i, static_cast<qsizetype>(j - i)).normalized(QString::NormalizationForm_C);
        for (const uint c : compuesto.toUcs4()) agregarCodigo(destino, static_cast<char32_t>(c), sin);
        i = j;
    }
    return sin;
}

Codificado CodificarWindows1252(std::string_view utf8) {
    Codificado r;
    r.bytes.reserve(utf8.size());
    r.sinEquivalente = AgregarWindows1252(r.bytes, utf8);
    return r;
}

std::string TextoDeCampo(std::string_view utf8) {
    std::string r(utf8);
    LimpiarTextoDeCampo(r);
    return r;
}

void LimpiarTextoDeCampo(std::string& utf8) {
    for (char& ch : utf8)
        if (ch == '|' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
}

std::string DecodificarWindows1252(std::string_view bytes) {
    std::string r;
    r.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = b;
        if (b >= 0x80 && b < 0xA0) c = kAlto[b - 0x80] ? kAlto[b - 0x80] : 0xFFFD;
        agregarUtf8(r, c);
    }
    return r;
}

bool EsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();)
        if (siguiente(bytes, i) == kInvalido) return false;
    return true;
}

std::string DecodificarTexto(std::string_view bytes) {
    constexpr std::string_view marca = "\xEF\xBB\xBF";
    if (bytes.substr(0, marca.size()) == marca) {
        bytes.remove_prefix(marca.size());
        if (EsUtf8(bytes)) return std::string(bytes);
        // Marked as UTF-8 but broken somewhere: each invalid sequence is one U+FFFD.
        std::string r;
        r.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size();) {
            const std::size_t inicio = i;
            const char32_t c = siguiente(bytes, i);
            if (c != kInvalido) r.append(bytes.substr(inicio, i - inicio));
            else {
                agregarUtf8(r, 0xFFFD);
                i = inicio + 1;
            }
        }
        return r;
    }
    // Plain ASCII reads the same either way; valid UTF-8 with a character beyond it is UTF-8.
    if (EsUtf8(bytes)) return std::string(bytes);
    return DecodificarWindows1252(bytes);
}

} // namespace vorlan::files
