#include "FondoFijo.h"

#include <stdexcept>

#include "Mensajes.h"
#include "NombresTablas.h"
#include "Transacciones1.h"
#include "db/adjunta.h"
#include "db/database.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::vouchers {

namespace {

constexpr const char* kAliasEmpresa = "empresa_fondos";

db::FieldDef Texto(const char* nombre, int largo) { return db::FieldDef{nombre, db::FieldType::Text, largo}; }
db::FieldDef Importe(const char* nombre) { return db::FieldDef{nombre, db::FieldType::Currency, 8}; }

int Periodo(const std::string& mes) {
    std::size_t usado = 0;
    int n = -1;
    try {
        n = std::stoi(mes, &usado);
    } catch (const std::exception&) {
    }
    if (usado != mes.size() || n < 1 || n > 14) throw std::invalid_argument("Periodo de proceso no válido: " + mes);
    return n;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

} // namespace

std::vector<std::vector<QString>> ListaFondosFijos(shell::Sesion& s, const std::array<std::string, 2>& tablas,
                                                   const std::string& cuenta) {
    auto& trabajo = s.BaseTrabajo;
    if (!trabajo.isOpen() || tablas[0].empty() || tablas[1].empty())
        throw std::runtime_error("La base de datos de trabajo no está abierta.");
    const std::string fondos = TablaCitada(tablas[0]), gastos = TablaCitada(tablas[1]);
    const int ultimo = Periodo(s.MesProceso);
    for (const auto& t : tablas)
        if (trabajo.hasTable(t)) trabajo.dropTable(t);
    db::TableDef f{tablas[0],
                   {Texto("Cuenta", 20), Importe("Monto"), db::FieldDef{"Fecha", db::FieldType::Date, 8}, Texto("Detalle", 40),
                    Texto("Mes", 2), Texto("Moneda", 1), Texto("FF", 20)},
                   {}};
    db::TableDef g{tablas[1], {Importe("HaberMN"), Importe("HaberME"), Texto("FF", 20)}, {}};
    trabajo.createTable(f);
    trabajo.createTable(g);
    {
        db::Adjunta empresa(trabajo, s.BaseEmpresa.path(), kAliasEmpresa, s.ClaveBase);
        auto t = trabajo.transaction();
        for (int i = 1; i <= ultimo; ++i) {
            const std::string mes = db::text::padLeft(std::to_string(i), 2, '0');
            const std::string origen = db::quoteName(kAliasEmpresa) + "." +
                                       TablaCitada(common::NombreTablaMes("Tr", mes, s.AnoProceso));
            trabajo.execute("INSERT INTO " + fondos + " (Cuenta, Monto, Fecha, Detalle, Mes, Moneda, FF) SELECT Cuenta, Debe, "
                            "Fecha, Detalle, Mes, Moneda, Mes || TipoNumero FROM " + origen + " WHERE Cuenta = ?1 AND Debe > 0",
                            {db::Value(cuenta)});
            trabajo.execute("INSERT INTO " + gastos + " (HaberMN, HaberME, FF) SELECT SUM(HaberMN), SUM(HaberME), FF FROM " +
                                origen + " WHERE Cuenta = ?1 AND Haber > 0 GROUP BY FF",
                            {db::Value(cuenta)});
        }
        t.commit();
    }
    // One row per fund: every credit of the year that names it is subtracted.
    auto st = trabajo.prepare(
        "SELECT f.FF, f.Monto, f.Moneda, f.Fecha, f.Detalle, f.Mes, COALESCE(g.HaberMN, 0), COALESCE(g.HaberME, 0) FROM "
        "(SELECT FF, SUM(Monto) AS Monto, MIN(Moneda) AS Moneda, MIN(Fecha) AS Fecha, MIN(Detalle) AS Detalle, "
        "MIN(Mes) AS Mes FROM " + fondos + " GROUP BY FF) f LEFT JOIN (SELECT FF, SUM(HaberMN) AS HaberMN, "
        "SUM(HaberME) AS HaberME FROM " + gastos + " GROUP BY FF) g ON g.FF = f.FF ORDER BY f.FF");
    std::vector<std::vector<QString>> filas;
    while (st.step()) {
        const std::string ff = st.columnText(0), moneda = st.columnText(2);
        const db::Currency gasto = db::Currency::fromRaw(st.columnInt(moneda == "N" ? 6 : 7));
        const db::Currency saldo = db::Currency::fromRaw(st.columnInt(1)) - gasto;
        const auto fecha = db::Date::parse(st.columnText(3));
        filas.push_back({Q(ff), Q(saldo.format("###,###,##0.00")), Q(moneda), Q(fecha ? fecha->display() : std::string()),
                         Q(st.columnText(4)), Q(st.columnText(5)), Q(ff.size() > 2 ? ff.substr(2) : std::string())});
    }
    return filas;
}

// ---------------------------------------------------------------------------------------------
// The editor's side

void Transacciones1::LoadFondoFijo() {
    const std::string cuenta = db::text::trim(ui.cmbPlan->currentText().toStdString());
    if (cuenta.empty() || fondoCargado_) return;
    std::vector<std::vector<QString>> filas;
    try {
        filas = ListaFondosFijos(host_.Sesion(), tablasFondo_, cuenta);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        return;
    }
    cmbFFArray.clear();
    if (filas.empty()) return;
    cmbFFArray = std::move(filas);
    std::vector<QString> ninguno(7);
    ninguno[0] = QString::fromLatin1(kSinFondo);
    cmbFFArray.push_back(std::move(ninguno));
    LlenarListaTabla(ui.cmbFF, cmbFFArray, 7);
    fondoCargado_ = true;
}

} // namespace vorlan::vouchers
