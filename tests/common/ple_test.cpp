#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "files/escritura.h"
#include "ple/ArchivoPLE.h"
#include "ple/EstructurasPLE.h"
#include "ple/RevisionPLE.h"
#include "ple/TextoPLE.h"
#include "pico_memoria.h"
#include "ple_reglas.h"
#include "testutil.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of the bytes allocated and not yet freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace vorlan;
using namespace vorlan::common::ple;

namespace {

std::string leer(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

const LibroPLE& libro(std::string_view codigo) {
    const LibroPLE* l = BuscarLibroPLE(codigo);
    if (!l) throw std::runtime_error("no book " + std::string(codigo));
    return *l;
}

} // namespace

TEST(ArchivoPLE, NamesFollowTheBookRule) {
    struct Caso {
        const char* periodo;
        const char* ano;
        const char* libro;
        std::int64_t lineas;
        const char* nombre;
    } casos[] = {
        {"02", "2024", "140100", 5, "LE2013131295520240100140100001111.TXT"},
        {"01", "2024", "080100", 1, "LE2013131295520240100080100001111.TXT"},   // opening: January's book
        {"14", "2024", "080100", 1, "LE2013131295520241200080100001111.TXT"},   // closing: December's book
        {"13", "2024", "140100", 1, "LE2013131295520241200140100001111.TXT"},
        // 3.x: the period's date, the occasion "07" (at the filing date) but at 31 December "01"
        {"03", "2024", "031700", 9, "LE2013131295520240229031700071111.TXT"},
        {"02", "2024", "030100", 9, "LE2013131295520240131030100071111.TXT"},
        {"07", "2024", "030100", 9, "LE2013131295520240630030100071111.TXT"},
        {"01", "2024", "030100", 9, "LE2013131295520240101030100071111.TXT"},   // 3.x opening: 1 January
        {"13", "2024", "030100", 0, "LE2013131295520241231030100011011.TXT"},
        {"14", "2024", "030100", 9, "LE2013131295520241231030100011111.TXT"},   // 3.x closing: 31 December
        {"05", "2024", "070100", 2, "LE2013131295520240000070100001111.TXT"},   // 7.x: month and day 00
        {"05", "2024", "100100", 2, "LE2013131295520240000100100001111.TXT"},   // 10.x: yearly
        {"02", "2024", "140100", 0, "LE2013131295520240100140100001011.TXT"},   // empty: indicator 0
    };
    for (const auto& c : casos) {
        const std::string n = ArchivoPLE("20131312955", c.ano, c.periodo, c.libro, c.lineas);
        EXPECT_EQ(n, c.nombre) << c.periodo << " " << c.libro;
        EXPECT_EQ(n.size(), 37u);
    }
    for (auto [ruc, ano, periodo, libro] : {std::tuple{"2013131295", "2024", "02", "140100"},
                                           std::tuple{"../13131295", "2024", "02", "140100"},
                                           std::tuple{"20131312956", "2024", "02", "140100"},   // check digit
                                           std::tuple{"20100070971", "2024", "02", "140100"},
                                           std::tuple{"20131312955", "24", "02", "140100"},
                                           std::tuple{"20131312955", "2024", "15", "140100"},
                                           std::tuple{"20131312955", "2024", "00", "140100"},
                                           std::tuple{"20131312955", "2024", "02", "14.1"}})
        EXPECT_THROW(ArchivoPLE(ruc, ano, periodo, libro, 1), std::invalid_argument) << ruc << ano << periodo << libro;
}

TEST(ArchivoPLE, PeriodDates) {
    struct Caso {
        const char* periodo;
        const char* inicial;
        const char* final;
    } casos[] = {{"01", "01/01/2024", "01/01/2024"}, {"02", "01/01/2024", "31/01/2024"},
                 {"03", "01/02/2024", "29/02/2024"}, {"13", "01/12/2024", "31/12/2024"},
                 {"14", "31/12/2024", "31/12/2024"}};
    for (const auto& c : casos) {
        const FechasPeriodo f = FechasDelPeriodo("2024", c.periodo);
        EXPECT_EQ(f.inicial.display(), c.inicial) << c.periodo;
        EXPECT_EQ(f.final.display(), c.final) << c.periodo;
    }
    EXPECT_EQ(FechasDelPeriodo("2023", "03").final.display(), "28/02/2023");
    EXPECT_THROW(FechasDelPeriodo("2024", "1"), std::invalid_argument);
}

TEST(ArchivoPLE, MonthlyBooksHoldTheOpeningAndClosingPeriods) {
    struct Caso {
        const char* periodo;
        int mes;
        std::vector<std::string> periodos;
        const char* letra;
        const char* desde;
        const char* hasta;
    } casos[] = {
        {"01", 1, {"01", "02"}, "A", "01/01/2024", "31/01/2024"},
        {"02", 1, {"01", "02"}, "M", "01/01/2024", "31/01/2024"},
        {"07", 6, {"07"}, "M", "01/06/2024", "30/06/2024"},
        {"13", 12, {"13", "14"}, "M", "01/12/2024", "31/12/2024"},
        {"14", 12, {"13", "14"}, "C", "01/12/2024", "31/12/2024"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(MesDelLibro(c.periodo), c.mes) << c.periodo;
        EXPECT_EQ(PeriodosDelLibro(c.periodo), c.periodos) << c.periodo;
        EXPECT_EQ(LetraCorrelativo(c.periodo), c.letra) << c.periodo;
        const FechasPeriodo f = FechasDelLibro("2024", c.periodo);
        EXPECT_EQ(f.inicial.display(), c.desde) << c.periodo;
        EXPECT_EQ(f.final.display(), c.hasta) << c.periodo;
    }
    EXPECT_THROW(MesDelLibro("15"), std::invalid_argument);
}

TEST(EstructurasPLE, MatchThePublishedStructures) {
    EXPECT_EQ(libro("080100").CantidadCampos(), 42);
    EXPECT_EQ(libro("140100").CantidadCampos(), 35);
    EXPECT_EQ(libro("140100").CampoEstado(), 35);
    EXPECT_EQ(BuscarLibroPLE("999999"), nullptr);

    QFile f(QStringLiteral(VORLAN_SHARED_DATA "/ple-structures.json"));
    if (!f.open(QIODevice::ReadOnly)) VORLAN_SIN_DATOS_PUBLICADOS("the published structures are not beside the checkout");
    const QJsonObject todos = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(LibrosPLE().size(), static_cast<std::size_t>(todos.size()));
    const std::map<QString, FormatoPLE> formatos = {{QStringLiteral("Numérico"), FormatoPLE::Numerico},
                                                    {QStringLiteral("Texto"), FormatoPLE::Texto},
                                                    {QStringLiteral("Alfanumérico"), FormatoPLE::Alfanumerico},
                                                    {QStringLiteral("DD/MM/AAAA"), FormatoPLE::Fecha}};
    for (auto it = todos.begin(); it != todos.end(); ++it) {
        const std::string codigo = it.key().toStdString();
        const LibroPLE* l = BuscarLibroPLE(codigo);
        ASSERT_NE(l, nullptr) << codigo;
        std::set<int> vistos;
        std::size_t i = 0;
        for (const auto& v : it.value().toObject().value(QStringLiteral("fields")).toArray()) {
            const QJsonObject c = v.toObject();
            const int n = c.value(QStringLiteral("n")).toInt();
            if (!vistos.insert(n).second) continue;
            ASSERT_LT(i, l->campos.size()) << codigo;
            const CampoPLE& k = l->campos[i++];
            EXPECT_EQ(k.numero, n) << codigo;
            EXPECT_EQ(k.formato, formatos.at(c.value(QStringLiteral("format")).toString())) << codigo << " " << n;
            EXPECT_EQ(k.obligatorio, c.value(QStringLiteral("required")).toBool()) << codigo << " " << n;
            const QJsonObject largo = c.value(QStringLiteral("len")).toObject();
            if (largo.contains(QStringLiteral("raw"))) continue;
            EXPECT_EQ(k.fijo, largo.value(QStringLiteral("fixed")).toInt()) << codigo << " " << n;
            EXPECT_EQ(k.maximo, largo.value(QStringLiteral("max")).toInt()) << codigo << " " << n;
            EXPECT_EQ(k.minimo, largo.value(QStringLiteral("min")).toInt()) << codigo << " " << n;
            EXPECT_EQ(k.enteros, largo.value(QStringLiteral("int")).toInt()) << codigo << " " << n;
            EXPECT_EQ(k.decimales, largo.value(QStringLiteral("dec")).toInt()) << codigo << " " << n;
        }
        EXPECT_EQ(i, l->campos.size()) << codigo;
        const QJsonArray libre = it.value().toObject().value(QStringLiteral("free")).toArray();
        EXPECT_EQ(l->libreDesde, libre.at(0).toInt()) << codigo;
        EXPECT_EQ(l->libreHasta, libre.at(1).toInt()) << codigo;
    }
}

class TextoPLETest : public ::testing::Test {
protected:
    // An 8.1 array as the purchase window hands it in: 45 columns after the label.
    static grid::XArrayDB compras(int filas, int columnas = 46) {
        grid::XArrayDB a;
        a.ReDim(filas, columnas);
        for (int f = 0; f < filas; ++f) {
            a.SetValue(f, 0, db::Value("fila"));
            for (int c = 1; c < columnas; ++c) a.SetValue(f, c, db::Value("f" + std::to_string(f) + "c" + std::to_string(c)));
        }
        return a;
    }
    test::TempDir d;
};

TEST_F(TextoPLETest, WritesExactlyTheBookFieldsWhateverTheArrayWidth) {
    const auto archivo = d / "LIBRO.TXT";
    auto ancho = compras(2);
    const ResultadoEscritura r = ImprimirDesdeArray(archivo, ancho, libro("080100"));
    EXPECT_EQ(r.lineas, 2);
    EXPECT_EQ(r.sinEquivalente, 0);
    const std::string b = leer(archivo);
    EXPECT_EQ(std::count(b.begin(), b.end(), '|'), 2 * 42);
    EXPECT_EQ(b.substr(0, 10), "f0c1|f0c2|");
    EXPECT_NE(b.find("|f0c42|\r\nf1c1|"), std::string::npos);
    EXPECT_EQ(b.find("c43"), std::string::npos);

    // A narrower array: the missing cells are empty fields.
    auto estrecho = compras(1, 4);
    ImprimirDesdeArray(archivo, estrecho, libro("080100"));
    EXPECT_EQ(leer(archivo), "f0c1|f0c2|f0c3|" + std::string(39, '|') + "\r\n");
}

// A book sent to its file as it grows: once its records fill a block they are in a temporary
// beside the file, the older file untouched until the book is written; the file written is the
// one the book written whole would be, and its size and fingerprint are those of its bytes. A
// book let go before it is written leaves the older file and no temporary.
TEST_F(TextoPLETest, ABookSentToItsFileAsItGrowsWritesWhatTheWholeBookWould) {
    const auto archivo = d / "LIBRO.TXT";
    const auto temporales = [&] {
        std::uintmax_t bytes = 0;
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(d.path()))
            if (e.path().filename().string().rfind(".LIBRO.TXT.", 0) == 0) {
                ++n;
                bytes += e.file_size();
            }
        return std::make_pair(n, bytes);
    };
    std::vector<std::string> fila(43);
    for (std::size_t c = 1; c < fila.size(); ++c) fila[c] = "campo" + std::to_string(c) + "ñ";
    const auto llenar = [&](EscritorPLE& e) {
        for (int i = 0; i < 12000; ++i) {
            fila[1] = std::to_string(i);
            e.Registro(fila);
        }
    };
    for (const bool escrito : {false, true}) {
        SCOPED_TRACE(escrito ? "written" : "let go");
        files::EscribirArchivo(archivo, "anterior");
        {
            EscritorPLE volcado(libro("080100"));
            volcado.VolcarA(archivo);
            llenar(volcado);
            const auto [n, bytes] = temporales();
            EXPECT_EQ(n, 1);
            EXPECT_GT(bytes, 0u);
            EXPECT_EQ(leer(archivo), "anterior");
            if (escrito) {
                EscritorPLE entero(libro("080100"));
                llenar(entero);
                const auto r = entero.Escribir(d / "ENTERO.TXT");
                const auto v = volcado.Escribir(archivo);
                EXPECT_EQ(v.lineas, r.lineas);
                const std::string b = leer(archivo);
                EXPECT_EQ(b, leer(d / "ENTERO.TXT"));
                EXPECT_GT(b.size(), 4u << 20);   // more than a block
                EXPECT_EQ(volcado.Bytes(), b.size());
                EXPECT_EQ(volcado.Huella(), HuellaDeBytes(b));
                EXPECT_EQ(entero.Huella(), HuellaDeBytes(b));
            }
        }
        EXPECT_EQ(temporales().first, 0);
        if (!escrito) {
            EXPECT_EQ(leer(archivo), "anterior");
        }
    }
}

// A book copied only when its bytes have the fingerprint asked for; otherwise the target stays as
// it was and no temporary is left.
TEST_F(TextoPLETest, ABookIsCopiedOnlyUnderItsFingerprint) {
    const auto origen = d / "ORIGEN.TXT", destino = d / "DESTINO.TXT";
    std::string bytes;
    for (int i = 0; i < 700000; ++i) bytes += "registro|" + std::to_string(i) + "|\r\n";   // more than a block
    files::EscribirArchivo(origen, bytes);
    files::EscribirArchivo(destino, "anterior");
    EXPECT_FALSE(CopiarConHuella(origen, destino, HuellaDeBytes(bytes) + 1));
    EXPECT_EQ(leer(destino), "anterior");
    EXPECT_FALSE(CopiarConHuella(d / "NOHAY.TXT", destino, HuellaDeBytes(bytes)));
    EXPECT_TRUE(CopiarConHuella(origen, destino, HuellaDeBytes(bytes)));
    EXPECT_EQ(leer(destino), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), std::filesystem::directory_iterator()), 2);
}

