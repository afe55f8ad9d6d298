/*
 * Reads and writes auxiliaries rows through SQL on a table whose name is checked once, at
 * construction. Lookups and writes by code pass it through Clave, so they share one stored form.
 * The two writing methods call Seek inside their own transaction: GrabarConsultado uses the answer
 * to choose between insert and update, Agregar to refuse a code already present. The free
 * functions at the end touch no table; they derive the document type and lookup number from a code
 * and tidy a received name.
 */
#include "TablaAuxiliares.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <stdexcept>

#include "ClienteSUNAT.h"
#include "ControlErrores.h"
#include "Identidad.h"
#include "Mensajes.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/date.h"
#include "db/text.h"
#include "masters/Reglas.h"

namespace vorlan::vouchers {

namespace {

namespace tx = db::text;

// Trims before padding, so blanks typed in front do not shift the code: " C001" becomes "C001" and
// seven blanks.
std::string Clave(const std::string& codigo) { return common::clsCadenas::PadRight(tx::trim(codigo), kLargoAuxiliar); }

// One character entity ("&Ntilde;", "&#209;", "&#xD1;") as text; the entity itself when it is
// not one.
QString Entidad(const QString& entidad) {
    if (entidad.startsWith(QStringLiteral("&#"))) {
        const bool hex = entidad.size() > 2 && (entidad[2] == QLatin1Char('x') || entidad[2] == QLatin1Char('X'));
        bool ok = false;
        // Takes the digits between the prefix and the semicolon: "&#xD1;" skips 3 characters and
        // yields "D1", "&#209;" skips 2 and yields "209"; both are code 209.
        const uint codigo = entidad.mid(hex ? 3 : 2, entidad.size() - (hex ? 4 : 3)).toUInt(&ok, hex ? 16 : 10);
        // Zero, surrogate halves and values above 0x10FFFF are not characters, so the entity stays
        // as it was written.
        if (!ok || codigo == 0 || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) return entidad;
        const char32_t c = codigo;
        return QString::fromUcs4(&c, 1);
    }
    // A named entity goes alone through the HTML reader, which knows them all.
    const QString t = QTextDocumentFragment::fromHtml(entidad).toPlainText();
    return t.isEmpty() || t == entidad ? entidad : t;
}

} // namespace

// A table name cannot be a bound parameter and is joined into the SQL text, so an invalid one is
// refused here, before any statement is built. The database is held by reference and must outlive
// this object.
TablaAuxiliares::TablaAuxiliares(db::Database& base, std::string tabla) : base_(base), tabla_(std::move(tabla)) {
    if (!db::isValidName(tabla_)) throw std::invalid_argument("Nombre de tabla no válido: " + tabla_);
}

// A missing row and a null name both give an empty text; use Seek to learn whether the code
// exists.
std::string TablaAuxiliares::Nombre(const std::string& codigo) const {
    const auto v = base_.scalar("SELECT Nombre FROM " + db::quoteName(tabla_) + " WHERE Auxiliar = ?", {db::Value(Clave(codigo))});
    return v && !v->isNull() ? v->toText() : std::string();
}

bool TablaAuxiliares::Seek(const std::string& codigo) const {
    return base_.scalar("SELECT 1 FROM " + db::quoteName(tabla_) + " WHERE Auxiliar = ? LIMIT 1", {db::Value(Clave(codigo))})
        .has_value();
}

// When several rows share the number, the order makes the choice stable: the lowest code wins.
std::optional<AuxiliarHallado> TablaAuxiliares::PorRUC(const std::string& ruc) const {
    auto st = base_.prepare("SELECT Auxiliar, Nombre FROM " + db::quoteName(tabla_) + " WHERE RUC = ? ORDER BY Auxiliar");
    st.bind(1, db::Value(tx::trim(ruc)));
    if (!st.step()) return std::nullopt;
    return AuxiliarHallado{tx::trim(st.columnText(0)), st.columnText(1)};
}

// Comercial is not written on either path. Document type and RUC replace the stored ones even when
// they arrive empty, unlike name and address. The numbered parameters let one bound value serve
// both the test and the result of a CASE.
bool TablaAuxiliares::GrabarConsultado(const DatosAuxiliar& d, const std::string& usuario) {
    const std::string t = db::quoteName(tabla_);
    const db::Value hoy(db::Date::today());
    app::ReintentoPorBloqueo reintento;
    return reintento.ejecutar([&] {
        auto tr = base_.transaction();
        const bool nuevo = !Seek(d.Auxiliar);
        if (nuevo) {
            base_.execute("INSERT INTO " + t + " (Auxiliar, Nombre, NVia, Tipo_Documento, RUC, Fecha, Usuario) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)",
                          {db::Value(Clave(d.Auxiliar)), db::Value(tx::trim(d.Nombre)), db::Value(tx::trim(d.NVia)),
                           db::Value(d.Tipo_Documento), db::Value(d.RUC), hoy, db::Value(usuario)});
        } else {
            // What the service did not send keeps its stored value.
            base_.execute("UPDATE " + t + " SET Nombre = CASE WHEN ?1 = '' THEN Nombre ELSE ?1 END, "
                          "NVia = CASE WHEN ?2 = '' THEN NVia ELSE ?2 END, Tipo_Documento = ?3, RUC = ?4, Fecha = ?5, "
                          "Usuario = ?6 WHERE Auxiliar = ?7",
                          {db::Value(tx::trim(d.Nombre)), db::Value(tx::trim(d.NVia)), db::Value(d.Tipo_Documento),
                           db::Value(d.RUC), hoy, db::Value(usuario), db::Value(Clave(d.Auxiliar))});
        }
        tr.commit();
        return nuevo;
    });
}

void TablaAuxiliares::Agregar(const DatosAuxiliar& d, const std::string& usuario) {
    const std::string t = db::quoteName(tabla_);
    app::ReintentoPorBloqueo reintento;
    reintento.ejecutar([&] {
        auto tr = base_.transaction();
        // The check shares the transaction with the insert, so no other write can slip in between;
        // the exception leaves before the commit, and the row is not added.
        if (Seek(d.Auxiliar))
            throw std::runtime_error("Código ya ingresado en otro Auxiliar...\n" + tx::trim(d.Auxiliar) + " " +
                                     Nombre(d.Auxiliar));
        base_.execute("INSERT INTO " + t + " (Auxiliar, Nombre, Tipo_Documento, RUC, NVia, Comercial, Fecha, Usuario) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                      {db::Value(Clave(d.Auxiliar)), db::Value(tx::trim(d.Nombre)), db::Value(d.Tipo_Documento),
                       db::Value(d.RUC), db::Value(tx::trim(d.NVia)), db::Value(tx::trim(d.Comercial)),
                       db::Value(db::Date::today()), db::Value(usuario)});
        tr.commit();
    });
}

