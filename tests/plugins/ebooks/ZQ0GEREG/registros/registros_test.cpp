// The registers 8.2 (non-domiciled purchases) and 8.3 (simplified purchases) on the posted
// year with documents of a month of their own: the exact book of each, every record against the
// published structure, the array equal to the file, the totals against the journal, and the
// build's failures (nothing changed, the documents listed).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEDIR/GenerarDiario.h"
#include "ZQ0GEREG/FilasRegistro.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "common/ControlErrores.h"
#include "db/schemafile.h"
#include "empresa_contable.h"
#include "estacion_que_graba.h"
#include "ple/ArchivoPLE.h"
#include "ple/RevisionPLE.h"
#include "files/windows1252.h"
#include "ple_reglas.h"
#include "testutil.h"

using namespace vorlan;
using db::Currency;
using db::Value;
using plugins::GenerarRegistros;

namespace {

std::string leer(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The fields of each CR LF record of a book.
std::vector<std::vector<std::string>> Registros(const std::string& bytes) {
    std::vector<std::vector<std::string>> r;
    std::size_t inicio = 0;
    while (inicio < bytes.size()) {
        const std::size_t fin = bytes.find("\r\n", inicio);
        if (fin == std::string::npos) break;
        const std::string linea = bytes.substr(inicio, fin - inicio);
        std::vector<std::string> campos;
        std::size_t a = 0;
        for (std::size_t b; (b = linea.find('|', a)) != std::string::npos; a = b + 1) campos.push_back(linea.substr(a, b - a));
        r.push_back(campos);
        inicio = fin + 2;
    }
    return r;
}

// A journal line written straight into a period's table.
struct Linea {
    std::string voucher, cuenta, auxiliar, tipoDoc, serie, numeroDoc, fecha;
    int orden = 1;
    const char* debe = "0";
    const char* haber = "0";
    std::string centro, codRef, serRef, numRef, fecRef;
    std::string mes = "07";
    std::string moneda = "N";
    const char* cambio = "0";
    std::string detalle;
};

Value fecha(const std::string& iso) { return iso.empty() ? Value(db::Date::empty()) : Value(*db::Date::parse(iso)); }

void Escribir(db::Database& base, const Linea& l) {
    test::contable::TablaLineas(base, l.mes, "2024");
    const Currency d = *Currency::parse(l.debe), h = *Currency::parse(l.haber);
    base.execute("INSERT INTO " + db::quoteName("Tr" + l.mes + "2024") +
                     " (Tipo, Numero, TipoNumero, Mes, ORDEN, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, "
                     "Numero_Documento, Fecha_Documento, Debe, Haber, DebeMN, HaberMN, Centro_de_Costo, "
                     "Codigo_Referencia, Serie_Referencia, Numero_Referencia, Fecha_Referencia, Moneda, "
                     "Tipo_de_Cambio, Detalle) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                 {Value(l.voucher.substr(0, 3)), Value(l.voucher.substr(3)), Value(l.voucher), Value(l.mes),
                  Value(l.orden), Value(l.cuenta), Value(l.auxiliar), Value(l.tipoDoc), Value(l.serie),
                  Value(l.numeroDoc), fecha(l.fecha), Value(d), Value(h), Value(d), Value(h), Value(l.centro),
                  Value(l.codRef), Value(l.serRef), Value(l.numRef), fecha(l.fecRef), Value(l.moneda),
                  Value(std::stod(l.cambio)), Value(l.detalle)});
}

// A table of the company made from its model of the system database when missing.
void TablaDeModelo(db::Database& base, const std::string& modelo, const std::string& nombre) {
    if (base.hasTable(nombre)) return;
    db::Database::Options o;
    o.readOnly = true;
    auto modelos = db::Database::open(VORLAN_SYSTEM_DB, o);
    db::TableDef def = modelos.tableDef(modelo);
    def.name = nombre;
    def.indexes.clear();
    base.createTable(def);
}

class Registros8 : public test::EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        const auto modelos = db::readSchemaFile(std::string(VORLAN_SOURCE_DIR) + "/resources/schema/worktables.schema");
        for (auto t : modelos) {
            if (t.name != "xCtbCompras" && t.name != "xCtbResumen") continue;
            t.name = t.name == "xCtbCompras" ? registro : lineas;
            t.indexes.clear();
            s.BaseTrabajo.createTable(t);
        }
        g.tcAnoPro("2024");
        g.tcMesPro("07");
        g.tdbEmpresa(&s.BaseEmpresa);
        g.tdbWorkArea(&s.BaseTrabajo);
    }

    // The configuration of a register code: document types (a type may be named twice) and rows
    // of CueReporte (Orden, then Cuenta1..Cuenta5).
    void Configurar(const std::string& codigo, std::vector<const char*> tipos,
                    std::vector<std::array<const char*, 5>> cuentas) {
        db::Database& e = s.BaseEmpresa;
        e.execute("DELETE FROM OrdReporte WHERE Codigo = ?1", {Value(codigo)});
        e.execute("DELETE FROM CueReporte WHERE Codigo = ?1", {Value(codigo)});
        int orden = 0;
        for (const char* tipo : tipos)
            e.execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES (?1, ?2, 'Tipo', ?3, '+')",
                      {Value(codigo), Value(tipo), Value(++orden)});
        int fila = 0;
        for (const auto& c : cuentas)
            e.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2, Cuenta3, Cuenta4, Cuenta5) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                      {Value(codigo), Value(fila++), Value(c[0]), Value(c[1]), Value(c[2]), Value(c[3]), Value(c[4])});
    }

    void Auxiliar(const std::string& codigo, const std::string& nombre, const std::string& ruc, const std::string& tipo,
                  const std::string& pais = "", const std::string& via = "", const std::string& nro = "",
                  const std::string& distrito = "", const std::string& provincia = "",
                  const std::string& departamento = "") {
        s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre, RUC, Tipo_Documento, Pais, NVia, Nro, Distrito, "
                              "Provincia, Departamento) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                              {Value(codigo), Value(nombre), Value(ruc), Value(tipo), Value(pais), Value(via),
                               Value(nro), Value(distrito), Value(provincia), Value(departamento)});
    }

    std::filesystem::path Libro(const char* codigo, std::int64_t registros) {
        return tmp.path() / common::ple::ArchivoPLE("20131312955", "2024", "07", codigo, registros);
    }
    std::int64_t Filas() { return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(registro))->toInt(); }
    // A column's values summed here, each read as the amount it is.
    static Currency Suma(db::Database& base, const std::string& sql) {
        Currency t;
        auto q = base.prepare(sql);
        while (q.step()) t += q.column(0).isNull() ? Currency() : q.column(0).toCurrency();
        return t;
    }
    Currency SumaTotal() { return Suma(s.BaseTrabajo, "SELECT Total FROM " + db::quoteName(registro)); }
    // The journal's net debits of the month on accounts beginning with one of `prefijos`, on
    // purchase vouchers of the document types given.
    Currency NetoDiario(const std::vector<std::string>& prefijos, const std::string& tipos) {
        std::string cond;
        for (const auto& p : prefijos) cond += (cond.empty() ? "" : " OR ") + std::string("Cuenta LIKE '") + p + "%'";
        const std::string donde = " FROM Tr072024 WHERE Tipo BETWEEN '600' AND '699' AND Tipo_Documento IN (" + tipos +
                                  ") AND (" + cond + ")";
        return Suma(s.BaseEmpresa, "SELECT DebeMN" + donde) - Suma(s.BaseEmpresa, "SELECT HaberMN" + donde);
    }
    // The journal's net debits of the month's sales on accounts beginning with `prefijos`.
    Currency NetoVentas(const std::vector<std::string>& prefijos) {
        std::string cond;
        for (const auto& p : prefijos) cond += (cond.empty() ? "" : " OR ") + std::string("Cuenta LIKE '") + p + "%'";
        const std::string donde = " FROM Tr072024 WHERE Tipo BETWEEN '700' AND '799' AND (" + cond + ")";
        return Suma(s.BaseEmpresa, "SELECT DebeMN" + donde) - Suma(s.BaseEmpresa, "SELECT HaberMN" + donde);
    }
    // The array of a writer equals the book's records field for field.
    void ArregloIgualAlLibro(const std::string& bytes, const grid::XArrayDB& a, int campos) {
        const auto registros = Registros(bytes);
        ASSERT_EQ(a.Count(1), static_cast<std::int32_t>(registros.size()));
        for (std::size_t f = 0; f < registros.size(); ++f) {
            ASSERT_EQ(registros[f].size(), static_cast<std::size_t>(campos));
            for (int c = 1; c <= campos; ++c)
                EXPECT_EQ(files::CodificarWindows1252(a.Value(static_cast<std::int32_t>(f), c).toText()).bytes,
                          registros[f][static_cast<std::size_t>(c - 1)])
                    << "row " << f << " field " << c;
        }
    }

    const std::string registro = "RegCompras8x", lineas = "LineasCompras8x";
    GenerarRegistros g;
};