TEST_F(TextoPLETest, CorrectionsOnlyReadTheStateField) {
    const auto archivo = d / "LIBRO.TXT";
    auto a = compras(3);
    a.SetValue(0, 42, db::Value("1"));
    a.SetValue(1, 42, db::Value("9"));
    a.SetValue(2, 42, db::Value("8"));
    a.SetValue(2, 45, db::Value("9"));   // a window column after the fields is no state field
    EXPECT_EQ(ImprimirDesdeArray(archivo, a, libro("080100"), 1).lineas, 1);
    EXPECT_EQ(leer(archivo).substr(0, 5), "f1c1|");
    EXPECT_EQ(ImprimirDesdeArray(archivo, a, libro("080100"), 2).lineas, 0);
    EXPECT_EQ(leer(archivo), "");
}

TEST_F(TextoPLETest, ValuesNeverBreakTheRecordAndMissingCharactersAreCounted) {
    const auto archivo = d / "LIBRO.TXT";
    grid::XArrayDB a;
    a.ReDim(1, 4);
    a.SetValue(0, 1, db::Value("A|B"));
    a.SetValue(0, 2, db::Value("Ñ≠\r\n"));
    a.SetValue(0, 3, db::Value(7));
    const ResultadoEscritura r = ImprimirDesdeArray(archivo, a, libro("030100"));
    EXPECT_EQ(r.sinEquivalente, 1);
    EXPECT_EQ(leer(archivo), "A B|\xD1?  |7|||\r\n");

    // A tab in a name, and the overlong forms of "|", CR and LF that a stored value may hold.
    a.SetValue(0, 1, db::Value(std::string("Caja\tchica")));
    a.SetValue(0, 2, db::Value(std::string("a\xC1\xBC" "b\xC0\x8D" "c\xE0\x80\x8A" "d")));
    a.SetValue(0, 3, db::Value(std::string("N\u0303")));   // decomposed
    const ResultadoEscritura r2 = ImprimirDesdeArray(archivo, a, libro("030100"));
    EXPECT_EQ(r2.sinEquivalente, 3);
    EXPECT_EQ(leer(archivo), "Caja chica|a?b?c?d|\xD1|||\r\n");
}