std::string TipoDocumentoDeCodigo(const std::string& codigo) {
    const auto documento = masters::DocumentoDesdeCodigo(codigo, {});
    return documento ? documento->tipo : masters::kSinDocumento;
}

// The trimmed length alone decides; whether the characters are digits is not tested here.
std::string RUCParaConsulta(const std::string& codigo) {
    const std::string c = tx::trim(codigo);
    if (c.size() == 11) return c;
    if (c.size() == 8) return common::RUCdesdeDNI(c);
    return {};
}

// Copies the text between entities unchanged and decodes each entity once: "PE&Ntilde;A" becomes
// "PEÑA", while "&amp;#209;" ends as "&#209;" and is not decoded again. A lone "&" is left alone.
std::string LimpiarNombreContribuyente(const std::string& nombre, int largo) {
    static const QRegularExpression entidad(QStringLiteral("&(?:#[0-9]{1,7}|#[xX][0-9A-Fa-f]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});"));
    const QString texto = QString::fromStdString(nombre);
    QString limpio;
    qsizetype desde = 0;
    for (auto it = entidad.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        limpio += texto.mid(desde, m.capturedStart() - desde);
        limpio += Entidad(m.captured());
        desde = m.capturedEnd();
    }
    limpio += texto.mid(desde);
    // Runs after the decoding so that an apostrophe sent as "&#39;" becomes a blank too.
    limpio.replace(QLatin1Char('\''), QLatin1Char(' ')).replace(QLatin1Char('?'), QLatin1Char(' '));
    limpio.replace(QChar(0x00A0), QLatin1Char(' '));
    // Cutting before trimming means a blank left at the cut is also removed. The limit counts
    // UTF-16 units, so the UTF-8 result can take more bytes than largo.
    return limpio.left(largo).trimmed().toStdString();
}

} // namespace vorlan::vouchers
