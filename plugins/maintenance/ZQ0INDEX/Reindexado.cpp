#include "Reindexado.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "common/ControlErrores.h"
#include "common/NombresTablas.h"
#include "db/text.h"

namespace vorlan::plugins::indexado {

using vorlan::db::Database;
using vorlan::db::DbError;
using vorlan::db::Value;
namespace text = vorlan::db::text;
namespace jet = vorlan::db::jet;

namespace {

// The columns of a month's lines that reach its balances, as they stand before the journal pass:
// afterwards, whether the pass deleted a line or changed one of them (compared as the journal's
// text collation compares, blind to trailing blanks and case, as the balance keys are). A month
// whose lines the pass left as they were keeps its balances and its stamp.
class LineasAntes {
public:
    LineasAntes(Database& db, const std::string& tabla) : db_(db), tabla_(vorlan::db::quoteName(tabla)) {
        const auto def = db.tableDef(tabla);
        for (const char* c : {"Registro", "Cuenta", "Auxiliar", "Centro_de_Costo", "Tipo_de_Cambio", "DebeMN", "HaberMN",
                              "DebeME", "HaberME", "ORDEN", "TipoNumero"})
            if (def.field(c)) columnas_ += std::string(columnas_.empty() ? "" : ", ") + vorlan::db::quoteName(c);
        if (columnas_.empty()) return;
        db.execute("DROP TABLE IF EXISTS " + std::string(kCopia));
        db.execute("CREATE TEMP TABLE " + std::string(kCopia) + " AS SELECT " + columnas_ + " FROM main." + tabla_);
    }
    ~LineasAntes() {
        try {
            if (!columnas_.empty()) db_.execute("DROP TABLE IF EXISTS " + std::string(kCopia));
        } catch (const DbError&) {
        }
    }
    LineasAntes(const LineasAntes&) = delete;
    LineasAntes& operator=(const LineasAntes&) = delete;
    bool cambiaron() {
        if (columnas_.empty()) return true;
        const auto antes = db_.scalar("SELECT COUNT(*) FROM " + std::string(kCopia));
        const auto ahora = db_.scalar("SELECT COUNT(*) FROM main." + tabla_);
        if (!antes || !ahora || antes->toInt() != ahora->toInt()) return true;
        return db_.scalar("SELECT EXISTS (SELECT " + columnas_ + " FROM main." + tabla_ + " EXCEPT SELECT " + columnas_ +
                          " FROM " + kCopia + ")")
                   ->toInt() != 0;
    }

private:
    static constexpr const char* kCopia = "temp.vorlan_lineas_antes";
    Database& db_;
    std::string tabla_;
    std::string columnas_;
};

// Kind → model, the column whose empty value deletes a row, the columns whose repeated values
// delete all but the lowest IdReg, and the balance key that must not repeat.
struct Tipo {
    const char* modelo;
    const char* claveVacia;
    const char* duplicados;
    const char* claveSaldo;
};
const Tipo kTipos[25] = {
    {"xCtbAux", "Auxiliar", "Auxiliar", ""},                    // 0
    {"xCtbMAux2", "", "", ""},                                   // 1
    {"xCtbDoc", "Codigo", "Codigo", ""},                        // 2
    {"xCtbGroup", "Codigo", "", ""},                            // 3
    {"xCtbCam", "Fecha", "Fecha", ""},                          // 4
    {"xCtbVou", "Codigo", "Codigo", ""},                        // 5
    {"xCtbMVou", "Codigo", "Codigo, Fila", ""},                 // 6
    {"xCtbAct", "Codigo", "", ""},                              // 7
    {"xCtbBan", "Cuenta", "Cuenta", ""},                        // 8
    {"xCtbPla", "", "Cuenta", ""},                              // 9
    {"xCtbMPla", "Cuenta_Generadora", "Cuenta_Generadora, Cuenta", ""},   // 10
    {"xCtbAgrupacion", "", "Codigo", ""},                       // 11
    {"xCtbTra", "", "", ""},                                    // 12
    {"xCtbSal", "", "", "Busqueda"},                            // 13
    {"xCtbSal", "", "", "Busqueda"},                            // 14
    {"xCtbNum", "", "", "BusquedaDoc"},                         // 15
    {"xCtbNum", "", "", "BusquedaDoc"},                         // 16
    {"xCtbPre", "", "", ""},                                    // 17
    {"xCtbPre", "", "", ""},                                    // 18
    {"CueReporte", "", "", ""},                                 // 19
    {"OrdReporte", "Codigo", "Codigo, Documentos", ""},         // 20
    {"xCtbMEstFin", "Codigo", "", ""},                          // 21
    {"xCtbSAct", "", "", "Busqueda"},                           // 22
    {"xCtbSAct", "", "", "Busqueda"},                           // 23
    {"xCtbDif", "", "", ""},                                    // 24
};

std::string q(const std::string& n) { return vorlan::db::quoteName(n); }

// The national and foreign amounts of a national line at the rate, by the posting engine's rule.
std::pair<vorlan::db::Currency, vorlan::db::Currency> importesNacional(vorlan::db::Currency importe, double tc) {
    const auto i = vorlan::plugins::importesLinea(importe, "N", tc);
    return {i.nacional, i.extranjera};
}

// Every column of the list exists in the table.
bool tieneColumnas(const vorlan::db::TableDef& t, const std::string& lista) {
    std::string resto = lista;
    while (!resto.empty()) {
        const auto coma = resto.find(',');
        const std::string c = text::trim(resto.substr(0, coma));
        if (!t.field(c)) return false;
        resto = coma == std::string::npos ? std::string() : resto.substr(coma + 1);
    }
    return true;
}

std::string columnasCitadas(const std::string& lista) {
    std::string r, resto = lista;
    while (!resto.empty()) {
        const auto coma = resto.find(',');
        r += (r.empty() ? "" : ", ") + q(text::trim(resto.substr(0, coma)));
        resto = coma == std::string::npos ? std::string() : resto.substr(coma + 1);
    }
    return r;
}

// The trimmed code followed by blanks up to `ancho`; a longer code is kept whole.
std::string rellenar(const std::string& columna, int ancho) {
    const std::string c = q(columna), a = std::to_string(ancho);
    return "CASE WHEN length(trim(coalesce(" + c + ", ''))) < " + a + " THEN trim(coalesce(" + c + ", '')) || substr('" +
           std::string(static_cast<std::size_t>(ancho), ' ') + "', 1, " + a + " - length(trim(coalesce(" + c +
           ", '')))) ELSE trim(" + c + ") END";
}

class Trabajo {
public:
    Trabajo(Database& e, Database& s, const std::string& t, const Contexto& c, ResultadoTabla& r)
        : e_(e), s_(s), t_(t), c_(c), r_(r), def_(e.tableDef(t)) {}

