/*
 * Spreads the amounts of a document's accounting lines over the columns of a register, by matching
 * account prefixes against a grid. LeerConfiguracion fills the grid with prefixes and signs, the
 * short functions at the end run Clasificar with a fixed rule each, and CerrarDocumento can then
 * move one column into another. SumasDocumento carries state between calls: a tax line sets a flag
 * that changes where later lines go, so the order of the lines matters and each document needs its
 * own sums.
 */
#include "registers/Clasificador.h"

#include "db/database.h"
#include "db/text.h"
#include "registers/ValoresLinea.h"

namespace vorlan::common::registros {

using db::Currency;

void ConfiguracionRegistro::Fijar(int fila, int columna, std::string prefijo, int signo) {
    // Both tables grow together so that a row index is valid in either. Rows skipped on the way
    // keep empty prefixes, which never match, and sign 0; a negative fila must be refused by the
    // caller.
    if (fila >= static_cast<int>(cuentas.size())) {
        cuentas.resize(static_cast<std::size_t>(fila) + 1);
        signos.resize(static_cast<std::size_t>(fila) + 1, std::array<int, kColumnasRegistro>{});
    }
    cuentas[static_cast<std::size_t>(fila)][static_cast<std::size_t>(columna)] = std::move(prefijo);
    signos[static_cast<std::size_t>(fila)][static_cast<std::size_t>(columna)] = signo;
}

std::string MensajeLetraFueraDeTabla(const std::string& letra, const std::string& voucher) {
    return "La letra de columna \"" + letra + "\" del voucher " + voucher +
           " no corresponde a ninguna columna del registro. Corrija la línea y vuelva a generar el registro.";
}

// Orden is the row's index in the grid, so gaps stay as empty rows and a repeated Orden overwrites
// the earlier row. Throws ErrorConfiguracion for an order that is not a number, is negative or is
// not below filas.
ConfiguracionRegistro LeerConfiguracion(db::Database& empresa, std::string_view codigo, int signoBase, int filas) {
    ConfiguracionRegistro config;
    auto st = empresa.prepare("SELECT * FROM CueReporte WHERE Codigo = ?1 ORDER BY Orden");
    st.bind(1, db::Value(std::string(codigo)));
    while (st.step()) {
        std::int64_t orden = -1;
        try {
            orden = st.column("Orden").toInt();
        } catch (const std::invalid_argument&) {
            orden = -1;
        }
        if (orden < 0)
            throw ErrorConfiguracion("La configuración del reporte tiene una fila con un número de orden no válido: " +
                                     st.column("Orden").toText());
        if (orden >= filas) throw ErrorConfiguracion(kMensajeLimiteCuentas);
        const int fila = static_cast<int>(orden);
        for (int c = 0; c < kColumnasRegistro; ++c) {
            // Prefix and sign are read by position: c = 3 takes columns 7 and 8. The column order
            // of CueReporte is therefore part of the contract.
            std::string prefijo = db::text::trim(st.column(1 + 2 * c).toText());
            // Only an exact "-" inverts the base sign; empty or other text keeps it. With
            // signoBase -1, a "-" gives +1.
            const int signo = st.column(2 + 2 * c).toText() == "-" ? -signoBase : signoBase;
            // Tested before the prefix is moved into Fijar. One such row is enough to stop
            // CerrarDocumento from rearranging documents with tax.
            if (c == 1 && prefijo.starts_with("40")) config.igvColumna2 = true;
            config.Fijar(fila, c, std::move(prefijo), signo);
        }
    }
    return config;
}

namespace {

// The column a letter addresses; -1 when it addresses none.
int columnaLetra(ModoLetra modo, std::string_view letra) {
    // The letter must not be empty, which conLetra ensures. Pares gives A 0, B 2, C 4, D 6; Simple
    // gives A 0, B 1, C 2. A character below "A" gives a negative column ("1" is 49 - 65 = -16 in
    // Simple), which sumar refuses.
    const int a = static_cast<unsigned char>(letra.front());
    switch (modo) {
    case ModoLetra::Pares: return 2 * (a - 65);
    case ModoLetra::Ventas141:
        if (letra == "C") return 5;
        if (letra == "D") return 6;
        return a - 65;
    case ModoLetra::Simple: return a - 65;
    case ModoLetra::Ninguna: break;
    }
    return -1;
}

bool esImpuesto(const ReglaClasificacion& regla, std::string_view cuenta) {
    // An empty string is a prefix of every account, so without the test an unused slot would turn
    // all lines into tax lines.
    for (std::string_view p : regla.impuesto)
        if (!p.empty() && cuenta.starts_with(p)) return true;
    return false;
}

} // namespace

// Returns false, with doc untouched, when no cell matches the account. Columns are scanned before
// rows, so the leftmost match is tried first, not the longest prefix: with "60" in column 1 and
// "601" in column 4, account "6011" meets column 1 first.
bool Clasificar(const ReglaClasificacion& regla, const ConfiguracionRegistro& config, std::string_view cuenta,
                Currency importe, std::string_view letra, SumasDocumento& doc) {
    const bool impuesto = esImpuesto(regla, cuenta);
    const bool conLetra = regla.letra != ModoLetra::Ninguna && !letra.empty();
    const auto filas = static_cast<int>(config.cuentas.size());
    // Adds the amount to column k with the sign of (r, s).
    const auto sumar = [&](int k, int r, int s) {
        // Column k receives the amount and cell (r, s) gives its sign; they differ when an amount
        // is redirected. The range is checked because k may come from the line's letter. A cell
        // with sign 0 adds nothing.
        if (k < 0 || k >= kColumnasRegistro || s < 0 || s >= kColumnasRegistro) throw ErrorLetraColumna(std::string(letra));
        const int signo = config.signos[static_cast<std::size_t>(r)][static_cast<std::size_t>(s)];
        doc.sumas[static_cast<std::size_t>(k)] += signo < 0 ? -importe : (signo > 0 ? importe : Currency());
        return true;
    };
    int primeraFila = -1, primeraColumna = -1;
    for (int c = 0; c < regla.columnas; ++c) {
        for (int r = 0; r < filas; ++r) {
            const std::string& p = config.cuentas[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (p.empty() || !cuenta.starts_with(p)) continue;
            if (primeraFila < 0) {
                primeraFila = r;
                primeraColumna = c;
            }
            if (regla.cadaCoincidencia) {
                sumar(c, r, c);
                continue;
            }
            if (conLetra) {
                doc.columna = true;
                const int n = columnaLetra(regla.letra, letra);
                // With letter B a tax line goes to column 3, next to the 2 that the letter itself
                // addresses. Letter D (column 6) has no such neighbour and goes on to the general
                // letter case.
                if (impuesto && regla.letra == ModoLetra::Pares && n != 6) {
                    doc.impuesto = true;
                    return sumar(n + 1, r, n + 1);
                }
                if (impuesto && regla.letra != ModoLetra::Pares) {
                    doc.impuesto = true;
                    return sumar(c, r, c);
                }
                // A match from column 4 on keeps its own column and the letter is not even
                // checked; before that, the letter's column gets the amount, with the sign the
                // matched row has there.
                return c >= 4 ? sumar(c, r, c) : sumar(n, r, n);
            }
            if (impuesto) {
                doc.impuesto = true;
                return sumar(c, r, c);
            }
            // Lines given before the tax line stay in their matched column; only later ones are
            // redirected. With kReglaCompras81 after a tax line, a match in column 0 is passed
            // over, one in 3 goes to 6 and one in 8 stays in 8.
            if (!doc.impuesto) return sumar(c, r, c);
            if (c == 0 && regla.saltaColumna0) continue;
            if (c >= regla.propiaDesde || regla.destinoConImpuesto < 0) return sumar(c, r, c);
            return sumar(regla.destinoConImpuesto, r, c);
        }
    }
    if (primeraFila < 0) return false;
    // Every match was passed over: the amount still counts, in the first matched cell's column.
    if (!regla.cadaCoincidencia) sumar(primeraColumna, primeraFila, primeraColumna);
    return true;
}

// Tax prefixes, letter, column 0 passed over, destination with a tax line, own column from,
// every match.
const ReglaClasificacion kReglaCompras81{20, {"401", "167"}, ModoLetra::Pares, true, 6, 7, false};
const ReglaClasificacion kReglaCompras82{20, {"401", "167"}, ModoLetra::Ninguna, true, 1, 20, false};
const ReglaClasificacion kReglaCompras83{20, {"401", "167"}, ModoLetra::Ninguna, true, 2, 7, false};
const ReglaClasificacion kReglaHonorarios{10, {"401", "167"}, ModoLetra::Ninguna, true, -1, 10, false};
const ReglaClasificacion kReglaVentas141{20, {"401", "167"}, ModoLetra::Ventas141, true, 5, 20, false};
// Column 0 is the destination here, so it is not passed over: after a tax line, every matched
// amount that is not tax goes to it.
const ReglaClasificacion kReglaVentas142{20, {"401", "167"}, ModoLetra::Ninguna, false, 0, 20, false};
const ReglaClasificacion kReglaConsultaVentas{20, {"40", ""}, ModoLetra::Simple, true, 3, 20, false};
const ReglaClasificacion kReglaConsultaCompras{20, {"40", ""}, ModoLetra::Pares, true, 6, 20, false};
const ReglaClasificacion kReglaRegistro{10, {"401", "167"}, ModoLetra::Ninguna, true, -1, 10, false};
// With both prefixes empty no account counts as tax, and the last value makes one amount count in
// every cell that matches.
const ReglaClasificacion kReglaRetenciones{10, {"", ""}, ModoLetra::Ninguna, true, -1, 10, true};
const ReglaClasificacion kReglaRegistroVentas{20, {"401", ""}, ModoLetra::Simple, true, 3, 20, false};
const ReglaClasificacion kReglaRegistroCompras{20, {"401", "167"}, ModoLetra::Pares, true, 6, 7, false};
const ReglaClasificacion kReglaDeclaracionCompra{20, {"40", ""}, ModoLetra::Pares, true, 6, 20, false};
const ReglaClasificacion kReglaDeclaracionVenta{20, {"40", ""}, ModoLetra::Simple, true, 3, 20, false};

const ReglaFinDocumento kFinDeclaracionCompra{true, {}, {6, 0}};
const ReglaFinDocumento kFinDeclaracionVenta{true, {1, 3}, {2, 1}};

void CerrarDocumento(const ReglaFinDocumento& regla, const ConfiguracionRegistro& config, SumasDocumento& doc) {
    // doc.columna is set once a line with a letter matches; one such line keeps the whole document
    // from being rearranged.
    if (regla.letraConserva && doc.columna) return;
    const auto mover = [&](const ReglaFinDocumento::Movimiento& m) {
        if (m.a < 0 || m.de < 0 || m.a >= kColumnasRegistro || m.de >= kColumnasRegistro) return;
        auto& a = doc.sumas[static_cast<std::size_t>(m.a)];
        auto& de = doc.sumas[static_cast<std::size_t>(m.de)];
        a += de;
        de = Currency();
    };
    if (!doc.impuesto) {
        mover(regla.sinImpuesto);
    } else if (regla.conImpuesto.a >= 0 && !config.igvColumna2 &&
               ceroADosDecimales(doc.sumas[static_cast<std::size_t>(regla.conImpuesto.a)])) {
        mover(regla.conImpuesto);
    }
}

bool ClasificarCuenta81(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                        std::string_view letra, SumasDocumento& doc) {
    return Clasificar(kReglaCompras81, c, cuenta, importe, letra, doc);
}
// Without a letter, placement depends on the prefixes and the tax flag alone, as in the other
// functions that take no letter.
bool ClasificarCuenta82(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe, SumasDocumento& doc) {
    return Clasificar(kReglaCompras82, c, cuenta, importe, {}, doc);
}
bool ClasificarCuenta83(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe, SumasDocumento& doc) {
    return Clasificar(kReglaCompras83, c, cuenta, importe, {}, doc);
}
bool ClasificarCuentaHonorarios(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                                SumasDocumento& doc) {
    return Clasificar(kReglaHonorarios, c, cuenta, importe, {}, doc);
}
bool ClasificarCuenta141(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                         std::string_view letra, SumasDocumento& doc) {
    return Clasificar(kReglaVentas141, c, cuenta, importe, letra, doc);
}
bool ClasificarCuenta142(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe, SumasDocumento& doc) {
    return Clasificar(kReglaVentas142, c, cuenta, importe, {}, doc);
}
bool ClasificarCuenta(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe, std::string_view letra,
                      SumasDocumento& doc) {
    return Clasificar(kReglaConsultaVentas, c, cuenta, importe, letra, doc);
}
bool ClasificarCuentaCompras(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                             std::string_view letra, SumasDocumento& doc) {
    return Clasificar(kReglaConsultaCompras, c, cuenta, importe, letra, doc);
}
bool AcumularColumnasRegistro(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                              SumasDocumento& doc) {
    return Clasificar(kReglaRegistro, c, cuenta, importe, {}, doc);
}
bool AcumularColumnasRetenciones(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                                 SumasDocumento& doc) {
    return Clasificar(kReglaRetenciones, c, cuenta, importe, {}, doc);
}
bool AcumularColumnasVentas(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                            std::string_view letra, SumasDocumento& doc) {
    return Clasificar(kReglaRegistroVentas, c, cuenta, importe, letra, doc);
}
bool AcumularColumnasCompras(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                             std::string_view letra, SumasDocumento& doc) {
    return Clasificar(kReglaRegistroCompras, c, cuenta, importe, letra, doc);
}
bool ClasificarCuentaCompra(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                            std::string_view letra, SumasDocumento& doc) {
    return Clasificar(kReglaDeclaracionCompra, c, cuenta, importe, letra, doc);
}
bool ClasificarCuentaVenta(const ConfiguracionRegistro& c, std::string_view cuenta, Currency importe,
                           std::string_view letra, SumasDocumento& doc) {
    return Clasificar(kReglaDeclaracionVenta, c, cuenta, importe, letra, doc);
}

} // namespace vorlan::common::registros
