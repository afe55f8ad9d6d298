// The declaration-file plug-ins on the posted company in period 06 of 2024 (files of May): the
// purchases "C", sales "V" and payment-method "F" files byte for byte, the exchange rates ".TC",
// the lodging annex ".HOS" from a workbook written here, the failures that leave no file, and
// every key of the main window opening its window.
#include "empresa_contable.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPrinter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <fstream>
#include <functional>
#include <future>
#include <set>
#include <sstream>
#include <thread>
#include <xlsxwriter.h>

#include "PDBComun/DeclaracionPDB.h"
#include "PDBComun/VentanaPDB.h"
#include "ZQ0PDBAN/ArchivoAnexo.h"
#include "ZQ0PDBAN/PDBAnexo.h"
#include "ZQ0PDBEX/ArchivoVentas.h"
#include "ZQ0PDBEX/PDBExportador.h"
#include "ZQ0PDBFP/ArchivoPagos.h"
#include "ZQ0PDBFP/PDBFormadePago.h"
#include "ZQ0PDBIM/ArchivoCompras.h"
#include "ZQ0PDBIM/PDBImportador.h"
#include "ZQ0PDBTC/ArchivoTC.h"
#include "ZQ0PDBTC/PDBTC.h"
#include "db/text.h"
#include "files/escritura.h"
#include "ple/ArchivoPLE.h"
#include "frmErrores.h"
#include "report/reporte.h"
#include "host/Despachador.h"
#include "session/ParametrosSesion.h"
#include "shell/startup/ComandosPlugin.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;
using namespace plugins::pdb;
using V = std::vector<std::string>;

constexpr const char* kRuc = "20131312955";
constexpr const char* kPersona = "10456789019";   // a RUC of a person, its check digit right

std::string Leer(const fs::path& p) { return files::LeerArchivo(p); }

// The file's records split into their fields (the "|" after the last field and CR LF checked).
std::vector<V> Registros(const fs::path& p, std::size_t campos) {
    std::vector<V> r;
    std::string t = Leer(p);
    std::size_t a = 0;
    while (a < t.size()) {
        const auto k = t.find("\r\n", a);
        EXPECT_NE(k, std::string::npos);
        if (k == std::string::npos) break;
        const std::string linea = t.substr(a, k - a);
        EXPECT_TRUE(!linea.empty() && linea.back() == '|') << linea;
        V f;
        std::size_t b = 0;
        for (std::size_t j = linea.find('|'); j != std::string::npos; b = j + 1, j = linea.find('|', b)) f.push_back(linea.substr(b, j - b));
        EXPECT_EQ(f.size(), campos) << linea;
        r.push_back(f);
        a = k + 2;
    }
    return r;
}

std::string Linea(const V& campos) {
    std::string s;
    for (const auto& c : campos) s += c + "|";
    return s + "\r\n";
}

class Declaracion : public EmpresaContable {
protected:
    std::string mes() const override { return "06"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        s.RucEmpresa = kRuc;
        auto& b = s.BaseEmpresa;
        b.execute("INSERT INTO Au2024 (Auxiliar, Nombre, Tipo_Documento, RUC) VALUES (?1, 'Proveedora del Norte S.A.', "
                  "'000006', ?1), (?2, 'PEREZ GARCIA JUAN', '000001', ?2)",
                  {db::Value(kRuc), db::Value(kPersona)});
        b.execute("INSERT INTO Ba2024 (Codigo, Cuenta, Nombre, Numero_de_Cuenta, Moneda) VALUES "
                  "('0011', '10411', 'Banco Once', '191-11', 'N')");
        b.execute("UPDATE Vo2024 SET PDB = CASE WHEN Codigo IN ('600', '700') THEN 1 ELSE 0 END");
        for (const char* t : {"OrdReporte", "CueReporte"}) b.execute(std::string("DELETE FROM ") + t + " WHERE Codigo IN ('06', '10')");
        // A document type listed twice is selected once.
        b.execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden) VALUES ('06', '01', 'Factura', 0), "
                  "('06', '03', 'Boleta', 1), ('06', '01', 'Factura', 2), ('10', '01', 'Factura', 0)");
        b.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2, Cuenta8, Cuenta9) VALUES "
                  "('06', 0, '60', '40', '65', ''), ('10', 0, '70', '', '', '75')");
        b.execute("UPDATE CueReporte SET Cuenta4 = '40' WHERE Codigo = '10'");
        carpeta = tmp.path() / "salida";
        fs::create_directories(carpeta);
        // The purchase of the issue: 60 D 100, 40 D 18, 42 H 118, and its payment in a voucher of its own.
        doc = {kRuc, "01", "F001", "123"};
        linea("600", "000001", 1, "6011", "100", "0");
        linea("600", "000001", 2, "40111", "18", "0");
        linea("600", "000001", 3, "4212", "0", "118");
        linea("011", "000001", 1, "4212", "118", "0");
        doc = {kRuc, "00", "", "555"};
        linea("011", "000001", 2, "10411", "0", "118", {{"Medio_de_Pago", db::Value("003")}});
    }

    struct Doc {
        std::string auxiliar, tipo, serie, numero;
    } doc;

    // A journal line of `periodoLinea` (06 unless set) for the current document, dated the 10th
    // (10/06/2024 in period 06, else of the period's calendar month).
    void linea(const std::string& tipo, const std::string& numero, int orden, const std::string& cuenta,
               const char* debe, const char* haber, std::map<std::string, db::Value> extra = {}) {
        contable::TablaLineas(s.BaseEmpresa, periodoLinea, "2024");
        std::string cols = "Tipo, Numero, TipoNumero, Mes, Orden, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, "
                           "Numero_Documento, Fecha_Documento, Debe, Haber, DebeMN, HaberMN, Moneda";
        std::string marcas = "?1, ?2, ?3, ?13, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?11, ?12, 'N'";
        const int mesFecha = periodoLinea == "06" ? 6 : common::ple::MesDelLibro(periodoLinea);
        std::vector<db::Value> v{db::Value(tipo), db::Value(numero), db::Value(tipo + numero), db::Value(orden),
                                 db::Value(cuenta), db::Value(doc.auxiliar), db::Value(doc.tipo), db::Value(doc.serie),
                                 db::Value(doc.numero), db::Value(*db::Date::make(2024, mesFecha, 10)),
                                 db::Value(*db::Currency::parse(debe)), db::Value(*db::Currency::parse(haber)),
                                 db::Value(periodoLinea)};
        for (const auto& [c, valor] : extra) {
            cols += ", " + c;
            v.push_back(valor);
            marcas += ", ?" + std::to_string(v.size());
        }
        s.BaseEmpresa.execute("INSERT INTO " + db::quoteName("Tr" + periodoLinea + "2024") + " (" + cols + ") VALUES (" +
                                  marcas + ")",
                              v);
    }
    std::string periodoLinea = "06";

    SesionPDB sesion() { return SesionPDB::De(shell::ParametrosSesion(s, nullptr)); }
    std::int64_t tablasZ() {
        return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'Z%'")->toInt();
    }

    fs::path carpeta;
};

const V kCompra = {"01", "01", "10/06/2024", "F001", "123", "02", "6", kRuc, "Proveedora del Norte S.A.", "", "", "", "",
                   "1", "2", "1", "100.00", "0.00", "18.00", "0.00", "0", "", "", "0", "", "", "", "", "", ""};

// The purchases file of May: its name, the record of the issue byte for byte, an earlier file of
// the month replaced, no work table left.
TEST_F(Declaracion, ArchivoDeComprasExacto) {
    files::EscribirArchivo(carpeta / ("C" + std::string(kRuc) + "20240599.TXT"), "viejo");
    files::EscribirArchivo(carpeta / ("C" + std::string(kRuc) + "202404.TXT"), "otro mes");
    const auto antes = tablasZ();
    const auto r = GenerarArchivoCompras(sesion(), carpeta);
    EXPECT_EQ(r.archivo, carpeta / "C20131312955202405.TXT");
    EXPECT_EQ(Leer(r.archivo), Linea(kCompra));
    EXPECT_EQ(r.lineas, 1);
    EXPECT_FALSE(fs::exists(carpeta / ("C" + std::string(kRuc) + "20240599.TXT")));
    EXPECT_TRUE(fs::exists(carpeta / ("C" + std::string(kRuc) + "202404.TXT")));
    EXPECT_EQ(tablasZ(), antes);
}

// Documents of every kind: a person's name in parts, the generic "99999", series "1" -> 0001 and
// B001 kept, two series alternating in one voucher give two rows, a document with only column 8
// is kept, the type listed twice gives its documents once; the amounts equal the journal's. (A
// supplier missing from the auxiliaries is refused: ValoresQueElArchivoNoAdmite.)
TEST_F(Declaracion, DocumentosDeComprasYTotales) {
    doc = {kPersona, "03", "B001", "9"};
    linea("600", "000002", 1, "6011", "50", "0");
    linea("600", "000002", 2, "4212", "0", "50");
    doc = {"99999", "01", "1", "77"};
    linea("600", "000003", 1, "6011", "10", "0");
    doc = {kRuc, "01", "F001", "5"};
    linea("600", "000004", 1, "6011", "10", "0");
    doc.serie = "F002";
    linea("600", "000004", 2, "6011", "20", "0");
    doc.serie = "F001";
    linea("600", "000004", 3, "6011", "30", "0");
    doc = {kRuc, "01", "F009", "1"};
    linea("600", "000005", 1, "6511", "7", "0");
    doc = {kRuc, "01", "F009", "2"};
    linea("700", "000009", 1, "6011", "999", "0");   // outside the purchases' range
    linea("601", "000009", 1, "6011", "999", "0");   // a type not flagged

    const auto r = GenerarArchivoCompras(sesion(), carpeta);
    const auto filas = Registros(r.archivo, 30);
    ASSERT_EQ(filas.size(), 6u);
    EXPECT_TRUE(r.avisos.empty());
    std::map<std::string, V> por;
    for (const auto& f : filas) por[f[3] + "-" + f[4]] = f;
    EXPECT_EQ(por.count("F001-123"), 1u);
    const V persona = por["B001-9"];
    EXPECT_EQ(V(persona.begin() + 5, persona.begin() + 12), (V{"01", "1", kPersona, "PEREZ ", "GARCIA ", "JUAN", "JUAN"}));
    EXPECT_EQ(persona[19], "50.00");   // an untaxed purchase: its base is column 7
    EXPECT_EQ(persona[16], "0.00");
    const V varios = por["0001-77"];
    EXPECT_EQ(varios[5], "03");
    EXPECT_EQ(varios[7], "000000");
    EXPECT_EQ(por["F001-5"][19], "40.00");
    EXPECT_EQ(por["F002-5"][19], "20.00");
    EXPECT_EQ(por["F009-1"][17], "7.00");

    // Every amount of the file against an independent sum of the classified journal lines.
    db::Currency archivo;
    for (const auto& f : filas)
        for (int k : {16, 17, 18, 19}) archivo += *db::Currency::parse(f[static_cast<std::size_t>(k)]);
    auto q = s.BaseEmpresa.prepare("SELECT SUM(t.Debe) FROM Tr062024 t JOIN Vo2024 v ON t.Tipo = v.Codigo WHERE v.PDB = 1 "
                                   "AND t.Tipo BETWEEN '600' AND '699' AND t.Tipo_Documento IN ('01', '03') AND "
                                   "(t.Cuenta LIKE '60%' OR t.Cuenta LIKE '40%' OR t.Cuenta LIKE '65%')");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(archivo, q.columnCurrency(0));
}