    void borrar(const std::string& que, const std::string& sql, const std::vector<Value>& p = {}) {
        const std::int64_t n = e_.execute(sql, p);
        if (n > 0) r_.eliminadas.emplace_back(que, n);
    }
    void claveVacia(const std::string& col) {
        if (col.empty() || !def_.field(col)) return;
        borrar("clave vacía", "DELETE FROM " + q(t_) + " WHERE " + q(col) + " IS NULL OR trim(" + q(col) + ") = ''");
    }
    void duplicados(const std::string& cols) {
        if (cols.empty() || !tieneColumnas(def_, cols) || !def_.field("IdReg")) return;
        borrar("duplicados", "DELETE FROM " + q(t_) + " WHERE IdReg NOT IN (SELECT min(IdReg) FROM " + q(t_) +
                                 " GROUP BY " + columnasCitadas(cols) + ")");
    }
    void rellenarColumna(const std::string& col, int ancho) {
        if (!def_.field(col) || ancho <= 0) return;
        e_.execute("UPDATE " + q(t_) + " SET " + q(col) + " = " + rellenar(col, ancho));
    }
    std::vector<std::string> clavesRepetidas(const std::string& col) {
        std::vector<std::string> r;
        if (!def_.field(col)) return r;
        auto st = e_.prepare("SELECT " + q(col) + " FROM " + q(t_) + " GROUP BY " + q(col) + " HAVING count(*) > 1");
        while (st.step()) r.push_back(st.isNull(0) ? std::string("(vacía)") : st.columnText(0));
        return r;
    }
    void indices(const std::string& modelo) { r_.indices += RecrearIndices(s_, modelo, e_, t_); }

