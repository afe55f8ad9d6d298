// The journal generator: the work table of a month (cost-centre lines, holders, document rules,
// numbering, balancing) and its records in the journal layout, to the book file and the array.
#include "empresa_contable.h"
#include "estacion_que_graba.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEDIR/GenerarDiario.h"
#include "common/CentrosCosto.h"
#include "common/ControlErrores.h"
#include "common/FormatoAvance.h"
#include "db/text.h"
#include "files/escritura.h"
#include "ple/RevisionPLE.h"
#include "ple_reglas.h"

namespace vorlan::plugins {
void registrarZQ0GEDIR(common::RegistroPlugins& registro);
}

namespace vorlan::test {

namespace {

namespace fs = std::filesystem;
using plugins::GenerarDiario;

constexpr const char* kRuc = "20131312955";

db::Currency pesos(const char* t) { return db::Currency::parse(t).value(); }

// A journal line as stored.
struct Linea {
    std::string tipo = "005", numero = "000001";
    int orden = 1;
    std::string cuenta = "1041101";
    const char* debe = "0";
    const char* haber = "0";
    std::string auxiliar, tipoDoc = "00", serie, numeroDoc = "1", detalle = "Asiento", cc, moneda = "N", nroAl;
    int ordenId = -1;   // the order when negative
};

// The window's side of the progress: what it was told, and a fault on demand at the first step
// that reaches `fallarEn` percent (`alFallar` sees the build as it is then).
struct Ventana : common::FormatoAvance {
    std::vector<std::string> llamadas;
    double fallarEn = -1;
    std::function<void(double)> alFallar;
    bool relojVisto = false;
    void MostrarFlood(bool visible) override { llamadas.push_back(visible ? "mostrar" : "ocultar"); }
    void ShowFlood(double p) override {
        llamadas.push_back("avance");
        relojVisto = QApplication::overrideCursor() != nullptr;
        if (fallarEn >= 0 && p >= fallarEn) {
            if (alFallar) alFallar(p);
            throw std::runtime_error("falla durante la construcción");
        }
    }
};

std::vector<std::string> Lineas(const fs::path& archivo) {
    const std::string bytes = files::LeerArchivo(archivo);
    std::vector<std::string> l;
    std::size_t inicio = 0;
    for (std::size_t i = bytes.find("\r\n"); i != std::string::npos; i = bytes.find("\r\n", inicio)) {
        l.push_back(bytes.substr(inicio, i - inicio));
        inicio = i + 2;
    }
    EXPECT_EQ(inicio, bytes.size()) << "every record ends in CR LF";
    return l;
}

std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> c;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < linea.size(); ++i)
        if (linea[i] == '|') {
            c.push_back(linea.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    return c;
}

std::vector<std::string> Faltas(const std::string& libro, const fs::path& archivo, int ano, int mes) {
    return ple::RevisarArchivo(libro, archivo, ano, mes);
}

class Diario : public EmpresaContable {
protected:
    std::string mes() const override { return "04"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre, Tipo_Documento, RUC) SELECT ?1, 'PROVEEDOR S.A.', "
                              "'000006', ?1 WHERE NOT EXISTS (SELECT 1 FROM Au2024 WHERE Auxiliar = ?1)",
                              {db::Value(kRuc)});
        Configurar(gen, "04");
        tabla = s.GestorBases->FileTemp(s.BaseTrabajo);
    }

    void Configurar(GenerarDiario& g, const std::string& periodo) {
        g.tcAnoPro("2024");
        g.tcMesPro(periodo);
        g.tdbEmpresa(&s.BaseEmpresa);
        g.tdbWorkArea(&s.BaseTrabajo);
        g.tiLongCta(std::to_string(s.NivelesCuenta.LongitudCuenta));
        g.Formato(&ventana);
    }

    // Writes the line into the period's table, dated `fecha` (document, due and operation date).
    void Agregar(const std::string& periodo, const Linea& l, const db::Date& fecha) {
        contable::TablaLineas(s.BaseEmpresa, periodo, "2024");
        s.BaseEmpresa.execute(
            "INSERT INTO " + db::quoteName("Tr" + periodo + "2024") +
                " (Tipo, Numero, TipoNumero, Mes, Orden, OrdenId, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento,"
                " Numero_Documento, Fecha_Documento, Vencimiento, Fecha_Operacion, Detalle, Centro_de_Costo, Moneda,"
                " Nro_Al, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?12, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?17, ?18,"
                " ?19, ?20)",
            {db::Value(l.tipo), db::Value(l.numero), db::Value(l.tipo + l.numero), db::Value(periodo), db::Value(l.orden),
             db::Value(l.ordenId < 0 ? l.orden : l.ordenId), db::Value(l.cuenta), db::Value(l.auxiliar),
             db::Value(l.tipoDoc), db::Value(l.serie), db::Value(l.numeroDoc), db::Value(fecha), db::Value(l.detalle),
             db::Value(l.cc), db::Value(l.moneda), db::Value(l.nroAl), db::Value(pesos(l.debe)), db::Value(pesos(l.haber)),
             db::Value(pesos(l.debe)), db::Value(pesos(l.haber))});
    }

    // The purchase of the example: expense with a cost centre, tax, supplier; and a sale.
    void Compra() {
        const db::Date f = *db::Date::make(2024, 3, 10);
        Linea b{.tipo = "600", .numero = "000091", .tipoDoc = "01", .serie = "F001", .numeroDoc = "1-23",
                .detalle = "Compra mercaderia"};
        Linea gasto = b, igv = b, proveedor = b;
        gasto.cuenta = "6011101", gasto.debe = "100", gasto.cc = "9411001", gasto.nroAl = " 12 ";
        igv.orden = 2, igv.cuenta = "4011101", igv.debe = "18";
        proveedor.orden = 3, proveedor.cuenta = "4212101", proveedor.haber = "118", proveedor.auxiliar = kRuc;
        proveedor.detalle = "Pago 1/2 | x\r\ny";
        for (const Linea* l : {&gasto, &igv, &proveedor}) Agregar("04", *l, f);
        Linea v{.tipo = "700", .numero = "000092", .tipoDoc = "01", .serie = "F001", .numeroDoc = "77", .detalle = "Venta"};
        Linea cliente = v, impuesto = v, ingreso = v;
        cliente.cuenta = "1212101", cliente.debe = "236", cliente.auxiliar = contable::kCliente;
        impuesto.orden = 2, impuesto.cuenta = "4011101", impuesto.haber = "36";
        ingreso.orden = 3, ingreso.cuenta = "7011101", ingreso.haber = "200";
        for (const Linea* l : {&cliente, &impuesto, &ingreso}) Agregar("04", *l, f);
    }

    fs::path Archivo(const std::string& nombre) {
        const fs::path c = tmp.path() / "libros";
        fs::create_directories(c);
        return c / nombre;
    }

    GenerarDiario::Resultado Escribir(GenerarDiario& g, const fs::path& archivo, bool conCC = false,
                                      const std::string& libro = GenerarDiario::kLibroDiario51) {
        grid::XArrayDB sinUso;
        return g.ImprimirDiario51(archivo, sinUso, tabla, conCC, libro);
    }

    // The work table's rows of a voucher, in the book's order, as "Cuenta:Orden:DebeMN:HaberMN".
    std::vector<std::string> Filas(const std::string& tipoNumero) { return Filas(tipoNumero, tabla); }
    std::vector<std::string> Filas(const std::string& tipoNumero, const std::string& t) {
        std::vector<std::string> r;
        auto q = s.BaseTrabajo.prepare("SELECT Cuenta, Orden, DebeMN, HaberMN FROM " + db::quoteName(t) +
                                       " WHERE TipoNumero = ?1 ORDER BY Chain");
        q.bind(1, db::Value(tipoNumero));
        while (q.step())
            r.push_back(db::text::trim(q.columnText(0)) + ":" + std::to_string(q.columnInt(1)) + ":" +
                        q.columnCurrency(2).format("0.00") + ":" + q.columnCurrency(3).format("0.00"));
        return r;
    }