// A failure in the middle of the selection: the message, no new file, the older file of the month
// untouched, no work table left.
TEST_F(Declaracion, ErrorEnLaSeleccionNoDejaArchivo) {
    const fs::path viejo = carpeta / "C20131312955202405.TXT";
    files::EscribirArchivo(viejo, "viejo");
    s.BaseEmpresa.execute("UPDATE Tr062024 SET Debe = 'no es importe' WHERE Cuenta = '40111'");
    const auto antes = tablasZ();
    plugins::frmPDBImportacion f(sesion());
    msgs.choice(carpeta);
    f.cmdExaminar_Click();
    ASSERT_TRUE(f.cmdStandard[0]->isEnabled());
    f.cmdStandard_Click(0);
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Critical);
    EXPECT_EQ(Leer(viejo), "viejo");
    EXPECT_EQ(tablasZ(), antes);
    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()), 1);
}

// The files of January and December hold both periods of their month, the opening period's or
// the closing period's documents and the month's, whichever period runs them and in either order;
// a voucher of one period does not run on into one of the same type and number of the other.
TEST_F(Declaracion, ElArchivoDelMesTieneSusDosPeriodos) {
    for (const auto& par : {std::pair<std::string, std::string>{"01", "02"}, {"13", "14"}}) {
        for (const std::string& p : {par.first, par.second}) {
            periodoLinea = p;
            // The same voucher numbers in both periods; the documents' numbers name their period.
            doc = {kRuc, "01", "F001", "C" + p};
            linea("600", "000001", 1, "6011", "100", "0");
            linea("600", "000001", 2, "4212", "0", "100");
            linea("011", "000001", 1, "4212", "100", "0");
            doc = {kRuc, "00", "", "P" + p};
            linea("011", "000001", 2, "10411", "0", "100", {{"Medio_de_Pago", db::Value("003")}});
            doc = {contable::kCliente, "01", "F001", "V" + p};
            linea("700", "000001", 1, "70121", "0", "50");
        }
        for (const char letra : {'C', 'V', 'F'}) {
            for (const bool alReves : {false, true}) {
                SCOPED_TRACE(std::string(1, letra) + " " + par.first + "/" + par.second + (alReves ? " al revés" : ""));
                std::vector<std::string> contenidos;
                for (const std::string& p : alReves ? V{par.second, par.first} : V{par.first, par.second}) {
                    SesionPDB x = sesion();
                    x.periodo = p;
                    const auto r = letra == 'C'   ? GenerarArchivoCompras(x, carpeta)
                                   : letra == 'V' ? GenerarArchivoVentas(x, carpeta)
                                                  : GenerarArchivoPagos(x, carpeta);
                    EXPECT_EQ(r.archivo.filename().string(),
                              std::string(1, letra) + kRuc + "2024" + (par.first == "01" ? "01" : "12") + ".TXT");
                    contenidos.push_back(Leer(r.archivo));
                    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()), 1);
                }
                EXPECT_EQ(contenidos[0], contenidos[1]);
                const std::string marca = letra == 'C' ? "|C" : letra == 'V' ? "|V" : "|F001|C";
                for (const std::string& p : {par.first, par.second})
                    EXPECT_NE(contenidos[1].find(marca + p + "|"), std::string::npos) << contenidos[1];
                fs::remove_all(carpeta);
                fs::create_directories(carpeta);
            }
        }
    }
}

// Values the declaration program does not take: each case refused with its document and field in
// the error list, no file written and the older file of the month as it was. Through the window the
// list is frmErrores and no other box.
TEST_F(Declaracion, ValoresQueElArchivoNoAdmite) {
    auto& b = s.BaseEmpresa;
    b.execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden) VALUES ('06', 'ZZ', 'Otro', 5), "
              "('10', 'ZZ', 'Otro', 5)");
    b.execute("INSERT INTO Au2024 (Auxiliar, Nombre, Tipo_Documento, RUC) VALUES ('20100000001', 'Sin Numero S.A.', "
              "'000006', ''), ('20100000008', 'Digito Errado S.A.', '000006', '20100000008')");
    struct Caso {
        const char* que;
        char letra;
        Doc documento;
        std::vector<std::tuple<const char*, const char*, const char*, const char*>> lineas;   // tipo, cuenta, debe, haber
        int campo;
    };
    const Caso casos[] = {
        {"compra de un tipo fuera de la tabla", 'C', {kRuc, "ZZ", "F001", "90"}, {{"600", "6011", "10", "0"}}, 2},
        {"proveedor sin RUC", 'C', {"20100000001", "01", "F001", "91"}, {{"600", "6011", "10", "0"}}, 8},
        {"proveedor que no está entre los auxiliares", 'C', {"20888888888", "01", "F010", "3"}, {{"600", "6011", "5", "0"}}, 8},
        {"proveedor con un RUC de dígito verificador errado", 'C', {"20100000008", "01", "F001", "89"},
         {{"600", "6011", "10", "0"}}, 8},
        {"compra de más dígitos", 'C', {kRuc, "01", "F001", "92"}, {{"600", "6011", "1234567890123.00", "0"}}, 20},
        {"venta de un tipo fuera de la tabla", 'V', {contable::kCliente, "ZZ", "F001", "93"}, {{"700", "70121", "0", "10"}}, 2},
        {"cliente identificado sin RUC", 'V', {"20100000001", "01", "F001", "94"}, {{"700", "70121", "0", "10"}}, 8},
        {"venta de más dígitos", 'V', {contable::kCliente, "01", "F001", "95"}, {{"700", "70121", "0", "1234567890123.00"}}, 17},
        {"pago de un tipo fuera de la tabla", 'F', {kRuc, "ZZ", "F001", "96"},
         {{"600", "4212", "0", "10"}, {"011", "4212", "10", "0"}, {"011", "10411", "0", "10"}}, 2},
        {"pago a un proveedor sin RUC", 'F', {"20100000001", "01", "F001", "97"},
         {{"600", "4212", "0", "10"}, {"011", "4212", "10", "0"}, {"011", "10411", "0", "10"}}, 7},
        {"pago de más dígitos", 'F', {kRuc, "01", "F001", "98"},
         {{"600", "4212", "0", "1234567890123.00"}, {"011", "4212", "1234567890123.00", "0"},
          {"011", "10411", "0", "1234567890123.00"}}, 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        doc = c.documento;
        int orden = 10;
        for (const auto& [tipo, cuenta, debe, haber] : c.lineas) linea(tipo, "000090", ++orden, cuenta, debe, haber);
        const fs::path viejo = carpeta / (std::string(1, c.letra) + kRuc + "202405.TXT");
        files::EscribirArchivo(viejo, "viejo");
        try {
            if (c.letra == 'C') GenerarArchivoCompras(sesion(), carpeta);
            else if (c.letra == 'V') GenerarArchivoVentas(sesion(), carpeta);
            else GenerarArchivoPagos(sesion(), carpeta);
            ADD_FAILURE() << "el archivo se escribió";
        } catch (const ArchivoNoValido& e) {
            const auto entradas = e.Entradas();
            ASSERT_EQ(entradas.size(), 1u) << ::testing::PrintToString(entradas);
            EXPECT_NE(entradas[0].find(c.documento.tipo + " " + c.documento.serie + "-" + c.documento.numero + " del "),
                      std::string::npos) << entradas[0];
            EXPECT_NE(entradas[0].find(": campo " + std::to_string(c.campo) + " "), std::string::npos) << entradas[0];
        }
        EXPECT_EQ(Leer(viejo), "viejo");
        EXPECT_EQ(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()), 1);
        fs::remove(viejo);
        b.execute("DELETE FROM Tr062024 WHERE Numero = '000090'");
    }

    // The window: the list shown, no summary, no file.
    doc = casos[0].documento;
    linea("600", "000090", 1, "6011", "10", "0");
    plugins::frmPDBImportacion f(sesion());
    msgs.choice(carpeta);
    f.cmdExaminar_Click();
    QStringList entradas;
    auto previo = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        if (auto* e = qobject_cast<frmErrores*>(&d))
            for (int i = 0; i < e->List1()->count(); ++i) entradas << e->List1()->item(i)->text();
    };
    f.cmdStandard_Click(0);
    ui::modalDialogs() = previo;
    ASSERT_EQ(entradas.size(), 1);
    EXPECT_TRUE(entradas[0].startsWith(QStringLiteral("Documento ZZ F001-90 del 10/06/2024: campo 2 \"ZZ\": ")))
        << entradas[0].toStdString();
    EXPECT_TRUE(msgs.boxes().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()), 0);
}

// The sales file: the deposit number split at "-" or whole, amounts of zero left empty, the
// auxiliary with "Ñ", "|" and a line break in Windows-1252 on one line, a missing auxiliary
// written and listed.
TEST_F(Declaracion, ArchivoDeVentas) {
    doc = {contable::kCliente, "01", "F001", "456"};
    linea("700", "000001", 1, "1212", "118", "0");
    linea("700", "000001", 2, "40111", "0", "18", {{"NDetraccion", db::Value("0123-456789")}});
    linea("700", "000001", 3, "70121", "0", "100");
    doc = {contable::kAuxiliarRaro, "01", "F002", "7"};
    linea("700", "000002", 1, "70121", "0", "50");
    doc = {"20999999999", "01", "F003", "9"};
    linea("700", "000003", 1, "70121", "0", "10", {{"NDetraccion", db::Value("777")}});

    const auto r = GenerarArchivoVentas(sesion(), carpeta);
    EXPECT_EQ(r.archivo, carpeta / "V20131312955202405.TXT");
    const V uno = {"02", "01", "10/06/2024", "F001", "456", "02", "6", contable::kCliente, "Cliente del Sur S.A.C.", "", "",
                   "", "", "1", "2", "1", "100.00", "", "18.00", "", "", "", "0123", "456789", "", "", "", "", "", ""};
    const V dos = {"02", "01", "10/06/2024", "F002", "7", "02", "6", contable::kAuxiliarRaro,
                   "Compa\xf1\xcd" "a \xd1" "and\xfa   Norte Sur S.A.C.", "", "", "", "", "1", "2", "1", "50.00", "", "", "",
                   "", "", "", "", "", "", "", "", "", ""};
    const V tres = {"02", "01", "10/06/2024", "F003", "9", "03", "-", "", "", "", "", "", "", "1", "2", "1", "10.00", "",
                    "", "", "", "", "777", "", "", "", "", "", "", ""};
    EXPECT_EQ(Leer(r.archivo), Linea(uno) + Linea(dos) + Linea(tres));
    EXPECT_EQ(r.lineas, 3);
    ASSERT_EQ(r.avisos.size(), 1u);
    EXPECT_NE(r.avisos[0].find("20999999999"), std::string::npos);
}

// The payment-method file: the invoice paid in a voucher of its own gives its line, with the
// means of payment of the bank line and the bank's code.
TEST_F(Declaracion, ArchivoDeFormasDePago) {
    const auto r = GenerarArchivoPagos(sesion(), carpeta);
    EXPECT_EQ(r.archivo, carpeta / "F20131312955202405.TXT");
    EXPECT_EQ(Leer(r.archivo), Linea({"01", "01", "F001", "123", "02", "06", kRuc, "003", "11", "555", "10/06/2024", "118.00"}));
}

