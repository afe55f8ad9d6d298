// The sales register 14.1 of the register generator: from a posted month of sales to the book
// file and the review array.
#include "empresa_contable.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0GEREG/GenerarRegistros.h"
#include "db/text.h"
#include "files/escritura.h"
#include "files/windows1252.h"
#include "ple/ArchivoPLE.h"
#include "ple/RevisionPLE.h"
#include "ple_reglas.h"
#include "ple/EstructurasPLE.h"
#include "registers/Clasificador.h"

namespace vorlan::test {

namespace {

namespace fs = std::filesystem;
using common::ple::CampoPLE;
using common::ple::FormatoPLE;
using common::ple::LibroPLE;
using plugins::GenerarRegistros;
using V = std::vector<vouchers::EntradaLinea>;

constexpr const char* kPena = "20500000008";
constexpr const char* kNombrePena = "PEÑA | S.A.\nCOMERCIAL € ő Ł";
constexpr const char* kRuc = "20131312955";

db::Currency pesos(const char* t) { return db::Currency::parse(t).value(); }

// A record's fields: the line must end in "|"; the piece after the last "|" is not a field.
std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> c;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < linea.size(); ++i)
        if (linea[i] == '|') {
            c.push_back(linea.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    if (inicio != linea.size()) c.push_back(linea.substr(inicio));
    return c;
}

bool Digitos(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What a field breaks of the published structure; empty when it keeps it. `t` is single-byte.
std::string Falta(const std::string& t, const CampoPLE& c) {
    const std::string n = "campo " + std::to_string(c.numero) + " \"" + t + "\": ";
    if (t.empty()) return c.obligatorio ? n + "obligatorio" : std::string();
    const auto largo = static_cast<std::int16_t>(t.size());
    if (c.fijo > 0 && largo != c.fijo) return n + "largo fijo " + std::to_string(c.fijo);
    if (c.maximo > 0 && largo > c.maximo) return n + "largo máximo " + std::to_string(c.maximo);
    if (c.minimo > 0 && largo < c.minimo) return n + "largo mínimo " + std::to_string(c.minimo);
    switch (c.formato) {
    case FormatoPLE::Fecha: {
        if (t.size() != 10 || t[2] != '/' || t[5] != '/' || !Digitos(t.substr(0, 2)) || !Digitos(t.substr(3, 2)) ||
            !Digitos(t.substr(6)))
            return n + "fecha DD/MM/AAAA";
        const int dia = std::stoi(t.substr(0, 2)), mes = std::stoi(t.substr(3, 2));
        if (dia < 1 || dia > 31 || mes < 1 || mes > 12) return n + "fecha fuera de rango";
        break;
    }
    case FormatoPLE::Numerico: {
        if (c.enteros == 0) {
            if (!Digitos(t)) return n + "numérico";
            break;
        }
        const std::string sinSigno = t[0] == '-' ? t.substr(1) : t;
        const auto punto = sinSigno.find('.');
        const std::string e = sinSigno.substr(0, punto);
        const std::string d = punto == std::string::npos ? std::string() : sinSigno.substr(punto + 1);
        if (!Digitos(e) || static_cast<int>(e.size()) > c.enteros) return n + "enteros";
        if (punto != std::string::npos && !Digitos(d)) return n + "decimales";
        if (static_cast<int>(d.size()) > c.decimales || (c.decimalesExactos && static_cast<int>(d.size()) != c.decimales))
            return n + "decimales";
        break;
    }
    case FormatoPLE::Alfanumerico:
        for (char ch : t)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '/' && ch != '.')
                return n + "alfanumérico";
        break;
    case FormatoPLE::Texto:
        for (char ch : t)
            if (ch == '|' || ch == '\r' || ch == '\n') return n + "texto con separador";
        break;
    }
    return {};
}

const LibroPLE& Libro141() { return *common::ple::BuscarLibroPLE("140100"); }

class Ventas141 : public EmpresaContable {
protected:
    std::string mes() const override { return "02"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        auto& b = s.BaseEmpresa;
        b.execute("INSERT INTO " + db::quoteName("Au2024") + " (Auxiliar, Nombre, Tipo_Documento, RUC) VALUES (?1, ?2, '06', ?1)",
                  {db::Value(kPena), db::Value(kNombrePena)});
        Configurar({"01", "03", "07", "08", "01"});
        Ventas();
        if (HasFatalFailure()) return;
        gen.tdbEmpresa(&s.BaseEmpresa);
        gen.tdbWorkArea(&s.BaseTrabajo);
        gen.tcMesPro("02");
        gen.tcAnoPro("2024");
        ventas = Tabla("xCtbCompras");
        lineas = Tabla("xCtbResumen");
    }

    // The register's configuration "14": the document types (a type may be listed twice) and
    // one account row: export, taxed base, tax, exonerated.
    void Configurar(const std::vector<std::string>& tipos) {
        auto& b = s.BaseEmpresa;
        b.execute("DELETE FROM OrdReporte WHERE Codigo = '14'");
        b.execute("DELETE FROM CueReporte WHERE Codigo = '14'");
        int orden = 0;
        for (const auto& t : tipos)
            b.execute("INSERT INTO OrdReporte (Codigo, Documentos, Orden, Signo) VALUES ('14', ?1, ?2, '+')",
                      {db::Value(t), db::Value(++orden)});
        b.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta1, Cuenta2, Cuenta4, Cuenta6) "
                  "VALUES ('14', 0, '70111', '70121', '40111', '7599')");
    }