    GenerarDiario gen;
    Ventana ventana;
    std::string tabla;
};

TEST_F(Diario, ElRegistroDeLaCompraYLaVentaCampoPorCampo) {
    Compra();
    const std::int64_t n = gen.PrepararAnalisisResumen(tabla);
    ASSERT_GT(n, 6);
    // The expense line, its cost-centre copy and the counter line, then the tax and the supplier:
    // each posted line keeps its Orden, the cost-centre rows are numbered after the voucher's last.
    EXPECT_EQ(Filas("600000091"), (std::vector<std::string>{"6011101:1:100.00:0.00", "7911101:4:0.00:100.00",
                                                             "9411001:5:100.00:0.00", "4011101:2:18.00:0.00",
                                                             "4212101:3:0.00:118.00"}));
    const fs::path sin = Archivo("sin.txt"), con = Archivo("con.txt");
    EXPECT_EQ(Escribir(gen, sin).registros, n);
    EXPECT_EQ(Escribir(gen, con, true).registros, n);
    const auto a = Lineas(sin), b = Lineas(con);
    ASSERT_EQ(a.size(), static_cast<std::size_t>(n));
    const auto buscar = [](const std::vector<std::string>& l, const std::string& inicio) {
        const auto it = std::find_if(l.begin(), l.end(), [&](const std::string& x) { return x.starts_with(inicio); });
        return it == l.end() ? std::string() : *it;
    };
    // The operation code is the book's month and the voucher; field 20 names the register's
    // record of the document: book, period, operation code and the supplier line's correlative.
    EXPECT_EQ(buscar(a, "20240300|03600000091|M00003|"),
              "20240300|03600000091|M00003|4212101|||PEN|6|20131312955|01|F001|123|10/03/2024|10/03/2024|10/03/2024|"
              "Pago 1-2   x  y||0.00|118.00|080100&20240300&03600000091&M00003|1|");
    EXPECT_EQ(buscar(a, "20240300|03600000091|M00001|"),
              "20240300|03600000091|M00001|6011101||9411001|PEN|||01|F001|123|10/03/2024|10/03/2024|10/03/2024|"
              "Compra mercaderia||100.00|0.00||1|");
    EXPECT_EQ(buscar(a, "20240300|03700000092|M00001|"),
              "20240300|03700000092|M00001|1212101|||PEN|6|" + std::string(contable::kCliente) +
                  "|01|F001|77|10/03/2024|10/03/2024|10/03/2024|Venta||236.00|0.00|140100&20240300&03700000092&M00001|1|");
    // With the cost-centre fields: the expense account's Nro_Al, then three empty fields.
    EXPECT_EQ(buscar(b, "20240300|03600000091|M00001|"), buscar(a, "20240300|03600000091|M00001|") + "12||||");
    EXPECT_EQ(buscar(b, "20240300|03600000091|M00002|"), buscar(a, "20240300|03600000091|M00002|") + "||||");

    const fs::path l52 = Archivo("52.txt"), l61 = Archivo("61.txt");
    Escribir(gen, l52, false, GenerarDiario::kLibroDiario52);
    Escribir(gen, l61, false, GenerarDiario::kLibroMayor61);
    EXPECT_EQ(files::LeerArchivo(l52), files::LeerArchivo(sin));
    VORLAN_SIN_REGLAS_PLE();
    EXPECT_EQ(Faltas("050100", sin, 2024, 3), std::vector<std::string>{});
    EXPECT_EQ(Faltas("050100", con, 2024, 3), std::vector<std::string>{});
    EXPECT_EQ(Faltas("050200", l52, 2024, 3), std::vector<std::string>{});
    EXPECT_EQ(Faltas("060100", l61, 2024, 3), std::vector<std::string>{});
}

TEST_F(Diario, ElArregloIgualAlArchivoYLaCargaDevuelveElMismoLibro) {
    Compra();
    const std::int64_t n = gen.PrepararAnalisisResumen(tabla);
    grid::XArrayDB a;
    a.ReDim(static_cast<std::int32_t>(n), 22);
    EXPECT_EQ(gen.ImprimirDiario51({}, a, tabla).registros, 0);
    EXPECT_EQ(a.Value(0, 0).toText(), "000001");
    EXPECT_EQ(a.Value(static_cast<std::int32_t>(n) - 1, 0).toText(), (n < 1000000 ? std::string(6 - std::to_string(n).size(), '0') : "") + std::to_string(n));
    const fs::path archivo = Archivo("archivo.txt"), arreglo = Archivo("arreglo.txt"), otra = Archivo("otra.txt");
    Escribir(gen, archivo);
    EXPECT_EQ(gen.ImprimirDesdeArray(arreglo, a).registros, n);
    EXPECT_EQ(files::LeerArchivo(arreglo), files::LeerArchivo(archivo));
    // Loaded back (column 0 the last field, the state) and written again: the same bytes.
    grid::XArrayDB cargado;
    cargado.ReDim(0, 22);
    EXPECT_EQ(gen.LoadFileTxt(archivo, cargado), n);
    EXPECT_EQ(cargado.Value(0, 0).toText(), "1");
    gen.ImprimirDesdeArray(otra, cargado);
    EXPECT_EQ(files::LeerArchivo(otra), files::LeerArchivo(archivo));
    // Only the corrections: none in a book of the period.
    EXPECT_EQ(gen.ImprimirDesdeArray(otra, a, 1).registros, 0);
    EXPECT_EQ(files::LeerArchivo(otra), "");

    // An array too small is refused before a cell is written.
    grid::XArrayDB chico;
    chico.ReDim(static_cast<std::int32_t>(n) - 1, 22);
    EXPECT_THROW(gen.ImprimirDiario51({}, chico, tabla), std::out_of_range);
    EXPECT_TRUE(chico.Value(0, 1).toText().empty());
    grid::XArrayDB angosto;
    angosto.ReDim(static_cast<std::int32_t>(n), 22);
    EXPECT_THROW(gen.ImprimirDiario51({}, angosto, tabla, true), std::out_of_range);
}

