#include "AsientosDatos.h"

#include <algorithm>

#include "ZQ0ARCDB/Archivodb.h"
#include "shell/startup/MotorSaldos.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "common/Codigos.h"
#include "common/ControlErrores.h"
#include "common/clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "db/date.h"
#include "db/text.h"

namespace vorlan::vouchers {

using common::clsCadenas;
using db::Value;
namespace tabla = shell::tabla;

namespace {

std::string citado(const std::string& nombre) { return db::quoteName(nombre); }

// Runs the whole write again under the lock-retry rule: each attempt is one transaction.
template <class F> void EnTransaccion(db::Database& base, F&& f) {
    app::ReintentoPorBloqueo regla;
    regla.ejecutar([&] {
        auto tx = base.transaction();
        f();
        tx.commit();
    });
}

} // namespace

// ---- what the window keeps --------------------------------------------------------------------

std::unique_ptr<plugins::UDSaldosCTB> CrearSaldos(shell::Sesion& s) { return shell::CrearMotorSaldos(s); }

std::string CrearTablaPendientes(shell::Sesion& s) {
    const std::string nombre = s.GestorBases->FileTemp(s.BaseTrabajo);
    if (!s.GestorBases->CopyStructCTB(s.BaseSistemaLocal, s.BaseTrabajo, "xCtbCompras", nombre, false,
                                      s.NivelesCuenta.LongitudCuenta))
        throw db::DbError(db::jet::General, "No se pudo crear la tabla de trabajo " + nombre);
    for (const char* c : {"Columna5", "Auxiliar", "Nombre", "Fecha_Documento", "Tipo_Documento", "Serie",
                          "Numero_Documento"})
        s.BaseTrabajo.createIndex(nombre, db::IndexDef{c, {{c, false}}, false, false});
    return nombre;
}

void BorrarTablaPendientes(shell::Sesion& s, const std::string& nombre) {
    if (!nombre.empty() && s.BaseTrabajo.isOpen() && s.BaseTrabajo.hasTable(nombre)) s.BaseTrabajo.dropTable(nombre);
}

// ---- the voucher list -------------------------------------------------------------------------

const char* const kCategorias[7] = {"Todos", "Ventas", "Compras", "Caja", "Sistema", "Planilla", "Escoger"};

std::string CondicionCategoria(int categoria) {
    switch (categoria) {
    case 1: return "Codigo Like '7*'";
    case 2: return "Codigo Like '6*'";
    case 3: return "Codigo Between '010' AND '039'";
    case 4: return "Codigo = '300' Or Codigo = '900' Or Codigo = '950' Or Codigo Between '800' AND '849'";
    case 5: return "Codigo = '006' Or Codigo Between '040' AND '050'";
    default: return {};
    }
}

namespace {
// The category condition in SQL the database runs, over the given code column.
std::string CondicionSql(int categoria, const std::string& campo) {
    std::string c = CondicionCategoria(categoria);
    c = clsCadenas::ReplaceText(c, "Like '7*'", "LIKE '7%'");
    c = clsCadenas::ReplaceText(c, "Like '6*'", "LIKE '6%'");
    return c.empty() ? c : std::string("(").append(clsCadenas::ReplaceText(c, "Codigo", campo)).append(")");
}
} // namespace

std::string CondicionLista(int categoria) { return CondicionSql(categoria, "a.Tipo"); }

std::string ConsultaLista(const shell::Sesion& s, bool impresion) {
    return std::string(impresion ? "SELECT a.Tipo, b.Nombre AS Nombre, a.Numero, a.TipoNumero, SUM(a.DebeMN) AS DebeMN, "
                                 : "SELECT a.TipoNumero, a.Tipo, b.Nombre AS Nombre, a.Numero, SUM(a.DebeMN) AS DebeMN, ") +
           "SUM(a.HaberMN) AS HaberMN, SUM((a.DebeMN - a.HaberMN)) AS DiferenciaMN, "
           "SUM(a.DebeME) AS DebeME, SUM(a.HaberME) AS HaberME, SUM((a.DebeME - a.HaberME)) AS DiferenciaME FROM " +
           citado(s.ArchivoTrMes) + " a " + "INNER JOIN " + citado(s.ArchivosEmpresa[tabla::Vo]) + " b ON a.Tipo = b.Codigo ";
}

ConsultaParametrizada ConsultaCategoria(const shell::Sesion& s, int categoria, const std::string& tipo) {
    // The list is what grouping the joined lines by voucher, type and type name gives, in key
    // order: a voucher is listed once per row of its type in the types table (a type held twice
    // under one name counts its sums twice, as the join does).
    //
    // A voucher's key holds its type and number, so grouping the lines by the key alone gives the
    // same vouchers, and the key's index hands them out in display order without a sort. The
    // vouchers of the types held once (every type, in a sound company) take that road, their name
    // looked up per voucher; those of a type held more than once are grouped through the join.
    // The two parts meet in key order by a merge, which sorts neither. The grouping names the
    // key's collation, the one the merge compares with, so that the index order is seen to be
    // the merge's order.
    ConsultaParametrizada c;
    const std::string tr = citado(s.ArchivoTrMes);
    const std::string vo = citado(s.ArchivosEmpresa[tabla::Vo]);
    std::string donde, dondeRepetidos;
    if (categoria >= 1 && categoria <= 5) {
        donde = "WHERE " + CondicionSql(categoria, "a.Tipo") + " ";
        dondeRepetidos = "AND " + CondicionSql(categoria, "a.Tipo") + " ";
    }
    if (categoria == 6) {
        donde = "WHERE a.Tipo = ? ";
        dondeRepetidos = "AND a.Tipo = ? ";
        c.parametros = {Value(tipo), Value(tipo)};
    }
    c.sql = "SELECT a.TipoNumero AS TipoNumero, a.Tipo AS Tipo, b.Nombre AS Nombre, a.Numero AS Numero, "
            "SUM(a.DebeMN) AS DebeMN, SUM(a.HaberMN) AS HaberMN, SUM(a.DebeMN - a.HaberMN) AS DiferenciaMN, "
            "SUM(a.DebeME) AS DebeME, SUM(a.HaberME) AS HaberME, SUM(a.DebeME - a.HaberME) AS DiferenciaME FROM " +
            tr + " a INNER JOIN " + vo + " b ON a.Tipo = b.Codigo WHERE a.Tipo IN (SELECT Codigo FROM " + vo +
            " GROUP BY Codigo HAVING COUNT(*) > 1) " + dondeRepetidos +
            "GROUP BY a.TipoNumero COLLATE JET, b.Nombre COLLATE JET "
            "UNION ALL "
            "SELECT a.TipoNumero, a.Tipo, (SELECT Nombre FROM " + vo + " WHERE Codigo = a.Tipo), a.Numero, "
            "SUM(a.DebeMN), SUM(a.HaberMN), SUM(a.DebeMN - a.HaberMN), SUM(a.DebeME), SUM(a.HaberME), "
            "SUM(a.DebeME - a.HaberME) FROM " + tr + " a " + donde +
            "GROUP BY a.TipoNumero COLLATE JET HAVING a.Tipo IN (SELECT Codigo FROM " + vo +
            " GROUP BY Codigo HAVING COUNT(*) = 1) "
            "ORDER BY 1";
    return c;
}

std::string ConsultaTipos(const shell::Sesion& s, int categoria) {
    std::string sql = "Select Nombre, Codigo, Cuentas FROM " + citado(s.ArchivosEmpresa[tabla::Vo]);
    if (categoria >= 1 && categoria <= 5) sql += " WHERE " + CondicionSql(categoria, "Codigo");
    return sql + " ORDER BY Nombre";
}

// ---- the type tree --------------------------------------------------------------------------

std::string CategoriaArbol(const std::string& codigo) {
    const std::string& c = codigo;
    if (c >= "010" && c <= "039") return "Bancos";
    if ((c >= "040" && c <= "050") || c == "006") return "Planilla";
    if (c >= "700" && c <= "799") return "Ventas";
    if (c >= "600" && c <= "699") return "Compras";
    if ((c >= "800" && c <= "849") || c == "900" || c == "950" || c == "300") return "Generados por el Sistema";
    return "Otros";
}

std::vector<RamaArbol> ArbolTipos(shell::Sesion& s) {
    std::vector<RamaArbol> ramas;
    auto st = s.BaseEmpresa.prepare("SELECT Codigo, Nombre FROM " + citado(s.ArchivosEmpresa[tabla::Vo]) + " ORDER BY Codigo");
    while (st.step()) {
        const std::string codigo = st.column(0).toText();
        const std::string cat = CategoriaArbol(codigo);
        auto it = std::find_if(ramas.begin(), ramas.end(), [&](const RamaArbol& r) { return r.categoria == cat; });
        if (it == ramas.end()) {
            ramas.push_back({cat, {}});
            it = std::prev(ramas.end());
        }
        it->tipos.emplace_back(codigo, codigo + " " + st.column(1).toText());
    }
    return ramas;
}

// ---- the voucher shown ------------------------------------------------------------------------

Predefinidas CargarPredefinidas(shell::Sesion& s, const std::string& tipo) {
    Predefinidas p;
    const std::string mvo = citado(s.ArchivosEmpresa[tabla::MVo]);
    auto st = s.BaseEmpresa.prepare(
        "SELECT CodCuenta, Cuenta, CodAuxiliar, Auxiliar, CodGrupo, Grupo, Formula, Partida, Moneda, Titulo, "
        "CodDocumento, Documento, Referencia, Columna, Repetir, CodFlujo, Flujo, CodMedio, Medio, CodActivo, Activo, "
        "Tipo_Activo, Numero_Activo FROM " + mvo + " WHERE Codigo = ? ORDER BY Fila");
    st.bindAll({Value(tipo)});
    std::vector<grid::XArrayDB::Fila> filas;
    while (st.step()) {
        grid::XArrayDB::Fila f;
        for (int i = 0; i < 23; ++i) f.push_back(st.column(i));
        filas.push_back(std::move(f));
    }
    p.cantidad = static_cast<std::int32_t>(filas.size());
    p.lineas->LoadRows(std::move(filas));
    auto n = s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + mvo + " WHERE Codigo = ? AND Cuenta NOT IN (SELECT Cuenta FROM " +
                                      citado(s.ArchivosEmpresa[tabla::Pl]) + " WHERE Analisis <> 0)",
                                  {Value(tipo)});
    p.cuentasInvalidas = n ? n->toInt() : 0;
    return p;
}