TEST(RevisionPLE, EachFieldAgainstItsRule) {
    ReglasLibro reglas;
    reglas.finPeriodo = *db::Date::make(2024, 6, 30);
    reglas.fechasHastaPeriodo = {4, 27};
    reglas.fechasHastaMesSiguiente = {5, 32};
    reglas.tablaDocumentos = {6, 28};
    reglas.tablaIdentidad = {11};
    reglas.identidades = {{11, 12}};
    reglas.tipoIdentidadSinCero = {11};
    // A valid 8.1 record, then one field changed per case: the failing field, or 0 for none.
    std::vector<std::string> base(43);
    const std::pair<int, const char*> valores[] = {
        {1, "20240600"}, {2, "06600000001"}, {3, "M00003"}, {4, "03/06/2024"}, {5, "03/06/2024"}, {6, "01"},
        {7, "F001"}, {9, "00000501"}, {11, "6"}, {12, "20111111112"}, {13, "PROVEEDOR S.A."}, {14, "100.00"},
        {15, "18.00"}, {24, "118.00"}, {25, "PEN"}, {26, "1.000"}, {42, "1"}};
    for (const auto& [n, v] : valores) base[static_cast<std::size_t>(n)] = v;
    // The fields that fail with the changed one: its own, or those its remarks tie to it (the
    // total 24 is the sum of the amounts, the tax 15 takes the sign of the base 14).
    struct Caso {
        int campo;
        const char* valor;
        std::set<int> fallas;
    } casos[] = {
        {0, "", {}},
        {14, "123456789012.00", {24}}, {14, "1234567890123.00", {14, 24}}, {14, "-5.5", {15, 24}},
        {14, "5.555", {14, 24}}, {14, "5,00", {14}}, {24, "118.01", {24}},
        {26, "3.750", {}}, {26, "10.500", {26}}, {26, "3.75", {26}}, {26, "0.000", {26}},
        {4, "30/06/2024", {}}, {4, "01/07/2024", {4}}, {4, "31/02/2024", {4}}, {4, "2024-06-03", {4}},
        {5, "31/07/2024", {}}, {5, "01/08/2024", {5}},
        // "01/01/0001", the published "no date", is no value of a required date (the issue date,
        // the due date of a type 14), and is kept in a date the record does not require.
        {4, "01/01/0001", {4}}, {32, "01/01/0001", {}}, {5, "01/01/0001", {}},
        {10, "000120", {}}, {10, "F001-9 varios", {10}},
        {9, "F001-1", {}}, {9, "F001 1", {9}}, {9, "", {9}},
        {13, "F001-1/F001-9 varios", {13}}, {13, "A\\B", {13}},
        {6, "99", {6}}, {6, "00", {}},
        {11, "0", {11}}, {12, "20111111111", {12}},
        {33, "111111111111111111111111111", {33}}, {33, "111111111111111111111111", {}},
        {36, "CONTRATO-0001", {36}}, {36, "CONTRATO-001", {}},
        {3, "M", {3}}, {42, "", {42}},
        // The published remarks: a field required unless the document type exempts it, a code
        // table, the listed values, the period against the state, the characters refused.
        {11, "", {11}}, {25, "XXX", {25}}, {42, "5", {1, 42}}, {6, "91", {6}},
        {1, "20240700", {1}}, {1, "20240500", {1}}, {1, "20240600", {}},
        {2, "06600000001&1", {2}}, {3, "X00003", {3}}, {3, "M-RER", {}},
    };
    for (const auto& c : casos) {
        std::vector<std::string> fila = base;
        if (c.campo) fila[static_cast<std::size_t>(c.campo)] = c.valor;
        const auto fallas = RevisarRegistro(libro("080100"), reglas, fila);
        std::set<int> campos;
        for (const auto& f : fallas) campos.insert(f.campo);
        EXPECT_EQ(campos, c.fallas)
            << "field " << c.campo << " '" << c.valor << "': " << (fallas.empty() ? "" : fallas.front().motivo);
    }
    // Whether a field is required follows the document type (field 6): the due date of a
    // public-service receipt (14) is, so its "no date" fails; the supplier's identity is not
    // required of a ticket (03) and may stay empty, and of an invoice it is.
    struct PorTipo {
        const char* tipo;
        int campo;
        const char* valor;
        std::set<int> fallas;
    } porTipo[] = {
        {"14", 5, "01/01/0001", {5}}, {"01", 5, "01/01/0001", {}}, {"14", 5, "30/06/2024", {}},
        {"03", 11, "", {}}, {"01", 11, "", {11, 12}},
    };
    for (const auto& c : porTipo) {
        std::vector<std::string> fila = base;
        fila[6] = c.tipo;
        fila[static_cast<std::size_t>(c.campo)] = c.valor;
        if (c.campo == 11) fila[12].clear();
        std::set<int> campos;
        for (const auto& f : RevisarRegistro(libro("080100"), reglas, fila)) campos.insert(f.campo);
        EXPECT_EQ(campos, c.fallas) << "type " << c.tipo << ", field " << c.campo << " '" << c.valor << "'";
    }
    // A passport of 13 and of 18 characters, a DNI of 7 digits: field 12 against its type.
    for (const auto& [tipo, numero] : {std::pair{"7", "AB12345678901"}, std::pair{"7", "AB1234567890123456"},
                                       std::pair{"1", "1234567"}}) {
        std::vector<std::string> fila = base;
        fila[11] = tipo;
        fila[12] = numero;
        const auto fallas = RevisarRegistro(libro("080100"), reglas, fila);
        ASSERT_FALSE(fallas.empty()) << numero;
        for (const auto& f : fallas) EXPECT_EQ(f.campo, 12) << numero;
    }

    // A refusal names the record, the field by its number and published description, the value.
    {
        std::vector<std::string> fila = base;
        fila[4] = "01/01/0001";
        std::vector<FallaRegistro> fallas;
        for (auto& f : RevisarRegistro(libro("080100"), reglas, fila)) fallas.push_back({"Documento 01 F001-00000501", f});
        const LibroNoValido e("080100", fallas);
        EXPECT_EQ(e.Entradas(), std::vector<std::string>{"Documento 01 F001-00000501: campo 4 (Fecha de emisión del "
                                                         "comprobante de pago o documento) \"01/01/0001\": el campo es "
                                                         "obligatorio y no tiene fecha (01/01/0001 es \"sin fecha\")"});
    }

    // The nearest valid text: no "/" or "\", a fixed length filled with blanks.
    EXPECT_EQ(TextoValido(libro("080100").campos[12], "A/B\\C"), "A B C");
    EXPECT_EQ(TextoValido(libro("080100").campos[35], "C-1"), "C-1         ");
    EXPECT_EQ(TextoValido(libro("080100").campos[8], "A/B"), "A/B");   // not a text field
    // The text a record holds: separators and control characters as blanks in every field, then
    // the same nearest valid text.
    const struct {
        int campo;
        const char* valor;
        const char* guardado;
    } limpios[] = {{12, "A|B\tC/D", "A B C D"}, {35, "C\n1", "C 1         "}, {8, "A/B|\x7F", "A/B  "}, {12, "", ""}};
    for (const auto& c : limpios) {
        std::string v = c.valor;
        TextoDelCampo(libro("080100").campos[static_cast<std::size_t>(c.campo)], v);
        EXPECT_EQ(v, c.guardado) << c.campo << " " << c.valor;
    }
}

