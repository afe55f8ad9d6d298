// The purchase register 8.1 on the posted year and on documents written into a month of its
// own: every record against the published structure, the exact book file, the array and the
// loaded book equal to the file, the state rule over the opening, a month and the closing, the
// build's failures (nothing changed, the documents of a missing supplier listed), the totals
// against the journal and two generators on two periods.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>

#include "ZQ0GEREG/FilasRegistro.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "common/ControlErrores.h"
#include "db/schemafile.h"
#include "files/escritura.h"
#include "frmErrores.h"
#include <QListWidget>
#include "empresa_contable.h"
#include "estacion_que_graba.h"
#include "ple/ArchivoPLE.h"
#include "ple/EstructurasPLE.h"
#include "ple/RevisionPLE.h"
#include "ple_reglas.h"
#include "registers/Clasificador.h"

namespace vorlan::plugins {
void registrarZQ0GEREG(common::RegistroPlugins& registro);
}

using namespace vorlan;
using db::Currency;
using db::Value;
using plugins::GenerarRegistros;

namespace {

std::string leer(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// A journal line written straight into a period's table.
struct Linea {
    std::string mes, voucher, cuenta, auxiliar, tipoDoc, serie, numeroDoc, fecha;
    int orden = 1;
    const char* debe = "0";
    const char* haber = "0";
    std::string detalle, columna, vencimiento, centro, codRef, serRef, numRef, fecRef, nroDet, fecDet, contrato,
        clasificacion;
    std::string moneda = "N";
    const char* cambio = "0";
};

Value fecha(const std::string& iso) { return iso.empty() ? Value(db::Date::empty()) : Value(*db::Date::parse(iso)); }

void Escribir(db::Database& base, const Linea& l) {
    test::contable::TablaLineas(base, l.mes, "2024");
    const Currency d = *Currency::parse(l.debe), h = *Currency::parse(l.haber);
    base.execute("INSERT INTO " + db::quoteName("Tr" + l.mes + "2024") +
                     " (Tipo, Numero, TipoNumero, Mes, ORDEN, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, "
                     "Numero_Documento, Fecha_Documento, Debe, Haber, DebeMN, HaberMN, Moneda, Detalle, Columna, "
                     "Vencimiento, Centro_de_Costo, Codigo_Referencia, Serie_Referencia, Numero_Referencia, "
                     "Fecha_Referencia, NDetraccion, FDetraccion, Contrato, Clasificacion, Tipo_de_Cambio) "
                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                 {Value(l.voucher.substr(0, 3)), Value(l.voucher.substr(3)), Value(l.voucher), Value(l.mes),
                  Value(l.orden), Value(l.cuenta), Value(l.auxiliar), Value(l.tipoDoc), Value(l.serie),
                  Value(l.numeroDoc), fecha(l.fecha), Value(d), Value(h), Value(d), Value(h), Value(l.moneda),
                  Value(l.detalle), Value(l.columna), fecha(l.vencimiento), Value(l.centro), Value(l.codRef),
                  Value(l.serRef), Value(l.numRef), fecha(l.fecRef), Value(l.nroDet), fecha(l.fecDet),
                  Value(l.contrato), Value(l.clasificacion), Value(*Currency::parse(l.cambio))});
}

// The fields of each record of a book file: checks the line form on the way.
std::vector<std::vector<std::string>> Registros(const std::string& bytes) {
    std::vector<std::vector<std::string>> r;
    std::size_t inicio = 0;
    while (inicio < bytes.size()) {
        const std::size_t fin = bytes.find("\r\n", inicio);
        EXPECT_NE(fin, std::string::npos) << "a record without CR LF";
        if (fin == std::string::npos) break;
        const std::string linea = bytes.substr(inicio, fin - inicio);
        EXPECT_EQ(linea.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(linea.back(), '|');
        std::vector<std::string> campos;
        std::size_t a = 0;
        for (std::size_t b; (b = linea.find('|', a)) != std::string::npos; a = b + 1) campos.push_back(linea.substr(a, b - a));
        r.push_back(campos);
        inicio = fin + 2;
    }
    return r;
}

class Compras81 : public test::EmpresaContable {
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
        db::Database& e = s.BaseEmpresa;
        auto tx = e.transaction();
        e.execute("DELETE FROM OrdReporte WHERE Codigo = '11'");
        e.execute("DELETE FROM CueReporte WHERE Codigo = '11'");
        int orden = 0;
        for (const char* tipo : {"01", "02", "10", "14", "50", "99", "01"})
            e.execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES ('11', ?1, 'Tipo', ?2, '+')",
                      {Value(tipo), Value(++orden)});
        e.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2, Cuenta7) VALUES ('11', 0, '60', '401', '65')");
        e.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1) VALUES ('11', 1, '63')");
        const std::pair<const char*, const char*> auxiliares[] = {{"PENA0000001", "PEÑA | S.A.\r\nLIMA"},
                                                                  {"EURO0000001", "€ Servicios"},
                                                                  {"HUNG0000001", "Hőgyes Łódź Kft"}};
        // RUCs with their check digits.
        const char* const rucs[] = {"20111111112", "20222222223", "20333333334"};
        int ruc = 0;
        for (const auto& [aux, nombre] : auxiliares)
            e.execute("INSERT INTO Au2024 (Auxiliar, Nombre, RUC, Tipo_Documento) VALUES (?1, ?2, ?3, '000006')",
                      {Value(aux), Value(nombre), Value(rucs[ruc++])});
        tx.commit();
        Generador(g, "07");
    }

    void Generador(GenerarRegistros& gen, const std::string& mes) {
        gen.tcAnoPro("2024");
        gen.tcMesPro(mes);
        gen.tdbEmpresa(&s.BaseEmpresa);
        gen.tdbWorkArea(&s.BaseTrabajo);
    }

    // Three lines of a purchase: the base, the tax (none when igv is null) and the supplier's.
    void Compra(const std::string& mes, const std::string& voucher, const std::string& tipo, const std::string& serie,
                const std::string& numero, const std::string& fecha, const std::string& aux, const std::string& cuenta,
                const char* base, const char* igv, const char* total, Linea extra = {}) {
        Linea l = extra;
        l.mes = mes;
        l.voucher = voucher;
        l.tipoDoc = tipo;
        l.serie = serie;
        l.numeroDoc = numero;
        l.fecha = fecha;
        l.auxiliar = aux;
        int orden = 0;
        l.orden = ++orden;
        l.cuenta = cuenta;
        l.debe = base;
        Escribir(s.BaseEmpresa, l);
        l.centro.clear();
        if (igv) {
            l.orden = ++orden;
            l.cuenta = "40111";
            l.debe = igv;
            Escribir(s.BaseEmpresa, l);
        }
        l.orden = ++orden;
        l.cuenta = "4212";
        l.debe = "0";
        l.haber = total;
        Escribir(s.BaseEmpresa, l);
    }

    // The month of documents of its own (period "07", June).
    void Junio() {
        Compra("07", "600000001", "01", "F001", "00000501", "2024-06-03", "PENA0000001", "6011", "100.00", "18.00", "118.00");
        {
            Linea l{.mes = "07", .voucher = "600000002", .cuenta = "63111", .auxiliar = "EURO0000001", .tipoDoc = "02",
                    .serie = "E001", .numeroDoc = "E00112345", .fecha = "2024-06-04", .orden = 1, .debe = "500.00"};
            l.centro = "0101";
            Escribir(s.BaseEmpresa, l);
            l.centro.clear();
            l.orden = 2;
            l.cuenta = "659";
            l.debe = "50.00";
            Escribir(s.BaseEmpresa, l);
            l.orden = 3;
            l.cuenta = "4212";
            l.debe = "0";
            l.haber = "550.00";
            Escribir(s.BaseEmpresa, l);
        }
        Linea varios;
        varios.detalle = "Alquiler de local";
        Compra("07", "600000003", "10", "0001", "varios ", "2024-06-05", "EURO0000001", "6561", "300.00", nullptr, "300.00",
               varios);
        Compra("07", "600000004", "50", "28", "0012345", "2024-06-10", "HUNG0000001", "6011", "1000.00", "180.00", "1180.00");
        Linea rango;
        rango.detalle = "000101/000120";
        Compra("07", "600000005", "99", "", "VARIOS", "2024-06-11", "99999", "6011", "40.00", nullptr, "40.00", rango);
        Linea servicio;
        servicio.vencimiento = "2024-06-30";
        Compra("07", "600000006", "14", "S01", "0000777", "2024-05-20", "PENA0000001", "6361", "200.00", "36.00", "236.00",
               servicio);
    }

    std::int64_t Construir(GenerarRegistros& gen) { return gen.PreparaRegistrosDetalle81("11", registro, lineas); }
    std::int64_t Construir() { return Construir(g); }
    std::int64_t Filas(const std::string& tabla) {
        return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla))->toInt();
    }
    // The register table's rows, every column as text but the row counter.
    std::vector<std::string> Tabla() {
        std::vector<std::string> r;
        auto q = s.BaseTrabajo.prepare("SELECT * FROM " + db::quoteName(registro) + " ORDER BY Base");
        while (q.step()) {
            std::string f;
            for (int i = 0; i < q.columnCount(); ++i)
                if (q.columnName(i) != "IdReg") f += q.column(i).toText() + "|";
            r.push_back(f);
        }
        return r;
    }
    std::filesystem::path Libro(const std::string& mes, std::int64_t registros) {
        return tmp.path() / common::ple::ArchivoPLE("20131312955", "2024", mes, GenerarRegistros::kLibroCompras81, registros);
    }

    const std::string registro = "RegCompras81", lineas = "LineasCompras81";
    GenerarRegistros g;
};