    // The sales of January (period 02), posted as the voucher window posts them.
    void Ventas() {
        const std::int16_t bloqueado = s.MesBloqueado;
        s.MesBloqueado = 0;
        // The stored lock too: the line commands read it inside their write transaction.
        s.BaseEmpresa.execute("UPDATE xCtbCierres SET Enero = 0 WHERE " + db::quoteName("Año") + " = '2024'");
        contable::Asentador a(s);
        a.periodo("02");
        const auto doc = [&](const char* cuenta, const char* debe, const char* haber, const char* aux, const char* tipo,
                             const char* serie, const char* numero, const std::string& moneda = "N") {
            return a.documento(cuenta, debe, haber, aux, tipo, serie, numero, moneda);
        };
        const auto nota = [&](vouchers::EntradaLinea e, const char* numero, int ano, int mes, int dia) {
            e.CodigoReferencia = "01";
            e.SerieReferencia = "F001";
            e.NumeroReferencia = numero;
            e.FechaReferencia = *db::Date::make(ano, mes, dia);
            return e;
        };
        const char* c = contable::kCliente;
        a.dia(10);
        ASSERT_TRUE(a.voucher("700", "000011", V{doc("1212", "1180.00", "0", c, "01", "F001", "00000011"),
                                                  doc("40111", "0", "180.00", c, "01", "F001", "00000011"),
                                                  doc("70121", "0", "1000.00", c, "01", "F001", "00000011")}));
        a.dia(11);
        ASSERT_TRUE(a.voucher("700", "000012", V{doc("1212", "590.00", "0", kPena, "01", "F002", "00000005"),
                                                  doc("40111", "0", "90.00", kPena, "01", "F002", "00000005"),
                                                  doc("70121", "0", "500.00", kPena, "01", "F002", "00000005")}));
        a.dia(12);
        {
            auto l1 = doc("1212", "300.00", "0", c, "03", "B001", "B001-00000021");
            auto l2 = doc("70121", "0", "300.00", c, "03", "B001", "B001-00000021");
            l1.NroAl = l2.NroAl = "B001-00000030";
            ASSERT_TRUE(a.voucher("700", "000013", V{l1, l2}));
        }
        a.dia(15);
        ASSERT_TRUE(a.voucher("700", "000014",
                              V{nota(doc("1212", "0", "118.00", c, "07", "F001", "00000002"), "00000011", 2024, 1, 10),
                                nota(doc("40111", "18.00", "0", c, "07", "F001", "00000002"), "00000011", 2024, 1, 10),
                                nota(doc("70121", "100.00", "0", c, "07", "F001", "00000002"), "00000011", 2024, 1, 10)}));
        a.dia(16);
        ASSERT_TRUE(a.voucher("700", "000015",
                              V{nota(doc("1212", "59.00", "0", c, "08", "F001", "00000003"), "00000011", 2024, 1, 10),
                                nota(doc("40111", "0", "9.00", c, "08", "F001", "00000003"), "00000011", 2024, 1, 10),
                                nota(doc("70121", "0", "50.00", c, "08", "F001", "00000003"), "00000011", 2024, 1, 10)}));
        a.dia(17);
        ASSERT_TRUE(a.voucher("700", "000016",
                              V{nota(doc("1212", "0", "59.00", c, "07", "F001", "00000004"), "F001-00000099", 2023, 12, 15),
                                nota(doc("40111", "9.00", "0", c, "07", "F001", "00000004"), "F001-00000099", 2023, 12, 15),
                                nota(doc("70121", "50.00", "0", c, "07", "F001", "00000004"), "F001-00000099", 2023, 12, 15)}));
        a.dia(18);
        {
            V v{doc("1212", "236.00", "0", c, "01", "F002", "00000006"), doc("40111", "0", "36.00", c, "01", "F002", "00000006"),
                doc("70121", "0", "200.00", c, "01", "F002", "00000006")};
            for (auto& e : v) e.FechaDocumento = e.Vencimiento = *db::Date::make(2023, 12, 28);
            ASSERT_TRUE(a.voucher("700", "000017", v));
        }
        a.dia(19);
        {
            V v{doc("1212", "100.00", "0", kPena, "01", "F002", "00000007", "E"),
                doc("70111", "0", "100.00", kPena, "01", "F002", "00000007", "E")};
            for (auto& e : v) e.Vencimiento = *db::Date::make(2024, 2, 18);
            ASSERT_TRUE(a.voucher("700", "000018", v));
        }
        a.dia(20);
        ASSERT_TRUE(a.voucher("700", "000019", V{doc("1212", "500.00", "0", c, "01", "F002", "00000008"),
                                                  doc("70121", "0", "300.00", c, "01", "F002", "00000008"),
                                                  doc("7599", "0", "200.00", c, "01", "F002", "00000008")}));
        // The first invoice is collected in the month.
        a.dia(25);
        ASSERT_TRUE(a.voucher("011", "000011", V{doc("1041", "1180.00", "0", c, "00", "", "0011"),
                                                  doc("1212", "0", "1180.00", c, "01", "F001", "00000011")}));
        s.MesBloqueado = bloqueado;
        s.BaseEmpresa.execute("UPDATE xCtbCierres SET Enero = ?1 WHERE " + db::quoteName("Año") + " = '2024'",
                              {db::Value(bloqueado)});
    }

    std::string Tabla(const char* modelo) {
        const std::string n = s.GestorBases->FileTemp(s.BaseTrabajo);
        s.BaseTrabajo.createTable(
            s.GestorBases->EstructuraCTB(s.BaseSistemaLocal, modelo, n, s.NivelesCuenta.LongitudCuenta));
        return n;
    }