std::string FechaGuardada(shell::Sesion& s, const std::string& clave, const std::string& defecto) {
    auto v = s.BaseEmpresa.scalar("SELECT MAX(Fecha_Operacion) FROM " + citado(s.ArchivoTrMes) + " WHERE TipoNumero = ?",
                                  {Value(clave)});
    if (!v || v->isNull() || v->isEmpty()) return defecto;
    auto d = db::Date::parse(v->toText());
    return d ? d->display() : defecto;
}

std::string SubDiarioGuardado(shell::Sesion& s, const std::string& clave) {
    auto v = s.BaseEmpresa.scalar("SELECT SubDiario FROM " + citado(s.ArchivoTrMes) + " WHERE TipoNumero = ? ORDER BY Registro LIMIT 1",
                                  {Value(clave)});
    return v && !v->isNull() ? v->toText() : std::string();
}

bool FechaEnMesProceso(const std::string& fecha, const std::string& mesProceso, const std::string& anoProceso) {
    const auto f = db::Date::parse(db::text::trim(fecha));
    if (!f || f->display() != db::text::trim(fecha)) return false;
    const int mes = std::clamp(static_cast<int>(common::ValorEntero(mesProceso)) - 1, 1, 12);
    return f->year() == static_cast<int>(common::ValorEntero(anoProceso)) && f->month() == mes;
}