// The writer's fields from the work table's values as they may stand there (the window's grid
// edits them): amounts negative, below a sol and past the cent, a correlative without Orden or
// negative, dates with a time, the system's empty date and none, a line's period missing, of the
// opening or of the closing, the retention reference blank or set, the currency with blanks.
// Each case changes the sale's first line, written into the array, record after record the same
// row reused, so that a field the case leaves empty must come out empty.
TEST_F(Diario, LosCamposDelEscritorDesdeLosValoresDeLaTabla) {
    const auto Ceros6 = [](std::int64_t n) {
        const std::string t = std::to_string(n);
        return std::string(t.size() < 6 ? 6 - t.size() : 0, '0') + t;
    };
    const db::Date f = *db::Date::make(2024, 3, 10);
    Agregar("04", Linea{.tipo = "700", .numero = "000501", .cuenta = "1212101", .debe = "10", .tipoDoc = "01", .serie = "F1",
                        .numeroDoc = "5"}, f);
    Agregar("04", Linea{.tipo = "700", .numero = "000501", .orden = 2, .cuenta = "7011101", .haber = "10", .tipoDoc = "01",
                        .serie = "F1", .numeroDoc = "5"}, f);
    struct Caso {
        const char* cambio;   // the SET list for the line
        int campo;
        const char* esperado;
    };
    const std::vector<Caso> casos = {
        {"DebeMN = -123400", 18, "-12.34"},
        {"DebeMN = -100", 18, "-0.01"},
        {"DebeMN = 0", 18, "0.00"},
        {"DebeMN = 123456", 18, "12.35"},
        {"HaberMN = 1234567800", 19, "123456.78"},
        {"ORDEN = NULL", 3, "M00000"},
        {"ORDEN = -3", 3, "M-00003"},
        {"ORDEN = 123456", 3, "M123456"},
        {"Fecha_Documento = '2024-03-09 00:00:00'", 13, "09/03/2024"},
        {"Fecha_Documento = '2024-03-08T00:00:00'", 13, "08/03/2024"},
        {"Fecha_Documento = '1980-01-01 00:00:00'", 13, ""},
        {"Fecha_Documento = NULL", 13, ""},
        {"Mes = NULL", 3, "M00001"},
        {"Mes = '01'", 3, "A00001"},
        {"Mes = ' 14 '", 3, "C00001"},
        {"Mes = 'xx'", 3, "M00001"},
        {"NDetraccion = '  ', Contrato = 'R1'", 20, "  R1"},
        {"NDetraccion = '140100&20240300&', Contrato = 'M00001'", 20, "140100&20240300&03700000501&M00001"},
        {"NDetraccion = NULL, Contrato = NULL", 20, ""},
        {"Moneda = ' N '", 7, "PEN"},
        {"Moneda = 'E'", 7, "USD"},
        {"Cuenta = '  1212101  '", 4, "1212101"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cambio);
        const std::int64_t n = gen.PrepararAnalisisResumen(tabla);
        const std::int64_t cadena = s.BaseTrabajo.scalar("SELECT MIN(Chain) FROM " + db::quoteName(tabla) +
                                                         " WHERE TipoNumero = '700000501'")->toInt();
        ASSERT_GT(cadena, 0);
        s.BaseTrabajo.execute("UPDATE " + db::quoteName(tabla) + " SET " + c.cambio + " WHERE Chain = ?1",
                              {db::Value(cadena)});
        grid::XArrayDB a;
        a.ReDim(static_cast<std::int32_t>(n), 26);
        gen.ImprimirDiario51({}, a, tabla, true);
        const auto fila = static_cast<std::int32_t>(cadena - 1);   // the rows in the book's order
        EXPECT_EQ(a.Value(fila, 0).toText(), Ceros6(cadena));
        EXPECT_EQ(a.Value(fila, c.campo).toText(), c.esperado);
        // The next line keeps its own values.
        EXPECT_EQ(a.Value(fila + 1, 3).toText(), "M00002");
        EXPECT_EQ(a.Value(fila + 1, 19).toText(), "10.00");
        EXPECT_EQ(a.Value(fila + 1, 13).toText(), "10/03/2024");
    }
}

TEST_F(Diario, UnaLineaSinBarraFinalConservaSuUltimoCampo) {
    const fs::path archivo = Archivo("cargar.txt");
    files::EscribirArchivo(archivo, "20240300|x|M00001|\r\n20240300|y\r\n");
    grid::XArrayDB a;
    a.ReDim(0, 22);
    EXPECT_EQ(gen.LoadFileTxt(archivo, a), 2);
    EXPECT_EQ(a.Value(1, 2).toText(), "y");
    EXPECT_EQ(a.Value(1, 0).toText(), "y");
    EXPECT_EQ(gen.LoadFileTxt({}, a), 0);
    EXPECT_EQ(a.Count(1), 2);
}

TEST_F(Diario, LasLineasDeCentroDeCostoSonLasDelDiarioImpreso) {
    Compra();
    gen.PrepararAnalisisResumen(tabla);
    // The printed journal's lines of the same month: a copy of the period with the shared lines.
    auto& e = s.BaseEmpresa;
    db::TableDef def = e.tableDef("Tr042024");
    def.name = "ZCopiaImpresa";
    def.indexes.clear();
    for (auto& f : def.fields) f.counter = false;
    e.createTable(def);
    e.execute("INSERT INTO ZCopiaImpresa SELECT * FROM Tr042024");
    EXPECT_GT(common::AgregarLineasCentroCosto(e, "ZCopiaImpresa", s.NivelesCuenta.LongitudCuenta, true), 0);
    const auto filas = [](db::Database& b, const std::string& t) {
        std::multiset<std::string> r;
        auto q = b.prepare("SELECT Registro, Cuenta, Centro_de_Costo, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME, MesPro FROM " +
                           db::quoteName(t));
        while (q.step()) {
            std::string x;
            for (int i = 0; i < q.columnCount(); ++i) x += q.columnText(i) + "|";
            r.insert(x);
        }
        return r;
    };
    EXPECT_EQ(filas(s.BaseTrabajo, tabla), filas(e, "ZCopiaImpresa"));
}

TEST_F(Diario, LasSumasDelLibroSonLasDelMesMasLasDeCentrosDeCosto) {
    Compra();
    const std::int64_t n = gen.PrepararAnalisisResumen(tabla);
    const fs::path archivo = Archivo("sumas.txt");
    Escribir(gen, archivo);
    db::Currency debe, haber;
    for (const auto& l : Lineas(archivo)) {
        const auto c = Campos(l);
        ASSERT_EQ(c.size(), 21u) << l;
        debe += pesos(c[17].c_str());
        haber += pesos(c[18].c_str());
    }
    auto& e = s.BaseEmpresa;
    auto q = e.prepare("SELECT SUM(DebeMN), (SELECT SUM(DebeMN + HaberMN) FROM Tr042024 WHERE TRIM(Centro_de_Costo) <> ''),"
                       " COUNT(*), (SELECT COUNT(*) FROM Tr042024 WHERE TRIM(Centro_de_Costo) <> '') FROM Tr042024");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(debe, q.columnCurrency(0) + q.columnCurrency(1));
    EXPECT_EQ(haber, debe);
    EXPECT_EQ(n, q.columnInt(2) + 2 * q.columnInt(3));
}

// The exchange-difference line of the closing carries no due date: the system's empty date
// (01/01/1980) is written as an empty field, not as a date.
TEST_F(Diario, LaFechaVaciaSeEscribeVacia) {
    const db::Date f = *db::Date::make(2024, 3, 31);
    Agregar("04", Linea{.tipo = "800", .numero = "000001", .orden = 1, .cuenta = "7761101", .haber = "5"}, f);
    Agregar("04", Linea{.tipo = "800", .numero = "000001", .orden = 2, .cuenta = "1041101", .debe = "5"}, f);
    s.BaseEmpresa.execute("UPDATE Tr042024 SET Vencimiento = ?1 WHERE TipoNumero = '800000001' AND Orden = 1",
                          {db::Value(db::Date())});
    gen.PrepararAnalisisResumen(tabla);
    const fs::path archivo = Archivo("vacia.txt");
    Escribir(gen, archivo);
    std::map<std::string, std::string> vencimientos;
    for (const auto& l : Lineas(archivo)) {
        const auto c = Campos(l);
        if (c[1] == "03800000001") vencimientos[c[2]] = c[13];
    }
    EXPECT_EQ(vencimientos, (std::map<std::string, std::string>{{"M00001", ""}, {"M00002", "31/03/2024"}}));
}