// A yearly book (7.4, period "AAAA0000") is of its year whatever the month it is made in: its own
// year is the period informed (state 1), an earlier year is an earlier period (state 8 or 9).
TEST(RevisionPLE, AYearlyBooksPeriodIsItsYear) {
    ReglasLibro reglas;
    reglas.finPeriodo = *db::Date::make(2024, 3, 31);
    const LibroPLE& l = libro("070400");
    for (const auto& [periodo, estado, falla] : {std::tuple{"20240000", "1", false}, std::tuple{"20240000", "8", true},
                                                std::tuple{"20230000", "8", false}, std::tuple{"20230000", "1", true}}) {
        std::vector<std::string> fila(static_cast<std::size_t>(l.CantidadCampos()) + 1);
        fila[1] = periodo;
        fila[11] = estado;
        bool enPeriodo = false;
        for (const auto& f : RevisarRegistro(l, reglas, fila))
            if (f.campo == 1 || f.campo == 11) enPeriodo = true;
        EXPECT_EQ(enPeriodo, falla) << periodo << " " << estado;
    }
}

// The book's marks (identity and document-type fields, dates bounded by the period) hold for a
// field whatever its number: a layout numbered past the usual books fails the same values on the
// same fields as the same layout numbered low.
TEST(RevisionPLE, TheBooksMarksHoldForAnyFieldNumber) {
    static constexpr CampoPLE kBajos[] = {
        {1, FormatoPLE::Numerico, 2, 0, 0, 0, 0, false, true, "d;t:10"},
        {2, FormatoPLE::Alfanumerico, 1, 0, 0, 0, 0, false, true, ""},
        {3, FormatoPLE::Alfanumerico, 0, 0, 15, 0, 0, false, false, "an"},
        {4, FormatoPLE::Fecha, 10, 0, 0, 0, 0, false, true, ""},
    };
    static constexpr CampoPLE kAltos[] = {
        {101, FormatoPLE::Numerico, 2, 0, 0, 0, 0, false, true, "d;t:10"},
        {102, FormatoPLE::Alfanumerico, 1, 0, 0, 0, 0, false, true, ""},
        {103, FormatoPLE::Alfanumerico, 0, 0, 15, 0, 0, false, false, "an"},
        {104, FormatoPLE::Fecha, 10, 0, 0, 0, 0, false, true, ""},
    };
    const auto reglasDe = [](int base) {
        ReglasLibro r;
        r.finPeriodo = *db::Date::make(2024, 3, 31);
        r.tablaDocumentos = {base + 1};
        r.tablaIdentidad = {base + 2};
        r.tipoIdentidadSinCero = {base + 2};
        r.identidades = {{base + 2, base + 3}};
        r.fechasHastaPeriodo = {base + 4};
        return r;
    };
    struct Caso {
        const char *documento, *tipo, *numero, *fecha;
        std::set<int> fallas;   // field positions 1 to 4
    } casos[] = {
        {"01", "6", "20131312955", "31/03/2024", {}},
        {"33", "6", "20131312955", "31/03/2024", {1}},          // not a document type of table 10
        {"01", "X", "20131312955", "31/03/2024", {2}},          // not an identity type of table 2
        {"01", "0", "ABC", "31/03/2024", {2}},                  // type 0 refused
        {"01", "6", "2013131295512345", "31/03/2024", {3}},     // a RUC's length, not the field's 15
        {"01", "1", "1234567", "31/03/2024", {3}},              // a DNI of 7 digits
        {"01", "6", "20131312955", "01/04/2024", {4}},          // after the period
    };
    const LibroPLE bajos{"990100", kBajos, 0, 0};
    const LibroPLE altos{"990100", kAltos, 0, 0};
    for (const auto& c : casos) {
        for (const auto& [libro, base] : {std::pair{&bajos, 0}, std::pair{&altos, 100}}) {
            std::vector<std::string> fila(static_cast<std::size_t>(base) + 5);
            fila[static_cast<std::size_t>(base) + 1] = c.documento;
            fila[static_cast<std::size_t>(base) + 2] = c.tipo;
            fila[static_cast<std::size_t>(base) + 3] = c.numero;
            fila[static_cast<std::size_t>(base) + 4] = c.fecha;
            std::set<int> campos;
            for (const auto& f : RevisarRegistro(*libro, reglasDe(base), fila)) campos.insert(f.campo - base);
            EXPECT_EQ(campos, c.fallas) << "base " << base << ": " << c.documento << " " << c.tipo << " " << c.numero
                                        << " " << c.fecha;
        }
    }
}