// The expected book of the June documents.
const char* const kJunio =
    "20240600|06600000001|M00003|03/06/2024|03/06/2024|01|F001||00000501||6|20111111112|PE\xD1" "A   S.A.  LIMA|"
    "100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|1.000|01/01/0001|00|-||-|01/01/0001|-||||||||1|1|\r\n"
    "20240600|06600000002|M00003|04/06/2024|04/06/2024|02|E001||0011234||6|20222222223|\x80 Servicios|"
    "0.00|0.00|0.00|0.00|0.00|0.00|550.00|0.00|0.00|0.00|550.00|PEN|1.000|01/01/0001|00|-||-|01/01/0001|-||||||||1|0|\r\n"
    "20240600|06600000003|M00002|05/06/2024|05/06/2024|10|1683||varios||6|20222222223|\x80 Servicios|"
    "0.00|0.00|0.00|0.00|0.00|0.00|300.00|0.00|0.00|0.00|300.00|PEN|1.000|01/01/0001|00|-||-|01/01/0001|-||||||||1|0|\r\n"
    "20240600|06600000004|M00003|10/06/2024|10/06/2024|50|028|2024|0012345||6|20333333334|Hogyes ?\xF3" "dz Kft|"
    "1000.00|180.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|1180.00|PEN|1.000|01/01/0001|00|-|028|-|01/01/0001|-||||||||1|1|\r\n"
    // Type 99 is written as "00" (others): its supplier without identity, its name without "/".
    "20240600|06600000005|M00002|11/06/2024|11/06/2024|00|||000101|000120|||000101 000120|"
    "0.00|0.00|0.00|0.00|0.00|0.00|40.00|0.00|0.00|0.00|40.00|PEN|1.000|01/01/0001|00|-||-|01/01/0001|-||||||||1|1|\r\n"
    // Issued in May, entered in June: state 6 with May's period.
    "20240500|06600000006|M00003|20/05/2024|30/06/2024|14|S01||0000777||6|20111111112|PE\xD1" "A   S.A.  LIMA|"
    "200.00|36.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|236.00|PEN|1.000|01/01/0001|00|-||-|01/01/0001|-||||||||1|6|\r\n";

