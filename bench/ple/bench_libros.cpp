// The benchmark of "Todos los Libros": a month (period 03, February) of 100,000 documents (or the
// count given as the first argument) on the customers' (12) and suppliers' (42) accounts, booked
// as sales (700: customer, tax, income) and purchases (600: expense with its cost centre, tax,
// supplier) over 500 auxiliaries, a payment of every fourth document through cash, 50 securities
// bought through the stock exchange (account 30, each with its kind, nominal value and quantity)
// and 1,000 fixed assets (800 owned on accounts 33, 200 leased on accounts 32 with their
// contracts), each with its master record and its acquisition, one in ten of the owned ones
// bought in the month used only from March; every line posted as voucher posting does, the registers configured and
// the shipped statement designs copied (not timed). Then every book the electronic-books window
// offers is made by its driver, each book alone and then all in one run, each the median of three
// runs, beside one plain read of the rows of the book's own record source (its tables, joins and
// conditions). It prints each book's time, its floor and their ratio (aim: 3 or less; the driver
// adds only the file work), the whole run and the characters written as "?". With a folder as the
// second argument the run's books stay there under their names; with "diario" as the third, only
// the journal books are made (alone and as one run).
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <stdexcept>
#include <string_view>

#include "mensajes.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEDIR/GenerarDiario.h"
#include "ZQ0GEESF/GenerarEstadosFinancieros.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "ZQ0LELEC/GeneracionLibros.h"
#include "anio_consultas.h"
#include "clsCadenas.h"
#include "common/Identidad.h"
#include "ParametrosdeSesion.h"

namespace {

using namespace vorlan;
using namespace vorlan::test::recovery;
using bench::mediana;
using db::Currency;
using db::Value;
using plugins::lelec::Caja;
namespace tabla = shell::tabla;

constexpr int kPeriodo = 3;
constexpr int kActivos = 1000;
constexpr int kArrendados = 200;   // the last assets, on the leased-asset accounts 32
constexpr int kTitulos = 50;       // securities held (accounts 30), bought through the stock exchange
constexpr const char* kValores = "3022101";   // shares representing capital, at cost
constexpr const char* kRucEmpresa = "20131312955";

// The generator's customers and suppliers ("C1000" to "C1499"), each with a RUC.
void Auxiliares(Compania& c) {
    c.copiar("xCtbAux", c.s.ArchivosEmpresa[tabla::Au]);
    auto tx = c.db().transaction();
    for (int i = 0; i < 500; ++i) {
        char ruc[16];
        std::snprintf(ruc, sizeof ruc, "20%08d", 1000 + i);
        c.db().execute("INSERT INTO " + c.t(tabla::Au) + " (Auxiliar, Nombre, RUC, Tipo_Documento) VALUES (?1, ?2, ?3, '000006')",
                       {Value("C" + std::to_string(1000 + i)), Value("Empresa " + std::to_string(i) + " S.A.C."),
                        Value(std::string(ruc) + static_cast<char>('0' + common::DigitoVerificadorRUC(ruc)))});
    }
    tx.commit();
}

// The registers of purchases and sales by the invoices' accounts; the statement designs, their
// variables and accounts from the shipped models.
void Configurar(Compania& c) {
    c.copiar("OrdReporte", "OrdReporte");
    c.copiar("CueReporte", "CueReporte");
    for (const char* codigo : {"11", "12", "13", "14", "15", "03"})
        c.db().execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES (?1, '01', 'Factura', 1, '+')",
                       {Value(codigo)});
    for (const char* codigo : {"11", "13", "14", "15"})
        c.db().execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2) VALUES (?1, 0, '1', '4')", {Value(codigo)});
    for (const char* t : {"xCtbMEstFin", "xCtbVariables_EstFin", "xCtbCtas_Estados", "xCtbEmp"}) {
        c.copiar(t, t);
        c.s.GestorBases->CopyFile(c.s.BaseSistemaLocal, c.db(), t, t);
    }
    // What the books exported from the balance tables read besides the balances: the banks, the
    // inventory book's configuration, the capital data and the trial balance's headings.
    c.copiar("xCtbBan", c.s.ArchivosEmpresa[tabla::Ba]);
    for (const char* t : {"xCtbLibroInv", "xCtbCapital", "xCtbBalance"}) {
        c.copiar(t, t);
        c.s.GestorBases->CopyFile(c.s.BaseSistemaLocal, c.db(), t, t);
    }
    // The shipped denominations of securities (their published codes in Abreviatura), which the
    // voucher line of an account 30 offers.
    if (!c.s.GestorBases->CopyFile(c.s.BaseSistemaLocal, c.db(), "xCtbGroup", c.s.ArchivosEmpresa[tabla::Gr], "Prefijo = 'DV'"))
        throw std::runtime_error("could not copy the denominations of securities");
}