std::string FechaNuevoVoucher(const std::string& fechaTrabajo, const std::string& mesProceso,
                              const std::string& anoProceso) {
    int mes = std::clamp(static_cast<int>(common::ValorEntero(mesProceso)) - 1, 1, 12);
    const int ano = static_cast<int>(common::ValorEntero(anoProceso));
    int dia = static_cast<int>(common::ValorEntero(fechaTrabajo.substr(0, 2)));
    dia = std::clamp(dia, 1, db::Date::daysInMonth(ano, mes));
    return clsCadenas::PadLeft(std::to_string(dia), 2, "0") + "/" + clsCadenas::PadLeft(std::to_string(mes), 2, "0") + "/" +
           anoProceso;
}

// ---- writes -----------------------------------------------------------------------------------

void EliminarVouchers(shell::Sesion& s, plugins::UDSaldosCTB& saldos, const std::vector<std::string>& claves,
                      const ReversaVoucher& reversa) {
    // The balances taken back are those of the month whose lines are deleted.
    saldos.tcMespro(s.MesProceso);
    EnTransaccion(s.BaseEmpresa, [&] {
        // The lock as it stands under the write lock (a supervisor may have locked the month since).
        asientos::ExigirMesAbierto(s.BaseEmpresa, s.AnoProceso, s.MesProceso);
        // The reversal leaves the rows a remaining line reaches, whatever their amounts, and no other.
        for (const auto& clave : claves) {
            reversa(clave, saldos);
            s.BaseEmpresa.execute("DELETE FROM " + citado(s.ArchivoTrMes) + " WHERE TipoNumero = ?", {Value(clave)});
        }
    });
}