    // A sales line written as stored (periods the posted year has no sales in).
    void Linea(const std::string& mes, const std::string& numero, int orden, const std::string& cuenta,
               const std::string& auxiliar, const std::string& serie, const std::string& numeroDoc, const db::Date& fecha,
               const char* debe, const char* haber, const char* letra = "", const char* tipo = "01") {
        contable::TablaLineas(s.BaseEmpresa, mes, "2024");
        s.BaseEmpresa.execute(
            "INSERT INTO " + db::quoteName("Tr" + mes + "2024") +
                " (Tipo, Numero, TipoNumero, Mes, Orden, Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, "
                "Numero_Documento, Fecha_Documento, Vencimiento, Debe, Haber, DebeMN, HaberMN, Moneda, Tipo_de_Cambio, "
                "Columna) VALUES ('700', ?1, ?2, ?3, ?4, ?5, ?6, ?13, ?7, ?8, ?9, ?9, ?10, ?11, ?10, ?11, 'N', 3.75, ?12)",
            {db::Value(numero), db::Value("700" + numero), db::Value(mes), db::Value(orden), db::Value(cuenta),
             db::Value(auxiliar), db::Value(serie), db::Value(numeroDoc), db::Value(fecha), db::Value(pesos(debe)),
             db::Value(pesos(haber)), db::Value(letra), db::Value(tipo)});
    }

    std::int64_t Construir() { return gen.PreparaRegistrosDetalle141("14", ventas, lineas); }

    fs::path Carpeta() {
        const fs::path c = tmp.path() / "libros";
        fs::create_directories(c);
        return c;
    }
    // The book of the built table, named by the tax authority's rule.
    fs::path Libro(std::int64_t filas, const std::string& periodo = "02") {
        return Carpeta() / common::ple::ArchivoPLE(kRuc, "2024", periodo, "140100", filas);
    }
    GenerarRegistros::Resultado EscribirLibro(const fs::path& archivo) {
        grid::XArrayDB sinUso;
        return gen.ImprimirRegistrodeVentas141(archivo, sinUso, ventas, false);
    }

    static std::vector<std::string> Lineas(const fs::path& archivo) {
        const std::string bytes = files::LeerArchivo(archivo);
        std::vector<std::string> l;
        std::size_t inicio = 0;
        for (std::size_t i = bytes.find("\r\n"); i != std::string::npos; i = bytes.find("\r\n", inicio)) {
            l.push_back(bytes.substr(inicio, i - inicio));
            inicio = i + 2;
        }
        EXPECT_EQ(inicio, bytes.size()) << "the last record ends in CR LF";
        return l;
    }

    // The records by document ("07 F001 00000002").
    static std::map<std::string, std::vector<std::string>> PorDocumento(const std::vector<std::string>& lineas) {
        std::map<std::string, std::vector<std::string>> m;
        for (const auto& l : lineas) {
            auto c = Campos(l);
            c.insert(c.begin(), std::string());   // field k at index k
            m[c[6] + " " + c[7] + " " + c[8]] = c;
        }
        return m;
    }

    GenerarRegistros gen;
    std::string ventas, lineas;
};