// ---------------------------------------------------------------- 8.2

class Compras82 : public Registros8 {
protected:
    void SetUp() override {
        Registros8::SetUp();
        if (HasFatalFailure()) return;
        // Value and tax withheld; other charges; the services abroad in a column outside the total.
        Configurar("12", {"91", "91", "97"}, {{"63", "64", "4018", "", "659"}});
        db::Database& e = s.BaseEmpresa;
        // The countries as the auxiliaries' country box gives them: the code of a country of the
        // company's list, chosen by its name.
        const auto pais = [&](const char* nombre) {
            const auto c = e.scalar("SELECT Codigo FROM Gr WHERE Prefijo = 'PA' AND Nombre = ?1", {Value(nombre)});
            return c ? c->toText() : std::string();
        };
        const std::string estadosUnidos = pais("ESTADOS UNIDOS"), alemania = pais("ALEMANIA");
        ASSERT_EQ(estadosUnidos, "009249");
        ASSERT_EQ(alemania, "009023");
        auto tx = e.transaction();
        Auxiliar("EXTR0000001", "Acme Ñ Corp", "998877665", "000000", estadosUnidos, "Main Street", "100", "D1", "P1", "X1");
        Auxiliar("BENE0000001", "Beneficiario Ltd", "BX-1", "000000", alemania);
        TablaDeModelo(e, "xCtbGroup", "Gr");
        for (const auto& [p, c, n] : {std::tuple{"DS", "D1", "Manhattan"}, {"PR", "P1", "New York"}, {"DP", "X1", "NY State"},
                                      {"DS", "P1", "Otro distrito"}})
            e.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES (?1, ?2, ?3, ?4)",
                      {Value(p), Value(c), Value(std::string(p) + c), Value(n)});
        TablaDeModelo(e, "xCtbMTra", "MTr072024");
        e.execute("INSERT INTO MTr072024 (TipoNumero, NroFiscalBeneficiario, VinculoContribuyente, RentaBruta, "
                  "Deduccion, RentaNeta, Tasa, ImpuestoRetenido, Convenio, TablaExoneracion, TipoRenta, "
                  "ModalidaddeServicio, AplicacionParrafo) VALUES ('600000010', 'BENE0000001', 'VN0001', ?1, 0, "
                  "?1, 30, ?2, 'CD0000', 'EX0001', 'TR0009', 'MD0001', 1)",
                  {Value(*Currency::parse("1000")), Value(*Currency::parse("300"))});
        // The purchase: value 1000, services abroad 50 (outside the total), tax withheld 180.
        Linea l{.voucher = "600000010", .cuenta = "6321", .auxiliar = "EXTR0000001", .tipoDoc = "91", .serie = "0001",
                .numeroDoc = "77001", .fecha = "2024-06-03", .orden = 1, .debe = "1000.00"};
        Escribir(e, l);
        l.orden = 2, l.cuenta = "6591", l.debe = "50.00";
        Escribir(e, l);
        l.orden = 3, l.cuenta = "40181", l.debe = "180.00";
        Escribir(e, l);
        l.orden = 4, l.cuenta = "4212", l.debe = "0", l.haber = "1230.00";
        Escribir(e, l);
        tx.commit();
    }
    std::int64_t Construir() { return g.PreparaRegistrosDetalle82("12", registro, lineas); }
    // The journal generator on the register's month.
    void DiarioDelMes(plugins::GenerarDiario& diario) {
        diario.tcAnoPro("2024");
        diario.tcMesPro("07");
        diario.tdbEmpresa(&s.BaseEmpresa);
        diario.tdbWorkArea(&s.BaseTrabajo);
        diario.tiLongCta(std::to_string(s.NivelesCuenta.LongitudCuenta));
    }
};

const char* const kLibro82 =
    "20240600|06600000010|M00001|03/06/2024|91|0001|77001|1000.00|0.00|1180.00|00|-||-|180.00|PEN|1.000|9249|"
    "Acme \xD1 Corp|Main Street 100  Manhattan New York NY State|998877665|BENE0000001|Beneficiario Ltd|9023|01|"
    "1000.00|0.00|1000.00|30.00|300.00|00|1|09|1|1|0|\r\n";

TEST_F(Compras82, TheBookIsExactPassesThePublishedStructureAndTheArrayEqualsIt) {
    ASSERT_EQ(Construir(), 1);   // the type named twice is built once
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(lineas))->toInt(), 0);
    const auto archivo = Libro(GenerarRegistros::kLibroCompras82, 1);
    grid::XArrayDB nada;
    const auto r = g.ImprimirRegistrodeCompra82(archivo, nada, registro, false);
    EXPECT_EQ(r.registros, 1);
    EXPECT_EQ(r.sinEquivalente, 0);
    const std::string bytes = leer(archivo);
    EXPECT_EQ(bytes, kLibro82);
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo(GenerarRegistros::kLibroCompras82, archivo, 2024, 6), std::vector<std::string>{});
    }

    grid::XArrayDB a;
    a.ReDim(1, 37);
    EXPECT_EQ(g.ImprimirRegistrodeCompra82({}, a, registro, false).registros, 1);
    EXPECT_EQ(a.Value(0, 0).toText(), "000001");
    ArregloIgualAlLibro(bytes, a, 36);

    // An array too small is refused before a cell is written.
    grid::XArrayDB corto;
    corto.ReDim(1, 36);
    EXPECT_THROW(g.ImprimirRegistrodeCompra82({}, corto, registro, false), std::out_of_range);
    EXPECT_TRUE(corto.Value(0, 1).toText().empty());

    // The total is the value, the other charges and the tax withheld: the journal's net debits on
    // those accounts.
    EXPECT_EQ(SumaTotal(), NetoDiario({"63", "64", "4018"}, "'91', '97'"));
}