// The journal's issuer identity number is published with a fixed length of 15: its length
// follows its type instead (a RUC 11 digits, a DNI 8), in the writer's check and the tests' checker.
TEST(RevisionPLE, AnIdentityNumberFollowsItsType) {
    ReglasLibro reglas;
    reglas.tablaIdentidad = {8};
    reglas.identidades = {{8, 9}};
    struct Caso {
        const char *tipo, *numero;
        bool valido;
    } casos[] = {{"6", "20131312955", true}, {"6", "2013131295", false}, {"1", "12345678", true},
                 {"1", "1234567", false}, {"0", "ABC1234567890123", false}};
    for (const auto& c : casos) {
        std::vector<std::string> fila(22);
        fila[8] = c.tipo;
        fila[9] = c.numero;
        std::set<int> campos;
        for (const auto& f : RevisarRegistro(libro("050100"), reglas, fila)) campos.insert(f.campo);
        EXPECT_EQ(campos.count(9) == 0, c.valido) << c.tipo << " " << c.numero;
    }
    VORLAN_SIN_REGLAS_PLE();
    const std::string linea = "20240300|600000091|M00005|4212101|||PEN|6|20131312955|01|F001|123|10/03/2024|"
                              "10/03/2024|10/03/2024|Compra F001-123||0.00|118.00||1|";
    EXPECT_EQ(test::ple::RevisarLinea("050100", linea, 2024, 3), std::vector<std::string>{});
    std::string corta = linea;
    corta.replace(corta.find("20131312955"), 11, "2013131295");
    EXPECT_FALSE(test::ple::RevisarLinea("050100", corta, 2024, 3).empty());
}