// Every record keeps the published structure and carries its document's values.
TEST_F(Ventas141, CadaRegistroCampoPorCampo) {
    ASSERT_EQ(Construir(), 9);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(lineas))->toInt(), 0);
    const fs::path archivo = Libro(9);
    const auto r = EscribirLibro(archivo);
    EXPECT_EQ(r.registros, 9);
    EXPECT_EQ(r.sinEquivalente, 2);   // "Ł" has no place in the code page: once in each of two records
    const auto lineasLibro = Lineas(archivo);
    ASSERT_EQ(lineasLibro.size(), 9u);
    const std::string periodoDelNombre = archivo.filename().string().substr(13, 6) + "00";
    EXPECT_EQ(periodoDelNombre, "20240100");
    for (const auto& l : lineasLibro) {
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l.back(), '|');
        const auto c = Campos(l);
        ASSERT_EQ(c.size(), 35u) << l;
        for (std::size_t k = 0; k < c.size(); ++k) {
            const std::string falta = Falta(c[k], Libro141().campos[k]);
            EXPECT_TRUE(falta.empty()) << falta << "\n" << l;
        }
        // A sale of an earlier month (state 8) carries its own period.
        EXPECT_EQ(c[0], c[34] == "8" ? std::string("20231200") : periodoDelNombre);
        EXPECT_EQ(c[32], "");
    }

    // Document → fields 13 to 19 (export, taxed base, discount base, tax, discount tax,
    // exonerated, unaffected), 25 total, 34 paid, 35 state, and the reference fields 28 to 31.
    struct Caso {
        const char* documento;
        std::vector<std::string> montos;
        const char* total;
        const char* pagado;
        const char* estado;
        std::vector<std::string> referencia;
    };
    const std::vector<Caso> casos{
        {"01 F001 00000011", {"0.00", "1000.00", "0.00", "180.00", "0.00", "0.00", "0.00"}, "1180.00", "1", "1",
         {"01/01/0001", "00", "-", "-"}},
        {"01 F002 00000005", {"0.00", "500.00", "0.00", "90.00", "0.00", "0.00", "0.00"}, "590.00", "", "1",
         {"01/01/0001", "00", "-", "-"}},
        // Without a tax line: the base joins the exonerated column.
        {"03 B001 B001-00000021", {"0.00", "0.00", "0.00", "0.00", "0.00", "300.00", "0.00"}, "300.00", "", "1",
         {"01/01/0001", "00", "-", "-"}},
        // A credit note of an invoice of the month: the month's columns, negative.
        {"07 F001 00000002", {"0.00", "-100.00", "0.00", "-18.00", "0.00", "0.00", "0.00"}, "-118.00", "1", "1",
         {"10/01/2024", "01", "F001", "00000011"}},
        // One of an invoice of an earlier month: the adjustment columns.
        {"07 F001 00000004", {"0.00", "0.00", "-50.00", "0.00", "-9.00", "0.00", "0.00"}, "-59.00", "1", "1",
         {"15/12/2023", "01", "F001", "00000099"}},
        {"08 F001 00000003", {"0.00", "50.00", "0.00", "9.00", "0.00", "0.00", "0.00"}, "59.00", "", "1",
         {"10/01/2024", "01", "F001", "00000011"}},
        // Dated before the month: state 8.
        {"01 F002 00000006", {"0.00", "200.00", "0.00", "36.00", "0.00", "0.00", "0.00"}, "236.00", "", "8",
         {"01/01/0001", "00", "-", "-"}},
        // The untaxed base added to what the exonerated column held.
        {"01 F002 00000008", {"0.00", "0.00", "0.00", "0.00", "0.00", "500.00", "0.00"}, "500.00", "", "1",
         {"01/01/0001", "00", "-", "-"}},
    };
    const auto docs = PorDocumento(lineasLibro);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.documento);
        ASSERT_TRUE(docs.count(k.documento));
        const auto& c = docs.at(k.documento);
        for (std::size_t i = 0; i < k.montos.size(); ++i) EXPECT_EQ(c[13 + i], k.montos[i]) << "campo " << 13 + i;
        EXPECT_EQ(c[25], k.total);
        EXPECT_EQ(c[34], k.pagado);
        EXPECT_EQ(c[35], k.estado);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(c[28 + i], k.referencia[i]) << "campo " << 28 + i;
        EXPECT_EQ(c[26], "PEN");
        EXPECT_EQ(c[10], "6");
        EXPECT_EQ(c[11], std::string(k.documento) == "01 F002 00000005" ? kPena : contable::kCliente);
    }
    // The boleta: its number whole, the range's last number after the dash.
    EXPECT_EQ(docs.at("03 B001 B001-00000021")[9], "00000030");
    EXPECT_EQ(docs.at("01 F001 00000011")[9], "");
    // The foreign export: its own column, the dollar and the rate of the day.
    const auto& export_ = docs.at("01 F002 00000007");
    EXPECT_EQ(export_[26], "USD");
    EXPECT_EQ(export_[13], export_[25]);
    EXPECT_EQ(export_[5], "18/02/2024");   // due date after the issue
    EXPECT_EQ(docs.at("01 F001 00000011")[4], "10/01/2024");
    EXPECT_EQ(docs.at("01 F001 00000011")[3], "M00001");
    EXPECT_EQ(docs.at("01 F001 00000011")[2], "01700000011");
    // The name: "|" and the line break as blanks, "Ñ" and "€" in the code page, "ő" without
    // its accent, "Ł" as "?".
    EXPECT_EQ(export_[12], "PE\xD1" "A   S.A. COMERCIAL \x80 o ?");
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo("140100", archivo, 2024, 1), std::vector<std::string>{});
    }
}

// The posted year's sales book of every period passes the published rules.
TEST_F(Ventas141, CadaPeriodoPasaLasReglasPublicadas) {
    VORLAN_SIN_REGLAS_PLE();
    for (int p = 1; p <= 14; ++p) {
        const std::string periodo = (p < 10 ? "0" : "") + std::to_string(p);
        SCOPED_TRACE(periodo);
        contable::TablaLineas(s.BaseEmpresa, periodo, "2024");
        gen.tcMesPro(periodo);
        const auto n = Construir();
        const fs::path archivo = Libro(n, periodo);
        EscribirLibro(archivo);
        EXPECT_EQ(test::ple::RevisarArchivo("140100", archivo, 2024, common::ple::MesDelLibro(periodo)),
                  std::vector<std::string>{});
    }
}

// The generic and the annulled customer, and a reference number without its date, in the
// records of the month.
TEST_F(Ventas141, ClienteGenericoYAnulado) {
    const auto linea = [&](const std::string& numero, int orden, const char* cuenta, const char* auxiliar,
                           const char* numeroDoc, const char* debe, const char* haber) {
        s.BaseEmpresa.execute(
            "INSERT INTO Tr022024 (Tipo, Numero, TipoNumero, Mes, Orden, Cuenta, Auxiliar, Tipo_Documento, "
            "Serie_Documento, Numero_Documento, Fecha_Documento, Debe, Haber, DebeMN, HaberMN, Moneda, Detalle, "
            "Codigo_Referencia, Numero_Referencia) VALUES ('700', ?1, ?2, '02', ?3, ?4, ?5, '01', 'F007', ?6, "
            "'2024-01-20', ?7, ?8, ?7, ?8, 'N', 'Ventas del día', '01', 'F007-00000001')",
            {db::Value(numero), db::Value("700" + numero), db::Value(orden), db::Value(cuenta), db::Value(auxiliar),
             db::Value(numeroDoc), db::Value(pesos(debe)), db::Value(pesos(haber))});
    };
    linea("000961", 1, "1212", "99998", "varios", "118.00", "0");
    linea("000961", 2, "40111", "99998", "varios", "0", "18.00");
    linea("000961", 3, "70121", "99998", "varios", "0", "100.00");
    linea("000962", 1, "1212", "99999", "00000962", "118.00", "0");
    linea("000962", 2, "40111", "99999", "00000962", "0", "18.00");
    linea("000962", 3, "70121", "99999", "00000962", "0", "100.00");
    Construir();
    auto q = s.BaseTrabajo.prepare("SELECT Numero_Documento, Nombre, Detalle, Ruc, Id, Estado, SePago, "
                                   "Fecha_Referencia IS NULL FROM " + db::quoteName(ventas) +
                                   " WHERE Serie = 'F007' ORDER BY Numero_Documento");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toText(), "00000962");
    EXPECT_EQ(q.column(1).toText(), "ANULADO");
    EXPECT_EQ(q.column(3).toText(), "99999");
    EXPECT_EQ(q.column(4).toText(), "00");
    EXPECT_EQ(q.column(5).toText(), "2");
    EXPECT_TRUE(q.column(6).isNull());   // the paid mark cleared
    EXPECT_EQ(q.column(7).toInt(), 1);     // a reference number without a date: no date
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toText(), "varios");
    EXPECT_EQ(q.column(1).toText(), "Ventas del día");
    EXPECT_EQ(q.column(2).toText(), "Ventas del día");
    EXPECT_EQ(q.column(3).toText(), "99998");
    EXPECT_EQ(q.column(5).toText(), "1");

    const fs::path archivo = Libro(1);
    EscribirLibro(archivo);
    const auto docs = PorDocumento(Lineas(archivo));
    const auto& anulado = docs.at("01 F007 00000962");
    EXPECT_EQ(anulado[28], "01/01/0001");
    EXPECT_EQ(anulado[29], "01");
    EXPECT_EQ(anulado[31], "00000001");
    EXPECT_EQ(anulado[12], "ANULADO");
}

