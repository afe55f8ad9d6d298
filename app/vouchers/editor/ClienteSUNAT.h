#pragma once
// WSEnviosSUNAT: asks the tax authority's document service whether an electronic purchase
// document exists. The service address is the setting "ApVorlan28/ServicioComprobantesSUNAT";
// the credentials are the company's portal user and password of the session (decrypted from
// the company's encrypted store). They travel only over https (a loopback address, used by
// local test servers, may be plain http); certificates are verified. The password is never
// logged, shown or put into a reply.
//
// The request: POST of a JSON object {"rucEmisor", "codComp", "numeroSerie", "numero"} with
// HTTP basic authentication (user RUCEmpresa followed by Usuario, password Clave). The service
// answers a JSON object {"codigo": "0001", "mensaje": "..."}; "0001" confirms the document.
//
// The reply of ConsultarComprobante is one text: the four-character code followed by the
// message. A failure of the request gives the code "9999" and its description. The provider
// tag kEtiquetaProveedor may stand in a message; the caller removes it before showing it.
#include <QString>
#include <string>

namespace vorlan::vouchers {

inline constexpr const char* kClaveServicioComprobantes = "ApVorlan28/ServicioComprobantesSUNAT";
inline constexpr const char* kEtiquetaProveedor = "[VorlanWS]";

class ClienteSUNAT {
public:
    std::string Clave;        // portal password (memory only)
    std::string Usuario;      // portal user
    std::string RUCEmpresa;   // the company's RUC
    QString Direccion;        // the service address (empty: "No se ha informado la url")
    int tiempoEsperaMs = 20000;

    std::string ConsultarComprobante(const std::string& ruc, const std::string& tipo, const std::string& serie,
                                     const std::string& numero) const;
};

} // namespace vorlan::vouchers