TEST_F(Diario, ReglasDeDocumentosYRetenedores) {
    struct Caso {
        const char* tipo;
        const char* serie;
        const char* numero;
        const char* tipoLibro;
        const char* serieLibro;
        const char* numeroLibro;
    };
    const std::vector<Caso> casos = {
        {"39", "A1", "5", "00", "A1", "5"},     {"57", "", "", "00", "", "0"},        {"99", "", "-", "00", "", "0"},
        {"91", "B2", "7", "91", "B2", "7"},     {"05", "", "8", "05", "", "8"},       {"", "", "", "00", "", "0"},
        {"22", "X", "1-23", "22", "0820", "123"}, {"10", "", "9", "10", "1683", "9"}, {"55", "", "", "00", "-", "0"},
        {"55", "S1", "4", "55", "S1", "4"},
    };
    const db::Date f = *db::Date::make(2024, 3, 12);
    int orden = 0;
    for (const Caso& c : casos) {
        Linea l{.tipo = "005", .numero = "000009", .orden = ++orden, .debe = "1", .tipoDoc = c.tipo, .serie = c.serie,
                .numeroDoc = c.numero};
        Agregar("04", l, f);
    }
    // Holders: a purchase line on 42 with OrdenId 7, one on 60 with OrdenId 0 (then its order).
    Agregar("04", Linea{.tipo = "601", .numero = "000003", .orden = 1, .cuenta = "4212101", .haber = "10", .auxiliar = kRuc,
                        .ordenId = 7}, f);
    Agregar("04", Linea{.tipo = "601", .numero = "000003", .orden = 2, .cuenta = "6011101", .debe = "10", .auxiliar = "X9",
                        .ordenId = 0}, f);
    Agregar("04", Linea{.tipo = "601", .numero = "000003", .orden = 3, .cuenta = "4011101", .debe = "0", .ordenId = 0}, f);
    gen.PrepararAnalisisResumen(tabla);

    auto q = s.BaseTrabajo.prepare("SELECT Tipo_Documento, Serie_Documento, Numero_Documento FROM " + db::quoteName(tabla) +
                                   " WHERE TipoNumero = '005000009' ORDER BY Chain");
    for (const Caso& c : casos) {
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.columnText(0) + "|" + q.columnText(1) + "|" + q.columnText(2),
                  std::string(c.tipoLibro) + "|" + c.serieLibro + "|" + c.numeroLibro)
            << "tipo " << c.tipo << " serie " << c.serie << " numero " << c.numero;
    }
    auto h = s.BaseTrabajo.prepare("SELECT Cuenta, NDetraccion, Contrato, Destino, Numero_Referencia, OrdenId FROM " +
                                   db::quoteName(tabla) + " WHERE TipoNumero = '601000003' ORDER BY Chain");
    std::vector<std::string> r;
    while (h.step()) {
        std::string x;
        for (int i = 0; i < 6; ++i) x += db::text::trim(h.columnText(i)) + "|";
        r.push_back(x);
    }
    // The supplier line marks the document: its Orden (1), not its OrdenId, names the register record.
    EXPECT_EQ(r, (std::vector<std::string>{"6011101|||||2|", "4011101|||||3|",
                                           "4212101|080100&20240300&|M00001|6|20131312955|7|"}));
}

// The register reference of field 20 names each document by the Orden its register gives it, as
// the grouping of the period's lines by voucher, document type and trimmed series and number
// finds it (the marking line's, else the document's first): checked against that grouping, line
// by line, on awkward documents: series and numbers apart only by blanks, two documents in one
// voucher, a credit note whose type carries a trailing blank, a document without a marking line,
// a sale without type, series or number, the same voucher and document in the opening period
// and in January, a cost-centre line and its counter line, and a voucher of no register.
TEST_F(Diario, LaReferenciaDelRegistroEsLaDelAgrupamientoDeSusDocumentos) {
    const db::Date f = *db::Date::make(2024, 1, 20);
    const auto linea = [](const char* tipo, const char* numero, int orden, const char* cuenta, const char* debe,
                          const char* haber, const char* tipoDoc, const char* serie, const char* numeroDoc,
                          const char* detalle) {
        return Linea{.tipo = tipo, .numero = numero, .orden = orden, .cuenta = cuenta, .debe = debe, .haber = haber,
                     .auxiliar = kRuc, .tipoDoc = tipoDoc, .serie = serie, .numeroDoc = numeroDoc, .detalle = detalle};
    };
    Linea gasto = linea("600", "000101", 1, "6011101", "100", "0", "01", "F001 ", " 5", "L1");
    gasto.cc = "9411001";
    for (const Linea& l : {gasto, linea("600", "000101", 2, "4011101", "18", "0", "01", "F001", "5", "L2"),
                           linea("600", "000101", 3, "4212101", "0", "118", "01", "F001", "5 ", "L3"),
                           linea("600", "000101", 4, "4212101", "0", "50", "01", "F001", "6", "L4"),
                           linea("600", "000101", 5, "6011101", "50", "0", "01", "F001", "6", "L5"),
                           linea("600", "000101", 6, "4212101", "20", "0", "07 ", "F001", "9", "L6"),
                           linea("600", "000101", 7, "6011101", "0", "20", "07 ", "F001", "9", "L7"),
                           linea("600", "000101", 8, "4212101", "5", "0", "01", "F009", "1", "L8"),
                           linea("600", "000101", 9, "6011101", "0", "5", "01", "F009", "1", "L9"),
                           linea("700", "000102", 1, "7011101", "0", "200", "01", "F002", "77", "V1"),
                           linea("700", "000102", 2, "1212101", "236", "0", "01", "F002", "77", "V2"),
                           linea("700", "000102", 3, "4011101", "0", "36", "01", "F002", "77", "V3"),
                           linea("700", "000103", 1, "7011101", "0", "10", "01", "", "", "V4"),
                           linea("700", "000103", 2, "1212101", "10", "0", "01", "", "", "V5"),
                           linea("005", "000104", 1, "4212101", "0", "3", "01", "F001", "5", "X1"),
                           linea("005", "000104", 2, "1041101", "3", "0", "01", "F001", "5", "X2")})
        Agregar("02", l, f);
    s.BaseEmpresa.execute("UPDATE Tr022024 SET Tipo_Documento = NULL, Serie_Documento = NULL, Numero_Documento = NULL "
                          "WHERE TipoNumero = '700000103'");
    Agregar("01", linea("600", "000101", 1, "6011101", "7", "0", "01", "F001", "5", "O1"), f);
    Agregar("01", linea("600", "000101", 2, "4212101", "0", "7", "01", "F001", "5", "O2"), f);

    // The reference: each line's document by the grouping of its period's lines (the company's
    // own lines of the month, of other vouchers, are left aside).
    std::map<std::string, std::string> referencia;   // by Detalle: the correlative of the record
    for (const auto& [periodo, letra] : {std::pair{"01", "A"}, std::pair{"02", "M"}}) {
        const std::string tr = db::quoteName("Tr" + std::string(periodo) + "2024");
        auto q = s.BaseEmpresa.prepare(
            "SELECT t.Detalle, printf('%05d', COALESCE((SELECT d.Orden FROM (SELECT TRIM(COALESCE(TipoNumero, '')) AS "
            "TipoNumero, COALESCE(Tipo_Documento, '') AS Tipo, TRIM(COALESCE(Serie_Documento, '')) AS Serie, "
            "TRIM(COALESCE(Numero_Documento, '')) AS Numero, COALESCE(MAX(CASE WHEN (SUBSTR(Tipo, 1, 1) = '6' AND "
            "SUBSTR(Cuenta, 1, 2) IN ('42', '43', '46', '16') AND ((COALESCE(Tipo_Documento, '') <> '07' AND Haber > 0) "
            "OR (Tipo_Documento = '07' AND Debe > 0))) OR (SUBSTR(Tipo, 1, 1) = '7' AND SUBSTR(Cuenta, 1, 2) IN ('12', "
            "'13', '16', '33') AND ((COALESCE(Tipo_Documento, '') <> '07' AND Debe > 0) OR (Tipo_Documento = '07' AND "
            "Haber > 0))) THEN ORDEN END), MIN(ORDEN)) AS Orden FROM " + tr +
            " WHERE SUBSTR(Tipo, 1, 1) IN ('6', '7') GROUP BY 1, 2, 3, 4) d WHERE d.TipoNumero = "
            "TRIM(COALESCE(t.TipoNumero, '')) AND d.Tipo = COALESCE(t.Tipo_Documento, '') AND d.Serie = "
            "TRIM(COALESCE(t.Serie_Documento, '')) AND d.Numero = TRIM(COALESCE(t.Numero_Documento, ''))), t.ORDEN, 0)) "
            "FROM " + tr + " t");
        while (q.step())
            if (q.columnText(0) != "Asiento de prueba") referencia[q.columnText(0)] = letra + q.columnText(1);
    }
    // What the grouping gives, told plainly: the supplier line on the credit side marks its
    // document (3 and 4), the credit note's debit line (6), a document without a marking line
    // takes its first (8); the sale by its receivable line (2), also without type or number (2);
    // the opening period's document is its own (2, not January's 3).
    EXPECT_EQ(referencia["L1"], "M00003");
    EXPECT_EQ(referencia["L6"], "M00006");
    EXPECT_EQ(referencia["L8"], "M00008");
    EXPECT_EQ(referencia["V1"], "M00002");
    EXPECT_EQ(referencia["V4"], "M00002");
    EXPECT_EQ(referencia["O2"], "A00002");

    GenerarDiario enero;
    Configurar(enero, "02");
    const std::string libros = s.GestorBases->FileTemp(s.BaseTrabajo);
    enero.PrepararAnalisisResumen(tabla);
    enero.PrepararLibros(libros);
    for (const std::string& t : {tabla, libros}) {
        SCOPED_TRACE(t);
        std::multimap<std::string, std::string> contratos;   // by Detalle: the reference held
        auto q = s.BaseTrabajo.prepare("SELECT Detalle, Cuenta, Contrato FROM " + db::quoteName(t) + " ORDER BY Chain");
        while (q.step()) {
            const std::string detalle = q.columnText(0), contrato = q.columnText(2);
            if (contrato.empty() || detalle == "Asiento de prueba") continue;
            EXPECT_EQ(contrato, referencia[detalle]) << detalle << " " << q.columnText(1);
            contratos.emplace(detalle, contrato);
        }
        // The sale's lines and the purchase's lines on 42, not the expense, its cost-centre rows
        // or the voucher of no register.
        std::vector<std::string> conReferencia;
        for (const auto& [detalle, contrato] : contratos) conReferencia.push_back(detalle);
        EXPECT_EQ(conReferencia, (std::vector<std::string>{"L3", "L4", "L6", "L8", "O2", "V1", "V2", "V3", "V4", "V5"}));
    }
}