void GrabarCabecera(shell::Sesion& s, const std::string& clave, const CambiosCabecera& c) {
    const std::string tr = citado(s.ArchivoTrMes);
    EnTransaccion(s.BaseEmpresa, [&] {
        // The lock as it stands under the write lock (a supervisor may have locked the month since).
        asientos::ExigirMesAbierto(s.BaseEmpresa, s.AnoProceso, s.MesProceso);
        if (!c.fecha.empty()) {
            auto d = db::Date::parse(c.fecha);
            if (!d) throw db::DbError(db::jet::General, "Fecha no válida: " + c.fecha);
            s.BaseEmpresa.execute("UPDATE " + tr + " SET Fecha_Operacion = ? WHERE TipoNumero = ?",
                                  {Value(d->iso()), Value(clave)});
        }
        if (!c.subDiario.empty())
            s.BaseEmpresa.execute("UPDATE " + tr + " SET SubDiario = ? WHERE TipoNumero = ?",
                                  {Value(c.subDiario), Value(clave)});
        if (c.cajaChica) {
            auto ff = s.BaseEmpresa.scalar("SELECT FF FROM " + tr +
                                               " WHERE TipoNumero = ? AND Cuenta LIKE '102%' ORDER BY Registro LIMIT 1",
                                           {Value(clave)});
            if (ff && !ff->isNull() && !ff->toText().empty())
                s.BaseEmpresa.execute("UPDATE " + tr + " SET FF = ? WHERE TipoNumero = ?", {*ff, Value(clave)});
        }
    });
}

void GrabarOrden(shell::Sesion& s, const std::vector<std::pair<std::int32_t, std::int32_t>>& registroOrden) {
    EnTransaccion(s.BaseEmpresa, [&] {
        // The lock as it stands under the write lock (a supervisor may have locked the month since).
        asientos::ExigirMesAbierto(s.BaseEmpresa, s.AnoProceso, s.MesProceso);
        // The document rows the moved lines reach name their first and latest line by its order:
        // described again from the lines as they now stand.
        std::vector<std::string> claves;
        auto& clave = s.BaseEmpresa.cached("SELECT TipoNumero FROM " + citado(s.ArchivoTrMes) + " WHERE Registro = ?1");
        for (const auto& [registro, orden] : registroOrden) {
            clave.bindAll({Value(registro)});
            if (clave.step() && !clave.isNull(0) &&
                std::find(claves.begin(), claves.end(), clave.columnText(0)) == claves.end())
                claves.push_back(clave.columnText(0));
            clave.reset();
        }
        const auto saldos = CrearSaldos(s);
        plugins::FilasRetiradas filas;
        asientos::NotarDocumentosVouchers(s.BaseEmpresa, s.ArchivoTrMes, claves, *saldos, filas);
        for (const auto& [registro, orden] : registroOrden)
            s.BaseEmpresa.execute("UPDATE " + citado(s.ArchivoTrMes) + " SET ORDEN = ? WHERE Registro = ?",
                                  {Value(orden), Value(registro)});
        asientos::RehacerFilasRetiradas(s.BaseEmpresa, *saldos, filas);
    });
}

} // namespace vorlan::vouchers