// The journal's field 20 on the non-domiciled purchase's lines names the record of the register
// that holds it: 8.2's code and that record's period, operation code and correlative, as 8.2
// gives them; the journals 5.1 and 5.2 pass their published structure. A type the purchases'
// register lists as well stays its record there, with 8.1's keys.
TEST_F(Compras82, TheJournalNamesTheRecordOfTheRegisterThatHoldsIt) {
    // The journal's own fields of the lines, as the voucher window keeps them.
    s.BaseEmpresa.execute("UPDATE Tr072024 SET Fecha_Operacion = Fecha_Documento, Detalle = 'Servicio del exterior' "
                          "WHERE TipoNumero = '600000010'");
    struct Caso {
        const char* que;
        std::vector<const char*> tipos81;
        const char* libro;
    } casos[] = {{"el tipo solo en el registro de no domiciliados", {"01"}, GenerarRegistros::kLibroCompras82},
                 {"el tipo también en el registro de compras", {"01", "91"}, GenerarRegistros::kLibroCompras81}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Configurar("11", c.tipos81, {{"63", "40", "", "", ""}});
        // The record of the register that holds the document: its fields 1 to 3.
        const bool en82 = std::string(c.libro) == GenerarRegistros::kLibroCompras82;
        ASSERT_EQ(en82 ? Construir() : g.PreparaRegistrosDetalle81("11", registro, lineas), 1);
        grid::XArrayDB a;
        a.ReDim(1, 60);
        if (en82) g.ImprimirRegistrodeCompra82({}, a, registro, false);
        else g.ImprimirRegistrodeCompra81({}, a, registro, false);
        const std::string enlace = std::string(c.libro) + "&" + a.Value(0, 1).toText() + "&" + a.Value(0, 2).toText() +
                                   "&" + a.Value(0, 3).toText();

        plugins::GenerarDiario diario;
        DiarioDelMes(diario);
        const std::string tabla = s.GestorBases->FileTemp(s.BaseTrabajo);
        ASSERT_GT(diario.PrepararAnalisisResumen(tabla), 0);
        for (const char* codigo : {plugins::GenerarDiario::kLibroDiario51, plugins::GenerarDiario::kLibroDiario52}) {
            SCOPED_TRACE(codigo);
            const auto archivo = Libro(codigo, 1);
            grid::XArrayDB nada;
            diario.ImprimirDiario51(archivo, nada, tabla, false, codigo);
            std::vector<std::string> campos20;
            for (const auto& f : Registros(leer(archivo)))
                if (f.size() > 19 && f[1].substr(2) == "600000010") campos20.push_back(f[19]);
            // The four lines of the purchase; the supplier's line carries the link.
            EXPECT_EQ(campos20, (std::vector<std::string>{"", "", "", enlace}));
            if (test::ple::HayReglas()) {
                EXPECT_EQ(test::ple::RevisarArchivo(codigo, archivo, 2024, 6), std::vector<std::string>{});
            }
        }
    }
}

// A text where an amount or a rate belongs stops the purchase registers' build with a Spanish
// message that names the voucher, the line and why, and leaves the register table as it was.
TEST_F(Compras82, ATextWhereAnAmountBelongsIsRefusedNamingTheVoucherAndTheLine) {
    Configurar("11", {"91"}, {{"63", "40", "", "", ""}});
    const std::pair<const char*, const char*> columnas[] = {
        {"Debe", "El importe guardado no es un número entero de diezmilésimas. (Debe)."},
        {"DebeMN", "El importe guardado no es un número entero de diezmilésimas. (DebeMN)."},
        {"Tipo_de_Cambio", "\"x\" no es un importe."}};
    for (const auto& [columna, por] : columnas) {
        s.BaseEmpresa.execute(std::string("UPDATE Tr072024 SET ") + columna + " = 'x' WHERE TipoNumero = '600000010' AND ORDEN = 2");
        struct Caso {
            const char* libro;
            std::function<std::int64_t()> construir;
        } casos[] = {{"8.1", [&] { return g.PreparaRegistrosDetalle81("11", registro, lineas); }},
                     {"8.2", [&] { return Construir(); }}};
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.libro) + " " + columna);
            try {
                c.construir();
                ADD_FAILURE() << "built with a text for an amount";
            } catch (const std::exception& e) {
                EXPECT_EQ(std::string(e.what()),
                          std::string("No se puede leer la línea 2 de la cuenta 6591 del voucher 600-000010 del periodo 07: ") + por);
            }
            EXPECT_EQ(Filas(), 0);
        }
        s.BaseEmpresa.execute(std::string("UPDATE Tr072024 SET ") + columna + " = " +
                                  (std::string(columna) == "Tipo_de_Cambio" ? "0" : "50") +
                                  " WHERE TipoNumero = '600000010' AND ORDEN = 2");
    }
}

// Two non-domiciled documents in one voucher: each journal line of a document names the record
// the register of non-domiciled purchases wrote for that document, which the register numbers by
// the first of its lines (by Orden) that its configuration classifies: A001-00000702 by its
// line 1, A001-00000701, whose line on 4212 comes before its expense, by its line 6. Every link of
// the journals 5.1 and 5.2 and of the ledger 6.1 is looked up among the register's records.
TEST_F(Compras82, EachLineNamesTheRecordOfItsOwnDocument) {
    db::Database& e = s.BaseEmpresa;
    {
        auto tx = e.transaction();
        Linea l{.voucher = "600000095", .cuenta = "6321", .auxiliar = "EXTR0000001", .tipoDoc = "91", .serie = "A001",
                .numeroDoc = "00000702", .fecha = "2024-06-10", .orden = 1, .debe = "500.00"};
        Escribir(e, l);
        l.orden = 2, l.cuenta = "6591", l.debe = "20.00";
        Escribir(e, l);
        l.orden = 3, l.cuenta = "40181", l.debe = "90.00";
        Escribir(e, l);
        l.orden = 4, l.cuenta = "4212", l.debe = "0", l.haber = "610.00";
        Escribir(e, l);
        l = Linea{.voucher = "600000095", .cuenta = "4212", .auxiliar = "EXTR0000001", .tipoDoc = "91", .serie = "A001",
                  .numeroDoc = "00000701", .fecha = "2024-06-11", .orden = 5, .haber = "100.00", .moneda = "E",
                  .cambio = "3.75"};
        Escribir(e, l);
        l.orden = 6, l.cuenta = "6321", l.debe = "100.00", l.haber = "0";
        Escribir(e, l);
        e.execute("UPDATE Tr072024 SET Fecha_Operacion = Fecha_Documento, Detalle = 'Servicio del exterior' "
                  "WHERE TipoNumero IN ('600000010', '600000095')");
        tx.commit();
    }
    // The register's records: fields 1 to 3 by their document (fields 5 to 7).
    ASSERT_EQ(Construir(), 3);
    grid::XArrayDB a;
    a.ReDim(3, 37);
    ASSERT_EQ(g.ImprimirRegistrodeCompra82({}, a, registro, false).registros, 3);
    std::map<std::string, std::string> registros;
    for (std::int32_t f = 0; f < 3; ++f)
        registros[a.Value(f, 5).toText() + "|" + a.Value(f, 6).toText() + "|" + a.Value(f, 7).toText()] =
            std::string(GenerarRegistros::kLibroCompras82) + "&" + a.Value(f, 1).toText() + "&" +
            a.Value(f, 2).toText() + "&" + a.Value(f, 3).toText();
    EXPECT_EQ(registros["91|A001|00000702"], "080200&20240600&06600000095&M00001");
    EXPECT_EQ(registros["91|A001|00000701"], "080200&20240600&06600000095&M00006");

    plugins::GenerarDiario diario;
    DiarioDelMes(diario);
    const std::string tabla = s.GestorBases->FileTemp(s.BaseTrabajo);
    ASSERT_GT(diario.PrepararLibros(tabla), 0);
    for (const char* codigo : {plugins::GenerarDiario::kLibroDiario51, plugins::GenerarDiario::kLibroDiario52,
                               plugins::GenerarDiario::kLibroMayor61}) {
        SCOPED_TRACE(codigo);
        const auto archivo = Libro(codigo, 1);
        grid::XArrayDB nada;
        diario.ImprimirDiario51(archivo, nada, tabla, false, codigo);
        // Each line of the two vouchers' supplier accounts and its link, by its document.
        std::multimap<std::string, std::string> enlaces;
        for (const auto& f : Registros(leer(archivo)))
            if (f.size() > 19 && !f[19].empty()) {
                EXPECT_EQ(registros.count(f[9] + "|" + f[10] + "|" + f[11]), 1u) << f[19];
                EXPECT_EQ(f[19], registros[f[9] + "|" + f[10] + "|" + f[11]]) << f[3] << " " << f[5];
                enlaces.emplace(f[9] + "|" + f[10] + "|" + f[11], f[19]);
            }
        // The lines on 4212 of the three documents carry the links.
        EXPECT_EQ(enlaces.size(), 3u);
        for (const auto& [documento, enlace] : registros) EXPECT_EQ(enlaces.count(documento), 1u) << documento;
    }
}

