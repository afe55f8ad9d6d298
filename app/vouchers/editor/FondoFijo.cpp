/*
 * Works out the petty-cash funds of an account from the monthly journal-line tables and feeds them
 * to the editor's fund list. LineasHastaElPeriodo joins the tables of the year into one set,
 * FondosFijos groups its debits and credits into funds, ListaFondosFijos turns them into text
 * rows, and LoadFondoFijo puts those rows into the combo box and remembers that it did.
 */
#include "FondoFijo.h"

#include <stdexcept>

#include "Mensajes.h"
#include "NombresTablas.h"
#include "Transacciones1.h"
#include "db/database.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "TextoEditor.h"

namespace vorlan::vouchers {

namespace {

int Periodo(const std::string& mes) {
    std::size_t usado = 0;
    int n = -1;
    try {
        n = std::stoi(mes, &usado);
    } catch (const std::exception&) {
    }
    // stoi stops at the first character it cannot read, so the count of characters used must cover
    // the whole text: "03" gives 3, while "3x", "" and "15" throw.
    if (usado != mes.size() || n < 1 || n > 14) throw std::invalid_argument("Periodo de proceso no válido: " + mes);
    return n;
}

} // namespace

std::string LineasHastaElPeriodo(const shell::Sesion& s, const std::string& columnas) {
    const int ultimo = Periodo(s.MesProceso);
    std::string lineas;
    for (int i = 1; i <= ultimo; ++i) {
        const std::string mes = db::text::padLeft(std::to_string(i), 2, '0');
        // UNION ALL keeps lines that are equal in the chosen columns; a plain UNION would merge
        // them and lower the sums. Period "03" joins three tables.
        lineas += std::string(lineas.empty() ? "" : " UNION ALL ") + "SELECT " + columnas + " FROM " +
                  TablaCitada(common::NombreTablaMes("Tr", mes, s.AnoProceso));
    }
    return lineas;
}

std::vector<FondoFijo> FondosFijos(shell::Sesion& s, const std::string& cuenta, bool prefijo) {
    if (!s.BaseEmpresa.isOpen()) throw std::runtime_error("La base de datos de la empresa no está abierta.");
    const std::string lineas =
        LineasHastaElPeriodo(s, "Cuenta, Debe, Haber, HaberMN, HaberME, Moneda, Fecha, Detalle, Mes, TipoNumero, FF");
    // With prefijo an empty cuenta matches every account that is not null, since both sides are
    // then empty texts.
    const std::string deLaCuenta = prefijo ? "substr(Cuenta, 1, length(?1)) = ?1" : "Cuenta = ?1";
    // Debits and credits are summed apart before the join, so one side cannot multiply the other:
    // debits of 300 and 200 with credits of 50 and 30 give 500 and 80, where joining the single
    // lines would count each twice. The left join keeps a fund without credits, with zero spent;
    // credits naming a fund that has no debit drop out.
    auto st = s.BaseEmpresa.prepare(
        "WITH lineas AS (" + lineas + ") "
        "SELECT f.FF, f.Monto, f.Moneda, f.Fecha, f.Detalle, f.Mes, COALESCE(g.HaberMN, 0), COALESCE(g.HaberME, 0) FROM "
        "(SELECT Mes || TipoNumero AS FF, SUM(Debe) AS Monto, MIN(Moneda) AS Moneda, MIN(Fecha) AS Fecha, "
        "MIN(Detalle) AS Detalle, MIN(Mes) AS Mes FROM lineas WHERE " + deLaCuenta + " AND Debe > 0 "
        "GROUP BY Mes || TipoNumero) f LEFT JOIN (SELECT FF, SUM(HaberMN) AS HaberMN, SUM(HaberME) AS HaberME "
        "FROM lineas WHERE " + deLaCuenta + " AND Haber > 0 GROUP BY FF) g ON g.FF = f.FF ORDER BY f.FF");
    st.bind(1, db::Value(cuenta));
    std::vector<FondoFijo> fondos;
    while (st.step()) {
        FondoFijo f;
        f.FF = st.columnText(0);
        f.Monto = db::Currency::fromRaw(st.columnInt(1));
        f.Moneda = st.columnText(2);
        f.Fecha = db::Date::parse(st.columnText(3));
        f.Detalle = st.columnText(4);
        f.Mes = st.columnText(5);
        f.GastoMN = db::Currency::fromRaw(st.columnInt(6));
        f.GastoME = db::Currency::fromRaw(st.columnInt(7));
        fondos.push_back(std::move(f));
    }
    return fondos;
}

std::vector<std::vector<QString>> ListaFondosFijos(shell::Sesion& s, const std::string& cuenta) {
    std::vector<std::vector<QString>> filas;
    for (const FondoFijo& f : FondosFijos(s, cuenta, false))
        filas.push_back({Q(f.FF), Q(f.Saldo().format("###,###,##0.00")), Q(f.Moneda),
                         Q(f.Fecha ? f.Fecha->display() : std::string()), Q(f.Detalle), Q(f.Mes),
                         Q(f.FF.size() > 2 ? f.FF.substr(2) : std::string())});
    return filas;
}

// ---------------------------------------------------------------------------------------------
// The editor's side

void Transacciones1::LoadFondoFijo() {
    const std::string cuenta = db::text::trim(ui.cmbPlan->currentText().toStdString());
    // The event filter calls this on each focus, click or key, so a loaded list returns here. Only
    // a list with rows sets the flag; after an empty result or a failure the next event reads
    // again.
    if (cuenta.empty() || fondoCargado_) return;
    std::vector<std::vector<QString>> filas;
    try {
        filas = ListaFondosFijos(host_.Sesion(), cuenta);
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
