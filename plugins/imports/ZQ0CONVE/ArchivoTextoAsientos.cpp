/*
 * Turns a tab-separated journal text into checked journal lines and writes them as one unit. The
 * text is cut into lines and fields, each line is read into typed values without the database, and
 * the checker then tests those values against the master data and sums each voucher. Verificar
 * stops there and returns the messages, while Importar repeats the check inside its write step and
 * writes only when it found no error. The two stages share a per-column list of faults, whose
 * messages must end in ", " because they are joined and the last separator is cut off.
 */
#include "ZQ0CONVE/ArchivoTextoAsientos.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include "ZQ0IMHEC/EscrituraLineas.h"
#include "ZQ0IMHEC/Maestros.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Transaccion.h"
#include "common/Identidad.h"
#include "common/clsCadenas.h"
#include "db/error.h"
#include "db/numero.h"
#include "db/rango_fechas.h"
#include "db/text.h"
#include "files/escritura.h"
#include "files/windows1252.h"

namespace vorlan::plugins::conve {

namespace fs = std::filesystem;
using db::Currency;
using db::Date;
using db::Value;
namespace text = db::text;
using Cadenas = common::clsCadenas;

namespace {

std::string izq(std::string_view s, std::size_t n) { return text::left(s, n); }
// Codes are compared and stored at full width, so "5" padded to 3 becomes "005".
std::string padL(std::string_view s, int n) { return Cadenas::PadLeft(s, n, "0"); }
std::string padR(std::string_view s, int n) { return Cadenas::PadRight(s, n, " "); }
// Empty text is refused as well, so a caller may pass an accepted text to std::stoi without it
// throwing for lack of digits.
bool soloDigitos(std::string_view s) {
    if (s.empty()) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}
std::string texto64(std::int64_t n) { return std::to_string(n); }

} // namespace

// ------------------------------------------------------------------ the file

std::string LeerArchivoTexto(const fs::path& archivo) {
    // The error_code overload keeps a missing or unreadable file from throwing filesystem_error;
    // the failure leaves as ErrorArchivo like the others here.
    std::error_code ec;
    const auto tam = fs::file_size(archivo, ec);
    if (ec) throw files::ErrorArchivo("No se puede leer el archivo " + archivo.string() + ": " + ec.message() + ".");
    // Tested before the file is loaded, so an oversized one does not take up memory.
    if (tam > kBytesMaximo)
        throw files::ErrorArchivo("El archivo " + archivo.string() + " excede el tamaño permitido de " +
                                  std::to_string(kBytesMaximo) + " bytes.");
    const std::string bytes = files::LeerArchivo(archivo);
    // Grown since its size was read: the same limit.
    if (bytes.size() > kBytesMaximo)
        throw files::ErrorArchivo("El archivo " + archivo.string() + " excede el tamaño permitido de " +
                                  std::to_string(kBytesMaximo) + " bytes.");
    return files::DecodificarTexto(bytes);
}

// Faulty and blank lines are returned too, so the numbers match what the user sees in an editor. A
// text ending in a line feed yields no extra line after it: "a\nb\n" gives two lines.
std::vector<LineaTexto> PartirTexto(std::string_view t) {
    std::vector<LineaTexto> out;
    std::int64_t numero = 0;
    std::size_t i = 0;
    while (i < t.size()) {
        std::size_t fin = t.find('\n', i);
        if (fin == std::string_view::npos) fin = t.size();
        std::string_view linea = t.substr(i, fin - i);
        i = fin + 1;
        // Windows line ends leave a carriage return here. It has to go before the
        // control-character test, which would otherwise refuse the line.
        if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
        LineaTexto l;
        l.numero = ++numero;
        // The limit is in bytes and is applied before any field is copied. The line still takes
        // its number and carries its reason, so the caller can report it.
        if (linea.size() > kLargoMaximoLinea) {
            l.falla = "Línea demasiado larga (más de " + std::to_string(kLargoMaximoLinea) + " caracteres), ";
            out.push_back(std::move(l));
            continue;
        }
        bool control = false;
        for (char ch : linea) {
            // The cast matters where char is signed: bytes of accented UTF-8 letters would be
            // negative and fall below 0x20.
            const auto u = static_cast<unsigned char>(ch);
            if ((u < 0x20 && ch != '\t') || u == 0x7F) control = true;
        }
        if (control) {
            l.falla = "Carácter de control en la línea, ";
            out.push_back(std::move(l));
            continue;
        }
        l.vacia = text::trim(linea).empty();
        std::size_t j = 0;
        for (;;) {
            const std::size_t tab = linea.find('\t', j);
            // Fields past the last column are skipped while the scan runs on to the end. A
            // trailing tab produces one more empty field, so "A<tab>" has two fields, and
            // ValoresLinea::tiene counts the empty one as present.
            if (static_cast<int>(l.campos.size()) < kColumnas)
                l.campos.emplace_back(linea.substr(j, tab == std::string_view::npos ? std::string_view::npos : tab - j));
            if (tab == std::string_view::npos) break;
            j = tab + 1;
        }
        out.push_back(std::move(l));
    }
    return out;
}

// The positions are fixed: day at 0, month at 3, year from 6. "05/03/24" gives day 5, month 3 and
// 2000 + 24 = 2024, while "5/3/2024" is refused because its length is 8 but its third character is
// no separator.
std::optional<Date> LeerFechaTexto(std::string_view s) {
    const std::string t = text::trim(s);
    if (t.size() != 8 && t.size() != 10) return std::nullopt;
    auto sep = [](char ch) { return ch == '/' || ch == '-'; };
    if (!sep(t[2]) || !sep(t[5])) return std::nullopt;
    const std::string d = t.substr(0, 2), m = t.substr(3, 2), a = t.substr(6);
    // Must come before std::stoi, which throws on text without digits and would accept signs or
    // blanks.
    if (!soloDigitos(d) || !soloDigitos(m) || !soloDigitos(a)) return std::nullopt;
    const int ano = a.size() == 2 ? 2000 + std::stoi(a) : std::stoi(a);
    if (ano < db::kPrimerAnoTecleado || ano > db::kUltimoAnoTecleado) return std::nullopt;
    return Date::make(ano, std::stoi(m), std::stoi(d));
}

// ------------------------------------------------------------------ one line without the database

ValoresLinea LeerValores(const std::vector<std::string>& campos, int longCta) {
    // Reading goes on after a fault, so one pass collects the faults of all columns. Missing
    // columns are read as empty text, and tiene() is what tells a missing field from an empty one.
    ValoresLinea v;
    v.presentes = std::min<std::size_t>(campos.size(), kColumnas);
    auto campo = [&](int i) -> const std::string& {
        // Static because the lambda returns a reference; a local string would be gone when the
        // caller used it.
        static const std::string vacio;
        return static_cast<std::size_t>(i) < v.presentes ? campos[static_cast<std::size_t>(i)] : vacio;
    };
    // A negative length would turn into a huge size_t in the cut of the account below.
    const int L = std::max(longCta, 0);
    if (static_cast<int>(v.presentes) < kColumnasMinimas)
        v.fallas[0] += "Faltan columnas: la línea tiene " + std::to_string(v.presentes) + " de las columnas A a K, ";
    v.tipo = padL(izq(campo(0), 3), 3);
    // Padding comes first, so an empty number also becomes "000000" and is refused, while "12"
    // becomes "000012".
    v.numero = padL(izq(campo(1), 6), 6);
    if (v.numero == "000000") v.fallas[1] += "Mal Nro. Voucher, ";
    else if (!soloDigitos(v.numero)) v.fallas[1] += "Mal Nro. Voucher: " + v.numero + ", ";
    // Cut first and trimmed afterwards, so leading blanks use up part of the L characters. With L
    // = 8, "1041" is stored as "1041" and four blanks, the width the account is looked up with.
    v.cuenta = padR(text::trim(izq(campo(2), static_cast<std::size_t>(L))), L);
    v.auxiliar = text::trim(izq(campo(3), 11));
    v.tipoDocumento = padL(izq(campo(4), 2), 2);
    v.serie = text::trim(izq(campo(5), 20));
    v.numeroDocumento = text::trim(izq(campo(6), 20));
    if (v.tiene(7)) {
        v.fecha = LeerFechaTexto(campo(7));
        if (!v.fecha) v.fallas[7] += "Mal Fecha(ver formato): " + campo(7) + ", ";
    }
    // An empty amount is no fault and leaves zero; text that is not an amount also leaves zero but
    // refuses the line.
    auto importe = [&](int i, const char* lado, Currency& destino) {
        const std::string t = text::trim(campo(i));
        if (t.empty()) return;
        const auto a = db::LeerImporte(t, 4);
        if (!a) v.fallas[static_cast<std::size_t>(i)] += std::string("Mal Importe ") + lado + ": " + t + ", ";
        else destino = *a;
    };
    importe(8, "Debe", v.debe);
    importe(9, "Haber", v.haber);
    // These two tests give the rule the later steps rest on: an accepted line has either a
    // positive debit and a zero credit, or a zero debit. That is why debe > 0 alone picks the side
    // everywhere else.
    if (v.debe < Currency()) v.fallas[8] += "Importe negativo en el Debe: " + text::trim(campo(8)) + ", ";
    if (v.debe > Currency() && !v.haber.isZero())
        v.fallas[9] += "Importe en el Debe y en el Haber: " + text::trim(campo(8)) + " / " + text::trim(campo(9)) + ", ";
    v.moneda = izq(campo(10), 1);
    // A currency field that is present but empty is refused here; a missing one is already covered
    // by the missing-columns fault.
    if (v.tiene(10) && v.moneda != "N" && v.moneda != "E") v.fallas[10] += "Mal Moneda: " + v.moneda + ", ";
    v.detalle = izq(campo(11), 40);
    v.grupo = izq(text::trim(campo(12)), 6);
    v.tipoReferencia = padL(izq(campo(13), 2), 2);
    v.serieReferencia = text::trim(izq(campo(14), 20));
    v.numeroReferencia = text::trim(izq(campo(15), 20));
    // A bad date is not a fault yet, because it matters only if the document type carries a
    // reference. Mensajes decides that once it has read the document type.
    if (v.tiene(16)) v.fechaReferencia = LeerFechaTexto(campo(16));
    v.tipoAuxiliar = padL(izq(campo(17), 6), 6);
    v.flujo = izq(campo(18), 5);
    return v;
}

// ------------------------------------------------------------------ taxpayers

Contribuyentes::Contribuyentes(db::Database* base) {
    if (!base || !base->isOpen()) return;
    try {
        // The RUC column is taken from the index definition, so its name need not be known here.
        // Without the index the query gives no row and db_ stays null.
        auto st = base->prepare("SELECT name FROM pragma_index_info('Ruc11')");
        if (st.step()) columna_ = st.columnText(0);
    } catch (const std::exception&) {
        // A failing query counts as having no taxpayer table, so the import can still run without
        // these names.
        columna_.clear();
    }
    if (!columna_.empty()) db_ = base;
}

std::optional<std::string> Contribuyentes::Nombre(const std::string& ruc) {
    if (!db_) return std::nullopt;
    // A column name cannot be a bound parameter, so it is quoted, while the RUC is bound.
    auto& st = db_->cached("SELECT * FROM ruc0 WHERE " + db::quoteName(columna_) + " = ?1");
    st.bind(1, Value(ruc));
    std::optional<std::string> r;
    // A taxpayer with a null name gives an empty string, which still means found; nullopt means
    // that the RUC is not there.
    if (st.step()) r = st.isNull(1) ? std::string() : st.columnText(1);
    // The statement is cached and shared between calls, so it is reset to end the read. The name
    // has already been copied into r.
    st.reset();
    return r;
}

// ------------------------------------------------------------------ the check

namespace {

using imhec::Maestros;

// A checked line as the writer takes it.
struct LineaPreparada {
    std::int64_t numero = 0;
    std::vector<std::string> campos;   // as the file holds them
    const std::string& campo(int i) const {
        static const std::string vacio;
        return static_cast<std::size_t>(i) < campos.size() ? campos[static_cast<std::size_t>(i)] : vacio;
    }
    ValoresLinea v;
    std::string auxiliar;      // 11 characters
    // Comes from the document type's master record, not from the file.
    std::string abreviatura;
    bool referencia = false;
    bool flujo = false, presupuesto = false;
    // Rate of the document date; stays 0 when the line has no valid date.
    double venta = 0;
    Currency nacional;         // the line's amount in national currency, as written
};

// Checks one text per object: nuevos_ remembers the auxiliaries already queued, so a second pass
// with the same object would not list them again. It keeps references to what the constructor
// receives, and these must outlive it.
class Verificador {
public:
    Verificador(const imhec::Contexto& c, const Opciones& o, Maestros& m, Contribuyentes& k)
        : c_(c), o_(o), m_(m), k_(k) {}