TEST_F(Compras81, TheBookOfAMonthIsExactAndEveryRecordPassesThePublishedStructure) {
    Junio();
    ASSERT_EQ(Construir(), 6);
    EXPECT_EQ(Filas(lineas), 0);
    const auto archivo = Libro("07", 6);
    EXPECT_EQ(archivo.filename().string(), "LE2013131295520240600080100001111.TXT");
    grid::XArrayDB nada;
    const GenerarRegistros::Resultado r = g.ImprimirRegistrodeCompra81(archivo, nada, registro, false);
    EXPECT_EQ(r.registros, 6);
    EXPECT_EQ(r.sinEquivalente, 1);   // the "Ł", which has no single-byte form
    const std::string bytes = leer(archivo);
    EXPECT_EQ(bytes, kJunio);

    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo(GenerarRegistros::kLibroCompras81, archivo, 2024, 6), std::vector<std::string>{});
    }
    // The special regime's correlative.
    g.ImprimirRegistrodeCompra81(archivo, nada, registro, true);
    for (const auto& f : Registros(leer(archivo))) EXPECT_EQ(f[2], "M-RER");
}

// The numbering of a register's rows, whatever numbers the rows came with: a few out of place,
// most out of place, none yet; the keys compared as the database compares them (case aside).
TEST(NumerarFilas, EveryRowGetsItsPlaceInTheOrder) {
    struct Caso {
        std::vector<const char*> claves;        // by IdReg
        std::vector<std::optional<int>> bases;  // as added
        std::vector<std::int64_t> esperadas;    // by IdReg
    };
    const Caso casos[] = {
        {{"b", "a", "c", "d", "e", "f", "g", "h"}, {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 3, 4, 5, 6, 7, 8}},
        {{"h", "g", "f", "e", "d", "c", "b", "a"}, {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}},
        {{"B", "a", "c", "C"}, {std::nullopt, std::nullopt, 0, 0}, {2, 1, 3, 4}},
    };
    for (const Caso& c : casos) {
        db::Database base = db::Database::memory();
        base.execute("CREATE TABLE Registro (IdReg INTEGER PRIMARY KEY, Clave TEXT COLLATE JET, Base INTEGER)");
        for (std::size_t i = 0; i < c.claves.size(); ++i)
            base.execute("INSERT INTO Registro (Clave, Base) VALUES (?1, ?2)",
                         {Value(c.claves[i]), c.bases[i] ? Value(*c.bases[i]) : Value::null()});
        EXPECT_EQ(plugins::gereg::NumerarFilas(base, "Registro", "Clave, IdReg"),
                  static_cast<std::int64_t>(c.claves.size()));
        std::vector<std::int64_t> bases;
        auto q = base.prepare("SELECT Base FROM Registro ORDER BY IdReg");
        while (q.step()) bases.push_back(q.columnInt(0));
        EXPECT_EQ(bases, c.esperadas) << c.claves.front();
    }
}

// The types are walked in their configured order (the type 14 voucher, the last, before those of
// types 50 and 99), the rows are numbered in voucher order; a build again numbers them the same.
TEST_F(Compras81, TheRowsAreNumberedInVoucherOrderWhicheverTypeIsWalkedFirst) {
    Junio();
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_EQ(Construir(), 6);
        auto q = s.BaseTrabajo.prepare("SELECT TipoNumero, Base FROM " + db::quoteName(registro) + " ORDER BY IdReg");
        std::vector<std::pair<std::string, std::int64_t>> filas;
        while (q.step()) filas.emplace_back(q.columnText(0), q.columnInt(1));
        const std::vector<std::pair<std::string, std::int64_t>> esperadas{
            {"600000001", 1}, {"600000002", 2}, {"600000003", 3}, {"600000006", 6}, {"600000004", 4}, {"600000005", 5}};
        EXPECT_EQ(filas, esperadas);
    }
}

TEST_F(Compras81, TheArrayAndTheLoadedBookGiveTheSameFile) {
    Junio();
    const std::int64_t n = Construir();
    const auto archivo = Libro("07", n);
    grid::XArrayDB nada;
    g.ImprimirRegistrodeCompra81(archivo, nada, registro, false);

    grid::XArrayDB a;   // as the purchase window sizes it
    a.ReDim(static_cast<std::int32_t>(n), 46);
    EXPECT_EQ(g.ImprimirRegistrodeCompra81({}, a, registro, false).registros, n);
    EXPECT_EQ(a.Value(0, 0).toText(), "000001");
    EXPECT_EQ(a.Value(5, 42).toText(), "6");
    const auto desdeArreglo = tmp.path() / "arreglo.txt";
    EXPECT_EQ(g.ImprimirDesdeArray(desdeArreglo, a, GenerarRegistros::kLibroCompras81).registros, n);
    EXPECT_EQ(leer(desdeArreglo), leer(archivo));

    grid::XArrayDB cargado;
    EXPECT_EQ(g.LoadFileTxt(archivo, cargado, GenerarRegistros::kLibroCompras81), n);
    const auto otraVez = tmp.path() / "cargado.txt";
    g.ImprimirDesdeArray(otraVez, cargado, GenerarRegistros::kLibroCompras81);
    EXPECT_EQ(leer(otraVez), leer(archivo));

    // Corrections only: no record of the month is in state 9.
    EXPECT_EQ(g.ImprimirDesdeArray(otraVez, a, GenerarRegistros::kLibroCompras81, 1).registros, 0);
    EXPECT_EQ(leer(otraVez), "");

    // An array too small for the register is refused before a cell is filled.
    grid::XArrayDB corto;
    corto.ReDim(2, 43);
    EXPECT_THROW(g.ImprimirRegistrodeCompra81({}, corto, registro, false), std::out_of_range);
    EXPECT_TRUE(corto.Value(0, 1).toText().empty());
}