// A purchase paid from the bank as the voucher window posts it: the window keeps the bank line
// without an auxiliary and with the line editor's means of payment "000007"; the supplier paid is
// the auxiliary of the payment line matched with the invoice. A supplier without RUC is refused
// naming the voucher and its bank line.
TEST_F(Declaracion, PagoPorBancoComoLoAsientaLaVentana) {
    s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre, Tipo_Documento, RUC) VALUES ('20100000001', "
                          "'Sin Numero S.A.', '000006', '')");
    struct Caso {
        const char* proveedor;
        const char* numero;   // the invoice's and the payment vouchers' number
        bool escrito;
    } casos[] = {{kRuc, "000002", true}, {"20100000001", "000003", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.proveedor);
        {
            contable::Asentador a(s);
            a.periodo("06");
            a.dia(20);
            const std::string factura = std::string("0000000") + std::string(c.numero).back();
            ASSERT_TRUE(a.voucher("600", c.numero, {a.documento("6011", "500.00", "0", c.proveedor, "01", "F005", factura),
                                                    a.documento("4212", "0", "500.00", c.proveedor, "01", "F005", factura)}));
            auto banco = a.documento("1041", "0", "500.00", c.proveedor, "81", "", std::string("0005432") + std::string(c.numero).back());
            banco.Medio = "000007";
            ASSERT_TRUE(a.voucher("011", c.numero, {a.documento("4212", "500.00", "0", c.proveedor, "01", "F005", factura),
                                                    banco}));
        }
        const auto guardada = s.BaseEmpresa.scalar("SELECT COALESCE(Auxiliar, '') || '|' || COALESCE(Medio_de_Pago, '') "
                                                   "FROM Tr062024 WHERE TipoNumero = ?1 AND Cuenta = '1041'",
                                                   {db::Value("011" + std::string(c.numero))});
        ASSERT_TRUE(guardada);
        EXPECT_EQ(db::text::trim(guardada->toText()), "|000007");
        if (c.escrito) {
            const auto r = GenerarArchivoPagos(sesion(), carpeta);
            EXPECT_EQ(Leer(r.archivo),
                      Linea({"01", "01", "F001", "123", "02", "06", kRuc, "003", "11", "555", "10/06/2024", "118.00"}) +
                          Linea({"01", "01", "F005", "00000002", "02", "06", kRuc, "007", "01", "00054322", "20/05/2024",
                                 "500.00"}));
            continue;
        }
        try {
            GenerarArchivoPagos(sesion(), carpeta);
            ADD_FAILURE() << "el archivo se escribió";
        } catch (const ArchivoNoValido& e) {
            const auto entradas = e.Entradas();
            ASSERT_EQ(entradas.size(), 1u) << ::testing::PrintToString(entradas);
            EXPECT_EQ(entradas[0], "Pago del documento 01 F005-00000003 del 20/05/2024 (voucher 011-000003 del periodo "
                                   "06, línea 2 de la cuenta 1041): campo 7 \"\": el campo es obligatorio y está vacío");
        }
    }
}

// One bank payment of two invoices, typed in the voucher window: one record an invoice with the
// amount the payment applies to it. A payment short of its invoices' debits (a discount takes the
// rest) pays them as far as it goes.
TEST_F(Declaracion, UnPagoDeVariasFacturasEsUnRegistroPorFactura) {
    {
        contable::Asentador a(s);
        a.periodo("06");
        a.dia(8);
        for (const auto& [numero, factura, importe] : {std::tuple{"000011", "00000106", "118.00"},
                                                       std::tuple{"000012", "00000107", "236.00"},
                                                       std::tuple{"000013", "00000108", "100.00"},
                                                       std::tuple{"000014", "00000109", "50.00"}})
            ASSERT_TRUE(a.voucher("600", numero, {a.documento("6011", importe, "0", kRuc, "01", "F001", factura),
                                                  a.documento("4212", "0", importe, kRuc, "01", "F001", factura)}));
        a.dia(25);
        const auto banco = [&](const char* importe, const char* numero) {
            auto b = a.linea("1041", "0", importe);
            b.TipoDocumento = "81";
            b.NumeroDocumento = numero;
            b.Medio = "000007";
            return b;
        };
        ASSERT_TRUE(a.voucher("011", "000021", {a.documento("4212", "118.00", "0", kRuc, "01", "F001", "00000106"),
                                                a.documento("4212", "236.00", "0", kRuc, "01", "F001", "00000107"),
                                                banco("354.00", "00007001")}));
        // 150.00 of invoices paid with 145.00 and a discount.
        ASSERT_TRUE(a.voucher("011", "000022", {a.documento("4212", "100.00", "0", kRuc, "01", "F001", "00000108"),
                                                a.documento("4212", "50.00", "0", kRuc, "01", "F001", "00000109"),
                                                banco("145.00", "00007002"), a.linea("775", "0", "5.00")}));
    }
    const auto r = GenerarArchivoPagos(sesion(), carpeta);
    EXPECT_EQ(Leer(r.archivo),
              Linea({"01", "01", "F001", "123", "02", "06", kRuc, "003", "11", "555", "10/06/2024", "118.00"}) +
                  Linea({"01", "01", "F001", "00000106", "02", "06", kRuc, "007", "01", "00007001", "25/05/2024", "118.00"}) +
                  Linea({"01", "01", "F001", "00000107", "02", "06", kRuc, "007", "01", "00007001", "25/05/2024", "236.00"}) +
                  Linea({"01", "01", "F001", "00000108", "02", "06", kRuc, "007", "01", "00007002", "25/05/2024", "100.00"}) +
                  Linea({"01", "01", "F001", "00000109", "02", "06", kRuc, "007", "01", "00007002", "25/05/2024", "45.00"}));
    EXPECT_TRUE(r.avisos.empty()) << r.avisos.front();
}

