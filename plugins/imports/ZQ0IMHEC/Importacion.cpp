/*
 * Turns the rows of a sheet into journal lines of one month and either writes them all or none.
 * Each data row is crossed with each configured account row: ArmarCampos gathers the texts,
 * LeerCampos reads them into amounts and dates, and Verificador collects messages, sums per
 * voucher and the decision to write. A check alone stops there with its entries; Importar runs the
 * same check again inside the write transaction and goes on to Escritura when it has no errors.
 * Escritura builds the journal lines and hands them to the shared EscritorLineas, whose balances
 * are written last. The master data, sums and counters are built anew for each attempt, so a retry
 * starts from nothing.
 */
#include "ZQ0IMHEC/Importacion.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <unordered_map>

#include "ZQ0IMHEC/EscrituraLineas.h"
#include "ZQ0IMHEC/Maestros.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Destinos.h"
#include "asientos/LineaDiario.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "common/ControlErrores.h"
#include "common/Identidad.h"
#include "common/Mensajes.h"
#include "common/NombresTablas.h"
#include "common/clsCadenas.h"
#include "db/date.h"
#include "db/error.h"
#include "db/numero.h"
#include "db/rango_fechas.h"
#include "db/text.h"
#include "sheet/sheet.h"

namespace vorlan::plugins::imhec {

using db::Currency;
using db::Date;
using db::Value;
namespace text = db::text;
using Cadenas = common::clsCadenas;

// Sized by kCampos: a word too many does not compile, while a word too few leaves a null pointer
// at the end. When a field is added, the word, its index and its case in VerificarCampo have to be
// kept in step.
const std::array<const char*, kCampos> kPalabrasCampo = {
    "Detalle", "Costo", "Grupo", "Activo_Fijo", "Auxiliar", "Nombre", "Numero", "Documento", "NDocumento",
    "Fecha", "Vencimiento", "Referencia", "Moneda", "NroReferencia", "FReferencia", "Cambio", "Flujo",
    "Operacion", "Tipo", "NDetraccion", "FDetraccion", "Medio", "Serie", "SerieReferencia", "TipoAuxiliar",
    "NroAl", "Columna"};

// Empty unless a test sets it. It is a global that outlives one import, so a test that sets it has
// to clear it again.
std::function<void(int)> antesDeLinea;

namespace {

std::string izq(std::string_view s, std::size_t n) { return text::left(s, n); }
std::string padL(std::string_view s, int n, const char* c) { return Cadenas::PadLeft(s, n, c); }
std::string padR(std::string_view s, int n, const char* c = " ") { return Cadenas::PadRight(s, n, c); }
// substr cuts at the end of `s`, so a text shorter than the prefix compares unequal instead of
// throwing: "6" does not begin with "60".
bool empieza(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool blanco(std::string_view s) { return text::trim(s).empty(); }
// An empty date comes in two forms, a blank text and the mask kFechaVacia that the date boxes
// start with. Testing for blanks alone would take an untouched box for a badly typed date.
bool vaciaFecha(std::string_view s) {
    const std::string t = text::trim(s);
    return t.empty() || t == kFechaVacia;
}

// A number as the platform reads a typed one (any decimals, thousands in groups of three).
bool esNumero(std::string_view s) {
    if (blanco(s)) return false;
    return db::LeerNumero(s, 9).valido();
}
bool soloDigitos(std::string_view s) {
    // Needed because all_of is true for an empty range; without it a blank text would pass as a
    // number.
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// A date of a cell: day first ("5/1/2024", "05/01/24", "05-01-2024") or ISO; nothing when it is
// not a real date or its year is outside the years a user types (1900 to 2100, as every typed
// date). A two-digit year is 2000 + yy below 30, 1900 + yy otherwise.
std::optional<Date> leerFecha(std::string_view s) {
    const std::string t = text::trim(s);
    if (t.empty() || t == kFechaVacia) return std::nullopt;
    // Starts with one empty part, and each separator opens the next. "5/1/2024" gives "5", "1",
    // "2024"; "5//2024" gives an empty middle part and is refused below. The two separators may be
    // mixed.
    std::vector<std::string> partes(1);
    for (char ch : t) {
        if (ch == '/' || ch == '-') {
            partes.emplace_back();
            if (partes.size() > 3) return std::nullopt;
        } else if (ch >= '0' && ch <= '9') {
            partes.back() += ch;
        } else {
            return std::nullopt;
        }
    }
    if (partes.size() != 3) return std::nullopt;
    // The limit of four digits also keeps std::stoi from throwing further down, where a part is
    // converted before its own length is tested.
    for (const auto& p : partes)
        if (p.empty() || p.size() > 4) return std::nullopt;
    int d = 0, m = 0, a = 0;
    // A first part of four digits means year first: "2024-1-5" is the 5th of January 2024.
    // Otherwise the day comes first, and the year must have exactly two or four digits.
    if (partes[0].size() == 4) {
        a = std::stoi(partes[0]);
        m = std::stoi(partes[1]);
        d = std::stoi(partes[2]);
        if (partes[1].size() > 2 || partes[2].size() > 2) return std::nullopt;
    } else {
        if (partes[0].size() > 2 || partes[1].size() > 2) return std::nullopt;
        d = std::stoi(partes[0]);
        m = std::stoi(partes[1]);
        if (partes[2].size() == 2) a = std::stoi(partes[2]) + (std::stoi(partes[2]) < 30 ? 2000 : 1900);
        else if (partes[2].size() == 4) a = std::stoi(partes[2]);
        else return std::nullopt;
    }
    // A year such as 0024 or 2150 is a typing slip, no date of the books.
    if (a < db::kPrimerAnoTecleado || a > db::kUltimoAnoTecleado) return std::nullopt;
    return Date::make(a, m, d);
}
bool largoFecha(std::string_view s) {
    // This counts characters and reads nothing, so it is used together with leerFecha. "05/01/24"
    // and "5/1/2024" have 8 and "05/01/2024" has 10, so they pass; "5/1/24" is a date leerFecha
    // can read but has 6 and fails.
    const std::size_t n = text::length(text::trim(s));
    return n == 8 || n == 10;
}

const std::set<std::string>& tiposRelleno() {
    // These types decide the padding of a series as it comes from the cell. The set is not the one
    // of tipoNumerado, which rules the stored line: "12" is here only, "04" and "10" are there
    // only.
    static const std::set<std::string> t = {"01", "02", "03", "07", "08", "12"};
    return t;
}
// The type of a document cell: a trimmed type shorter than 2 padded with "0".
std::string tipoDoc(const std::string& celda) {
    // "1" becomes "01", and a blank cell becomes "00", so a caller that wants a blank to stay
    // blank has to test for it first. A type of two or more characters is returned as the cell has
    // it, untrimmed.
    const std::string t = text::trim(celda);
    return text::length(t) < 2 ? padL(t, 2, "0") : celda;
}
// A series: padded to 4 with "0" for the padded types when shorter.
std::string serieDoc(const std::string& celda, const std::string& tipo) {
    // The type must already have been through tipoDoc, since the set is searched for the exact
    // text: series "1" of type "01" becomes "0001", but with type "1" it would stay as it is. An
    // empty series of a padded type becomes "0000".
    const std::string t = text::trim(celda);
    if (tiposRelleno().count(tipo) && text::length(t) < 4) return padL(t, 4, "0");
    return celda;
}

// The document-number rule of a stored line: for these types the series is padded to 4 ("1683"
// for type "10") and the number is its last 8 characters padded to 8; others are kept.
bool tipoNumerado(const std::string& t) {
    return t == "01" || t == "02" || t == "03" || t == "04" || t == "07" || t == "08" || t == "10";
}

} // namespace

// The value a box has when nothing was typed. Date boxes hold the mask, which vaciaFecha and
// ArmarCampos take as no date; "N" makes an unmapped currency national, and "0" as rate leaves the
// sale rate of the day in force.
std::string CajaVacia(int indice) {
    switch (indice) {
    case kFecha:
    case kVencimiento:
    case kFReferencia:
    case kOperacion:
    case kFDetraccion: return kFechaVacia;
    case kMoneda: return "N";
    case kColumna: return " ";
    case kCambio: return "0";
    default: return {};
    }
}

EstadoImportacion::EstadoImportacion() {
    for (int i = 0; i < kCampos; ++i) cajas[static_cast<std::size_t>(i)] = CajaVacia(i);
}

// Rows may have different lengths, so any position outside the data reads as an empty text. The
// reference points into `celdas` or to the shared empty string, and stops being valid when
// `celdas` changes.
const std::string& EstadoImportacion::Celda(int fila, int columna) const {
    static const std::string vacia;
    if (fila < 0 || columna < 0 || static_cast<std::size_t>(fila) >= celdas.size()) return vacia;
    const auto& f = celdas[static_cast<std::size_t>(fila)];
    if (static_cast<std::size_t>(columna) >= f.size()) return vacia;
    return f[static_cast<std::size_t>(columna)];
}

bool EstadoImportacion::Mapeado(int indice) const { return ColumnaDe(indice) > 0; }

// Reads the assigned column as a number, with 0 for none; Mapeado rests on that 0. Blanks are
// skipped wherever they stand, and any other character makes the field unmapped.
int EstadoImportacion::ColumnaDe(int indice) const {
    if (indice < 0 || indice >= 28) return 0;
    const std::string& t = ColumnasAsignadas[static_cast<std::size_t>(indice)];
    int n = 0;
    bool alguno = false;
    for (char ch : t) {
        if (ch == ' ') continue;
        // The size is tested before the multiplication, so `n` never goes beyond 1000009 and the
        // int cannot overflow on a long text.
        if (ch < '0' || ch > '9' || n > 100000) return 0;
        n = n * 10 + (ch - '0');
        alguno = true;
    }
    return alguno ? n : 0;
}

// The lock flag is copied as the session has it at this moment. That is why EscribirEnTransaccion
// also reads the company's lock table inside the write transaction.
Contexto ContextoDe(const common::ParametrosdeSesion& p) {
    auto c = common::ContextoDelPeriodo<Contexto>(p);
    c.trabajo = p.tdbWorkArea;
    c.mesBloqueado = p.tiCerrado;
    return c;
}

// Most names depend on the year alone, three are fixed, and the journal table Tr depends on the
// month too. A context with another month therefore reads the same master tables but another
// journal.
Tablas TablasDe(const Contexto& c) {
    auto anual = [&](const char* p) { return common::NombreTablaAnual(p, c.ano); };
    Tablas t;
    t.Pl = anual("Pl");
    t.MPl = anual("MPl");
    t.Au = anual("Au");
    t.Do = anual("Do");
    t.Vo = anual("Vo");
    t.Ag = anual("Ag");
    t.Ac = anual("Ac");
    t.Gr = "Gr";
    t.Ca = "Ca";
    t.EstFin = "xCtbMEstFin";
    t.Sa = anual("Sa");
    t.Ex = anual("Ex");
    t.SN = anual("SN");
    t.SE = anual("SE");
    t.AN = anual("AN");
    t.AE = anual("AE");
    t.Pr = anual("Pr");
    t.El = anual("El");
    t.Tr = common::NombreTablaMes("Tr", c.mes, c.ano);
    return t;
}

// ------------------------------------------------------------------ lookups

namespace {

std::string mensajeNumerico() { return "Campo debe ser numérico..."; }

} // namespace

// ------------------------------------------------------------------ field checks

ResultadoCampo VerificarCampo(const Contexto& c, int indice, const std::string& caja, const std::string* muestra,
                              const std::string& tipo) {
    // Works in two modes. Without `muestra` it checks what is in the box; with it, it checks a
    // sample cell of a column being assigned, and the numeric tests and most length tests apply.
    // `valor` of the result is the text to put back in the box, padded for the voucher type and
    // number.
    ResultadoCampo r;
    r.valor = caja;
    // Refusal is carried by `aceptado`, not by the message: a message can also come with an
    // accepted field, as the warning that a detail over 40 characters will be cut.
    auto falla = [&](std::string m) {
        r.aceptado = false;
        r.mensaje = std::move(m);
        return r;
    };
    // An index outside the fields, or a context without a company database, returns the box's text
    // with nothing checked, since there are no tables to look in.
    if (indice < 0 || indice >= kCampos || !c.empresa) return r;
    Maestros m(*c.empresa, TablasDe(c));
    const bool arrastre = muestra != nullptr;
    const std::string valor = arrastre ? *muestra : caja;
    const std::string largo = text::trim(valor);
    const std::size_t n = text::length(largo);
    // Blankness is judged on the box, also when a sample is given. The date boxes need their own
    // test because their empty mask is not a blank text.
    const bool cajaBlanca = indice == kFecha || indice == kVencimiento || indice == kFReferencia ||
                                    indice == kOperacion || indice == kFDetraccion
                                ? vaciaFecha(caja)
                                : blanco(caja);
    switch (indice) {
    case kDetalle:
    case kNombre:
        if (arrastre && n > 40) r.mensaje = "Campo es mayor de 40 dígitos, solo se tomarán los 40 primeros.";
        return r;
    case kCC: {
        if (cajaBlanca) return r;
        if (arrastre && !esNumero(valor)) return falla(mensajeNumerico());
        if (arrastre && static_cast<int>(n) > c.longCta)
            return falla("Campo no tiene la longitud necesaria. No debe ser mayor de " + std::to_string(c.longCta) +
                         " dígitos.");
        // A cost centre is itself an account of the plan, so it is looked up as one and must be at
        // analysis level.
        const auto& k = m.cuenta(valor);
        if (!k.existe) return falla("C.C. no encontrado...");
        if (!k.analisis) return falla("C.C. Debe ser ingresado a nivel de como cuenta de análisis...");
        return r;
    }
    case kGrupo:
        if (cajaBlanca) return r;
        if (arrastre && !esNumero(valor)) return falla(mensajeNumerico());
        if (arrastre && n != 6) return falla("Campo no tiene la longitud necesaria, debe ser de 6 dígitos");
        if (!m.agrupacion(valor)) return falla("Código de Agrupación no encontrado...");
        return r;
    case kActivo:
        if (cajaBlanca) return r;
        if (arrastre && !esNumero(valor)) return falla(mensajeNumerico());
        if (arrastre && n != 5) return falla("Campo no tiene la longitud necesaria. Debe ser de 5 dígitos.");
        if (!m.activo(valor)) return falla("Activo no encontrado...");
        return r;
    case kAuxiliar:
        if (cajaBlanca) return r;
        if (arrastre && !esNumero(valor)) return falla(mensajeNumerico());
        if (arrastre && n > 11) return falla("Campo no tiene la longitud necesaria, no debe ser mayor de 11 dígitos");
        if (!m.auxiliarRuc(valor) && !m.auxiliarCodigo(valor)) return falla("Auxiliar no encontrado...");
        return r;
    case kNumero: {
        // A missing type only leaves this notice and the check goes on with an empty type; a later
        // refusal replaces the message.
        if (blanco(tipo)) r.mensaje = "Primero ingrese el Tipo de Voucher.";
        if (arrastre && !esNumero(valor)) return falla(mensajeNumerico());
        if (arrastre && n > 6) return falla("Campo no tiene la longitud necesaria, debe ser de 6 dígitos");
        // The number is padded before the lookup because vouchers are keyed by six characters:
        // "123" is searched as "000123". A blank one becomes "000000", which VerificarFila
        // refuses.
        r.valor = padL(valor, 6, "0");
        const std::string t = text::trim(tipo).empty() ? std::string() : padL(text::trim(tipo), 3, "0");
        if (m.voucherEnMes(t, r.valor)) return falla("Número de Voucher ya se encuentra registrado.");
        return r;
    }
    case kDocumento:
    case kReferencia:
        if (cajaBlanca) return r;
        if (arrastre && n > 2) return falla("Campo no tiene la longitud necesaria, no debe ser mayor a 2 dígitos");
        if (valor.empty()) return r;
        if (!m.documento(valor).existe) return falla("Código de Documento no encontrado...");
        return r;
    case kNDocumento:
    case kNroReferencia:
    case kSerie:
    case kSerieReferencia:
        // The serie box is held to the same 20 characters when it is validated.
        if ((arrastre || indice == kSerie) && n > 20) return falla("Campo es mayor de 20 dígitos.");
        return r;
    case kFecha: {
        if (vaciaFecha(valor)) return r;
        const auto f = leerFecha(valor);
        if (!f) return falla("Campo debe ser de Fecha...");
        int periodo = 0;
        // A month that is not a number cannot be compared, so the date is accepted instead of
        // letting std::stoi throw out of the check.
        try {
            periodo = std::stoi(c.mes);
        } catch (const std::exception&) {
            return r;
        }
        // The limit holds for periods 2 to 13 only. It is an upper limit alone: a document dated
        // before the month is accepted, one after the period's last day is refused.
        if (periodo <= 1 || periodo >= 14) return r;
        const auto limite = asientos::LimitesPeriodo(c.mes, c.ano);
        if (limite && *f > limite->second) return falla("Fecha de Documento es porterior al mes de proceso.");
        return r;
    }
    case kVencimiento:
    case kFReferencia:
    case kOperacion:
        if (cajaBlanca) return r;
        if (!leerFecha(valor)) return falla("Campo debe ser de Fecha...");
        return r;
    case kMoneda:
        if (valor.empty()) return r;
        // Only the first character counts, here and in VerificarFila, which cuts the cell to one
        // character.
        if (valor[0] != 'N' && valor[0] != 'E') return falla("Campo debe ser o (N)acional o (E)xtranjera...");
        return r;
    case kCambio:
        if (arrastre && !esNumero(valor)) return falla(mensajeNumerico());
        return r;
    case kFlujo:
        if (cajaBlanca) return r;
        if (arrastre && n > 5) return falla("Campo no tiene la longitud necesaria, debe ser de 5 dígitos");
        if (!m.flujo(valor)) return falla("Codigo de Flujo de Efectivo no encontrado...");
        return r;
    case kTipo: {
        // "6" is looked up and returned as "006". The padded text matters to the caller: verificar
        // passes it on to the number check and puts it in the boxes that the rows read.
        if (!blanco(caja)) r.valor = padL(text::trim(caja), 3, "0");
        const auto& nombre = m.voucher(r.valor);
        if (blanco(caja) || !nombre) return falla("Voucher no encontrado...");
        r.nombreTipo = *nombre;
        return r;
    }
    case kMedio:
        if (cajaBlanca) return r;
        if (arrastre && n > 6) return falla("Campo no tiene la longitud necesaria, debe ser de 6 dígitos");
        if (!m.grupo("MP", valor)) return falla("Codigo de Medio de Pago no encontrado...");
        return r;
    case kTipoAuxiliar:
        if (cajaBlanca) return r;
        if (arrastre && n > 6) return falla("Campo no tiene la longitud necesaria, debe ser de 6 dígitos");
        if (!m.grupo("DI", padL(valor, 6, "0")))
            return falla("Codigo de Tipo de Documento de Auxiliar no encontrado...");
        return r;
    case kColumna:
        if (std::string("ABCD ").find(valor) == std::string::npos) return falla("Campo debe ser o (ABCD )...");
        return r;
    default: return r;
    }
}

// ------------------------------------------------------------------ the record of one line

CamposFila ArmarCampos(const EstadoImportacion& e, int i, const FilaCuenta& k) {
    // The positions of this record are a contract: LeerCampos, VerificarFila and Escritura::Linea
    // read the fields by number. The texts are still as typed, mostly uncut and unchecked, so that
    // messages can show what the cell holds.
    CamposFila f;
    // A mapped column wins over the box even when its cell is blank. With the currency mapped, a
    // blank cell gives an empty currency, which is refused, and not the "N" of the box.
    auto campo = [&](int indice) -> std::string {
        if (e.Mapeado(indice)) return e.Celda(i, e.ColumnaDe(indice));
        return e.cajas[static_cast<std::size_t>(indice)];
    };
    auto fecha = [&](int indice) -> std::string {
        const std::string v = campo(indice);
        return text::trim(v) == kFechaVacia ? std::string() : v;
    };
    auto columna = [&](const std::string& letras) -> std::string {
        return e.Celda(i, sheet::NumeroColumna(text::upper(text::trim(letras))));
    };
    // An account made of digits is the account itself; anything else is taken as the letters of
    // the column where this row holds its account. Nothing is returned for a blank setting, so
    // that it does not overwrite the other side's account.
    auto cuenta = [&](const std::string& s) -> std::optional<std::string> {
        const std::string t = text::trim(s);
        if (t.empty()) return std::nullopt;
        if (soloDigitos(t)) return t;
        return text::trim(columna(t));
    };

    if (auto a = cuenta(k.CtaDebe)) f[2] = *a;
    // Runs after the Debe account, so when an account row names both, the Haber one is the account
    // of the line.
    if (auto a = cuenta(k.CtaHaber)) f[2] = *a;
    f[3] = text::trim(campo(kAuxiliar));
    // "R" turns the two documents round: the line's own type, series, number and date (4 to 7)
    // come from the reference fields, and its reference (13 to 16) from the document fields. Both
    // halves have to follow the same flag, or a line would mix the two documents.
    const bool referencia = text::upper(text::trim(k.Documento)) == "R";
    const int tipoPropio = referencia ? kReferencia : kDocumento;
    const int tipoOtro = referencia ? kDocumento : kReferencia;
    f[4] = tipoDoc(campo(tipoPropio));
    // f[4] must be filled before this line, because the type decides whether the series is padded;
    // f[13] and f[14] have the same order.
    f[5] = serieDoc(campo(referencia ? kSerieReferencia : kSerie), f[4]);
    f[6] = campo(referencia ? kNroReferencia : kNDocumento);
    f[7] = fecha(referencia ? kFReferencia : kFecha);
    if (!blanco(k.ColDebe)) f[8] = text::trim(columna(k.ColDebe));
    if (!blanco(k.ColHaber)) f[9] = text::trim(columna(k.ColHaber));
    f[10] = campo(kMoneda);
    f[11] = campo(kDetalle);
    f[12] = text::trim(campo(kGrupo));
    const std::string otro = campo(tipoOtro);
    // The blank test keeps a missing reference empty; tipoDoc alone would make it "00".
    f[13] = blanco(otro) ? std::string() : tipoDoc(otro);
    f[14] = serieDoc(campo(referencia ? kSerie : kSerieReferencia), f[13]);
    f[15] = campo(referencia ? kNDocumento : kNroReferencia);
    f[16] = fecha(referencia ? kFecha : kFReferencia);
    f[17] = izq(text::trim(campo(kNombre)), 80);
    f[18] = campo(kCC);
    f[0] = campo(kTipo);
    f[1] = campo(kNumero);
    f[19] = campo(kCambio);
    f[20] = campo(kActivo);
    f[21] = campo(kFlujo);
    f[22] = fecha(kOperacion);
    // The document date stands in only when no column is assigned. A mapped column with a blank
    // cell stays empty and the row is refused for its operation date.
    if (!e.Mapeado(kOperacion) && f[22].empty()) f[22] = f[7];
    f[23] = fecha(kVencimiento);
    f[24] = campo(kNDetraccion);
    f[25] = fecha(kFDetraccion);
    f[26] = campo(kMedio);
    f[27] = campo(kTipoAuxiliar);
    f[28] = campo(kNroAl);
    f[29] = campo(kColumna);
    return f;
}

// Nothing is thrown for bad text: what cannot be read is added to `fallas`, and VerificarFila
// passes it on with its own messages. Every entry has to end in ", ", since Recorrer cuts the last
// two characters.
LineaLeida LeerCampos(const CamposFila& f, int longCta) {
    LineaLeida l;
    // Type and number are cut first and padded afterwards, so together they always form the
    // voucher key: "6" and "123" give "006" and "000123".
    l.tipo = padL(izq(f[0], 3), 3, "0");
    l.numero = padL(izq(f[1], 6), 6, "0");
    // std::max guards the conversion: a negative length turned into size_t would be a huge one,
    // and nothing would be cut.
    l.cuenta = text::trim(izq(f[2], static_cast<std::size_t>(std::max(longCta, 0))));
    // A blank or unreadable amount leaves the side at zero. The difference is the entry in
    // `fallas`, which keeps an unreadable amount from passing as a line without amount.
    auto importe = [&](const std::string& v, const char* lado, Currency& destino) {
        if (blanco(v)) return;
        const auto a = db::LeerImporte(v);
        if (!a) {
            l.fallas += std::string("Mal Importe ") + lado + ": " + v + ", ";
            return;
        }
        destino = *a;
    };
    importe(f[8], "Debe", l.debe);
    importe(f[9], "Haber", l.haber);
    if (l.debe < Currency()) l.fallas += "Importe negativo en el Debe: " + f[8] + ", ";
    if (l.debe > Currency() && !l.haber.isZero())
        l.fallas += "Importe en el Debe y en el Haber: " + f[8] + " / " + f[9] + ", ";
    if (!blanco(f[19])) {
        // A rate of zero is valid and means no special rate: with 0 in tasaEspecial the later
        // tests for `> 0` fall back to the sale rate of the document date. A negative or
        // unreadable one is refused.
        const auto t = db::LeerTasa(f[19]);
        if (!t || *t < db::Rate()) l.fallas += "Mal Tipo de Cambio: " + f[19] + ", ";
        else l.tasaEspecial = t->toDouble();
    }
    // The date is stored even when its length is refused, so the rate and amount checks can still
    // run on it. "5/1/24" is read as the 5th of January 2024 and reported for its format.
    if (const auto d = leerFecha(f[7])) {
        l.fecha = d;
        l.fechaDocumento = d->display();
        if (!largoFecha(f[7])) l.fallas += "Mal Fecha(ver formato): " + f[7] + ", ";
    } else {
        l.fallas += "Mal Fecha (ver formato): " + f[7] + ", ";
    }
    l.vacia = l.debe.isZero() && l.haber.isZero();
    return l;
}

// ------------------------------------------------------------------ consistency check

namespace {

// A line of the import as the row validation and the writer see it.
struct LineaPreparada {
    int fila = 0;
    std::int32_t item = 0;
    CamposFila campos;
    LineaLeida leida;
    std::string auxiliar;   // the line's auxiliary (11 characters) or 11 blanks
    bool escribir = false;
    Currency nacional;      // the line's amount in national currency, as written
};

// Holds references only, so the context, the state and the masters must outlive it. VerificarFila
// judges one line by itself; Recorrer adds what needs several lines, the sums of a row and of a
// voucher.
class Verificador {
public:
    Verificador(const Contexto& c, const EstadoImportacion& e, Maestros& m) : c_(c), e_(e), m_(m) {}

    // The messages of one line (each ending in ", "); fills the line's auxiliary and decision.
    std::string VerificarFila(LineaPreparada& p, ResultadoVerificacion& r) {
        // The checks do not stop at the first fault, so a user sees all the messages of a line at
        // once. The order of the blocks matters where they share a result: the account's flags in
        // `k` and the document's `referencia` decide which later checks apply.
        const CamposFila& f = p.campos;
        std::string out;
        const int L = c_.longCta;
        // 0: voucher type.
        {
            const std::string v = padL(izq(f[0], 3), 3, "0");
            if (!m_.voucher(v)) out += "Mal Código Voucher: " + v + ", ";
        }
        // 1: voucher number.
        {
            const std::string v = padL(izq(f[1], 6), 6, "0");
            if (v == "000000") out += "Mal Nro. Voucher, ";
            else if (!soloDigitos(v)) out += "Mal Nro. Voucher: " + v + ", ";
        }
        // 2: account.
        Maestros::Cuenta k;
        {
            // The account is cut and then padded with blanks to the full length, the form in which
            // it is looked up. Escritura::Linea repeats exactly this, so both find the same
            // account. `k` takes the flags only of an account that exists and is of analysis.
            const std::string v = padR(text::trim(izq(f[2], static_cast<std::size_t>(L))), L);
            if (static_cast<int>(text::length(v)) != L) {
                out += "Mal Cuenta: " + v + ", ";
            } else {
                const auto& b = m_.cuenta(v);
                if (!b.existe) out += "Mal Cuenta: " + v + ", ";
                else if (!b.analisis) out += "Cuenta no es de análisis: " + v + ", ";
                else k = b;
            }
        }
        // An account that keeps no auxiliary gets 11 blanks whatever the cell holds.
        p.auxiliar = std::string(asientos::kAnchoAuxiliar, ' ');
        // 3: auxiliary.
        if (k.auxiliar) {
            std::string v = izq(f[3], 11);
            const std::size_t n = text::length(text::trim(v));
            p.auxiliar = padR(text::trim(v), asientos::kAnchoAuxiliar);
            // With chkAuxiliares on, a missing auxiliary is no error but an entry to insert, which
            // the import adds before the lines. The entry is made only when `agregar` returns
            // true.
            auto faltante = [&](const std::string& codigo, const std::string& tipo, bool conCorchetes) {
                if (e_.chkAuxiliares) {
                    if (m_.agregar(codigo)) r.faltantes.push_back({p.fila, codigo, izq(f[17], 80), tipo});
                } else {
                    out += conCorchetes ? "Auxiliar no en Tabla: [" + codigo + "], " : "Auxiliar no en Tabla: " + codigo + ", ";
                }
            };
            // An empty code is an error. With chkNRuc on, a code of 8 or 11 characters is searched
            // by RUC and then by code, and one of 11 must first be a valid RUC, else it is not
            // offered for insertion. Codes of other lengths are searched by code alone and go
            // without a type, which leaves the choice to InsertarAuxiliar. With chkNRuc off, 8 or
            // 11 characters pass without a lookup.
            if (n == 0) {
                out += "Auxiliar Vacio: [" + v + "], ";
            } else if ((n == 8 || n == 11) && e_.chkNRuc) {
                const std::string t = text::trim(v);
                if (n == 11 && !common::IsValidRUC(t)) out += "Mal Código RUC: " + v + ", ";
                else if (!m_.auxiliarRuc(t) && !m_.auxiliarCodigo(t)) faltante(t, f[27], false);
            } else if (n != 8 && n != 11) {
                v = text::trim(v);
                if (!m_.auxiliarCodigo(v)) faltante(v, std::string(), true);
            }
        }
        // 4: document type.
        bool referencia = false;
        const std::string tipoDocumento = padL(izq(f[4], 2), 2, "0");
        {
            const auto& d = m_.documento(tipoDocumento);
            if (!d.existe) out += "Mal Código Doc.: " + tipoDocumento + ", ";
            else referencia = d.referencia;
        }
        const bool tipoCorto = f[4] == "01" || f[4] == "03" || f[4] == "07" || f[4] == "08";
        // 5, 6: series and number.
        {
            // The limits of 4 and 8 characters apply to the cell before the stored-line padding.
            // Without them the writer would keep only the last 8 characters of a longer number.
            const std::string v = text::trim(izq(f[5], 20));
            if (tipoCorto && text::length(v) > 4) out += "La serie no debe ser mayor a 4 digitos: " + v + ", ";
            const std::string w = text::trim(izq(f[6], 20));
            if (tipoCorto && text::length(w) > 8) out += "El número no debe ser mayor a 8 digitos: " + w + ", ";
        }
        // 7 (date), 8, 9 (amounts) and 19 (rate): the record's own reading.
        out += p.leida.fallas;
        // 10: currency.
        {
            const std::string v = izq(f[10], 1);
            if (v != "E" && v != "N") out += "Mal Moneda: " + v + ", ";
        }
        // 12: grouping.
        if (k.agrupacion) {
            const std::string v = izq(text::trim(f[12]), 6);
            if (!m_.agrupacion(v)) out += "Mal Código Agrupación: " + v + ", ";
            if (text::length(text::trim(v)) != 6) out += "Código de Agrupación debe tener 6 Dígitos: " + v + ", ";
        }
        // 13, 15, 16: the reference.
        if (referencia && text::trim(f[3]) != "99999") {
            // The reference is required by the document type, not by whether the cells are filled;
            // lines of the auxiliary "99999" are exempt.
            const std::string v = padL(izq(f[13], 2), 2, "0");
            if (!m_.documento(v).existe) out += "Mal Código Doc. Ref.: " + v + ", ";
            if (blanco(f[15])) out += "Mal Nro. Referencia: " + f[15] + ", ";
            if (!largoFecha(f[16]) || !leerFecha(f[16])) out += "Mal Fecha Referencia(ver formato): " + f[16] + ", ";
        }
        // 18: cost centre.
        if (k.costo) {
            const std::string v = padR(f[18], L);
            if (blanco(v)) {
                out += "Falta C.C., ";
            } else {
                const auto& b = m_.cuenta(v);
                if (!b.existe) out += "No encontrado C.C.: " + v + ", ";
                else if (!b.analisis) out += "C.C. Debe ser ingresado a nivel de como cuenta de análisis.: " + v + ", ";
            }
        }
        // 20: fixed asset.
        if (k.activo) {
            const std::string v = padL(f[20], 5, "0");
            if (!m_.activo(v)) out += "Mal Activo Fijo: " + v + ", ";
        }
        // 21: cash flow.
        if (k.flujo) {
            const std::string v = izq(text::trim(f[21]), 5);
            if (!m_.flujo(v)) out += "Mal Flujo de Efectivo: " + v + ", ";
        }
        // 22: operation date.
        if (!leerFecha(f[22]) || !largoFecha(f[22])) out += "Mal Fecha Operación(ver formato): " + f[22] + ", ";
        // 23: due date, when the document type keeps one; 25: detraction date.
        if (!blanco(f[23]) && !leerFecha(f[23])) out += "Mal Fecha Vencimiento(ver formato): " + f[23] + ", ";
        if (!blanco(f[25]) && !leerFecha(f[25])) out += "Mal Fecha Detracción(ver formato): " + f[25] + ", ";
        // 26: payment method.
        if (!f[26].empty()) {
            const std::string v = padL(izq(f[26], 6), 6, "0");
            if (!m_.grupo("MP", v)) out += "Mal Medio de Pago: " + v + ", ";
        }
        // 27: identity-document type of the auxiliary.
        if (k.auxiliar && !f[27].empty()) {
            const std::string v = padL(izq(f[27], 6), 6, "0");
            if (!m_.grupo("DI", v)) out += "Mal Tipo de Auxiliar: " + v + ", ";
        }
        // 29: register column.
        if (!blanco(f[29]) && std::string("ABCD").find(text::trim(f[29]).front()) == std::string::npos)
            out += "Columna debe ser (ABCD ): " + f[29] + ", ";
        // A foreign line needs its rate.
        if (izq(f[10], 1) == "E" && p.leida.fecha) {
            const double tasa = p.leida.tasaEspecial > 0 ? p.leida.tasaEspecial : m_.venta(*p.leida.fecha);
            // A rate that becomes zero at the precision of Rate counts as missing, unless
            // AjusteNacional recognises the line as one that does without it.
            if (db::Rate::fromDouble(tasa).isZero() &&
                !asientos::AjusteNacional(p.leida.tipo, "E", p.leida.tasaEspecial > 0 ? "E" : "V", tasa))
                out += "Sin Tipo de Cambio para moneda extranjera: " + p.leida.fechaDocumento + ", ";
        }
        // The amount in both currencies as the line is written: one whose conversion leaves the
        // range of an amount is refused by its column.
        {
            const std::string moneda = izq(f[10], 1);
            const bool debito = p.leida.debe > Currency();
            // Lines with a refused currency or date cannot be converted, so `nacional` stays zero.
            // That does no harm to the voucher's balance, because such a line has a message and
            // its voucher is left out of that comparison.
            if ((moneda == "N" || moneda == "E") && p.leida.fecha) {
                const double tasa = p.leida.tasaEspecial > 0 ? p.leida.tasaEspecial : m_.venta(*p.leida.fecha);
                try {
                    p.nacional = plugins::importesLinea(debito ? p.leida.debe : p.leida.haber, moneda, tasa).nacional;
                } catch (const db::DbError&) {
                    out += std::string("Importe fuera de rango en el ") +
                           (debito ? "Debe: " + f[8] : "Haber: " + f[9]) + ", ";
                }
            }
        }

        // The decision of the writer: a line of amounts; a line of zeros only for the auxiliary
        // "99999" (on an account that keeps it) or a voucher type beginning with "7".
        if (!p.leida.vacia) p.escribir = true;
        else
            p.escribir = text::trim(f[3]) == "99999" &&
                         (text::trim(p.auxiliar) == "99999" || empieza(p.leida.tipo, "7"));
        return out;
    }

    // The data rows with every account row: the entries, the lines and their decision. The lines
    // to write are kept only when `guardar` (a check alone counts them and lets each go).
    std::vector<LineaPreparada> Recorrer(ResultadoVerificacion& r, bool guardar) {
        // Rows and account rows are crossed: 10 data rows with 3 account rows give 30 lines, of
        // which those without amount are mostly counted as omitted. The vouchers can be judged
        // only after the loop, since their lines may be spread over many rows.
        std::vector<LineaPreparada> lineas;
        int aEscribir = 0;
        const int total = static_cast<int>(e_.celdas.size());
        // Data starts in the row after txtLinea; `i` indexes `celdas` and is also the row number
        // shown in the messages.
        int i = e_.txtLinea + 1;
        std::map<std::string, std::pair<Currency, Currency>> sumasVoucher;
        // Messages about a whole voucher name the last row that added a line to it.
        std::map<std::string, int> ultimaFila;
        // Keeps the vouchers as they first appear, because the maps would give them sorted by key.
        std::vector<std::string> orden;
        std::set<std::string> claves;
        std::set<std::string> fueraDeRango;   // vouchers whose sums leave the range of an amount
        std::map<std::string, std::pair<Currency, Currency>> sumasNacional;   // as the lines are written
        std::set<std::string> conErrores;     // vouchers with a refused row
        int contador = 0;
        for (; i <= total - 1; ++i) {
            // The first blank row ends the data; rows after it are not read.
            if (filaBlanca(i)) break;
            ++r.filas;
            Currency debe, haber;
            bool sumaFueraDeRango = false;
            for (const auto& k : e_.cuentas) {
                LineaPreparada p;
                p.fila = i;
                p.item = k.Item;
                p.campos = ArmarCampos(e_, i, k);
                p.leida = LeerCampos(p.campos, c_.longCta);
                const std::string mensajes = VerificarFila(p, r);
                try {
                    // Only the sides the account row has a column for are added. An overflow is
                    // noted and told after the account rows, so one huge amount does not stop the
                    // check of the rest.
                    if (!blanco(k.ColDebe)) debe += p.leida.debe;
                    if (!blanco(k.ColHaber)) haber += p.leida.haber;
                } catch (const std::overflow_error&) {
                    sumaFueraDeRango = true;
                }
                if (!mensajes.empty()) {
                    // Remembered so that the voucher is not reported again for a national
                    // difference that may come only from this line.
                    conErrores.insert(p.leida.tipo + p.leida.numero);
                    r.errores.push_back(" " + std::to_string(i) + " Por la Cuenta:[" + p.campos[2] + "] " +
                                        mensajes.substr(0, mensajes.size() - 2));
                    ++contador;
                }
                if (!p.escribir) ++r.omitidas;
                if (p.escribir) {
                    const std::string clave = p.leida.tipo + p.leida.numero;
                    auto& s = sumasVoucher[clave];
                    try {
                        // If one addition overflows, those after it are skipped and the sums are
                        // incomplete. The key goes to fueraDeRango, which is tested first below,
                        // so incomplete sums are never compared.
                        s.first += p.leida.debe;
                        s.second += p.leida.haber;
                        auto& mn = sumasNacional[clave];
                        (p.leida.debe > Currency() ? mn.first : mn.second) += p.nacional;
                    } catch (const std::overflow_error&) {
                        fueraDeRango.insert(clave);
                    }
                    ultimaFila[clave] = i;
                    if (claves.insert(clave).second) orden.push_back(clave);
                    ++aEscribir;
                    // `p` is moved away here, so nothing after this may read it; the key and the
                    // sums were taken before.
                    if (guardar) lineas.push_back(std::move(p));
                }
            }
            // Without chkComoAsiento each row must balance at two decimals. With it the row is
            // free and the voucher is compared later: a row with Debe 100.00 and another with
            // Haber 100.00 are refused in the first mode and accepted in the second.
            if (sumaFueraDeRango) {
                r.errores.push_back(" " + std::to_string(i) + " Importe fuera de rango en las sumas de la fila.");
                ++contador;
            } else if (debe.rounded(2) != haber.rounded(2) && !e_.chkComoAsiento) {
                r.errores.push_back(" " + std::to_string(i) + " Existe Diferencia entre columnas del Debe y Haber.");
                ++contador;
            }
            // Limits the list on a badly mapped sheet. The row that passes 200 is finished first,
            // and the voucher checks below then cover only the rows read so far.
            if (contador > 200) {
                ++i;
                break;
            }
        }
        if (e_.cuentas.empty()) {
            r.errores.push_back(" " + std::to_string(i) + " No ha registrado las cuentas vinculadas al Asiento.");
            ++contador;
        }
        // Each voucher: its key not yet in the month; as a whole balanced when the rows are one voucher.
        for (const auto& clave : orden) {
            const int fila = ultimaFila[clave];
            // The key splits after three characters because LeerCampos padded its parts:
            // "006000123" is type "006" and number "000123".
            const std::string tipo = clave.substr(0, 3), numero = clave.substr(3);
            // The month is searched only for a well-formed key; a bad type or number already has
            // its message from the row.
            if (m_.voucher(tipo) && soloDigitos(numero) && m_.voucherEnMes(tipo, numero))
                r.errores.push_back(" " + std::to_string(fila) + " Número de Voucher ya se encuentra registrado: " +
                                    tipo + "-" + numero + ".");
            const auto& s = sumasVoucher[clave];
            // One message at most comes from this chain, so its order counts: sums out of range
            // first, as they cannot be trusted for a comparison, then the amounts as typed, then
            // the national ones. The typed sums are compared at two decimals, the national ones
            // exactly.
            if (fueraDeRango.count(clave))
                r.errores.push_back(" " + std::to_string(fila) + " Importe fuera de rango en las sumas del Asiento " +
                                    tipo + "-" + numero + ".");
            else if (e_.chkComoAsiento && s.first.rounded(2) != s.second.rounded(2))
                r.errores.push_back(" " + std::to_string(fila) + " Existe Diferencia entre Debe y Haber del Asiento " +
                                    tipo + "-" + numero + ".");
            // Written whole or not at all: a voucher whose debits and credits differ in national
            // currency, as its lines are written, is refused with both sums (rows of different
            // currencies, the conversion of each line). One with a refused row is told by that row.
            else if (const auto& mn = sumasNacional[clave]; !conErrores.count(clave) && mn.first != mn.second)
                r.errores.push_back(" " + std::to_string(fila) + " Existe Diferencia entre Debe y Haber del Asiento " +
                                    tipo + "-" + numero + " en moneda nacional: Debe " + TextoImporte(mn.first) +
                                    ", Haber " + TextoImporte(mn.second) + ".");
        }
        r.lineas = aEscribir;
        r.vouchers = static_cast<int>(orden.size());
        return lineas;
    }

    // The end of the data: a row whose cells are all blank.
    bool filaBlanca(int i) const {
        // A position past the last row counts as blank. Columns are looked at from 1, so text in
        // column 0 does not keep a row alive.
        if (static_cast<std::size_t>(i) >= e_.celdas.size()) return true;
        const auto& f = e_.celdas[static_cast<std::size_t>(i)];
        for (std::size_t col = 1; col < f.size(); ++col)
            if (!blanco(f[col])) return false;
        return true;
    }

private:
    const Contexto& c_;
    const EstadoImportacion& e_;
    Maestros& m_;
};

ResultadoVerificacion verificar(const Contexto& c, const EstadoImportacion& e, Maestros& m,
                                std::vector<LineaPreparada>* lineas) {
    // The type and number boxes come first, and a refusal returns before any row is read, with the
    // failed field for the caller. `lineas` is null for a check alone and receives the lines to
    // write for an import.
    ResultadoVerificacion r;
    r.tipo = VerificarCampo(c, kTipo, e.cajas[kTipo]);
    if (!r.tipo.aceptado) {
        r.campoFallido = kTipo;
        r.mensajeCampo = r.tipo.mensaje;
        return r;
    }
    // Uses the type as padded by the check before it, because the number is searched within that
    // type.
    r.numero = VerificarCampo(c, kNumero, e.cajas[kNumero], nullptr, r.tipo.valor);
    if (!r.numero.aceptado) {
        r.campoFallido = kNumero;
        r.mensajeCampo = r.numero.mensaje;
        return r;
    }
    // The rows read the boxes as the checks padded them.
    EstadoImportacion copia = e;
    // Done on a copy because the caller's state is const. The copy has to live until Recorrer
    // returns, as Verificador keeps a reference to it.
    copia.cajas[kTipo] = r.tipo.valor;
    copia.cajas[kNumero] = r.numero.valor;
    Verificador v(c, copia, m);
    auto l = v.Recorrer(r, lineas != nullptr);
    if (lineas) *lineas = std::move(l);
    return r;
}

} // namespace

std::string TextoFaltante(const AuxiliarFaltante& a) {
    return " " + std::to_string(a.fila) + " Auxiliar a agregar: [" + a.codigo + "] " + a.nombre;
}

ResultadoVerificacion VerificarlosDatos(const Contexto& c, const EstadoImportacion& e) {
    // A check without a database has to fail loudly: VerificarCampo would let the boxes pass, and
    // the result would look like a clean one.
    if (!c.empresa) throw db::DbError(db::jet::General, "Sin base de datos de la empresa.");
    Maestros m(*c.empresa, TablasDe(c));
    return verificar(c, e, m, nullptr);
}

// ------------------------------------------------------------------ import

namespace {

// One attempt of an import: the shared writer and the counters, all new for every attempt so that
// a retried run starts from nothing.
class Escritura {
public:
    Escritura(const Contexto& c, const EstadoImportacion& e, Maestros& m, ResultadoImportacion& r)
        : c_(c), e_(e), m_(m), t_(m.tablas()), r_(r), escritor_(c, t_) {}

    void Ejecutar(std::vector<LineaPreparada>& lineas, const std::vector<AuxiliarFaltante>& faltantes,
                  const Avance& avance) {
        db::Database& db = *c_.empresa;
        // The auxiliaries go in before the lines that name them, and in the same transaction, so a
        // failed import leaves none of them behind.
        for (const auto& a : faltantes) escritor_.InsertarAuxiliar(a.codigo, a.nombre, a.tipoDocumento);
        std::map<std::string, std::string> numeros;   // proposed key -> confirmed number
        std::map<std::string, std::int32_t> ordenes;   // voucher key -> lines so far
        // A number from the box is a proposal that ConfirmarNumero settles against the month's
        // journal; numbers from a column are written as the sheet gives them.
        const bool numeroDeCaja = !e_.Mapeado(kNumero);
        int hechas = 0;
        for (auto& p : lineas) {
            ++hechas;
            // An empty entry means the key has not been settled. Confirming once per key gives all
            // lines of a voucher the same number, even when lines of several vouchers alternate.
            std::string& numero = numeros[p.leida.tipo + p.leida.numero];
            if (numero.empty())
                numero = numeroDeCaja ? asientos::ConfirmarNumero(db, t_.Tr, p.leida.tipo, p.leida.numero)
                                      : p.leida.numero;
            // Counted under the final number. The reference stays valid while other vouchers are
            // added, as a std::map does not move its entries, and the lambda below advances this
            // same counter: a line with order 1 and two destination lines takes 1, 2 and 3, and
            // the next line gets 4.
            std::int32_t& orden = ordenes[p.leida.tipo + numero];
            asientos::LineaDiario l = Linea(p, numero);
            l.ORDEN = l.ORDENId = ++orden;
            // A share or a balance that the line takes past the range of an amount: the row is named.
            const auto fueraDeRango = [&](const std::exception& e) {
                const bool debito = p.leida.debe > Currency();
                return db::DbError(db::jet::Overflow, "Fila " + std::to_string(p.fila) + ", cuenta " +
                                                          text::trim(p.campos[2]) + ": importe fuera de rango en el " +
                                                          (debito ? "Debe: " + p.campos[8] : "Haber: " + p.campos[9]) +
                                                          ". " + e.what());
            };
            try {
                escritor_.EscribirLinea(l, [&] { return ++orden; });
            } catch (const db::DbError& e) {
                // Errors other than an overflow go on unchanged, with their own code. Wrapping
                // them would hide a lock from the rule that retries the transaction.
                if (e.code() != db::jet::Overflow) throw;
                throw fueraDeRango(e);
            } catch (const std::overflow_error& e) {
                throw fueraDeRango(e);
            }
            // Reported after each line written. A retried attempt counts from the first line
            // again, so the fraction can go back.
            if (avance) avance(static_cast<double>(hechas) / static_cast<double>(lineas.size()));
        }
        // Has to come after the last line, since the balances are only gathered until then;
        // without it the journal would hold lines that no balance includes. The counters are
        // copied after it.
        escritor_.Terminar();
        r_.lineas = escritor_.lineas();
        r_.destinos = escritor_.destinos();
        r_.auxiliares = escritor_.auxiliares();
        r_.vouchers = static_cast<int>(ordenes.size());
    }

private:
    static std::string fechaTexto(const std::string& v, const std::string& siNo) {
        const auto d = leerFecha(v);
        return d ? d->display() : siNo;
    }

    // The journal line of a checked record.
    asientos::LineaDiario Linea(const LineaPreparada& p, const std::string& numero) {
        const CamposFila& f = p.campos;
        const int L = c_.longCta;
        const auto& k = m_.cuenta(padR(text::trim(izq(f[2], static_cast<std::size_t>(L))), L));
        const std::string tipoDocumento = padL(izq(f[4], 2), 2, "0");
        const auto& doc = m_.documento(tipoDocumento);
        const std::string tipo = p.leida.tipo;

        asientos::DatosTransaccion d;
        d.Tipo = tipo;
        d.Numero = numero;
        d.Cuenta = padR(text::trim(izq(f[2], static_cast<std::size_t>(L))), L);
        d.Auxiliar = p.auxiliar;
        // Taken from the cell only when the account asks for a cost centre; otherwise it is blanks
        // at full account length, even if the cell is filled.
        d.Centro_de_Costo = k.costo ? padR(izq(f[18], static_cast<std::size_t>(L)), L) : std::string(static_cast<std::size_t>(L), ' ');
        d.Tipo_Documento = tipoDocumento;
        d.Abreviatura = doc.abreviatura;
        std::string serie = text::trim(izq(f[5], 20)), num = text::trim(izq(f[6], 20));
        // For type "02", series "1" becomes "0001" and number "123456789" becomes "23456789",
        // while "45" becomes "00000045". Other types keep what the cell holds, trimmed and cut to
        // 20.
        if (tipoNumerado(tipoDocumento)) {
            serie = tipoDocumento == "10" ? "1683" : padL(serie, 4, "0");
            num = padL(text::right(num, 8), 8, "0");
        }
        d.Serie_Documento = serie;
        d.Numero_Documento = num;
        d.Fecha_Documento = p.leida.fechaDocumento;
        // The due date falls back to the document date when the document type keeps none, when the
        // cell is blank or when it cannot be read.
        d.Vencimiento = doc.vencimiento && !blanco(f[23]) ? fechaTexto(f[23], p.leida.fechaDocumento)
                                                         : p.leida.fechaDocumento;
        d.Debe = p.leida.debe;
        d.Haber = p.leida.haber;
        d.Moneda = blanco(izq(f[10], 1)) ? std::string() : izq(f[10], 1);
        d.Detalle = izq(text::trim(f[11]), 40);
        // This letter tells the kind of rate, "E" for the line's own and "V" for the sale rate; it
        // is unrelated to the "E" of a foreign currency.
        d.Cambio = p.leida.tasaEspecial > 0 ? "E" : "V";
        // Lines reach the writer only after the check, which refuses a row without its date.
        if (!p.leida.fecha) throw std::logic_error("Línea sin fecha de documento: fila " + std::to_string(p.fila));
        // The same choice as in VerificarFila. The two must stay alike, or a line would be written
        // with amounts other than those whose balance was checked.
        d.Tipo_de_Cambio = p.leida.tasaEspecial > 0 ? p.leida.tasaEspecial : m_.venta(*p.leida.fecha);
        d.Grupo = k.agrupacion ? izq(f[12], 6) : std::string(asientos::kAnchoGrupo, ' ');
        if (doc.referencia) {
            const std::string tr = padL(izq(f[13], 2), 2, "0");
            std::string sr = text::trim(izq(f[14], 20)), nr = text::trim(izq(f[15], 20));
            if (tipoNumerado(tr)) {
                sr = tr == "10" ? "1683" : padL(sr, 4, "0");
                nr = padL(nr, 8, "0");
            }
            d.Codigo_Referencia = tr;
            d.Serie_Referencia = sr;
            d.Numero_Referencia = nr;
            d.Fecha_Referencia = blanco(f[16]) ? std::string() : fechaTexto(f[16], std::string());
        } else {
            d.Codigo_Referencia = "  ";
        }
        asientos::LineaDiario l;
        // Fills the line from the data above, and the fields below are set after it so that these
        // values are the ones that stay. Fecha_Documento, read further down for the operation
        // date, has to be in place by then.
        asientos::GrabarTransaccion(l, d, c_.mes);
        l.Flujo = k.flujo ? izq(text::trim(f[21]), 5) : std::string(asientos::kAnchoFlujo, ' ');
        l.Activo = k.activo ? izq(text::trim(f[20]), 5) : std::string(5, ' ');
        l.Tipo_Activo = "000001";
        l.Numero_Activo = "000";
        l.Cobrado = 0;
        l.NGrupo = 0;
        l.NPresupuesto = 0;
        l.NDestino = "0";
        l.NDetraccion = padL(izq(f[24], 20), 20, " ");
        // A blank cell leaves the field empty instead of the 20 blanks that the padding has just
        // made.
        if (blanco(f[24])) l.NDetraccion.clear();
        if (const auto fd = leerFecha(f[25])) l.FDetraccion = *fd;
        // The payment method is kept only on accounts beginning with "10"; on others the cell is
        // checked but not stored.
        if (empieza(d.Cuenta, "10") && !f[26].empty()) l.Medio_de_Pago = padL(izq(f[26], 6), 6, "0");
        if (empieza(tipo, "7") && (tipoDocumento == "12" || tipoDocumento == "03")) l.Nro_Al = text::trim(izq(f[28], 20));
        if (empieza(tipo, "6") || empieza(tipo, "7")) l.Columna = text::trim(izq(f[29], 1));
        if (empieza(tipo, "6")) l.Destino = "001";
        // Classified by the first two characters of the account. Comparing texts works because
        // both sides have two digits: "63" lies between "62" and "67" and gives "000005", while
        // "61" and "68" match nothing and leave the field alone.
        const std::string dos = izq(d.Cuenta, 2);
        if (dos == "32" || dos == "33" || dos == "34") l.Clasificacion = "000002";
        else if (dos == "60") l.Clasificacion = "000001";
        else if ((dos >= "62" && dos <= "67") || (dos >= "90" && dos <= "97")) l.Clasificacion = "000005";
        const auto op = leerFecha(f[22]);
        // The check already refuses a bad operation date, so the document date is only the
        // fallback for an empty one.
        l.Fecha_Operacion = op && !op->isEmptyDate() ? *op : l.Fecha_Documento;
        // The day of the import, not a date of the voucher.
        l.Fecha = Date::today();
        l.Usuario = c_.usuario;
        return l;
    }

    const Contexto& c_;
    const EstadoImportacion& e_;
    Maestros& m_;
    // Declared before escritor_ on purpose: members are initialised in the order of declaration,
    // and the writer is built from this reference. It points into the masters, which must outlive
    // the object.
    const Tablas& t_;
    ResultadoImportacion& r_;
    EscritorLineas escritor_;
};

} // namespace

// Destination lines, auxiliaries and omitted lines are mentioned only when there are some; lines
// and vouchers are shown even at zero.
std::string MensajeImportacion(const ResultadoImportacion& r) {
    std::string m = " " + std::to_string(r.lineas) + " Líneas Importadas en " + std::to_string(r.vouchers) +
                    (r.vouchers == 1 ? " Asiento" : " Asientos");
    if (r.destinos > 0) m += "\n " + std::to_string(r.destinos) + " Líneas de Destino";
    if (r.auxiliares > 0) m += "\n " + std::to_string(r.auxiliares) + " Auxiliares agregados";
    if (r.omitidas > 0) m += "\n " + std::to_string(r.omitidas) + " Líneas sin importe no importadas";
    return m;
}

ResultadoImportacion Importar(const Contexto& c, const EstadoImportacion& e, const Avance& avance) {
    ResultadoImportacion r;
    // On failure the counters are dropped, as nothing was committed, but the verification is kept
    // so that its entries can be shown. It is moved out first because the reset would wipe it.
    auto fallo = [&](std::string error) {
        ResultadoVerificacion v = std::move(r.verificacion);
        r = ResultadoImportacion{};
        r.verificacion = std::move(v);
        r.error = std::move(error);
        return r;
    };
    const ResultadoEscritura escrito = EscribirEnTransaccion(c, [&] {
        // The body may run several times, so each attempt clears the result and builds new
        // masters. Leftovers of a rolled-back attempt, such as auxiliaries marked as added, would
        // otherwise distort the next check.
        r = ResultadoImportacion{};
        Maestros m(*c.empresa, TablasDe(c));
        std::vector<LineaPreparada> lineas;
        // The check is repeated inside the transaction because the month may have changed since
        // the user ran it; another user may have taken the voucher number meanwhile.
        r.verificacion = verificar(c, e, m, &lineas);
        r.filas = r.verificacion.filas;
        r.omitidas = r.verificacion.omitidas;
        // Returning false rolls the transaction back before anything is written and leaves `error`
        // empty, which is how a refusal differs from a failure.
        if (r.verificacion.hayErrores()) return false;
        Escritura w(c, e, m, r);
        w.Ejecutar(lineas, r.verificacion.faltantes, avance);
        return true;
    });
    if (!escrito.error.empty()) return fallo(escrito.error);
    // Refused by the re-check: its entries (or the header box's message) say why.
    if (!escrito.completo) return fallo({});
    r.completo = true;
    return r;
}

} // namespace vorlan::plugins::imhec