// The published-rules checker that the book tests share catches what it should.
TEST(ReglasPublicadas, TheCheckerRefusesWhatTheRulesRefuse) {
    VORLAN_SIN_REGLAS_PLE();
    const std::string bueno =
        "20240600|06600000001|M00003|03/06/2024|03/06/2024|01|F001||00000501||6|20111111112|PROVEEDOR S.A.|"
        "100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|1.000|01/01/0001|00|-||-|01/01/0001|-||||||||1|1|";
    EXPECT_EQ(test::ple::RevisarLinea("080100", bueno, 2024, 6), std::vector<std::string>{});
    const auto cambiar = [&](int n, const std::string& v) {
        std::vector<std::string> f;
        std::size_t a = 0;
        for (std::size_t b; (b = bueno.find('|', a)) != std::string::npos; a = b + 1) f.push_back(bueno.substr(a, b - a));
        f[static_cast<std::size_t>(n - 1)] = v;
        std::string l;
        for (const auto& x : f) l += x + "|";
        return l;
    };
    struct Caso {
        int campo;
        const char* valor;
    } casos[] = {
        {1, "20240000"}, {1, "20241300"}, {1, "20240700"},   // month 00 and 13, a later period
        {42, "6"},                                           // state 6 with the period informed
        {3, "X00003"}, {14, "1234567890123.00"}, {26, "10.500"}, {26, "0.000"},
        {10, "F001-9 varios"}, {13, "A/B"}, {9, ""}, {11, "0"}, {12, "20111111111"}, {24, "117.00"},
        {6, "99"}, {4, "01/07/2024"}, {33, "111111111111111111111111111"},
    };
    for (const auto& c : casos) {
        // A case that only a code table refuses needs that table: without it the case proves
        // nothing, and the good record's check has already recorded the table missing.
        if (const int t = test::ple::TablaDelCampo("080100", c.campo); t && !test::ple::Tabla(t)) continue;
        EXPECT_FALSE(test::ple::RevisarLinea("080100", cambiar(c.campo, c.valor), 2024, 6).empty())
            << "field " << c.campo << " '" << c.valor << "'";
    }
    // An earlier period with state 6 passes.
    const std::string tarde = cambiar(1, "20240500");
    EXPECT_EQ(test::ple::RevisarLinea("080100", tarde.substr(0, tarde.size() - 2) + "6|", 2024, 6), std::vector<std::string>{});
}