// The payment cases, each typed in the voucher window on its own and removed after it: the records
// of "F" field by field and the notices. Each payment line that pays an invoice is one record with
// its own document, means, bank and amount; an invoice is its series and number for its supplier;
// other bank lines of the voucher (a charge, interest) neither pay nor hide a payment; a foreign
// payment is split in its currency and each share declared in national currency as its lines give it.
TEST_F(Declaracion, CadaLineaDePagoDeclaraLoQuePagaDeSuFactura) {
    s.BaseEmpresa.execute("DELETE FROM Tr062024 WHERE Numero = '000001' AND Tipo IN ('600', '011')");
    using L = vouchers::EntradaLinea;
    // The record of an invoice of kRuc paid on 12/05/2024.
    const auto R = [](const char* serie, const char* factura, const char* medio, const char* banco, const char* documento,
                      const char* importe) {
        return V{"01", "01", serie, factura, "02", "06", kRuc, medio, banco, documento, "12/05/2024", importe};
    };
    struct Caso {
        const char* que;
        std::function<std::vector<std::pair<std::string, std::vector<L>>>(contable::Asentador&)> vouchers;
        std::vector<V> registros;
        V avisos;
    };
    // An invoice booked in a voucher "600", in national currency or at a foreign rate.
    const auto factura = [](contable::Asentador& a, const std::string& serie, const std::string& numero, const char* importe,
                            double cambio = 0) {
        const std::string moneda = cambio > 0 ? "E" : "N";
        auto gasto = a.documento("6011", importe, "0", kRuc, "01", serie, numero, moneda);
        auto deuda = a.documento("4212", "0", importe, kRuc, "01", serie, numero, moneda);
        if (cambio > 0)
            for (L* l : {&gasto, &deuda}) {
                l->Cambio = cambio;
                l->OpcionCambio = 2;
            }
        return std::pair<std::string, std::vector<L>>{"600" + numero.substr(2), {gasto, deuda}};
    };
    // A debit on 42 of the invoice, and a payment line on `cuenta` with its document and means.
    const auto deuda = [](contable::Asentador& a, const std::string& serie, const std::string& numero, const char* importe,
                          double cambio = 0) {
        auto l = a.documento("4212", importe, "0", kRuc, "01", serie, numero, cambio > 0 ? "E" : "N");
        if (cambio > 0) {
            l.Cambio = cambio;
            l.OpcionCambio = 2;
        }
        return l;
    };
    const auto pago = [](contable::Asentador& a, const char* cuenta, const char* debe, const char* haber,
                         const char* documento, const char* medio, double cambio = 0) {
        auto l = a.linea(cuenta, debe, haber, cambio > 0 ? "E" : "N");
        l.TipoDocumento = "81";
        l.NumeroDocumento = documento;
        l.Medio = medio;
        if (cambio > 0) {
            l.Cambio = cambio;
            l.OpcionCambio = 2;
        }
        return l;
    };
    using Vs = std::vector<std::pair<std::string, std::vector<L>>>;
    const Caso casos[] = {
        {"dos facturas del mismo número en series distintas",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000208", "118.00"), factura(a, "F002", "00000208", "236.00"),
                       {"011000016", {deuda(a, "F001", "00000208", "118.00"), deuda(a, "F002", "00000208", "236.00"),
                                      pago(a, "1041", "0", "354.00", "00016001", "000007")}}};
         },
         {R("F001", "00000208", "007", "01", "00016001", "118.00"), R("F002", "00000208", "007", "01", "00016001", "236.00")},
         {}},
        {"el pago de una serie que no se registró",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000203", "100.00"),
                       {"011000017", {deuda(a, "F002", "00000203", "100.00"), pago(a, "1041", "0", "100.00", "00016002", "000007")}}};
         },
         {},
         {"Pago sin comprobante de compra registrado en el año, no declarado: voucher 011-000017 del periodo 06, documento "
          "01 F002-00000203 de 20131312955."}},
        {"el cargo del banco después del pago",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000214", "354.00"),
                       {"011000018", {deuda(a, "F001", "00000214", "354.00"), pago(a, "1041", "0", "354.00", "00015001", "000007"),
                                      a.linea("6391", "5.00", "0"), pago(a, "1041", "0", "5.00", "00015002", "000007")}}};
         },
         {R("F001", "00000214", "007", "01", "00015001", "354.00")},
         {}},
        {"el cargo del banco antes del pago",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000224", "354.00"),
                       {"011000019", {a.linea("6391", "5.00", "0"), pago(a, "1041", "0", "5.00", "00015003", "000007"),
                                      deuda(a, "F001", "00000224", "354.00"), pago(a, "1041", "0", "354.00", "00015004", "000007")}}};
         },
         {R("F001", "00000224", "007", "01", "00015004", "354.00")},
         {}},
        {"intereses del banco en el voucher del pago",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000215", "354.00"),
                       {"011000020", {deuda(a, "F001", "00000215", "354.00"), pago(a, "1041", "0", "354.00", "00015005", "000007"),
                                      pago(a, "1041", "5.00", "0", "00015006", "000007"), a.linea("7721", "0", "5.00")}}};
         },
         {R("F001", "00000215", "007", "01", "00015005", "354.00")},
         {}},
        {"una factura pagada desde dos bancos",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000216", "354.00"),
                       {"011000021", {deuda(a, "F001", "00000216", "354.00"), pago(a, "1041", "0", "154.00", "00015007", "000007"),
                                      pago(a, "1042", "0", "200.00", "00015008", "000007")}}};
         },
         {R("F001", "00000216", "007", "01", "00015007", "154.00"), R("F001", "00000216", "007", "02", "00015008", "200.00")},
         {}},
        {"caja y banco juntos",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000217", "354.00"),
                       {"011000022", {deuda(a, "F001", "00000217", "354.00"), pago(a, "101", "0", "100.00", "", "000008"),
                                      pago(a, "1041", "0", "254.00", "00015009", "000007")}}};
         },
         {R("F001", "00000217", "008", "", "-", "100.00"), R("F001", "00000217", "007", "01", "00015009", "254.00")},
         {}},
        {"un pago parcial",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000218", "354.00"),
                       {"011000023", {deuda(a, "F001", "00000218", "200.00"), pago(a, "1041", "0", "200.00", "00015010", "000001")}}};
         },
         {R("F001", "00000218", "001", "01", "00015010", "200.00")},
         {}},
        {"un pago que nombra su factura",
         [&](contable::Asentador& a) {
             auto nombra = a.documento("1041", "0", "150.00", kRuc, "01", "F001", "00000221");
             nombra.Medio = "000007";
             return Vs{factura(a, "F001", "00000220", "100.00"), factura(a, "F001", "00000221", "200.00"),
                       {"011000026", {deuda(a, "F001", "00000220", "100.00"), deuda(a, "F001", "00000221", "200.00"), nombra,
                                      pago(a, "1041", "0", "150.00", "00015013", "000007")}}};
         },
         {R("F001", "00000220", "007", "01", "00015013", "100.00"), R("F001", "00000221", "007", "01", "00000221", "150.00"),
          R("F001", "00000221", "007", "01", "00015013", "50.00")},
         {}},
        {"un pago en moneda extranjera",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F002", "00000219", "500.00", 3.8),
                       {"011000024", {deuda(a, "F002", "00000219", "500.00", 3.85),
                                      pago(a, "1042", "0", "500.00", "00015011", "000007", 3.85)}}};
         },
         {R("F002", "00000219", "007", "02", "00015011", "1925.00")},
         {}},
        {"dos facturas en moneda extranjera de un solo pago",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F002", "00000210", "1004.00", 3.999), factura(a, "F002", "00000211", "1004.00", 3.999),
                       {"011000025", {deuda(a, "F002", "00000210", "1004.00", 3.999), deuda(a, "F002", "00000211", "1004.00", 3.999),
                                      pago(a, "1042", "0", "2008.00", "00015012", "000007", 3.999)}}};
         },
         {R("F002", "00000210", "007", "02", "00015012", "4015.00"), R("F002", "00000211", "007", "02", "00015012", "4015.00")},
         {}},
        // A bank's charge (a credit on the bank whose counterpart is an expense of the voucher)
        // pays no invoice wherever it stands, and beside a foreign payment leaves its split in
        // foreign currency.
        {"el cargo del banco antes del pago de dos facturas",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000314", "118.00"), factura(a, "F001", "00000315", "236.00"),
                       {"011000041", {pago(a, "1041", "0", "5.00", "00017013", "000007"), a.linea("6391", "5.00", "0"),
                                      pago(a, "1041", "0", "354.00", "00017014", "000007"),
                                      deuda(a, "F001", "00000314", "118.00"), deuda(a, "F001", "00000315", "236.00")}}};
         },
         {R("F001", "00000314", "007", "01", "00017014", "118.00"), R("F001", "00000315", "007", "01", "00017014", "236.00")},
         {}},
        {"el cargo del banco después del pago de dos facturas",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000316", "118.00"), factura(a, "F001", "00000317", "236.00"),
                       {"011000042", {deuda(a, "F001", "00000316", "118.00"), deuda(a, "F001", "00000317", "236.00"),
                                      pago(a, "1041", "0", "354.00", "00017015", "000007"), a.linea("6391", "5.00", "0"),
                                      pago(a, "1041", "0", "5.00", "00017016", "000007")}}};
         },
         {R("F001", "00000316", "007", "01", "00017015", "118.00"), R("F001", "00000317", "007", "01", "00017015", "236.00")},
         {}},
        {"el cargo del banco después de un pago en moneda extranjera",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F002", "00000401", "1004.00", 3.999), factura(a, "F002", "00000402", "1004.00", 3.999),
                       {"011000043", {deuda(a, "F002", "00000401", "1004.00", 3.999), deuda(a, "F002", "00000402", "1004.00", 3.999),
                                      pago(a, "1042", "0", "2008.00", "00019001", "000007", 3.999), a.linea("6391", "5.00", "0"),
                                      pago(a, "1041", "0", "5.00", "00019002", "000007")}}};
         },
         {R("F002", "00000401", "007", "02", "00019001", "4015.00"), R("F002", "00000402", "007", "02", "00019001", "4015.00")},
         {}},
        {"el cargo del banco antes de un pago en moneda extranjera",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F002", "00000403", "1004.00", 3.999), factura(a, "F002", "00000404", "1004.00", 3.999),
                       {"011000044", {a.linea("6391", "5.00", "0"), pago(a, "1041", "0", "5.00", "00019003", "000007"),
                                      pago(a, "1042", "0", "2008.00", "00019004", "000007", 3.999),
                                      deuda(a, "F002", "00000403", "1004.00", 3.999), deuda(a, "F002", "00000404", "1004.00", 3.999)}}};
         },
         {R("F002", "00000403", "007", "02", "00019004", "4015.00"), R("F002", "00000404", "007", "02", "00019004", "4015.00")},
         {}},
        // An overpayment: the record declares what the invoice holds, the excess is told.
        {"un pago mayor que su factura",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F001", "00000230", "118.00"),
                       {"011000045", {deuda(a, "F001", "00000230", "150.00"), pago(a, "1041", "0", "150.00", "00017020", "000007")}}};
         },
         {R("F001", "00000230", "007", "01", "00017020", "118.00")},
         {"Pago mayor que lo que queda del comprobante, el exceso no se declara: voucher 011-000045 del periodo 06, documento "
          "01 F001-00000230 de 20131312955, exceso 32.00."}},
        {"un pago en moneda extranjera mayor que su factura",
         [&](contable::Asentador& a) {
             return Vs{factura(a, "F002", "00000231", "1004.00", 3.999),
                       {"011000046", {deuda(a, "F002", "00000231", "1100.00", 3.999),
                                      pago(a, "1042", "0", "1100.00", "00017021", "000007", 3.999)}}};
         },
         {R("F002", "00000231", "007", "02", "00017021", "4015.00")},
         {"Pago mayor que lo que queda del comprobante, el exceso no se declara: voucher 011-000046 del periodo 06, documento "
          "01 F002-00000231 de 20131312955, exceso 96.00 en moneda extranjera."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<std::string> claves;
        {
            contable::Asentador a(s);
            a.periodo("06");
            a.dia(12);
            for (const auto& [clave, lineas] : c.vouchers(a)) {
                ASSERT_TRUE(a.voucher(clave.substr(0, 3), clave.substr(3), lineas)) << clave;
                claves.push_back(clave);
            }
        }
        const auto r = GenerarArchivoPagos(sesion(), carpeta);
        EXPECT_EQ(Registros(r.archivo, 12), c.registros);
        EXPECT_EQ(r.avisos, c.avisos);
        contable::Asentador a(s);
        a.periodo("06");
        a.eliminarVouchers(claves);
    }
    // The exchange difference of April (the fixture's 800-000001: 4212 D 15.00 / 1042 H 15.00 at
    // rate 0 on F001-00000102) pays nothing: April's file is empty and tells nothing.
    SesionPDB abril = sesion();
    abril.periodo = "05";
    const auto r = GenerarArchivoPagos(abril, carpeta);
    EXPECT_EQ(Leer(r.archivo), "");
    EXPECT_TRUE(r.avisos.empty()) << r.avisos.front();
}

// The payments of invoices booked in an earlier month are the month's: January's F001-00000101
// paid in February, a May payment of April's and March's invoices and of a document the opening
// carried. A payment of a document the year does not hold as an invoice is told by voucher and
// document, and left out.
TEST_F(Declaracion, ElPagoDeUnaFacturaDeUnMesAnteriorSeDeclara) {
    {
        contable::Asentador a(s);
        a.periodo("01");
        a.dia(1);
        ASSERT_TRUE(a.voucher("900", "000002", {a.linea("5011", "300.00", "0"),
                                                a.documento("4212", "0", "300.00", kRuc, "01", "F001", "00000050")}));
        const auto factura = [&](const char* periodo, const char* numero, const char* documento, const char* importe) {
            a.periodo(periodo);
            a.dia(10);
            return a.voucher("600", numero, {a.documento("6011", importe, "0", kRuc, "01", "F001", documento),
                                             a.documento("4212", "0", importe, kRuc, "01", "F001", documento)});
        };
        ASSERT_TRUE(factura("04", "000031", "00000202", "400.00"));   // March
        ASSERT_TRUE(factura("05", "000032", "00000203", "500.00"));   // April
        const auto pago = [&](const char* periodo, const std::string& numero, std::vector<vouchers::EntradaLinea> lineas) {
            a.periodo(periodo);
            a.dia(20);
            auto b = a.linea("1041", "0", "0");
            for (const auto& l : lineas) b.Haber += l.Debe;
            b.TipoDocumento = "81";
            b.NumeroDocumento = std::string("0000") + numero.substr(2);
            b.Medio = "000007";
            lineas.push_back(b);
            return a.voucher("011", numero, lineas);
        };
        ASSERT_TRUE(pago("03", "000041", {a.documento("4212", "1180.00", "0", contable::kProveedor, "01", "F001", "00000101")}));
        ASSERT_TRUE(pago("06", "000042", {a.documento("4212", "500.00", "0", kRuc, "01", "F001", "00000203"),
                                          a.documento("4212", "400.00", "0", kRuc, "01", "F001", "00000202")}));
        ASSERT_TRUE(pago("06", "000043", {a.documento("4212", "300.00", "0", kRuc, "01", "F001", "00000050")}));
        ASSERT_TRUE(pago("06", "000044", {a.documento("4212", "80.00", "0", kRuc, "01", "F001", "00000999")}));
    }
    SesionPDB febrero = sesion();
    febrero.periodo = "03";
    const auto f = GenerarArchivoPagos(febrero, carpeta);
    EXPECT_EQ(Leer(f.archivo), Linea({"01", "01", "F001", "00000101", "02", "6", contable::kProveedor, "007", "01",
                                      "00000041", "20/02/2024", "1180.00"}));
    const auto m = GenerarArchivoPagos(sesion(), carpeta);
    const auto pagado = [](const char* factura, const char* cheque, const char* importe) {
        return Linea({"01", "01", "F001", factura, "02", "06", kRuc, "007", "01", cheque, "20/05/2024", importe});
    };
    EXPECT_EQ(Leer(m.archivo), Linea({"01", "01", "F001", "123", "02", "06", kRuc, "003", "11", "555", "10/06/2024", "118.00"}) +
                                   pagado("00000202", "00000042", "400.00") + pagado("00000203", "00000042", "500.00") +
                                   pagado("00000050", "00000043", "300.00"));
    EXPECT_EQ(m.avisos, V{"Pago sin comprobante de compra registrado en el año, no declarado: voucher 011-000044 del "
                          "periodo 06, documento 01 F001-00000999 de 20131312955."});
}

