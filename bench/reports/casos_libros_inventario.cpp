// The inventory-book formats' cases: 3.8 (securities) and 3.9 (intangibles) built into their work
// tables at the year's close, each against one plain read of the rows the builder reads. The
// generated year holds neither securities nor intangibles: the cases add 5,000 securities (each
// in two rows of the document balances, under two accounts 30) and 5,000 intangibles with their
// cost and amortisation rows, and take them out again afterwards.
#include <cstdio>

#include "CasosReporte.h"
#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/Constructores.h"
#include "ZQ0SACTB/UDSaldosCTB.h"

namespace vorlan::bench {

namespace {

// Also the number of report rows Caso demands; at 5,000 the codes run from I0000 to I4999, all of
// one width.
constexpr int kCantidad = 5000;

// The ratio prints as 0.00 when the floor's time is zero, which avoids the division.
void imprimir(const char* que, double t, const char* piso, double p, long long filas) {
    std::printf("   %s: %.3f s; %s (%lld filas): %.3f s; razón %.2f\n", que, t, piso, filas, p, p > 0 ? t / p : 0.0);
}

// The year has to agree with tcAnoPro in Ventana; change both together.
std::string T(const char* prefijo) { return common::NombreTablaAnual(prefijo, "2024"); }

// Every column of the rows of each query, read once; the median of three runs.
double Lectura(db::Database& d, const std::vector<std::string>& consultas, long long& leidas) {
    return mediana([&] {
        // The lambda runs several times, so the count restarts in each run and ends as that of one
        // run, not the sum.
        leidas = 0;
        for (const auto& sql : consultas) {
            auto st = d.prepare(sql);
            while (st.step()) {
                // Fetches each value and drops it, so the floor pays for reading the columns and
                // not just for stepping.
                for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
                ++leidas;
            }
        }
    });
}

// The securities and intangibles of the cases, added in one transaction; taken out when the
// case ends.
class Inventario {
public:
    explicit Inventario(test::recovery::Compania& c) : c_(c) {
        auto& e = c.db();
        // No row is added to this table here, but the 3.8 floor selects from it, so it has to
        // exist. The destructor leaves it in place.
        if (!e.hasTable(T("Au")) &&
            !c.s.GestorBases->CopyStructCTB(c.s.BaseSistemaLocal, e, "xCtbAux", T("Au"), true, 7))
            throw std::runtime_error("no se pudo crear la tabla de auxiliares");
        const plugins::ClaveSaldos clave(7);
        auto tx = e.transaction();
        // ?5 is used twice, as opening debit and as Valor. For i = 0 each row opens with 100, adds
        // 7 in March and takes off 3 in April: 104 at the close.
        auto doc = e.prepare("INSERT INTO " + db::quoteName(T("SN")) +
                             " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Denominacion, Apertura_Debe, "
                             "Marzo_Debe, Abril_Haber, Cantidad, Valor) VALUES (?1, ?2, '01', '', ?3, ?4, '000001', ?5, ?6, "
                             "?7, 10, ?5)");
        auto act = e.prepare("INSERT INTO " + db::quoteName(T("Ac")) +
                             " (Codigo, Tipo, Numero, Nombre, Intangible) VALUES (?1, '000001', '001', ?2, '000001')");
        auto san = e.prepare("INSERT INTO " + db::quoteName(T("AN")) +
                             " (Cuenta, Activo, Tipo, Numero, Busqueda, Apertura_Debe, Apertura_Haber, Junio_Haber) "
                             "VALUES (?1, ?2, '000001', '001', ?3, ?4, ?5, ?6)");
        for (int i = 0; i < kCantidad; ++i) {
            // The first is 20991000000. The destructor finds the rows by the 2099 prefix, so the
            // two must change together.
            const std::string aux = "2099" + std::to_string(1000000 + i);
            const std::string numero = "V" + std::to_string(i);
            for (const char* cuenta : {"30111", "30221"}) {
                doc.reset();
                // The search key is built from the same '01' and empty series that the INSERT
                // writes as literals; a change to one needs the other.
                doc.bindAll({db::Value(cuenta), db::Value(aux), db::Value(numero),
                             db::Value(clave.busquedaDoc(cuenta, aux, "01", "", numero)), db::Value(db::Currency::fromUnits(100 + i)),
                             db::Value(db::Currency::fromUnits(7)), db::Value(db::Currency::fromUnits(3))});
                doc.run();
            }
            char codigo[8];
            std::snprintf(codigo, sizeof codigo, "I%04d", i);
            act.reset();
            act.bindAll({db::Value(codigo), db::Value("INTANGIBLE " + std::to_string(i))});
            act.run();
            for (const char* cuenta : {"34111", "39111"}) {
                // The second digit tells cost from amortisation: 34111 opens with a debit of 1000,
                // 39111 with a credit of 100 and 10 more in June, which leaves 890 net.
                const bool costo = cuenta[1] == '4';
                san.reset();
                san.bindAll({db::Value(cuenta), db::Value(codigo), db::Value(clave.busquedaActivo(cuenta, codigo, "000001", "001")),
                             db::Value(db::Currency::fromUnits(costo ? 1000 : 0)), db::Value(db::Currency::fromUnits(costo ? 0 : 100)),
                             db::Value(db::Currency::fromUnits(costo ? 0 : 10))});
                san.run();
            }
        }
        // SQLite refuses a COMMIT while a write statement is still in progress, so all three are
        // reset first.
        doc.reset();
        act.reset();
        san.reset();
        tx.commit();
    }
    // Rows go by prefix, so the year's own data must not use auxiliaries starting with 2099 or
    // asset codes starting with I. Exceptions are caught and printed because one leaving a
    // destructor would end the program.
    ~Inventario() {
        try {
            auto& e = c_.db();
            auto tx = e.transaction();
            e.execute("DELETE FROM " + db::quoteName(T("SN")) + " WHERE Auxiliar LIKE '2099%'");
            e.execute("DELETE FROM " + db::quoteName(T("Ac")) + " WHERE Codigo LIKE 'I%'");
            e.execute("DELETE FROM " + db::quoteName(T("AN")) + " WHERE Activo LIKE 'I%'");
            tx.commit();
        } catch (const std::exception& ex) {
            std::printf("   no se quitaron los datos del caso: %s\n", ex.what());
        }
    }
    Inventario(const Inventario&) = delete;
    Inventario& operator=(const Inventario&) = delete;

private:
    test::recovery::Compania& c_;
};

// What the options window hands a builder, for the year's close.
struct Ventana {
    explicit Ventana(test::recovery::Compania& c) {
        p.tdb = &c.s.BaseSistemaLocal;
        p.tdbEmpresa = &c.db();
        p.setWorkDatabase(&c.s.BaseTrabajo);
        // The same account length that Inventario gives to ClaveSaldos.
        p.tiLongCta = 7;
        p.tcMesPro = "13";
        p.tcAnoPro = "2024";
        p.tcCia = "Compañía";
        p.tcRUC = "RUC:20100070970";
        p.tpsUserName = "PRUEBA";
        // Takes p, so it comes after the fields above are filled.
        tablas = plugins::libros::InitLegalBookTableNames(p);
        for (auto& t : trabajo) t = gestor.FileTemp(c.s.BaseTrabajo);
    }
    plugins::libros::ContextoLibro contexto() { return {p, gestor, tablas, trabajo}; }
    ~Ventana() {
        // A reserved name may have no table behind it, so each is checked before the drop.
        for (const auto& t : trabajo)
            if (p.tdbWork->hasTable(t)) p.tdbWork->dropTable(t);
    }
    common::ParametrosdeSesion p;
    plugins::Archivodb gestor;
    plugins::libros::TablasLibro tablas;
    std::array<std::string, 9> trabajo;
};

// One case: the builder timed at the year's close, then the plain read of `consultas`.
int Caso(AnioReportes& a, plugins::libros::Preparacion (*construir)(const plugins::libros::ContextoLibro&),
         const std::vector<std::string>& consultas, const char* que, const char* piso) {
    auto& c = a.compania;
    // Built before the timing starts, so the inserts are not measured. Being declared before v, it
    // is destroyed after it: the work tables go first, then the added rows.
    Inventario datos(c);
    Ventana v(c);
    std::int32_t filas = 0;
    // Every run reuses the same nine work table names, so the builder has to cope with tables left
    // by the run before; filas keeps the last run's count.
    const double t = mediana([&] { filas = construir(v.contexto()).registros; });
    long long leidas = 0;
    const double p = Lectura(c.db(), consultas, leidas);
    std::printf("   %d filas del reporte\n", filas);
    imprimir(que, t, piso, p, leidas);
    // Only the row count decides the result; a slow run still passes. Two rows per security or
    // intangible must come out as one report line, hence 5,000 and not 10,000.
    return filas == kCantidad ? 0 : 1;
}

std::string Rango(const char* tabla, const char* prefijo) {
    // Bounds are seven characters wide: prefix 30 gives '30     ' to '3099999'. A space sorts
    // before the digits, so 30111 falls inside, while an unpadded '30' sorts below the lower
    // bound.
    return "SELECT * FROM " + db::quoteName(T(tabla)) + " WHERE Cuenta >= '" + prefijo + "     ' AND Cuenta <= '" +
           prefijo + "99999'";
}

const RegistroCaso registro38("libros_3_8", [](AnioReportes& a) {
    return Caso(a, plugins::libros::PrepararFormato3_8,
                {"SELECT * FROM " + db::quoteName(T("Pl")), "SELECT * FROM " + db::quoteName(T("Au")),
                 "SELECT * FROM " + db::quoteName(T("Sa")), Rango("SN", "30")},
                "formato 3.8 al cierre", "lectura del plan, auxiliares, saldos y documentos 30");
});

// Accounts 34 and 39 are read by separate ranges, which keeps 35 to 38 out of the floor.
const RegistroCaso registro39("libros_3_9", [](AnioReportes& a) {
    return Caso(a, plugins::libros::PrepararFormato3_9,
                {"SELECT * FROM " + db::quoteName(T("Ac")), Rango("AN", "34"), Rango("AN", "39"), Rango("Sa", "34")},
                "formato 3.9 al cierre", "lectura de activos, saldos 34 y 39 y cuentas 34");
});

} // namespace

} // namespace vorlan::bench
