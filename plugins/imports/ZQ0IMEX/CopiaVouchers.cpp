/*
 * Copies accounting vouchers and their master data from a source database into a company's
 * database, either voucher by voucher or as a whole file. Both ways sort tables into kinds, create
 * the company's table from a model where needed, read the source rows into memory, drop those
 * whose key columns the company already has and insert the rest. Journal lines get new Registro
 * numbers, so a map from old to new is kept during the copy and used afterwards to repair the
 * Chain links. The public copies run in a transaction under a retry rule for locks and return a
 * Resultado, from which the closing functions build the user's message.
 */
#include "CopiaVouchers.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "asientos/Numeracion.h"
#include "common/ControlErrores.h"
#include "db/text.h"

namespace vorlan::plugins::imex {

namespace {

using db::Database;
using db::Value;

std::string q(std::string_view n) { return db::quoteName(n); }

std::string mayusculas(std::string_view s) {
    std::string r(s);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented bytes have where char is signed.
    for (char& ch : r) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return r;
}

bool iguales(std::string_view a, std::string_view b) { return mayusculas(a) == mayusculas(b); }

// The key columns by which a row of a kind counts as present in the company: Pasar Todo's test,
// and the per-voucher copy's exclusion.
std::vector<std::string> ClavesDe(int clase) {
    switch (clase) {
    case Pl:
    case Ba: return {"Cuenta"};
    case MPl: return {"Cuenta_Generadora"};
    case Do:
    case Vo:
    case MVo:
    case Ag: return {"Codigo"};
    case Ca: return {"Fecha"};
    case Au: return {"Auxiliar"};
    case Gr: return {"Prefijo", "Codigo"};
    // Codigo alone does not identify a group row: the same Codigo may stand under two values of
    // Prefijo.
    case Tr:
        // A journal line is compared by its content and voucher key. Registro is left out because
        // the company numbers its own lines, so the same line has another number there.
        return {"Cuenta", "Auxiliar", "Centro_de_Costo", "Tipo_Documento", "Numero_Documento", "Fecha_Documento",
                "Debe", "Haber", "Moneda", "TipoNumero"};
    default: throw std::out_of_range("ClavesDe");
    }
}

// The per-voucher reference: the column of the master table and the journal column that names it.
std::pair<const char*, const char*> ReferenciaDe(int clase) {
    // For Do, for example, a document row is wanted when its Codigo appears in Tipo_Documento of
    // one of the voucher's lines. Gr and Tr have no entry and would throw; CopiarRegistrosVoucher
    // deals with both before it asks.
    switch (clase) {
    case Pl:
    case MPl:
    case Ba: return {"Cuenta", "Cuenta"};
    case Do: return {"Codigo", "Tipo_Documento"};
    case Ca: return {"Fecha", "Fecha_Documento"};
    case Au: return {"Auxiliar", "Auxiliar"};
    case Vo:
    case MVo: return {"Codigo", "Tipo"};
    case Ag: return {"Codigo", "Grupo"};
    default: throw std::out_of_range("ReferenciaDe");
    }
}

// The rows of one source table that a copy takes, with the values of its select list.
struct Filas {
    std::vector<std::string> campos;          // the select list's fields, in order
    int registro = -1;                        // the Registro column in `valores`, -1 without one
    std::vector<std::vector<Value>> valores;  // the fields, then Registro when there is one
};

Filas LeerFilas(Database& origen, const std::string& tabla, const std::string& donde,
                const std::vector<Value>& parametros) {
    // The field names collected here must leave out the same two columns as ListaCampos and keep
    // the same order, since campos[i] is later taken as the name of value i.
    const db::TableDef def = origen.tableDef(tabla);
    Filas f;
    for (const auto& c : def.fields)
        if (!iguales(c.name, "Registro") && !iguales(c.name, "IdReg")) f.campos.push_back(c.name);
    std::string sql = "SELECT " + ListaCampos(def);
    if (def.field("Registro")) {
        // Registro is selected last, so its index equals the number of copied fields: with 20
        // fields they fill 0 to 19 and Registro is at 20.
        sql += ", a.\"Registro\"";
        f.registro = static_cast<int>(f.campos.size());
    }
    sql += " FROM " + q(tabla) + " a" + donde;
    // Reading in Registro order makes the company's new numbers follow the order of the source
    // lines.
    if (f.registro >= 0) sql += " ORDER BY a.\"Registro\"";
    auto st = origen.prepare(sql);
    st.bindAll(parametros);
    const int n = st.columnCount();
    // All rows are held in memory, because callers walk them several times and keep pointers to
    // them; the Filas must therefore outlive those pointers and not change.
    while (st.step()) {
        std::vector<Value> fila;
        fila.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) fila.push_back(st.column(i));
        f.valores.push_back(std::move(fila));
    }
    return f;
}

// The position of a field of the select list; std::runtime_error when the source table lacks it.
std::size_t Posicion(const Filas& f, const std::string& campo, const std::string& tabla) {
    for (std::size_t i = 0; i < f.campos.size(); ++i)
        if (iguales(f.campos[i], campo)) return i;
    throw std::runtime_error("La tabla " + tabla + " del archivo origen no tiene el campo " + campo + ".");
}

// The company row equal to a source row in the key columns: its Registro for a journal table
// (0 when it has none), 1 for another; nothing when the company has none. Nothing also when the
// company's table does not exist yet.
class Presencia {
public:
    Presencia(Database& destino, const std::string& tabla, int clase, const Filas& f) {
        // Leaves activa_ false, so Buscar answers "not present" for every row without touching the
        // unprepared statement.
        if (!destino.hasTable(tabla)) return;
        std::string sql = clase == Tr ? "SELECT \"Registro\" FROM " : "SELECT 1 FROM ";
        sql += q(tabla) + " WHERE ";
        int i = 0;
        for (const auto& k : ClavesDe(clase)) {
            // Positions are stored in the order of the placeholders: entry 0 feeds ?1, entry 1
            // feeds ?2. For Gr the condition becomes "Prefijo" = ?1 AND "Codigo" = ?2.
            posiciones_.push_back(Posicion(f, k, tabla));
            if (i > 0) sql += " AND ";
            sql += q(k) + " = ?" + std::to_string(++i);
        }
        st_ = destino.prepare(sql + " LIMIT 1");
        activa_ = true;
    }
    std::optional<std::int64_t> Buscar(const std::vector<Value>& fila) {
        if (!activa_) return std::nullopt;
        // The statement is reused for each row, so it has to be reset before new values are bound.
        st_.reset();
        for (std::size_t i = 0; i < posiciones_.size(); ++i)
            st_.bind(static_cast<int>(i) + 1, fila[posiciones_[i]]);
        if (!st_.step()) return std::nullopt;
        // An empty optional means absent, while 0 means present without a Registro; callers must
        // test the optional and not its number.
        return st_.isNull(0) ? 0 : st_.columnInt(0);
    }

private:
    bool activa_ = false;
    std::vector<std::size_t> posiciones_;
    db::Statement st_;
};

// Makes sure the company's table exists before rows go in, with the structure of the model table
// and the given account length. Both a zero return and a table still missing afterwards count as
// failure, and the exception stops the copy before its commit.
void PrepararTabla(const Contexto& c, const std::string& tabla, const std::string& modelo, int longitud) {
    Archivodb gestor;
    if (gestor.CopyStructCTB(*c.modelos, *c.destino, modelo, tabla, true, longitud) == 0 ||
        !c.destino->hasTable(tabla))
        throw std::runtime_error("Al copiar estructura " + modelo);
}

// Inserts the chosen rows into the company's table; returns the new Registro of each inserted
// journal line by the source's Registro.
std::int64_t Insertar(Database& destino, const std::string& tabla, const Filas& f,
                      const std::vector<const std::vector<Value>*>& elegidas,
                      std::map<std::int64_t, std::int64_t>* nuevos) {
    if (elegidas.empty()) return 0;
    std::string columnas, marcas;
    for (std::size_t i = 0; i < f.campos.size(); ++i) {
        columnas += (i ? ", " : "") + q(f.campos[i]);
        // The separator and the number are joined in this order: three fields give "?1, ?2, ?3".
        marcas += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    auto st = destino.prepare("INSERT INTO " + q(tabla) + " (" + columnas + ") VALUES (" + marcas + ")");
    for (const auto* fila : elegidas) {
        st.reset();
        for (std::size_t i = 0; i < f.campos.size(); ++i) st.bind(static_cast<int>(i) + 1, (*fila)[i]);
        st.run();
        // lastInsertId has to be read straight after the insert of the same row. Tables without
        // Registro, and callers that pass no map, skip this.
        if (nuevos && f.registro >= 0 && !(*fila)[static_cast<std::size_t>(f.registro)].isNull())
            (*nuevos)[(*fila)[static_cast<std::size_t>(f.registro)].toInt()] = destino.lastInsertId();
    }
    return static_cast<std::int64_t>(elegidas.size());
}

// Points each copied line's Chain at the new Registro of the line it named in the source; a
// Chain that names no line of the copy, nor one equal to a company line, is cleared.
void EnlazarCadenas(Database& destino, const std::string& tabla, const Filas& f,
                    const std::vector<const std::vector<Value>*>& elegidas,
                    const std::map<std::int64_t, std::int64_t>& nuevos) {
    // Nothing to link when the table lacks Registro or Chain, as the map needs the first and the
    // update the second.
    const auto conChain = std::find_if(f.campos.begin(), f.campos.end(), [](const auto& n) { return iguales(n, "Chain"); });
    if (f.registro < 0 || conChain == f.campos.end()) return;
    const auto chain = static_cast<std::size_t>(conChain - f.campos.begin());
    auto st = destino.prepare("UPDATE " + q(tabla) + " SET \"Chain\" = ?1 WHERE \"Registro\" = ?2");
    for (const auto* fila : elegidas) {
        const Value& v = (*fila)[chain];
        // An empty or zero Chain was already inserted as it stood and needs no update.
        if (v.isNull() || v.toInt() == 0) continue;
        const auto propia = nuevos.find((*fila)[static_cast<std::size_t>(f.registro)].toInt());
        const auto nombrada = nuevos.find(v.toInt());
        if (propia == nuevos.end()) continue;
        st.reset();
        // Without this 0, a Chain whose target was not copied would keep the source's number and
        // could point at an unrelated line of the company.
        st.bindAll({Value(nombrada == nuevos.end() ? std::int64_t{0} : nombrada->second), Value(propia->second)});
        st.run();
    }
}

void Validar(const Contexto& c) {
    // The null tests come before the isOpen calls, which short-circuit evaluation then never
    // reaches through a null pointer.
    if (!c.origen || !c.destino || !c.modelos || !c.origen->isOpen() || !c.destino->isOpen() || !c.modelos->isOpen())
        throw std::invalid_argument("Las bases de datos de la copia no están abiertas.");
    if (!common::EsAnoProceso(c.ano) || !common::EsMesProceso(c.mes))
        throw std::invalid_argument("El año o el mes de proceso no es válido.");
}

} // namespace

// The table is indexed by the kind constants, so its order must match theirs: tipos[Tr] has to be
// the "Tr" entry. Each entry pairs the prefix of the company's table name with the model that
// gives its structure.
const std::array<TipoTabla, kClases>& TiposTabla() {
    static const std::array<TipoTabla, kClases> t{{{"Pl", "xCtbPla"},
                                                    {"MPl", "xCtbMPla"},
                                                    {"Do", "xCtbDoc"},
                                                    {"Ca", "xCtbCam"},
                                                    {"Au", "xCtbAux"},
                                                    {"Vo", "xCtbVou"},
                                                    {"MVo", "xCtbMVou"},
                                                    {"Ba", "xCtbBan"},
                                                    {"Gr", "xCtbGroup"},
                                                    {"Tr", "xCtbTra"},
                                                    {"Ag", "xCtbAgrupacion"}}};
    return t;
}

// Ca and Gr have one table for all years and are named by the prefix alone; the journal has one a
// month, and the rest one a year. An index outside the table throws through at().
std::string NombreTabla(int clase, const std::string& ano, const std::string& mes) {
    const char* prefijo = TiposTabla().at(static_cast<std::size_t>(clase)).prefijo;
    if (clase == Ca || clase == Gr) return prefijo;
    if (clase == Tr) return common::NombreTablaMes(prefijo, mes, ano);
    return common::NombreTablaAnual(prefijo, ano);
}

// Reads the month out of a journal table name made of prefix, two-digit month and year: with year
// "2024", "Tr032024" gives "03". Any other name, another year or an invalid month gives an empty
// string, which callers take as "not a journal table of this year".
std::string MesDeTabla(std::string_view nombre, const std::string& ano) {
    if (!common::EsAnoProceso(ano) || nombre.size() != 8) return {};
    const std::string mes(nombre.substr(2, 2));
    if (!iguales(nombre.substr(0, 2), "Tr") || !common::EsMesProceso(mes) || nombre.substr(4) != ano) return {};
    return mes;
}

// Finds the kind by building each kind's name for the year and comparing without regard to case;
// -1 marks a table that the copy ignores. The journal is tested through MesDeTabla since any of
// its months may match.
int ClaseDeTabla(std::string_view nombre, const std::string& ano) {
    if (!common::EsAnoProceso(ano)) return -1;
    for (int k = 0; k < kClases; ++k) {
        if (k == Tr) {
            if (!MesDeTabla(nombre, ano).empty()) return k;
            continue;
        }
        // The month passed here has no effect, as only the journal's name contains one and that
        // kind was handled above.
        if (iguales(nombre, NombreTabla(k, ano, "01"))) return k;
    }
    return -1;
}

// The prefix "a." obliges the query that uses this list to give the source table the alias a, as
// LeerFilas does. Registro and IdReg are left out so that the source's row numbers are not carried
// into the company's table.
std::string ListaCampos(const db::TableDef& def) {
    std::string lista;
    for (const auto& c : def.fields) {
        if (iguales(c.name, "Registro") || iguales(c.name, "IdReg")) continue;
        if (!db::isValidName(c.name))
            throw std::invalid_argument("La tabla " + def.name + " tiene un campo de nombre no válido.");
        if (!lista.empty()) lista += ", ";
        lista += "a." + q(c.name);
    }
    // An empty list would leave a SELECT without columns, so it is refused here with a clear
    // message.
    if (lista.empty()) throw std::invalid_argument("La tabla " + def.name + " no tiene campos que copiar.");
    return lista;
}

// Adds to the table's existing entry, so several vouchers share one line in the summary. Two
// vouchers of 4 and 6 journal lines give one entry of 10 and raise both total and lineas by 10;
// master rows raise only total.
void Resultado::sumar(const std::string& tabla, std::int64_t n, bool esDiario) {
    const auto it = std::find_if(porTabla.begin(), porTabla.end(), [&](const auto& e) { return e.first == tabla; });
    if (it == porTabla.end())
        porTabla.emplace_back(tabla, n);
    else
        it->second += n;
    total += n;
    if (esDiario) lineas += n;
}

// Groups the source's journal lines of the month into one row per voucher, with its sums in both
// currencies. The inner join means a voucher whose type is not in the source's type table does not
// appear in the list.
std::vector<VoucherListado> ListarVouchers(const Contexto& c) {
    Validar(c);
    const std::string tr = NombreTabla(Tr, c.ano, c.mes), vo = NombreTabla(Vo, c.ano, c.mes);
    auto st = c.origen->prepare(
        "SELECT a.Tipo, b.Nombre, a.Numero, a.TipoNumero, SUM(a.DebeMN), SUM(a.HaberMN), SUM(a.DebeME), "
        "SUM(a.HaberME) FROM " + q(tr) + " a INNER JOIN " + q(vo) + " b ON a.Tipo = b.Codigo "
        "GROUP BY a.Tipo, b.Nombre, a.Numero, a.TipoNumero ORDER BY a.TipoNumero");
    std::vector<VoucherListado> lista;
    while (st.step()) {
        VoucherListado v;
        v.Tipo = st.columnText(0);
        v.Nombre = st.columnText(1);
        v.Numero = st.columnText(2);
        v.TipoNumero = st.columnText(3);
        v.DebeMN = st.columnCurrency(4);
        v.HaberMN = st.columnCurrency(5);
        v.DebeME = st.columnCurrency(6);
        v.HaberME = st.columnCurrency(7);
        // Zero for a balanced voucher: a debit of 150 and a credit of 120 leave 30.
        v.DiferenciaMN = v.DebeMN - v.HaberMN;
        v.DiferenciaME = v.DebeME - v.HaberME;
        lista.push_back(std::move(v));
    }
    // The company may not have this month's journal yet; then no voucher can exist there and the
    // lookup is skipped.
    if (c.destino->hasTable(tr)) {
        auto existe = c.destino->prepare("SELECT 1 FROM " + q(tr) + " WHERE TipoNumero = ?1 LIMIT 1");
        for (auto& v : lista) {
            existe.reset();
            existe.bindAll({Value(v.TipoNumero)});
            v.Existe = existe.step();
        }
    }
    return lista;
}

// Copies what one voucher needs from one table: its own lines for the journal, or the rows its
// lines refer to for a master table. The return value is the number of rows inserted. It opens no
// transaction of its own; ImportarVoucher supplies it.
std::int64_t CopiarRegistrosVoucher(const Contexto& c, const std::string& tabla, const std::string& modelo,
                                    const std::string& clave, int clase) {
    PrepararTabla(c, tabla, modelo, c.LongitudCuenta);
    const std::string tr = NombreTabla(Tr, c.ano, c.mes);
    if (clase == Tr) {
        // Every line of the voucher, each Chain pointing at the copy of the line it named.
        const Filas f = LeerFilas(*c.origen, tabla, " WHERE a.TipoNumero = ?1", {Value(clave)});
        std::vector<const std::vector<Value>*> todas;
        for (const auto& fila : f.valores) todas.push_back(&fila);
        std::map<std::int64_t, std::int64_t> nuevos;
        const std::int64_t n = Insertar(*c.destino, tabla, f, todas, &nuevos);
        EnlazarCadenas(*c.destino, tabla, f, todas, nuevos);
        return n;
    }
    // The rows that the voucher's lines name (every group row) and the company lacks; the
    // company's rows are read before any row of the table is added, so several rows of one new
    // key (the template lines of a voucher type) all come.
    Filas f;
    // Groups are not named through a single journal column, so all are read and the presence test
    // alone decides which come.
    if (clase == Gr) {
        f = LeerFilas(*c.origen, tabla, "", {});
    } else {
        const auto [columna, referencia] = ReferenciaDe(clase);
        // The subquery reads the source's journal, since the statement runs on that database; only
        // the presence test looks at the company.
        f = LeerFilas(*c.origen, tabla,
                      " WHERE a." + q(columna) + " IN (SELECT " + q(referencia) + " FROM " + q(tr) +
                          " WHERE TipoNumero = ?1)",
                      {Value(clave)});
    }
    Presencia presente(*c.destino, tabla, clase, f);
    std::vector<const std::vector<Value>*> faltan;
    for (const auto& fila : f.valores)
        if (!presente.Buscar(fila)) faltan.push_back(&fila);
    return Insertar(*c.destino, tabla, f, faltan, nullptr);
}

// Copies one voucher: its journal lines first, then the master rows they refer to. The counters in
// r are raised before the commit, so after an exception r no longer matches the database and must
// be discarded, as ImportarVouchers does by keeping it local to an attempt.
std::int64_t ImportarVoucher(const Contexto& c, const std::string& clave, Resultado& r) {
    Validar(c);
    const auto& tipos = TiposTabla();
    const std::string tr = NombreTabla(Tr, c.ano, c.mes);
    auto tx = c.destino->transaction();
    // Stands before the first write, so a month that is not open stops the voucher before any
    // table is created.
    asientos::ExigirMesAbierto(*c.destino, c.ano, c.mes);
    // A voucher is never merged into one with the same key. This also catches a key given twice in
    // one batch: the second pass finds the lines the first one has just inserted.
    if (c.destino->hasTable(tr) &&
        c.destino->scalar("SELECT 1 FROM " + q(tr) + " WHERE TipoNumero = ?1 LIMIT 1", {Value(clave)}))
        throw std::runtime_error(std::string(kVoucherExiste) + " (" + clave + ")");
    const std::int64_t lineas = CopiarRegistrosVoucher(c, tr, tipos[Tr].modelo, clave, Tr);
    r.sumar(tr, lineas, true);
    // The copied lines are not posted: the month's balances now wait for a recovery, and the
    // check of a report cannot verify them back (its stamp says so).
    if (lineas > 0) asientos::MarcarPeriodoPorRecuperar(*c.destino, NombreTabla(Gr, c.ano, c.mes), std::stoi(c.mes));
    // Tr is missing from this list because its lines were copied above; running it again would
    // insert them twice.
    for (int k : {Pl, MPl, Do, Ca, Au, Vo, MVo, Ba, Gr, Ag}) {
        const std::string t = NombreTabla(k, c.ano, c.mes);
        r.sumar(t, CopiarRegistrosVoucher(c, t, tipos[static_cast<std::size_t>(k)].modelo, clave, k), false);
    }
    tx.commit();
    return lineas;
}

// Writes the voucher list to a work table that is dropped and rebuilt each time, so marks set
// earlier by MarcarListado survive only if the caller has them in lista. Dropping, creating and
// filling share one transaction.
void GuardarListado(db::Database& trabajo, const std::string& tabla, const std::vector<VoucherListado>& lista) {
    if (!db::isValidName(tabla)) throw std::invalid_argument("Nombre de tabla de trabajo no válido.");
    db::TableDef def;
    def.name = tabla;
    using db::FieldType;
    def.fields = {{"Tipo", FieldType::Text, 3},       {"Nombre", FieldType::Text, 40},
                  {"Numero", FieldType::Text, 6},     {"TipoNumero", FieldType::Text, 9},
                  {"Existe", FieldType::Integer},     {"Importar", FieldType::Integer},
                  {"DebeMN", FieldType::Currency},    {"HaberMN", FieldType::Currency},
                  {"DiferenciaMN", FieldType::Currency}, {"DebeME", FieldType::Currency},
                  {"HaberME", FieldType::Currency},   {"DiferenciaME", FieldType::Currency}};
    auto tx = trabajo.transaction();
    if (trabajo.hasTable(tabla)) trabajo.dropTable(tabla);
    trabajo.createTable(def);
    auto st = trabajo.prepare("INSERT INTO " + q(tabla) +
                              " (Tipo, Nombre, Numero, TipoNumero, Existe, Importar, DebeMN, HaberMN, DiferenciaMN, "
                              "DebeME, HaberME, DiferenciaME) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    for (const auto& v : lista) {
        st.reset();
        // The values must follow the column order of the INSERT above; the two flags are stored as
        // 1 or 0.
        st.bindAll({Value(v.Tipo), Value(v.Nombre), Value(v.Numero), Value(v.TipoNumero), Value(v.Existe ? 1 : 0),
                    Value(v.Importar ? 1 : 0), Value(v.DebeMN), Value(v.HaberMN), Value(v.DiferenciaMN),
                    Value(v.DebeME), Value(v.HaberME), Value(v.DiferenciaME)});
        st.run();
    }
    tx.commit();
}

void MarcarListado(db::Database& trabajo, const std::string& tabla, const std::string& clave, bool importar) {
    // A table name cannot be bound as a parameter and goes into the SQL text, hence this test; the
    // voucher key is bound.
    if (!db::isValidName(tabla)) throw std::invalid_argument("Nombre de tabla de trabajo no válido.");
    trabajo.execute("UPDATE " + q(tabla) + " SET Importar = ?1 WHERE TipoNumero = ?2",
                    {Value(importar ? 1 : 0), Value(clave)});
}

// Imports the chosen vouchers as one unit: the outer transaction is committed only after the last
// one, so an exception at the third of five keeps the first two from being committed as well.
Resultado ImportarVouchers(const Contexto& c, const std::vector<std::string>& claves) {
    Validar(c);
    if (claves.empty()) return {};
    // Another workstation's transaction is waited out as every writer waits; each attempt starts
    // the copy again from nothing.
    app::ReintentoPorBloqueo regla;
    return regla.ejecutar([&] {
        // Created inside the attempt, or a retry would add its counts to those of the failed one.
        Resultado r;
        auto tx = c.destino->transaction();
        for (const auto& k : claves) ImportarVoucher(c, k, r);
        tx.commit();
        return r;
    });
}

namespace {

// One attempt at copying every recognised table of the source in a single transaction. Unlike the
// voucher import, it does not refuse what already exists: equal rows are skipped and counted, and
// closed months are left out and listed.
Resultado CopiarTodoUnaVez(const Contexto& c, Avance* avance) {
    Resultado r;
    const auto& tipos = TiposTabla();
    const std::vector<std::string> tablas = c.origen->tableNames();
    auto tx = c.destino->transaction();
    // Holds the account length for new tables. It starts at 12 and keeps the last size found, so a
    // table without a usable Cuenta field is prepared with the length of an earlier one.
    int longitud = 12;
    std::size_t visitadas = 0;
    if (avance) avance->Titulo({});
    for (const auto& nombre : tablas) {
        ++visitadas;
        const int k = ClaseDeTabla(nombre, c.ano);
        if (k >= 0) {
            // The company's table under the kind's own spelling of the name.
            const std::string mes = k == Tr ? MesDeTabla(nombre, c.ano) : c.mes;
            const std::string t = NombreTabla(k, c.ano, mes);
            if (avance) avance->Titulo("Archivo en análisis: " + nombre);
            // Empty source tables are passed over entirely: no company table is created for them,
            // and an empty closed month is not reported.
            const bool vacia = !c.origen->scalar("SELECT 1 FROM " + q(nombre) + " LIMIT 1").has_value();
            if (k == Tr && !vacia && asientos::LeerBloqueo(*c.destino, c.ano, mes) == 1) {
                r.mesesBloqueados.push_back(t);
            } else if (!vacia) {
                if (k == Tr || k == Pl || k == MPl || k == Ba || k == MVo) {
                    const db::TableDef def = c.origen->tableDef(nombre);
                    if (const auto* cuenta = def.field("Cuenta"); cuenta && cuenta->size > 0)
                        longitud = std::min(cuenta->size, 12);
                }
                PrepararTabla(c, t, tipos[static_cast<std::size_t>(k)].modelo, longitud);
                const Filas f = LeerFilas(*c.origen, nombre, "", {});
                // The lookups below all run before Insertar adds a row, so source rows that share
                // a new key are not mistaken for rows the company already had.
                Presencia presente(*c.destino, t, k, f);
                std::vector<const std::vector<Value>*> faltan;
                // A skipped journal line stands for the company's equal line, which a copied line's
                // Chain then names.
                std::map<std::int64_t, std::int64_t> nuevos;
                for (const auto& fila : f.valores) {
                    const auto igual = presente.Buscar(fila);
                    if (!igual) {
                        faltan.push_back(&fila);
                    } else if (k == Tr && f.registro >= 0) {
                        nuevos[fila[static_cast<std::size_t>(f.registro)].toInt()] = *igual;
                    }
                }
                // Rows read less rows to insert: 100 read with 30 missing adds 70.
                r.existentes += static_cast<std::int64_t>(f.valores.size() - faltan.size());
                const std::int64_t n = Insertar(*c.destino, t, f, faltan, k == Tr ? &nuevos : nullptr);
                // Only the inserted lines are passed, so the company's own equal lines keep their
                // Chain.
                if (k == Tr) EnlazarCadenas(*c.destino, t, f, faltan, nuevos);
                if (k == Tr && n > 0) asientos::MarcarPeriodoPorRecuperar(*c.destino, NombreTabla(Gr, c.ano, mes), std::stoi(mes));
                r.sumar(t, n, k == Tr);
                if (avance) avance->Titulo("Agregando " + std::to_string(n) + " registros a " + t);
            }
        }
        // Tables that were ignored count too, so the figure reaches 100 at the last one; the
        // division rounds down, and 3 of 7 gives 42. An empty source never gets here, which keeps
        // the divisor above zero.
        if (avance) avance->Porcentaje(static_cast<int>(visitadas * 100 / tablas.size()));
    }
    tx.commit();
    return r;
}

} // namespace

// Checks the context once and then retries the whole copy when the database is locked. A new
// attempt starts with an empty result and sends its progress to avance from the beginning again.
Resultado CopiarTodo(const Contexto& c, Avance* avance) {
    Validar(c);
    app::ReintentoPorBloqueo regla;
    return regla.ejecutar([&] { return CopiarTodoUnaVez(c, avance); });
}

namespace {

// Starts each line with the newline, so it can follow a heading directly; tables that received no
// rows are left out.
std::string DetallePorTabla(const Resultado& r) {
    std::string s;
    for (const auto& [tabla, n] : r.porTabla)
        if (n > 0) s += "\n" + tabla + ": " + std::to_string(n) + " registros";
    return s;
}

// The parts left out, each with its count and its reason, one a line, each ending its line.
std::string NoCopiado(const Resultado& r) {
    std::string s;
    if (r.existentes > 0)
        s += "No se copiaron " + std::to_string(r.existentes) + " registros: ya existen en la empresa.\n";
    for (const auto& t : r.mesesBloqueados) s += t + ": no copiada. " + kMesBloqueado + "\n";
    return s;
}

constexpr const char* kRecuperacion =
    "Ejecute la opción Recuperación de Saldos\ndel Menu de Utilitarios para actualizar los Saldos.";

// The advice to recover balances appears only when some row was copied; otherwise the message ends
// without it.
std::string Recuperacion(const Resultado& r) { return r.total > 0 ? std::string("\n") + kRecuperacion : std::string(); }

} // namespace

// The heading counts journal lines alone, while the detail below also shows the master rows.
std::string MensajeVouchers(const Resultado& r) {
    return "Cantidad de Registros Importados " + std::to_string(r.lineas) + DetallePorTabla(r) + Recuperacion(r);
}

// The omissions come first, each closed by a newline, so the total starts on a line of its own;
// here it counts rows of all kinds.
std::string MensajeCopiarTodo(const Resultado& r) {
    return NoCopiado(r) + std::to_string(r.total) + " Registros Importados" + DetallePorTabla(r) + Recuperacion(r);
}

} // namespace vorlan::plugins::imex