    void diario();
    void plan();

    Database& e_;
    Database& s_;
    std::string t_;
    const Contexto& c_;
    ResultadoTabla& r_;
    vorlan::db::TableDef def_;
};

void Trabajo::plan() {
    if (def_.field("Analisis"))
        e_.execute("UPDATE " + q(t_) + " SET Costo_Ingreso = 0, Costo_Egreso = 0, Costo = 0, Auxiliar = 0, CtaCte = 0, "
                   "Activo_Fijo = 0, Ingreso_Egreso = '', Diferencia_de_Cambio = 0, DiferenciaMovimiento = 0, "
                   "Flujo_de_Efectivo = 0 WHERE NOT Analisis");
    rellenarColumna("Cuenta", c_.longCta);
    struct R {
        int tipo, desde, hasta;
    };
    for (const R& x : {R{1, 10, 29}, R{2, 30, 39}, R{3, 40, 46}, R{4, 47, 49}, R{5, 50, 59}, R{6, 60, 69}, R{7, 70, 79},
                       R{8, 80, 89}, R{9, 90, 99}, R{10, 0, 9}}) {
        char codigo[4];
        std::snprintf(codigo, sizeof codigo, "%03d", x.tipo);
        // The leading digits of the first two characters, 0 when there are none.
        e_.execute("UPDATE " + q(t_) + " SET Tipo = ?1, Tipo1 = ?2 WHERE (CASE WHEN substr(Cuenta, 1, 2) GLOB '[0-9][0-9]' "
                   "THEN CAST(substr(Cuenta, 1, 2) AS INTEGER) WHEN substr(Cuenta, 1, 1) GLOB '[0-9]' THEN "
                   "CAST(substr(Cuenta, 1, 1) AS INTEGER) ELSE 0 END) BETWEEN ?3 AND ?4",
                   {Value(x.tipo), Value(std::string(codigo)), Value(x.desde), Value(x.hasta)});
    }
}

void Trabajo::diario() {
    const std::string t = q(t_);
    borrar("líneas incompletas", "DELETE FROM " + t + " WHERE Cuenta IS NULL OR trim(Cuenta) = '' OR Tipo IS NULL OR "
                                 "trim(Tipo) = '' OR Numero IS NULL OR trim(Numero) = '' OR Moneda IS NULL OR trim(Moneda) = ''");
    rellenarColumna("Cuenta", c_.longCta);
    if (e_.hasTable("Ca")) {
        e_.execute("UPDATE " + t + " SET Tipo_de_Cambio = (SELECT b.Compra FROM Ca b WHERE b.Fecha = " + t +
                   ".Fecha_Documento) WHERE Cambio = 'C' AND EXISTS (SELECT 1 FROM Ca b WHERE b.Fecha = " + t +
                   ".Fecha_Documento)");
        e_.execute("UPDATE " + t + " SET Tipo_de_Cambio = (SELECT b.Venta FROM Ca b WHERE b.Fecha = " + t +
                   ".Fecha_Documento) WHERE Cambio = 'V' AND EXISTS (SELECT 1 FROM Ca b WHERE b.Fecha = " + t +
                   ".Fecha_Documento)");
    }
    e_.execute("UPDATE " + t + " SET Tipo_de_Cambio = 0 WHERE substr(Tipo, 1, 1) = '8'");
    // National lines: both derived amounts by the one amount rule.
    {
        std::vector<std::vector<Value>> cambios;
        auto st = e_.prepare("SELECT Registro, Debe, Haber, Tipo_de_Cambio FROM " + t +
                             " WHERE Moneda = 'N' AND Tipo_de_Cambio <> 0");
        while (st.step()) {
            const double tc = st.column(3).toDouble();
            const auto debe = importesNacional(st.column(1).toCurrency(), tc);
            const auto haber = importesNacional(st.column(2).toCurrency(), tc);
            cambios.push_back({Value(debe.first), Value(debe.second), Value(haber.first), Value(haber.second), st.column(0)});
        }
        auto up = e_.prepare("UPDATE " + t + " SET DebeMN = ?1, DebeME = ?2, HaberMN = ?3, HaberME = ?4 WHERE Registro = ?5");
        for (const auto& c : cambios) {
            up.bindAll(c);
            up.run();
        }
    }
    e_.execute("UPDATE " + t + " SET Auxiliar = " + rellenar("Auxiliar", 11));
    const std::string vo = "Vo" + c_.ano;
    if (vorlan::db::isValidName(vo) && e_.hasTable(vo))
        e_.execute("UPDATE " + t + " SET SubDiario = '' WHERE SubDiario IN (SELECT Codigo FROM " + q(vo) +
                   " WHERE SubDiario = 0)");
    // The lines of each voucher numbered 1, 2, 3 ... in the order of their line numbers. The
    // numbers are kept by record as the work table's row key, so that each line finds its own by
    // one seek (a table without a key would be read whole for every line).
    e_.execute("DROP TABLE IF EXISTS temp.reindexado_lineas");
    e_.execute("CREATE TEMP TABLE reindexado_lineas (r INTEGER PRIMARY KEY, n INTEGER)");
    e_.execute("INSERT INTO temp.reindexado_lineas (r, n) SELECT Registro, row_number() OVER (PARTITION BY Tipo, "
               "Numero ORDER BY Orden, Registro) FROM " + t);
    e_.execute("UPDATE " + t + " SET ORDENId = (SELECT n FROM temp.reindexado_lineas WHERE r = " + t + ".Registro)");
    e_.execute("DROP TABLE temp.reindexado_lineas");
    const std::string cabeceras = "M" + t_;
    if (vorlan::db::isValidName(cabeceras) && e_.hasTable(cabeceras))
        borrar("cabeceras sin líneas", "DELETE FROM " + q(cabeceras) + " WHERE TipoNumero NOT IN (SELECT Tipo || Numero FROM " +
                                           t + ")");
    const std::string periodo = t_.size() >= 4 ? t_.substr(2, 2) : std::string();
    e_.execute("UPDATE " + t + " SET TipoNumero = Tipo || Numero, Mes = ?1, Orden = ORDENId", {Value(periodo)});
}

} // namespace

std::int64_t ResultadoTabla::totalEliminadas() const {
    std::int64_t n = 0;
    for (const auto& e : eliminadas) n += e.second;
    return n;
}

Contexto ContextoDe(const vorlan::common::ParametrosdeSesion& p) { return common::ContextoDelPeriodo<Contexto>(p); }

std::string ModeloDeTipo(int tipo) { return tipo < 0 || tipo > 24 ? std::string() : kTipos[tipo].modelo; }

std::pair<int, int> TipoDeTabla(const std::string& nombre) {
    const std::string u = text::upper(nombre);
    static const std::vector<std::pair<std::string, std::pair<int, int>>> prefijos{
        {"AU", {0, 0}}, {"M2", {1, 0}},  {"DO", {2, 1}},  {"GR", {3, 1}},  {"CA", {4, 1}},  {"VO", {5, 2}},
        {"MV", {6, 2}}, {"AC", {7, 2}},  {"BA", {8, 3}},  {"PL", {9, 4}},  {"MP", {10, 4}}, {"AG", {11, 4}},
        {"TR", {12, 5}}, {"SA", {13, 6}}, {"EX", {14, 6}}, {"SN", {15, 6}}, {"SE", {16, 6}}, {"PR", {17, 6}},
        {"EL", {18, 6}}, {"FL", {21, 6}}, {"AN", {22, 6}}, {"AE", {23, 6}}, {"DI", {24, 6}}};
    for (const auto& [p, r] : prefijos)
        if (u.rfind(p, 0) == 0) return r;
    if (u == "CUEREPORTE") return {19, 6};
    if (u == "ORDREPORTE") return {20, 6};
    return {-1, -1};
}

std::vector<std::pair<int, std::string>> TablasDeCasilla(int casilla, const Contexto& c) {
    const std::string a = c.ano;
    switch (casilla) {
    case 0: return {{0, "Au" + a}, {1, "M2Au" + a}};
    case 1: return {{2, "Do" + a}, {3, "Gr"}, {4, "Ca"}, {24, "Di"}};
    case 2: return {{5, "Vo" + a}, {6, "MVo" + a}, {7, "Ac" + a}};
    case 3: return {{8, "Ba" + a}};
    case 4: return {{9, "Pl" + a}, {10, "MPl" + a}, {11, "Ag" + a}};
    case 5: return {{12, "Tr" + c.mes + a}};
    case 6:
        return {{13, "Sa" + a}, {14, "Ex" + a}, {15, "SN" + a}, {16, "SE" + a}, {17, "Pr" + a}, {18, "El" + a},
                {19, "CueReporte"}, {20, "OrdReporte"}, {21, "xCtbMEstFin"}, {22, "AN" + a}, {23, "AE" + a}};
    default: return {};
    }
}

ResultadoTabla Reordenar(Database& empresa, Database& sistema, int tipo, const std::string& tabla, const Contexto& c) {
    ResultadoTabla r;
    r.tabla = tabla;
    r.tipo = tipo;
    if (tipo < 0 || tipo > 24) {
        r.error = "tipo de tabla desconocido";
        return r;
    }
    if (!vorlan::db::isValidName(tabla)) {
        r.error = "nombre de tabla no válido";
        return r;
    }
    const Tipo& k = kTipos[tipo];
    try {
        if (!empresa.hasTable(tabla)) {
            r.error = "la tabla no existe";
            return r;
        }
        // Waited for under the lock-retry rule, as every writer of the file; each attempt starts
        // from what the table holds then.
        app::ReintentoPorBloqueo reintento;
        r.ok = reintento.ejecutar([&] {
            r = ResultadoTabla{};
            r.tabla = tabla;
            r.tipo = tipo;
            auto tx = empresa.transaction();   // the write lock: nobody else writes the file meanwhile
            Trabajo w(empresa, sistema, tabla, c, r);
            if (k.claveSaldo[0] != '\0') {
                // Keys checked before any index is touched.
                r.clavesRepetidas = w.clavesRepetidas(k.claveSaldo);
                if (!r.clavesRepetidas.empty()) {
                    r.error = "claves repetidas: la tabla conserva sus índices; recupere los saldos";
                    return false;
                }
                w.indices(k.modelo);
            } else {
                switch (tipo) {
                case 0:
                    w.claveVacia(k.claveVacia);
                    w.rellenarColumna("Auxiliar", 11);
                    break;
                case 3:
                    w.claveVacia(k.claveVacia);
                    if (w.def_.field("PrefijoCodigo"))
                        empresa.execute("UPDATE " + q(tabla) + " SET PrefijoCodigo = coalesce(Prefijo, '') || coalesce(Codigo, '')");
                    break;
                case 6: {
                    w.claveVacia(k.claveVacia);
                    const std::string vo = "Vo" + c.ano;
                    if (vorlan::db::isValidName(vo) && empresa.hasTable(vo))
                        w.borrar("plantillas sin tipo de voucher", "DELETE FROM " + q(tabla) + " WHERE Codigo NOT IN (SELECT Codigo FROM " +
                                                                        q(vo) + ")");
                    break;
                }
                case 9: w.plan(); break;
                case 10: {
                    w.rellenarColumna("Cuenta", c.longCta);
                    w.rellenarColumna("Cuenta_Generadora", c.longCta);
                    w.claveVacia(k.claveVacia);
                    const std::string pl = "Pl" + c.ano;
                    if (vorlan::db::isValidName(pl) && empresa.hasTable(pl))
                        w.borrar("destinos sin cuenta", "DELETE FROM " + q(tabla) + " WHERE Cuenta_Generadora NOT IN (SELECT Cuenta FROM " +
                                                             q(pl) + ")");
                    break;
                }
                case 12: {
                    // The journal of a month is written only while the month stays open: its lock is
                    // read under this write lock, as every writer of a month reads it.
                    if (tabla.size() >= 4) asientos::ExigirMesAbierto(empresa, c.ano, tabla.substr(2, 2));
                    const std::string mes = tabla.size() >= 4 ? tabla.substr(2, 2) : std::string();
                    // The document and fixed-asset rows name a line of theirs as their first and
                    // latest movement: the rows the month's lines reach are noted before lines are
                    // deleted, re-rated and renumbered, and described again from the lines as the
                    // pass leaves them.
                    const bool delAno = common::EsMesProceso(mes) && common::EsAnoProceso(c.ano) &&
                                        text::upper(tabla) == text::upper(common::NombreTablaMes("Tr", mes, c.ano));
                    UDSaldosCTB motor;
                    plugins::FilasRetiradas filas;
                    if (delAno) {
                        // The year's journals take their model's indexes first: the rows are described
                        // again from every month's lines, a document's sought on the account index by
                        // its number, which a file made before that index went on to the number would
                        // find only by reading the customer's lines of the month for each number.
                        for (int p = 1; p <= 14; ++p) {
                            const std::string otra = common::NombreTablaMes("Tr", (p < 10 ? "0" : "") + std::to_string(p), c.ano);
                            if (empresa.hasTable(otra)) r.indices += RecrearIndices(sistema, k.modelo, empresa, otra);
                        }
                        auto anual = [&](const char* prefijo) { return common::NombreTablaAnual(prefijo, c.ano); };
                        asientos::ConfigurarMotor(motor, {&empresa, c.niveles, c.nivelesIngresos, c.nivelesEgresos, c.longCta,
                                                          c.longIngresos, c.longEgresos, mes, c.ano, anual("Pl"),
                                                          anual("Sa"), anual("Ex"), anual("SN"), anual("SE"), anual("AN"),
                                                          anual("AE"), anual("El"), anual("Pr")});
                        // A line without an account reaches no row (it is deleted below). The pass
                        // repairs what it finds: a line that cannot be read or posted as it stands (a
                        // date that is not one) is left out of the noting, and the pass goes on.
                        const std::string conCuenta = " WHERE Cuenta IS NOT NULL AND trim(Cuenta) <> ''";
                        try {
                            asientos::NotarDocumentosLineas(asientos::LeerLineas(empresa, tabla, conCuenta), motor, filas);
                        } catch (const std::exception&) {
                            std::vector<std::int64_t> registros;
                            for (auto st = empresa.prepare("SELECT Registro FROM " + q(tabla) + conCuenta); st.step();)
                                registros.push_back(st.columnInt(0));
                            for (const std::int64_t registro : registros) {
                                try {
                                    asientos::NotarDocumentosLineas(
                                        asientos::LeerLineas(empresa, tabla, " WHERE Registro = ?1", {Value(registro)}), motor,
                                        filas);
                                } catch (const std::exception&) {
                                }
                            }
                        }
                    }
                    std::optional<LineasAntes> antes;
                    if (common::EsMesProceso(mes)) antes.emplace(empresa, tabla);
                    w.diario();
                    if (delAno) asientos::RehacerFilasRetiradas(empresa, motor, filas);
                    // Lines deleted and re-rated, which the pass does not post, leave the month's
                    // balances for a recovery: its stamp says so, and no check verifies it back.
                    if (antes && antes->cambiaron()) asientos::MarcarPeriodoPorRecuperar(empresa, "Gr", std::stoi(mes));
                    break;
                }
                default: w.claveVacia(k.claveVacia);
                }
                w.duplicados(k.duplicados);
                if (tipo != 19 && tipo != 20) w.indices(k.modelo);
            }
            tx.commit();
            return true;
        });
    } catch (const std::exception& e) {
        r.eliminadas.clear();
        r.indices = 0;
        r.ok = false;
        r.error = e.what();
    }
    return r;
}

std::string InformeReindexado(const std::vector<ResultadoTabla>& r) {
    std::string t;
    for (const auto& x : r) {
        std::string linea;
        for (const auto& [que, n] : x.eliminadas) linea += (linea.empty() ? "" : ", ") + que + ": " + std::to_string(n);
        if (!linea.empty()) t += "\n  " + x.tabla + ", filas eliminadas (" + linea + ")";
        if (!x.ok) t += "\n  " + x.tabla + ": " + x.error;
        for (const auto& k : x.clavesRepetidas) t += "\n    " + k;
    }
    return t;
}

} // namespace vorlan::plugins::indexado
