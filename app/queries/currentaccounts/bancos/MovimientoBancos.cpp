#include "bancos/MovimientoBancos.h"

#include <stdexcept>
#include <vector>

#include "LineasAnteriores.h"
#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "bancos/TablasBancos.h"
#include "clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "db/adjunta.h"
#include "db/database.h"
#include "session/Sesion.h"

namespace vorlan::queries {

namespace {

using db::FieldType;
using db::Value;

// One range condition with its bound ends, made only when both ends are given in order.
struct Condicion {
    std::string campo;
    Value desde, hasta;
};

// A range narrows the lines when both ends are given and the first is not greater.
bool usado(const std::string& a, const std::string& b) { return !a.empty() && !b.empty() && a <= b; }

void agregar(std::vector<Condicion>& c, const char* campo, const std::string& a, const std::string& b) {
    if (usado(a, b)) c.push_back({campo, Value(a), Value(b)});
}

// The conditions, each on the field of table `alias` ("" for bare names), with its values
// appended to `valores`: " AND "-joined, empty when none. `sinIndice` names the fields with a
// unary plus, so that no index of theirs is chosen.
std::string texto(const std::vector<Condicion>& c, const std::string& alias, std::vector<Value>& valores,
                  bool sinIndice = false) {
    std::string t;
    for (const auto& k : c) {
        valores.push_back(k.desde);
        valores.push_back(k.hasta);
        const std::string n = std::to_string(valores.size());
        t += (t.empty() ? "" : " AND ") + std::string(sinIndice ? "+" : "") + (alias.empty() ? "" : alias + ".") +
             k.campo + " BETWEEN ?" + std::to_string(valores.size() - 1) + " AND ?" + n;
    }
    return t;
}

// The cashed or uncashed lines alone: the opening rows, whose mark is empty, are not selected (the
// report engine reads an empty number as 0, an empty text stays empty).
constexpr const char* kSoloPorPagar = "({CtbMN.Cantidad} & '') = '0'";
constexpr const char* kSoloPagados = "({CtbMN.Cantidad} & '') = '1'";

} // namespace

TablasMovimiento NombresTablasMovimiento(shell::Sesion& s) {
    const auto n = NombresLibres(s, 4);
    return {n[0], n[1], n[2], n[3]};
}

std::string DescripcionRangosMovimiento(const RangosMovimiento& r) {
    std::string d;
    const auto pieza = [&](const std::string& p) { d += p + ", "; };
    if (usado(r.cuentaInicial, r.cuentaFinal))
        pieza("Cuentas:" + r.cuentaInicial + "-" + r.cuentaFinal);
    if (r.fechaInicial <= r.fechaFinal)
        pieza(std::string(r.porVencer ? "Vencimientos Desde:" : "Fecha Desde:") + r.fechaInicial.display() + "-" +
              r.fechaFinal.display());
    if (usado(r.auxiliarInicial, r.auxiliarFinal))
        pieza("Auxiliar:" + r.auxiliarInicial + "-" + r.auxiliarFinal);
    if (usado(r.documentoInicial, r.documentoFinal))
        pieza("Documento:" + r.documentoInicial + "-" + r.documentoFinal);
    if (d.size() >= 2) d.resize(d.size() - 2);
    return d;
}

std::int64_t GenerarMovimientoBancos(shell::Sesion& s, const RangosMovimiento& r, const TablasMovimiento& t,
                                     const std::function<void(int, int)>& avance) {
    const int periodos = std::stoi(s.MesProceso);
    db::Database& w = s.BaseTrabajo;
    db::Adjunta empresa(w, s.BaseEmpresa.path(), kAliasEmpresa, s.ClaveBase);
    const std::string ba = TablaEmpresa(s, shell::tabla::Ba), au = TablaEmpresa(s, shell::tabla::Au),
                      sa = TablaEmpresa(s, shell::tabla::Sa);

    // The prior conditions (accounts, auxiliaries, documents) and the date condition of the lines.
    std::vector<Condicion> previas;
    agregar(previas, "Cuenta", r.cuentaInicial, r.cuentaFinal);
    agregar(previas, "Auxiliar", r.auxiliarInicial, r.auxiliarFinal);
    agregar(previas, "Tipo_Documento", r.documentoInicial, r.documentoFinal);
    std::vector<Condicion> cuentas;
    agregar(cuentas, "Cuenta", r.cuentaInicial, r.cuentaFinal);
    std::vector<Condicion> movimiento = previas;
    if (r.fechaInicial <= r.fechaFinal)
        movimiento.insert(movimiento.begin() + (cuentas.empty() ? 0 : 1),
                          Condicion{r.porVencer ? "Vencimiento" : "Fecha_Documento", Value(r.fechaInicial),
                                    Value(r.fechaFinal)});

    auto tx = w.transaction();
    for (const std::string* n : {&t.movAnterior, &t.estado, &t.saldoAnterior, &t.movimientos})
        if (w.hasTable(*n)) w.dropTable(*n);
    CrearTabla(w, t.movAnterior, {{"Cuenta", FieldType::Text, 20}, {"SaldoN", FieldType::Currency},
                                  {"SaldoE", FieldType::Currency}});
    CrearTabla(w, t.saldoAnterior, {{"Cuenta", FieldType::Text, 20}, {"SaldoMN", FieldType::Currency},
                                    {"SaldoME", FieldType::Currency}});
    const std::vector<Campo> lineas{{"Cuenta", FieldType::Text, 20},     {"Auxiliar", FieldType::Text, 11},
                                    {"Nombre", FieldType::Text, 100},    {"NomBan", FieldType::Text, 60},
                                    {"NroCtaBanco", FieldType::Text, 30}, {"Detalle", FieldType::Text, 100},
                                    {"Fecha", FieldType::Date},          {"Vencimiento", FieldType::Date},
                                    {"Original", FieldType::Text, 1},     {"Tipo", FieldType::Text, 2},
                                    {"Numero", FieldType::Text, 20},     {"SaldoMN", FieldType::Currency},
                                    {"SaldoME", FieldType::Currency},    {"Cantidad", FieldType::Long},
                                    {"Condicion", FieldType::Text, 2},   {"Voucher", FieldType::Text, 20},
                                    {"NroVoucher", FieldType::Text, 20}};
    CrearTabla(w, t.movimientos, lineas);
    // The report table: its columns in the report's order.
    const char* const orden[] = {"Cuenta", "NomBan", "NroCtaBanco", "Auxiliar", "Tipo", "Numero",
                                 "Fecha", "Vencimiento", "Detalle", "Original", "Nombre", "SaldoMN",
                                 "SaldoME", "Cantidad", "Condicion", "Voucher", "NroVoucher"};
    std::vector<Campo> estado;
    for (const char* n : orden)
        for (const Campo& c : lineas)
            if (c.nombre == n) estado.push_back(c);
    CrearTabla(w, t.estado, estado);

    const std::string ant = db::quoteName(t.movAnterior), sal = db::quoteName(t.saldoAnterior),
                      mov = db::quoteName(t.movimientos), est = db::quoteName(t.estado);
    for (int p = 1; p <= periodos; ++p) {
        const std::string tabla = common::NombreTablaMes("Tr", common::clsCadenas::PadLeft(std::to_string(p), 2, "0"),
                                                         s.AnoProceso);
        if (w.hasTable(tabla, kAliasEmpresa)) {
            const std::string tr = std::string(kAliasEmpresa) + "." + db::quoteName(tabla);
            // The sums before the start date, of the bank accounts alone (the opening rows take
            // no other), through the index that reaches fewer lines (on the date's, the grouping
            // too is kept from walking the account's index for its order).
            const std::string bancos = "Tr.Cuenta IN (SELECT Cuenta FROM " + ba + ")";
            std::vector<Value> v;
            const std::string deCuentas = texto(cuentas, "Tr", v);
            const bool porFecha =
                AnterioresPorFecha(w, tr, r.fechaInicial, bancos + (deCuentas.empty() ? "" : " AND " + deCuentas), v);
            v = {Value(r.fechaInicial)};
            std::string cond = texto(previas, "Tr", v, porFecha);
            w.execute("INSERT INTO " + ant + " (Cuenta, SaldoN, SaldoE) SELECT Tr.Cuenta, SUM(Tr.DebeMN) - SUM(Tr.HaberMN), "
                      "SUM(Tr.DebeME) - SUM(Tr.HaberME) FROM " + tr + " Tr WHERE Tr.Fecha_Documento < ?1 AND " +
                          (porFecha ? "+" : "") + bancos + (cond.empty() ? "" : " AND " + cond) + " GROUP BY " +
                          (porFecha ? "+" : "") + "Tr.Cuenta",
                      v);
            // The lines of the range on the accounts of the banks table.
            v = {Value(r.fechaInicial), Value(r.fechaFinal)};
            cond = texto(movimiento, "Tr", v);
            w.execute("INSERT INTO " + mov + " (Cuenta, Auxiliar, Nombre, NomBan, NroCtaBanco, Detalle, Fecha, "
                      "Vencimiento, Original, Tipo, Numero, SaldoMN, SaldoME, Cantidad, Condicion, Voucher, NroVoucher) "
                      "SELECT Tr.Cuenta, Tr.Auxiliar, Au.Nombre, Ba.Nombre, Ba.Numero_de_Cuenta, Tr.Detalle, "
                      "Tr.Fecha_Documento, Tr.Vencimiento, Tr.Moneda, Tr.Tipo_Documento, Tr.Numero_Documento, "
                      "Tr.DebeMN - Tr.HaberMN, Tr.DebeME - Tr.HaberME, Tr.Cobrado, Tr.Mes, Tr.Tipo, Tr.Numero FROM " +
                          tr + " Tr INNER JOIN " + ba + " Ba ON Tr.Cuenta = Ba.Cuenta LEFT JOIN " + au +
                          " Au ON Tr.Auxiliar = Au.Auxiliar WHERE Tr.Fecha_Documento BETWEEN ?1 AND ?2" +
                          (cond.empty() ? "" : " AND " + cond) + " ORDER BY Tr.Registro",
                      v);
        }
        if (avance) avance(p, periodos);
    }
    w.execute("INSERT INTO " + sal + " (Cuenta, SaldoMN, SaldoME) SELECT Cuenta, SUM(SaldoN), SUM(SaldoE) FROM " + ant +
              " GROUP BY Cuenta");

    // One opening row per bank account of the range that has its account balance row; an
    // account without lines before the start date opens without amounts.
    std::vector<Value> v{Value(r.fechaInicial)};
    const std::string cond = texto(cuentas, "Sa", v);
    w.execute("INSERT INTO " + est + " (Cuenta, NomBan, NroCtaBanco, Detalle, Fecha, Vencimiento, Original, SaldoMN, "
              "SaldoME) SELECT Sa.Cuenta, MIN(Ba.Nombre), MIN(Ba.Numero_de_Cuenta), 'SALDO ANTERIOR', ?1, ?1, "
              "CASE WHEN MIN(Ba.Moneda) = '000001' THEN 'N' ELSE 'E' END, (SELECT SUM(c.SaldoMN) FROM " + sal +
                  " c WHERE c.Cuenta = Sa.Cuenta), (SELECT SUM(d.SaldoME) FROM " + sal +
                  " d WHERE d.Cuenta = Sa.Cuenta) FROM " + sa + " Sa INNER JOIN " + ba +
                  " Ba ON Sa.Cuenta = Ba.Cuenta WHERE Sa.Tipo = '01'" + (cond.empty() ? "" : " AND " + cond) +
                  " GROUP BY Sa.Cuenta ORDER BY Sa.Cuenta",
              v);
    std::string columnas;
    for (const char* n : orden) columnas += std::string(columnas.empty() ? "" : ", ") + n;
    w.execute("INSERT INTO " + est + " (" + columnas + ") SELECT " + columnas + " FROM " + mov + " ORDER BY rowid");
    const auto n = w.scalar("SELECT COUNT(*) FROM " + est);
    tx.commit();
    return n ? n->toInt() : 0;
}

SeleccionMovimiento SeleccionReporteMovimiento(bool porVencer, bool pagados, bool porPagar, bool porVencimiento,
                                               const std::string& fechaTrabajo, const std::string& descripcionRangos) {
    SeleccionMovimiento r;
    r.descripcionRangos = descripcionRangos;
    if (!porVencimiento) {
        r.descripcionOrden = "Por Fecha";
        r.sSort = "CtbMN.`Cuenta`, CtbMN.`Fecha`, CtbMN.`Tipo`, CtbMN.`Numero`";
    } else {
        r.descripcionOrden = "Por Vencimiento";
        r.sSort = "CtbMN.`Cuenta`, CtbMN.`Vencimiento`, CtbMN.`Tipo`, CtbMN.`Numero`";
    }
    if (porVencer) {
        // The working date enters the formula as a date written by the program, never as typed.
        const auto f = db::Date::parse(fechaTrabajo);
        if (!f) throw std::invalid_argument("Fecha de trabajo no válida: " + fechaTrabajo);
        r.sWhere = "{CtbMN.Vencimiento} >= CDATE('" + f->display() + "')";
        r.descripcionRangos = "CHEQUES DIFERIDOS AL " + fechaTrabajo + "  " + r.descripcionRangos;
        r.limpiarPagos = true;
        pagados = porPagar = false;
    }
    if (porPagar) {
        r.descripcionOrden += ", POR PAGAR";
        r.sWhere = kSoloPorPagar;
    }
    if (pagados) {
        r.descripcionOrden += ", PAGADOS";
        r.sWhere = kSoloPagados;
    }
    if (pagados && porPagar) r.sWhere.clear();
    return r;
}

} // namespace vorlan::queries