// The checker's sign, range and sum rules on one field of a record whose other fields are empty:
// what it says of that field (the faults that begin "campo N ("), or nothing. A part of a sum that
// is no number is a fault of the sum, not an abort.
TEST(ReglasPublicadas, TheCheckerAppliesSignRangeAndSumRules) {
    VORLAN_SIN_REGLAS_PLE();
    struct Caso {
        const char* libro;
        int campo;
        const char* valor;
        std::vector<std::pair<int, std::string>> otros;   // the other fields set
        const char* falla;                                 // what the fault of `campo` says; nullptr: none
    } casos[] = {
        {"040100", 9, "5.00", {}, "negativo o cero"},   // "Negativo o '0.00'"
        {"040100", 9, "-5.00", {}, nullptr},
        {"040100", 9, "0.00", {}, nullptr},
        {"100100", 4, "0.01", {}, "negativo o cero"},
        {"031602", 7, "100.00000001", {}, "entre 0 y 100"},
        {"031602", 7, "-1", {}, "entre 0 y 100"},
        {"031602", 7, "100", {}, nullptr},
        {"031602", 7, "0", {}, nullptr},
        {"070100", 28, "100.01", {}, "entre 0 y 100"},
        {"070100", 28, "12.5", {}, nullptr},
        {"080100", 24, "10.00", {{14, "10.00"}}, nullptr},
        {"080100", 24, "10.00", {{14, "9.99"}}, "suma de sus campos"},
        {"080100", 24, "10.00", {{14, "abc"}}, "el campo 14 no es un importe"},
        {"080100", 24, "0.00", {{14, "abc"}, {15, "-1.00"}}, "el campo 14 no es un importe"},
        {"080100", 24, "abc", {{14, "10.00"}}, "suma de sus campos"},
        {"080100", 24, "1e300", {{14, "1e300"}}, "suma de sus campos"},
    };
    for (const auto& c : casos) {
        std::vector<std::string> f(90);
        f[static_cast<std::size_t>(c.campo - 1)] = c.valor;
        for (const auto& [n, v] : c.otros) f[static_cast<std::size_t>(n - 1)] = v;
        std::string linea;
        for (const auto& x : f) linea += x + "|";
        const std::string prefijo = "campo " + std::to_string(c.campo) + " (";
        std::vector<std::string> delCampo;
        for (const auto& falla : test::ple::RevisarLinea(c.libro, linea, 2024, 6))
            if (falla.starts_with(prefijo)) delCampo.push_back(falla);
        const auto dice = [&](const char* texto) {
            return std::any_of(delCampo.begin(), delCampo.end(), [&](const std::string& x) { return x.find(texto) != std::string::npos; });
        };
        if (c.falla) EXPECT_TRUE(dice(c.falla)) << c.libro << " campo " << c.campo << " '" << c.valor << "'";
        else {
            EXPECT_FALSE(dice("negativo") || dice("entre") || dice("suma"))
                << c.libro << " campo " << c.campo << " '" << c.valor << "': " << (delCampo.empty() ? "" : delCampo.front());
        }
    }
}

TEST_F(TextoPLETest, LoadKeepsEveryFieldWholeAndRoundTrips) {
    const auto archivo = d / "LIBRO.TXT";
    auto a = compras(3, 43);
    a.SetValue(1, 5, db::Value("Ñandú “x”"));
    ImprimirDesdeArray(archivo, a, libro("080100"));
    const std::string antes = leer(archivo);

    grid::XArrayDB b = compras(1, 46);
    EXPECT_EQ(LoadFileTxt(archivo, b, libro("080100")), 3);
    ASSERT_EQ(b.Count(1), 3);
    EXPECT_EQ(b.Count(2), 46);   // as wide as the window's array
    EXPECT_EQ(b.Value(0, 0).toText(), "1");
    EXPECT_EQ(b.Value(2, 0).toText(), "3");
    EXPECT_EQ(b.Value(0, 2).toText(), "f0c2");   // the second field whole
    EXPECT_EQ(b.Value(1, 5).toText(), "Ñandú “x”");
    EXPECT_EQ(b.Value(2, 42).toText(), "f2c42");

    const auto otra = d / "OTRO.TXT";
    ImprimirDesdeArray(otra, b, libro("080100"));
    EXPECT_EQ(leer(otra), antes);
}

TEST_F(TextoPLETest, LoadLinesAndLabels) {
    const auto archivo = d / "LIBRO.TXT";
    files::EscribirArchivo(archivo, "P|AB12|C|x|\r\nx|y\rabc\n\r\n");
    grid::XArrayDB a;
    ASSERT_EQ(LoadFileTxt(archivo, a, libro("030100")), 3);   // the empty line is no row
    EXPECT_EQ(a.Count(1), 3);
    EXPECT_EQ(a.Count(2), 6);
    EXPECT_EQ(a.Value(0, 1).toText(), "P");
    EXPECT_EQ(a.Value(0, 2).toText(), "AB12");
    EXPECT_EQ(a.Value(0, 4).toText(), "x");
    EXPECT_EQ(a.Value(0, 5).toText(), "");
    EXPECT_EQ(a.Value(1, 2).toText(), "y");      // the last field without its "|" is kept
    EXPECT_EQ(a.Value(2, 1).toText(), "abc");
    EXPECT_EQ(a.Value(2, 0).toText(), "3");

    ASSERT_EQ(LoadFileTxt(archivo, a, libro("030100"), EtiquetaFila::UltimoCampo), 3);
    EXPECT_EQ(a.Value(0, 0).toText(), "x");
    EXPECT_EQ(a.Value(1, 0).toText(), "y");
}