// The paid mark from the document balances, the table read whole (no larger than the month's
// lines) and row by row (a table far larger than the month): one balance row keyed in other
// letter case and with trailing blanks still found, a document without a balance row paid (it
// has had no movement there), the others as their balances say.
TEST_F(Ventas141, PagadoPorElSaldoDelDocumento) {
    auto& b = s.BaseEmpresa;
    const std::string sn = db::quoteName(s.ArchivosEmpresa[shell::tabla::SN]);
    const std::int64_t lineasMes = b.scalar("SELECT COUNT(*) FROM Tr022024 WHERE Tipo >= '700' AND Tipo <= '799'")->toInt();
    ASSERT_LE(b.scalar("SELECT COUNT(*) FROM " + sn)->toInt(), lineasMes);
    EXPECT_EQ(b.execute("UPDATE " + sn + " SET BusquedaDoc = LOWER(BusquedaDoc) || '   ' WHERE BusquedaDoc LIKE "
                        "'1212%' AND BusquedaDoc LIKE '%F002%00000005'"),
              1);
    EXPECT_EQ(b.execute("DELETE FROM " + sn + " WHERE BusquedaDoc LIKE '1212%' AND BusquedaDoc LIKE '%F002%00000008'"), 1);
    const std::map<std::string, bool> pagados{
        {"01 F001 00000011", true},  {"01 F002 00000005", false}, {"03 B001 B001-00000021", false},
        {"07 F001 00000002", true},  {"07 F001 00000004", true},  {"08 F001 00000003", false},
        {"01 F002 00000006", false}, {"01 F002 00000007", false}, {"01 F002 00000008", true},
    };
    for (const bool entera : {true, false}) {
        SCOPED_TRACE(entera ? "read whole" : "row by row");
        if (!entera)
            for (int i = 0; i < 100 * lineasMes; ++i)
                b.execute("INSERT INTO " + sn + " (BusquedaDoc) VALUES (?1)", {db::Value("ZZ" + std::to_string(i))});
        ASSERT_EQ(Construir(), 9);
        std::map<std::string, bool> hallados;
        for (auto q = s.BaseTrabajo.prepare("SELECT Tipo_Documento || ' ' || Serie || ' ' || Numero_Documento, SePago FROM " +
                                            db::quoteName(ventas));
             q.step();)
            hallados[q.column(0).toText()] = !q.column(1).isNull();
        EXPECT_EQ(hallados, pagados);
    }
}

// Each instance keeps its own session values: two on two periods build each its own month.
TEST_F(Ventas141, DosInstanciasDosPeriodos) {
    GenerarRegistros otro;
    otro.tdbEmpresa(&s.BaseEmpresa);
    otro.tdbWorkArea(&s.BaseTrabajo);
    otro.tcMesPro("03");
    otro.tcAnoPro("2024");
    const std::string otraTabla = Tabla("xCtbCompras");
    EXPECT_EQ(otro.PreparaRegistrosDetalle141("14", otraTabla, lineas), 3);   // February: F001, F002, the note
    EXPECT_EQ(Construir(), 9);
    EXPECT_EQ(otro.PreparaRegistrosDetalle141("14", otraTabla, lineas), 3);
}

// The rows are numbered by type, series and number, whatever order the vouchers walk them in; a
// build again numbers them the same.
TEST_F(Ventas141, LasFilasSeNumeranPorTipoSerieYNumero) {
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_EQ(Construir(), 9);
        auto q = s.BaseTrabajo.prepare("SELECT Base, IdReg FROM " + db::quoteName(ventas) +
                                       " ORDER BY Tipo_Documento, Serie, Numero_Documento, IdReg");
        std::vector<std::int64_t> bases, orden;
        while (q.step()) {
            bases.push_back(q.columnInt(0));
            orden.push_back(q.columnInt(1));
        }
        EXPECT_EQ(bases, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        // The fixture's vouchers walk some rows out of that order.
        EXPECT_FALSE(std::is_sorted(orden.begin(), orden.end()));
    }
}