TEST_F(Compras82, ANoteCitesTheCustomsDocumentWithTheYearOfItsDateOrNone) {
    struct Caso {
        const char* fecRef;
        const char* ano;
    } casos[] = {{"2023-03-15", "2023"}, {"", ""}};
    for (const Caso& c : casos) {
        s.BaseEmpresa.execute("DELETE FROM Tr072024 WHERE TipoNumero = '600000011'");
        Linea l{.voucher = "600000011", .cuenta = "6321", .auxiliar = "EXTR0000001", .tipoDoc = "97", .serie = "0001",
                .numeroDoc = "77002", .fecha = "2024-06-05", .orden = 1, .debe = "10.00"};
        l.codRef = "50", l.serRef = "118", l.numRef = "0012345", l.fecRef = c.fecRef;
        Escribir(s.BaseEmpresa, l);
        ASSERT_EQ(Construir(), 2);
        grid::XArrayDB a;
        a.ReDim(2, 37);
        g.ImprimirRegistrodeCompra82({}, a, registro, false);
        EXPECT_EQ(a.Value(1, 5).toText(), "97");
        EXPECT_EQ(a.Value(1, 11).toText(), "50");
        EXPECT_EQ(a.Value(1, 12).toText(), "-");
        EXPECT_EQ(a.Value(1, 13).toText(), c.ano) << c.fecRef;
        EXPECT_EQ(a.Value(1, 14).toText(), "0012345");
    }
}

TEST_F(Compras82, AVoucherWithoutNonDomiciledDataGivesABookRefusedNamingTheDocument) {
    s.BaseEmpresa.execute("DELETE FROM MTr072024");
    ASSERT_EQ(Construir(), 1);
    const auto archivo = Libro(GenerarRegistros::kLibroCompras82, 1);
    grid::XArrayDB nada;
    try {
        g.ImprimirRegistrodeCompra82(archivo, nada, registro, false);
        FAIL() << "the book was written without the income type";
    } catch (const common::ple::LibroNoValido& e) {
        ASSERT_EQ(e.Fallas().size(), 1u);
        EXPECT_EQ(e.Fallas()[0].falla.campo, 33);
        EXPECT_NE(e.Fallas()[0].documento.find("77001"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(archivo));
    // The treaty field gets "00" (none), the beneficiary's fields stay empty.
    grid::XArrayDB a;
    a.ReDim(1, 37);
    g.ImprimirRegistrodeCompra82({}, a, registro, false);
    EXPECT_EQ(a.Value(0, 31).toText(), "00");
    EXPECT_EQ(a.Value(0, 22).toText(), "");
    EXPECT_EQ(a.Value(0, 23).toText(), "");
    EXPECT_EQ(a.Value(0, 18).toText(), "9249");   // the supplier's country still
}

TEST_F(Compras82, AMissingSupplierStopsTheBuildListingItsDocumentsAndLeavesTheTable) {
    s.BaseTrabajo.execute("INSERT INTO " + db::quoteName(registro) + " (Codigo, Tipo_Documento) VALUES ('12', 'XX')");
    s.BaseEmpresa.execute("UPDATE Tr072024 SET Auxiliar = 'NOES0000001' WHERE TipoNumero = '600000010'");
    try {
        Construir();
        FAIL() << "built without the supplier";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NOES0000001"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("91 0001-77001"), std::string::npos);
    }
    EXPECT_EQ(Filas(), 1);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT Tipo_Documento FROM " + db::quoteName(registro))->toText(), "XX");
}

TEST_F(Compras82, AnEmptyMonthGivesAnEmptyBook) {
    s.BaseEmpresa.execute("DELETE FROM Tr072024");
    EXPECT_EQ(Construir(), 0);
    const auto archivo = Libro(GenerarRegistros::kLibroCompras82, 0);
    EXPECT_EQ(archivo.filename().string().substr(26, 1), "0");
    grid::XArrayDB nada;
    EXPECT_EQ(g.ImprimirRegistrodeCompra82(archivo, nada, registro, false).registros, 0);
    EXPECT_TRUE(std::filesystem::exists(archivo));
    EXPECT_EQ(std::filesystem::file_size(archivo), 0u);
}

// ---------------------------------------------------------------- 8.3

class Compras83 : public Registros8 {
protected:
    void SetUp() override {
        Registros8::SetUp();
        if (HasFatalFailure()) return;
        Configurar("13", {"01", "14", "01"}, {{"60", "401", "65", "64", ""}});
        db::Database& e = s.BaseEmpresa;
        auto tx = e.transaction();
        Auxiliar("PROV0000001", "Comercial Ñandú | S.A.C.", "20111111112", "000006");
        // Without a tax line: the base joins the others of column 3 (20 + 100).
        Compra("600000020", "01", "F001", "00000400", "2024-06-02", {{"6011", "100.00"}, {"6591", "20.00"}});
        Compra("600000021", "01", "F001", "00000501", "2024-06-03", {{"6011", "200.00"}, {"40111", "36.00"}});
        // Issued in May: state 6 with May's period; a public-service receipt leaves column 15 empty.
        Compra("600000022", "14", "S01", "0000777", "2024-05-20", {{"6011", "50.00"}, {"40111", "9.00"}, {"6511", "5.00"}});
        Compra("600000024", "14", "S01", "0000778", "2024-06-20", {{"6011", "50.00"}, {"40111", "9.00"}});
        // Issued more than twelve months before: state 7.
        Compra("600000023", "01", "F009", "00000001", "2023-03-01", {{"6011", "10.00"}, {"40111", "1.80"}});
        tx.commit();
    }
    // A purchase of PROV0000001: its lines, then the supplier's credit for their sum.
    void Compra(const std::string& voucher, const std::string& tipo, const std::string& serie,
                const std::string& numero, const std::string& fecha,
                std::vector<std::pair<const char*, const char*>> cargos) {
        Linea l{.voucher = voucher, .auxiliar = "PROV0000001", .tipoDoc = tipo, .serie = serie, .numeroDoc = numero,
                .fecha = fecha};
        Currency total;
        for (const auto& [cuenta, monto] : cargos) {
            l.cuenta = cuenta;
            l.debe = monto;
            Escribir(s.BaseEmpresa, l);
            ++l.orden;
            total += *Currency::parse(monto);
        }
        const std::string t = total.format("0.00");
        l.cuenta = "4212";
        l.debe = "0";
        l.haber = t.c_str();
        Escribir(s.BaseEmpresa, l);
    }
    std::int64_t Construir() { return g.PreparaRegistrosDetalle83("13", registro, lineas); }
};

const char* const kLibro83 =
    // Untaxed: column 1 joins column 3.
    "20240600|06600000020|M00003|02/06/2024|02/06/2024|01|F001|00000400||6|20111111112|Comercial \xD1" "and\xFA   S.A.C.|"
    "0.00|0.00|120.00|0.00|120.00|PEN|1.000|||||01/01/0001|-||||||1|1|\r\n"
    "20240600|06600000021|M00003|03/06/2024|03/06/2024|01|F001|00000501||6|20111111112|Comercial \xD1" "and\xFA   S.A.C.|"
    "200.00|36.00|0.00|0.00|236.00|PEN|1.000|||||01/01/0001|-||||||1|1|\r\n"
    // Late entries: state 6 with May's period, state 7 with its own year's.
    "20240500|06600000022|M00004|20/05/2024|20/05/2024|14|S01|0000777||6|20111111112|Comercial \xD1" "and\xFA   S.A.C.|"
    "50.00|9.00|5.00|0.00|64.00|PEN|1.000|||||01/01/0001|-||||||1|6|\r\n"
    "20230300|06600000023|M00003|01/03/2023|01/03/2023|01|F009|00000001||6|20111111112|Comercial \xD1" "and\xFA   S.A.C.|"
    "10.00|1.80|0.00|0.00|11.80|PEN|1.000|||||01/01/0001|-||||||1|7|\r\n"
    // A public-service receipt without a third column.
    "20240600|06600000024|M00003|20/06/2024|20/06/2024|14|S01|0000778||6|20111111112|Comercial \xD1" "and\xFA   S.A.C.|"
    "50.00|9.00||0.00|59.00|PEN|1.000|||||01/01/0001|-||||||1|1|\r\n";

TEST_F(Compras83, TheBookIsExactPassesThePublishedStructureAndTheArrayEqualsIt) {
    ASSERT_EQ(Construir(), 5);
    const auto archivo = Libro(GenerarRegistros::kLibroCompras83, 5);
    grid::XArrayDB nada;
    const auto r = g.ImprimirRegistrodeCompra83(archivo, nada, registro, false);
    EXPECT_EQ(r.registros, 5);
    const std::string bytes = leer(archivo);
    EXPECT_EQ(bytes, kLibro83);
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo(GenerarRegistros::kLibroCompras83, archivo, 2024, 6), std::vector<std::string>{});
    }
    grid::XArrayDB a;
    a.ReDim(5, 33);
    EXPECT_EQ(g.ImprimirRegistrodeCompra83({}, a, registro, false).registros, 5);
    ArregloIgualAlLibro(bytes, a, 32);
    // The reviewed array writes the same book; a value made invalid in review stops it.
    const auto revisado = tmp.path() / "revisado83.txt";
    EXPECT_EQ(g.ImprimirDesdeArray(revisado, a, GenerarRegistros::kLibroCompras83).registros, 5);
    EXPECT_EQ(leer(revisado), bytes);
    a.SetValue(1, 6, Value(std::string("ZZ")));
    EXPECT_THROW(g.ImprimirDesdeArray(tmp.path() / "malo83.txt", a, GenerarRegistros::kLibroCompras83),
                 common::ple::LibroNoValido);
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "malo83.txt"));
    EXPECT_EQ(SumaTotal(), NetoDiario({"60", "401", "65", "64"}, "'01', '14'"));
}

