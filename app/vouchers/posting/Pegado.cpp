/*
 * Moves vouchers between months through the list clipboard, with a separate session for each side.
 * PegarVouchers groups the copied lines by voucher key, fills the header of the caller's Posteo
 * and hands the lines one by one to AgregarLineaAsiento, which stores, posts and expands them.
 * BorrarVouchersCortados builds a second session for the source company and month and deletes
 * there with a balance engine of its own. The paste has to succeed before the cut is removed,
 * since nothing here puts a deleted source voucher back.
 */
#include "Pegado.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "db/text.h"
#include "database/TablasEmpresa.h"
#include "asientos/Transaccion.h"
#include "startup/Meses.h"
#include "vouchers/AsientosDatos.h"
#include "vouchers/Numeracion.h"

#include "asientos/LineaDiario.h"
#include "asientos/Numeracion.h"

namespace vorlan::vouchers {

using asientos::LineaDiario;
using asientos::SiguienteNumero;

namespace text = db::text;

std::vector<VoucherPegado> PegarVouchers(Posteo& p, const std::vector<LineaDiario>& lineas) {
    auto& s = p.sesion();
    // The vouchers in key order, each with its own lines in their order.
    std::map<std::string, std::vector<const LineaDiario*>> vouchers;
    for (const auto& l : lineas) vouchers[l.TipoNumero].push_back(&l);
    const auto limites = asientos::LimitesPeriodo(s.MesProceso, s.AnoProceso);
    const auto fechaNueva = db::Date::parse(FechaNuevoVoucher(s.FechaTrabajo, s.MesProceso, s.AnoProceso));
    std::vector<VoucherPegado> r;
    for (auto& [clave, propias] : vouchers) {
        if (clave.size() < 3) throw std::runtime_error("El voucher '" + clave + "' del portapapeles no tiene tipo.");
        std::stable_sort(propias.begin(), propias.end(),
                         [](const LineaDiario* a, const LineaDiario* b) { return a->ORDEN < b->ORDEN; });
        const std::string tipo = clave.substr(0, 3);
        // The key "101000005" splits into type "101" and number "000005". A key shorter than nine
        // characters leaves the number empty, which sends the voucher to SiguienteNumero.
        const std::string numero = clave.size() >= 9 ? clave.substr(clave.size() - 6) : std::string();
        const bool libre =
            numero.size() == 6 &&
            !p.base().scalar("SELECT 1 FROM " + db::quoteName(p.tablaMes()) + " WHERE TipoNumero = ? LIMIT 1",
                             {db::Value(tipo + numero)});
        // The header has to be complete before the first AgregarLineaAsiento, which takes type,
        // number, date and sub-journal from it.
        p.cabecera.Tipo = tipo;
        p.cabecera.Numero = libre ? numero : SiguienteNumero(p.base(), p.tablaMes(), tipo);
        const db::Date fecha = propias.front()->Fecha_Operacion;
        const bool enPeriodo = limites && !fecha.isEmptyDate() && !(fecha < limites->first) && !(limites->second < fecha);
        // Both ends of the period count as inside. If no date can be proposed either, the header
        // date stays empty and GrabarLinea falls back on the document date of each line.
        p.cabecera.Fecha = enPeriodo ? fecha : fechaNueva.value_or(db::Date());
        p.cabecera.SubDiario = propias.front()->SubDiario;
        bool escrita = false;
        for (const LineaDiario* l : propias) {
            if (l->Chain != 0) continue;   // the automatic lines come from this chart's destination rows
            EntradaLinea e = EntradaDesde(*l);
            p.AgregarLineaAsiento(e);
            escrita = true;
        }
        // A voucher made up of generated lines alone writes nothing, so it gets no header row and
        // no entry in the result.
        if (!escrita) continue;
        // The voucher's header row, as the line command leaves it for a new voucher.
        p.ActualizacionNoDomiciliados(p.cabecera.tipoNumero(), std::nullopt);
        r.push_back({clave, p.cabecera.tipoNumero()});
    }
    return r;
}

void BorrarVouchersCortados(shell::Sesion& s, const std::filesystem::path& ruta, const std::string& codigoEmpresa,
                            const std::string& tabla, const std::vector<std::string>& claves) {
    // "Tr" + period + year: the month the vouchers were cut from.
    if (tabla.size() != 8 || text::upper(tabla.substr(0, 2)) != "TR")
        throw std::runtime_error("La tabla de origen '" + tabla + "' no es una tabla de asientos de un mes.");
    shell::Sesion f;
    f.ClaveBase = s.ClaveBase;
    f.UsuarioActual = s.UsuarioActual;
    f.CodigoEmpresa = codigoEmpresa;
    // "Tr032024" gives period "03" and year "2024"; the length test above keeps both cuts in
    // range.
    f.MesProceso = tabla.substr(2, 2);
    f.AnoProceso = tabla.substr(4, 4);
    if (!asientos::LimitesPeriodo(f.MesProceso, f.AnoProceso))
        throw std::runtime_error("La tabla de origen '" + tabla + "' no es una tabla de asientos de un mes.");
    {
        // The source company may divide its accounts differently, so its levels are read from the
        // company table instead of being copied from s.
        auto fila = s.BaseSistema.prepare("SELECT Niveles, INiveles, ENiveles FROM " + db::quoteName(s.TablaEmpresas) +
                                          " WHERE Codigo = ?");
        fila.bind(1, db::Value(codigoEmpresa));
        if (!fila.step() || fila.column(0).isNull())
            throw std::runtime_error("No existe la empresa " + codigoEmpresa + " de los vouchers cortados.");
        f.NivelesCuenta = shell::NivelesEmpresa::Desde(text::trim(fila.column(0).toText()),
                                                       text::trim(fila.column(1).toText()),
                                                       text::trim(fila.column(2).toText()));
    }
    db::Database::Options o;
    o.password = s.ClaveBase;
    f.BaseEmpresa = db::Database::open(ruta, o);
    shell::InitTableNames(f);
    // The lock is read before EliminarVouchers runs, so a refusal leaves the source month as it
    // was.
    if (shell::LeerBloqueo(f.BaseEmpresa, f.AnoProceso, f.MesProceso) == 1)
        throw std::runtime_error("El mes de los vouchers cortados está bloqueado: se quedan en su origen.");
    // The engine works on f, not on s, so the balances taken back are those of the source
    // database. Being declared after f, it is also destroyed before it.
    auto saldos = CrearSaldos(f);
    EliminarVouchers(f, *saldos, claves, [&f](const std::string& clave, plugins::UDSaldosCTB& motor) {
        asientos::ActualizarSaldosVoucher(f.BaseEmpresa, f.ArchivoTrMes, clave, motor);
    });
}

} // namespace vorlan::vouchers