    std::vector<LineaPreparada> Recorrer(std::string_view texto, ResultadoVerificacion& r) {
        std::vector<LineaPreparada> out;
        std::set<std::string> claves;
        std::vector<std::string> orden;                // voucher keys in the order of the file
        std::map<std::string, SumasVoucher> sumas;
        for (auto& l : PartirTexto(texto)) {
            // Tested before the line is counted, so r.lineas holds the lines really checked when
            // the check stops early.
            if (r.errores.size() >= kErroresMaximos) {
                r.detenida = true;
                break;
            }
            ++r.lineas;
            if (l.falla.empty() && l.vacia) {
                ++r.vacias;
                continue;
            }
            LineaPreparada p;
            p.numero = l.numero;
            std::string mensajes = l.falla;
            if (l.falla.empty()) {
                p.v = LeerValores(l.campos, c_.longCta);
                p.campos = std::move(l.campos);
                mensajes = Mensajes(p, r);
            }
            // An unreadable line has no fields and so no voucher key. Its amount enters no sum,
            // and the voucher it was meant for may therefore be reported as unbalanced too.
            const std::string clave = l.falla.empty() ? p.v.tipo + p.v.numero : std::string();
            if (!clave.empty() && claves.insert(clave).second) orden.push_back(clave);
            SumasVoucher* sv = clave.empty() ? nullptr : &sumas[clave];
            if (sv) sv->ultima = l.numero;
            if (!mensajes.empty()) {
                if (sv) sv->conErrores = true;
                // Drops the final ", " that each message ends in; a message without it would lose
                // two characters of its text.
                r.errores.push_back(" " + texto64(l.numero) + " " + mensajes.substr(0, mensajes.size() - 2));
                continue;
            }
            if (sv && !sv->conErrores && !sv->fueraDeRango) {
                // After an overflow the sum is meaningless, so the voucher is marked and later
                // lines are no longer added to it.
                try {
                    (p.v.debe > Currency() ? sv->debe : sv->haber) += p.nacional;
                } catch (const std::overflow_error&) {
                    sv->fueraDeRango = true;
                }
            }
            out.push_back(std::move(p));
        }
        r.vouchers = static_cast<std::int64_t>(claves.size());
        // A voucher is written whole or not at all: one whose debits and credits differ in
        // national currency is refused with both sums (a voucher with a refused line is told by
        // that line).
        if (!r.detenida) {
            // Goes through orden and not the map, which would list the vouchers by key instead of
            // by first appearance. This is skipped after an early stop, since vouchers would then
            // be summed only in part.
            for (const auto& clave : orden) {
                const SumasVoucher& sv = sumas[clave];
                if (sv.conErrores) continue;
                // The key is 3 characters of type and 6 of number, so "001000012" is shown as
                // "001-000012".
                const std::string nombre = clave.substr(0, 3) + "-" + clave.substr(3);
                std::string m;
                if (sv.fueraDeRango)
                    m = "Importe fuera de rango en las sumas del Asiento " + nombre;
                else if (sv.debe != sv.haber)
                    m = "Existe Diferencia entre Debe y Haber del Asiento " + nombre + " en moneda nacional: Debe " +
                        imhec::TextoImporte(sv.debe) + ", Haber " + imhec::TextoImporte(sv.haber);
                if (m.empty()) continue;
                // Voucher messages count towards the same limit as line messages.
                if (r.errores.size() >= kErroresMaximos) {
                    r.detenida = true;
                    break;
                }
                r.errores.push_back(" " + texto64(sv.ultima) + " " + m);
            }
        }
        return out;
    }

private:
    // The national-currency sums of one voucher of the file, as the lines will be written.
    struct SumasVoucher {
        Currency debe, haber;
        std::int64_t ultima = 0;    // its last line
        bool conErrores = false;    // a line of it is refused
        bool fueraDeRango = false;  // a sum beyond the range of an amount
    };

