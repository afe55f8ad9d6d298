#include "LibrosActivos.h"

#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include <QString>

#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"
#include "ple/ArchivoPLE.h"
#include "ple/EstructurasPLE.h"
#include "ple/RevisionPLE.h"

namespace vorlan::common::activos {

namespace {

using db::Value;

constexpr const char* kImporte = "########0.00";
// The published default for "no date".
constexpr const char* kSinFecha = "01/01/0001";

std::string Texto(const Value& v) {
    const Value c = clsCadenas::LeerCampo(v);
    return c.isNull() ? std::string() : c.toText();
}

std::string Importe(db::Currency c, bool signoCambiado = false) {
    if (signoCambiado) c = -c;
    return c.format(kImporte);
}

std::string Fecha(const Value& v) {
    if (v.isNull()) return kSinFecha;
    const auto d = v.kind() == Value::Kind::Date ? std::optional<db::Date>(v.toDate()) : db::Date::parse(v.toText());
    if (!d || d->isEmptyDate()) return kSinFecha;
    return d->display();
}

std::string Entero(const Value& v) {
    return v.isNull() ? std::string("0") : std::to_string(v.toInt());
}

// The first `n` characters (not bytes) of a text.
std::string Primeros(const std::string& t, int n) {
    return QString::fromStdString(t).left(n).toStdString();
}

// Brand, model and series: "-" when empty, else the first 20 characters with "/" turned to "-".
std::string Descripcion(const std::string& t) {
    const std::string v = db::text::trim(t);
    if (v.empty()) return "-";
    std::string r = Primeros(v, 20);
    for (char& c : r)
        if (c == '/') c = '-';
    return r;
}

// The voucher as an asset keeps it when nothing else names it: year, month of two digits, kind,
// number.
std::string Voucher(const std::string& ano, const Value& mes, const std::string& tipo, const std::string& numero) {
    const std::string m = Texto(mes);
    return ano + clsCadenas::PadLeft(m.empty() ? std::string("0") : m, 2, "0") + tipo + numero;
}

// A record's operation code and correlative, as the journal lists the line.
struct Asiento {
    std::string cuo, correlativo;
};

// The journal line that records an asset, in the company-year's journal tables ("Tr" + period +
// year). The asset's acquisition voucher as its master keeps it (period, type and number of this
// year): its line of the asset (code, kind and number) on the asset's account, else its line on
// that account, else its first line. An asset whose master keeps none (or a voucher not in this
// year's journal): the first line that carries the asset on its account, by period, date and
// posting. A voucher of another year keeps its code, its line the first.
class AsientosActivos {
public:
    AsientosActivos(db::Database& empresa, const std::string& ano) : empresa_(empresa), ano_(ano) {
        for (int p = 1; p <= 14; ++p) {
            std::string periodo = (p < 10 ? "0" : "") + std::to_string(p);
            std::string tabla = "Tr" + periodo + ano;
            if (db::isValidName(tabla) && empresa.hasTable(tabla))
                tablas_.emplace_back(std::move(periodo), std::move(tabla));
        }
    }

    std::optional<Asiento> Buscar(const std::string& codigo, const std::string& tipo, const std::string& numero,
                                  const std::string& cuenta, const Value& mesVoucher, const std::string& tipoVoucher,
                                  const std::string& nroVoucher, const std::string& anoVoucher) {
        const std::string tv = db::text::trim(tipoVoucher);
        std::string nv = db::text::trim(nroVoucher);
        // The journal keeps a voucher's number in six digits.
        if (!nv.empty() && nv.size() < 6 && nv.find_first_not_of("0123456789") == std::string::npos)
            nv.insert(0, 6 - nv.size(), '0');
        const int mes = mesVoucher.isNull() || Texto(mesVoucher).empty() ? 0 : static_cast<int>(mesVoucher.toInt());
        const bool guardado = !tv.empty() && !nv.empty() && mes >= 1 && mes <= 14;
        const std::string periodo = guardado ? (mes < 10 ? "0" : "") + std::to_string(mes) : std::string();
        const std::string anoGuardado = db::text::trim(anoVoucher);
        if (guardado && (anoGuardado.empty() || anoGuardado == ano_)) {
            for (const auto& [p, tabla] : tablas_) {
                if (p != periodo) continue;
                // The voucher's lines (a few) read by its index and the best one chosen here: the
                // line of the asset on its account, else a line on its account, else the first.
                auto& q = empresa_.cached("SELECT ORDEN, Activo, Tipo_Activo, Numero_Activo, Cuenta FROM " +
                                          db::quoteName(tabla) + " WHERE TipoNumero = ?1");
                q.reset();
                q.bind(1, Value(tv + nv));
                const auto es = [&](int i, const std::string& valor) {
                    const auto v = q.columnViewOrNull(i);
                    return v && db::text::trimmed(*v) == valor;
                };
                int mejor = -1;
                std::int64_t orden = 0;
                while (q.step()) {
                    const bool enCuenta = es(4, cuenta);
                    const int rango = enCuenta && es(1, codigo) && es(2, tipo) && es(3, numero) ? 2 : enCuenta ? 1 : 0;
                    const std::int64_t o = q.columnInt(0);
                    if (rango > mejor || (rango == mejor && o < orden)) {
                        mejor = rango;
                        orden = o;
                    }
                }
                q.reset();
                if (mejor >= 0) return Asiento{ple::CodigoOperacion(p, tv, nv), ple::CorrelativoLinea(p, orden)};
            }
        }
        LeerLineas(cuenta);
        if (const auto i = lineas_.find(Clave(codigo, tipo, numero, cuenta)); i != lineas_.end()) return i->second;
        if (guardado) return Asiento{ple::CodigoOperacion(periodo, tv, nv), ple::CorrelativoLinea(periodo, 1)};
        return std::nullopt;
    }

private:
    static std::string Clave(const std::string& codigo, const std::string& tipo, const std::string& numero,
                             const std::string& cuenta) {
        return db::text::trim(codigo) + '\x1f' + db::text::trim(tipo) + '\x1f' + db::text::trim(numero) + '\x1f' +
               db::text::trim(cuenta);
    }

