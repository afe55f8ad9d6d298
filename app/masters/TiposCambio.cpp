/*
 * Downloads a month of exchange rates into a table and writes the warnings for rates that look out
 * of line. DescargarTiposCambio runs the download: it fetches the previous month and then the
 * current one, and hands both to GrabarTiposdeCambio, which checks and completes the month in
 * memory before it writes a row. Errors inside that path travel as exceptions and end as one
 * number and text for app::ReportaError. The two Aviso functions only read the table; they return
 * a question to ask, or an empty text when there is nothing to ask.
 */
#include "TiposCambio.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "PedidoWeb.h"
#include "common/Mensajes.h"
#include "ui/messages.h"

namespace vorlan::masters {

namespace {

// A pair of zeros stands for a day without a rate; the saving code relies on this default.
struct Par {
    double compra = 0, venta = 0;
};

std::string dosDigitos(int n) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

std::string tasaTexto(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    return b;
}

// Takes the whole text or nothing: "12x" stops the conversion after two characters, so usado
// differs from the length and the text is refused. The throw sits after the try, so an empty,
// overflowing or partly numeric text ends in the same message.
int entero(const std::string& t, const char* que) {
    try {
        size_t usado = 0;
        const int n = std::stoi(t, &usado);
        if (usado == t.size()) return n;
    } catch (const std::exception&) {
    }
    throw std::runtime_error(std::string("Valor no válido del ") + que + ": " + t);
}

bool salto(double antes, double ahora) { return antes > 0 && std::fabs(ahora / antes - 1.0) > kSaltoMaximoTC; }

// The progress callback is optional; without one the text is dropped.
void estado(const DestinoTC& d, const std::string& texto) {
    if (d.estado) d.estado(texto);
}

} // namespace

namespace {

std::string avisoLejana(const std::string& tipo, const TasaGuardada& cercana) {
    return tipo + " difiere en más de " + std::to_string(static_cast<int>(kSaltoMaximoTC * 100)) +
           " % del tipo de cambio guardado más cercano, del " + cercana.fecha.display() + " (compra " +
           tasaTexto(cercana.compra) + ", venta " + tasaTexto(cercana.venta) + ").\n¿ Desea grabarlo de todas maneras ?";
}

// Absolute range, used only when the table offers no other rate to compare with. Both bounds are
// accepted.
bool plausible(double v) { return v >= kTasaMinimaPlausible && v <= kTasaMaximaPlausible; }

std::string avisoImplausible(const std::string& tipo) {
    return tipo + " está fuera del rango habitual del dólar (" + tasaTexto(kTasaMinimaPlausible) + " a " +
           tasaTexto(kTasaMaximaPlausible) + ") y no hay un tipo de cambio guardado con qué compararlo.\n"
           "¿ Desea grabarlo de todas maneras ?";
}

} // namespace

// Looks one row back and one row ahead of the date and keeps the closer one. The strict
// comparisons leave out the date's own row, so a rate being edited is not compared with itself.
// Returns nullopt when the table has no other dated row.
std::optional<TasaGuardada> TasaMasCercana(db::Database& base, const std::string& tabla, const db::Date& fecha) {
    const std::string t = db::quoteName(tabla);
    auto leer = [&](const std::string& sql) -> std::optional<TasaGuardada> {
        auto st = base.prepare(sql);
        st.bind(1, db::Value(fecha));
        if (!st.step() || st.isNull(0)) return std::nullopt;
        // A null rate becomes 0, which salto treats as no reference.
        return TasaGuardada{st.column(0).toDate(), st.isNull(1) ? 0.0 : st.columnDouble(1),
                            st.isNull(2) ? 0.0 : st.columnDouble(2)};
    };
    const auto antes = leer("SELECT Fecha, Compra, Venta FROM " + t + " WHERE Fecha < ?1 ORDER BY Fecha DESC LIMIT 1");
    const auto despues = leer("SELECT Fecha, Compra, Venta FROM " + t + " WHERE Fecha > ?1 ORDER BY Fecha LIMIT 1");
    if (!antes || !despues) return antes ? antes : despues;
    // A tie goes to the earlier date: for day 10 with rows on days 8 and 12, both 2 days away, day
    // 8 is taken; with rows on days 8 and 11, day 11 is.
    return fecha.serial() - antes->fecha.serial() <= despues->fecha.serial() - fecha.serial() ? antes : despues;
}

// Buying is compared with buying and selling with selling, and one of them being far off is enough
// for the warning.
std::string AvisoTasaLejana(db::Database& base, const std::string& tabla, const db::Date& fecha, double compra,
                            double venta) {
    const auto cercana = TasaMasCercana(base, tabla, fecha);
    if (!cercana) {
        if (plausible(compra) && plausible(venta)) return {};
        return avisoImplausible("El tipo de cambio del " + fecha.display() + " (compra " + tasaTexto(compra) + ", venta " +
                                tasaTexto(venta) + ")");
    }
    if (!(salto(cercana->compra, compra) || salto(cercana->venta, venta))) return {};
    return avisoLejana("El tipo de cambio del " + fecha.display() + " (compra " + tasaTexto(compra) + ", venta " +
                           tasaTexto(venta) + ")",
                       *cercana);
}

// For a single value that may be either a buying or a selling rate. Unlike AvisoTasaLejana, it
// prefers the row of the date itself and falls back to the nearest one.
std::string AvisoTasaLineaLejana(db::Database& base, const std::string& tabla, const db::Date& fecha, double valor) {
    std::optional<TasaGuardada> cercana;
    {
        auto st = base.prepare("SELECT Fecha, Compra, Venta FROM " + db::quoteName(tabla) + " WHERE Fecha = ?1");
        st.bind(1, db::Value(fecha));
        if (st.step()) cercana = TasaGuardada{fecha, st.columnDouble(1), st.columnDouble(2)};
    }
    if (!cercana) cercana = TasaMasCercana(base, tabla, fecha);
    if (!cercana) return plausible(valor) ? std::string() : avisoImplausible("El tipo de cambio " + tasaTexto(valor));
    // Being near one of the two stored rates is enough; the warning needs a jump from both.
    if (!salto(cercana->compra, valor) || !salto(cercana->venta, valor)) return {};
    return avisoLejana("El tipo de cambio " + tasaTexto(valor), *cercana);
}

// "01" of "2024" gives "12" of "2023"; "03" of "2024" gives "02" and the year text unchanged. Text
// that is no number throws.
std::pair<std::string, std::string> MesAnterior(const std::string& mes, const std::string& ano) {
    const int m = entero(mes, "mes"), a = entero(ano, "año");
    if (m == 1) return {"12", std::to_string(a - 1)};
    return {dosDigitos(m - 1), ano};
}

// Throws on bad input before the transaction opens, so a refused download leaves the table
// untouched. dia limits how far gaps are filled, not which downloaded days are saved.
ResultadoTC GrabarTiposdeCambio(const DestinoTC& destino, const RecordsetTC& anterior, const RecordsetTC& actual, int dia,
                                const std::string& mes, const std::string& ano) {
    const int m = entero(mes, "mes"), a = entero(ano, "año");
    std::array<Par, 32> tabla{};   // index 1 to 31
    for (const auto& f : actual) {
        if (!(f.Dia >= 1 && f.Dia <= 31) || f.Dia != std::floor(f.Dia))
            throw std::runtime_error("Día fuera de rango en los tipos de cambio descargados: " + tasaTexto(f.Dia));
        // Both rates must be present or both 0. The later code depends on this when it tests
        // compra alone to tell whether a day has a rate.
        if (f.Compra < 0 || f.Venta < 0 || (f.Compra == 0) != (f.Venta == 0))
            throw std::runtime_error("Tipo de cambio no válido para el día " + dosDigitos(static_cast<int>(f.Dia)) +
                                     ": compra " + tasaTexto(f.Compra) + ", venta " + tasaTexto(f.Venta) +
                                     ". No se guardó ningún tipo de cambio.");
        // If a day comes twice, the later record wins.
        tabla[static_cast<size_t>(f.Dia)] = {f.Compra, f.Venta};
    }
    // Without a rate for day 1, the last record of the previous month opens the month, so anterior
    // must come in date order. It then serves as the starting point for both the gap filling and
    // the jump check.
    if (tabla[1].compra == 0 && !anterior.empty() && anterior.back().Compra > 0 && anterior.back().Venta > 0)
        tabla[1] = {anterior.back().Compra, anterior.back().Venta};

    // Gaps up to the given day take the last known pair; a jump beyond the bound is refused.
    Par ultimo;
    // With dia 4, day 1 carried over as 3.70 and day 3 downloaded as 3.75, day 2 becomes 3.70 and
    // day 4 becomes 3.75, while day 5 stays at 0 and is not saved. Gaps before the first known
    // rate also stay at 0.
    for (int d = 1; d <= 31; ++d) {
        Par& p = tabla[static_cast<size_t>(d)];
        if (p.compra != 0) {
            if (salto(ultimo.compra, p.compra) || salto(ultimo.venta, p.venta))
                throw std::runtime_error("El tipo de cambio descargado del día " + dosDigitos(d) + "/" + mes + "/" + ano +
                                         " (compra " + tasaTexto(p.compra) + ", venta " + tasaTexto(p.venta) +
                                         ") difiere demasiado del anterior (compra " + tasaTexto(ultimo.compra) + ", venta " +
                                         tasaTexto(ultimo.venta) + "). No se guardó ningún tipo de cambio.");
            ultimo = p;
        } else if (d <= dia)
            p = ultimo;
    }

    struct Fila {
        db::Date fecha;
        Par par;
        bool existe = false, distinta = false;
    };
    std::vector<Fila> filas;
    db::Database& base = *destino.base;
    const std::string sel = "SELECT Compra, Venta FROM " + db::quoteName(destino.tabla) + " WHERE Fecha = ?1";
    for (int d = 1; d <= 31; ++d) {
        const Par& p = tabla[static_cast<size_t>(d)];
        const auto fecha = db::Date::make(a, m, d);
        // Date::make gives no date for days the month lacks, such as 31 April, so those slots drop
        // out here.
        if (p.compra == 0 || p.venta == 0 || !fecha) continue;
        Fila f{*fecha, p};
        db::Statement s = base.prepare(sel);
        s.bind(1, db::Value(*fecha));
        if (s.step()) {
            f.existe = true;
            // The tolerance keeps floating-point noise from marking an equal rate as different.
            f.distinta = std::fabs(s.columnDouble(0) - p.compra) > 1e-9 || std::fabs(s.columnDouble(1) - p.venta) > 1e-9;
        }
        filas.push_back(f);
    }

    // Rates typed earlier with other values are replaced only when the user says so.
    std::string fechas;
    int distintas = 0;
    for (const auto& f : filas)
        if (f.distinta) {
            // Ten dates at most are listed to keep the box short; with 12 differing days the text
            // shows ten and then "...".
            if (distintas < 10) {
                fechas += '\n';
                fechas += f.fecha.display();
            }
            ++distintas;
        }
    if (distintas > 10) fechas += "\n...";
    // The question is put before the transaction opens, so none is held while the user decides.
    // With no differing days it is skipped.
    const bool reemplazar =
        distintas == 0 || app::MsgQuestion("Los siguientes días ya tienen un tipo de cambio distinto al descargado:" + fechas +
                                           "\n¿Desea reemplazarlos con los tipos de cambio descargados?");

    ResultadoTC r;
    const std::string t = db::quoteName(destino.tabla);
    db::Transaction tx(base);
    for (const auto& f : filas) {
        // Rows that already hold the same rates keep their Ingreso and Usuario, and count neither
        // as saved nor as kept.
        if (f.existe && !f.distinta) continue;
        // A refusal affects only the differing days; days without a row are still inserted.
        if (f.distinta && !reemplazar) {
            ++r.conservados;
            continue;
        }
        const db::Value hoy(db::Date::today());
        if (f.existe)
            base.execute("UPDATE " + t + " SET Compra = ?1, Venta = ?2, Ingreso = ?3, Usuario = ?4 WHERE Fecha = ?5",
                         {f.par.compra, f.par.venta, hoy, destino.usuario, db::Value(f.fecha)});
        else
            base.execute("INSERT INTO " + t + " (Fecha, Compra, Venta, Ingreso, Usuario) VALUES (?1, ?2, ?3, ?4, ?5)",
                         {db::Value(f.fecha), f.par.compra, f.par.venta, hoy, destino.usuario});
        ++r.guardados;
        estado(destino, "Guardando T/C:" + f.fecha.display());
    }
    tx.commit();
    return r;
}

// Returns true only when the saving step finished. numero carries the first failure: once it is
// set, the remaining downloads and the saving are skipped.
bool DescargarTiposCambio(const DestinoTC& destino, const std::string& plantilla, const std::string& fecha,
                          const std::string& modulo, int tiempoEsperaMs, bool informarDescarga) {
    // Without a configured service there is nothing to ask the web: said once, in Spanish, under
    // the window's own title.
    if (QString::fromStdString(plantilla).trimmed().isEmpty()) {
        ui::MessageBox caja;
        caja.title = destino.titulo.empty() ? ui::applicationTitle() : destino.titulo;
        caja.text = "No hay un servicio de tipos de cambio configurado: no se pueden descargar los tipos de cambio. "
                    "Ingrese el tipo de cambio del día.";
        caja.icon = ui::Icon::Information;
        ui::messages().show(caja);
        return false;
    }
    long numero = 0;
    std::string texto;
    bool ok = false;
    RecordsetTC anterior, actual;
    clsVorlanWeb web(plantilla);
    web.tiempoEsperaMs = tiempoEsperaMs;
    // "15/03/2024" gives "03" and "2024". A shorter text gives empty parts, which MesAnterior
    // refuses, so a bad date takes the same error path as a failed download.
    const std::string mes = fecha.size() >= 10 ? fecha.substr(3, 2) : std::string();
    const std::string ano = fecha.size() >= 10 ? fecha.substr(fecha.size() - 4) : std::string();
    std::pair<std::string, std::string> previo;
    try {
        previo = MesAnterior(mes, ano);
    } catch (const std::exception& e) {
        numero = kErrorAplicacion;
        texto = e.what();
    }
    const auto descargar = [&](RecordsetTC& rs, const std::string& m, const std::string& a) {
        // The test of numero comes first, so after a failure no further request is sent.
        if (numero != 0 || web.InvokeWebRecordset(rs, m, a, "")) return;
        numero = kErrorAplicacion;
        // texto stays empty when the web object has already shown its own message or the caller
        // asked for no report.
        if (informarDescarga && !web.ultimaFallaMostrada)
            texto = "No se pudieron descargar los tipos de cambio de " + m + "/" + a + ".";
    };
    estado(destino, "Cargando T/C Anteriores desde SUNAT...");
    descargar(anterior, previo.first, previo.second);
    estado(destino, "Cargando T/C Actuales desde SUNAT...");
    descargar(actual, mes, ano);
    estado(destino, "Cargando T/C a Base de Datos...");
    if (numero == 0) {
        try {
            GrabarTiposdeCambio(destino, anterior, actual, entero(fecha.substr(0, 2), "día"), mes, ano);
            ok = true;
        } catch (const std::exception& e) {
            numero = kErrorAplicacion;
            texto = e.what();
        }
    }
    app::ReportaError(numero, texto, modulo, "cmdTipodeCambio_Click");
    // Reached after handled failures too, so the window does not keep showing a loading text.
    estado(destino, "Listo...");
    return ok;
}

} // namespace vorlan::masters
