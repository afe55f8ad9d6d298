#pragma once
// Storing of downloaded exchange rates in the company's rate table, and the download of the
// rates around a date that the three download buttons share.
#include <functional>
#include <optional>
#include <string>

#include "clsVorlanWeb.h"
#include "db/database.h"
#include "db/date.h"

namespace vorlan::masters {

// Largest relative change of a published rate against the last known rate before it that a
// download accepts (0.25 = 25 %); a bigger jump is taken for an error of the service.
inline constexpr double kSaltoMaximoTC = 0.25;

// Decimals the rate table keeps for a typed rate ("0.0000").
inline constexpr int kDecimalesTC = 4;

// The rates of the table are soles per US dollar. With no stored rate to compare with, a rate
// typed outside this range is asked about before it is saved.
inline constexpr double kTasaMinimaPlausible = 1.0;
inline constexpr double kTasaMaximaPlausible = 10.0;

// A stored rate row.
struct TasaGuardada {
    db::Date fecha;
    double compra = 0, venta = 0;
};
// The stored row nearest to `fecha` among the other dates (the earlier one on a tie); nothing
// when the table holds no other date.
std::optional<TasaGuardada> TasaMasCercana(db::Database& base, const std::string& tabla, const db::Date& fecha);
// A rate typed by hand is checked against the nearest stored rate with the bound the download
// applies (kSaltoMaximoTC): the question to ask before saving when the buying or the selling
// rate lies beyond it, empty when both are within it. With nothing stored to compare with, the
// question is asked for a rate outside kTasaMinimaPlausible..kTasaMaximaPlausible.
std::string AvisoTasaLejana(db::Database& base, const std::string& tabla, const db::Date& fecha, double compra,
                            double venta);
// The same for one rate of a journal line (its kind left open): beyond the bound from both the
// buying and the selling rate nearest to the date, the dates themselves included; with none
// stored, outside the plausible range.
std::string AvisoTasaLineaLejana(db::Database& base, const std::string& tabla, const db::Date& fecha, double tasa);

struct DestinoTC {
    db::Database* base = nullptr;   // the company-year database
    std::string tabla;              // physical name of the rate table ("Ca")
    std::string usuario;            // written into Usuario
    // Status-panel text ("Guardando T/C:" and the date); may be empty.
    std::function<void(const std::string&)> estado;
    // The title of the window that asks for the download: a look-up without a configured
    // service is said under it.
    std::string titulo;
};

struct ResultadoTC {
    int guardados = 0;      // rows added or replaced
    int conservados = 0;    // rows typed earlier with other rates that the user chose to keep
};

// Stores the two months in the rate table, carrying the last known rate over the days without
// one up to `dia` (previous month's last row into day 1 when day 1 has none). Dates that do not
// exist (30 February) are passed over. Every row is written in one transaction: a failure stores
// nothing. A date already holding other rates is replaced only when the user confirms it (one
// question for all of them); rows holding the same rates are left as they are. Throws
// std::runtime_error with the text to show: a day outside 1 to 31, a negative rate, a buying or
// selling rate missing on its own, or a jump beyond kSaltoMaximoTC; db::DbError for a database
// failure.
ResultadoTC GrabarTiposdeCambio(const DestinoTC& destino, const RecordsetTC& anterior, const RecordsetTC& actual, int dia,
                                const std::string& mes, const std::string& ano);

// The month before (mes, ano): {"12", ano - 1} for January.
std::pair<std::string, std::string> MesAnterior(const std::string& mes, const std::string& ano);

// The download of a date's rates, as every download button runs it: the previous month and the
// month of `fecha` ("DD/MM/YYYY") from the service, then GrabarTiposdeCambio up to its day. The
// status panel shows each step; a failure of the store is reported in an error box titled
// modulo + ".cmdTipodeCambio_Click" (the client shows its own failures). True when the rates
// were stored. With informarDescarga, a failed download that the client left without a text (a
// status other than 200) is reported in that box too.
bool DescargarTiposCambio(const DestinoTC& destino, const std::string& plantilla, const std::string& fecha,
                          const std::string& modulo, int tiempoEsperaMs = 20000, bool informarDescarga = false);

} // namespace vorlan::masters