    // The messages of one line in the order of its columns (each ending in ", ").
    std::string Mensajes(LineaPreparada& p, ResultadoVerificacion& r) {
        ValoresLinea& v = p.v;
        // A copy, so that database faults follow the reading faults of the same column while
        // v.fallas keeps only the reading faults, which the tests below rely on.
        std::vector<std::string> f = v.fallas;
        // A: voucher type; B: the key not yet in the month.
        const bool tipoBueno = m_.voucher(v.tipo).has_value();
        if (!tipoBueno) f[0] += "Mal Código Voucher: " + v.tipo + ", ";
        // Looked up only with a sound type and number, so that one mistake does not give two
        // messages.
        if (tipoBueno && v.fallas[1].empty() && m_.voucherEnMes(v.tipo, v.numero))
            f[1] += "Número de Voucher ya se encuentra registrado: " + v.tipo + "-" + v.numero + ", ";
        // C: account and its flags.
        Maestros::Cuenta k;
        if (v.tiene(2)) {
            const auto& b = m_.cuenta(v.cuenta);
            // On a bad account k stays as constructed, so the checks below do not use flags from a
            // failed lookup.
            if (!b.existe || text::trim(v.cuenta).empty()) f[2] += "Mal Cuenta: " + v.cuenta + ", ";
            else k = b;
        }
        p.flujo = k.flujo;
        p.presupuesto = k.agrupacion;
        // Blanks at full width are what an account without auxiliaries writes; Auxiliar() replaces
        // them when the account keeps one.
        p.auxiliar = std::string(asientos::kAnchoAuxiliar, ' ');
        // D: the auxiliary, when the account keeps one.
        if (k.auxiliar && v.tiene(3)) f[3] += Auxiliar(p, r);
        // E: document type and its reference flag.
        if (v.tiene(4)) {
            const auto& d = m_.documento(v.tipoDocumento);
            if (!d.existe) f[4] += "Mal Código Doc.: " + v.tipoDocumento + ", ";
            p.referencia = d.referencia;
            p.abreviatura = d.abreviatura;
        }
        // H: a foreign line needs the rate of its date, whatever its voucher type: the file gives
        // its amount in foreign currency, which no rate 0 turns into national currency.
        if (v.fecha) p.venta = m_.venta(*v.fecha);
        // Tested as a Rate, so a value that becomes zero in that type also counts as no rate.
        if (v.moneda == "E" && v.fecha && db::Rate::fromDouble(p.venta).isZero())
            f[7] += "Sin Tipo de Cambio para moneda extranjera: " + v.fecha->display() + ", ";
        // I, J: the amount in both currencies as the line is written; one whose conversion leaves
        // the range of an amount is refused by its column.
        if (v.fallas[8].empty() && v.fallas[9].empty() && (v.moneda == "N" || v.moneda == "E")) {
            const bool debito = v.debe > Currency();
            try {
                // Recorrer sums this converted amount, so vouchers must balance in national
                // currency even when their lines mix currencies.
                p.nacional = plugins::importesLinea(debito ? v.debe : v.haber, v.moneda, p.venta).nacional;
            } catch (const db::DbError&) {
                f[debito ? 8 : 9] += std::string("Importe fuera de rango en el ") + (debito ? "Debe" : "Haber") + ": " +
                                     text::trim(p.campo(debito ? 8 : 9)) + ", ";
            }
        }
        // M: grouping.
        if (k.agrupacion && v.tiene(12)) {
            // Both messages can appear for one code: a two-character code that is not in the table
            // is unknown and also too short.
            if (!m_.agrupacion(v.grupo)) f[12] += "Mal Código Grupo: " + v.grupo + ", ";
            if (text::length(v.grupo) != 6) f[12] += "Código de Grupo debe tener 6 Dígitos: " + v.grupo + ", ";
        }
        // N, Q: the reference.
        if (p.referencia) {
            if (v.tiene(13) && !m_.documento(v.tipoReferencia).existe)
                f[13] += "Mal Código Doc. Ref.: " + v.tipoReferencia + ", ";
            if (v.tiene(16) && !v.fechaReferencia)
                f[16] += "Mal Fecha Referencia(ver formato): " + p.campo(16) + ", ";
        }
        // R: the auxiliary's type.
        if (k.auxiliar && v.tiene(17) && !m_.grupo("DI", v.tipoAuxiliar))
            f[17] += "Mal Código Tipo de Auxiliar: " + v.tipoAuxiliar + ", ";
        // S: cash flow.
        if (k.flujo && v.tiene(18) && !m_.flujo(v.flujo)) f[18] += "Mal Código Flujo de Efectivo: " + v.flujo + ", ";
        std::string out;
        for (const auto& m : f) out += m;
        return out;
    }