// ---------------------------------------------------------------- 14.2

class Ventas142 : public Registros8 {
protected:
    void SetUp() override {
        Registros8::SetUp();
        if (HasFatalFailure()) return;
        Auxiliar("CLIE0000001", "Cliente Ñ | SAC", "20222222223", "000006");
    }
    // A sale to `aux`: the receivable's debit, then each line's credit (a debit for a credit note).
    void Venta(const std::string& voucher, const std::string& tipo, const std::string& serie, const std::string& numero,
               const std::string& fecha, const std::string& aux, std::vector<std::pair<const char*, const char*>> abonos,
               Linea ref = {}) {
        Linea l = ref;
        l.voucher = voucher, l.auxiliar = aux, l.tipoDoc = tipo, l.serie = serie, l.numeroDoc = numero, l.fecha = fecha;
        const bool nota = tipo == "07";
        Currency total;
        for (const auto& [cuenta, monto] : abonos) total += *Currency::parse(monto);
        const std::string t = total.format("0.00");
        l.orden = 1, l.cuenta = "1212";
        (nota ? l.haber : l.debe) = t.c_str();
        Escribir(s.BaseEmpresa, l);
        for (const auto& [cuenta, monto] : abonos) {
            l = ref;
            l.voucher = voucher, l.auxiliar = aux, l.tipoDoc = tipo, l.serie = serie, l.numeroDoc = numero, l.fecha = fecha;
            l.orden = 2 + static_cast<int>(&cuenta - &abonos.front().first) / 2;
            l.cuenta = cuenta;
            (nota ? l.debe : l.haber) = monto;
            Escribir(s.BaseEmpresa, l);
        }
    }
    std::int64_t Construir() { return g.PreparaRegistrosDetalle142("15", registro, lineas); }
    std::string Libro142() {
        const auto archivo = Libro(GenerarRegistros::kLibroVentas142, Filas());
        grid::XArrayDB nada;
        g.ImprimirRegistrodeVentas142(archivo, nada, registro, false);
        if (test::ple::HayReglas()) {
            EXPECT_EQ(test::ple::RevisarArchivo(GenerarRegistros::kLibroVentas142, archivo, 2024, 6), std::vector<std::string>{});
        }
        const std::string bytes = leer(archivo);
        grid::XArrayDB a;
        a.ReDim(static_cast<std::int32_t>(Filas()), 27);
        g.ImprimirRegistrodeVentas142({}, a, registro, false);
        ArregloIgualAlLibro(bytes, a, 26);
        return bytes;
    }
};

TEST_F(Ventas142, WithTheTaxConfiguredInTheSecondColumnTheBookIsExact) {
    Configurar("15", {"01", "07", "01"}, {{"70", "40", "75", "", ""}});
    Venta("700000001", "01", "F001", "00000101", "2024-06-03", "CLIE0000001", {{"7011", "100.00"}, {"40111", "18.00"}});
    // Untaxed: its base shows in the third column.
    Venta("700000002", "01", "F001", "00000102", "2024-06-04", "CLIE0000001", {{"7011", "50.00"}});
    // Annulled: no customer, state 2, not paid.
    Venta("700000003", "01", "F001", "00000103", "2024-06-05", "99999", {{"7011", "0.00"}});
    // Of May: state 8 with May's period.
    Venta("700000004", "01", "F001", "00000099", "2024-05-28", "CLIE0000001", {{"7011", "10.00"}, {"40111", "1.80"}});
    Linea ref;
    ref.codRef = "01", ref.serRef = "F001", ref.numRef = "00000101", ref.fecRef = "2024-06-03";
    Venta("700000005", "07", "FC01", "00000001", "2024-06-10", "CLIE0000001", {{"7011", "20.00"}, {"40111", "3.60"}}, ref);
    ASSERT_EQ(Construir(), 5);
    EXPECT_EQ(Libro142(),
              "20240500|06700000004|M00001|28/05/2024|28/05/2024|01|F001|00000099||6|20222222223|Cliente \xD1   SAC|"
              "10.00|1.80|0.00|0.00|11.80|PEN|1.000|01/01/0001|00|-|-||1|8|\r\n"
              "20240600|06700000001|M00001|03/06/2024|03/06/2024|01|F001|00000101||6|20222222223|Cliente \xD1   SAC|"
              "100.00|18.00|0.00|0.00|118.00|PEN|1.000|01/01/0001|00|-|-||1|1|\r\n"
              "20240600|06700000002|M00001|04/06/2024|04/06/2024|01|F001|00000102||6|20222222223|Cliente \xD1   SAC|"
              "0.00|0.00|50.00|0.00|50.00|PEN|1.000|01/01/0001|00|-|-||1|1|\r\n"
              "20240600|06700000003|M00001|05/06/2024|05/06/2024|01|F001|00000103|||||"
              "0.00|0.00|0.00|0.00|0.00|PEN|1.000|01/01/0001|00|-|-|||2|\r\n"
              "20240600|06700000005|M00001|10/06/2024|10/06/2024|07|FC01|00000001||6|20222222223|Cliente \xD1   SAC|"
              "-20.00|-3.60|0.00|0.00|-23.60|PEN|1.000|03/06/2024|01|F001|00000101||1|1|\r\n");
    EXPECT_EQ(SumaTotal(), -NetoVentas({"70", "40", "75"}));
}

TEST_F(Ventas142, WithoutATaxColumnTheThirdColumnIsTheTaxedBase) {
    Configurar("15", {"01"}, {{"", "", "70", "40", ""}});
    Venta("700000001", "01", "F001", "00000101", "2024-06-03", "CLIE0000001", {{"7011", "100.00"}, {"40111", "18.00"}});
    ASSERT_EQ(Construir(), 1);
    EXPECT_EQ(Libro142(),
              "20240600|06700000001|M00001|03/06/2024|03/06/2024|01|F001|00000101||6|20222222223|Cliente \xD1   SAC|"
              "100.00|0.00|0.00|18.00|118.00|PEN|1.000|01/01/0001|00|-|-||1|1|\r\n");
}

