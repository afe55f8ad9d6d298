#include "Destinos.h"

#include <algorithm>

#include "Transaccion.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::asientos {

using db::Currency;
using db::Date;
using db::Rate;
using db::Value;
namespace text = db::text;

namespace {

__extension__ using Entero128 = __int128;

constexpr std::int64_t Cien = 100 * Rate::Scale;   // 100 % in millionths

// The whole part of p x base, in units, as cents: floor(p x base) / 100.
Currency centavosTruncados(Currency base, Rate p) {
    // raw (1e-4) x millionths (1e-6) = 1e-10 units.
    const Entero128 producto = static_cast<Entero128>(base.raw()) * p.millionths();
    constexpr Entero128 unidad = static_cast<Entero128>(10000) * Rate::Scale;
    Entero128 unidades = producto / unidad;
    if (producto % unidad != 0 && producto < 0) --unidades;   // toward minus infinity
    const Entero128 raw = unidades * 100;   // whole units / 100 = cents, in ten-thousandths
    if (raw > INT64_MAX || raw < INT64_MIN) throw db::DbError(db::jet::Overflow, "Importe fuera de rango.");
    return Currency::fromRaw(static_cast<std::int64_t>(raw));
}

} // namespace

std::vector<ParteDestino> RepartirLinea(Currency debe, Currency haber, const std::vector<FilaDestino>& filas) {
    return debe > Currency() ? RepartirDestino(debe, 0, filas) : RepartirDestino(haber, 1, filas);
}

std::vector<ParteDestino> RepartirDestino(Currency base, int lado, const std::vector<FilaDestino>& filas) {
    const bool lineaDebito = lado == 0;
    std::int64_t total[2] = {0, 0};   // percentage totals of debit rows, credit rows (millionths)
    Currency dado[2];                 // amounts already given to debit rows, credit rows
    std::vector<ParteDestino> partes;
    partes.reserve(filas.size());
    for (const auto& f : filas) {
        const int clase = f.Debe > 0 ? 0 : 1;
        const Rate p = Rate::fromDouble(clase == 0 ? f.Debe : f.Haber);
        ParteDestino parte;
        parte.Cuenta = f.Cuenta;
        parte.Lado = lineaDebito ? clase : 1 - clase;
        if (p.millionths() == Cien) {
            parte.Importe = base;
        } else {
            total[clase] += p.millionths();
            const Currency truncada = centavosTruncados(base, p);
            parte.Importe = total[clase] == Cien ? base - dado[clase] : truncada;
            dado[clase] += truncada;
        }
        partes.push_back(std::move(parte));
    }
    return partes;
}

std::vector<ParteDestino> RepartirDestino(Currency base, Currency baseOtra, int lado, const std::vector<FilaDestino>& filas) {
    std::vector<ParteDestino> partes = RepartirDestino(base, lado, filas);
    const std::vector<ParteDestino> otras = RepartirDestino(baseOtra, lado, filas);
    for (std::size_t i = 0; i < partes.size(); ++i) partes[i].Otra = otras[i].Importe;
    return partes;
}

CuentaPlan LeerCuentaPlan(db::Database& db, const std::string& tablaPlan, const std::string& cuenta) {
    auto& st = db.cached("SELECT CtaCte, Auxiliar, Costo_Ingreso, Costo_Egreso, Flujo_de_Efectivo, Costo, Activo_Fijo "
                         "FROM " + db::quoteName(tablaPlan) + " WHERE Cuenta = ?");
    st.bind(1, Value(cuenta));
    CuentaPlan p;
    if (!st.step()) {
        st.reset();
        return p;
    }
    auto bandera = [&](int i) { return !st.isNull(i) && st.columnInt(i) != 0; };
    p.existe = true;
    p.auxiliar = bandera(0) || bandera(1);
    p.soloAuxiliar = bandera(1);
    p.grupo = bandera(2) || bandera(3);
    p.flujo = bandera(4);
    p.costo = bandera(5);
    p.activo = bandera(6);
    st.reset();
    return p;
}