TEST_F(Compras81, AReviewedArrayIsCheckedBeforeItsBookIsWritten) {
    Junio();
    const std::int64_t n = Construir();
    grid::XArrayDB a;
    a.ReDim(static_cast<std::int32_t>(n), 43);
    g.ImprimirRegistrodeCompra81({}, a, registro, false);
    const auto archivo = Libro("07", n);
    files::EscribirArchivo(archivo, "anterior");
    // An amount edited to 13 integer digits and a name with a "/": the name is made valid, the
    // amount stops the book.
    a.SetValue(0, 13, db::Value(std::string("A/B")));
    a.SetValue(0, 24, db::Value(std::string("1234567890123.00")));
    try {
        g.ImprimirDesdeArray(archivo, a, GenerarRegistros::kLibroCompras81);
        ADD_FAILURE() << "the book was written";
    } catch (const common::ple::LibroNoValido& e) {
        ASSERT_EQ(e.Fallas().size(), 1u) << e.what();
        EXPECT_EQ(e.Fallas()[0].falla.campo, 24);
        EXPECT_NE(e.Fallas()[0].documento.find("F001-00000501"), std::string::npos) << e.Fallas()[0].documento;
    }
    EXPECT_EQ(leer(archivo), "anterior");
    a.SetValue(0, 24, db::Value(std::string("118.00")));
    EXPECT_EQ(g.ImprimirDesdeArray(archivo, a, GenerarRegistros::kLibroCompras81).registros, n);
    EXPECT_EQ(Registros(leer(archivo)).front()[12], "A B");
}

// Every voucher of a purchase type, the first and the last of the range included, gives its
// document; a voucher of the types around the range gives none.
TEST_F(Compras81, TheVouchersOfThePurchaseTypesAndNoOthersAreWalked) {
    struct Caso {
        const char* voucher;
        bool compra;
    };
    const std::vector<Caso> casos{
        {"599999999", false}, {"600000000", true}, {"650000001", true}, {"699999999", true}, {"700000000", false},
    };
    int numero = 900;
    for (const Caso& k : casos)
        Compra("07", k.voucher, "01", "F090", std::to_string(++numero), "2024-06-12", "PENA0000001", "6011", "5.00",
               "0.90", "5.90");
    ASSERT_EQ(Construir(), 3);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.voucher);
        EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(registro) + " WHERE TipoNumero = ?1",
                                       {Value(k.voucher)})
                      ->toInt(),
                  k.compra ? 1 : 0);
    }
}

TEST_F(Compras81, ADocumentOfType99WithoutARangeKeepsItsNumber) {
    Linea caja;
    caja.detalle = "Caja chica de junio";
    Compra("07", "600000030", "99", "", " 000555 ", "2024-06-12", "99999", "6011", "40.00", nullptr, "40.00", caja);
    ASSERT_EQ(Construir(), 1);
    grid::XArrayDB a;
    a.ReDim(1, 43);
    g.ImprimirRegistrodeCompra81({}, a, registro, false);
    EXPECT_EQ(a.Value(0, 8).toText(), "");         // no customs year outside types 50 to 54
    EXPECT_EQ(a.Value(0, 9).toText(), "000555");   // the number, required
    EXPECT_EQ(a.Value(0, 10).toText(), "");
    EXPECT_EQ(a.Value(0, 13).toText(), "Caja chica de junio");
}

TEST_F(Compras81, ANameIsCutAtFiftyCharactersNotBytes) {
    Linea caja;
    caja.detalle = std::string(45, 'A') + "ñññññññññ";
    Compra("07", "600000032", "99", "", "000556", "2024-06-12", "99999", "6011", "40.00", nullptr, "40.00", caja);
    ASSERT_EQ(Construir(), 1);
    grid::XArrayDB a;
    a.ReDim(1, 43);
    g.ImprimirRegistrodeCompra81({}, a, registro, false);
    EXPECT_EQ(a.Value(0, 13).toText(), std::string(45, 'A') + "ñññññ");
}

TEST_F(Compras81, TheSupplierIsFoundAsTheDatabaseComparesCodes) {
    Compra("07", "600000031", "01", "F031", "1", "2024-06-12", "pena0000001 ", "6011", "5.00", "0.90", "5.90");
    ASSERT_EQ(Construir(), 1);
    const auto ruc = s.BaseTrabajo.scalar("SELECT Ruc FROM " + db::quoteName(registro));
    EXPECT_EQ(ruc->toText(), "20111111112");
}

TEST_F(Compras81, AMonthWithoutPurchasesGivesAnEmptyBook) {
    Generador(g, "09");
    test::contable::TablaLineas(s.BaseEmpresa, "09", "2024");
    EXPECT_EQ(Construir(), 0);
    const auto archivo = Libro("09", 0);
    EXPECT_EQ(archivo.filename().string()[30], '0');
    grid::XArrayDB nada;
    EXPECT_EQ(g.ImprimirRegistrodeCompra81(archivo, nada, registro, false).registros, 0);
    ASSERT_TRUE(std::filesystem::exists(archivo));
    EXPECT_EQ(std::filesystem::file_size(archivo), 0u);
}

TEST_F(Compras81, TheStateFollowsTheFirstDayOfTheProcessingPeriod) {
    struct Caso {
        const char* mes;
        const char* fecha;
        const char* tipo;
        const char* estado;
        const char* periodo;   // field 1
        const char* correlativo;
    };
    // A late entry carries the period of its issue date (6 within the twelve months after it, 7
    // later); the opening period belongs to January's book, the closing to December's.
    const Caso casos[] = {
        {"01", "2023-12-31", "01", "6", "20231200", "A00003"}, {"01", "2024-01-01", "01", "1", "20240100", "A00003"},
        {"05", "2024-03-31", "01", "6", "20240300", "M00003"}, {"05", "2024-04-01", "01", "1", "20240400", "M00003"},
        {"05", "2024-03-31", "10", "6", "20240300", "M00003"}, {"05", "2024-04-01", "10", "0", "20240400", "M00003"},
        {"05", "2024-03-31", "02", "0", "20240400", "M00003"}, {"05", "2023-04-01", "01", "6", "20230400", "M00003"},
        {"05", "2023-03-31", "01", "7", "20230300", "M00003"}, {"14", "2024-11-30", "01", "6", "20241100", "C00003"},
        {"14", "2024-12-01", "01", "1", "20241200", "C00003"}, {"14", "2024-12-31", "01", "1", "20241200", "C00003"},
    };
    int k = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.mes) + " " + c.fecha + " " + c.tipo);
        const std::string voucher = "699" + std::to_string(1000000 + ++k).substr(1);
        Compra(c.mes, voucher, c.tipo, "F777", "E00000" + std::to_string(k), c.fecha, "PENA0000001", "6011", "10.00",
               "1.80", "11.80");
        Generador(g, c.mes);
        ASSERT_GE(Construir(), 1);
        grid::XArrayDB a;
        a.ReDim(static_cast<std::int32_t>(Filas(registro)), 43);
        g.ImprimirRegistrodeCompra81({}, a, registro, false);
        bool visto = false;
        for (std::int32_t f = 0; f < a.Count(1); ++f) {
            if (a.Value(f, 2).toText() != std::string(c.mes == std::string("01") ? "01" : c.mes == std::string("14") ? "12" : "04") + voucher)
                continue;
            visto = true;
            EXPECT_EQ(a.Value(f, 1).toText(), c.periodo);
            EXPECT_EQ(a.Value(f, 3).toText(), c.correlativo);
            EXPECT_EQ(a.Value(f, 42).toText(), c.estado);
        }
        EXPECT_TRUE(visto);
    }
}