// The books' work table (only the columns the book writer and the journal window read) is the
// whole table's, row for row, on awkward lines: a voucher in both periods of January (the opening
// and the month), lines without an auxiliary (NULL, blank), an auxiliary code held twice in the
// auxiliaries table (case and trailing blanks apart: the first record counts, whatever the case
// the line writes), one the table lacks, a cost-centre line, a document type NULL, a purchase of
// a document dated months before; and the three books written from either table are the same.
TEST_F(Diario, LaTablaDeLosLibrosEsLaCompletaConSusColumnas) {
    auto& e = s.BaseEmpresa;
    e.execute("INSERT INTO Au2024 (Auxiliar, Nombre, Tipo_Documento, RUC) VALUES ('Prov1', 'PRIMERO', '000006', "
              "' " + std::string(kRuc) + " '), ('PROV1 ', 'SEGUNDO', '000001', '10203040')");
    const db::Date f = *db::Date::make(2024, 1, 15);
    const db::Date antigua = *db::Date::make(2023, 10, 3);
    Linea a{.tipo = "005", .numero = "990050", .debe = "10", .tipoDoc = "01", .serie = "F1", .numeroDoc = "5"};
    Linea b = a;
    b.orden = 2, b.cuenta = "7011101", b.debe = "0", b.haber = "10", b.auxiliar = "prov1";
    Agregar("01", a, f);
    Agregar("01", b, f);
    Linea c = a;
    c.orden = 3, c.auxiliar = "   ";
    Linea d = b;
    d.orden = 4, d.auxiliar = "NOESTA";
    for (const Linea* l : {&c, &d}) Agregar("02", *l, f);
    Linea g{.tipo = "600", .numero = "990051", .cuenta = "6011101", .debe = "100", .auxiliar = "PROV1  ", .tipoDoc = "01",
            .serie = "F002", .numeroDoc = "77", .cc = "9411001"};
    Linea h = g;
    h.orden = 2, h.cuenta = "4212101", h.debe = "0", h.haber = "100", h.cc = "";
    Agregar("02", g, antigua);
    Agregar("02", h, antigua);
    Agregar("02", Linea{.tipo = "005", .numero = "990052", .debe = "1", .auxiliar = "Prov1"}, f);
    e.execute("UPDATE Tr022024 SET Auxiliar = NULL, Tipo_Documento = NULL WHERE TipoNumero = '005990052'");

    GenerarDiario enero;
    Configurar(enero, "02");
    const std::string libros = s.GestorBases->FileTemp(s.BaseTrabajo);
    const std::int64_t n = enero.PrepararAnalisisResumen(tabla);
    ASSERT_EQ(enero.PrepararLibros(libros), n);
    ASSERT_GE(n, 9);

    // Every column of the books' table, as the whole table holds it.
    auto& w = s.BaseTrabajo;
    std::string columnas;
    for (const auto& campo : w.tableDef(libros).fields) columnas += (columnas.empty() ? "" : ", ") + db::quoteName(campo.name);
    EXPECT_LT(w.tableDef(libros).fields.size(), w.tableDef(tabla).fields.size());
    const auto filas = [&](const std::string& t) {
        std::vector<std::string> r;
        auto q = w.prepare("SELECT " + columnas + " FROM " + db::quoteName(t) + " ORDER BY Chain");
        while (q.step()) {
            std::string x;
            for (int i = 0; i < q.columnCount(); ++i) x += (q.isNull(i) ? "<null>" : q.columnText(i)) + "|";
            r.push_back(x);
        }
        return r;
    };
    EXPECT_EQ(filas(libros), filas(tabla));

    // The issuer of each line, as the auxiliaries table answers for its code line by line.
    std::map<std::string, std::string> emisores;
    auto q = w.prepare("SELECT TipoNumero, Orden, Cuenta, Destino, Numero_Referencia FROM " + db::quoteName(tabla) +
                       " WHERE TipoNumero IN ('005990050', '005990052', '600990051') ORDER BY Chain");
    while (q.step())
        emisores[db::text::trim(q.columnText(0)) + ":" + db::text::trim(q.columnText(2)) + ":" + q.columnText(1)] =
            q.columnText(3) + "|" + q.columnText(4);
    const std::map<std::string, std::string> esperados = {
        {"005990050:1041101:1", "|"},           {"005990050:7011101:2", "6|20131312955"},
        {"005990050:1041101:3", "|"},           {"005990050:7011101:4", "|"},
        {"005990052:1041101:1", "|"},           {"600990051:6011101:1", "6|20131312955"},
        {"600990051:4212101:2", "6|20131312955"}, {"600990051:7911101:3", "6|20131312955"},
        {"600990051:9411001:4", "6|20131312955"},
    };
    EXPECT_EQ(emisores, esperados);
    // The line without a document type is of type "00", number "0".
    EXPECT_EQ(w.scalar("SELECT Tipo_Documento || '|' || Numero_Documento FROM " + db::quoteName(libros) +
                       " WHERE TipoNumero = '005990052'")->toText(), "00|1");

    for (const char* libro : {GenerarDiario::kLibroDiario51, GenerarDiario::kLibroDiario52, GenerarDiario::kLibroMayor61}) {
        SCOPED_TRACE(libro);
        grid::XArrayDB sinUso;
        const fs::path completo = Archivo("completo.txt"), reducido = Archivo("reducido.txt");
        const bool cc = std::string(libro) == GenerarDiario::kLibroDiario51;
        enero.ImprimirDiario51(completo, sinUso, tabla, cc, libro);
        enero.ImprimirDiario51(reducido, sinUso, libros, cc, libro);
        EXPECT_EQ(Lineas(reducido).size(), static_cast<std::size_t>(n));
        EXPECT_EQ(files::LeerArchivo(reducido), files::LeerArchivo(completo));
    }
}