std::vector<FilaDestino> LeerDestinos(db::Database& db, const std::string& tablaDestinos, const std::string& cuenta) {
    auto& st = db.cached("SELECT Cuenta, Debe, Haber FROM " + db::quoteName(tablaDestinos) +
                         " WHERE Cuenta_Generadora = ? ORDER BY IdReg");
    st.bind(1, Value(cuenta));
    std::vector<FilaDestino> r;
    while (st.step())
        r.push_back({st.isNull(0) ? std::string() : st.columnText(0), st.isNull(1) ? 0.0 : st.columnDouble(1),
                     st.isNull(2) ? 0.0 : st.columnDouble(2)});
    st.reset();
    return r;
}

// ------------------------------------------------------------------------------ ExpansorDestinos

namespace {

bool empieza(std::string_view s, std::string_view prefijo) { return s.substr(0, prefijo.size()) == prefijo; }

std::string blancos(std::size_t n) { return std::string(n, ' '); }


} // namespace

ExpansorDestinos::ExpansorDestinos(ContextoAsientos c) : c_(std::move(c)) {
    for (const std::string* t : {&c_.tablaMes, &c_.tablaPlan, &c_.tablaDestinos})
        if (!db::isValidName(*t)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + *t);
}

bool ExpansorDestinos::Genera(const LineaDiario& cabeza) {
    return !empieza(cabeza.Cuenta, "33") && !empieza(cabeza.Cuenta, "34") && cabeza.Tipo != "900";
}

const CuentaPlan& ExpansorDestinos::cuenta(const std::string& c) {
    auto it = plan_.find(c);
    if (it == plan_.end()) it = plan_.emplace(c, LeerCuentaPlan(*c_.db, c_.tablaPlan, c)).first;
    return it->second;
}

const std::vector<FilaDestino>& ExpansorDestinos::destinos(const std::string& c) {
    auto it = destinos_.find(c);
    if (it == destinos_.end()) it = destinos_.emplace(c, LeerDestinos(*c_.db, c_.tablaDestinos, c)).first;
    return it->second;
}

int ExpansorDestinos::Expandir(const LineaDiario& cabeza, const Orden& orden, const Sumidero& sumidero) {
    return Expandir(cabeza, OrdenNivel([&orden](int) { return orden(); }), sumidero);
}

int ExpansorDestinos::Expandir(const LineaDiario& cabeza, const OrdenNivel& orden, const Sumidero& sumidero) {
    int escritas = 0;
    if (!Genera(cabeza)) return escritas;
    std::vector<std::string> ruta{cabeza.Cuenta};
    // The line is split in both currencies: its amount in the other one as it stores it, so that
    // its automatic lines net to zero in MN and in ME.
    const bool debe = cabeza.partida() == 0;
    const Currency otra = cabeza.Moneda == "N" ? (debe ? cabeza.DebeME : cabeza.HaberME)
                                               : (debe ? cabeza.DebeMN : cabeza.HaberMN);
    for (const auto& parte : RepartirDestino(cabeza.importe(), otra, cabeza.partida(), destinos(cabeza.Cuenta)))
        generar(cabeza, parte.Cuenta, parte.Importe, parte.Otra, parte.Lado, cabeza.Cuenta, ruta, orden, sumidero,
                escritas);
    return escritas;
}