// The fields of the record of a voucher in a book file (field 2 ends with the voucher).
std::vector<std::string> RegistroDe(const std::filesystem::path& archivo, const std::string& voucher) {
    for (const auto& f : Registros(leer(archivo)))
        if (f.size() > 1 && f[1].ends_with(voucher)) return f;
    return {};
}

TEST_F(Compras81, ThePostedYearsBookOfEveryPeriodPassesThePublishedRules) {
    VORLAN_SIN_REGLAS_PLE();
    for (int p = 1; p <= 14; ++p) {
        const std::string mes = (p < 10 ? "0" : "") + std::to_string(p);
        SCOPED_TRACE(mes);
        test::contable::TablaLineas(s.BaseEmpresa, mes, "2024");
        Generador(g, mes);
        const std::int64_t n = Construir();
        const auto archivo = Libro(mes, n);
        grid::XArrayDB nada;
        g.ImprimirRegistrodeCompra81(archivo, nada, registro, false);
        EXPECT_EQ(test::ple::RevisarArchivo(GenerarRegistros::kLibroCompras81, archivo, 2024, common::ple::MesDelLibro(mes)),
                  std::vector<std::string>{});
    }
}

TEST_F(Compras81, TheBooksOfJanuaryAndDecemberHoldTheOpeningAndClosingPeriods) {
    static const char* const kVouchers[] = {"600000041", "600000042", "600000043", "600000044"};
    Compra("01", "600000041", "01", "F041", "1", "2024-01-01", "PENA0000001", "6011", "10.00", "1.80", "11.80");
    Compra("02", "600000042", "01", "F042", "2", "2024-01-15", "PENA0000001", "6011", "10.00", "1.80", "11.80");
    Compra("13", "600000043", "01", "F043", "3", "2024-12-15", "PENA0000001", "6011", "10.00", "1.80", "11.80");
    Compra("14", "600000044", "01", "F044", "4", "2024-12-31", "PENA0000001", "6011", "10.00", "1.80", "11.80");
    struct Caso {
        const char* pedido;
        const char* nombre;
        std::vector<std::string> correlativos;   // field 3 of each record, in book order
        const char* periodo;
    } casos[] = {
        {"01", "LE2013131295520240100080100001111.TXT", {"A00003", "M00003"}, "20240100"},
        {"02", "LE2013131295520240100080100001111.TXT", {"A00003", "M00003"}, "20240100"},
        {"13", "LE2013131295520241200080100001111.TXT", {"M00003", "C00003"}, "20241200"},
        {"14", "LE2013131295520241200080100001111.TXT", {"M00003", "C00003"}, "20241200"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido);
        Generador(g, c.pedido);
        const std::int64_t n = Construir();
        ASSERT_GE(n, 2);
        const auto archivo = Libro(c.pedido, n);
        EXPECT_EQ(archivo.filename().string(), c.nombre);
        grid::XArrayDB nada;
        g.ImprimirRegistrodeCompra81(archivo, nada, registro, false);
        // The four documents' records that the book holds, in book order: the opening's (or the
        // month's) before the month's (or the closing's).
        std::vector<std::string> correlativos;
        for (const auto& f : Registros(leer(archivo))) {
            EXPECT_EQ(f[0], c.periodo);
            const std::string cuo = f[1];
            if (!std::any_of(std::begin(kVouchers), std::end(kVouchers), [&](const char* v) { return cuo.ends_with(v); }))
                continue;
            EXPECT_EQ(f[41], "1");
            correlativos.push_back(f[2]);
        }
        EXPECT_EQ(correlativos, c.correlativos);
        if (test::ple::HayReglas()) {
            EXPECT_EQ(test::ple::RevisarArchivo(GenerarRegistros::kLibroCompras81, archivo, 2024, c.pedido[0] == '0' ? 1 : 12),
                      std::vector<std::string>{});
        }
    }
    VORLAN_SIN_REGLAS_PLE();   // the rule checks above ran: without the published data, skipped
}

TEST_F(Compras81, ValuesAreMadeValidBeforeTheBookIsWritten) {
    // field n (1-based) of the record and its value in the book
    struct Caso {
        const char* tipo;
        const char* numero;
        const char* detalle;
        std::vector<std::pair<int, std::string>> campos;
    } casos[] = {
        // A range "first/last": the final number is numeric, the name takes no "/".
        {"99", "VARIOS", "F001-1/F001-9 varios", {{6, "00"}, {9, "F001-1"}, {10, "9"}, {13, "F001-1 F001-9 varios"}}},
        // A detail without a first number: the document keeps its own.
        {"99", "VARIOS", "/000120", {{9, "VARIOS"}, {10, "000120"}, {11, ""}, {12, ""}}},
        // A tab in a name is a blank.
        {"99", "000778", "Caja\tchica", {{9, "000778"}, {10, ""}, {13, "Caja chica"}}},
    };
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.detalle);
        const std::string mes = "0" + std::to_string(2 + ++k);
        Linea extra;
        extra.detalle = c.detalle;
        Compra(mes, "60000005" + std::to_string(k), c.tipo, "", c.numero, "2024-0" + std::to_string(1 + k) + "-10",
               "99999", "6011", "40.00", nullptr, "40.00", extra);
        Generador(g, mes);
        ASSERT_GE(Construir(), 1);
        const auto archivo = Libro(mes, 1);
        grid::XArrayDB nada;
        g.ImprimirRegistrodeCompra81(archivo, nada, registro, false);
        const auto f = RegistroDe(archivo, "60000005" + std::to_string(k));
        ASSERT_EQ(f.size(), 42u);
        for (const auto& [n, valor] : c.campos) EXPECT_EQ(f[static_cast<std::size_t>(n - 1)], valor) << "field " << n;
        if (test::ple::HayReglas()) {
            EXPECT_EQ(test::ple::RevisarArchivo(GenerarRegistros::kLibroCompras81, archivo, 2024, 1 + k),
                      std::vector<std::string>{});
        }
    }
}

