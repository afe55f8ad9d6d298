#pragma once
// A company-year database for the recovery's tests and benchmark: every table the recovery reads
// or writes, made from the shipped models of the system database with the company's account
// length, a chart with the account kinds the posting engine tells apart, exchange rates for every
// day of the year, budget trees with typed amounts, and the posting of journal lines as voucher
// posting does it (the journal row through GrabarTransaccion, then the engine).
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "db/date.h"
#include "asientos/Transaccion.h"
#include "session/Sesion.h"
#include "testutil.h"

namespace vorlan::test::recovery {

using vorlan::db::Currency;
using vorlan::db::Database;
using vorlan::db::Value;
namespace tabla = vorlan::shell::tabla;

inline Currency cur(const char* s) { return *Currency::parse(s); }

// The selling rate of a day of 2024 and its buying rate (selling less 0.004).
inline double venta(int mes, int dia) { return 3.70 + 0.001 * (mes * 31 + dia); }
inline double compra(int mes, int dia) { return venta(mes, dia) - 0.004; }

struct Compania {
    explicit Compania(const std::string& mes = "04", const std::filesystem::path& carpeta = {}) {
        db::Database::Options o;
        o.readOnly = true;
        s.BaseSistemaLocal = Database::open(VORLAN_SYSTEM_DB, o);
        const auto base = (carpeta.empty() ? dir.path() : carpeta) / "D20100070970_24.db";
        s.BaseEmpresa = Database::create(base);
        s.BaseEmpresa.setCacheSizeMB(256);
        s.GestorBases = std::make_unique<plugins::Archivodb>();
        s.AnoProceso = "2024";
        s.MesProceso = mes;
        s.CodigoEmpresa = "20100070970";
        s.UsuarioActual = "PRUEBA";
        s.NivelesCuenta = shell::NivelesEmpresa::Desde("21112", "222", "22");
        shell::InitTableNames(s);
        const std::pair<int, const char*> tablas[] = {
            {tabla::Pl, "xCtbPla"},  {tabla::MPl, "xCtbMPla"}, {tabla::Pr, "xCtbPre"},   {tabla::El, "xCtbPre"},
            {tabla::Ca, "xCtbCam"},  {tabla::Gr, "xCtbGroup"}, {tabla::Sa, "xCtbSal"},   {tabla::Ex, "xCtbSal"},
            {tabla::SN, "xCtbNum"},  {tabla::SE, "xCtbNum"},   {tabla::AN, "xCtbSAct"}, {tabla::AE, "xCtbSAct"},
            {tabla::Ac, "xCtbAct"}};
        for (const auto& [t, modelo] : tablas) copiar(modelo, s.ArchivosEmpresa[static_cast<std::size_t>(t)]);
        copiar("xCtbCierres", "xCtbCierres");
        for (int k = 1; k <= std::stoi(mes); ++k) copiar("xCtbTra", tr(k));
        db().execute("INSERT INTO " + t(tabla::Gr) + " (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('VR', '999999', 'VR999999', '00000000000000')");

        // Accounts: plain, current accounts with documents, fixed assets, budget items, class 6/9.
        cuenta("1011101");
        cuenta("1041101", 0, 0, 0, "", "", 0, 0);
        cuenta("1212101", 1, 1, 0, "", "", 0, 1);
        cuenta("4212101", 1, 1, 0, "", "", 0, 3);
        cuenta("3351101", 0, 0, 0, "", "", 1, 0);
        cuenta("7011101", 0, 0, 0, "010203", "", 0, 0);
        cuenta("6361101", 0, 0, 0, "", "0102", 0, 0);
        cuenta("6561101", 1, 0, 1, "", "", 0, 0);
        cuenta("9411101");
        cuenta("9421101");
        cuenta("7911101");
        for (auto [codigo, monto] : {std::pair{"01", "0"}, std::pair{"0102", "0"}, std::pair{"010203", "1500"},
                                     std::pair{"010204", "250.50"}})
            elemento(tabla::El, codigo, 6, monto);
        for (auto [codigo, monto] : {std::pair{"01", "0"}, std::pair{"0102", "800"}, std::pair{"0103", "75.25"}})
            elemento(tabla::Pr, codigo, 4, monto);
        motorPresupuesto();
        db().execute("INSERT INTO " + t(tabla::Ac) +
                     " (Codigo, Tipo, Numero, FDepreciacion_Inicial) VALUES ('00001', '000002', '001', '2024-02-01')");
        auto tx = db().transaction();
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= db::Date::daysInMonth(2024, m); ++d)
                db().execute("INSERT INTO " + t(tabla::Ca) + " (Fecha, Compra, Venta) VALUES (?1, ?2, ?3)",
                             {Value(*db::Date::make(2024, m, d)), Value(compra(m, d)), Value(venta(m, d))});
        tx.commit();
    }

