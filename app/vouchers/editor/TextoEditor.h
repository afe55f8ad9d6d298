#pragma once
// The text helpers the line editor's sources share: Qt and standard strings both ways, a field's
// trimmed text, the mask of an empty date box, the first letter of a code, a code's prefix among
// several, and a typed date. Internal to each source that includes it, as a helper of its own.

#include <QString>
#include <initializer_list>
#include <optional>
#include <string>

#include "clsCadenas.h"
#include "db/date.h"
#include "db/text.h"

namespace vorlan::vouchers {
namespace {

constexpr const char* kMascaraFecha = "__/__/____";

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
inline std::string Trim(const QString& s) { return db::text::trim(S(s)); }
inline std::string Primero(const std::string& s) { return s.empty() ? std::string() : s.substr(0, 1); }
inline bool Empieza(const std::string& s, std::initializer_list<const char*> prefijos) {
    for (const char* p : prefijos)
        if (s.rfind(p, 0) == 0) return true;
    return false;
}
inline std::optional<db::Date> FechaDeTexto(const std::string& texto) {
    if (!common::clsCadenas::EsFecha(texto)) return std::nullopt;
    return db::Date::parse(db::text::trim(texto));
}

}  // namespace
}  // namespace vorlan::vouchers
