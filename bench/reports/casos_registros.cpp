// The register reports' cases: the DAOT summary of purchases ("06") over periods 01 to 13 and the
// purchases register of the largest month, each against one plain read of the same journal lines,
// each with a fingerprint of the register table it leaves, so that runs of two builds compare.
// The generated year has no purchase vouchers: inside a transaction that is rolled back at the
// end, its invoice vouchers (document type "01") become purchases and the register is configured
// on its accounts, so the year stays as the other cases expect it.
#include <cstdint>
#include <cstdio>

#include "CasosReporte.h"
#include "huella.h"
#include "ZQ0RREGI/Registros.h"
#include "medicion.h"

namespace vorlan::bench {
namespace {

namespace rg = plugins::registros;

constexpr const char* kLineasCompra = "Tipo >= '600' AND Tipo <= '699' AND Tipo <> '670' AND Tipo_Documento = '01'";
constexpr const char* kColumnas =
    "Cuenta, Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, Debe, DebeMN, HaberMN, "
    "DebeME, HaberME, Tipo_de_Cambio, Moneda, Detalle, TipoNumero, Codigo_Referencia, Serie_Referencia, "
    "Numero_Referencia, Fecha_Referencia, Vencimiento, Columna, FDetraccion, NDetraccion, Nro_Al, SubDiario";

void Configurar(test::recovery::Compania& c) {
    for (const char* t : {"TitReporte", "OrdReporte", "CueReporte"})
        if (!c.db().hasTable(t)) c.copiar(t, t);
    c.db().execute("DELETE FROM TitReporte WHERE Codigo = '06'");
    c.db().execute("DELETE FROM OrdReporte WHERE Codigo = '06'");
    c.db().execute("DELETE FROM CueReporte WHERE Codigo = '06'");
    c.db().execute("INSERT INTO TitReporte (Codigo, Orden, Titulo1, Titulo2, Titulo3, Titulo4, Titulo5, Titulo6, Titulo7, "
                   "Titulo8, Titulo9) VALUES ('06', 0, 'B.I.', 'IGV', 'B.I.', 'IGV', 'B.I.', 'IGV', 'No Gravado', 'ISC', 'Otros')");
    c.db().execute("INSERT INTO OrdReporte (Codigo, Documentos, Nombre, Orden, Signo) VALUES ('06', '01', 'Factura', 0, '+')");
    c.db().execute("INSERT INTO CueReporte (Codigo, Cuenta1, Signo1, Cuenta2, Signo2, Cuenta7, Signo7, Orden) "
                   "VALUES ('06', '12', '+', '40', '+', '42', '+', 0)");
    for (int p = 1; p <= 13; ++p)
        c.db().execute("UPDATE " + test::recovery::Compania::tr(p) + " SET Tipo = '600' WHERE Tipo_Documento = '01'");
}

rg::SesionRegistro Sesion(const std::string& mes) { return {"EMPRESA", "RUC:20100070970", "01", mes, "2024", "31-12-2024", "PRUEBA"}; }

void Imprimir(const char* que, double t, double piso, long long lineas, std::int64_t filas, std::uint64_t huella) {
    std::printf("   %s: %.3f s (%lld líneas, %lld filas); lectura simple %.3f s; razón %.2f; huella %016llx\n", que, t,
                lineas, static_cast<long long>(filas), piso, piso > 0 ? t / piso : 0.0,
                static_cast<unsigned long long>(huella));
}

int Registros(AnioReportes& a) {
    auto& c = a.compania;
    auto tx = c.db().transaction();   // rolled back when the case ends
    Configurar(c);
    plugins::Archivodb gestor;
    const std::string tabla = gestor.FileTemp(c.s.BaseTrabajo);
    if (!gestor.CopyStruct(c.s.BaseSistemaLocal, c.s.BaseTrabajo, "xCtbCompras", tabla, false, 12)) return 1;
    const rg::TablasRegistro t{&c.db(), &c.s.BaseTrabajo, tabla};
    int codigo = 0;
    try {
        // The DAOT summary of the year.
        rg::OpcionesRegistro o;
        o.codigo = "06";
        o.daot = true;
        std::int64_t filas = 0;
        const double tDaot = mediana([&] { filas = rg::PreparaRegistroComprasVentas(t, Sesion("13"), o, 9, {}).filas; });
        long long leidas = 0;
        const double piso = LecturaPiso(c, kColumnas, kLineasCompra, leidas);
        Imprimir("DAOT \"06\", periodos 01 a 13", tDaot, piso, leidas, filas, bench::HuellaTabla(c.s.BaseTrabajo, tabla));

        // The largest month's register.
        int mayor = 2;
        long long maximo = -1;
        for (int p = 1; p <= 13; ++p) {
            const auto n = c.db().scalar("SELECT COUNT(*) FROM " + test::recovery::Compania::tr(p) + " WHERE " + kLineasCompra);
            if (n && n->toInt() > maximo) {
                maximo = n->toInt();
                mayor = p;
            }
        }
        char mes[3];
        std::snprintf(mes, sizeof mes, "%02d", mayor);
        o.daot = false;
        o.orden = 1;
        const double tMes = mediana([&] { filas = rg::PreparaRegistroComprasVentas(t, Sesion(mes), o, 9, {}).filas; });
        const std::uint64_t huellaMes = bench::HuellaTabla(c.s.BaseTrabajo, tabla);
        const double pisoMes = mediana([&] {
            auto st = c.db().prepare("SELECT " + std::string(kColumnas) + " FROM " + test::recovery::Compania::tr(mayor) +
                                     " WHERE " + kLineasCompra);
            while (st.step())
                for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
        });
        Imprimir(("registro de compras, periodo " + std::string(mes)).c_str(), tMes, pisoMes, maximo, filas, huellaMes);
    } catch (const std::exception& e) {
        std::printf("   %s\n", e.what());
        codigo = 1;
    }
    c.s.BaseTrabajo.dropTable(tabla);
    return codigo;
}

const RegistroCaso registroRegistros("registros", Registros);

} // namespace
} // namespace vorlan::bench