TEST_F(Diario, ElCuadreAbsorbeHastaUnSolAlFinal) {
    struct Caso {
        const char* nombre;
        std::vector<Linea> lineas;
        std::vector<std::string> esperado;
    };
    const std::vector<Caso> casos = {
        {"haber al final",
         {{.orden = 1, .cuenta = "1041101", .debe = "1000.00"}, {.orden = 2, .cuenta = "7011101", .haber = "1000.40"}},
         {"1041101:1:1000.00:0.00", "7011101:2:0.00:1000.00"}},
        {"debe al final",
         {{.orden = 1, .cuenta = "7011101", .haber = "1000.40"}, {.orden = 2, .cuenta = "1041101", .debe = "1000.00"}},
         {"7011101:1:0.00:1000.40", "1041101:2:1000.40:0.00"}},
        {"más de un sol",
         {{.orden = 1, .cuenta = "1041101", .debe = "1000.00"}, {.orden = 2, .cuenta = "7011101", .haber = "1001.50"}},
         {"1041101:1:1000.00:0.00", "7011101:2:0.00:1001.50"}},
        {"una sola fila", {{.orden = 1, .cuenta = "1041101", .debe = "0.40"}}, {"1041101:1:0.40:0.00"}},
    };
    const db::Date f = *db::Date::make(2024, 8, 5);
    const std::string libros = s.GestorBases->FileTemp(s.BaseTrabajo);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        contable::TablaLineas(s.BaseEmpresa, "09", "2024");
        s.BaseEmpresa.execute("DELETE FROM Tr092024");
        for (const Linea& l : c.lineas) Agregar("09", l, f);
        GenerarDiario g;
        Configurar(g, "09");
        EXPECT_EQ(g.PrepararAnalisisResumen(tabla), static_cast<std::int64_t>(c.lineas.size()));
        EXPECT_EQ(Filas("005000001"), c.esperado);
        // The books' table, keyed by Chain, is balanced on the same last line.
        EXPECT_EQ(g.PrepararLibros(libros), static_cast<std::int64_t>(c.lineas.size()));
        EXPECT_EQ(Filas("005000001", libros), c.esperado);
    }
}

TEST_F(Diario, AperturaEnEneroConAYCierreEnDiciembreConC) {
    Agregar("14", Linea{.tipo = "005", .numero = "000099", .cuenta = "5911101", .haber = "10"}, *db::Date::make(2024, 12, 31));
    Agregar("14", Linea{.tipo = "005", .numero = "000099", .orden = 2, .cuenta = "8911101", .debe = "10"},
            *db::Date::make(2024, 12, 31));
    GenerarDiario cierre, enero;
    Configurar(cierre, "14");
    Configurar(enero, "02");
    const std::string t2 = s.GestorBases->FileTemp(s.BaseTrabajo);
    EXPECT_EQ(cierre.PrepararAnalisisResumen(tabla), 2);
    const std::int64_t n = enero.PrepararAnalisisResumen(t2);
    const auto contar = [&](const std::string& t, const char* mes) {
        return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(t) + " WHERE Mes = ?1", {db::Value(mes)})->toInt();
    };
    // January's book holds the opening period's lines and January's.
    EXPECT_GT(contar(t2, "01"), 0);
    EXPECT_GT(contar(t2, "02"), 0);
    EXPECT_EQ(n, contar(t2, "01") + contar(t2, "02"));
    const fs::path dic = Archivo("dic.txt"), ene = Archivo("ene.txt");
    grid::XArrayDB sinUso;
    cierre.ImprimirDiario51(dic, sinUso, tabla);
    enero.ImprimirDiario51(ene, sinUso, t2);
    const auto d = Lineas(dic);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_TRUE(d[0].starts_with("20241200|12005000099|C00001|")) << d[0];
    const auto e = Lineas(ene);
    EXPECT_TRUE(std::any_of(e.begin(), e.end(), [](const std::string& l) { return l.starts_with("20240100|") && Campos(l)[2].starts_with("A"); }));
    EXPECT_TRUE(std::any_of(e.begin(), e.end(), [](const std::string& l) { return Campos(l)[2].starts_with("M"); }));
    EXPECT_TRUE(std::all_of(e.begin(), e.end(), [](const std::string& l) { return l.starts_with("20240100|"); }));
    VORLAN_SIN_REGLAS_PLE();
    EXPECT_EQ(Faltas("050100", dic, 2024, 12), std::vector<std::string>{});
    EXPECT_EQ(Faltas("050100", ene, 2024, 1), std::vector<std::string>{});
}

TEST_F(Diario, UnaFallaAMitadDejaLaBaseDeTrabajoComoEstaba) {
    Compra();
    auto& w = s.BaseTrabajo;
    w.execute("CREATE TABLE " + db::quoteName(tabla) + " (Marca TEXT)");
    w.execute("INSERT INTO " + db::quoteName(tabla) + " VALUES ('anterior')");
    const auto tablas = w.tableNames();
    const auto temporales = [&](db::Database& d) {
        std::vector<std::string> t;
        auto q = d.prepare("SELECT name FROM temp.sqlite_master WHERE type = 'table' ORDER BY name");
        while (q.step()) t.push_back(q.columnText(0));
        return t;
    };
    // At the first step (the month's copies and the lines gathered in the company connection's
    // temporary tables, the work table not yet replaced) and at the end (the work table replaced,
    // the transaction open, the month's copies still there).
    struct Caso {
        double en;
        std::vector<std::string> temporalesAlFallar;
    };
    for (const Caso& c : {Caso{25, {"DiarioAuxiliares", "DiarioLineas", "DiarioTipos", "DiarioTr04"}},
                          Caso{100, {"DiarioAuxiliares", "DiarioTipos", "DiarioTr04"}}}) {
        SCOPED_TRACE(c.en);
        ventana.llamadas.clear();
        ventana.fallarEn = c.en;
        std::optional<std::vector<std::string>> vistas;
        ventana.alFallar = [&](double) { vistas = temporales(s.BaseEmpresa); };
        EXPECT_THROW(gen.PrepararAnalisisResumen(tabla), std::runtime_error);
        ASSERT_TRUE(vistas.has_value());
        EXPECT_EQ(*vistas, c.temporalesAlFallar);
        EXPECT_EQ(temporales(s.BaseEmpresa), std::vector<std::string>{});
        EXPECT_EQ(temporales(w), std::vector<std::string>{});
        EXPECT_EQ(w.tableNames(), tablas);
        EXPECT_EQ(w.scalar("SELECT group_concat(Marca) FROM " + db::quoteName(tabla))->toText(), "anterior");
        ASSERT_FALSE(ventana.llamadas.empty());
        EXPECT_EQ(ventana.llamadas.front(), "mostrar");
        EXPECT_EQ(ventana.llamadas.back(), "ocultar");
        EXPECT_TRUE(ventana.relojVisto);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The company connection is left without the work database attached: a new build works.
    ventana.fallarEn = -1;
    const std::int64_t n = gen.PrepararAnalisisResumen(tabla);
    EXPECT_GT(n, 0);
    EXPECT_EQ(w.tableNames(), tablas);
    EXPECT_EQ(w.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla))->toInt(), n);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Diario, NingunaCopiaDelMesQuedaDespuesDelLibroYConUnaLecturaAbiertaElLibroFallaSinDejarla) {
    Compra();
    ASSERT_GT(gen.PrepararLibros(tabla), 0);
    EXPECT_EQ(contable::TablasTemporales(s.BaseEmpresa), std::vector<std::string>{});
    // Another statement of the connection reading: a copy could not be dropped, so none is made.
    auto abierta = s.BaseEmpresa.prepare("SELECT Cuenta FROM Tr042024");
    ASSERT_TRUE(abierta.step());
    for (bool libros : {true, false}) {
        EXPECT_THROW(libros ? gen.PrepararLibros(tabla) : gen.PrepararAnalisisResumen(tabla), db::DbError);
        EXPECT_EQ(contable::TablasTemporales(s.BaseEmpresa), std::vector<std::string>{});
    }
    abierta.reset();
    EXPECT_GT(gen.PrepararAnalisisResumen(tabla), 0);
    EXPECT_EQ(contable::TablasTemporales(s.BaseEmpresa), std::vector<std::string>{});
}