// A book of many fields loaded from a file of one-character lines holds what the lines hold, not
// a full row of fields for each: within four times the file plus 100 MB, as every reader, both
// what it keeps and what it holds at its highest while it reads.
TEST_F(TextoPLETest, ALoadedBookHoldsWhatItsLinesHold) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the allocator's count is the sanitizer's";
#else
    for (const char* fin : {"\n", "\r\n"}) {
        SCOPED_TRACE(std::string(fin).size());
        const auto archivo = d / "LIBRO.TXT";
        std::string contenido;
        for (int i = 0; i < 100'000; ++i) contenido += std::string("x") + fin;
        files::EscribirArchivo(archivo, contenido);
        const LibroPLE& ancho = libro("080100");
        ASSERT_GT(ancho.CantidadCampos(), 30);
        const std::size_t antes = __sanitizer_get_current_allocated_bytes();
        grid::XArrayDB a;
        std::size_t pico = 0;
        {
            test::PicoMemoria medida;
            ASSERT_EQ(LoadFileTxt(archivo, a, ancho), 100'000);
            pico = medida.bytes();
        }
        const std::size_t retenido = __sanitizer_get_current_allocated_bytes() - antes;
        EXPECT_LT(retenido, 4 * contenido.size() + (100u << 20)) << retenido;
        EXPECT_LT(pico, 4 * contenido.size() + (100u << 20)) << pico;
        // every column of the book still reads, empty past the line's one field
        EXPECT_EQ(a.Count(2), ancho.CantidadCampos() + 1);
        EXPECT_EQ(a.Value(99'999, 1).toText(), "x");
        EXPECT_TRUE(a.Value(99'999, ancho.CantidadCampos()).toText().empty());
        EXPECT_EQ(a.FilaEn(5).size(), static_cast<std::size_t>(a.Count(2)));
    }
#endif
}

// Empty lines make no rows and keep the numbers of the lines after them; a file past the size
// or line bound is refused naming the bound, the caller's array unchanged.
TEST_F(TextoPLETest, LoadIsBoundedAndPassesOverEmptyLines) {
    const auto archivo = d / "LIBRO.TXT";
    struct Caso {
        const char* que;
        std::string contenido;
        LimitesCarga limites;
        std::int64_t filas;   // -1: refused
        std::string motivo;
    };
    const std::vector<Caso> casos = {
        {"dos millones de saltos de línea", std::string(2'000'000, '\n'), {}, 0, ""},
        {"saltos CR LF entre líneas", "\r\n\r\nA|1|\r\n\r\n\rB|2|\n\n", {}, 2, ""},
        {"más líneas que el límite", "1|\n2|\n3|\n", LimitesCarga{.lineas = 2}, -1, "pasa de 2 líneas"},
        {"tantas líneas como el límite, con vacías", "1|\n\n2|\n\n", LimitesCarga{.lineas = 2}, 2, ""},
        {"más bytes que el límite", "1|2|3|4|\r\n", LimitesCarga{.bytes = 8}, -1, "tamaño permitido de 8 bytes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        files::EscribirArchivo(archivo, c.contenido);
        grid::XArrayDB a = compras(2, 3);
        try {
            const auto n = LoadFileTxt(archivo, a, libro("030100"), EtiquetaFila::NumeroDeLinea, c.limites);
            EXPECT_EQ(n, c.filas);
            EXPECT_EQ(a.Count(1), c.filas);
        } catch (const files::ErrorArchivo& e) {
            EXPECT_EQ(c.filas, -1) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
            EXPECT_EQ(a.Count(1), 2);
        }
    }
    files::EscribirArchivo(archivo, "\r\n\r\nA|1|\r\n\r\n\rB|2|\n\n");
    grid::XArrayDB a;
    ASSERT_EQ(LoadFileTxt(archivo, a, libro("030100")), 2);
    EXPECT_EQ(a.Value(0, 0).toText(), "3");   // the line's number in the file
    EXPECT_EQ(a.Value(0, 1).toText(), "A");
    EXPECT_EQ(a.Value(1, 0).toText(), "6");
    EXPECT_EQ(a.Value(1, 2).toText(), "2");
}

TEST_F(TextoPLETest, LoadRefusesLongLinesAndKeepsTheArray) {
    const auto archivo = d / "LIBRO.TXT";
    files::EscribirArchivo(archivo, "1|2|3|4|5|\r\n1|2|3|4|5|6|\r\n");
    grid::XArrayDB a = compras(2, 3);
    try {
        LoadFileTxt(archivo, a, libro("030100"));
        FAIL() << "a line of six fields in a book of five";
    } catch (const files::ErrorArchivo& e) {
        EXPECT_NE(std::string(e.what()).find("La línea 2 "), std::string::npos) << e.what();
    }
    EXPECT_EQ(a.Count(1), 2);
    EXPECT_EQ(a.Value(0, 1).toText(), "f0c1");

    EXPECT_EQ(LoadFileTxt("", a, libro("030100")), 0);
    EXPECT_EQ(a.Count(1), 2);
    EXPECT_THROW(LoadFileTxt(d / "NOHAY.TXT", a, libro("030100")), files::ErrorArchivo);
    EXPECT_EQ(a.Count(1), 2);

    files::EscribirArchivo(archivo, "");
    EXPECT_EQ(LoadFileTxt(archivo, a, libro("030100")), 0);
    EXPECT_EQ(a.Count(1), 0);
}

// The identity type a book writes: the program stores its own code ("000006"), the books write
// the one-character code of table 2; without a usable type, the one the number shows.
TEST(RevisionPLE, TipoDeIdentidadDelLibro) {
    struct Caso {
        const char* almacenado;
        const char* numero;
        const char* libro;
    } casos[] = {
        {"000006", "20131312955", "6"}, {"000001", "12345678", "1"}, {"00000A", "123456789012345", "A"},
        {"000000", "X1", "0"},          {" 000004 ", "C123", "4"},   {"6", "20131312955", "6"},
        {"", "20131312955", "6"},       {"", "12345678", "1"},       {"", "X-1", "0"},
        {"", "", ""},                   {"000009", "20131312955", "6"}, {"-", "", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(TipoIdentidadPLE(c.almacenado, c.numero), c.libro) << c.almacenado << "/" << c.numero;
}
