#pragma once
// The rules of a journal line that need no window: formats of the series and number boxes by
// document type, the series layout, the last day of the processing period, the balancing
// amount and the adjusting rate of a line.
#include <cstdint>
#include <optional>
#include <string>

#include "db/currency.h"
#include "db/date.h"

namespace vorlan::vouchers {

// The format of a series or number box: maximum length and free entry (on for free formats).
struct FormatoCaja {
    int largo = 0;
    bool libre = false;
    friend bool operator==(const FormatoCaja&, const FormatoCaja&) = default;
};

// What a document type sets on the document block.
struct FormatoDocumento {
    std::optional<FormatoCaja> serie;     // nullopt: the series box keeps its format
    FormatoCaja numero;
    std::optional<FormatoCaja> nroAl;     // the "Al" box's format, for the types that set it
    std::string captionSerie = "Serie";   // caption of the series box
    bool noDomiciliado = false;           // the non-domiciled button is shown
    bool fPago = false;                   // the due date is captioned "F.Pago"
    std::optional<std::string> textoSerie;   // the series text is replaced by this
};

FormatoDocumento FormatoPorTipo(const std::string& codigo);
// Series and number formats of a referenced document type.
std::pair<FormatoCaja, FormatoCaja> FormatoReferencia(const std::string& codigo);
// Allowed first letters of a fixed series of the line's own document (and of a referenced one).
std::string LetrasSerie(const std::string& tipo);
std::string LetrasSerieReferencia(const std::string& tipo);

enum class ResultadoSerie { Aceptada, PrimerCaracter, Caracteres };
// Lays a fixed-format series out (trimmed, upper case, filled to 4) and checks its characters.
ResultadoSerie FormatoSerie(std::string& serie, const std::string& letras);
extern const char* const kMensajePrimerCaracter;
extern const char* const kMensajeFormatoSerie;

// The last day that document dates of the period may carry: the last day of the calendar
// month before MesProceso; none in the opening ("01") and closing ("14") periods.
std::optional<db::Date> UltimoDiaPeriodo(const std::string& mesProceso, const std::string& anoProceso);

// True when a voucher difference counts as zero ("#########0.000").
bool Cuadrado(db::Currency diferencia);

// The amounts that balance the voucher from a line: the voucher's stored debits and credits
// minus the line's own stored amounts; the side that is short gets the difference.
struct Cuadre {
    db::Currency debe, haber;
};
Cuadre ImporteCuadre(db::Currency sumaDebe, db::Currency sumaHaber, db::Currency mDebe, db::Currency mHaber);

// The rate, in millionths rounded down, at which a foreign amount `me` gives the national
// amount `mn`; nullopt when `me` is 0.
std::optional<std::int64_t> TasaAjuste(db::Currency mn, db::Currency me);
// A rate as the rate box shows it ("####0.000000").
std::string TextoTasa(std::int64_t millonesimas);

// Voucher types whose document numbers are checked for duplicates: purchases, sales, and the
// types after "009" up to before "020" and from "040" to "050" (compared as texts).
bool TipoControlaDocumento(const std::string& tipoVoucher);

} // namespace vorlan::vouchers