TEST_F(Diario, UnPeriodoSinLineasDaUnaTablaYUnLibroVacios) {
    contable::TablaLineas(s.BaseEmpresa, "08", "2024");
    GenerarDiario g;
    Configurar(g, "08");
    EXPECT_EQ(g.PrepararAnalisisResumen(tabla), 0);
    EXPECT_TRUE(s.BaseTrabajo.hasTable(tabla));
    const fs::path archivo = Archivo("vacio.txt");
    grid::XArrayDB a;
    EXPECT_EQ(g.ImprimirDiario51(archivo, a, tabla).registros, 0);
    EXPECT_EQ(files::LeerArchivo(archivo), "");
    EXPECT_EQ(g.ImprimirDiario51({}, a, tabla).registros, 0);
}

TEST_F(Diario, ErroresDeSesionYTablasQueFaltan) {
    GenerarDiario g;
    EXPECT_THROW(g.PrepararAnalisisResumen(tabla), std::logic_error);
    Configurar(g, "04");
    EXPECT_THROW(g.tiLongCta("siete"), std::invalid_argument);
    EXPECT_EQ(g.LongitudCuenta(), s.NivelesCuenta.LongitudCuenta);
    g.tiLongCta("7");
    EXPECT_EQ(g.LongitudCuenta(), 7);
    EXPECT_THROW(g.PrepararAnalisisResumen("x'; DROP TABLE Au2024; --"), std::invalid_argument);
    g.tcMesPro("15");
    EXPECT_THROW(g.PrepararAnalisisResumen(tabla), std::invalid_argument);
    // A period without its table (a year whose months were not created) fails and builds nothing.
    g.tcAnoPro("2031");
    g.tcMesPro("04");
    EXPECT_THROW(g.PrepararAnalisisResumen(tabla), db::DbError);
    EXPECT_FALSE(s.BaseTrabajo.hasTable(tabla));
    grid::XArrayDB a;
    EXPECT_THROW(gen.ImprimirDiario51(Archivo("x.txt"), a, "NoExiste"), db::DbError);
    EXPECT_FALSE(fs::exists(Archivo("x.txt")));
}

TEST_F(Diario, UnLibroConUnValorInvalidoNoSeEscribe) {
    Agregar("04", Linea{.tipo = "005", .numero = "000007", .debe = "5", .tipoDoc = "01", .numeroDoc = "", .detalle = ""},
            *db::Date::make(2024, 3, 9));
    gen.PrepararAnalisisResumen(tabla);
    // Refused with nothing under the book's name, or with the book written before kept as it was.
    for (const bool habiaLibro : {false, true}) {
        SCOPED_TRACE(habiaLibro ? "an earlier book" : "no earlier book");
        const fs::path archivo = Archivo("invalido.txt");
        fs::remove(archivo);
        if (habiaLibro) files::EscribirArchivo(archivo, "libro anterior\r\n");
        try {
            Escribir(gen, archivo);
            ADD_FAILURE() << "a book with a document without number was written";
        } catch (const common::ple::LibroNoValido& e) {
            const auto entradas = e.Entradas();
            ASSERT_EQ(entradas.size(), 2u);
            EXPECT_NE(entradas[0].find("Voucher 005000007"), std::string::npos) << entradas[0];
            EXPECT_NE(entradas[0].find("campo 12"), std::string::npos) << entradas[0];
            EXPECT_NE(entradas[1].find("campo 16"), std::string::npos) << entradas[1];
        }
        if (habiaLibro) {
            EXPECT_EQ(files::LeerArchivo(archivo), "libro anterior\r\n");
        } else {
            EXPECT_FALSE(fs::exists(archivo));
        }
        for (const auto& f : fs::directory_iterator(archivo.parent_path())) EXPECT_EQ(f.path(), archivo);
    }
}

// The journal books of one work table written in turn, as a run writes them, refuse or write each
// record as a writer that checks it alone: a record changed after the book before is checked again,
// whichever way the table changed (a row updated here or by another connection, the table replaced
// by another of the same name), and so is a book whose file the one before wrote and someone changed.
TEST_F(Diario, LosLibrosDeUnaTablaRevisanCadaRegistroComoSiFueraElUnico) {
    Compra();
    Agregar("04", Linea{.tipo = "005", .numero = "000007", .debe = "5", .tipoDoc = "01", .numeroDoc = "", .detalle = ""},
            *db::Date::make(2024, 3, 9));
    gen.PrepararAnalisisResumen(tabla);
    // What a writer that checks every record finds, book by book.
    const auto solo = [&](const std::string& libro, bool cc) {
        GenerarDiario g;
        Configurar(g, "04");
        grid::XArrayDB sinUso;
        try {
            g.ImprimirDiario51(Archivo("solo.txt"), sinUso, tabla, cc, libro);
        } catch (const common::ple::LibroNoValido& e) {
            return e.Entradas();
        }
        return std::vector<std::string>{"escrito: " + files::LeerArchivo(Archivo("solo.txt"))};
    };
    const auto enTurno = [&](const std::string& libro, bool cc) {
        grid::XArrayDB sinUso;
        try {
            gen.ImprimirDiario51(Archivo("turno.txt"), sinUso, tabla, cc, libro);
        } catch (const common::ple::LibroNoValido& e) {
            return e.Entradas();
        }
        return std::vector<std::string>{"escrito: " + files::LeerArchivo(Archivo("turno.txt"))};
    };
    enum class Donde { Aqui, OtraConexion, Archivo };
    struct Paso {
        const char* libro;
        bool cc;
        const char* cambio;   // run on the work table before the book (or written over the last book's start), or nullptr
        Donde donde = Donde::Aqui;
    };
    const std::string t = db::quoteName(tabla);
    const std::vector<Paso> pasos = {
        {GenerarDiario::kLibroDiario51, true, nullptr},
        {GenerarDiario::kLibroDiario52, false, nullptr},
        {GenerarDiario::kLibroMayor61, false, nullptr},
        {GenerarDiario::kLibroDiario51, false, nullptr},
        // the refused record mended: every book is written
        {GenerarDiario::kLibroDiario52, false, "UPDATE {t} SET Numero_Documento = '7', Detalle = 'Pago' WHERE TipoNumero = '005000007'"},
        {GenerarDiario::kLibroMayor61, false, nullptr},
        {GenerarDiario::kLibroDiario51, true, nullptr},
        {GenerarDiario::kLibroDiario52, true, nullptr},
        // the last book's file changed, of the same size: the next book is the table's all the same
        {GenerarDiario::kLibroMayor61, true, "escrito a mano", Donde::Archivo},
        // a row changed by another connection to the work database
        {GenerarDiario::kLibroDiario51, true, "UPDATE {t} SET Detalle = 'Otra' WHERE TipoNumero = '700000092'", Donde::OtraConexion},
        {GenerarDiario::kLibroDiario52, true, nullptr},
        // the table replaced by one of the same name without the sale, no row changed
        {GenerarDiario::kLibroMayor61, true, "CREATE TABLE Reemplazo AS SELECT * FROM {t} WHERE TipoNumero <> '700000092'; "
                                             "DROP TABLE {t}; ALTER TABLE Reemplazo RENAME TO {t}"},
        {GenerarDiario::kLibroDiario51, false, nullptr},
        // a valid record broken after a book that wrote it
        {GenerarDiario::kLibroDiario51, false, "UPDATE {t} SET Fecha_Operacion = '2024-05-02' WHERE TipoNumero = '600000091'"},
        {GenerarDiario::kLibroMayor61, false, nullptr},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(std::string(p.libro) + (p.cc ? " cc" : "") + (p.cambio ? std::string(" after ") + p.cambio : ""));
        if (p.cambio && p.donde == Donde::Archivo) {
            std::string bytes = files::LeerArchivo(Archivo("turno.txt"));
            bytes.replace(0, std::string_view(p.cambio).size(), p.cambio);
            files::EscribirArchivo(Archivo("turno.txt"), bytes);
        } else if (p.cambio) {
            std::string sql = p.cambio;
            for (std::size_t i = sql.find("{t}"); i != std::string::npos; i = sql.find("{t}")) sql.replace(i, 3, t);
            if (p.donde == Donde::OtraConexion) db::Database::open(s.BaseTrabajo.path()).executeScript(sql);
            else s.BaseTrabajo.executeScript(sql);
        }
        const auto esperado = solo(p.libro, p.cc);
        EXPECT_EQ(enTurno(p.libro, p.cc), esperado);
    }
    // The last one refuses the broken date, on each row of the voucher.
    const auto ultimo = solo(GenerarDiario::kLibroMayor61, false);
    ASSERT_FALSE(ultimo.empty());
    EXPECT_NE(ultimo.front().find("campo 15"), std::string::npos) << ultimo.front();
}