    // Each asset's first line on the account, the account's lines read once over the year's
    // journal through its account index.
    void LeerLineas(const std::string& cuenta) {
        if (!cuentasLeidas_.insert(cuenta).second) return;
        for (const auto& [p, tabla] : tablas_) {
            auto& q = empresa_.cached("SELECT Activo, Tipo_Activo, Numero_Activo, Cuenta, Tipo, Numero, ORDEN FROM " +
                                      db::quoteName(tabla) +
                                      " WHERE Cuenta = ?1 AND trim(Activo) <> '' ORDER BY Fecha, Registro");
            q.reset();
            q.bind(1, Value(cuenta));
            while (q.step()) {
                // The index matches the account without its letter case; the key is the account as written.
                if (db::text::trim(q.columnText(3)) != cuenta) continue;
                const std::string k = Clave(q.columnText(0), q.columnText(1), q.columnText(2), cuenta);
                if (lineas_.contains(k)) continue;
                lineas_.emplace(k, Asiento{ple::CodigoOperacion(p, db::text::trim(q.columnText(4)),
                                                                db::text::trim(q.columnText(5))),
                                           ple::CorrelativoLinea(p, q.columnInt(6))});
            }
            q.reset();
        }
    }

    db::Database& empresa_;
    std::string ano_;
    std::vector<std::pair<std::string, std::string>> tablas_;
    std::map<std::string, Asiento> lineas_;
    std::set<std::string> cuentasLeidas_;
};

} // namespace

std::vector<std::vector<std::string>> RegistrosLibroActivos(db::Database& trabajo, db::Database& empresa,
                                                            const TablasLibroActivos& t, const std::string& ano,
                                                            const std::string& periodo, LibroActivos libro) {
    for (const auto* n : {&t.maestro, &t.registro, &t.plan})
        if (!db::isValidName(*n)) throw std::invalid_argument("Tabla de trabajo no válida: " + *n);
    auto q = trabajo.prepare(
        "SELECT Ac.Codigo, Ac.Codigo_Sunat, Ac.TipoActivoRevaluacion, Ac.Situacion, Ac.Nombre, Ac.Marca, Ac.Modelo, "
        "Ac.Serie, Ac.Fecha_de_Adquisicion, Ac.FDepreciacion_Inicial, Ac.Porc_Depreciacion, Ac.Mes_Voucher, "
        "Ac.Ano_Voucher, Ac.Tipo_de_Voucher, Ac.Nro_Voucher, Ac.Contrato_Leasing, Ac.Fecha_Leasing, "
        "Ac.Cuotas_Leasing, Ac.Precio, x.Cuenta, x.Saldo_Inicial, x.Adquisiciones, x.Mejoras, x.Retiros, "
        "x.Otros_Ajustes, x.Dep_Acum_Eje_Ant, x.Dep_Del_Ejercicio, x.Dep_Del_Ejerc_Retiros, "
        "x.Dep_Del_Ejerc_Otros_Ajust, x.Columna36, x.Ano, x.Mes, x.Tipo, x.Numero FROM " +
        db::quoteName(t.maestro) + " AS Ac INNER JOIN " + db::quoteName(t.registro) +
        " AS x ON Ac.Codigo = x.Codigo AND Ac.Tipo = x.Tipo AND Ac.Numero = x.Numero INNER JOIN " +
        db::quoteName(t.plan) + " AS Pl ON x.Cuenta = Pl.Cuenta ORDER BY x.Cuenta, x.Codigo, x.Tipo, x.Numero");
    std::vector<std::vector<std::string>> filas;
    const int mes = ple::MesDelLibro(periodo);
    const std::string campo1 =
        libro == LibroActivos::Registro71 ? ano + (mes < 10 ? "0" : "") + std::to_string(mes) + "00" : ano + "0000";
    // One journal look-up or two per asset: all of them under one read of the company's file.
    const auto lectura = empresa.readTransaction();
    AsientosActivos asientos(empresa, ano);
    int n = 0;
    while (q.step()) {
        ++n;
        const auto c = [&](int i) { return q.column(i); };
        std::vector<std::string> f{std::to_string(n), campo1};
        // Fields 2 and 3 name the journal's record of the line that records the asset.
        const auto asiento = asientos.Buscar(Texto(c(0)), Texto(c(32)), Texto(c(33)), db::text::trim(Texto(c(19))), c(11),
                                             Texto(c(13)), Texto(c(14)), Texto(c(12)));
        if (libro == LibroActivos::Registro71) {
            const auto situacion = c(3).isNull() ? 0 : c(3).toInt();
            f.push_back(asiento ? asiento->cuo : Voucher(Texto(c(12)), c(11), Texto(c(13)), Texto(c(14))));
            f.push_back(asiento ? asiento->correlativo : "M" + clsCadenas::PadLeft(std::to_string(n), 5, "0"));
            f.push_back("9");
            f.push_back(Texto(c(0)));
            // The catalogue of the asset's code: none without a code (the published rules refuse
            // any other value then), the UNSPSC of eight digits or else the GS1 (GTIN).
            const std::string catalogo = db::text::trim(Texto(c(1)));
            f.push_back(catalogo.empty() ? std::string() : catalogo.size() == 8 ? std::string("1") : std::string("3"));
            f.push_back(catalogo);
            f.push_back(std::to_string((c(2).isNull() ? 0 : c(2).toInt()) + 1));
            f.push_back(Texto(c(19)));
            f.push_back(situacion == 0 ? std::string("9") : std::to_string(situacion));
            f.push_back(Primeros(Texto(c(4)), 40));
            f.push_back(Descripcion(Texto(c(5))));
            f.push_back(Descripcion(Texto(c(6))));
            f.push_back(Descripcion(Texto(c(7))));
            for (int i = 20; i <= 24; ++i) f.push_back(Importe(q.columnCurrency(i)));
            for (int i = 0; i < 4; ++i) f.push_back("0.00");
            f.push_back(Fecha(c(8)));
            f.push_back(Fecha(c(9)));
            f.push_back("1");
            f.push_back("SN");
            f.push_back(db::Currency::fromDouble(c(10).isNull() ? 0.0 : c(10).toDouble()).format("##0.00"));
            for (int i = 25; i <= 28; ++i) f.push_back(Importe(q.columnCurrency(i), true));
            for (int i = 0; i < 4; ++i) f.push_back("0.00");
            f.push_back(Entero(c(29)));
        } else {
            f.push_back(asiento ? asiento->cuo : Voucher(Texto(c(30)), c(31), Texto(c(13)), Texto(c(14))));
            f.push_back(asiento ? asiento->correlativo : std::string("M000001"));
            f.push_back("9");
            f.push_back(Texto(c(15)));
            f.push_back(Fecha(c(16)));
            f.push_back(Texto(c(0)));
            f.push_back(Fecha(c(8)));
            f.push_back(Entero(c(17)));
            f.push_back(Importe(q.columnCurrency(18)));
            f.push_back(Entero(c(29)));
        }
        filas.push_back(std::move(f));
    }
    return filas;
}

namespace {

ple::ResultadoEscritura Escribir(db::Database& trabajo, db::Database& empresa, const TablasLibroActivos& t,
                                 const std::string& ano,
                                 const std::string& periodo, const std::filesystem::path& archivo, LibroActivos libro,
                                 const char* codigo) {
    const auto* estructura = ple::BuscarLibroPLE(codigo);
    if (!estructura) throw std::logic_error(std::string("Sin estructura del libro ") + codigo + ".");
    ple::EscritorPLE escritor(*estructura);
    for (const auto& f : RegistrosLibroActivos(trabajo, empresa, t, ano, periodo, libro)) escritor.Registro(f);
    return escritor.Escribir(archivo);
}

} // namespace

ple::ResultadoEscritura GenerarLibroActivosFijos(db::Database& trabajo, db::Database& empresa,
                                                 const TablasLibroActivos& tablas,
                                                 const std::string& ano, const std::string& periodo,
                                                 const std::filesystem::path& archivo) {
    return Escribir(trabajo, empresa, tablas, ano, periodo, archivo, LibroActivos::Registro71, "070100");
}

ple::ResultadoEscritura GenerarLibroActivosDetalle(db::Database& trabajo, db::Database& empresa,
                                                 const TablasLibroActivos& tablas,
                                                   const std::string& ano, const std::string& periodo,
                                                   const std::filesystem::path& archivo) {
    return Escribir(trabajo, empresa, tablas, ano, periodo, archivo, LibroActivos::Arrendamiento74, "070400");
}

} // namespace vorlan::common::activos