    // Column D of an account that keeps auxiliaries: the line's auxiliary, found or to be added.
    std::string Auxiliar(LineaPreparada& p, ResultadoVerificacion& r) {
        const ValoresLinea& v = p.v;
        const std::string& codigo = v.auxiliar;
        // Shows the raw field in brackets, so that a field of blanks can be seen.
        if (codigo.empty()) return "Auxiliar Vacio: [" + izq(p.campo(3), 11) + "], ";
        p.auxiliar = padR(codigo, asientos::kAnchoAuxiliar);
        // Length alone decides that a code is treated as a RUC. Shorter codes skip the check digit
        // and the taxpayer file.
        const bool ruc = text::length(codigo) == 11;
        if (ruc && !o_.chkNRuc && !common::IsValidRUC(codigo)) return "Mal Código RUC: " + codigo + ", ";
        // A code queued by an earlier line counts as existing, so an auxiliary used on ten lines
        // is added once.
        if (m_.auxiliarCodigo(codigo) || nuevos_.count(codigo)) return {};
        if (ruc) {
            // A RUC found in the taxpayer file is queued whatever chkAuxiliares says; that option
            // governs the codes found nowhere.
            if (auto nombre = k_.Nombre(codigo)) {
                agregar(r, codigo, izq(*nombre, 80), "000006");
                return {};
            }
        }
        if (o_.chkAuxiliares) {
            if (!v.tiene(17)) return "Mal Código Tipo de Auxiliar EN BLANCO, ";
            if (!m_.grupo("DI", v.tipoAuxiliar)) return {};   // refused by column R
            // The file has no column for the auxiliary's name, so the line's detail text is used.
            agregar(r, codigo, text::trim(v.detalle), v.tipoAuxiliar);
            return {};
        }
        return ruc ? "Auxiliar no en Tabla: " + codigo + ", " : "Auxiliar no en Tabla: [" + codigo + "], ";
    }
    void agregar(ResultadoVerificacion& r, const std::string& codigo, const std::string& nombre, const std::string& tipo) {
        // The code may come from a line that another column refuses. Importar reads the list only
        // when there are no errors, so such an entry is not written.
        nuevos_.insert(codigo);
        r.auxiliares.push_back({codigo, nombre, tipo});
    }