// A character the workstation's code page cannot hold is written as "?" and counted.
TEST_F(Diario, UnCaracterSinEquivalenteSeEscribeComoInterrogacionYSeCuenta) {
    const db::Date f = *db::Date::make(2024, 3, 9);
    Agregar("04", Linea{.tipo = "005", .numero = "000008", .debe = "5", .detalle = "Pago Ω 漢"}, f);
    Agregar("04", Linea{.tipo = "005", .numero = "000008", .orden = 2, .cuenta = "7011101", .haber = "5",
                        .detalle = "Pago ñandú"},
            f);
    gen.PrepararAnalisisResumen(tabla);
    const fs::path archivo = Archivo("interrogacion.txt");
    const auto r = Escribir(gen, archivo);
    EXPECT_EQ(r.sinEquivalente, 2);
    std::vector<std::string> glosas;
    for (const std::string& linea : Lineas(archivo))
        if (Campos(linea)[1] == "03005000008") glosas.push_back(Campos(linea)[15]);
    // Within Windows-1252 a character is kept and not counted.
    EXPECT_EQ(glosas, (std::vector<std::string>{"Pago ? ?", "Pago \xF1" "and\xFA"}));
    EXPECT_EQ(r.registros, static_cast<std::int64_t>(Lineas(archivo).size()));
}

TEST_F(Diario, DosInstanciasConservanSusValores) {
    Compra();
    auto otra = std::make_unique<GenerarDiario>();
    Configurar(*otra, "03");
    const std::string t3 = s.GestorBases->FileTemp(s.BaseTrabajo);
    EXPECT_GT(otra->PrepararAnalisisResumen(t3), 0);
    const fs::path marzo = Archivo("marzo.txt");
    gen.PrepararAnalisisResumen(tabla);
    Escribir(gen, marzo);
    otra.reset();
    const auto l = Lineas(marzo);
    ASSERT_FALSE(l.empty());
    EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](const std::string& x) { return x.starts_with("20240300|"); }));
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(t3) + " WHERE Mes <> '03'")->toInt(), 0);
}

TEST_F(Diario, ElGeneradorSeCreaPorSuNombre) {
    common::RegistroPlugins registro;
    plugins::registrarZQ0GEDIR(registro);
    auto g = registro.Crear<GenerarDiario>("ZQ0GEDIR.GenerarDiario");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tdbEmpresa(), nullptr);
    EXPECT_EQ(g->LongitudCuenta(), 0);
}

} // namespace

} // namespace vorlan::test

namespace vorlan::test {
namespace {

// While this workstation builds the journal books of a month of many documents, which reads the
// month in one state of the company file, a colleague saves vouchers: the build holds the file
// no longer than its one read, so no save meets the lock conflict and none waits past the lock
// rule's first wait. Each save's wait is reported.
TEST_F(Diario, LosLibrosDeUnMesGrandeNoRetienenLasGrabacionesDeOtraEstacion) {
    constexpr int kDocumentos = 50000;
    auto& e = s.BaseEmpresa;
    contable::TablaLineas(e, "04", "2024");
    e.execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1 * 2) "
        "INSERT INTO Tr042024 (Tipo, Numero, TipoNumero, Mes, Orden, OrdenId, Cuenta, Auxiliar, Tipo_Documento,"
        " Serie_Documento, Numero_Documento, Fecha_Documento, Vencimiento, Fecha_Operacion, Detalle, Moneda, Debe, Haber,"
        " DebeMN, HaberMN, DebeME, HaberME) "
        "SELECT CASE WHEN i % 4 < 2 THEN '600' ELSE '700' END, printf('%06d', i / 2),"
        " CASE WHEN i % 4 < 2 THEN '600' ELSE '700' END || printf('%06d', i / 2), '04', i % 2 + 1, i % 2 + 1,"
        " CASE i % 4 WHEN 0 THEN '6011101' WHEN 1 THEN '4212101' WHEN 2 THEN '1212101' ELSE '7011101' END,"
        " ?2, '01', 'F001', printf('%d', i / 2), '2024-04-10', '2024-04-10', '2024-04-10', 'Documento', 'N',"
        " CASE WHEN i % 2 = 0 THEN ?3 ELSE 0 END, CASE WHEN i % 2 = 1 THEN ?3 ELSE 0 END,"
        " CASE WHEN i % 2 = 0 THEN ?3 ELSE 0 END, CASE WHEN i % 2 = 1 THEN ?3 ELSE 0 END, 0, 0 FROM n",
        {db::Value(kDocumentos), db::Value(kRuc), db::Value(pesos("100"))});
    const std::int64_t lineas = e.scalar("SELECT COUNT(*) FROM Tr042024")->toInt();
    const std::string libros = s.GestorBases->FileTemp(s.BaseTrabajo);
    // The yardstick of the build's read: a plain read of the month's lines, before the saves start
    // and again after them (the slower of the two: the machine's load of that moment).
    const double planaAntes = LecturaPlanaMs(e, "SELECT * FROM Tr042024");
    EstacionQueGraba otra(e.path(), s.ClaveBase, "Tr042024", "04");
    otra.esperarGrabadas(3);
    const auto inicio = std::chrono::steady_clock::now();
    // Built as the program builds it: its own short read meets the saves' commits and waits for
    // them under the lock rule. Its first transaction is that read.
    LecturaDelArchivo lectura(e);
    const std::int64_t n = app::ReintentoPorBloqueo().ejecutar([&] { return gen.PrepararLibros(libros); });
    const auto construccion =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
    const auto esperas = otra.detener();
    lectura.quitar();
    const double plana = std::max(planaAntes, LecturaPlanaMs(e, "SELECT * FROM Tr042024"));
    // The book is the month as it was read: every line of the month then, and the saves' lines
    // of the first saves at most.
    EXPECT_GE(n, lineas);
    EXPECT_LE(n, lineas + 2 * static_cast<std::int64_t>(esperas.size()));
    long long mayor = 0;
    int bloqueos = 0;
    const std::string informe = EstacionQueGraba::Informe(esperas, mayor, bloqueos);
    std::cout << "[ stations ] books of " << lineas << " lines built in " << construccion << " ms, read in "
              << lectura.ms().value_or(-1) << " ms (a plain read " << plana << " ms); " << esperas.size() << " saves meanwhile, waits (ms):" << informe
              << "\n";
    // A save waits at most for the build's one read of the file, and that once (the books make
    // their work tables' indexes after it).
    ComprobarQueSoloLaLecturaRetuvo(esperas, lectura, plana, false);
    // The saves are in the file.
    EXPECT_EQ(e.scalar("SELECT COUNT(*) FROM Tr042024")->toInt(), lineas + 2 * static_cast<std::int64_t>(
                                                                             esperas.size() - bloqueos));
}

} // namespace
} // namespace vorlan::test