// A document without amounts in the first seven columns and without a number is no row; either
// an amount or a number keeps it. The rows left are numbered without a gap.
TEST_F(Ventas141, SinImportesNiNumeroNoEsFila) {
    struct Caso {
        const char* voucher;
        const char* numero;
        const char* importe;
        bool fila;
    };
    const std::vector<Caso> casos{
        {"000960", "   ", "0", false},
        {"000961", "00000961", "0", true},
        {"000962", "", "25.00", true},
    };
    const db::Date dia = *db::Date::make(2024, 1, 22);
    for (const Caso& k : casos)
        Linea("02", k.voucher, 1, "70121", contable::kCliente, "F009", k.numero, dia, "0", k.importe);
    ASSERT_EQ(Construir(), 11);
    std::map<std::string, std::string> porVoucher;
    std::vector<std::int64_t> bases;
    for (auto q = s.BaseTrabajo.prepare("SELECT TipoNumero, Numero_Documento, Base FROM " + db::quoteName(ventas) +
                                        " ORDER BY Base");
         q.step();) {
        porVoucher[q.columnText(0)] = q.columnText(1);
        bases.push_back(q.columnInt(2));
    }
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.voucher);
        EXPECT_EQ(porVoucher.count(std::string("700") + k.voucher), k.fila ? 1u : 0u);
    }
    EXPECT_EQ(bases, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// Every voucher of a sales type, the first and the last of the range included, gives its
// document; a voucher of the types around the range gives none.
TEST_F(Ventas141, LosVouchersDeLosTiposDeVentaYNingunOtro) {
    struct Caso {
        const char* tipo;
        bool venta;
    };
    const std::vector<Caso> casos{{"699", false}, {"700", true}, {"799", true}, {"800", false}};
    const db::Date dia = *db::Date::make(2024, 1, 23);
    int numero = 940;
    for (const Caso& k : casos) {
        const std::string n = std::to_string(++numero);
        s.BaseEmpresa.execute("INSERT INTO " + db::quoteName("Tr022024") +
                                  " (Tipo, Numero, TipoNumero, Mes, Orden, Cuenta, Auxiliar, Tipo_Documento, "
                                  "Serie_Documento, Numero_Documento, Fecha_Documento, Haber, HaberMN, Moneda) "
                                  "VALUES (?1, ?2, ?1 || ?2, '02', 1, '70121', ?3, '01', 'F009', ?4, ?5, ?6, ?6, 'N')",
                              {db::Value(k.tipo), db::Value("000" + n), db::Value(contable::kCliente),
                               db::Value("00000" + n), db::Value(dia), db::Value(pesos("10.00"))});
    }
    ASSERT_EQ(Construir(), 11);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.tipo);
        EXPECT_EQ(s.BaseTrabajo
                      .scalar("SELECT COUNT(*) FROM " + db::quoteName(ventas) + " WHERE substr(TipoNumero, 1, 3) = ?1",
                              {db::Value(k.tipo)})
                      ->toInt() > 0,
                  k.venta);
    }
}

// A type listed in two configuration rows is built once, under its first group.
TEST_F(Ventas141, TipoEnDosFilasUnaVez) {
    Construir();
    auto q = s.BaseTrabajo.prepare("SELECT Grupo, COUNT(*) FROM " + db::quoteName(ventas) +
                                   " WHERE Tipo_Documento = '01' GROUP BY Grupo");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toInt(), 1);
    EXPECT_EQ(q.column(1).toInt(), 5);
    EXPECT_FALSE(q.step());
}

// The byte-exact book of the month.
TEST_F(Ventas141, ArchivoExacto) {
    const auto n = Construir();
    const fs::path archivo = Libro(n);
    EXPECT_EQ(archivo.filename().string(), "LE2013131295520240100140100001111.TXT");
    EscribirLibro(archivo);
    // In the order of month, document type and number; "Ñ" and "€" one byte each.
    const std::string esperado =
        "20240100|01700000012|M00001|11/01/2024|11/01/2024|01|F002|00000005||6|20500000008|PE\xD1" "A   S.A. COMERCIAL \x80" " o ?|0.00|500.00|0.00|90.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|590.00|PEN|3.742|01/01/0001|00|-|-||||1|\r\n"
        "20231200|01700000017|M00001|28/12/2023|28/12/2023|01|F002|00000006||6|20600000005|Cliente del Sur S.A.C.|0.00|200.00|0.00|36.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|236.00|PEN|3.749|01/01/0001|00|-|-||||8|\r\n"
        "20240100|01700000018|M00001|19/01/2024|18/02/2024|01|F002|00000007||6|20500000008|PE\xD1" "A   S.A. COMERCIAL \x80" " o ?|375.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|375.00|USD|3.750|01/01/0001|00|-|-||||1|\r\n"
        "20240100|01700000019|M00001|20/01/2024|20/01/2024|01|F002|00000008||6|20600000005|Cliente del Sur S.A.C.|0.00|0.00|0.00|0.00|0.00|500.00|0.00|0.00|0.00|0.00|0.00|0.00|500.00|PEN|3.751|01/01/0001|00|-|-||||1|\r\n"
        "20240100|01700000011|M00001|10/01/2024|10/01/2024|01|F001|00000011||6|20600000005|Cliente del Sur S.A.C.|0.00|1000.00|0.00|180.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|1180.00|PEN|3.741|01/01/0001|00|-|-|||1|1|\r\n"
        "20240100|01700000013|M00001|12/01/2024|12/01/2024|03|B001|B001-00000021|00000030|6|20600000005|Cliente del Sur S.A.C.|0.00|0.00|0.00|0.00|0.00|300.00|0.00|0.00|0.00|0.00|0.00|0.00|300.00|PEN|3.743|01/01/0001|00|-|-||||1|\r\n"
        "20240100|01700000014|M00001|15/01/2024|15/01/2024|07|F001|00000002||6|20600000005|Cliente del Sur S.A.C.|0.00|-100.00|0.00|-18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-118.00|PEN|3.746|10/01/2024|01|F001|00000011|||1|1|\r\n"
        "20240100|01700000016|M00001|17/01/2024|17/01/2024|07|F001|00000004||6|20600000005|Cliente del Sur S.A.C.|0.00|0.00|-50.00|0.00|-9.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|-59.00|PEN|3.748|15/12/2023|01|F001|00000099|||1|1|\r\n"
        "20240100|01700000015|M00001|16/01/2024|16/01/2024|08|F001|00000003||6|20600000005|Cliente del Sur S.A.C.|0.00|50.00|0.00|9.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|59.00|PEN|3.747|10/01/2024|01|F001|00000011||||1|\r\n";
    EXPECT_EQ(files::LeerArchivo(archivo), esperado);
}