TEST_F(Ventas142, TheBuildLeavesNoCopyOfTheCompanyBehind) {
    Configurar("15", {"01"}, {{"70", "40", "", "", ""}});
    Venta("700000001", "01", "F001", "00000101", "2024-06-03", "CLIE0000001", {{"7011", "100.00"}, {"40111", "18.00"}});
    ASSERT_EQ(Construir(), 1);
    EXPECT_EQ(test::contable::TablasTemporales(s.BaseEmpresa), std::vector<std::string>{});
    // An auxiliary added afterwards on the connection is the company's.
    Auxiliar("CLIE0000002", "Otro Cliente", "20333333334", "000006");
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM main.Au2024 WHERE Auxiliar = 'CLIE0000002'")->toInt(), 1);
}

TEST_F(Ventas142, AmountsInAColumnTheBookHasNoPlaceForStopTheBuildNamingTheDocument) {
    Configurar("15", {"01"}, {{"70", "40", "", "", "77"}});
    s.BaseTrabajo.execute("INSERT INTO " + db::quoteName(registro) + " (Codigo, Tipo_Documento) VALUES ('15', 'XX')");
    Venta("700000001", "01", "F001", "00000101", "2024-06-03", "CLIE0000001", {{"7011", "100.00"}, {"7711", "5.00"}});
    try {
        Construir();
        FAIL() << "built with an amount outside the book";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("01 F001-00000101"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("columna 5"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Filas(), 1);
}

// ---------------------------------------------------------------- 4.1

class Honorarios : public Registros8 {
protected:
    void SetUp() override {
        Registros8::SetUp();
        if (HasFatalFailure()) return;
        // The fee and the tax withheld on it; a fee type named twice.
        Configurar("03", {"02", "02"}, {{"63", "4017", "", "", ""}});
        Auxiliar("HONO0000001", "Torres Ñique Ana", "10072486892", "000006");
        Auxiliar("HONO0000002", "Lopez Diaz Raul", "20111111112", "000006");
    }
    // A fee: the expense, the tax withheld and the payable, in soles or in dollars at `cambio`.
    void Recibo(const std::string& voucher, const std::string& numero, const std::string& aux, const char* bruto,
                const char* retencion, const char* neto, Linea base = {}) {
        Linea l = base;
        l.voucher = voucher, l.auxiliar = aux, l.tipoDoc = "02", l.serie = "E001", l.numeroDoc = numero;
        l.fecha = "2024-06-12";
        l.orden = base.orden, l.cuenta = "6321", l.debe = bruto;
        Escribir(s.BaseEmpresa, l);
        l.orden++, l.cuenta = "40172", l.debe = "0", l.haber = retencion;
        Escribir(s.BaseEmpresa, l);
        l.orden++, l.cuenta = "4241", l.haber = neto;
        Escribir(s.BaseEmpresa, l);
    }
    std::int64_t Construir() { return g.PreparaRegistrodeHonorarios("03", registro, lineas); }
};

TEST_F(Honorarios, TheBookIsExactWithDollarsVariousProvidersAndAProviderChange) {
    Recibo("040000001", "00000011", "HONO0000001", "1000.00", "80.00", "920.00");
    Linea dolares;
    dolares.moneda = "E", dolares.cambio = "3.500";
    Recibo("040000002", "00000012", "HONO0000001", "100.00", "8.00", "92.00", dolares);
    Linea varios;
    varios.detalle = "JUAN PEREZ 10072486892";
    Recibo("040000003", "00000013", "99999", "500.00", "40.00", "460.00", varios);
    // One voucher and number, two providers: two documents.
    Recibo("040000004", "00000014", "HONO0000001", "300.00", "24.00", "276.00");
    Linea otro;
    otro.orden = 4;
    Recibo("040000004", "00000014", "HONO0000002", "200.00", "16.00", "184.00", otro);
    ASSERT_EQ(Construir(), 5);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(lineas))->toInt(), 0);
    const auto archivo = Libro(GenerarRegistros::kLibroHonorarios, 5);
    grid::XArrayDB nada;
    EXPECT_EQ(g.ImprimirRegistrodeHonorarios(archivo, nada, registro).registros, 5);
    const std::string bytes = leer(archivo);
    EXPECT_EQ(bytes,
              "20240600|06040000001|M00001|12/06/2024|6|10072486892|Torres \xD1ique Ana|1000.00|-80.00|1|\r\n"
              // In dollars at 3.500.
              "20240600|06040000002|M00001|12/06/2024|6|10072486892|Torres \xD1ique Ana|350.00|-28.00|1|\r\n"
              // Name and RUC from the detail of a various provider.
              "20240600|06040000003|M00001|12/06/2024|6|10072486892|JUAN PEREZ|500.00|-40.00|1|\r\n"
              // The provider changes inside the voucher: a document each.
              "20240600|06040000004|M00001|12/06/2024|6|10072486892|Torres \xD1ique Ana|300.00|-24.00|1|\r\n"
              "20240600|06040000004|M00004|12/06/2024|6|20111111112|Lopez Diaz Raul|200.00|-16.00|1|\r\n");
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo(GenerarRegistros::kLibroHonorarios, archivo, 2024, 6), std::vector<std::string>{});
    }
    grid::XArrayDB a;
    a.ReDim(5, 11);
    g.ImprimirRegistrodeHonorarios({}, a, registro);
    ArregloIgualAlLibro(bytes, a, 10);
    const auto revisado = tmp.path() / "revisado41.txt";
    EXPECT_EQ(g.ImprimirDesdeArray(revisado, a, GenerarRegistros::kLibroHonorarios).registros, 5);
    EXPECT_EQ(leer(revisado), bytes);
    // The fees and the tax withheld of the journal (in soles) are the register's.
    Currency neto;
    auto q = s.BaseEmpresa.prepare("SELECT Debe, Haber, Moneda, Tipo_de_Cambio FROM Tr072024 WHERE Tipo = '040' AND "
                                   "(Cuenta LIKE '63%' OR Cuenta LIKE '4017%')");
    while (q.step()) {
        const Currency d = q.column(0).toCurrency() - q.column(1).toCurrency();
        neto += q.column(2).toText() == "E" ? d.times(q.column(3).toDouble()) : d;
    }
    EXPECT_EQ(SumaTotal(), neto);
    EXPECT_EQ(neto, *Currency::parse("2162.00"));
}

TEST_F(Honorarios, WithAStatementReadingTheCompanyTheBuildFailsAloudAndLeavesNoCopy) {
    Recibo("040000001", "00000011", "HONO0000001", "1000.00", "80.00", "920.00");
    // SQLite drops no table while another statement of the connection reads: a copy made now
    // would stay in front of the company's table.
    auto abierta = s.BaseEmpresa.prepare("SELECT Auxiliar FROM Au2024");
    ASSERT_TRUE(abierta.step());
    EXPECT_THROW(Construir(), db::DbError);
    EXPECT_EQ(test::contable::TablasTemporales(s.BaseEmpresa), std::vector<std::string>{});
    EXPECT_EQ(Filas(), 0);
    abierta.reset();
    EXPECT_EQ(Construir(), 1);
    EXPECT_EQ(test::contable::TablasTemporales(s.BaseEmpresa), std::vector<std::string>{});
    // A later write of the connection reaches the company's journal, not a copy of it.
    Recibo("040000002", "00000012", "HONO0000002", "100.00", "8.00", "92.00");
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM main.Tr072024 WHERE Numero = '000002'")->toInt(), 3);
}

