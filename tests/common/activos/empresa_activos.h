#pragma once
// A small company-year database for the fixed-asset register: the asset master, the destination
// lines, the chart and the asset balances of 2024 made from the shipped models, with helpers that
// write an asset and its balance cells straight into the tables (account length 7).
#include <string>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/date.h"
#include "db/schemafile.h"
#include "common/nucleo/ZQ0SACTB/empresa_fixture.h"

namespace vorlan::test::activos {

inline constexpr int kLongCta = 7;
inline constexpr const char* kAno = "2024";

inline std::string tabla(const char* prefijo) { return std::string(prefijo) + kAno; }

// The asset account 3351101 whose depreciation goes to 3951101 (credit) against 6811101.
inline constexpr const char* kCuentaActivo = "3351101";
inline constexpr const char* kCuentaDepreciacion = "3951101";

inline void crearTablas(db::Database& db) {
    const std::string dir = std::string(VORLAN_SOURCE_DIR) + "/resources/schema/";
    const auto empresa = db::readSchemaFile(dir + "company.schema");
    const auto saldos = db::readSchemaFile(dir + "balances.schema");
    for (const auto& [modelo, prefijo] : {std::pair{"xCtbAct", "Ac"}, std::pair{"xCtbMPla", "MPl"}, std::pair{"xCtbPla", "Pl"}})
        db.createTable(sactb::dimensionar(sactb::modelo(empresa, modelo), tabla(prefijo), kLongCta));
    for (const char* prefijo : {"AN", "AE"})
        db.createTable(sactb::dimensionar(sactb::modelo(saldos, "xCtbSAct"), tabla(prefijo), kLongCta));
    db.execute("INSERT INTO " + db::quoteName(tabla("MPl")) +
               " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES (?1, '6811101', 100, 0), (?1, ?2, 0, 100)",
               {db::Value(kCuentaActivo), db::Value(kCuentaDepreciacion)});
    db.execute("INSERT INTO " + db::quoteName(tabla("Pl")) + " (Cuenta, Nombre) VALUES (?1, 'Equipos'), (?2, "
               "'Depreciación de equipos')",
               {db::Value(kCuentaActivo), db::Value(kCuentaDepreciacion)});
}

struct Activo {
    std::string codigo, tipo = "000000", numero = "001";
    std::string nombre = "Activo";
    int situacion = 0;
    std::string categoria;
    std::string adquisicion = "2023-06-15";
    std::string inicioUso;   // the start of use (of depreciation); empty: the acquisition's date
    double porcentaje = 10;
};

inline void agregarActivo(db::Database& db, const Activo& a) {
    db.execute("INSERT INTO " + db::quoteName(tabla("Ac")) +
                   " (Codigo, Tipo, Numero, Nombre, Situacion, Categoria, Fecha_de_Adquisicion, FDepreciacion_Inicial, "
                   "Porc_Depreciacion, Cuenta) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?10, ?8, ?9)",
               {db::Value(a.codigo), db::Value(a.tipo), db::Value(a.numero), db::Value(a.nombre), db::Value(a.situacion),
                db::Value(a.categoria), db::Value(*db::Date::parse(a.adquisicion)), db::Value(a.porcentaje),
                db::Value(kCuentaActivo),
                db::Value(*db::Date::parse(a.inicioUso.empty() ? a.adquisicion : a.inicioUso))});
}

// Adds `importe` (whole units) to the column `columna` ("Apertura_Debe", "Marzo_Haber"...) of the
// asset's balance row on `cuenta` in the table AN or AE.
inline void saldo(db::Database& db, const char* prefijo, const std::string& cuenta, const Activo& a,
                  const std::string& columna, long long importe) {
    const std::string t = db::quoteName(tabla(prefijo));
    const std::string clave = plugins::ClaveSaldos(kLongCta).busquedaActivo(cuenta, a.codigo, a.tipo, a.numero);
    const db::Value monto(db::Currency::fromUnits(importe));
    if (!db.scalar("SELECT 1 FROM " + t + " WHERE Busqueda = ?1", {db::Value(clave)}))
        db.execute("INSERT INTO " + t + " (Cuenta, Activo, Tipo, Numero, Busqueda) VALUES (?1, ?2, ?3, ?4, ?5)",
                   {db::Value(cuenta), db::Value(a.codigo), db::Value(a.tipo), db::Value(a.numero), db::Value(clave)});
    db.execute("UPDATE " + t + " SET " + db::quoteName(columna) + " = " + db::quoteName(columna) + " + ?1 WHERE Busqueda = ?2",
               {monto, db::Value(clave)});
}

// An asset of `costo` bought before the year and depreciated by `cuota` a month from January to
// `meses` months, in the national (and, with `tasa` > 0, the foreign) balances.
inline void activoDepreciado(db::Database& db, const Activo& a, long long costo, long long cuota, int meses,
                             long long tasa = 0) {
    static const char* kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio"};
    agregarActivo(db, a);
    for (const char* prefijo : {"AN", "AE"}) {
        const long long div = std::string(prefijo) == "AE" ? tasa : 1;
        if (div == 0) continue;
        saldo(db, prefijo, kCuentaActivo, a, "Apertura_Debe", costo / div);
        for (int m = 0; m < meses; ++m)
            saldo(db, prefijo, kCuentaDepreciacion, a, std::string(kMeses[m]) + "_Haber", cuota / div);
    }
}

} // namespace vorlan::test::activos