// A month without sales: no rows, and the book its caller writes is empty, its name saying so.
TEST_F(Ventas141, LibroVacio) {
    gen.tcMesPro("05");   // April: no sales
    EXPECT_EQ(Construir(), 0);
    const fs::path archivo = Libro(0, "05");
    EXPECT_EQ(archivo.filename().string(), "LE2013131295520240400140100001011.TXT");
    const auto r = EscribirLibro(archivo);
    EXPECT_EQ(r.registros, 0);
    ASSERT_TRUE(fs::exists(archivo));
    EXPECT_EQ(fs::file_size(archivo), 0u);
}

// The review array holds what the book holds: the row number in column 0, fields 1 to 35; the
// caller's further columns are kept. An array too small is refused before anything is filled.
TEST_F(Ventas141, ArregloIgualAArchivo) {
    const auto n = Construir();
    const fs::path archivo = Libro(n);
    EscribirLibro(archivo);
    const auto lineasLibro = Lineas(archivo);

    grid::XArrayDB a;
    a.ReDim(static_cast<std::int32_t>(n) + 1, 37);
    a.SetValue(0, 36, db::Value("propia"));
    a.SetValue(static_cast<std::int32_t>(n), 1, db::Value("sobrante"));
    const auto r = gen.ImprimirRegistrodeVentas141({}, a, ventas, false);
    EXPECT_EQ(r.registros, n);
    std::set<std::string> bases;
    for (std::int32_t f = 0; f < static_cast<std::int32_t>(n); ++f) {
        std::string linea;
        for (std::int32_t c = 1; c <= 35; ++c) linea += files::CodificarWindows1252(files::TextoDeCampo(a.Value(f, c).toText())).bytes + "|";
        EXPECT_EQ(linea, lineasLibro[static_cast<std::size_t>(f)]);
        const std::string base = a.Value(f, 0).toText();
        EXPECT_EQ(base.size(), 6u);
        bases.insert(base);
    }
    EXPECT_EQ(bases.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(bases.count("000001"), 1u);
    EXPECT_EQ(a.Value(0, 36).toText(), "propia");
    EXPECT_EQ(a.Value(static_cast<std::int32_t>(n), 1).toText(), "sobrante");

    grid::XArrayDB corto;
    corto.ReDim(static_cast<std::int32_t>(n) - 1, 36);
    EXPECT_THROW(gen.ImprimirRegistrodeVentas141({}, corto, ventas, false), std::invalid_argument);
    EXPECT_TRUE(corto.Value(0, 1).toText().empty());

    // The special regime: every correlative "M-RER", the same in the book.
    gen.ImprimirRegistrodeVentas141({}, a, ventas, true);
    for (std::int32_t f = 0; f < static_cast<std::int32_t>(n); ++f) EXPECT_EQ(a.Value(f, 3).toText(), "M-RER");
}

// The state, the correlative letter and the period of the opening, a month and the closing: the
// opening counts from 1 January, the closing from 1 December.
TEST_F(Ventas141, EstadoPorPeriodo) {
    struct Caso {
        const char* periodo;
        db::Date fecha;
        const char* estado;
        const char* correlativo;
        const char* periodoLibro;
    };
    const auto d = [](int a, int m, int dia) { return *db::Date::make(a, m, dia); };
    // A sale of an earlier month (state 8) carries its own period; the opening belongs to
    // January's book, the closing to December's.
    const std::vector<Caso> casos{
        {"01", d(2024, 1, 1), "1", "A00002", "20240100"},
        {"01", d(2023, 12, 31), "8", "A00002", "20231200"},
        {"05", d(2024, 4, 1), "1", "M00002", "20240400"},
        {"05", d(2024, 3, 31), "8", "M00002", "20240300"},
        {"14", d(2024, 12, 31), "1", "C00002", "20241200"},
        {"14", d(2024, 12, 1), "1", "C00002", "20241200"},
        {"14", d(2024, 11, 30), "8", "C00002", "20241100"},
    };
    int numero = 900;
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.periodo) + " " + k.fecha.display());
        const std::string voucher = "000" + std::to_string(++numero);
        const std::string doc = "0000" + std::to_string(numero);
        // The collection line second, so that its number is the correlative.
        Linea(k.periodo, voucher, 1, "70121", contable::kCliente, "F009", doc, k.fecha, "0", "100.00");
        Linea(k.periodo, voucher, 2, "1212", contable::kCliente, "F009", doc, k.fecha, "118.00", "0");
        Linea(k.periodo, voucher, 3, "40111", contable::kCliente, "F009", doc, k.fecha, "0", "18.00");
        gen.tcMesPro(k.periodo);
        ASSERT_GE(Construir(), 1);
        grid::XArrayDB a;
        a.ReDim(20, 36);
        gen.ImprimirRegistrodeVentas141({}, a, ventas, false);
        bool visto = false;
        for (std::int32_t f = 0; f < 20; ++f) {
            if (a.Value(f, 8).toText() != doc) continue;
            visto = true;
            EXPECT_EQ(a.Value(f, 35).toText(), k.estado);
            EXPECT_EQ(a.Value(f, 3).toText(), k.correlativo);
            EXPECT_EQ(a.Value(f, 1).toText(), k.periodoLibro);
        }
        EXPECT_TRUE(visto);
    }
}