// An invoice paid in two vouchers is declared at most what it still owes when each is made,
// whatever month the earlier payment was in: F001-00000505 for 118.00 paid 100.00 and then 50.00
// declares 100.00 and 18.00, the excess told, with the payments in two months and in one. The
// earlier month's file keeps its whole payment: a later payment takes nothing from it.
TEST_F(Declaracion, UnPagoNoDeclaraMasDeLoQueLaFacturaDebeDeMesesAnteriores) {
    struct Caso {
        const char* que;
        const char* periodoFactura;
        const char* periodoPrimerPago;
    } casos[] = {{"los pagos en dos meses", "05", "05"}, {"los pagos en un mismo mes", "06", "06"}};
    const auto registro = [](const char* cheque, const char* fecha, const char* importe) {
        return Linea({"01", "01", "F001", "00000505", "02", "06", kRuc, "007", "01", cheque, fecha, importe});
    };
    s.BaseEmpresa.execute("DELETE FROM Tr062024 WHERE Numero = '000001' AND Tipo IN ('600', '011')");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        {
            contable::Asentador a(s);
            a.periodo(c.periodoFactura);
            a.dia(5);
            ASSERT_TRUE(a.voucher("600", "000073", {a.documento("6011", "118.00", "0", kRuc, "01", "F001", "00000505"),
                                                    a.documento("4212", "0", "118.00", kRuc, "01", "F001", "00000505")}));
            const auto pago = [&](const char* periodo, const char* numero, const char* importe, const char* cheque) {
                a.periodo(periodo);
                a.dia(20);
                auto b = a.linea("1041", "0", importe);
                b.TipoDocumento = "81";
                b.NumeroDocumento = cheque;
                b.Medio = "000007";
                return a.voucher("011", numero, {a.documento("4212", importe, "0", kRuc, "01", "F001", "00000505"), b});
            };
            ASSERT_TRUE(pago(c.periodoPrimerPago, "000073", "100.00", "00020009"));
            ASSERT_TRUE(pago("06", "000081", "50.00", "00021002"));
        }
        const auto r = GenerarArchivoPagos(sesion(), carpeta);
        const bool dosMeses = std::string(c.periodoPrimerPago) == "05";
        EXPECT_EQ(Leer(r.archivo), (dosMeses ? std::string() : registro("00020009", "20/05/2024", "100.00")) +
                                       registro("00021002", "20/05/2024", "18.00"));
        EXPECT_EQ(r.avisos, V{"Pago mayor que lo que queda del comprobante, el exceso no se declara: voucher 011-000081 del "
                              "periodo 06, documento 01 F001-00000505 de 20131312955, exceso 32.00."});
        if (dosMeses) {
            SesionPDB abril = sesion();
            abril.periodo = "05";
            const auto r05 = GenerarArchivoPagos(abril, carpeta);
            EXPECT_EQ(Leer(r05.archivo), registro("00020009", "20/04/2024", "100.00"));
            EXPECT_TRUE(r05.avisos.empty()) << r05.avisos.front();
        }
        contable::Asentador a(s);
        a.periodo(c.periodoFactura);
        a.eliminarVouchers({"600000073"});
        a.periodo(c.periodoPrimerPago);
        a.eliminarVouchers({"011000073"});
        a.periodo("06");
        a.eliminarVouchers({"011000081"});
    }
}

