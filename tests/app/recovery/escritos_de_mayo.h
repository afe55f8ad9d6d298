#pragma once
// Two writes into the posted year that several recovery tests make: a national cent of May whose
// foreign rows hold nothing but are reached by a line, and the context of a voucher copy from
// another file of the company; and June, without lines, recovered alone.
#include <string>

#include <gtest/gtest.h>

#include "ZQ0IMEX/CopiaVouchers.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "fixtures/empresa_contable.h"
#include "recovery/Recuperacion.h"
#include "session/Sesion.h"

namespace vorlan::test {

// 006-000021 of May: 35213 D 0.01 against 1041 at 3.7019, 0.00 in foreign currency. Its account's
// four foreign rows (`filas` counts them) hold nothing but are reached by a line.
inline void CentimoDeMayo(shell::Sesion& s, ui::ScriptedMessages& msgs, const std::string& filas) {
    contable::Asentador a(s);
    a.periodo("05");
    a.dia(10);
    auto centimo = a.linea("35213", "0.01", "0");
    auto contra = a.linea("1041", "0", "0.01");
    centimo.Cambio = contra.Cambio = 3.7019;
    ASSERT_TRUE(a.voucher("006", "000021", {centimo, contra}));
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    ASSERT_EQ(s.BaseEmpresa.scalar(filas)->toInt(), 4);
}

// `n` empty foreign rows of account 35 for auxiliaries no line names ("SINLINEA1000" ...), each a
// copy of one of the cent's rows; of the national rows with `tabla` "Sa2024".
inline void FilasSinLineas(db::Database& b, int n, const std::string& tabla = "Ex2024") {
    const auto modelo = b.scalar("SELECT rowid FROM " + tabla + " WHERE Cuenta LIKE '35%' LIMIT 1");
    ASSERT_TRUE(modelo);
    std::string columnas, valores;
    for (const db::FieldDef& f : b.tableDef(tabla).fields) {
        if (f.counter) continue;
        columnas += (columnas.empty() ? "" : ", ") + db::quoteName(f.name);
        valores += std::string(valores.empty() ? "" : ", ") +
                   (db::text::equalsNoCase(f.name, "Busqueda") ? "Cuenta || ?1"
                    : db::text::equalsNoCase(f.name, "Auxiliar") ? "?1"
                    : f.type == db::FieldType::Currency          ? "0"
                                                                 : db::quoteName(f.name));
    }
    for (int i = 0; i < n; ++i)
        b.execute("INSERT INTO " + tabla + " (" + columnas + ") SELECT " + valores + " FROM " + tabla + " WHERE rowid = ?2",
                  {db::Value("SINLINEA" + std::to_string(1000 + i)), *modelo});
}

// June, a month without lines, opened and recovered alone.
inline void RecuperarJunioSolo(shell::Sesion& s) {
    s.MesProceso = "06";
    shell::InitTableNames(s);
    db::TableDef def = s.BaseSistemaLocal.tableDef("xCtbTra");
    def.name = s.ArchivoTrMes;
    s.BaseEmpresa.createTable(def);
    recovery::Avance silencio;
    const auto r = recovery::RecuperacionSaldos(s, silencio).Ejecutar({false, false});
    ASSERT_TRUE(r.completo) << r.error;
}

// The copy of a month's vouchers from `origen` into the session's company.
inline plugins::imex::Contexto CopiaDelMes(shell::Sesion& s, db::Database& origen, const std::string& mes) {
    plugins::imex::Contexto c;
    c.origen = &origen;
    c.destino = &s.BaseEmpresa;
    c.modelos = &s.BaseSistemaLocal;
    c.ano = "2024";
    c.mes = mes;
    c.LongitudCuenta = s.NivelesCuenta.LongitudCuenta;
    return c;
}
inline plugins::imex::Contexto CopiaDeMayo(shell::Sesion& s, db::Database& origen) { return CopiaDelMes(s, origen, "05"); }

} // namespace vorlan::test