TEST_F(Compras81, AValueThatCannotBeMadeValidStopsTheBookAndIsListed) {
    s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre, RUC, Tipo_Documento) VALUES "
                          "('PASA0000001', 'Viajero', 'AB1234567890123456', '000007')");
    struct Caso {
        const char* que;
        const char* base;
        const char* total;
        const char* auxiliar;
        const char* tipo;
        Linea extra;
        int campo;
    };
    Linea dolares;
    dolares.moneda = "E";
    dolares.cambio = "10.5";
    Linea detraccion;
    detraccion.nroDet = std::string(27, '1');
    Linea contrato;
    contrato.contrato = "CONTRATO-0001";
    const Caso casos[] = {
        {"an amount of 13 integer digits", "1234567890123.00", "1234567890123.00", "PENA0000001", "01", {}, 24},
        {"a rate of 10.5", "10.00", "10.00", "PENA0000001", "01", dolares, 26},
        {"identity type 0 where the book refuses it", "10.00", "10.00", "99998", "10", {}, 11},
        {"a passport of 18 characters", "10.00", "10.00", "PASA0000001", "01", {}, 12},
        {"a detraction deposit number of 27", "10.00", "10.00", "PENA0000001", "01", detraccion, 33},
        {"a contract longer than 12", "10.00", "10.00", "PENA0000001", "01", contrato, 36},
    };
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // Each case in a month of its own: periods 03 to 08, February to July.
        const std::string mes = "0" + std::to_string(2 + ++k);
        const std::string voucher = "60000006" + std::to_string(k);
        Compra(mes, voucher, c.tipo, "F06" + std::to_string(k), std::to_string(k), "2024-0" + std::to_string(1 + k) + "-01",
               c.auxiliar, "6011", c.base, nullptr, c.total, c.extra);
        Generador(g, mes);
        ASSERT_GE(Construir(), 1);
        const auto archivo = Libro(mes, 1);
        files::EscribirArchivo(archivo, "anterior");
        grid::XArrayDB nada;
        try {
            g.ImprimirRegistrodeCompra81(archivo, nada, registro, false);
            ADD_FAILURE() << "the book was written";
        } catch (const common::ple::LibroNoValido& e) {
            const auto entradas = e.Entradas();
            const bool listado = std::any_of(entradas.begin(), entradas.end(), [&](const std::string& x) {
                return x.find(voucher) != std::string::npos && x.find("campo " + std::to_string(c.campo) + " ") != std::string::npos;
            });
            EXPECT_TRUE(listado) << ::testing::PrintToString(entradas);
            // The error list window shows them, one a row.
            frmErrores lista;
            ListarErrores(lista, entradas);
            EXPECT_EQ(lista.List1()->count(), static_cast<int>(entradas.size()));
        }
        EXPECT_EQ(leer(archivo), "anterior");
    }
}

TEST_F(Compras81, AFailedBuildChangesNothingAndTheEarlierBookStays) {
    Junio();
    ASSERT_EQ(Construir(), 6);
    const auto antes = Tabla();
    const auto archivo = Libro("07", 6);
    grid::XArrayDB nada;
    g.ImprimirRegistrodeCompra81(archivo, nada, registro, false);

    // A column letter beyond the register, met in the middle of the month.
    Linea l{.mes = "07", .voucher = "600000004", .cuenta = "6011", .auxiliar = "HUNG0000001", .tipoDoc = "50",
            .serie = "7", .numeroDoc = "0012345", .fecha = "2024-06-10", .orden = 9, .debe = "1.00"};
    l.columna = "Z";
    Escribir(s.BaseEmpresa, l);
    try {
        Construir();
        FAIL() << "built with a letter beyond the register";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("600000004"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Tabla(), antes);
    EXPECT_EQ(Filas(lineas), 0);
    EXPECT_EQ(leer(archivo), kJunio);
}

TEST_F(Compras81, ASupplierMissingFromTheAuxiliariesStopsTheBuildWithItsDocuments) {
    Junio();
    ASSERT_EQ(Construir(), 6);
    const auto antes = Tabla();
    Compra("07", "600000010", "01", "F009", "77", "2024-06-12", "NOEXISTE001", "6011", "5.00", "0.90", "5.90");
    Compra("07", "600000011", "14", "S09", "78", "2024-06-12", "NOEXISTE001", "6011", "5.00", "0.90", "5.90");
    try {
        Construir();
        FAIL() << "built without the supplier";
    } catch (const std::runtime_error& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("NOEXISTE001"), std::string::npos) << m;
        EXPECT_NE(m.find("01 F009-77 (voucher 600000010)"), std::string::npos) << m;
        EXPECT_NE(m.find("14 S09-78 (voucher 600000011)"), std::string::npos) << m;
    }
    EXPECT_EQ(Tabla(), antes);
}

TEST_F(Compras81, TheLastRowOfTheGridCountsAndARowPastItStopsTheBuild) {
    Junio();
    s.BaseEmpresa.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1) VALUES ('11', 100, '68')");
    Compra("07", "600000020", "01", "F020", "1", "2024-06-12", "PENA0000001", "6811", "5.00", "0.90", "5.90");
    ASSERT_EQ(Construir(), 7);
    const auto antes = Tabla();
    s.BaseEmpresa.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1) VALUES ('11', 101, '69')");
    try {
        Construir();
        FAIL() << "built on part of the configuration";
    } catch (const common::registros::ErrorConfiguracion& e) {
        EXPECT_STREQ(e.what(), common::registros::kMensajeLimiteCuentas);
    }
    EXPECT_EQ(Tabla(), antes);
}