    Database& db() { return s.BaseEmpresa; }
    std::string t(int indice) const { return db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(indice)]); }
    static std::string tr(int mes) { return "Tr" + std::string(mes < 10 ? "0" : "") + std::to_string(mes) + "2024"; }

    void copiar(const char* modelo, const std::string& nombre) {
        if (s.GestorBases->CopyStructCTB(s.BaseSistemaLocal, s.BaseEmpresa, modelo, nombre, true, 7) == 0)
            throw std::runtime_error(std::string("could not create ") + nombre);
    }

    void cuenta(const std::string& c, int auxiliar = 0, int ctaCte = 0, int costo = 0, const std::string& ingreso = "",
                const std::string& egreso = "", int activoFijo = 0, int tipo = 0) {
        db().execute("INSERT INTO " + t(tabla::Pl) +
                         " (Cuenta, Analisis, Auxiliar, CtaCte, Costo, Ingreso_Presupuesto, Egreso_Presupuesto, Activo_Fijo, Tipo)"
                         " VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                     {Value(c), Value(auxiliar), Value(ctaCte), Value(costo), Value(ingreso), Value(egreso),
                      Value(activoFijo), Value(tipo)});
    }

    // A budget item with the same amount typed in every month's budget column (leaves only).
    void elemento(int indice, const std::string& codigo, int largo, const char* monto) {
        std::string c = codigo;
        c.resize(static_cast<std::size_t>(largo), ' ');
        db().execute("INSERT INTO " + t(indice) + " (Presupuesto, Longitud, Enero_Debe, Marzo_Debe, EAbril_Debe) VALUES (?1, ?2, ?3, ?3, ?3)",
                     {Value(c), Value(static_cast<int>(codigo.size())), Value(cur(monto))});
    }

    // The parents hold the sums of their leaves, as the budget window leaves them.
    void motorPresupuesto() {
        plugins::UDSaldosCTB m;
        configurar(m, "02");
        for (const char* h : {"010203", "010204"}) m.UpDateSaldoElementoIngreso(0, h, s.ArchivosEmpresa[tabla::El], s.ArchivosEmpresa[tabla::El]);
        for (const char* h : {"0102", "0103"}) m.UpDateSaldoElementoEgreso(0, h, s.ArchivosEmpresa[tabla::Pr], s.ArchivosEmpresa[tabla::Pr]);
    }

    void configurar(plugins::UDSaldosCTB& m, const std::string& mes) {
        m.tiLongcta(7);
        m.tcNiveles("21112");
        m.tcNivelesEgresos("22");
        m.tcNivelesIngresos("222");
        m.tdbEmpresa(s.BaseEmpresa);
        m.tiLongIngresos(6);
        m.tiLongEgresos(4);
        m.trsControlActME(s.ArchivosEmpresa[tabla::AE]);
        m.trsControlActMN(s.ArchivosEmpresa[tabla::AN]);
        m.trsControlDocME(s.ArchivosEmpresa[tabla::SE]);
        m.trsControlDocMN(s.ArchivosEmpresa[tabla::SN]);
        m.trsControlIng(s.ArchivosEmpresa[tabla::El]);
        m.trsControlPre(s.ArchivosEmpresa[tabla::Pr]);
        m.trsControlME(s.ArchivosEmpresa[tabla::Ex]);
        m.trsControlMN(s.ArchivosEmpresa[tabla::Sa]);
        m.trsPlan(s.ArchivosEmpresa[tabla::Pl]);
        m.tcMespro(mes);
        m.tcAnoPro("2024");
    }

    TempDir dir;
    shell::Sesion s;
};

// One line as a test writes it into a month and posts it.
struct Linea {
    std::string tipo = "050", numero = "000001", cuenta, auxiliar, centro, tipoDoc, serie, numeroDoc;
    std::string fecha = "15/04/2024";
    Currency debe, haber;
    std::string moneda = "N", cambio = "V";
    double tasa = -1;   // -1: the rate of the date for the kind
    std::string activo, tipoActivo, numeroActivo;
    std::int64_t chain = 0;
    std::string nroAl;
    int orden = 0;
};

// Writes a line through GrabarTransaccion and, with a motor, posts it as voucher posting does
// (the line, then the cross posting of a class 9 line generated from a class 6 line).
inline std::int64_t escribir(Compania& c, int mes, Linea l, plugins::UDSaldosCTB* motor = nullptr) {
    using vorlan::asientos::DatosTransaccion;
    using vorlan::asientos::LineaDiario;
    const auto fecha = *db::Date::parse(l.fecha);
    const double tasa = l.tasa >= 0 ? l.tasa
                                    : (l.cambio == "C" ? compra(fecha.month(), fecha.day()) : venta(fecha.month(), fecha.day()));
    DatosTransaccion d;
    d.Tipo = l.tipo;
    d.Numero = l.numero;
    d.Cuenta = l.cuenta;
    d.Auxiliar = l.auxiliar;
    d.Centro_de_Costo = l.centro;
    d.Tipo_Documento = l.tipoDoc;
    d.Serie_Documento = l.serie;
    d.Numero_Documento = l.numeroDoc;
    d.Fecha_Documento = l.fecha;
    d.Vencimiento = l.fecha;
    d.Debe = l.debe;
    d.Haber = l.haber;
    d.Tipo_de_Cambio = tasa;
    d.Moneda = l.moneda;
    d.Cambio = l.cambio;
    d.Detalle = "Prueba";
    LineaDiario fila;
    vorlan::asientos::GrabarTransaccion(fila, d, Compania::tr(mes).substr(2, 2));
    fila.Activo = l.activo;
    fila.Tipo_Activo = l.tipoActivo;
    fila.Numero_Activo = l.numeroActivo;
    fila.Chain = static_cast<std::int32_t>(l.chain);
    fila.Nro_Al = l.nroAl;
    fila.ORDEN = l.orden;
    const auto registro = vorlan::asientos::InsertarLinea(c.db(), Compania::tr(mes), fila);
    if (motor) {
        const bool debito = l.debe > Currency();
        const Currency importe = debito ? l.debe : l.haber;
        std::string serie = d.Serie_Documento, numero = d.Numero_Documento;
        motor->SaldosdeCuentas(l.cuenta, l.auxiliar, l.centro, importe, debito ? 0 : 1, l.moneda, tasa, l.tipoDoc, serie,
                               numero, l.fecha, l.fecha, l.tipo, l.numero, l.orden, "", "", "", "", Currency(), 0, "",
                               "", "0", l.activo, l.tipoActivo, l.numeroActivo, "Prueba");
    }
    return registro;
}

} // namespace vorlan::test::recovery