// Each payment of the month is declared as far as its invoice owed on the day it was made, the
// payments taken by their date whatever their vouchers' numbers: a credit note applied later in
// the month takes nothing from an earlier payment; a refund of an overpayment returns its excess;
// a payment reversed by the bank and made again is declared once, the payment that stands. Each
// shape typed with its vouchers numbered in both orders, and removed after it.
TEST_F(Declaracion, CadaPagoDeclaraLoQueSuFacturaDebiaElDiaDelPago) {
    s.BaseEmpresa.execute("DELETE FROM Tr062024 WHERE Numero = '000001' AND Tipo IN ('600', '011')");
    using L = vouchers::EntradaLinea;
    using Lineas = std::function<std::vector<L>(contable::Asentador&)>;
    struct Voucher {
        int dia;
        std::string clave;
        Lineas lineas;
    };
    struct Caso {
        const char* que;
        std::vector<Voucher> vouchers;
        std::vector<V> registros;
        V avisos;
    };
    // An invoice of kRuc booked in a voucher "600", and a line on 42 of a document of kRuc.
    const auto factura = [](const char* serie, const char* numero, const char* importe) -> Lineas {
        return [=](contable::Asentador& a) {
            return std::vector<L>{a.documento("6011", importe, "0", kRuc, "01", serie, numero),
                                  a.documento("4212", "0", importe, kRuc, "01", serie, numero)};
        };
    };
    // The same booked on the voucher's day with the invoice's own date: the day of the month it was issued.
    const auto emitida = [](const char* serie, const char* numero, const char* importe, int dia) -> Lineas {
        return [=](contable::Asentador& a) {
            std::vector<L> l{a.documento("6011", importe, "0", kRuc, "01", serie, numero),
                             a.documento("4212", "0", importe, kRuc, "01", serie, numero)};
            for (L& x : l) x.FechaDocumento = *db::Date::make(2024, 5, dia);
            return l;
        };
    };
    const auto en42 = [](contable::Asentador& a, const char* tipo, const char* serie, const char* numero, const char* debe,
                         const char* haber) { return a.documento("4212", debe, haber, kRuc, tipo, serie, numero); };
    const auto banco = [](contable::Asentador& a, const char* debe, const char* haber, const char* documento) {
        auto l = a.linea("1041", debe, haber);
        l.TipoDocumento = "81";
        l.NumeroDocumento = documento;
        l.Medio = "000007";
        return l;
    };
    // A payment of `importe` on the invoice, and money brought back on it (a refund, a reversal).
    const auto paga = [&](const char* serie, const char* numero, const char* importe, const char* documento) -> Lineas {
        return [=](contable::Asentador& a) {
            return std::vector<L>{en42(a, "01", serie, numero, importe, "0"), banco(a, "0", importe, documento)};
        };
    };
    const auto devuelve = [&](const char* serie, const char* numero, const char* importe, const char* documento) -> Lineas {
        return [=](contable::Asentador& a) {
            return std::vector<L>{banco(a, importe, "0", documento), en42(a, "01", serie, numero, "0", importe)};
        };
    };
    // The credit note FC06-00000032 of 11.80, and its application to F005-00000906.
    const Lineas nota = [&](contable::Asentador& a) {
        return std::vector<L>{en42(a, "07", "FC06", "00000032", "11.80", "0"),
                              a.documento("6011", "0", "11.80", kRuc, "07", "FC06", "00000032")};
    };
    const Lineas aplica = [&](contable::Asentador& a) {
        return std::vector<L>{en42(a, "01", "F005", "00000906", "11.80", "0"), en42(a, "07", "FC06", "00000032", "0", "11.80")};
    };
    const auto R = [](const char* serie, const char* numero, const char* documento, const char* fecha, const char* importe) {
        return V{"01", "01", serie, numero, "02", "06", kRuc, "007", "01", documento, fecha, importe};
    };
    const auto exceso = [](const char* voucher, const char* documento, const char* importe) {
        return "Pago mayor que lo que queda del comprobante, el exceso no se declara: voucher " + std::string(voucher) +
               " del periodo 06, documento 01 " + documento + " de 20131312955, exceso " + importe + ".";
    };
    // F005-00000906 paid on the 10th, its credit note applied on the 25th by the voucher given.
    const auto notaAplicadaPor = [&](const char* voucher) {
        return std::vector<Voucher>{{3, "600000906", factura("F005", "00000906", "118.00")},
                                    {10, "011000307", paga("F005", "00000906", "118.00", "00060007")},
                                    {11, "600000032", nota},
                                    {25, voucher, aplica}};
    };
    // F001-00000950 paid on the 10th, the payment reversed by the bank on the 12th and made again
    // on the 20th, in the vouchers given.
    const auto revertido = [&](const char* paga1, const char* revierte, const char* paga2) {
        return std::vector<Voucher>{{3, "600000950", factura("F001", "00000950", "118.00")},
                                    {10, paga1, paga("F001", "00000950", "118.00", "00050006")},
                                    {12, revierte, devuelve("F001", "00000950", "118.00", "00050006")},
                                    {20, paga2, paga("F001", "00000950", "118.00", "00050007")}};
    };
    // F001-00000960 paid twice, on the 10th (document `pagado`) and the 12th, the first payment
    // reversed by the bank on the 15th (document `reverso`) and made again on the 20th.
    const auto primeroRevertido = [&](const char* pagado, const char* reverso) {
        return std::vector<Voucher>{{3, "600000960", factura("F001", "00000960", "118.00")},
                                    {10, "011000511", paga("F001", "00000960", "60.00", pagado)},
                                    {12, "011000512", paga("F001", "00000960", "58.00", "00050011")},
                                    {15, "011000513", devuelve("F001", "00000960", "60.00", reverso)},
                                    {20, "011000514", paga("F001", "00000960", "60.00", "00050012")}};
    };
    const Caso casos[] = {
        {"una nota de crédito aplicada después del pago", notaAplicadaPor("850000306"),
         {R("F005", "00000906", "00060007", "10/05/2024", "118.00")},
         {}},
        {"una nota de crédito aplicada después del pago en un voucher de número menor", notaAplicadaPor("006000306"),
         {R("F005", "00000906", "00060007", "10/05/2024", "118.00")},
         {}},
        {"un pago de más devuelto después",
         {{3, "600000508", factura("F001", "00000508", "118.00")},
          {20, "011000075", paga("F001", "00000508", "150.00", "00020011")},
          {25, "011000076", devuelve("F001", "00000508", "32.00", "00020012")}},
         {R("F001", "00000508", "00020011", "20/05/2024", "118.00")},
         {exceso("011-000075", "F001-00000508", "32.00")}},
        {"un pago de más devuelto después en un voucher de número menor",
         {{3, "600000508", factura("F001", "00000508", "118.00")},
          {25, "011000304", devuelve("F001", "00000508", "32.00", "00020012")},
          {10, "011000305", paga("F001", "00000508", "150.00", "00020011")}},
         {R("F001", "00000508", "00020011", "10/05/2024", "118.00")},
         {exceso("011-000305", "F001-00000508", "32.00")}},
        {"dos pagos en vouchers de números al revés de sus fechas",
         {{3, "600000901", factura("F005", "00000901", "118.00")},
          {10, "011000302", paga("F005", "00000901", "100.00", "00070002")},
          {25, "011000301", paga("F005", "00000901", "50.00", "00070001")}},
         {R("F005", "00000901", "00070001", "25/05/2024", "18.00"), R("F005", "00000901", "00070002", "10/05/2024", "100.00")},
         {exceso("011-000301", "F005-00000901", "32.00")}},
        {"dos pagos en vouchers de números en el orden de sus fechas",
         {{3, "600000901", factura("F005", "00000901", "118.00")},
          {10, "011000301", paga("F005", "00000901", "100.00", "00070001")},
          {25, "011000302", paga("F005", "00000901", "50.00", "00070002")}},
         {R("F005", "00000901", "00070001", "10/05/2024", "100.00"), R("F005", "00000901", "00070002", "25/05/2024", "18.00")},
         {exceso("011-000302", "F005-00000901", "32.00")}},
        {"una factura registrada después de su pago, emitida antes",
         {{10, "011000311", paga("F005", "00000911", "118.00", "00060011")},
          {28, "600000911", emitida("F005", "00000911", "118.00", 3)}},
         {R("F005", "00000911", "00060011", "10/05/2024", "118.00")},
         {}},
        {"un pago revertido por el banco y hecho otra vez", revertido("011000501", "011000502", "011000503"),
         {R("F001", "00000950", "00050007", "20/05/2024", "118.00")},
         {}},
        {"un pago revertido y hecho otra vez en vouchers de números al revés", revertido("011000503", "011000502", "011000501"),
         {R("F001", "00000950", "00050007", "20/05/2024", "118.00")},
         {}},
        {"pagos de más en cuatro facturas, avisados en el orden de sus vouchers",
         {{3, "600000601", factura("F001", "00000601", "118.00")},
          {3, "600000602", factura("F001", "00000602", "118.00")},
          {3, "600000603", factura("F001", "00000603", "118.00")},
          {3, "600000604", factura("F001", "00000604", "118.00")},
          {10, "011000601", paga("F001", "00000601", "150.00", "00080001")},
          {11, "011000602", paga("F001", "00000602", "151.00", "00080002")},
          {12, "011000603", paga("F001", "00000603", "152.00", "00080003")},
          {13, "011000604", paga("F001", "00000604", "153.00", "00080004")}},
         {R("F001", "00000601", "00080001", "10/05/2024", "118.00"), R("F001", "00000602", "00080002", "11/05/2024", "118.00"),
          R("F001", "00000603", "00080003", "12/05/2024", "118.00"), R("F001", "00000604", "00080004", "13/05/2024", "118.00")},
         {exceso("011-000601", "F001-00000601", "32.00"), exceso("011-000602", "F001-00000602", "33.00"),
          exceso("011-000603", "F001-00000603", "34.00"), exceso("011-000604", "F001-00000604", "35.00")}},
        {"el primero de dos pagos revertido por su documento", primeroRevertido("00050010", "00050010"),
         {R("F001", "00000960", "00050011", "12/05/2024", "58.00"), R("F001", "00000960", "00050012", "20/05/2024", "60.00")},
         {}},
        {"el primero de dos pagos revertido por su documento escrito en minúsculas", primeroRevertido("B0050010", "b0050010"),
         {R("F001", "00000960", "00050011", "12/05/2024", "58.00"), R("F001", "00000960", "00050012", "20/05/2024", "60.00")},
         {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        std::vector<std::string> claves;
        {
            contable::Asentador a(s);
            a.periodo("06");
            for (const Voucher& v : c.vouchers) {
                a.dia(v.dia);
                ASSERT_TRUE(a.voucher(v.clave.substr(0, 3), v.clave.substr(3), v.lineas(a))) << v.clave;
                claves.push_back(v.clave);
            }
        }
        const auto r = GenerarArchivoPagos(sesion(), carpeta);
        EXPECT_EQ(Registros(r.archivo, 12), c.registros);
        EXPECT_EQ(r.avisos, c.avisos);
        contable::Asentador a(s);
        a.periodo("06");
        a.eliminarVouchers(claves);
    }
}

// Another workstation saves an invoice and its payment while the payments file is being made:
// the file pairs the payment with the invoice of the same state of the company file, never the
// payment with the invoices as they were before the save.
TEST_F(Declaracion, UnPagoGrabadoPorOtraEstacionMientrasSeArmaElArchivoLlevaSuFactura) {
    {
        contable::Asentador a(s);
        a.periodo("06");
        a.dia(3);
        ASSERT_TRUE(a.voucher("600", "000970", {a.documento("6011", "118.00", "0", kRuc, "01", "F001", "00000970"),
                                                a.documento("4212", "0", "118.00", kRuc, "01", "F001", "00000970")}));
        a.dia(10);
        auto banco = a.linea("1041", "0", "118.00");
        banco.TipoDocumento = "81";
        banco.NumeroDocumento = "00090001";
        banco.Medio = "000007";
        ASSERT_TRUE(a.voucher("011", "000970", {a.documento("4212", "118.00", "0", kRuc, "01", "F001", "00000970"), banco}));
    }
    const auto guardadas = GenerarArchivoPagos(sesion(), carpeta);
    const auto registros = Registros(guardadas.archivo, 12);
    ASSERT_TRUE(std::any_of(registros.begin(), registros.end(), [](const V& r) { return r.at(3) == "00000970"; }));

    // The two vouchers taken out, to be saved again by the other workstation.
    auto& b = s.BaseEmpresa;
    b.execute("CREATE TABLE Guardadas AS SELECT * FROM Tr062024 WHERE TipoNumero IN ('600000970', '011000970')");
    ASSERT_GE(b.scalar("SELECT COUNT(*) FROM Guardadas")->toInt(), 4);
    b.execute("DELETE FROM Tr062024 WHERE TipoNumero IN ('600000970', '011000970')");

    std::promise<void> grabando;
    std::thread otra([&, archivo = b.path(), clave = s.ClaveBase] {
        db::Database d = db::Database::open(archivo, clave);
        auto tx = d.transaction();
        d.execute("INSERT INTO Tr062024 SELECT * FROM Guardadas");
        grabando.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        tx.commit();
    });
    grabando.get_future().wait();
    const auto r = GenerarArchivoPagos(sesion(), carpeta);
    otra.join();
    EXPECT_EQ(Registros(r.archivo, 12), registros);
    EXPECT_EQ(r.avisos, guardadas.avisos);
}

// What an invoice still owes is its document's balance over the accounts 42, every movement of
// the year counted: the exchange difference that raised a foreign invoice's national balance, a
// payment reversed and made again, the document moved from 4212 to 4211 before it is paid. Each
// payment declares what it pays, with nothing told, as the file declared it before the earlier
// months' debits on 42 were taken for payments.
TEST_F(Declaracion, LoQueQuedaDeUnaFacturaEsSuSaldoEnLas42) {
    s.BaseEmpresa.execute("DELETE FROM Tr062024 WHERE Numero = '000001' AND Tipo IN ('600', '011')");
    s.BaseEmpresa.execute("UPDATE Vo2024 SET PDB = 1 WHERE Codigo = '601'");
    // The journal tables of September to November, and those of their vouchers' non-domiciled data.
    {
        db::Database::Options o;
        o.readOnly = true;
        auto modelos = db::Database::open(VORLAN_SYSTEM_DB, o);
        for (const char* p : {"10", "11", "12"})
            for (const auto& [prefijo, modelo] : {std::pair{"Tr", "xCtbTra"}, std::pair{"MTr", "xCtbMTra"}}) {
                db::TableDef def = modelos.tableDef(modelo);
                def.name = prefijo + std::string(p) + "2024";
                if (!s.BaseEmpresa.hasTable(def.name)) s.BaseEmpresa.createTable(def);
            }
    }
    using L = vouchers::EntradaLinea;
    const auto cambio = [](L l, double tasa) {
        l.Cambio = tasa;
        l.OpcionCambio = 2;
        return l;
    };
    {
        contable::Asentador a(s);
        const auto banco = [&](const char* debe, const char* haber, const char* cheque) {
            auto b = a.linea("1041", debe, haber);
            b.TipoDocumento = "81";
            b.NumeroDocumento = cheque;
            b.Medio = "000007";
            return b;
        };
        // September: F002-00000613 and F002-00000615 for 1,000.00 ME at 3.999 each, 400.00 ME of
        // each paid, and the exchange difference at 4.100 that adds 60.60 to each in national
        // currency only.
        a.periodo("10");
        a.dia(5);
        for (const auto& [numero, f] : {std::pair{"000613", "00000613"}, std::pair{"000615", "00000615"}})
            ASSERT_TRUE(a.voucher("601", numero,
                                  {cambio(a.documento("6011", "1000.00", "0", kRuc, "01", "F002", f, "E"), 3.999),
                                   cambio(a.documento("4212", "0", "1000.00", kRuc, "01", "F002", f, "E"), 3.999)}));
        a.dia(15);
        ASSERT_TRUE(a.voucher("011", "000061",
                              {cambio(a.documento("4212", "400.00", "0", kRuc, "01", "F002", "00000613", "E"), 3.999),
                               cambio(a.documento("4212", "400.00", "0", kRuc, "01", "F002", "00000615", "E"), 3.999),
                               banco("0", "3199.20", "00031001")}));
        a.dia(30);
        for (const auto& [numero, f] : {std::pair{"000061", "00000613"}, std::pair{"000062", "00000615"}})
            ASSERT_TRUE(a.voucher("800", numero, {a.linea("676", "60.60", "0"),
                                                  cambio(a.documento("4212", "0", "60.60", kRuc, "01", "F002", f, "E"), 0)}));
        // F001-00000614 for 118.00, paid in September, the payment reversed in October and made
        // again in November.
        a.dia(6);
        ASSERT_TRUE(a.voucher("600", "000614", {a.documento("6011", "118.00", "0", kRuc, "01", "F001", "00000614"),
                                                a.documento("4212", "0", "118.00", kRuc, "01", "F001", "00000614")}));
        a.dia(16);
        ASSERT_TRUE(a.voucher("011", "000062", {a.documento("4212", "118.00", "0", kRuc, "01", "F001", "00000614"),
                                                banco("0", "118.00", "00031002")}));
        // October: the rest of F002-00000613 paid with its line on 42 typed in national currency
        // (2,460.00 at the day's rate), that of F002-00000615 typed in foreign currency (600.00 at
        // 4.100); the payment of F001-00000614 reversed.
        a.periodo("11");
        a.dia(20);
        ASSERT_TRUE(a.voucher("011", "000071", {a.documento("4212", "2460.00", "0", kRuc, "01", "F002", "00000613"),
                                                banco("0", "2460.00", "00031003")}));
        ASSERT_TRUE(a.voucher("011", "000072",
                              {cambio(a.documento("4212", "600.00", "0", kRuc, "01", "F002", "00000615", "E"), 4.1),
                               banco("0", "2460.00", "00031004")}));
        a.dia(25);
        ASSERT_TRUE(a.voucher("011", "000073", {banco("118.00", "0", "00031002"),
                                                a.documento("4212", "0", "118.00", kRuc, "01", "F001", "00000614")}));
        a.periodo("12");
        a.dia(20);
        ASSERT_TRUE(a.voucher("011", "000081", {a.documento("4212", "118.00", "0", kRuc, "01", "F001", "00000614"),
                                                banco("0", "118.00", "00032006")}));
        // April: F001-00000505 for 118.00, moved from 4212 to 4211; paid from 4211 in May.
        a.periodo("05");
        a.dia(5);
        ASSERT_TRUE(a.voucher("600", "000505", {a.documento("6011", "118.00", "0", kRuc, "01", "F001", "00000505"),
                                                a.documento("4212", "0", "118.00", kRuc, "01", "F001", "00000505")}));
        a.dia(25);
        ASSERT_TRUE(a.voucher("006", "000505", {a.documento("4212", "118.00", "0", kRuc, "01", "F001", "00000505"),
                                                a.documento("4211", "0", "118.00", kRuc, "01", "F001", "00000505")}));
        a.periodo("06");
        a.dia(20);
        ASSERT_TRUE(a.voucher("011", "000081", {a.documento("4211", "118.00", "0", kRuc, "01", "F001", "00000505"),
                                                banco("0", "118.00", "00021002")}));
    }
    const auto registro = [](const char* serie, const char* factura, const char* cheque, const char* fecha,
                             const char* importe) {
        return Linea({"01", "01", serie, factura, "02", "06", kRuc, "007", "01", cheque, fecha, importe});
    };
    struct Caso {
        const char* periodo;
        std::string archivo;
    } casos[] = {
        {"06", "01|01|F001|00000505|02|06|20131312955|007|01|00021002|20/05/2024|118.00|\r\n"},
        {"11", registro("F002", "00000613", "00031003", "20/10/2024", "2460.00") +
                   registro("F002", "00000615", "00031004", "20/10/2024", "2460.00")},
        {"12", registro("F001", "00000614", "00032006", "20/11/2024", "118.00")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.periodo);
        SesionPDB mes = sesion();
        mes.periodo = c.periodo;
        const auto r = GenerarArchivoPagos(mes, carpeta);
        EXPECT_EQ(Leer(r.archivo), c.archivo);
        EXPECT_EQ(r.avisos, V{});
    }
}

// The exchange rates of the year in date order, other years left out, ".850" for a rate below 1.
TEST_F(Declaracion, ArchivoDeTiposDeCambio) {
    auto& b = s.BaseEmpresa;
    b.execute("DELETE FROM Ca");
    b.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2024-02-01', 0.85, 3.71249), ('2024-01-05', 3.7, 3.712), "
              "('2023-12-31', 3.1, 3.2), ('2025-01-01', 3.3, 3.4)");
    files::EscribirArchivo(carpeta / (std::string(kRuc) + ".TC"), "viejo");
    const auto r = GenerarArchivoTC(SesionPDB::De(shell::ParametrosSesion(s, nullptr), false), carpeta);
    EXPECT_EQ(r.archivo, carpeta / "20131312955.TC");
    EXPECT_EQ(Leer(r.archivo), "05/01/2024|3.700|3.712|\r\n01/02/2024|.850|3.712|\r\n");
    const std::pair<double, const char*> tasas[] = {{0.85, ".850"}, {1234.5, "1234.500"}, {3.7125, "3.713"}, {0, ".000"}};
    for (const auto& [t, texto] : tasas) EXPECT_EQ(Tasa000(t), texto) << t;
}

// The annex on the company's own countries, the published table it ships with.
class Anexo : public Declaracion {
protected:
    fs::path libro(const std::vector<std::string>& filas) {
        const fs::path p = carpeta / "huespedes.csv";
        std::ofstream o(p, std::ios::binary);
        for (const auto& f : filas) o << f << "\r\n";
        return p;
    }
    static constexpr const char* kHuesped =
        "2024;5;1;12;456;;;P123;Soto;Rojas;Ana;Maria;CHILE;PERU;01/05/2024;02/05/2024;05/05/24";
};

// A workbook of guests: one annex record a guest (blank rows skipped), the file named by the
// year and month of its data, beside the workbook.
TEST_F(Anexo, EscribeElAnexo) {
    const fs::path p = libro({kHuesped, ";;;;;;;;;;;;;;;;", "2024;05;01;B0012345;9;20100000009;Viajes SA;X9;Li;;Wei;;PERU;CHILE;1/5/2024;02/05/2024;03/05/2024"});
    const auto r = GenerarAnexo(SesionPDB::De(shell::ParametrosSesion(s, nullptr), false), p);
    ASSERT_TRUE(r.errores.empty()) << r.errores.front();
    EXPECT_EQ(r.archivo.archivo, carpeta / "20131312955202405.HOS");
    EXPECT_EQ(Leer(r.archivo.archivo),
              Linea({"202405", "01", "0012", "456", "0", "", "", "P123", "Soto", "Rojas", "Ana", "Maria", "9211", "9589",
                     "20240501", "20240502", "20240505"}) +
                  Linea({"202405", "01", "B001", "9", "1", "20100000009", "Viajes SA", "X9", "Li", "", "Wei", "", "9589",
                         "9211", "20240501", "20240502", "20240503"}));
}

// A workbook of guests written as a spreadsheet: the countries are found among the company's "PA"
// rows by their name, whatever its letter case, accents and surrounding blanks, and a name cut at
// the workbook's 30 characters finds the longer one it begins; a district's name and an unknown
// name are listed with their rows and no file is written. Without them, the rest is written
// with the published codes.
TEST_F(Anexo, LosPaisesDelLibroPorSuNombrePublicado) {
    const std::string corea = "COREA (NORTE), REPUBLICA POPULAR DEMOCRATICA DE";
    ASSERT_EQ(corea.size(), 47u);
    struct Huesped {
        const char* pasaporte;
        std::string pais;
    };
    const std::vector<Huesped> huespedes = {{"P1", "PERU"},           {"P2", "Perú"},   {"P3", "ESTADOS UNIDOS"},
                                            {"P4", corea.substr(0, 30)}, {"P5", "MIRAFLORES"}, {"P6", "NARNIA"}};
    const auto escribir = [&](const fs::path& p, std::size_t n) {
        lxw_workbook* wb = workbook_new(p.c_str());
        lxw_worksheet* h = workbook_add_worksheet(wb, "Hoja1");
        for (std::size_t i = 0; i < n; ++i) {
            const auto f = static_cast<lxw_row_t>(i);
            worksheet_write_number(h, f, 0, 2024, nullptr);
            worksheet_write_number(h, f, 1, 5, nullptr);
            worksheet_write_string(h, f, 2, "01", nullptr);
            worksheet_write_string(h, f, 3, "F001", nullptr);
            worksheet_write_number(h, f, 4, 100 + static_cast<double>(i), nullptr);
            worksheet_write_string(h, f, 7, huespedes[i].pasaporte, nullptr);
            worksheet_write_string(h, f, 8, "Soto", nullptr);
            worksheet_write_string(h, f, 10, "Ana", nullptr);
            worksheet_write_string(h, f, 12, huespedes[i].pais.c_str(), nullptr);
            worksheet_write_string(h, f, 13, "peru ", nullptr);
            for (lxw_col_t c = 14; c <= 16; ++c) worksheet_write_string(h, f, c, "01/05/2024", nullptr);
        }
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    };
    const SesionPDB sesionAnexo = SesionPDB::De(shell::ParametrosSesion(s, nullptr), false);
    const fs::path hos = carpeta / "20131312955202405.HOS";

    const fs::path todos = carpeta / "huespedes.xlsx";
    escribir(todos, huespedes.size());
    const auto r = GenerarAnexo(sesionAnexo, todos);
    EXPECT_EQ(r.errores, (V{" 5 Pais Pasaporte no en tabla de Paises: MIRAFLORES",
                            " 6 Pais Pasaporte no en tabla de Paises: NARNIA"}));
    EXPECT_TRUE(r.archivo.archivo.empty());
    EXPECT_FALSE(fs::exists(hos));

    const fs::path buenos = carpeta / "buenos.xlsx";
    escribir(buenos, 4);
    const auto b = GenerarAnexo(sesionAnexo, buenos);
    ASSERT_TRUE(b.errores.empty()) << b.errores.front();
    EXPECT_EQ(b.archivo.archivo, hos);
    const auto registros = Registros(hos, 17);
    ASSERT_EQ(registros.size(), 4u);
    const char* const codigos[] = {"9589", "9589", "9249", "9187"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(registros[i][7], huespedes[i].pasaporte);
        EXPECT_EQ(registros[i][12], codigos[i]) << huespedes[i].pais;
        EXPECT_EQ(registros[i][13], "9589");
    }
}

// The country look-up itself: only "PA" rows answer (a district GRANADA and a treaty CHILE never
// give their codes), a name that two rows have is no country, the cut name of MICRONESIA ends in
// a blank that the cell may keep or lose.
TEST_F(Anexo, UnPaisEsUnaSolaFilaDeLosPaises) {
    auto& b = s.BaseEmpresa;
    ASSERT_EQ(b.scalar("SELECT COUNT(*) FROM Gr WHERE Prefijo = 'DS' AND Nombre = 'GRANADA'")->toInt(), 1);
    b.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre, Abreviatura) VALUES "
              "('CD', '000001', 'CD000001', 'CHILE', '01'), ('PA', '000001', 'PA000001', 'Perú', 'X1')");
    const PaisesAnexo paises(b, TablaExistente(b, "Gr"));
    const struct {
        const char* nombre;
        std::size_t filas;
        const char* codigo;
    } casos[] = {{"GRANADA", 1, "9297"},
                 {"CHILE", 1, "9211"},
                 {"  estados unidos\t", 1, "9249"},
                 {"España", 1, "9245"},
                 {"ESPANA", 1, "9245"},
                 {"MICRONESIA, ESTADOS FEDERADOS ", 1, "9494"},
                 {"MICRONESIA, ESTADOS FEDERADOS", 1, "9494"},
                 {"MICRONESIA, ESTADOS FEDERADOS DE", 1, "9494"},
                 {"SOUTH GEORGIA AND THE SOUTH SA", 1, "9008"},
                 {"ESTADOS", 0, ""},
                 {"COREA (NORTE), REPUBLICA POPU", 0, ""},
                 {"MIRAFLORES", 0, ""},
                 {"", 0, ""},
                 {"PERU", 2, ""}};
    for (const auto& c : casos) {
        const auto r = paises.Buscar(c.nombre);
        EXPECT_EQ(r.filas, c.filas) << c.nombre;
        EXPECT_EQ(r.codigo, c.codigo) << c.nombre;
    }
    // A guest whose country two rows have is listed with his row and the rows' codes, and nothing
    // is written.
    const auto r = GenerarAnexo(SesionPDB::De(shell::ParametrosSesion(s, nullptr), false), libro({kHuesped}));
    EXPECT_EQ(r.errores, V{" 1 Pais Residencia repetido en tabla de Paises: PERU (códigos 000001 y 009589)"});
    EXPECT_TRUE(r.archivo.archivo.empty());
}