TEST_F(Compras81, ThePostedMonthTotalsTheSuppliersNetCredits) {
    Generador(g, "02");
    const std::int64_t n = Construir();
    EXPECT_EQ(n, 4);
    EXPECT_EQ(Filas(lineas), 0);
    const auto total = s.BaseTrabajo.scalar("SELECT SUM(Total) FROM " + db::quoteName(registro));
    // The journal read on its own: every credit less every debit of the supplier accounts.
    const auto credito = s.BaseEmpresa.scalar(
        "SELECT SUM(HaberMN) - SUM(DebeMN) FROM Tr022024 WHERE Tipo BETWEEN '600' AND '699' AND "
        "SUBSTR(Cuenta, 1, 2) IN ('42', '43', '46', '16') AND Tipo_Documento IN (SELECT Documentos FROM OrdReporte "
        "WHERE Codigo = '11')");
    ASSERT_TRUE(total && credito);
    EXPECT_EQ(Currency::fromRaw(total->toInt()), Currency::fromRaw(credito->toInt()));
    EXPECT_GT(Currency::fromRaw(total->toInt()), Currency());
    // Base numbers the rows in voucher order.
    auto q = s.BaseTrabajo.prepare("SELECT Base, TipoNumero, Columna1, Columna7, Total, SePago FROM " + db::quoteName(registro) +
                                   " ORDER BY Base");
    std::int64_t base = 0;
    std::string anterior;
    while (q.step()) {
        EXPECT_EQ(q.columnInt(0), ++base);
        EXPECT_LE(anterior, q.columnText(1));
        anterior = q.columnText(1);
    }
    // The expense without a tax line lies in the non-taxed column; the marked invoice (column A)
    // keeps its base in the first.
    const auto col = [&](const char* campo, const char* voucher) {
        return s.BaseTrabajo.scalar(std::string("SELECT ") + campo + " FROM " + db::quoteName(registro) + " WHERE TipoNumero = ?1",
                                    {Value(voucher)})->toCurrency();
    };
    EXPECT_EQ(col("Columna1", "600000001"), Currency::fromUnits(1000));
    EXPECT_EQ(col("Columna7", "600000003"), Currency::fromUnits(250));
    EXPECT_EQ(col("Columna1", "600000003"), Currency());
    // The invoice paid in period 04 is still pending in period 02.
    EXPECT_TRUE(s.BaseTrabajo.scalar("SELECT SePago FROM " + db::quoteName(registro) + " WHERE TipoNumero = '600000001'")->isNull());
}

// The paid mark from the document balances, the balance tables read whole (no larger than the
// book's lines) and row by row (tables far larger than the month): the same register either
// way in the months of the year's ends and in February, with a balance row of February's
// supplier lines in each currency keyed in other letter case and with trailing blanks and
// another missing (a document without movement there is paid).
TEST_F(Compras81, ThePaidMarkIsTheSameWithTheBalancesReadWholeOrRowByRow) {
    auto& b = s.BaseEmpresa;
    const std::string sn = db::quoteName(s.ArchivosEmpresa[shell::tabla::SN]);
    const std::string se = db::quoteName(s.ArchivosEmpresa[shell::tabla::SE]);
    const auto filas = [&](const std::string& t) { return b.scalar("SELECT COUNT(*) FROM " + t)->toInt(); };
    const auto lineasDelLibro = [&](const std::string& mes) {
        std::int64_t n = 0;
        for (const std::string& p : common::ple::PeriodosDelLibro(mes))
            if (b.hasTable("Tr" + p + "2024"))
                n += b.scalar("SELECT COUNT(*) FROM Tr" + p + "2024 WHERE Tipo >= '600' AND Tipo <= '699'")->toInt();
        return n;
    };
    // The balance rows of the February documents' supplier lines, in the table of their currency.
    const auto delMes = [&](const std::string& tabla, const char* moneda) {
        std::vector<std::int64_t> r;
        for (auto q = b.prepare("SELECT rowid FROM " + tabla + " AS d WHERE BusquedaDoc LIKE '42%' AND EXISTS (SELECT 1 "
                                "FROM Tr022024 AS t WHERE t.Tipo BETWEEN '600' AND '699' AND t.Cuenta LIKE '42%' AND " +
                                moneda + " AND d.BusquedaDoc LIKE '%' || TRIM(t.Numero_Documento)) ORDER BY rowid");
             q.step();)
            r.push_back(q.columnInt(0));
        return r;
    };
    const std::vector<std::int64_t> soles = delMes(sn, "t.Moneda = 'N'"), dolares = delMes(se, "t.Moneda <> 'N'");
    ASSERT_GE(soles.size(), 2u);
    ASSERT_GE(dolares.size(), 1u);
    for (const auto& [tabla, fila] : {std::pair{sn, soles.front()}, std::pair{se, dolares.front()}})
        EXPECT_EQ(b.execute("UPDATE " + tabla + " SET BusquedaDoc = LOWER(BusquedaDoc) || '   ' WHERE rowid = ?1",
                            {Value(fila)}),
                  1);
    EXPECT_EQ(b.execute("DELETE FROM " + sn + " WHERE rowid = ?1", {Value(soles.back())}), 1);

    // January (with the opening), February and December (with the closing), when their books have
    // purchases enough for the tables to be read whole.
    std::vector<std::string> meses;
    for (const char* mes : {"01", "02", "12"})
        if (filas(sn) <= 2 * lineasDelLibro(mes)) meses.push_back(mes);
    ASSERT_FALSE(meses.empty());
    EXPECT_NE(std::find(meses.begin(), meses.end(), "02"), meses.end());
    std::map<std::string, std::vector<std::string>> entera;
    std::int64_t pagados = 0, pendientes = 0;
    for (const std::string& mes : meses) {
        GenerarRegistros gen;
        Generador(gen, mes);
        Construir(gen);
        entera[mes] = Tabla();
        const std::string r = db::quoteName(registro);
        pagados += s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + r + " WHERE SePago = 1")->toInt();
        pendientes += s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + r + " WHERE SePago IS NULL")->toInt();
    }
    EXPECT_GT(pagados, 0);
    EXPECT_GT(pendientes, 0);
    // Rows of no supplier's document make both tables far larger than the book.
    {
        auto tx = b.transaction();
        for (const std::string& t : {sn, se})
            for (int i = 0; i < 3000; ++i)
                b.execute("INSERT INTO " + t + " (BusquedaDoc) VALUES (?1)", {Value("ZZ" + std::to_string(i))});
        tx.commit();
    }
    for (const std::string& mes : meses) {
        SCOPED_TRACE(mes);
        ASSERT_GT(filas(sn), 2 * lineasDelLibro(mes));
        GenerarRegistros gen;
        Generador(gen, mes);
        Construir(gen);
        EXPECT_EQ(Tabla(), entera[mes]);
    }
}