// The auxiliary of a document: "C1000" to "C1499".
std::string Auxiliar(int i) { return "C" + std::to_string(1000 + i % 500); }

// The month: the documents, the payments and the assets, every line posted by one engine in one
// transaction. The master records of assets 101 to 1,000 join the 100 of the shared chart.
void EscribirMes(Compania& c, const bench::Mezcla& m, int documentos) {
    std::vector<std::string> impuestos, caja, clientes, proveedores, arrendados;
    for (const auto& o : m.otras) (o.starts_with("40") ? impuestos : caja).push_back(o);
    for (const auto& o : m.corrientes) (o.starts_with("42") ? proveedores : clientes).push_back(o);
    {
        auto tx = c.db().transaction();
        for (int i = 0; i < 10; ++i) {
            arrendados.push_back("32" + std::to_string(10000 + i));
            c.cuenta(arrendados.back(), 0, 0, 0, "", "", 1, 0);
        }
        // Bought on 10 February and in use from that day; one in ten is installed in March, so
        // that February's register leaves it out.
        for (int i = 100; i < kActivos; ++i) {
            char cod[16];
            std::snprintf(cod, sizeof cod, "%05d", i + 1);
            c.db().execute("INSERT INTO " + c.t(tabla::Ac) + " (Codigo, Tipo, Numero, Nombre, Fecha_de_Adquisicion, "
                           "FDepreciacion_Inicial, Porc_Depreciacion) VALUES (?1, '000001', '001', ?2, '2024-02-10', "
                           "?3, 10)",
                           {Value(cod), Value("Activo " + std::to_string(i + 1)),
                            Value(i % 10 == 5 && i < kActivos - kArrendados ? "2024-03-01" : "2024-02-10")});
        }
        // The securities: shares on their cost account, by issuer and stock-exchange policy.
        c.cuenta(kValores, 1, 1, 0, "", "", 0, 0);
        c.db().execute("UPDATE " + c.t(tabla::Pl) + " SET Nombre = 'Cuenta ' || trim(Cuenta) WHERE coalesce(trim(Nombre), '') = ''");
        // Every asset has its description, as the asset window asks for one.
        c.db().execute("UPDATE " + c.t(tabla::Ac) + " SET Nombre = 'Activo ' || trim(Codigo) WHERE coalesce(trim(Nombre), '') = ''");
        // The inventory book 3.8 over the documents of the securities account.
        c.db().execute("INSERT INTO xCtbLibroInv (Codigo, Tipo, Numero, Cuenta1, Signo1, Signo2) "
                       "VALUES ('000007', '01', '1', ?1, '+', '+')",
                       {Value(kValores)});
        tx.commit();
    }
    std::mt19937 rnd(bench::kSemillaAnio);
    const auto uno = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rnd); };
    const auto de = [&](const std::vector<std::string>& v) { return v[uno(v.size())]; };
    plugins::UDSaldosCTB motor;
    c.configurar(motor, "03");
    std::printf("Escribiendo y posteando %d documentos, %d pagos y %d activos...\n", documentos, (documentos + 3) / 4,
                kActivos);
    auto tx = c.db().transaction();
    int otros = 0;   // vouchers of kind 050: payments and acquisitions
    const auto fecha = [&] {
        char f[32];
        std::snprintf(f, sizeof f, "%02d/02/2024", 1 + static_cast<int>(uno(28)));
        return std::string(f);
    };
    const auto numero = [](int n) {
        char t[16];
        std::snprintf(t, sizeof t, "%06d", n);
        return std::string(t);
    };
    for (int k = 0; k < documentos; ++k) {
        const bool venta = k % 2 == 0;
        const Currency base = Currency::fromRaw(static_cast<std::int64_t>(1 + uno(1000000)) * 100);
        const Currency igv = base.times(db::Rate::fromMillionths(180000), 2);
        Linea l;
        l.tipo = venta ? "700" : "600";
        l.numero = numero(k / 2 + 1);
        l.fecha = fecha();
        l.auxiliar = Auxiliar(static_cast<int>(uno(500)));
        l.tipoDoc = "01";
        l.serie = "F00" + std::to_string(1 + uno(3));
        l.numeroDoc = numero(k + 1);
        const std::string corriente = venta ? de(clientes) : de(proveedores);
        const auto linea = [&](Linea x, const std::string& cuenta, Currency debe, Currency haber, int orden) {
            x.cuenta = cuenta;
            x.debe = debe;
            x.haber = haber;
            x.orden = orden;
            escribir(c, kPeriodo, x, &motor);
        };
        if (venta) {
            linea(l, corriente, base + igv, {}, 1);
            linea(l, de(impuestos), {}, igv, 2);
            linea(l, de(m.ingresos), {}, base, 3);
        } else {
            Linea g = l;
            g.centro = de(m.centros);
            linea(g, de(m.gastos), base, {}, 1);
            linea(l, de(impuestos), igv, {}, 2);
            linea(l, corriente, {}, base + igv, 3);
        }
        // Every fourth document is paid in the month, the cash against its current account.
        if (k % 8 < 6) continue;
        Linea p = l;
        p.tipo = "050";
        p.numero = numero(++otros);
        linea(p, venta ? de(caja) : corriente, base + igv, {}, 1);
        linea(p, venta ? corriente : de(caja), {}, base + igv, 2);
    }
    // The securities bought in the month, as the voucher line of an account 30 keeps them: the
    // issuer as auxiliary, the policy of the stock exchange (document "11"), the kind of security
    // (a code of "DV", "000001" to "000010"), the nominal unit value and the number of titles;
    // the cost against cash.
    for (int j = 0; j < kTitulos; ++j) {
        Linea t;
        t.tipo = "050";
        t.numero = numero(++otros);
        t.fecha = fecha();
        t.auxiliar = Auxiliar(j * 7);
        t.tipoDoc = "11";
        t.numeroDoc = numero(j + 1);
        t.cuenta = kValores;
        t.denominacion = numero(1 + j % 10);
        t.cantidad = static_cast<double>(100 * (1 + uno(50)));
        t.valor = Currency::fromUnits(10);
        t.debe = t.valor.times(db::Rate::fromMillionths(static_cast<std::int64_t>(t.cantidad) * 1150000), 2);
        t.orden = 1;
        escribir(c, kPeriodo, t, &motor);
        Linea b;
        b.tipo = t.tipo;
        b.numero = t.numero;
        b.fecha = t.fecha;
        b.cuenta = de(caja);
        b.haber = t.debe;
        b.orden = 2;
        escribir(c, kPeriodo, b, &motor);
    }
    // Each asset's acquisition: the asset account (its code, kind and number) against cash; the
    // master keeps its price and voucher, a leased asset its contract (number, date, instalments),
    // as the asset window stores them.
    auto maestro = c.db().prepare("UPDATE " + c.t(tabla::Ac) + " SET Precio = ?2, Tipo_de_Voucher = ?3, Nro_Voucher = ?4, "
                                  "Mes_Voucher = ?5, Ano_Voucher = '2024', Contrato_Leasing = ?6, Fecha_Leasing = ?7, "
                                  "Cuotas_Leasing = ?8 WHERE Codigo = ?1");
    for (int i = 0; i < kActivos; ++i) {
        char cod[16];
        std::snprintf(cod, sizeof cod, "%05d", i + 1);
        Linea a;
        a.tipo = "050";
        a.numero = numero(++otros);
        a.fecha = "10/02/2024";
        a.activo = cod;
        a.tipoActivo = i < 100 ? "000002" : "000001";
        a.numeroActivo = "001";
        a.cuenta = i < kActivos - kArrendados ? de(m.activos) : de(arrendados);
        a.debe = Currency::fromRaw(static_cast<std::int64_t>(1000 + uno(100000)) * 10000);
        a.orden = 1;
        escribir(c, kPeriodo, a, &motor);
        if (i >= 100) {
            const bool arrendado = i >= kActivos - kArrendados;
            maestro.reset();
            maestro.bindAll({Value(cod), Value(a.debe), Value(a.tipo), Value(a.numero), Value(kPeriodo),
                             Value(arrendado ? "LF-2024-" + std::string(cod) : std::string()),
                             arrendado ? Value(*db::Date::make(2024, 2, 5)) : Value(*db::Date::make(1980, 1, 1)),
                             Value(arrendado ? 36 : 0)});
            maestro.run();
        }
        Linea b = a;
        b.activo = b.tipoActivo = b.numeroActivo = "";
        b.cuenta = de(caja);
        b.haber = a.debe;
        b.debe = Currency();
        b.orden = 2;
        escribir(c, kPeriodo, b, &motor);
    }
    tx.commit();
}