// A country row that carries no code of the published countries' table (KOSOVO with an empty
// code, "XK", or "1234", four digits the table lacks) is no country for the annex: its guest is
// listed with his row as a country not in the table and no file is written. A name found in two
// rows is listed with both rows' codes.
TEST_F(Anexo, UnPaisSinCodigoPublicadoNoEsPais) {
    auto& b = s.BaseEmpresa;
    const SesionPDB sesionAnexo = SesionPDB::De(shell::ParametrosSesion(s, nullptr), false);
    const std::string huesped = "2024;5;1;12;456;;;P123;Soto;Rojas;Ana;Maria;KOSOVO;PERU;01/05/2024;02/05/2024;05/05/24";
    for (const char* codigo : {"", "XK", "1234"}) {
        SCOPED_TRACE(codigo);
        b.execute("DELETE FROM Gr WHERE Prefijo = 'PA' AND Nombre = 'KOSOVO'");
        b.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre, Abreviatura) VALUES "
                  "('PA', '000901', 'PA000901', 'KOSOVO', ?1)",
                  {db::Value(codigo)});
        const auto r = GenerarAnexo(sesionAnexo, libro({huesped}));
        EXPECT_EQ(r.errores, V{" 1 Pais Pasaporte no en tabla de Paises: KOSOVO"});
        EXPECT_TRUE(r.archivo.archivo.empty());
        EXPECT_FALSE(fs::exists(carpeta / "20131312955202405.HOS"));
    }
    const std::string peru = db::text::trim(
        b.scalar("SELECT Codigo FROM Gr WHERE Prefijo = 'PA' AND Nombre = 'PERU'")->toText());
    b.execute("UPDATE Gr SET Abreviatura = '9787' WHERE Prefijo = 'PA' AND Nombre = 'KOSOVO'");
    b.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre, Abreviatura) VALUES "
              "('PA', '000902', 'PA000902', 'Perú', '9589')");
    const auto r = GenerarAnexo(sesionAnexo, libro({huesped}));
    EXPECT_EQ(r.errores, V{" 1 Pais Residencia repetido en tabla de Paises: PERU (códigos " +
                           std::min(peru, std::string("000902")) + " y " + std::max(peru, std::string("000902")) + ")"});
    EXPECT_TRUE(r.archivo.archivo.empty());
}

// The check: a title row, month 13, a missing passport and country, a bad date, each listed with
// its row; no file. Past 201 faulty lines the rest is not checked. A file the reader refuses is
// an error naming it.
TEST_F(Anexo, ErroresDelLibro) {
    const fs::path p = libro({"Año;Mes;Cod;Serie;Numero;RUC;Agencia;Pasaporte;A;B;C;D;Pais;Pais;F1;F2;F3",
                              "2024;13;01;1;2;;Agencia;;A;B;C;D;;PERU;01/05/2024;2024/5/1;01/05/2024"});
    const auto r = GenerarAnexo(SesionPDB::De(shell::ParametrosSesion(s, nullptr), false), p);
    ASSERT_EQ(r.errores.size(), 2u);
    EXPECT_EQ(r.errores[0].rfind(" 1 Error en el año: Año, El Mes: Mes, Mal Código Doc.: Co", 0), 0u) << r.errores[0];
    EXPECT_EQ(r.errores[1], " 2 El Mes: 13, RUC en Blanco: , Pasaporte en Blanco: , Pais del Pasaporte en Blanco: , "
                            "Pais Pasaporte no en tabla de Paises: , Mal Fecha Ingreso Hotel (ver formato): 2024/5/1");
    EXPECT_TRUE(r.archivo.archivo.empty());
    EXPECT_FALSE(fs::exists(carpeta / "20131312955202413.HOS"));

    std::vector<std::string> muchas(250, "2024;13;01;1;2;;;P;A;B;C;D;CHILE;PERU;01/05/2024;01/05/2024;01/05/2024");
    EXPECT_EQ(GenerarAnexo(SesionPDB::De(shell::ParametrosSesion(s, nullptr), false), libro(muchas)).errores.size(), 201u);

    const fs::path xls = carpeta / "viejo.xls";
    files::EscribirArchivo(xls, "no");
    try {
        GenerarAnexo(SesionPDB::De(shell::ParametrosSesion(s, nullptr), false), xls);
        FAIL() << "un .xls leído";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("viejo.xls"), std::string::npos) << e.what();
    }
}