// The fees are few lines of a month of many: the build finds them through the journal's index by
// type, and walks no table row by row for them (a walk of the month's journal, or a copy of its
// lines into memory, costs the month's lines).
TEST_F(Honorarios, TheFeeLinesAreFoundWithoutWalkingTheMonthsOtherLines) {
    constexpr int kCompras = 3000;
    db::Database& e = s.BaseEmpresa;
    Recibo("040000001", "00000011", "HONO0000001", "1000.00", "80.00", "920.00");
    e.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
              "INSERT INTO Tr072024 (Tipo, Numero, TipoNumero, Mes, ORDEN, Cuenta, Auxiliar, Tipo_Documento,"
              " Serie_Documento, Numero_Documento, Debe, DebeMN, Moneda) "
              "SELECT '600', printf('%06d', i), '600' || printf('%06d', i), '07', 1, '6321', 'HONO0000002', '02',"
              " 'F001', printf('%08d', i), 100, 100, 'N' FROM n",
              {Value(kCompras)});
    // The rows every statement of the build stepped through in a walk of a whole table.
    struct Pasos {
        static int alTerminar(unsigned, void* contexto, void* sentencia, void*) {
            *static_cast<long long*>(contexto) +=
                sqlite3_stmt_status(static_cast<sqlite3_stmt*>(sentencia), SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
            return 0;
        }
    };
    long long recorridas = 0;
    sqlite3_trace_v2(e.handle(), SQLITE_TRACE_PROFILE, &Pasos::alTerminar, &recorridas);
    const std::int64_t n = Construir();
    sqlite3_trace_v2(e.handle(), 0, nullptr, nullptr);
    EXPECT_EQ(n, 1);
    EXPECT_LT(recorridas, kCompras) << recorridas << " filas recorridas";
    EXPECT_EQ(test::contable::TablasTemporales(e), std::vector<std::string>{});
}

