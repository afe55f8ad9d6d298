/*
 * Copies an earlier accounting file into a new database, table by table, with each table shaped
 * after a model kept in the system database. A name prefix picks the model, the fields both sides
 * share are staged and copied, and a repair rule may then rewrite the rows or bring in the
 * system's own. Control runs from convertirArchivo through escribirArchivo to convertirTabla and
 * on to the regla methods. They all write to one shared report, which is put back when the file
 * fails. The target gets its final name only after everything is committed and closed.
 */
#include "ConvertidorBases.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "ZQ0ARCDB/Archivodb.h"
#include "db/text.h"
#include "ui/messages.h"

namespace vorlan::conversion {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::DbError;
using vorlan::db::Value;
namespace jet = vorlan::db::jet;
namespace text = vorlan::db::text;

// Maps the start of a table name to its model. No prefix here begins another one, so a table
// matches at most one entry; an entry that broke this would send the same table through
// convertirTabla twice.
const std::vector<TipoTabla>& TiposTabla() {
    // Built once and kept for the life of the program, so the pointer the constructor takes to
    // this list stays valid.
    static const std::vector<TipoTabla> tipos{
        {"Pl", "xCtbPla"},
        {"MPl", "xCtbMPla"},
        {"Do", "xCtbDoc"},
        {"Ca", "xCtbCam"},
        {"Au", "xCtbAux"},
        {"Vo", "xCtbVou"},
        {"Ba", "xCtbBan"},
        {"Ac", "xCtbAct"},
        {"Gr", "xCtbGroup", Reparacion::GruposYPlan},
        {"MVo", "xCtbMVou"},
        {"Tr", "xCtbTra"},
        {"Ag", "xCtbAgrupacion"},
        {"CueReporte", "CueReporte"},
        {"OrdReporte", "OrdReporte"},
        {"Formatos", "Formatos"},
        {"xCtbEmp", "xCtbEmp"},
        {"MTr", "xCtbMTra"},
        {"xCtbVariables_EstFin", "xCtbVariables_EstFin"},
        {"xCtbMEstFin", "xCtbMEstFin"},
        {"xCtbCtas_Estados", "xCtbCtas_Estados"},
        {"xCtbCapital", "xCtbCapital"},
    };
    return tipos;
}

// A second list of the same form, which also asks for the journal, document and template repairs.
// PR and EL tables share the model xCtbPre. As in TiposTabla, no prefix begins another.
const std::vector<TipoTabla>& TablasConversion() {
    static const std::vector<TipoTabla> tablas{
        {"CueReporte", "CueReporte"},
        {"ForIngyEgr", "ForIngyEgr"},
        {"Formatos", "Formatos"},
        {"OrdReporte", "OrdReporte"},
        {"PatCue", "PatCue"},
        {"PatNom", "PatNom"},
        {"PatTit", "PatTit"},
        {"TitReporte", "TitReporte"},
        {"AC", "xCtbAct"},
        {"AG", "xCtbAgrupacion"},
        {"AU", "xCtbAux"},
        {"BA", "xCtbBan"},
        {"CA", "xCtbCam"},
        {"xCtbCapital", "xCtbCapital"},
        {"xCtbCierres", "xCtbCierres"},
        {"DI", "xCtbDif"},
        {"DO", "xCtbDoc", Reparacion::Documentos},
        {"xCtbEmp", "xCtbEmp"},
        {"xCtbEstFin", "xCtbEstFin"},
        {"GR", "xCtbGroup", Reparacion::Grupos},
        {"xCtbGrupos", "xCtbGrupos"},
        {"M2AU", "xCtbMAux2"},
        {"xCtbMEstFin", "xCtbMEstFin"},
        {"MPL", "xCtbMPla"},
        {"MTR", "xCtbMTra"},
        {"MVo", "xCtbMVou", Reparacion::Plantillas},
        {"xCtbPa1", "xCtbPa1"},
        {"xCtbPas", "xCtbPas"},
        {"PL", "xCtbPla"},
        {"PR", "xCtbPre"},
        {"EL", "xCtbPre"},
        {"xCtbRatios", "xCtbRatios"},
        {"TR", "xCtbTra", Reparacion::Diario},
        {"VO", "xCtbVou"},
    };
    return tablas;
}

// Builds a text of up to three sections, leaving out the ones with nothing to tell. The result is
// empty when no row, table or file was turned away, so a caller can test it for emptiness.
std::string Informe::resumen() const {
    std::string r;
    if (!rechazos.empty()) {
        r += "Filas no copiadas (clave repetida o dato requerido): " + std::to_string(filasRechazadas);
        for (const auto& x : rechazos) r += "\n  " + x;
    }
    if (!tablasNoValidas.empty()) {
        if (!r.empty()) r += "\n";
        r += "Tablas no convertidas por su nombre:";
        for (const auto& x : tablasNoValidas) r += "\n  " + x;
    }
    if (!noReconocidos.empty()) {
        if (!r.empty()) r += "\n";
        r += "Archivos no reconocidos como bases de datos:";
        for (const auto& x : noReconocidos) r += "\n  " + x.string();
    }
    return r;
}

bool empiezaCon(const std::string& nombre, const std::string& prefijo) {
    // rfind with position 0 tests the start of the name alone: "TR01" matches "Tr", while "MTR01"
    // does not. Both sides are put in upper case, so case does not matter.
    return text::upper(nombre).rfind(text::upper(prefijo), 0) == 0;
}

bool nombreTablaSeguro(const std::string& nombre) {
    return vorlan::db::isValidName(nombre) &&
           std::all_of(nombre.begin(), nombre.end(), [](char c) {
               // The cast matters: isalnum is undefined for a negative char, which is what an
               // accented letter can be where char is signed.
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
           });
}

double valorNivel(const Value& v) {
    if (v.isNull() || v.isEmpty() || v.isMissing()) return 0;
    if (v.isNumeric()) return v.toDouble();
    // The original read "0" + text as a number: leading digits count, the rest is ignored.
    std::string t("0");
    // With the leading zero, "3" reads as 3, "2a" as 2, and a blank or a plain word as 0, so a bad
    // level adds nothing and raises no error.
    t += text::trim(v.toText());
    return std::strtod(t.c_str(), nullptr);
}

// The account length is the sum of the digits of each level: 2, 1, 1 and 1 give 5. Rounding is
// done once on the total, not level by level.
int longitudCuenta(const std::vector<Value>& niveles) {
    double suma = 0;
    for (const auto& v : niveles) suma += valorNivel(v);
    return static_cast<int>(std::nearbyint(suma));
}

// Reads just the first row of xCtbEmp and gives 0 when there is none. Nivel1 to Nivel7 are found
// by name in any case, and a level the table lacks simply does not count.
int longitudCuentaOrigen(BaseOrigen& origen) {
    auto t = origen.tabla("xCtbEmp");
    if (!t->siguiente()) return 0;
    std::vector<Value> niveles;
    for (int n = 1; n <= 7; ++n) {
        const auto& campos = t->campos();
        for (std::size_t i = 0; i < campos.size(); ++i)
            if (text::equalsNoCase(campos[i], "Nivel" + std::to_string(n))) niveles.push_back(t->fila()[i]);
    }
    return longitudCuenta(niveles);
}

// Two outcomes must not be confused: a null Value is a legitimate empty field, while nullopt means
// that the content cannot be turned into the field's type, which makes convertirTabla refuse the
// whole row.
std::optional<Value> ajustarTipo(const Value& v, vorlan::db::FieldType tipo) {
    using vorlan::db::FieldType;
    using K = Value::Kind;
    if (v.isNull() || v.isEmpty() || v.isMissing()) return Value::null();
    // The conversions report bad content by throwing, so the catch turns that into a refusal of
    // one row instead of a failure of the table. A value already of the right kind is passed on
    // untouched.
    try {
        switch (tipo) {
        case FieldType::Currency: return v.kind() == K::Currency ? v : Value(v.toCurrency());
        case FieldType::Date: return v.kind() == K::Date ? v : Value(v.toDate());
        case FieldType::Boolean: return v.kind() == K::Boolean ? v : Value(v.toBool());
        case FieldType::Byte:
        case FieldType::Integer:
        case FieldType::Long: return v.kind() == K::Integer ? v : Value(static_cast<long long>(v.toInt()));
        case FieldType::Single:
        case FieldType::Double:
        case FieldType::Numeric: return v.kind() == K::Double ? v : Value(v.toDouble());
        case FieldType::Text:
        case FieldType::Memo: return v.kind() == K::Text ? v : Value(v.toText());
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return v;
}

Convertidor::Convertidor(vorlan::plugins::Archivodb& gestor, Database& sistema, Modo modo, const Avance& avance,
                         Informe& informe, OpcionesConversion opciones)
    : gestor_(gestor), sistema_(sistema), modo_(modo), avance_(avance), informe_(informe),
      opciones_(std::move(opciones)) {
    // escribirArchivo dereferences this pointer without a test, so it must be set from here on.
    if (!opciones_.tipos) opciones_.tipos = &TiposTabla();
}

namespace {

// Removes a file when the scope is left without release (a conversion that did not complete).
class ArchivoParcial {
public:
    explicit ArchivoParcial(fs::path p) : p_(std::move(p)) {}
    // Uses the error_code forms because a destructor may run while another exception is on its
    // way, and a throw here would end the program.
    ~ArchivoParcial() {
        if (p_.empty()) return;
        std::error_code ec;
        fs::remove(p_, ec);
        // An interrupted transaction can leave SQLite's rollback journal beside the database, and
        // it must not outlive the file it belongs to.
        fs::remove(fs::path(p_.string() + "-journal"), ec);
    }
    // A copy would own the same path and delete the file while the other object still needs it.
    ArchivoParcial(const ArchivoParcial&) = delete;
    ArchivoParcial& operator=(const ArchivoParcial&) = delete;
    // To be called once the file has its final name; with an empty path the destructor does
    // nothing.
    void liberar() { p_.clear(); }

private:
    fs::path p_;
};

// Gives the quoted names in the order received. The same text serves the column list and the
// SELECT of a copy, which keeps both sides aligned.
std::string listaCampos(const std::vector<std::string>& campos) {
    std::string r;
    for (const auto& c : campos) {
        if (!r.empty()) r += ", ";
        r += vorlan::db::quoteName(c);
    }
    return r;
}


} // namespace

// The report is copied whole beforehand because tables add to it as they finish, well before the
// file is known to succeed. Any exception restores the copy and goes on to the caller.
void Convertidor::convertirArchivo(BaseOrigen& origen, const fs::path& destino, int longCta) {
    // A file that is not written leaves nothing in the report either.
    const Informe antes = informe_;
    try {
        escribirArchivo(origen, destino, longCta);
    } catch (...) {
        informe_ = antes;
        throw;
    }
}

void Convertidor::escribirArchivo(BaseOrigen& origen, const fs::path& destino, int longCta) {
    fs::path temporal = destino;
    // Appends to the full name, so "a.db" becomes "a.db.tmp" in the same folder, where the final
    // step is a plain rename.
    temporal += ".tmp";
    std::error_code ec;
    fs::remove(temporal, ec);
    ArchivoParcial parcial(temporal);   // declared before the database: removed after it is closed
    Database nueva = Database::create(temporal);
    const std::string archivo = destino.filename().string();

    std::vector<std::string> tablas = origen.tablas();
    {
        // One transaction spans all the tables and the completar step. convertirTabla opens its
        // own inside it and commits that at its end, so one table can fail without ending the
        // others.
        auto tx = nueva.transaction();
        std::size_t contador = 0;
        for (const auto& tabla : tablas) {
            ++contador;
            if (avance_.mensaje) avance_.mensaje("Convirtiendo " + tabla + "...");
            for (const auto& tipo : *opciones_.tipos) {
                if (!empiezaCon(tabla, tipo.prefijo)) continue;
                // In this mode the first table that fails ends the whole file, since nothing here
                // catches the exception.
                if (modo_ == Modo::Arranque) {
                    convertirTabla(origen, nueva, tabla, tipo, longCta, archivo);
                    continue;
                }
                try {
                    convertirTabla(origen, nueva, tabla, tipo, longCta, archivo);
                } catch (const DbError& e) {
                    // This code ends the file in either mode. Other errors go to the error
                    // callback, if there is one, and the loop moves on to the next table.
                    if (e.code() == jet::Unrecognized) throw;
                    if (opciones_.error) opciones_.error(e.what());
                } catch (const std::exception& e) {
                    if (opciones_.error) opciones_.error(e.what());
                }
            }
            // Counts the tables looked at, including those no prefix matches, so the last one
            // reaches 100: the third of seven gives 300 / 7 = 42.
            if (avance_.porcentaje) avance_.porcentaje(static_cast<int>(contador * 100 / tablas.size()));
            if (avance_.eventos) avance_.eventos();
        }
        // Runs after all tables and before the commit, so an exception from it discards the file.
        if (opciones_.completar) opciones_.completar(nueva);
        tx.commit();
    }
    // The database must be closed before the rename, as Windows does not normally rename a file
    // that is held open.
    nueva.close();
    // Checked explicitly because fs::rename can replace an existing file without a word.
    if (fs::exists(destino, ec))
        throw DbError(jet::ExistingDatabase, "El archivo " + destino.string() + " ya existe.");
    fs::rename(temporal, destino);
    // Released only after the rename: if that throws, the temporary file is still removed.
    parcial.liberar();
    informe_.archivos.push_back(destino);
}

void Convertidor::convertirTabla(BaseOrigen& origen, Database& nueva, const std::string& tabla,
                                 const TipoTabla& tipo, int longCta, const std::string& archivo) {
    if (!nombreTablaSeguro(tabla)) {
        informe_.tablasNoValidas.push_back(archivo + ", " + tabla);
        return;
    }
    auto fuente = origen.tabla(tabla);
    // This call already stands on the first row, which is why the reading loop below is a
    // do-while; a plain while would lose that row.
    if (!fuente->siguiente()) return;   // an empty table is not created
    const vorlan::db::TableDef modelo = sistema_.tableDef(tipo.modelo);
    const std::vector<std::string>& campos = fuente->campos();

    // The fields of the earlier table that the model has under exactly the same name, in the
    // earlier table's order; "Registro" is numbered anew by the target.
    std::vector<std::size_t> indices;
    std::vector<std::string> lista;
    std::vector<vorlan::db::FieldType> tipos;
    int indiceRegistro = -1;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        if (campos[i] == "Registro") {
            indiceRegistro = static_cast<int>(i);
            continue;
        }
        auto f = std::find_if(modelo.fields.begin(), modelo.fields.end(),
                              [&](const vorlan::db::FieldDef& m) { return m.name == campos[i]; });
        // Names that fail the check are left out because the names in this list become part of SQL
        // text.
        if (f != modelo.fields.end() && vorlan::db::isValidName(campos[i])) {
            indices.push_back(i);
            lista.push_back(campos[i]);
            tipos.push_back(f->type);
        }
    }
    const bool ordenarPorRegistro = text::upper(tipo.prefijo) == "TR";
    // Links can be renumbered only if the old record number can be read and Chain is carried over;
    // otherwise the rows go across in one statement.
    const bool conCadena = ordenarPorRegistro && indiceRegistro >= 0 &&
                           std::find(lista.begin(), lista.end(), "Chain") != lista.end();

    auto sp = nueva.transaction();
    if (gestor_.CopyStructCTB(sistema_, nueva, tipo.modelo, tabla, true, longCta) == 0)
        vorlan::ui::showMessage("Al copiar estructura " + tabla, "Error", vorlan::ui::Icon::Critical);
    // Leaves with the structure alone, before the report counts are touched, so this table adds
    // nothing to them.
    if (text::upper(tabla) == "PLANACTUALIZADO") {   // its rows come from the system database
        sp.commit();
        return;
    }
    if (lista.empty())
        throw DbError(jet::FieldNotFound, "La tabla " + tabla + " de " + archivo +
                                              " no tiene campos en común con su modelo " + tipo.modelo + ".");

    // The rows are staged in a temporary table and copied by one statement, in the order of
    // the earlier record numbers for the journal lines and in the file's order otherwise.
    const std::string columnas = listaCampos(lista);
    nueva.execute("DROP TABLE IF EXISTS temp.conversion_filas");
    // The columns have no declared type, so SQLite stores each value as bound, and the target
    // table's own types apply only at the copy.
    nueva.execute("CREATE TEMP TABLE conversion_filas (orden_origen, " + columnas + ")");
    // Parameter 1 is the ordering key and the fields start at 2: two fields give "?1, ?2, ?3".
    std::string marcas = "?1";
    for (std::size_t k = 0; k < lista.size(); ++k) marcas += ", ?" + std::to_string(k + 2);
    std::int64_t leidas = 0;
    {
        auto ins = nueva.prepare("INSERT INTO temp.conversion_filas VALUES (" + marcas + ")");
        do {
            const auto& fila = fuente->fila();
            ++leidas;
            bool aceptada = true;
            for (std::size_t k = 0; k < indices.size() && aceptada; ++k) {
                auto v = ajustarTipo(fila[indices[k]], tipos[k]);
                if (v) ins.bind(static_cast<int>(k + 2), *v);
                aceptada = v.has_value();
            }
            // In a do-while, continue goes to the condition, so the next row is still fetched.
            // Values bound for the refused row do no harm, as an accepted row binds every
            // parameter again.
            if (!aceptada) continue;   // counted below with the rows the table refuses
            ins.bind(1, ordenarPorRegistro && indiceRegistro >= 0 ? fila[static_cast<std::size_t>(indiceRegistro)]
                                                                   : Value(static_cast<long long>(leidas)));
            ins.run();
        } while (fuente->siguiente());
    }
    std::int64_t copiadas = 0;
    if (!conCadena) {
        // OR IGNORE skips a row with a repeated key or a missing required value instead of
        // stopping the copy, and the count returned leaves it out. The rowid settles ties between
        // equal ordering keys.
        copiadas = nueva.execute("INSERT OR IGNORE INTO main." + vorlan::db::quoteName(tabla) + " (" + columnas +
                                 ") SELECT " + columnas + " FROM temp.conversion_filas ORDER BY orden_origen, rowid");
    } else {
        // A line's Chain holds the earlier record number of the line that generated it: each
        // row is copied on its own so that its new number is known, and the links follow.
        nueva.execute("DROP TABLE IF EXISTS temp.conversion_registros");
        nueva.execute("CREATE TEMP TABLE conversion_registros (anterior INTEGER PRIMARY KEY, nuevo INTEGER)");
        auto filas = nueva.prepare("SELECT rowid, orden_origen FROM temp.conversion_filas ORDER BY orden_origen, rowid");
        auto uno = nueva.prepare("INSERT OR IGNORE INTO main." + vorlan::db::quoteName(tabla) + " (" + columnas +
                                 ") SELECT " + columnas + " FROM temp.conversion_filas WHERE rowid = ?1");
        auto mapa = nueva.prepare("INSERT OR IGNORE INTO temp.conversion_registros VALUES (?1, ?2)");
        while (filas.step()) {
            uno.bind(1, filas.column(0));
            // A refused row gets no entry in the map, so links to it are cleared later.
            if (uno.run() != 1) continue;
            ++copiadas;
            // The new number is read before mapa runs, because that insert changes the last
            // inserted id too.
            mapa.bind(1, filas.column(1)).bind(2, Value(static_cast<long long>(nueva.lastInsertId())));
            mapa.run();
        }
        // A link to a line that is not carried over would point at another line: it is cleared.
        const std::string t = "main." + vorlan::db::quoteName(tabla);
        nueva.execute("UPDATE " + t + " SET Chain = coalesce((SELECT nuevo FROM temp.conversion_registros WHERE "
                      "anterior = " + t + ".Chain), 0) WHERE Chain IS NOT NULL AND Chain <> 0");
        nueva.execute("DROP TABLE temp.conversion_registros");
    }
    nueva.execute("DROP TABLE temp.conversion_filas");
    // The repair rules add to the report before the table is committed, so its state is noted here
    // and restored if a rule throws.
    const std::size_t rechazosAntes = informe_.rechazos.size();
    const std::int64_t rechazadasAntes = informe_.filasRechazadas;
    try {
        switch (tipo.reparacion) {
        case Reparacion::Ninguna: break;
        case Reparacion::Grupos: reglaGrupos(nueva, tabla, longCta, archivo, false); break;
        case Reparacion::GruposYPlan: reglaGrupos(nueva, tabla, longCta, archivo, true); break;
        case Reparacion::Diario: reglaDiario(nueva, tabla); break;
        case Reparacion::Documentos: reglaDocumentos(nueva, tabla, archivo); break;
        case Reparacion::Plantillas: reglaPlantillas(nueva, tabla); break;
        }
    } catch (...) {
        informe_.rechazos.resize(rechazosAntes);
        informe_.filasRechazadas = rechazadasAntes;
        throw;
    }
    sp.commit();
    // Covers both kinds of loss, values that did not convert and rows the table refused: 100 read
    // and 97 copied report 3.
    if (copiadas < leidas) {
        informe_.filasRechazadas += leidas - copiadas;
        informe_.rechazos.push_back(archivo + ", " + tabla + ": " + std::to_string(leidas - copiadas));
    }
    ++informe_.tablas;
    informe_.filas += copiadas;
}

void Convertidor::reglaGrupos(Database& nueva, const std::string& tabla, int longCta, const std::string& archivo,
                              bool conPlan) {
    // The code groups of the system replace those of the earlier company. A group that the
    // system's code table does not hold keeps the earlier company's rows: deleting them would
    // leave the converted company without them.
    const std::vector<Value> grupos{Value("01"), Value("GR"), Value("UM"), Value("CL"), Value("CM")};
    const std::string t = vorlan::db::quoteName(tabla);
    for (const auto& g : grupos) {
        const std::int64_t ofrecidas =
            sistema_.scalar("SELECT count(*) FROM xCtbGroup WHERE Prefijo = ?1", {g})->toInt();
        if (ofrecidas == 0) continue;
        // Deleting comes first, because a system row whose key was still present would be ignored
        // by the copy.
        nueva.execute("DELETE FROM main." + t + " WHERE Prefijo = ?1", {g});
        const std::int64_t copiadas =
            copiarDelSistema(nueva, tabla, {"Prefijo", "Codigo", "Nombre", "Abreviatura"},
                             "SELECT Prefijo, Codigo, Nombre, Abreviatura FROM xCtbGroup WHERE Prefijo = ?1", {g});
        if (copiadas < ofrecidas) {
            informe_.filasRechazadas += ofrecidas - copiadas;
            informe_.rechazos.push_back(archivo + ", " + tabla + " (grupos del sistema): " +
                                        std::to_string(ofrecidas - copiadas));
        }
    }

    if (!conPlan) return;
    // The system's chart mapping, whole, replaces any table of that name.
    if (nueva.hasTable("PLANACTUALIZADO")) nueva.dropTable("PLANACTUALIZADO");
    // Without the structure the copy below would have no table to write to, so a failure here ends
    // the repair.
    if (gestor_.CopyStructCTB(sistema_, nueva, "PLANACTUALIZADO", "PLANACTUALIZADO", true, longCta) == 0)
        throw DbError(jet::TableNotFound, "Al copiar estructura PLANACTUALIZADO");
    std::vector<std::string> campos;
    for (const auto& f : sistema_.tableDef("PLANACTUALIZADO").fields) {
        if (!vorlan::db::isValidName(f.name))
            throw DbError(jet::General, "Nombre de campo no válido en PLANACTUALIZADO: " + f.name);
        campos.push_back(f.name);
    }
    copiarDelSistema(nueva, "PLANACTUALIZADO", campos, "SELECT " + listaCampos(campos) + " FROM PLANACTUALIZADO", {});
}

// Moves rows between two separate databases, reading from one and inserting in the other. Column k
// of the query fills columnas[k], so both must be in the same order. Returns the rows really
// written, which callers compare with the number offered.
std::int64_t Convertidor::copiarDelSistema(Database& nueva, const std::string& tabla,
                                          const std::vector<std::string>& columnas, const std::string& consulta,
                                          const std::vector<Value>& parametros) {
    auto leer = sistema_.prepare(consulta);
    leer.bindAll(parametros);
    std::string marcas;
    for (std::size_t k = 0; k < columnas.size(); ++k) marcas += (k ? ", ?" : "?") + std::to_string(k + 1);
    auto escribir = nueva.prepare("INSERT OR IGNORE INTO main." + vorlan::db::quoteName(tabla) + " (" +
                                  listaCampos(columnas) + ") VALUES (" + marcas + ")");
    std::int64_t escritas = 0;
    while (leer.step()) {
        for (std::size_t k = 0; k < columnas.size(); ++k) escribir.bind(static_cast<int>(k + 1), leer.column(static_cast<int>(k)));
        escritas += escribir.run();
    }
    return escritas;
}

namespace {

// The text of a column trimmed and left-padded with zeros to `ancho`; a longer text is kept.
std::string rellenar(const std::string& columna, int ancho) {
    // The result is an SQL expression, not a value. With a width of 4, '12' becomes '0012',
    // 'F0012' stays whole, an empty text becomes '0000' and a null stays null.
    const std::string a = std::to_string(ancho);
    return "CASE WHEN length(trim(" + columna + ")) < " + a + " THEN substr('" + std::string(static_cast<std::size_t>(ancho), '0') +
           "', 1, " + a + " - length(trim(" + columna + "))) || trim(" + columna + ") ELSE trim(" + columna + ") END";
}

} // namespace

void Convertidor::reglaDiario(Database& nueva, const std::string& tabla) {
    const std::string t = "main." + vorlan::db::quoteName(tabla);
    // Journal lines leave codes 51 and 52 here, the two codes that reglaDocumentos gives new names
    // in the document table.
    nueva.execute("UPDATE " + t + " SET Tipo_Documento = '81' WHERE Tipo_Documento = '51'");
    nueva.execute("UPDATE " + t + " SET Tipo_Documento = '82' WHERE Tipo_Documento = '52'");
    nueva.execute("UPDATE " + t + " SET Serie_Documento = trim(Serie_Documento), Numero_Documento = trim(Numero_Documento)");
    // The "OP" marker and what stands before it go first, so that the number left is padded
    // like any other.
    nueva.execute("UPDATE " + t + " SET Numero_Documento = substr(Numero_Documento, instr(Numero_Documento, 'OP') + 2) "
                  "WHERE instr(Numero_Documento, 'OP') > 0");
    const std::string tipos = "('01', '02', '03', '07', '08', '20')";
    // The number decides for both fields: a line without one keeps its series as it is, while an
    // empty series beside a number becomes "0000".
    nueva.execute("UPDATE " + t + " SET Numero_Documento = " + rellenar("Numero_Documento", 8) +
                  ", Serie_Documento = " + rellenar("Serie_Documento", 4) +
                  " WHERE length(trim(Numero_Documento)) > 0 AND Tipo_Documento IN " + tipos);
    // The same widths for the referenced document, chosen by its own type code and not by that of
    // the line.
    nueva.execute("UPDATE " + t + " SET Numero_Referencia = " + rellenar("Numero_Referencia", 8) +
                  ", Serie_Referencia = " + rellenar("Serie_Referencia", 4) +
                  " WHERE length(trim(Numero_Referencia)) > 0 AND Codigo_Referencia IN " + tipos);
}

void Convertidor::reglaDocumentos(Database& nueva, const std::string& tabla, const std::string& archivo) {
    const std::string t = "main." + vorlan::db::quoteName(tabla);
    nueva.execute("UPDATE " + t + " SET Nombre = 'Poliza DUI Fraccionada' WHERE Codigo = '51'");
    nueva.execute("UPDATE " + t + " SET Nombre = 'Importacion Simplificada' WHERE Codigo = '52'");
    // The system's document types the company lacks.
    std::vector<Value> presentes;
    std::string enLista;
    {
        auto st = nueva.prepare("SELECT Codigo FROM " + t);
        while (st.step()) {
            presentes.push_back(st.column(0));
            // The size is taken after the push, so the placeholders number from 1 and match the
            // order in which presentes is bound.
            enLista += (enLista.empty() ? "?" : ", ?") + std::to_string(presentes.size());
        }
    }
    // With no types present the condition is dropped and the whole system list is offered. The
    // query is used twice, to count and to copy, with the same parameters.
    const std::string consulta = "SELECT Codigo, Nombre, Abreviatura, Vencimiento, Referencia FROM xCtbDoc" +
                                 (presentes.empty() ? std::string() : " WHERE Codigo NOT IN (" + enLista + ")");
    std::int64_t ofrecidas = 0;
    {
        auto cuenta = sistema_.prepare("SELECT count(*) FROM (" + consulta + ")");
        cuenta.bindAll(presentes);
        if (cuenta.step()) ofrecidas = cuenta.columnInt(0);
    }
    const std::int64_t copiadas =
        copiarDelSistema(nueva, tabla, {"Codigo", "Nombre", "Abreviatura", "Vencimiento", "Referencia"}, consulta, presentes);
    // A shortfall means that the table refused some of the system's types; they are reported apart
    // from the company's own rows.
    if (copiadas < ofrecidas) {
        informe_.filasRechazadas += ofrecidas - copiadas;
        informe_.rechazos.push_back(archivo + ", " + tabla + " (tipos del sistema): " + std::to_string(ofrecidas - copiadas));
    }
}

void Convertidor::reglaPlantillas(Database& nueva, const std::string& tabla) {
    const std::string t = "main." + vorlan::db::quoteName(tabla);
    // Copies the account to the side its Partida names, D to Debe and H to Haber. The opposite
    // side, and rows with another Partida, are left as they were.
    nueva.execute("UPDATE " + t + " SET Debe = Cuenta WHERE Partida = 'D'");
    nueva.execute("UPDATE " + t + " SET Haber = Cuenta WHERE Partida = 'H'");
}

} // namespace vorlan::conversion
