#pragma once
// UTF-8 text helpers that count characters, not bytes, as the original's string functions did.
#include <cstddef>
#include <string>
#include <string_view>

namespace vorlan::db::text {

std::size_t length(std::string_view s);                       // characters
std::string mid(std::string_view s, std::size_t start1, std::size_t count = std::string::npos); // 1-based
std::string left(std::string_view s, std::size_t count);
std::string right(std::string_view s, std::size_t count);
std::string upper(std::string_view s);   // ASCII and Latin-1 letters (á → Á, ñ → Ñ)
std::string lower(std::string_view s);
std::string trim(std::string_view s);     // blanks at both ends
// The part of s that trim keeps, without a copy: for comparing many texts read in place.
std::string_view trimmed(std::string_view s);
std::string ltrim(std::string_view s);
std::string rtrim(std::string_view s);
std::string padRight(std::string_view s, std::size_t width, char fill = ' '); // never truncates
std::string padLeft(std::string_view s, std::size_t width, char fill = ' ');
bool equalsNoCase(std::string_view a, std::string_view b);
// The text collation: case-insensitive, blind to trailing blanks, accents kept apart.
int compareJet(std::string_view a, std::string_view b);
// A text's key under that collation: two texts compare equal exactly when their keys are equal
// (for maps of keys read from, or looked up in, text columns).
std::string claveJet(std::string_view s);

} // namespace vorlan::db::text