TEST_F(Honorarios, AVariousProviderWithAWrongCheckDigitIsRefusedAndListed) {
    Linea varios;
    varios.detalle = "PEDRO RUIZ 10072486893";
    Recibo("040000003", "00000013", "99999", "500.00", "40.00", "460.00", varios);
    ASSERT_EQ(Construir(), 1);
    const auto archivo = Libro(GenerarRegistros::kLibroHonorarios, 1);
    grid::XArrayDB nada;
    try {
        g.ImprimirRegistrodeHonorarios(archivo, nada, registro);
        FAIL() << "written with a RUC that is none";
    } catch (const common::ple::LibroNoValido& e) {
        ASSERT_FALSE(e.Fallas().empty());
        EXPECT_NE(e.Fallas()[0].documento.find("00000013"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(archivo));
}

TEST_F(Honorarios, AProviderMissingFromTheAuxiliariesIsWrittenWithoutNameAndTheBookRefusesIt) {
    Recibo("040000001", "00000011", "NOES0000001", "1000.00", "80.00", "920.00");
    ASSERT_EQ(Construir(), 1);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT Nombre || '|' || Ruc FROM " + db::quoteName(registro))->toText(), "|");
    const auto archivo = Libro(GenerarRegistros::kLibroHonorarios, 1);
    grid::XArrayDB nada;
    try {
        g.ImprimirRegistrodeHonorarios(archivo, nada, registro);
        FAIL() << "written without the provider";
    } catch (const common::ple::LibroNoValido& e) {
        ASSERT_FALSE(e.Fallas().empty());
        EXPECT_NE(e.Fallas()[0].documento.find("00000011"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(archivo));
}

TEST_F(Honorarios, TheClosingPeriodWritesDecembersBookWithItsOwnLetters) {
    Linea diciembre, cierre;
    diciembre.mes = "13", cierre.mes = "14";
    Recibo("040000001", "00000011", "HONO0000001", "1000.00", "80.00", "920.00", diciembre);
    Recibo("040000002", "00000012", "HONO0000001", "10.00", "0.80", "9.20", cierre);
    s.BaseEmpresa.execute("UPDATE Tr132024 SET Fecha_Documento = ?1", {fecha("2024-12-10")});
    s.BaseEmpresa.execute("UPDATE Tr142024 SET Fecha_Documento = ?1", {fecha("2024-12-31")});
    g.tcMesPro("14");
    ASSERT_EQ(Construir(), 2);
    const auto archivo = tmp.path() / common::ple::ArchivoPLE("20131312955", "2024", "14", GenerarRegistros::kLibroHonorarios, 2);
    EXPECT_NE(archivo.filename().string().find("20241200"), std::string::npos) << archivo.filename();
    grid::XArrayDB nada;
    g.ImprimirRegistrodeHonorarios(archivo, nada, registro);
    EXPECT_EQ(leer(archivo), "20241200|12040000001|M00001|10/12/2024|6|10072486892|Torres \xD1ique Ana|1000.00|-80.00|1|\r\n"
                             "20241200|12040000002|C00001|31/12/2024|6|10072486892|Torres \xD1ique Ana|10.00|-0.80|1|\r\n");
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo(GenerarRegistros::kLibroHonorarios, archivo, 2024, 12), std::vector<std::string>{});
    }
}

} // namespace

TEST(FechaDelLibro, EveryDateIsDayMonthYearAndNoDateIsTheDefault) {
    const auto fecha = [](int a, int m, int d, int s = 0) { return Value(*db::Date::make(a, m, d, s)); };
    const std::pair<Value, const char*> casos[] = {
        {fecha(2024, 3, 5), "05/03/2024"},
        {fecha(2024, 12, 31, 3600), "31/12/2024"},   // a time of day is no part of the book's date
        {fecha(1000, 1, 9), "09/01/1000"},
        {fecha(999, 11, 2), "02/11/999"},            // the year as it stands, without padding
        {Value(), "01/01/0001"},
        {Value(std::string("  ")), "01/01/0001"},
        {Value(db::Date::empty()), "01/01/0001"},
    };
    for (const auto& [valor, texto] : casos) EXPECT_EQ(plugins::gereg::FechaLibro(valor), texto) << texto;
}

TEST(ImportesDeLinea, OnlyColumnsDeclaredAsAmountsAreReadAsTenThousandths) {
    // The journal's amount columns are declared CURRENCY: read directly they equal the typed
    // value, NULL as zero. An integer column of another declared type holds whole units, so a
    // statement with one of those keeps the typed reading.
    db::Database base = db::Database::memory();
    base.execute("CREATE TABLE Lineas (Debe CURRENCY, Haber currency, Cambio DOUBLE, Cantidad INTEGER)");
    base.execute("INSERT INTO Lineas VALUES (1234567, NULL, 3.5, 7)");
    auto q = base.prepare("SELECT Debe, Haber, Cambio, Cantidad, Debe + 0 FROM Lineas");
    ASSERT_TRUE(q.step());
    EXPECT_TRUE(plugins::gereg::DeclaradasImporte(q, {0, 1}));
    for (const int otra : {2, 3, 4}) EXPECT_FALSE(plugins::gereg::DeclaradasImporte(q, {0, otra})) << otra;
    for (const int c : {0, 1}) EXPECT_EQ(q.columnCurrency(c), common::registros::importe(q.column(c))) << c;
    EXPECT_EQ(q.columnCurrency(0), Currency::fromRaw(1234567));
    EXPECT_EQ(common::registros::importe(q.column(3)), Currency::fromUnits(7));
}

// Rows written several to a statement: any count (none, fewer than a statement takes, one
// statement full, several and a remainder) goes in whole, in the order given, every value as it
// was bound (a text, an empty text, NULL, an amount, a date); a row of another width is refused.
TEST(InsercionFilas, EveryRowGoesInWholeAndInOrder) {
    constexpr int kCampos = 40;   // as wide as a register's row
    std::vector<std::string> nombres;
    std::string columnas;
    for (int i = 0; i < kCampos; ++i) {
        nombres.push_back("F" + std::to_string(i));
        columnas += ", " + nombres.back() + (i == 2 ? " CURRENCY" : i == 3 ? " DATETIME" : " TEXT COLLATE JET");
    }
    std::vector<const char*> campos;
    for (const auto& n : nombres) campos.push_back(n.c_str());
    const auto fila = [](int n) {
        std::vector<Value> v{Value("fila " + std::to_string(n)), Value(std::string()),
                             Value(Currency::fromRaw(10000LL * n + 5)), Value(*db::Date::make(2024, 1 + n % 12, 1 + n % 28)),
                             Value::null()};
        for (int i = static_cast<int>(v.size()); i < kCampos; ++i) v.emplace_back(std::to_string(n) + "." + std::to_string(i));
        return v;
    };
    for (const int cuantas : {0, 1, 23, 24, 25, 73, 200}) {
        db::Database base = db::Database::memory();
        base.execute("CREATE TABLE R (IdReg INTEGER PRIMARY KEY AUTOINCREMENT" + columnas + ")");
        plugins::gereg::InsercionFilas insercion(base, "R", campos);
        for (int n = 0; n < cuantas; ++n) insercion.Agregar(fila(n));
        EXPECT_EQ(insercion.Filas(), cuantas);
        insercion.Terminar();
        auto q = base.prepare("SELECT * FROM R ORDER BY IdReg");
        int n = 0;
        for (; q.step(); ++n) {
            ASSERT_EQ(q.columnInt(0), n + 1) << cuantas;
            const std::vector<Value> esperada = fila(n);
            for (int i = 0; i < kCampos; ++i) {
                const Value v = q.column(i + 1);
                EXPECT_EQ(v.kind(), esperada[static_cast<std::size_t>(i)].kind()) << cuantas << " fila " << n << " campo " << i;
                EXPECT_EQ(v.toText(), esperada[static_cast<std::size_t>(i)].toText()) << cuantas << " fila " << n << " campo " << i;
            }
        }
        EXPECT_EQ(n, cuantas);
        std::vector<Value> corta = fila(0);
        corta.pop_back();
        EXPECT_THROW(insercion.Agregar(std::move(corta)), std::invalid_argument);
    }
}

// A record that fails its check is listed under its own document, the name asked for once a
// failing record (not once a failure) and only for the book file; the records keep their order.
TEST(SalidaRegistro, EachFailingRecordIsListedUnderItsOwnDocument) {
    const common::ple::LibroPLE& libro = plugins::gereg::Libro(GenerarRegistros::kLibroVentas141);
    const auto reglas = plugins::gereg::ReglasVentas141("2024", "02");
    const std::vector<std::string> vacio(static_cast<std::size_t>(libro.CantidadCampos()) + 1);
    test::TempDir tmp;
    int llamadas = 0;
    {
        plugins::gereg::SalidaRegistro salida(tmp.path() / "ventas.txt", libro, reglas);
        for (const char* documento : {"Documento A", "Documento B"})
            salida.Registro(vacio, [&llamadas, documento] {
                ++llamadas;
                return std::string(documento);
            });
        salida.Registro(vacio, std::string("Documento C"));
        grid::XArrayDB nada;
        try {
            salida.Entregar(nada);
            ADD_FAILURE() << "the book was written";
        } catch (const common::ple::LibroNoValido& e) {
            ASSERT_FALSE(e.Fallas().empty());
            std::vector<std::string> nombres;   // each document once, in the order listed
            for (const auto& f : e.Fallas())
                if (nombres.empty() || nombres.back() != f.documento) nombres.push_back(f.documento);
            EXPECT_EQ(nombres, (std::vector<std::string>{"Documento A", "Documento B", "Documento C"}));
            EXPECT_EQ(e.Fallas().size() % 3, 0u);   // the same failures for each
        }
        EXPECT_FALSE(std::filesystem::exists(tmp.path() / "ventas.txt"));
    }
    EXPECT_EQ(llamadas, 2);
    // Rows kept for an array are not checked: no name is asked for.
    plugins::gereg::SalidaRegistro arreglo({}, libro, reglas);
    arreglo.Registro(vacio, [&llamadas] {
        ++llamadas;
        return std::string("Documento D");
    });
    EXPECT_EQ(arreglo.Filas(), 1);
    EXPECT_EQ(llamadas, 2);
}

namespace {

// While this workstation builds a register of a month of many documents, which reads the month in
// one state of the company file, a colleague saves vouchers: the build holds the file no longer
// than its one read, so no save meets the lock conflict and none waits past the lock rule's first
// wait. Each register's saves' waits are reported.
TEST_F(Registros8, ARegisterOfALargeMonthDoesNotHoldAnotherWorkstationsSaves) {
    constexpr int kDocumentos = 30000;
    struct Caso {
        const char* nombre;
        std::string codigo;
        const char* documento;   // the configured document type
        std::array<const char*, 5> cuentas;
        const char* tipoVoucher;
        const char* debe;        // the accounts of a document's two lines
        const char* haber;
        std::int64_t (GenerarRegistros::*construir)(const std::string&, const std::string&, const std::string&);
    };
    const Caso casos[] = {
        {"8.2", "12", "91", {"63", "64", "4018", "", "659"}, "600", "6321", "4212",
         &GenerarRegistros::PreparaRegistrosDetalle82},
        {"14.2", "15", "01", {"70", "40", "", "", ""}, "700", "1212", "7011",
         &GenerarRegistros::PreparaRegistrosDetalle142},
        {"4.1", "03", "02", {"63", "4017", "", "", ""}, "040", "6321", "4241",
         &GenerarRegistros::PreparaRegistrodeHonorarios},
    };
    Auxiliar("PROV0000001", "Proveedor", "20111111112", "000006");
    db::Database& e = s.BaseEmpresa;
    test::contable::TablaLineas(e, "07", "2024");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Configurar(c.codigo, {c.documento}, {c.cuentas});
        e.execute("DELETE FROM Tr072024");
        e.execute(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1 * 2) "
            "INSERT INTO Tr072024 (Tipo, Numero, TipoNumero, Mes, ORDEN, Cuenta, Auxiliar, Tipo_Documento,"
            " Serie_Documento, Numero_Documento, Fecha_Documento, Debe, Haber, DebeMN, HaberMN, Moneda, Detalle) "
            "SELECT ?2, printf('%06d', i / 2), ?2 || printf('%06d', i / 2), '07', i % 2 + 1,"
            " CASE WHEN i % 2 = 0 THEN ?3 ELSE ?4 END, 'PROV0000001', ?5, 'F001', printf('%08d', i / 2), '2024-06-10',"
            " CASE WHEN i % 2 = 0 THEN ?6 ELSE 0 END, CASE WHEN i % 2 = 1 THEN ?6 ELSE 0 END,"
            " CASE WHEN i % 2 = 0 THEN ?6 ELSE 0 END, CASE WHEN i % 2 = 1 THEN ?6 ELSE 0 END, 'N', 'Documento' FROM n",
            {Value(kDocumentos), Value(c.tipoVoucher), Value(c.debe), Value(c.haber), Value(c.documento),
             Value(*Currency::parse("100"))});
        const std::int64_t delMes = e.scalar("SELECT COUNT(*) FROM Tr072024")->toInt();
        // The yardstick of the build's read: a plain read of the month's lines, before the saves start
        // and again after them (the slower of the two: the machine's load of that moment).
        const double planaAntes = test::LecturaPlanaMs(e, "SELECT * FROM Tr072024");
        test::EstacionQueGraba otra(e.path(), s.ClaveBase, "Tr072024", "07");
        otra.esperarGrabadas(3);
        const auto inicio = std::chrono::steady_clock::now();
        // Built as the program builds it, under the lock rule; its first transaction is its read.
        test::LecturaDelArchivo lectura(e);
        const std::int64_t n =
            app::ReintentoPorBloqueo().ejecutar([&] { return (g.*c.construir)(c.codigo, registro, lineas); });
        const auto construccion =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
        const auto esperas = otra.detener();
        lectura.quitar();
        const double plana = std::max(planaAntes, test::LecturaPlanaMs(e, "SELECT * FROM Tr072024"));
        EXPECT_EQ(n, kDocumentos);
        long long mayor = 0;
        int bloqueos = 0;
        const std::string informe = test::EstacionQueGraba::Informe(esperas, mayor, bloqueos);
        std::cout << "[ stations ] register " << c.nombre << " of " << delMes << " lines built in " << construccion
                  << " ms, read in " << lectura.ms().value_or(-1) << " ms (a plain read " << plana << ")"
                  << " ms; " << esperas.size() << " saves meanwhile, waits (ms):" << informe << "\n";
        // A save waits at most for the build's one read of the file.
        test::ComprobarQueSoloLaLecturaRetuvo(esperas, lectura, plana);
        EXPECT_EQ(e.scalar("SELECT COUNT(*) FROM Tr072024")->toInt(),
                  delMes + 2 * static_cast<std::int64_t>(esperas.size() - bloqueos));
    }
}

} // namespace
