#pragma once
// The one character set of the files this program hands to the tax authority and of the report
// engine's text export: Windows-1252, the code page of a Spanish Windows workstation (Latin-1
// plus 27 characters at 0x80 to 0x9F).
//
// A character outside it is transliterated: decomposed, its accents dropped ("ő" -> "o"), and the
// typographic quotes, dashes and spaces that the code page lacks written as their ASCII forms.
// What is still left becomes "?" and is counted, so the caller can tell the user; an emoji or any
// other character beyond the basic plane is one "?".
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan::files {

struct Codificado {
    std::string bytes;               // Windows-1252
    std::int64_t sinEquivalente = 0; // characters written as "?"
};

// UTF-8 text -> Windows-1252, composed (NFC) first. An invalid UTF-8 sequence (cut, stray,
// overlong, a surrogate) is one "?" counted as a character without equivalent, never the
// character an overlong form spells.
Codificado CodificarWindows1252(std::string_view utf8);
// Adds the encoding of the text to `destino`, returning how many characters became "?".
std::int64_t AgregarWindows1252(std::string& destino, std::string_view utf8);

// The text of one field of a record separated by "|": a "|" or a control character (carriage
// return, line feed, tab, NUL and the rest of 0x00 to 0x1F, DEL) inside it becomes a blank, so a
// value never splits or garbles its record. UTF-8 in, UTF-8 out.
std::string TextoDeCampo(std::string_view utf8);
// The same, in place.
void LimpiarTextoDeCampo(std::string& utf8);

// Windows-1252 -> UTF-8. The five positions the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) read as U+FFFD.
std::string DecodificarWindows1252(std::string_view bytes);

// True when the bytes are well-formed UTF-8: no stray or cut sequence, no overlong form, no
// surrogate, nothing past U+10FFFF.
bool EsUtf8(std::string_view bytes);
// The text of a file that names no character set, as UTF-8: a file that begins with the UTF-8
// byte-order mark is UTF-8 (the mark dropped, an invalid sequence after it read as U+FFFD), and so
// is one whose bytes are well-formed UTF-8; any other is Windows-1252.
std::string DecodificarTexto(std::string_view bytes);

} // namespace vorlan::files
