/*
 * Moves one register code's rows through three stages: Abrir reads them from the company database
 * into memory and into work tables, the caller edits the in-memory rows, and Renumerar followed by
 * Reemplazar carries them back. The rows in memory are the ones edited and checked; the work
 * tables receive those edits only in Renumerar, while Reemplazar copies from the work tables.
 * Calling Reemplazar without Renumerar would therefore store the rows as they were read. Each copy
 * records whether it was read, and an incomplete set is refused, so a failed read cannot erase
 * stored rows.
 */
#include "ConfiguracionRegistro.h"

#include <algorithm>
#include <stdexcept>

#include "Mensajes.h"
#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "db/text.h"

namespace vorlan::plugins {

namespace {

// The order fixes the positions in copias_: 0 documents, 1 headings, 2 accounts. Documentos(),
// Titulos(), Cuentas(), Validar and the window's grids rely on it.
constexpr const char* kTablas[] = {"OrdReporte", "TitReporte", "CueReporte"};
// The document rows carry these fields alone; the headings and accounts every field.
constexpr const char* kCamposDocumentos[] = {"Codigo", "Documentos", "Nombre", "Orden", "Signo"};

std::string lista(const std::vector<std::string>& campos) {
    std::string r;
    for (const auto& c : campos) r += (r.empty() ? "" : ", ") + db::quoteName(c);
    return r;
}

// Writes the rows of a copy into its (empty) work table, on a transaction of the caller's.
void escribir(db::Database& base, const CopiaTrabajo& c) {
    // Numbered parameters, one for each field: three fields give "?1, ?2, ?3". Every row must hold
    // its values in the order of campos, since binding goes by position.
    std::string marcas;
    for (std::size_t i = 0; i < c.campos.size(); ++i) marcas += (i ? ", ?" : "?") + std::to_string(i + 1);
    auto insertar = base.prepare("INSERT INTO " + db::quoteName(c.tabla) + " (" + lista(c.campos) + ") VALUES (" +
                                 marcas + ")");
    for (const auto& fila : c.filas) {
        insertar.bindAll(fila);
        insertar.run();
    }
}

} // namespace

// A linear search that ignores case, so "orden" finds "Orden"; callers must test for -1 before
// using the result as an index.
int CopiaTrabajo::Campo(std::string_view nombre) const {
    for (std::size_t i = 0; i < campos.size(); ++i)
        if (db::text::equalsNoCase(campos[i], nombre)) return static_cast<int>(i);
    return -1;
}

std::string CopiaTrabajo::Texto(std::size_t fila, std::string_view campo) const {
    const int i = Campo(campo);
    // Reading is tolerant: a row just past the end gives "", which lets the window fill its empty
    // last line through this same method.
    if (i < 0 || fila >= filas.size()) return {};
    const db::Value& v = filas[fila][static_cast<std::size_t>(i)];
    return v.isNull() ? std::string() : v.toText();
}

void CopiaTrabajo::Poner(std::size_t fila, std::string_view campo, const std::string& valor) {
    const int i = Campo(campo);
    // Writing is strict, unlike Texto: a missing field or row throws, so an edit is not lost
    // silently.
    if (i < 0 || fila >= filas.size()) throw std::out_of_range("La copia de " + origen + " no tiene el campo " + std::string(campo));
    filas[fila][static_cast<std::size_t>(i)] = db::Value(valor);
}

std::size_t CopiaTrabajo::AgregarFila() {
    // One value for each field keeps the row aligned with campos. The 0 in Orden is provisional,
    // and Codigo stays blank, until Renumerar sets both.
    std::vector<db::Value> fila;
    for (const auto& c : campos)
        fila.emplace_back(db::text::equalsNoCase(c, "Orden") ? db::Value(0) : db::Value(std::string()));
    filas.push_back(std::move(fila));
    return filas.size() - 1;
}

ConfiguracionRegistro::ConfiguracionRegistro(db::Database& empresa, db::Database& trabajo, const std::string& anoPro,
                                             std::string codigo)
    : empresa_(empresa), trabajo_(trabajo), codigo_(std::move(codigo)),
      tablaPlan_(common::NombreTablaAnual("Pl", anoPro)), tablaDocumentos_(common::NombreTablaAnual("Do", anoPro)) {
    // The copies start without a work table and unread; Abrir fills in both states.
    for (const char* t : kTablas) copias_.push_back(CopiaTrabajo{t, {}, {}, {}, false});
}

ConfiguracionRegistro::~ConfiguracionRegistro() {
    for (const auto& c : copias_) {
        // An empty name means that Abrir never made this table, so there is nothing to drop.
        if (c.tabla.empty()) continue;
        try {
            if (trabajo_.isOpen() && trabajo_.hasTable(c.tabla)) trabajo_.dropTable(c.tabla);
        } catch (const std::exception&) {
            // A work table that cannot be dropped now is a free name's table the next time.
        }
    }
}

std::vector<std::string> ConfiguracionRegistro::Abrir(Archivodb& gestor) {
    std::vector<std::string> fallas;
    for (auto& c : copias_) {
        // The try is inside the loop, so a table that fails does not keep the others from being
        // read and shown.
        try {
            db::TableDef def = empresa_.tableDef(c.origen);
            if (c.origen == "OrdReporte") {
                // The definition is cut down to the listed fields and put in their order; the
                // SELECT, the work table and the rows all follow from it. A missing field fails
                // this copy alone.
                std::vector<db::FieldDef> campos;
                for (const char* n : kCamposDocumentos) {
                    const db::FieldDef* f = def.field(n);
                    if (!f) throw std::runtime_error("La tabla OrdReporte no tiene el campo " + std::string(n));
                    campos.push_back(*f);
                }
                def.fields = std::move(campos);
            }
            // The work table takes the fields alone: index names are shared by a whole file.
            def.indexes.clear();
            // Every field is written with an explicit value, those that number themselves in the
            // source included, so the work table has no counters.
            for (auto& f : def.fields) f.counter = false;
            c.campos.clear();
            for (const auto& f : def.fields) c.campos.push_back(f.name);
            auto leer = empresa_.prepare("SELECT " + lista(c.campos) + " FROM " + db::quoteName(c.origen) +
                                         " WHERE Codigo = ?1 ORDER BY Orden");
            leer.bind(1, db::Value(codigo_));
            c.filas.clear();
            while (leer.step()) {
                std::vector<db::Value> fila;
                for (int i = 0; i < static_cast<int>(c.campos.size()); ++i) fila.push_back(leer.column(i));
                c.filas.push_back(std::move(fila));
            }
            def.name = gestor.FileTemp(trabajo_);
            trabajo_.createTable(def);
            // Set only once the table exists: the destructor and Renumerar take a non-empty name
            // as a table to drop or to rewrite.
            c.tabla = def.name;
            auto tx = trabajo_.transaction();
            escribir(trabajo_, c);
            tx.commit();
            // Marked last, after the commit, so any earlier failure leaves the copy unread and
            // Completa false.
            c.leida = true;
        } catch (const std::exception& e) {
            // Rows read before the failure are discarded, so a partial list is not shown as if it
            // were the whole configuration.
            c.filas.clear();
            fallas.push_back(c.origen + ": " + e.what());
        }
    }
    return fallas;
}

bool ConfiguracionRegistro::Completa() const {
    return std::all_of(copias_.begin(), copias_.end(), [](const CopiaTrabajo& c) { return c.leida; });
}

std::string ConfiguracionRegistro::CodigoDocumento(const std::string& codigo) {
    return common::clsCadenas::PadLeft(db::text::trim(codigo), 2, "0");
}

std::optional<std::string> ConfiguracionRegistro::NombreDocumento(const std::string& codigo) const {
    auto v = empresa_.scalar("SELECT Nombre FROM " + db::quoteName(tablaDocumentos_) + " WHERE Codigo = ?1",
                             {db::Value(codigo)});
    // No row and a null name differ: the first gives nullopt, an unknown type, the second an empty
    // name of a type that exists.
    if (!v) return std::nullopt;
    return v->isNull() ? std::string() : v->toText();
}

bool ConfiguracionRegistro::CuentaExiste(const std::string& cuenta) const {
    return empresa_.scalar("SELECT 1 FROM " + db::quoteName(tablaPlan_) + " WHERE Cuenta = ?1",
                           {db::Value(db::text::trim(cuenta))})
        .has_value();
}

namespace {

std::vector<std::pair<std::string, std::string>> listaDe(db::Database& base, const std::string& tabla,
                                                         const char* campo) {
    std::vector<std::pair<std::string, std::string>> r;
    auto st = base.prepare(std::string("SELECT ") + campo + ", Nombre FROM " + db::quoteName(tabla) + " ORDER BY " + campo);
    while (st.step()) {
        const db::Value c = st.column(0), n = st.column(1);
        // Codes are trimmed and names left as stored; a null in either becomes an empty text, so
        // each row of the table gives one entry.
        r.emplace_back(c.isNull() ? std::string() : db::text::trim(c.toText()), n.isNull() ? std::string() : n.toText());
    }
    return r;
}

} // namespace

std::vector<std::pair<std::string, std::string>> ConfiguracionRegistro::ListaDocumentos() const {
    return listaDe(empresa_, tablaDocumentos_, "Codigo");
}

std::vector<std::pair<std::string, std::string>> ConfiguracionRegistro::ListaCuentas() const {
    return listaDe(empresa_, tablaPlan_, "Cuenta");
}

// Looks at the documents first, then at the accounts row by row and column by column, and stops at
// the first refusal. The headings are free text and are not checked.
std::optional<Rechazo> ConfiguracionRegistro::Validar() const {
    const CopiaTrabajo& d = copias_[0];
    for (std::size_t f = 0; f < d.filas.size(); ++f) {
        const std::string codigo = db::text::trim(d.Texto(f, "Documentos"));
        if (codigo.empty()) return Rechazo{0, f, "Documentos", 1};
        // The lookup uses the padded form, so a row holding "7" is checked as "07".
        if (!NombreDocumento(CodigoDocumento(codigo))) return Rechazo{0, f, "Documentos", 3};
    }
    const CopiaTrabajo& c = copias_[2];
    for (std::size_t f = 0; f < c.filas.size(); ++f)
        for (int k = 1; k <= kColumnas; ++k) {
            const std::string campo = "Cuenta" + std::to_string(k);
            const std::string cuenta = db::text::trim(c.Texto(f, campo));
            // A blank account is allowed: it is a column that this row does not use.
            if (!cuenta.empty() && !CuentaExiste(cuenta)) return Rechazo{2, f, campo, 3};
        }
    return std::nullopt;
}

void ConfiguracionRegistro::Renumerar() {
    auto tx = trabajo_.transaction();
    for (auto& c : copias_) {
        if (c.tabla.empty()) continue;
        // Positions are looked up once for each copy; -1 skips the field.
        const int orden = c.Campo("Orden"), codigo = c.Campo("Codigo");
        for (std::size_t i = 0; i < c.filas.size(); ++i) {
            // Removed rows leave gaps that close here: rows with Orden 0, 2 and 3 become 0, 1 and
            // 2. Repeating the call gives the same numbers, so it can run before every save.
            if (orden >= 0) c.filas[i][static_cast<std::size_t>(orden)] = db::Value(static_cast<long long>(i));
            if (codigo >= 0) c.filas[i][static_cast<std::size_t>(codigo)] = db::Value(codigo_);
        }
        // The work table is emptied and written whole, which covers added, changed, removed and
        // moved rows alike.
        trabajo_.execute("DELETE FROM " + db::quoteName(c.tabla));
        escribir(trabajo_, c);
    }
    tx.commit();
}

bool ConfiguracionRegistro::Reemplazar(db::Database& destino, Archivodb& gestor) {
    try {
        // Checked before anything is deleted: replacing from an unread copy would wipe the code's
        // stored rows.
        if (!Completa()) throw std::runtime_error("la configuración no se pudo leer completa.");
        // The deletes and the copies share this transaction, so the old rows disappear only
        // together with the arrival of the new ones.
        auto tx = destino.transaction();
        for (const char* t : {"TitReporte", "CueReporte", "OrdReporte"})
            destino.execute("DELETE FROM " + db::quoteName(t) + " WHERE Codigo = ?1", {db::Value(codigo_)});
        // The copy shows its own failure; the transaction's end then leaves the old rows.
        for (const auto& c : copias_)
            if (!gestor.CopyFile(trabajo_, destino, c.tabla, c.origen)) return false;
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo grabar la configuración del registro: ") + e.what());
        return false;
    }
}

} // namespace vorlan::plugins
