#pragma once
// The client of the maker's exchange-rate service: the buying and selling rates of one calendar
// month, one row per published day.
//
// The server is a setting: key "ServicioTipoCambio" of section "ApVorlan28" holds its base
// address (scheme and host, e.g. "https://servidor"), to which the fixed path is appended; a value
// that already holds "@MES@" is taken as the whole template. There is no built-in address.
#include <string>
#include <vector>

class QSettings;

namespace vorlan::masters {

inline constexpr const char* kRutaTipoCambio = "/api/getTipoCambio.php?year=@AÑO@&month=@MES@";
inline constexpr const char* kClaveTipoCambio = "ApVorlan28/ServicioTipoCambio";
// The maker's web site that the main window opens.
inline constexpr const char* kClavePaginaWeb = "ApVorlan28/PaginaWeb";

// One published day of the reply (the fields Dia, Compra and Venta of the in-memory recordset).
struct TipoCambioDia {
    double Dia = 0;
    double Compra = 0;
    double Venta = 0;
};
using RecordsetTC = std::vector<TipoCambioDia>;

class clsVorlanWeb {
public:
    // plantilla: the template used while Url is blank (from the setting).
    explicit clsVorlanWeb(std::string plantilla = {}) : plantilla_(std::move(plantilla)) {}

    // The stored template; a blank one is first replaced by the default template.
    const std::string& Url();
    void Url(const std::string& pUrl) { url_ = pUrl; }
    const std::string& Mes() const { return mes_; }
    void Mes(const std::string& pMes) { mes_ = pMes; }
    const std::string& Año() const { return ano_; }
    void Año(const std::string& pAño) { ano_ = pAño; }
    // Url with every "@MES@" replaced by Mes, then every "@AÑO@" by Año (any letter case).
    std::string getUrl();

    // Sends the request for the month; true with the body in lstrResponse when the service
    // answered with status 200. Non-blank arguments are stored first in Mes, Año and Url.
    bool InvokeWeb(std::string& lstrResponse, const std::string& pMes, const std::string& pAño, const std::string& pUrl);
    // InvokeWeb and the reading of the reply; true with the rows in lobjRecordset. On false
    // lobjRecordset is left as it was.
    bool InvokeWebRecordset(RecordsetTC& lobjRecordset, const std::string& pMes, const std::string& pAño,
                            const std::string& pUrl);
    // Shows a failure with a text in an error box titled pstrModulo + "." + pstrFuncname.
    void NotifyError(long plngErrNumber, const std::string& pstrErrDesc, const std::string& pstrModulo,
                     const std::string& pstrFuncname);

    int tiempoEsperaMs = 20000;   // time allowed for one request
    // Whether the last NotifyError showed a box (a failure without a text shows none).
    bool ultimaFallaMostrada = false;

private:
    std::string plantilla_;
    std::string url_, mes_, ano_;
};

// Reads a reply of the service: from its 52nd character up to the first "</TipoCambio>", one
// record before each "</Reg>" (both in any letter case), each record "date,buying,selling" with
// the day at characters 14 and 15 of the date. False with the reason in error when the reply has
// no closing tag, a record has fewer than three fields or a value is not a number.
bool LeerTiposCambio(const std::string& cuerpo, RecordsetTC& filas, std::string& error);

// The template of the service from the settings; empty when the service is not configured.
std::string PlantillaTipoCambio(QSettings& settings);

// True when the computer reports a connection to the internet (true as well when the system
// cannot tell: the request then fails on its own).
bool HayInternet();
// Opens the page in the user's browser; without a connection, says so and opens nothing.
void AbrirPaginaWeb(const std::string& direccion);

} // namespace vorlan::masters