// The balance keys are as long as the company's levels say, whatever codes the chart holds; a
// company-year database without its levels stops the build and changes nothing.
TEST_F(Compras81, TheBalanceKeysTakeTheCompanysLevels) {
    Generador(g, "02");
    ASSERT_EQ(Construir(), 4);
    const auto antes = Tabla();
    s.BaseEmpresa.execute("INSERT INTO Pl2024 (Cuenta, Nombre) VALUES ('4212000000001', 'Código más largo')");
    EXPECT_EQ(Construir(), 4);
    EXPECT_EQ(Tabla(), antes);
    EXPECT_TRUE(s.BaseTrabajo.scalar("SELECT SePago FROM " + db::quoteName(registro) + " WHERE TipoNumero = '600000001'")->isNull());

    for (const char* niveles : {"", "2X1"}) {
        SCOPED_TRACE(niveles);
        s.BaseEmpresa.execute("UPDATE xCtbEmp SET Niveles = ?1", {Value(niveles)});
        EXPECT_THROW(Construir(), std::runtime_error);
        EXPECT_EQ(Tabla(), antes);
    }
}

TEST_F(Compras81, TwoGeneratorsKeepTheirOwnPeriods) {
    Junio();
    GenerarRegistros otro;
    Generador(otro, "02");
    const std::int64_t junio = Construir(g);
    const auto deJunio = Tabla();
    EXPECT_EQ(Construir(otro), 4);
    EXPECT_EQ(Construir(g), junio);
    EXPECT_EQ(Tabla(), deJunio);
}

TEST_F(Compras81, RegisteredAsAServiceOfTheProgram) {
    common::RegistroPlugins lista;
    plugins::registrarZQ0GEREG(lista);
    EXPECT_NE(lista.Crear<GenerarRegistros>("ZQ0GEREG.GenerarRegistros"), nullptr);
}

} // namespace

namespace {

// While this workstation builds the purchase register of a month of many documents, which reads
// the month in one state of the company file, a colleague saves vouchers: the build holds the
// file no longer than its one read, so no save meets the lock conflict and none waits longer than
// that read and its own commit. Each save's wait is reported.
TEST_F(Compras81, TheRegisterOfALargeMonthDoesNotHoldAnotherWorkstationsSaves) {
    constexpr int kDocumentos = 50000;
    db::Database& e = s.BaseEmpresa;
    test::contable::TablaLineas(e, "07", "2024");
    e.execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1 * 2) "
        "INSERT INTO Tr072024 (Tipo, Numero, TipoNumero, Mes, ORDEN, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento,"
        " Numero_Documento, Fecha_Documento, Debe, Haber, DebeMN, HaberMN, Moneda, Detalle) "
        "SELECT '600', printf('%06d', i / 2), '600' || printf('%06d', i / 2), '07', i % 2 + 1,"
        " CASE WHEN i % 2 = 0 THEN '6011' ELSE '4212' END, 'PENA0000001', '01', 'F001', printf('%08d', i / 2),"
        " '2024-06-10', CASE WHEN i % 2 = 0 THEN ?2 ELSE 0 END, CASE WHEN i % 2 = 1 THEN ?2 ELSE 0 END,"
        " CASE WHEN i % 2 = 0 THEN ?2 ELSE 0 END, CASE WHEN i % 2 = 1 THEN ?2 ELSE 0 END, 'N', 'Compra' FROM n",
        {Value(kDocumentos), Value(*Currency::parse("100"))});
    const std::int64_t delMes = e.scalar("SELECT COUNT(*) FROM Tr072024")->toInt();
    // The yardstick of the build's read: a plain read of the month's lines, before the saves start
    // and again after them (the slower of the two: the machine's load of that moment).
    const double planaAntes = test::LecturaPlanaMs(e, "SELECT * FROM Tr072024");
    test::EstacionQueGraba otra(e.path(), s.ClaveBase, "Tr072024", "07");
    otra.esperarGrabadas(3);
    const auto inicio = std::chrono::steady_clock::now();
    // Built as the program builds it, under the lock rule; its first transaction is its read.
    test::LecturaDelArchivo lectura(e);
    const std::int64_t n = app::ReintentoPorBloqueo().ejecutar([&] { return Construir(); });
    const auto construccion =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
    const auto esperas = otra.detener();
    lectura.quitar();
    const double plana = std::max(planaAntes, test::LecturaPlanaMs(e, "SELECT * FROM Tr072024"));
    ASSERT_TRUE(lectura.ms());
    // One row per document, with its amount.
    EXPECT_EQ(n, kDocumentos);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(registro) + " WHERE Total = ?1",
                                   {Value(*Currency::parse("100"))})
                  ->toInt(),
              kDocumentos);
    long long mayor = 0;
    int bloqueos = 0;
    const std::string informe = test::EstacionQueGraba::Informe(esperas, mayor, bloqueos);
    std::cout << "[ stations ] register of " << delMes << " lines built in " << construccion << " ms, read in "
              << *lectura.ms() << " ms; " << esperas.size() << " saves meanwhile, waits (ms):" << informe << "\n";
    // A save waits at most for the build's one read of the file, and that once: after it the build
    // holds no lock of the file.
    test::ComprobarQueSoloLaLecturaRetuvo(esperas, lectura, plana);
    // The saves are in the file.
    EXPECT_EQ(e.scalar("SELECT COUNT(*) FROM Tr072024")->toInt(),
              delMes + 2 * static_cast<std::int64_t>(esperas.size() - bloqueos));
}

} // namespace