// A book measured alone: its section and the plain reads of its record source.
struct Libro {
    const plugins::lelec::Seccion* seccion;
    std::vector<std::string> piso;
};

}   // namespace

static int Principal(int argc, char** argv) {
    const auto pedidos = bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 100000, 2);
    if (!pedidos) return 2;
    const bench::CarpetaBench carpeta("libros");
    Compania c("03", carpeta.ruta());
    Auxiliares(c);
    Configurar(c);
    const bench::Mezcla m = bench::plan(c);
    EscribirMes(c, m, *pedidos);
    bench::AbrirBaseTrabajo(c, carpeta);
    plugins::Archivodb gestor;
    plugins::GenerarRegistros registros;
    plugins::GenerarDiario diario;
    plugins::GenerarEstadosFinancieros estados;
    plugins::lelec::SesionLibros s;
    s.tdb = &c.s.BaseSistemaLocal;
    s.tdbEmpresa = &c.s.BaseEmpresa;
    s.tdbWorkArea = &c.s.BaseTrabajo;
    s.tcAnoPro = "2024";
    s.tcMesPro = "03";
    s.tiLongCta = c.s.NivelesCuenta.LongitudCuenta;
    s.RUC = kRucEmpresa;
    for (auto& t : s.tablas) t = gestor.FileTemp(*s.tdbWorkArea);
    s.GestorBases = &gestor;
    s.GeneradorRegistros = &registros;
    s.GeneradorDiario = &diario;
    s.GeneradorEstados = &estados;
    registros.tcAnoPro("2024");
    registros.tcMesPro("03");
    registros.tdbEmpresa(s.tdbEmpresa);
    registros.tdbWorkArea(s.tdbWorkArea);
    for (auto* g : {&diario}) {
        g->tcAnoPro("2024");
        g->tcMesPro("03");
        g->tdbEmpresa(s.tdbEmpresa);
        g->tdbWorkArea(s.tdbWorkArea);
        g->tiLongCta(std::to_string(s.tiLongCta));
    }
    estados.tcAnoPro("2024");
    estados.tcMesPro("03");
    estados.tdbEmpresa(s.tdbEmpresa);
    estados.tdbWorkArea(s.tdbWorkArea);
    estados.tiLongCta(std::to_string(s.tiLongCta));
    gestor.CopyStructCTB(*s.tdb, *s.tdbWorkArea, "xCtbMEstFin", s.TablaTrabajo(13), true, s.tiLongCta);
    // The session the books exported from report definitions and the fixed-asset books read; the
    // definitions from the source tree.
    common::ParametrosdeSesion p;
    p.tdb = s.tdb;
    p.tdbEmpresa = s.tdbEmpresa;
    p.setWorkDatabase(s.tdbWorkArea);
    p.tcAnoPro = s.tcAnoPro;
    p.tcMesPro = s.tcMesPro;
    p.tiLongCta = s.tiLongCta;
    p.LocalizacionExe = VORLAN_REPORTES;
    s.parametros = &p;
    plugins::lelec::GeneradorLibros driver(s);

    const std::string tr = Compania::tr(kPeriodo);
    const std::string diarioSql = "SELECT Chain, Tipo, Numero, Orden, Fecha_Operacion, DebeMN, HaberMN, TipoNumero, Cuenta, "
                                  "Centro_de_Costo, Moneda, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, "
                                  "Fecha_Documento, Vencimiento, Detalle FROM " + tr + " ORDER BY TipoNumero, OrdenId";
    const auto registro = [&](const char* desde, const char* hasta) {
        return "SELECT Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, DebeMN, "
               "HaberMN, Detalle FROM " + tr + " WHERE Tipo >= '" + desde + "' AND Tipo <= '" + hasta +
               "' ORDER BY TipoNumero, Serie_Documento, Numero_Documento, Orden";
    };
    const std::string plan = "SELECT Cuenta, Nombre, Longitud FROM " + c.t(tabla::Pl) + " ORDER BY Cuenta";
    const std::string diseno = "SELECT Codigo, Rubro, Formula FROM xCtbMEstFin ORDER BY Prefijo, Codigo";
    const std::string Sa = c.t(tabla::Sa), SN = c.t(tabla::SN), Pl = c.t(tabla::Pl), Au = c.t(tabla::Au),
                      Ba = c.t(tabla::Ba), AN = c.t(tabla::AN), Ac = c.t(tabla::Ac);
    const std::string saldos = "SELECT * FROM " + Sa + " AS Sa INNER JOIN " + Pl + " AS Pl ON Pl.Cuenta = Sa.Cuenta ORDER BY Sa.Cuenta";
    // The accounts from one prefix to another at the company's length (seven digits).
    const auto rango = [](const std::string& desde, const std::string& hasta) {
        return "(Sa.Cuenta >= '" + desde + std::string(7 - desde.size(), '0') + "' AND Sa.Cuenta <= '" + hasta +
               std::string(7 - hasta.size(), '9') + "')";
    };
    // A document still open at the book's date: its balance from the opening to the period.
    std::string abierto = "(0";
    for (int i = 0; i < 2 * kPeriodo; ++i)
        abierto += (i % 2 ? " - SN." : " + SN.") + common::clsCadenas::ColumnaSaldo(i);
    abierto += ") <> 0";
    const std::string conTr = " FROM " + Sa + " AS Sa INNER JOIN " + tr + " AS Tr ON Tr.Cuenta = Sa.Cuenta INNER JOIN " +
                              Pl + " AS Pl ON Pl.Cuenta = Sa.Cuenta";
    const std::string conDocumentos = " FROM " + Sa + " AS Sa INNER JOIN " + SN +
                                      " AS SN ON SN.Cuenta = Sa.Cuenta AND SN.Auxiliar = Sa.Auxiliar LEFT JOIN " + Au +
                                      " AS Au ON Au.Auxiliar = Sa.Auxiliar INNER JOIN " + Pl + " AS Pl ON Pl.Cuenta = Sa.Cuenta";
    const std::string ordenDoc = " ORDER BY Sa.Cuenta, Sa.Auxiliar, SN.Fecha, SN.Tipo, SN.Numero";
    const auto documentos = [&](const char* prefijo) {
        return "SELECT *" + conDocumentos + " WHERE (Sa.Tipo = '01' OR Sa.Tipo = '02') AND " + rango(prefijo, prefijo) +
               " AND " + abierto + ordenDoc;
    };
    const auto activos = [&](const char* clase) {
        return "SELECT * FROM " + AN + " AS AN INNER JOIN " + Ac +
               " AS Ac ON Ac.Codigo = AN.Activo AND Ac.Tipo = AN.Tipo AND Ac.Numero = AN.Numero WHERE substr(AN.Cuenta, 1, 2) = '" +
               clase + "' ORDER BY AN.Cuenta, AN.Activo, AN.Tipo, AN.Numero";
    };
    // Each book's record source, by its code: what its export or writer reads, as one plain read
    // (a statement: its design lines and the account balances its formulas are evaluated on).
    const std::map<std::string, std::vector<std::string>> pisos = {
        {"050400", {plan}}, {"050300", {plan}},
        {"140100", {registro("700", "799")}}, {"140200", {registro("700", "799")}},
        {"080100", {registro("600", "699")}}, {"080200", {registro("600", "699")}},
        {"080300", {registro("600", "699")}}, {"040100", {registro("600", "699")}},
        {"050100", {diarioSql}}, {"050200", {diarioSql}}, {"060100", {diarioSql}},
        {"031900", {diseno, saldos}}, {"030100", {diseno, saldos}}, {"032000", {diseno, saldos}},
        {"032400", {diseno, saldos}}, {"031800", {diseno, saldos}}, {"032500", {diseno, saldos}},
        {"010100", {"SELECT *" + conTr + " WHERE Sa.Tipo = '01' AND " + rango("10", "103") +
                    " ORDER BY Sa.Cuenta, Tr.Fecha_Documento, Tr.Numero_Documento"}},
        {"010200", {"SELECT *" + conTr + " LEFT JOIN " + Au + " AS Au ON Au.Auxiliar = Tr.Auxiliar LEFT JOIN " + Ba +
                    " AS Ba ON Ba.Cuenta = Sa.Cuenta WHERE Sa.Tipo = '01' AND " + rango("104", "109") +
                    " ORDER BY Sa.Cuenta, Tr.Fecha_Documento, Tr.Numero_Documento"}},
        {"030200", {"SELECT * FROM " + Sa + " AS Sa INNER JOIN " + Pl + " AS Pl ON Pl.Cuenta = Sa.Cuenta LEFT JOIN " + Ba +
                    " AS Ba ON Ba.Cuenta = Sa.Cuenta WHERE Sa.Tipo = '01' AND " + rango("10", "109") + " ORDER BY Sa.Cuenta"}},
        {"030300", {"SELECT * FROM " + Sa + " AS Sa INNER JOIN " + SN +
                    " AS SN ON SN.Cuenta = Sa.Cuenta AND SN.Auxiliar = Sa.Auxiliar INNER JOIN " + Au +
                    " AS Au ON Au.Auxiliar = Sa.Auxiliar INNER JOIN " + Pl + " AS Pl ON Pl.Cuenta = Sa.Cuenta WHERE Sa.Tipo = '02' AND " +
                    rango("12", "13") + " AND " + abierto + ordenDoc}},
        {"030400", {documentos("14")}}, {"030500", {documentos("16")}}, {"030600", {documentos("19")}},
        {"030800", {"SELECT * FROM " + SN + " WHERE Tipo <> '00' AND trim(Cuenta) IN (SELECT trim(Cuenta1) FROM xCtbLibroInv "
                    "WHERE Codigo = '000007') ORDER BY Auxiliar, Tipo, Numero, Cuenta"}},
        {"030900", {"SELECT * FROM " + Ac + " AS Ac INNER JOIN " + AN +
                    " AS A34 ON Ac.Codigo = A34.Activo AND Ac.Tipo = A34.Tipo AND Ac.Numero = A34.Numero INNER JOIN " + AN +
                    " AS A39 ON Ac.Codigo = A39.Activo AND Ac.Tipo = A39.Tipo AND Ac.Numero = A39.Numero WHERE "
                    "substr(A34.Cuenta, 1, 2) = '34' AND substr(A39.Cuenta, 1, 2) = '39'"}},
        {"031100", {"SELECT * FROM " + Sa + " AS Sa INNER JOIN " + Pl + " AS Pl ON Pl.Cuenta = Sa.Cuenta LEFT JOIN " + Au +
                    " AS Au ON Au.Auxiliar = Sa.Auxiliar WHERE (Sa.Tipo = '01' OR Sa.Tipo = '02') AND " + rango("41", "41") +
                    " AND Pl.Analisis <> 0 ORDER BY Sa.Cuenta, Sa.Auxiliar"}},
        {"031200", {documentos("42")}}, {"031300", {documentos("46")}}, {"031400", {documentos("47")}},
        {"031500", {"SELECT *" + conTr + " WHERE Sa.Tipo = '01' AND (" + rango("37", "37") + " OR " + rango("49", "49") +
                    ") ORDER BY Sa.Cuenta"}},
        {"031601", {"SELECT * FROM xCtbCapital WHERE Capital > 0"}}, {"031602", {documentos("50")}},
        {"031700", {"SELECT * FROM xCtbBalance AS xCtb INNER JOIN " + Pl + " AS Pl ON Pl.Tipo = xCtb.Id INNER JOIN " + Sa +
                    " AS Sa ON Sa.Cuenta = Pl.Cuenta WHERE Sa.Tipo = '01' AND Pl.Analisis <> 0 ORDER BY xCtb.Id, Sa.Cuenta"}},
        {"070100", {activos("33")}}, {"070400", {activos("32")}}, {"070300", {}},
    };

    const std::filesystem::path destino = argc > 2 ? std::filesystem::path(argv[2]) : carpeta.ruta() / "libros";
    const bool soloDiario = argc > 3 && std::string_view(argv[3]) == "diario";
    std::filesystem::create_directories(destino);
    bool bien = true;
    std::vector<const plugins::lelec::Seccion*> librosDiario;   // the journal books, in their order
    double pisoDiario = 0, pisoDiarioCpu = 0;
    // The whole process's peak of resident memory after each book (never reset, as `time -v`
    // reports it): the book that raises it is the one that sets the process's peak.
    const auto pico = [] { return static_cast<double>(bench::memoriaKb("VmHWM:")) / 1024.0; };
    std::printf("Memoria pico del proceso con el mes escrito: %.0f MB\n", pico());
    std::printf("%-8s %-7s %10s %10s %8s %10s %8s\n", "libro", "código", "libro s", "piso s", "razón", "filas", "pico MB");
    for (const auto& sec : plugins::lelec::Secciones()) {
        if (!plugins::lelec::FamiliaConstruida(sec.familia)) continue;
        if (soloDiario && sec.familia != plugins::lelec::Familia::Diario) continue;
        long long filas = 0;
        const auto& consultas = pisos.at(sec.codigo);
        const auto medidaPiso = bench::medir([&] {
            filas = 0;
            for (const auto& sql : consultas) {
                auto st = c.db().prepare(sql);
                while (st.step()) {
                    for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
                    ++filas;
                }
            }
        });
        const double piso = medidaPiso.reloj;
        plugins::lelec::Eleccion e;
        e.cajas[static_cast<std::size_t>(sec.caja)] = true;
        plugins::lelec::ResultadoGeneracion r;
        const double t = mediana([&] { r = driver.GenerarSeccion(sec, e, destino); });
        for (const auto& f : r.fallidos) {
            std::fprintf(stderr, "%s: %s\n", f.libro.c_str(), f.mensaje.c_str());
            for (std::size_t i = 0; i < f.entradas.size() && i < 3; ++i) std::fprintf(stderr, "  %s\n", f.entradas[i].c_str());
            bien = false;
        }
        const auto bytes = r.escritos.empty() ? 0 : static_cast<long long>(std::filesystem::file_size(r.escritos.front()));
        std::printf("%-8s %-7s %10.3f %10.3f %8.1f %10lld %8.0f  (%lld bytes)\n", sec.libro, sec.codigo, t, piso,
                    piso > 0 ? t / piso : 0.0, filas, pico(), bytes);
        if (sec.familia == plugins::lelec::Familia::Diario) {
            librosDiario.push_back(&sec);
            pisoDiario += piso;
            pisoDiarioCpu += medidaPiso.cpu;
        }
    }
    // The journal books one after the other, as a run makes them: one work table for the three.
    {
        plugins::lelec::Eleccion e;
        for (const auto* sec : librosDiario) e.cajas[static_cast<std::size_t>(sec->caja)] = true;
        const auto t = bench::medir([&] {
            for (std::size_t i = 0; i < librosDiario.size(); ++i) {
                const auto* siguiente = i + 1 < librosDiario.size() ? librosDiario[i + 1] : nullptr;
                for (const auto& f : driver.GenerarSeccion(*librosDiario[i], e, destino, siguiente).fallidos)
                    std::fprintf(stderr, "%s: %s\n", f.libro.c_str(), f.mensaje.c_str());
            }
        });
        std::printf("%-16s %10.3f %10.3f %8.1f %10s %8.0f  (los libros del diario en una corrida; en CPU %.3f s contra "
                    "%.3f s, razón %.1f)\n",
                    "5.1+5.2+6.1", t.reloj, pisoDiario, pisoDiario > 0 ? t.reloj / pisoDiario : 0.0, "", pico(), t.cpu,
                    pisoDiarioCpu, pisoDiarioCpu > 0 ? t.cpu / pisoDiarioCpu : 0.0);
    }
    if (soloDiario) return bien ? 0 : 2;
    plugins::lelec::Eleccion todos;
    todos.todos = true;
    plugins::lelec::ResultadoGeneracion r;
    const double total = mediana([&] { r = driver.Generar(todos, destino); });
    std::printf("Todos los Libros: %.2f s, %zu archivos, %zu fallidos, %lld caracteres escritos \"?\"; memoria pico del "
                "proceso %.0f MB\n",
                total, r.escritos.size(), r.fallidos.size(), static_cast<long long>(r.sinEquivalente), pico());
    for (const auto& a : r.avisos) std::printf("  %s\n", a.c_str());
    for (const auto& f : r.escritos)
        std::printf("  %s (%lld bytes)\n", f.filename().string().c_str(), static_cast<long long>(std::filesystem::file_size(f)));
    return bien && r.fallidos.empty() ? 0 : 2;
}

// A message box the program shows is printed and ends the run with 1.
int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