void ExpansorDestinos::generar(const LineaDiario& h, const std::string& destino, Currency importe, Currency otra,
                               int lado, const std::string& generadora, std::vector<std::string>& ruta,
                               const OrdenNivel& orden, const Sumidero& sumidero, int& escritas) {
    if (std::find_if(ruta.begin(), ruta.end(), [&](const std::string& c) { return text::compareJet(c, destino) == 0; }) !=
        ruta.end()) {
        std::string camino;
        for (const auto& c : ruta) camino += text::trim(c) + " → ";
        throw CicloDestino("Las cuentas de destino forman un ciclo: " + camino + text::trim(destino) +
                           ".\nCorrija las cuentas de destino en el Plan de Cuentas.");
    }
    ruta.push_back(destino);

    const CuentaPlan p = cuenta(destino);
    DatosTransaccion d;
    d.Tipo = h.Tipo;
    d.Numero = h.Numero;
    d.Cuenta = destino;
    d.Auxiliar = !p.existe ? std::string() : p.soloAuxiliar ? h.Auxiliar : blancos(kAnchoAuxiliar);
    d.Centro_de_Costo = blancos(static_cast<std::size_t>(c_.longitudCuenta));
    d.Tipo_Documento = h.Tipo_Documento;
    d.Abreviatura = h.Abreviatura;
    d.Serie_Documento = h.Serie_Documento;
    d.Numero_Documento = h.Numero_Documento;
    d.Fecha_Documento = h.Fecha_Documento.display();
    d.Vencimiento = h.Vencimiento.display();
    (lado == 0 ? d.Debe : d.Haber) = importe;
    d.Tipo_de_Cambio = h.Tipo_de_Cambio;
    d.Moneda = h.Moneda;
    d.Detalle = text::left(h.Detalle, 40);
    d.Cambio = h.Cambio;
    d.Grupo = !p.existe ? std::string() : p.grupo ? h.Grupo : blancos(kAnchoGrupo);
    d.Codigo_Referencia = h.Codigo_Referencia;
    d.Serie_Referencia = h.Serie_Referencia;
    d.Numero_Referencia = h.Numero_Referencia;
    d.Fecha_Referencia = h.Fecha_Referencia.display();
    d.Mes = c_.mes;
    d.ImporteOtro = otra;

    LineaDiario l;
    GrabarTransaccion(l, d, c_.mes);
    // A zero share on the debit side is still a debit line; its share in the other currency stays
    // with it, so that the split still adds up.
    if (lado == 0 && !(importe > Currency())) {
        l.Debe = importe;
        l.DebeMN = l.DebeME = l.Haber = l.HaberMN = l.HaberME = Currency();
        (l.Moneda == "N" ? l.DebeME : l.DebeMN) = otra;
    }
    l.Cobrado = 0;
    l.ORDEN = l.ORDENId = orden(static_cast<int>(ruta.size()) - 1);
    l.Chain = h.Registro;
    l.SubDiario = h.SubDiario;
    l.Fecha_Operacion = h.Fecha_Operacion.isEmptyDate() ? h.Fecha_Documento : h.Fecha_Operacion;
    if (!p.existe) {
        l.Activo = l.Tipo_Activo = l.Numero_Activo = std::string();
    } else if (!p.activo) {
        l.Activo = blancos(5);
        l.Tipo_Activo = blancos(6);
        l.Numero_Activo = blancos(3);
    } else {
        l.Activo = h.Activo;
        l.Tipo_Activo = h.Tipo_Activo == kTipoActivoNinguno ? std::string() : h.Tipo_Activo;
        l.Numero_Activo = h.Numero_Activo;
    }
    if ((empieza(destino, "6") && !empieza(destino, "60") && !empieza(destino, "61")) || empieza(destino, "9"))
        l.Nro_Al = text::trim(generadora);
    l.Fecha = Date::today();
    l.Usuario = c_.usuario;
    l.Registro = InsertarLinea(*c_.db, c_.tablaMes, l);
    ++escritas;
    if (sumidero) sumidero(l);

    for (const auto& parte : RepartirDestino(importe, otra, lado, destinos(destino)))
        generar(h, parte.Cuenta, parte.Importe, parte.Otra, parte.Lado, destino, ruta, orden, sumidero, escritas);
    ruta.pop_back();
}

} // namespace vorlan::asientos