// The annex window lists the faulty lines in "Listado de Errores" (printed with the date and the
// time) and writes nothing.
TEST_F(Anexo, LaVentanaMuestraLosErrores) {
    const fs::path p = libro({"2024;13;01;1;2;;;P;A;B;C;D;CHILE;PERU;01/05/2024;01/05/2024;01/05/2024"});
    plugins::AnexodeHospedaje f(SesionPDB::De(shell::ParametrosSesion(s, nullptr), false));
    EXPECT_EQ(f.objectName(), "AnexodeHospedaje");
    ASSERT_TRUE(f.chkNRuc);
    ASSERT_TRUE(f.findChild<QLabel*>("lblCampo_0"));
    EXPECT_EQ(f.findChild<QLabel*>("lblCampo_0")->text(), QStringLiteral("Año"));
    EXPECT_EQ(f.findChild<QLabel*>("lblFormato_16")->text(), QStringLiteral("Fecha en formato DD/MM/AAAA"));
    msgs.choice(p);
    f.cmdExaminar_Click();
    QStringList entradas;
    std::string fecha;   // the printed listing's "Fecha:" line
    frmErrores::FijarImpresion({[](QPrinter&, QWidget*) { return 1; },
                                [&](QPrinter&, const report::Documento& d) {
                                    if (!d.paginas.empty() && d.paginas[0].trazos.size() > 1)
                                        fecha = d.paginas[0].trazos[1].texto;
                                }});
    auto previo = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        if (auto* e = qobject_cast<frmErrores*>(&d)) {
            for (int i = 0; i < e->List1()->count(); ++i) entradas << e->List1()->item(i)->text();
            e->cmdListado_Click();
        }
    };
    f.cmdStandard_Click(0);
    ui::modalDialogs() = previo;
    frmErrores::FijarImpresion({});
    EXPECT_EQ(entradas, QStringList{" 1 El Mes: 13"});
    const QString impresa = QString::fromStdString(fecha).mid(QStringLiteral("Fecha:  ").size());
    EXPECT_TRUE(QDateTime::fromString(impresa, QStringLiteral("dd/MM/yyyy HH:mm:ss")).isValid()) << fecha;
    EXPECT_TRUE(msgs.boxes().empty());
}

// Every key of the main window opens its window with its caption; without a RUC the message
// and no window; Cancel writes nothing.
TEST_F(Declaracion, CadaClaveAbreSuVentana) {
    struct Caso {
        const char* clave;
        const char* ventana;
        const char* titulo;
    };
    const Caso casos[] = {{"PDBImportador", "frmPDBImportacion", "DPB de Importaciones"},
                          {"PDBExportador", "frmPDBExportacion", "DPB de Exportaciones"},
                          {"PDBFormadePago", "frmPDBFormadePago", "DPB de Forma de Pago"},
                          {"PDBAnexo", "AnexodeHospedaje", "Importar datos"},
                          {"PDBTiposdeCambio", "PDBTiposC", "Exportar Tipos de Cambio"}};
    common::RegistroPlugins registro;
    plugins::registrarZQ0PDBIM(registro);
    plugins::registrarZQ0PDBEX(registro);
    plugins::registrarZQ0PDBFP(registro);
    plugins::registrarZQ0PDBAN(registro);
    plugins::registrarZQ0PDBTC(registro);
    auto previo = ui::modalDialogs();
    for (const bool conRuc : {true, false}) {
        s.RucEmpresa = conRuc ? kRuc : "";
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.clave) + (conRuc ? "" : " sin RUC"));
            msgs.clear();
            std::string abierta, titulo, banner;
            bool aceptar = true;
            ui::modalDialogs() = [&](QDialog& d) {
                abierta = d.objectName().toStdString();
                titulo = d.windowTitle().toStdString();
                if (auto* l = d.findChild<QLabel*>("vsTop")) banner = l->text().toStdString();
                if (auto* b = d.findChild<QPushButton*>("cmdStandard_0")) aceptar = b->isEnabled();
                d.findChild<QPushButton*>("cmdStandard_1")->click();
            };
            const app::Comando* k = app::BuscarComando(c.clave);
            ASSERT_TRUE(k);
            EXPECT_EQ(shell::EjecutarComandoPlugin(s, *k, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado);
            if (conRuc) {
                EXPECT_EQ(abierta, c.ventana);
                EXPECT_EQ(titulo, c.titulo);
                EXPECT_FALSE(aceptar);
                EXPECT_TRUE(msgs.boxes().empty());
                if (std::string(c.ventana) == "PDBTiposC") {
                    EXPECT_EQ(banner, "Archivo Texto a Generar 20131312955.TC");
                }
            } else {
                EXPECT_EQ(abierta, "");
                ASSERT_EQ(msgs.boxes().size(), 1u);
                EXPECT_EQ(msgs.boxes()[0].text, kMensajeSinRUC);
                EXPECT_EQ(msgs.boxes()[0].title, "Vorlan 2");
            }
        }
    }
    ui::modalDialogs() = previo;
    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()), 0);
}

// Accept in the purchases window: the folder chosen, the file written, the summary shown.
TEST_F(Declaracion, AceptarEscribeYResume) {
    plugins::frmPDBImportacion f(sesion());
    msgs.choice(std::nullopt);
    f.cmdExaminar_Click();
    EXPECT_FALSE(f.cmdStandard[0]->isEnabled());
    msgs.choice(carpeta);
    f.cmdExaminar_Click();
    f.cmdStandard_Click(0);
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Auditor Vorlan II");
    EXPECT_EQ(msgs.boxes()[0].text, " 1 Registros Importados.\nArchivo Generado: " + (carpeta / "C20131312955202405.TXT").string());
}

// The sales window: the chooser starts in the company's data folder; a name the workstation's
// code page cannot hold is written with "?" and the summary counts them.
TEST_F(Declaracion, ElResumenCuentaLosCaracteresSinEquivalente) {
    s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre, Tipo_Documento, RUC) VALUES ('20555555551', "
                          "'Hotel \xE6\xBC\xA2\xE5\xAD\x97 S.A.', '000006', '20555555551')");
    doc = {"20555555551", "01", "F001", "88"};
    linea("700", "000005", 1, "70121", "0", "40");
    plugins::frmPDBExportacion f(sesion());
    msgs.choice(carpeta);
    f.cmdExaminar_Click();
    ASSERT_EQ(msgs.asked().size(), 1u);
    EXPECT_EQ(msgs.asked()[0].startFolder, s.CarpetaDatos);
    EXPECT_TRUE(msgs.asked()[0].folder);
    f.cmdStandard_Click(0);
    ASSERT_EQ(msgs.boxes().size(), 1u);
    const fs::path archivo = carpeta / "V20131312955202405.TXT";
    EXPECT_EQ(msgs.boxes()[0].text, " 1 Registros Exportados.\nArchivo Generado: " + archivo.string() +
                                        "\nCaracteres sin equivalente escritos como \"?\": 2");
    EXPECT_NE(Leer(archivo).find("|Hotel ?? S.A.|"), std::string::npos) << Leer(archivo);
}

// A run that fails leaves the earlier exchange-rate and lodging files as they were.
TEST_F(Anexo, UnArchivoAnteriorSobreviveAUnaCorridaFallida) {
    const SesionPDB sesionTC = SesionPDB::De(shell::ParametrosSesion(s, nullptr), false);
    const fs::path tc = carpeta / "20131312955.TC";
    const fs::path hos = carpeta / "20131312955202405.HOS";
    files::EscribirArchivo(tc, "tipos anteriores\r\n");
    files::EscribirArchivo(hos, "anexo anterior\r\n");
    // A rate that is not a number after a good one: the run stops part way.
    s.BaseEmpresa.execute("DELETE FROM Ca");
    s.BaseEmpresa.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2024-01-05', 3.7, 3.712), "
                          "('2024-02-01', 'tres', 3.8)");
    EXPECT_THROW(GenerarArchivoTC(sesionTC, carpeta), std::exception);
    // A workbook of May with a good guest and one without passport: listed, nothing written.
    const fs::path p = libro({kHuesped, "2024;5;1;12;457;;;;Soto;Rojas;Ana;Maria;CHILE;PERU;01/05/2024;02/05/2024;05/05/24"});
    const auto r = GenerarAnexo(sesionTC, p);
    EXPECT_EQ(r.errores.size(), 1u);
    EXPECT_EQ(Leer(tc), "tipos anteriores\r\n");
    EXPECT_EQ(Leer(hos), "anexo anterior\r\n");
    std::set<fs::path> hay;
    for (const auto& e : fs::directory_iterator(carpeta)) hay.insert(e.path());
    EXPECT_EQ(hay, (std::set<fs::path>{tc, hos, p}));
}

// The tables of the line rules.
TEST(ReglasPDB, NombresCodigosSeriesYMeses) {
    const struct {
        const char* nombre;
        bool copiar;
        V partes;
    } nombres[] = {{"PEREZ GARCIA JUAN CARLOS", true, {"PEREZ ", "GARCIA ", "JUAN ", "CARLOS"}},
                   {"PEREZ GARCIA JUAN", true, {"PEREZ ", "GARCIA ", "JUAN", "JUAN"}},
                   {"PEREZ GARCIA JUAN", false, {"PEREZ ", "GARCIA ", "", "JUAN"}},
                   {"PEREZ GARCIA", true, {"PEREZ ", "", "GARCIA", "GARCIA"}},
                   {"JUAN", true, {"", "", "JUAN", "JUAN"}}};
    for (const auto& n : nombres) {
        const auto p = DividirNombre(n.nombre, n.copiar);
        EXPECT_EQ((V{p.p1, p.p2, p.p3, p.p4}), n.partes) << n.nombre;
    }
    const std::tuple<const char*, const char*, const char*> personas[] = {
        {"000006", "10", "02"}, {"000007", "20", "03"}, {"000001", "20", "01"}, {"000009", "1", "01"},
        {"000009", "2", "02"}, {"000009", "9", "03"}, {"", "", "03"}};
    for (const auto& [t, ruc, codigo] : personas) EXPECT_EQ(CodigoPersona(t, ruc), codigo) << t << " " << ruc;
    const std::pair<const char*, const char*> series[] = {{"1", "0001"}, {"B001", "B001"}, {"", ""}, {"12345", "12345"}, {"0012", "0012"}};
    for (const auto& [a, b] : series) EXPECT_EQ(Serie0000(a), b) << a;
    EXPECT_EQ(SerieNumero("50", "X", "123"), std::make_pair(std::string("1230"), std::string()));
    EXPECT_EQ(SerieNumero("10", "X", " 12 "), std::make_pair(std::string(), std::string(" 12 ")));
    EXPECT_EQ(SerieNumero("91", "X", "7"), std::make_pair(std::string("7"), std::string("7")));
    // The opening period writes January's files, the closing December's.
    const std::pair<const char*, const char*> meses[] = {{"01", "01"}, {"02", "01"}, {"06", "05"}, {"13", "12"}, {"14", "12"}};
    for (const auto& [p, m] : meses) EXPECT_EQ(MesArchivo(p), m) << p;
    EXPECT_FALSE(TieneRUC("RUC:"));
    EXPECT_FALSE(TieneRUC(""));
    EXPECT_TRUE(TieneRUC(kRuc));
    EXPECT_EQ(FechaAnexo("05/05/24"), db::Date::make(2024, 5, 5));
    EXPECT_FALSE(FechaAnexo("31/02/2024"));
}

} // namespace
} // namespace vorlan::test