// A document of the program's own type 99 is written as type 00; without a series it takes the
// one its number carries, or "-", the series being required.
TEST_F(Ventas141, Tipo99SinSerie) {
    Configurar({"01", "03", "07", "08", "99"});
    const db::Date dia = *db::Date::make(2024, 1, 20);
    Linea("02", "000990", 1, "1212", "99998", "", "0001-000123", dia, "100.00", "0", "", "99");
    Linea("02", "000990", 2, "70121", "99998", "", "0001-000123", dia, "0", "100.00", "", "99");
    Linea("02", "000991", 1, "1212", "99998", "", "000124", dia, "50.00", "0", "", "99");
    Linea("02", "000991", 2, "70121", "99998", "", "000124", dia, "0", "50.00", "", "99");
    const auto n = Construir();
    const fs::path archivo = Libro(n);
    EscribirLibro(archivo);
    const auto docs = PorDocumento(Lineas(archivo));
    ASSERT_TRUE(docs.count("00 0001 000123"));
    ASSERT_TRUE(docs.count("00 - 000124"));
    EXPECT_EQ(docs.at("00 0001 000123")[10], "0");
    if (test::ple::HayReglas()) {
        EXPECT_EQ(test::ple::RevisarArchivo("140100", archivo, 2024, 1), std::vector<std::string>{});
    }
}

// A line marked with a column letter goes to the letter's column, nothing moves, and the letter
// makes the state "1" even for a document of an earlier month.
TEST_F(Ventas141, LetraDeColumna) {
    const db::Date diciembre = *db::Date::make(2023, 12, 20);
    Linea("02", "000970", 1, "1212", contable::kCliente, "F009", "00000970", diciembre, "100.00", "0");
    Linea("02", "000970", 2, "70121", contable::kCliente, "F009", "00000970", diciembre, "0", "100.00", "C");
    Construir();
    auto q = s.BaseTrabajo.prepare("SELECT Columna2, Columna6, Estado FROM " + db::quoteName(ventas) +
                                   " WHERE Numero_Documento = '00000970'");
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.columnCurrency(0), db::Currency());
    EXPECT_EQ(q.columnCurrency(1), pesos("100.00"));
    EXPECT_EQ(q.column(2).toText(), "1");
}

// An error in the middle of a build stops it: the register table keeps what it held, and no
// book is written; a failing writer leaves an earlier book of that name as it was.
TEST_F(Ventas141, ErrorAMitadNoEscribeLibro) {
    const auto n = Construir();
    const fs::path archivo = Libro(n);
    EscribirLibro(archivo);
    const std::string antes = files::LeerArchivo(archivo);

    // A sale to a customer the auxiliaries do not hold, between documents that build.
    Linea("02", "000950", 1, "1212", "20999999999", "F009", "00000950", *db::Date::make(2024, 1, 5), "100.00", "0");
    Linea("02", "000950", 2, "70121", "20999999999", "F009", "00000950", *db::Date::make(2024, 1, 5), "0", "100.00");
    Linea("02", "000951", 1, "1212", "", "F009", "00000951", *db::Date::make(2024, 1, 6), "50.00", "0");
    Linea("02", "000951", 2, "70121", "", "F009", "00000951", *db::Date::make(2024, 1, 6), "0", "50.00");
    try {
        Construir();
        ADD_FAILURE() << "a missing customer must stop the build";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("01 F009-00000950"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("20999999999"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("01 F009-00000951"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(ventas))->toInt(), n);
    EXPECT_EQ(files::LeerArchivo(archivo), antes);

    // A value the writer cannot read: nothing replaces the book, no file is left beside it.
    s.BaseTrabajo.execute("UPDATE " + db::quoteName(ventas) + " SET Total = 'x' WHERE Base = 3");
    EXPECT_ANY_THROW(EscribirLibro(archivo));
    EXPECT_EQ(files::LeerArchivo(archivo), antes);
    EXPECT_EQ(std::distance(fs::directory_iterator(Carpeta()), fs::directory_iterator()), 1);
}

// A configuration row past the hundredth stops the build with its message; nothing changes.
TEST_F(Ventas141, MasDeCienFilasDeConfiguracion) {
    const auto n = Construir();
    s.BaseEmpresa.execute("INSERT INTO CueReporte (Codigo, Orden, Cuenta2) VALUES ('14', 100, '70')");
    try {
        Construir();
        ADD_FAILURE() << "the build must stop";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), common::registros::kMensajeLimiteCuentas);
    }
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(ventas))->toInt(), n);
}

// The book's totals are the receivable lines' net debits of the month's sales of the configured
// types, read straight from the journal.
TEST_F(Ventas141, TotalesIgualAlDiario) {
    Construir();
    // Sums of amount columns come back as ten-thousandths.
    const auto total =
        db::Currency::fromRaw(s.BaseTrabajo.scalar("SELECT SUM(Total) FROM " + db::quoteName(ventas))->toInt());
    const auto diario = db::Currency::fromRaw(s.BaseEmpresa
                            .scalar("SELECT SUM(DebeMN) - SUM(HaberMN) FROM Tr022024 WHERE Tipo BETWEEN '700' AND '799' "
                                    "AND Cuenta LIKE '12%' AND Tipo_Documento IN ('01', '03', '07', '08')")
                            ->toInt());
    EXPECT_EQ(total, diario);
    EXPECT_EQ(total, pesos("3063.00"));
}

} // namespace

} // namespace vorlan::test