    const imhec::Contexto& c_;
    const Opciones& o_;
    Maestros& m_;
    Contribuyentes& k_;
    std::set<std::string> nuevos_;
};

} // namespace

// ------------------------------------------------------------------ the import

namespace {

// The journal line of a checked line.
asientos::LineaDiario Linea(const imhec::Contexto& c, const LineaPreparada& p) {
    const ValoresLinea& v = p.v;
    asientos::DatosTransaccion d;
    d.Tipo = v.tipo;
    d.Numero = v.numero;
    d.Cuenta = v.cuenta;
    d.Auxiliar = p.auxiliar;
    d.Centro_de_Costo = std::string(static_cast<std::size_t>(std::max(c.longCta, 0)), ' ');
    d.Tipo_Documento = v.tipoDocumento;
    d.Abreviatura = p.abreviatura;
    d.Serie_Documento = v.serie;
    d.Numero_Documento = v.numeroDocumento;
    d.Fecha_Documento = v.fecha ? v.fecha->display() : std::string();
    // The file has no due date column, so the document date is used for both.
    d.Vencimiento = d.Fecha_Documento;
    d.Debe = v.debe;
    d.Haber = v.haber;
    d.Moneda = v.moneda;
    d.Detalle = v.detalle;
    d.Cambio = "V";
    // The same rate that Mensajes used for the national amount it summed.
    d.Tipo_de_Cambio = p.venta;
    // An account without grouping gets blanks even if the file gives a code, which was not checked
    // in that case.
    d.Grupo = p.presupuesto && v.tiene(12) ? v.grupo : std::string(asientos::kAnchoGrupo, ' ');
    // The same flag decided whether the reference columns were checked, so unchecked reference
    // values are not copied.
    if (p.referencia) {
        d.Codigo_Referencia = v.tiene(13) ? v.tipoReferencia : std::string();
        d.Serie_Referencia = v.serieReferencia;
        d.Numero_Referencia = v.numeroReferencia;
        d.Fecha_Referencia = v.fechaReferencia ? v.fechaReferencia->display() : std::string();
    } else {
        d.Codigo_Referencia = "  ";
    }
    asientos::LineaDiario l;
    // Fills the line from d, so the assignments after it must stay after it or they could be
    // overwritten.
    asientos::GrabarTransaccion(l, d, c.mes);
    l.Cobrado = 0;
    l.NGrupo = 0;
    l.NPresupuesto = 0;
    l.Flujo = p.flujo ? v.flujo : std::string();
    if (v.fecha) l.Fecha_Operacion = *v.fecha;
    l.Fecha = Date::today();
    l.Usuario = c.usuario;
    return l;
}

} // namespace

std::string CrearAuxiliar(imhec::EscritorLineas& escritor, const AuxiliarNuevo& a) {
    escritor.InsertarAuxiliar(a.codigo, a.nombre, a.tipo);
    return a.codigo;
}

ResultadoVerificacion Verificar(const imhec::Contexto& c, const Opciones& o, std::string_view texto,
                                Contribuyentes& contribuyentes) {
    ResultadoVerificacion r;
    // Without a company the result has no errors, yet nothing was checked: lineas is 0.
    if (!c.empresa) return r;
    Maestros m(*c.empresa, imhec::TablasDe(c));
    Verificador v(c, o, m, contribuyentes);
    // The prepared lines are dropped; only the messages and counts in r are wanted.
    v.Recorrer(texto, r);
    return r;
}

// Zero counts are left out, except for the imported lines. With 120 lines, 8 destination lines, no
// auxiliaries and 2 blanks, it gives the 120, the 8 and the 2, each on its own line.
std::string MensajeImportacion(const ResultadoImportacion& r) {
    std::string m = " " + texto64(r.lineas) + " Registros Importados";
    if (r.destinos > 0) m += "\n " + texto64(r.destinos) + " Líneas de Destino";
    if (r.auxiliares > 0) m += "\n " + texto64(r.auxiliares) + " Auxiliares agregados";
    if (r.verificacion.vacias > 0) m += "\n " + texto64(r.verificacion.vacias) + " Líneas en blanco omitidas";
    return m;
}

ResultadoImportacion Importar(const imhec::Contexto& c, const Opciones& o, std::string_view texto,
                              Contribuyentes& contribuyentes, const Avance& avance) {
    ResultadoImportacion r;
    const auto escrito = imhec::EscribirEnTransaccion(c, [&] {
        // Starts from empty counts whenever the function passed to EscribirEnTransaccion runs.
        r = ResultadoImportacion{};
        Maestros m(*c.empresa, imhec::TablasDe(c));
        Verificador v(c, o, m, contribuyentes);
        // Checked again here even if Verificar ran before, because the master data or the month's
        // vouchers may have changed since then.
        const auto lineas = v.Recorrer(texto, r.verificacion);
        // Returning false before the writer exists means that nothing has been written. A text
        // with no lines has no errors and goes on as an import of zero lines.
        if (r.verificacion.hayErrores()) return false;
        imhec::EscritorLineas w(c, m.tablas());
        // Auxiliaries go in before the lines that name them.
        for (const auto& a : r.verificacion.auxiliares) CrearAuxiliar(w, a);
        std::size_t hechas = 0;
        // Each voucher's lines numbered in their order, its destination lines among them, as the
        // voucher window and a recovery number them: the document rows take the number.
        std::map<std::string, std::int32_t> ordenes;   // voucher key -> lines so far
        for (const auto& p : lineas) {
            asientos::LineaDiario l = Linea(c, p);
            // A reference into the map, so the count advances for this voucher even when the file
            // mixes the lines of several.
            std::int32_t& orden = ordenes[l.TipoNumero];
            l.ORDEN = l.ORDENId = ++orden;
            // A share or a balance that the line takes past the range of an amount: the line is named.
            const auto fueraDeRango = [&](const std::exception& e) {
                const bool debito = p.v.debe > Currency();
                return db::DbError(db::jet::Overflow, "Línea " + texto64(p.numero) + ": importe fuera de rango en el " +
                                                          (debito ? "Debe: " : "Haber: ") +
                                                          text::trim(p.campo(debito ? 8 : 9)) + ". " + e.what());
            };
            try {
                w.EscribirLinea(l, [&orden] { return ++orden; });
            } catch (const db::DbError& e) {
                // Other database errors pass on unchanged; an overflow is rethrown with the file's
                // line number and amount, which the original error does not know.
                if (e.code() != db::jet::Overflow) throw;
                throw fueraDeRango(e);
            } catch (const std::overflow_error& e) {
                throw fueraDeRango(e);
            }
            ++hechas;
            // Counts lines of the file and not destination lines, so 3 of 4 reports 0.75. The
            // divisor cannot be zero inside the loop.
            if (avance) avance(static_cast<double>(hechas) / static_cast<double>(lineas.size()));
        }
        w.Terminar();
        r.lineas = w.lineas();
        r.destinos = w.destinos();
        r.auxiliares = w.auxiliares();
        return true;
    });
    if (!escrito.completo) {
        // The counts belong to work that was not kept, so they are reset. The check result is
        // saved first, because the caller needs its messages when error is empty.
        ResultadoVerificacion v = std::move(r.verificacion);
        r = ResultadoImportacion{};
        r.verificacion = std::move(v);
        r.error = escrito.error;
        return r;
    }
    r.completo = true;
    return r;
}

ResultadoImportacion ImportarArchivo(const imhec::Contexto& c, const Opciones& o, const fs::path& archivo,
                                     Contribuyentes& contribuyentes, const Avance& avance) {
    std::string texto;
    // Read before the write step begins, so an unreadable file returns its reason without starting
    // a transaction.
    try {
        texto = LeerArchivoTexto(archivo);
    } catch (const std::exception& e) {
        ResultadoImportacion r;
        r.error = e.what();
        return r;
    }
    return Importar(c, o, texto, contribuyentes, avance);
}

} // namespace vorlan::plugins::conve
