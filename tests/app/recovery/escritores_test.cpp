// The main program's writers of vouchers on the posted company-year, each followed by a full
// recovery that must change no column of any balance row: new lines, lines changed and deleted
// through the voucher window's commands, and vouchers removed.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "asientos/Transaccion.h"
#include "common/CentrosCosto.h"
#include "db/sums.h"
#include "db/text.h"
#include "escritos_de_mayo.h"
#include "fixtures/empresa_contable.h"
#include "fixtures/recuperacion_completa.h"
#include "shell/startup/MotorSaldos.h"
#include "vouchers/AsientosDatos.h"
#include "vouchers/posting/Posteo.h"
#include "vouchertypes/CambiosCodigo.h"

namespace vorlan::test {
namespace {

class Escritores : public EmpresaContable {
protected:
    // The typed line of a voucher of period 05 on an account.
    asientos::LineaDiario linea(const std::string& tipoNumero, const std::string& cuenta) {
        const auto l = asientos::LeerLineas(s.BaseEmpresa, "Tr052024",
                                            " WHERE TipoNumero = '" + tipoNumero + "' AND trim(Cuenta) = '" + cuenta +
                                                "' AND COALESCE(Chain, 0) = 0");
        EXPECT_EQ(l.size(), 1u) << tipoNumero << " " << cuenta;
        return l.empty() ? asientos::LineaDiario{} : l.front();
    }
    void CentimoDeMayo(const std::string& filas) { test::CentimoDeMayo(s, msgs, filas); }
    // A voucher of April of one customer reaching several documents, its lines moved and the
    // voucher renumbered, each followed by a full recovery (below).
    void VoucherDeMuchosDocumentos(int otras, bool indiceAnterior);
};

TEST_F(Escritores, ThePostedYearIsWhatAFullRecoveryBuilds) { EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), ""); }

// New vouchers of every kind the line command posts, then lines changed and deleted in them,
// then vouchers removed, then take-backs of documents' and an asset's movements: after each step
// the recovery changes nothing.
TEST_F(Escritores, LineCommandsAndVoucherRemovalLeaveWhatAFullRecoveryBuilds) {
    contable::Asentador a(s);
    a.periodo("05");
    a.dia(22);
    using V = std::vector<vouchers::EntradaLinea>;
    auto conCentro = [&](vouchers::EntradaLinea e) {
        e.CentroCosto = "0101";
        return e;
    };
    // A budgeted expense; a foreign expense split in thirds; an expense with a cost centre and its
    // class 9/79 pair; a sale on a new document; a fixed asset bought on a new invoice; a part
    // payment of a foreign invoice of before.
    ASSERT_TRUE(a.voucher("006", "000011", V{a.linea("656", "40.00", "0"), a.linea("101", "0", "40.00")}));
    ASSERT_TRUE(a.voucher("006", "000012", V{a.linea("6031", "12.34", "0", "E"), a.linea("1042", "0", "12.34", "E")}));
    ASSERT_TRUE(a.voucher("006", "000013", V{conCentro(a.linea("63111", "50.00", "0")), a.linea("101", "0", "50.00")}));
    ASSERT_TRUE(a.voucher("700", "000011",
                          V{a.documento("1212", "118.00", "0", contable::kCliente, "01", "F001", "00000077"),
                            a.documento("40111", "0", "18.00", contable::kCliente, "01", "F001", "00000077"),
                            a.documento("70121", "0", "100.00", contable::kCliente, "01", "F001", "00000077")}));
    {
        auto activo = a.documento("33611", "300.00", "0", contable::kProveedor, "01", "F001", "00000151");
        activo.Activo = "00002";
        activo.TipoActivo = "000002";
        activo.NumeroActivo = "001";
        ASSERT_TRUE(a.voucher("600", "000011",
                              V{activo, a.documento("4212", "0", "300.00", contable::kProveedor, "01", "F001", "00000151")}));
    }
    // A part payment of a foreign invoice of before: its document's latest movement.
    ASSERT_TRUE(a.voucher("012", "000011",
                          V{a.documento("4212", "100.00", "0", contable::kProveedor, "01", "F003", "00000009", "E"),
                            a.documento("1042", "0", "100.00", contable::kProveedor, "81", "", "00000078", "E")}));
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");

    // Lines changed: the budgeted expense and its counterpart to 55.00, the split foreign expense
    // and its counterpart to 7.77.
    struct Cambio {
        const char* numero;
        const char* cuenta;
        const char* importe;
    };
    for (const Cambio& c : {Cambio{"000011", "656", "55.00"}, Cambio{"000011", "101", "55.00"},
                            Cambio{"000012", "6031", "7.77"}, Cambio{"000012", "1042", "7.77"}}) {
        a.abrir("006", c.numero);
        const auto l = linea(std::string("006") + c.numero, c.cuenta);
        auto e = vouchers::EntradaDesde(l);
        (e.Debe.isZero() ? e.Haber : e.Debe) = *db::Currency::parse(c.importe);
        ASSERT_TRUE(a.modificar(static_cast<std::int32_t>(l.Registro), e)) << msgs.texts().back();
    }
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");

    // A line deleted: the cost-centre expense, whose class 9/79 lines go with it.
    a.abrir("006", "000013");
    ASSERT_TRUE(a.eliminar(static_cast<std::int32_t>(linea("006000013", "63111").Registro))) << msgs.texts().back();
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");

    // Vouchers removed: the split foreign expense, and what is left of the cost-centre one.
    a.eliminarVouchers({"006000012", "006000013"});
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Tr052024 WHERE TipoNumero IN ('006000012', '006000013')")->toInt(), 0);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();

    // The sale's invoice line changed: its document's first movement.
    a.abrir("700", "000011");
    {
        const auto l = linea("700000011", "1212");
        auto e = vouchers::EntradaDesde(l);
        e.Debe = *db::Currency::parse("236.00");
        ASSERT_TRUE(a.modificar(static_cast<std::int32_t>(l.Registro), e)) << msgs.texts().back();
    }
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    // The part payment's line deleted: the foreign invoice's latest movement.
    a.abrir("012", "000011");
    ASSERT_TRUE(a.eliminar(static_cast<std::int32_t>(linea("012000011", "4212").Registro))) << msgs.texts().back();
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    // The asset's purchase removed: the only movement of its document and of its asset.
    a.eliminarVouchers({"600000011"});
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

// A full recovery run in an earlier month (March, with lines up to May): the run drops the balances
// of every period, so it posts the later months' lines again too. Every balance row is then what a
// full recovery of the year builds, every period's stamp says so, and a report of May, whose check
// finds the stamp true, shows the journal's figures.
TEST_F(Escritores, AFullRecoveryInAnEarlierMonthRebuildsTheLaterMonthsToo) {
    s.MesProceso = "03";
    shell::InitTableNames(s);
    recovery::Avance silencio;
    const auto r = recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, false});
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(s.MesProceso, "03");
    const std::string marca = s.BaseEmpresa.scalar("SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'")->toText();
    EXPECT_EQ(marca.substr(0, 5), "11111");
    EXPECT_EQ(plugins::Archivodb().IsOkVerificandoSaldosAnual(s.BaseEmpresa, 5, "2024"), 0);
    EXPECT_GT(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Sa2024 WHERE Abril_Debe <> 0 OR Abril_Haber <> 0")->toInt(), 0);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

// The line move (the window's arrows) and the renumbering ("Cambiar Voucher") name the lines of a
// voucher otherwise without moving an amount: the document rows they reach keep the first and the
// latest movement by voucher and order, and are described again. After each, every column of every
// balance row is what a full recovery builds: a sale and a purchase of March turned upside down, a
// payment of April renumbered, another joined to a voucher of the month.
TEST_F(Escritores, TheLineMoveAndTheRenumberingLeaveWhatAFullRecoveryBuilds) {
    auto registros = [&](const std::string& clave) {
        std::vector<std::int32_t> r;
        auto st = s.BaseEmpresa.prepare("SELECT Registro FROM " + db::quoteName(s.ArchivoTrMes) +
                                        " WHERE TipoNumero = ?1 ORDER BY ORDEN, Registro");
        st.bind(1, db::Value(clave));
        while (st.step()) r.push_back(static_cast<std::int32_t>(st.columnInt(0)));
        return r;
    };
    auto enPeriodo = [&](const char* mes) {
        s.MesProceso = mes;
        shell::InitTableNames(s);
    };
    enPeriodo("03");
    for (const char* clave : {"700000001", "600000001"}) {
        SCOPED_TRACE(clave);
        const auto lineas = registros(clave);
        ASSERT_GE(lineas.size(), 3u);
        std::vector<std::pair<std::int32_t, std::int32_t>> orden;
        for (std::size_t i = 0; i < lineas.size(); ++i)
            orden.emplace_back(lineas[i], static_cast<std::int32_t>(lineas.size() - i));
        vouchers::GrabarOrden(s, orden);
        EXPECT_EQ(registros(clave).front(), lineas.back());
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    }
    enPeriodo("04");
    struct Caso {
        const char *tipo, *numero, *tipoNuevo, *numeroNuevo;
        std::size_t lineas;   // of the new key afterwards
    } casos[] = {{"011", "000001", "011", "000091", 2}, {"011", "000002", "012", "000001", 4}};
    const shell::NombresTablas tablas = shell::nombresTablas("2024", "04");
    // A voucher joins another only without a header row of its own.
    s.BaseEmpresa.execute("DELETE FROM " + db::quoteName(tablas.mTrMes) + " WHERE TipoNumero = '011000002'");
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipoNuevo) + c.numeroNuevo);
        const auto r = vouchertypes::RenumerarVoucher(s.BaseEmpresa, tablas, "2024", "04",
                                                      c.tipo, c.numero, c.tipoNuevo, c.numeroNuevo,
                                                      *shell::CrearMotorSaldos(s));
        ASSERT_EQ(r.estado, vouchertypes::ResultadoRenumerar::Renumerado) << r.mensaje;
        EXPECT_EQ(registros(std::string(c.tipoNuevo) + c.numeroNuevo).size(), c.lineas);
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    }
}

// The same for a voucher of one customer that reaches several documents, in both currencies,
// each shared with vouchers of March and May, and whose lines in those months store the number or
// the auxiliary otherwise than as typed (a blank before the number, the number in small letters
// or filled out with blanks, a blank before the auxiliary): the lines of every stored form of a
// document give its row its first and latest movement, as a full recovery reads them. Two lines
// moved past each other, the whole voucher turned upside down, then the voucher renumbered.
// Three files: the customer with few lines in each month (its lines of a month read once), with
// `otras` more documents of its own in each of the three months (its documents sought by number),
// and the same on the journal's account index of before, on the account and auxiliary alone.
void Escritores::VoucherDeMuchosDocumentos(int otras, bool indiceAnterior) {
    contable::Asentador a(s);
    // The customer's other documents of the month, one line each, and the bank's line for them.
    auto otrosDocumentos = [&](const char* tipo, const char* numero) {
        std::vector<vouchers::EntradaLinea> v;
        for (int k = 1; k <= otras; ++k)
            v.push_back(a.documento("1212", "1.00", "0", contable::kCliente, "01", "F009", "R" + std::to_string(1000 + k)));
        const std::string total = std::to_string(otras) + ".00";
        v.push_back(a.linea("1041", "0", total.c_str()));
        return otras == 0 || a.voucher(tipo, numero, v);
    };
    a.periodo("03");
    a.dia(7);
    ASSERT_TRUE(a.voucher("700", "000010", {a.documento("1212", "500.00", "0", contable::kCliente, "01", "F001", "00000062"),
                                            a.linea("70121", "0", "500.00")}));
    ASSERT_TRUE(otrosDocumentos("700", "000011"));
    a.periodo("04");
    a.dia(16);
    ASSERT_TRUE(a.voucher("011", "000060",
                          {a.documento("1212", "0", "100.00", contable::kCliente, "01", "F001", "00000001"),
                           a.documento("1212", "0", "100.00", contable::kCliente, "01", "F002", "00000001"),
                           a.documento("1212", "0", "200.00", contable::kCliente, "01", "F001", "00000062"),
                           a.documento("1212", "0", "50.00", contable::kCliente, "01", "F001", "AB-63"),
                           a.linea("1041", "450.00", "0"),
                           a.documento("1212", "300.00", "0", contable::kCliente, "01", "F001", "00000063", "E"),
                           a.linea("1042", "0", "300.00", "E")}));
    ASSERT_TRUE(otrosDocumentos("700", "000012"));
    a.periodo("05");
    a.dia(10);
    ASSERT_TRUE(a.voucher("011", "000061",
                          {a.documento("1212", "0", "100.00", contable::kCliente, "01", "F001", "00000063", "E"),
                           a.linea("1042", "100.00", "0", "E"),
                           a.documento("1212", "0", "25.00", contable::kCliente, "01", "F001", "AB-63"),
                           a.documento("1212", "0", "100.00", contable::kCliente, "01", "F001", "00000062"),
                           a.linea("1041", "125.00", "0")}));
    ASSERT_TRUE(otrosDocumentos("700", "000013"));
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    if (indiceAnterior) {
        const db::IndexDef anterior{"CuentaAuxiliar", {{"Cuenta", false}, {"Auxiliar", false}}, false, false};
        for (int k = 1; k <= 14; ++k) {
            const std::string tr = "Tr" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "2024";
            if (!s.BaseEmpresa.hasTable(tr)) continue;
            s.BaseEmpresa.dropIndex(tr, anterior);
            s.BaseEmpresa.createIndex(tr, anterior);
        }
    }
    // Forms the engine reads as the typed ones (a recovery writes its lines back trimmed).
    s.BaseEmpresa.execute("UPDATE Tr032024 SET Numero_Documento = ' 00000062' WHERE TipoNumero = '700000010' AND Cuenta = '1212'");
    s.BaseEmpresa.execute("UPDATE Tr052024 SET Numero_Documento = 'ab-63   ' WHERE Numero_Documento = 'AB-63'");
    s.BaseEmpresa.execute("UPDATE Tr052024 SET Numero_Documento = '00000062    ', Auxiliar = ' ' || Auxiliar "
                          "WHERE TipoNumero = '011000061' AND Numero_Documento = '00000062'");
    const std::string sn = db::quoteName(s.ArchivosEmpresa[shell::tabla::SN]);
    for (const char* numero : {"00000062", "AB-63"})
        ASSERT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + sn + " WHERE Numero = ?1", {db::Value(numero)})->toInt(), 1)
            << numero;   // one row for every stored form of the number

    s.MesProceso = "04";
    shell::InitTableNames(s);
    std::vector<std::int32_t> lineas;
    {
        auto st = s.BaseEmpresa.prepare("SELECT Registro FROM Tr042024 WHERE TipoNumero = '011000060' ORDER BY ORDEN, Registro");
        while (st.step()) lineas.push_back(static_cast<std::int32_t>(st.columnInt(0)));
    }
    ASSERT_EQ(lineas.size(), 7u);
    // The third line one up (the press of a key), then every line in the reverse order.
    vouchers::GrabarOrden(s, {{lineas[2], 2}, {lineas[1], 3}});
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    std::vector<std::pair<std::int32_t, std::int32_t>> orden;
    for (std::size_t i = 0; i < lineas.size(); ++i) orden.emplace_back(lineas[i], static_cast<std::int32_t>(lineas.size() - i));
    vouchers::GrabarOrden(s, orden);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    const auto r = vouchertypes::RenumerarVoucher(s.BaseEmpresa, shell::nombresTablas("2024", "04"), "2024", "04", "011",
                                                  "000060", "012", "000061", *shell::CrearMotorSaldos(s));
    ASSERT_EQ(r.estado, vouchertypes::ResultadoRenumerar::Renumerado) << r.mensaje;
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

TEST_F(Escritores, TheLineMoveAndTheRenumberingOfAVoucherOfManyDocumentsLeaveWhatAFullRecoveryBuilds) {
    VoucherDeMuchosDocumentos(0, false);
}
TEST_F(Escritores, TheLineMoveAndTheRenumberingOfAVoucherOfManyDocumentsOfACustomerOfManyLinesLeaveWhatAFullRecoveryBuilds) {
    VoucherDeMuchosDocumentos(100, false);
}
TEST_F(Escritores, TheLineMoveAndTheRenumberingOfAVoucherOfManyDocumentsOnTheAccountIndexOfBeforeLeaveWhatAFullRecoveryBuilds) {
    VoucherDeMuchosDocumentos(100, true);
}

// A voucher joined to another of April by the renumbering: the joined voucher's lines are numbered
// 1..n in their order, ties by record, so the target's invoice line moves from order 2 to 3. The
// joined voucher reaches no document: the invoice's row is described again because the target's
// own rows are noted, and names the line as it now stands, as a full recovery writes it.
TEST_F(Escritores, AJoinNumbersTheLinesAndDescribesAgainTheTargetVouchersRows) {
    s.MesProceso = "04";
    shell::InitTableNames(s);
    contable::Asentador a(s);
    a.periodo("04");
    a.dia(20);
    ASSERT_TRUE(a.voucher("012", "000050", {a.linea("1041", "10.00", "0"),
                                            a.documento("4212", "0", "10.00", contable::kProveedor, "01", "F001", "00000501")}));
    ASSERT_TRUE(a.voucher("011", "000050", {a.linea("1041", "5.00", "0"), a.linea("70121", "0", "5.00")}));
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    const shell::NombresTablas tablas = shell::nombresTablas("2024", "04");
    s.BaseEmpresa.execute("DELETE FROM " + db::quoteName(tablas.mTrMes) + " WHERE TipoNumero = '011000050'");
    const auto orden = [&] {
        std::vector<std::pair<int, int>> r;   // (ORDEN, ORDENId) by record
        auto st = s.BaseEmpresa.prepare("SELECT ORDEN, ORDENId FROM Tr042024 WHERE TipoNumero = '012000050' ORDER BY Registro");
        while (st.step()) r.emplace_back(static_cast<int>(st.columnInt(0)), static_cast<int>(st.columnInt(1)));
        return r;
    };
    ASSERT_EQ(orden(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
    const auto r = vouchertypes::RenumerarVoucher(s.BaseEmpresa, tablas, "2024", "04", "011", "000050", "012", "000050",
                                                  *shell::CrearMotorSaldos(s));
    ASSERT_EQ(r.estado, vouchertypes::ResultadoRenumerar::Renumerado) << r.mensaje;
    EXPECT_EQ(orden(), (std::vector<std::pair<int, int>>{{1, 1}, {3, 3}, {2, 2}, {4, 4}}));
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

// A recovery of one period keeps the rows a line of another period reaches whatever their
// amounts, as a full recovery builds them: a national cent of April at 3.7019 is 0.00 in foreign
// currency, and its foreign rows stay after a recovery of May alone.
TEST_F(Escritores, ARecoveryOfOnePeriodKeepsTheRowsOtherPeriodsReach) {
    const std::string filas = "SELECT COUNT(*) FROM Ex2024 WHERE Cuenta LIKE '35%'";
    ASSERT_NO_FATAL_FAILURE(CentimoDeMayo(filas));
    ASSERT_NO_FATAL_FAILURE(RecuperarJunioSolo(s));
    EXPECT_EQ(s.BaseEmpresa.scalar(filas)->toInt(), 4);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s, {"Tr062024"}), "");   // made above without kept sums
}

// The same with many rows left empty that no line reaches (as removals leave them): the rows
// April's cent reaches stay, the others go. With fewer empty rows than the other months have
// lines, the recovery reads those lines once for the rows it looks for; with several times more,
// it hands every line to the engine once and deletes the rows none reaches together.
class EscritoresFilasVacias : public Escritores, public ::testing::WithParamInterface<int> {};

// The lines of every month but June.
std::int64_t LineasFueraDeJunio(db::Database& b) {
    std::int64_t n = 0;
    for (int k = 1; k <= 14; ++k) {
        const std::string tr = "Tr" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "2024";
        if (k != 6 && b.hasTable(tr)) n += b.scalar("SELECT COUNT(*) FROM " + tr)->toInt();
    }
    return n;
}

TEST_P(EscritoresFilasVacias, ARecoveryOfOnePeriodWithManyEmptyRowsKeepsTheRowsOtherPeriodsReach) {
    const std::string filas = "SELECT COUNT(*) FROM Ex2024 WHERE Cuenta LIKE '35%'";
    ASSERT_NO_FATAL_FAILURE(CentimoDeMayo(filas));
    const int vacias = GetParam();
    ASSERT_NO_FATAL_FAILURE(FilasSinLineas(s.BaseEmpresa, vacias));
    ASSERT_EQ(s.BaseEmpresa.scalar(filas)->toInt(), 4 + vacias);
    const std::int64_t otrasLineas = LineasFueraDeJunio(s.BaseEmpresa);
    ASSERT_GT(otrasLineas, 0);
    // Each case is on its side of the other months' lines.
    ASSERT_EQ(vacias > 5 * otrasLineas, vacias > 100) << otrasLineas << " lines in the other months";
    ASSERT_NO_FATAL_FAILURE(RecuperarJunioSolo(s));
    EXPECT_EQ(s.BaseEmpresa.scalar(filas)->toInt(), 4);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s, {"Tr062024"}), "");
}

INSTANTIATE_TEST_SUITE_P(FewerOrMoreThanTheLines, EscritoresFilasVacias, ::testing::Values(60, 600));

// The same beside fewer empty rows than the lines, the cent's levels holding something (a foreign
// amount of May on 35211): the row of 35213 alone is looked for, at the line's own account.
TEST_F(Escritores, ARecoveryOfOnePeriodWithEmptyRowsKeepsTheRowOfTheLinesOwnAccountBesideItsLevels) {
    const std::string filas = "SELECT COUNT(*) FROM Ex2024 WHERE Cuenta LIKE '35%'";
    ASSERT_NO_FATAL_FAILURE(CentimoDeMayo(filas));
    {
        contable::Asentador a(s);
        a.periodo("05");
        a.dia(11);
        ASSERT_TRUE(a.voucher("006", "000023", {a.linea("35211", "37.02", "0"), a.linea("1041", "0", "37.02")}));
        ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    }
    ASSERT_EQ(s.BaseEmpresa.scalar(filas)->toInt(), 5);
    ASSERT_NO_FATAL_FAILURE(FilasSinLineas(s.BaseEmpresa, 60));
    ASSERT_NO_FATAL_FAILURE(RecuperarJunioSolo(s));
    EXPECT_EQ(s.BaseEmpresa.scalar(filas)->toInt(), 5);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s, {"Tr062024"}), "");
}

// Empty rows in the national table, which the recovery reads first, two and a half times the
// other months' lines or three times and a tenth: short of the switch, the empty rows read while
// the rows that hold something are counted are looked for like the others; past it, every row
// that holds something stays.
class EscritoresJuntoAlCambio : public Escritores, public ::testing::WithParamInterface<int> {};

TEST_P(EscritoresJuntoAlCambio, ARecoveryOfOnePeriodBesideTheSwitchDropsEveryEmptyRowOfTheNationalTable) {
    const std::string sinLinea = "SELECT COUNT(*) FROM Sa2024 WHERE Auxiliar LIKE 'SINLINEA%'";
    ASSERT_NO_FATAL_FAILURE(CentimoDeMayo("SELECT COUNT(*) FROM Ex2024 WHERE Cuenta LIKE '35%'"));
    const std::int64_t otrasLineas = LineasFueraDeJunio(s.BaseEmpresa);
    ASSERT_GT(otrasLineas, 0);
    const int vacias = static_cast<int>(otrasLineas * GetParam() / 10);
    ASSERT_NO_FATAL_FAILURE(FilasSinLineas(s.BaseEmpresa, vacias, "Sa2024"));
    ASSERT_EQ(s.BaseEmpresa.scalar(sinLinea)->toInt(), vacias);
    ASSERT_NO_FATAL_FAILURE(RecuperarJunioSolo(s));
    EXPECT_EQ(s.BaseEmpresa.scalar(sinLinea)->toInt(), 0);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s, {"Tr062024"}), "");
}

INSTANTIATE_TEST_SUITE_P(ShortOfOrPastIt, EscritoresJuntoAlCambio, ::testing::Values(25, 31));

// One auxiliary under two spellings (the key of a balance row is blind to case), posted in either
// order into April and January: the account rows are spelt as a full recovery spells them, column
// for column. The voucher window stores a code the master holds as the master holds it; one the
// master lacks is stored as typed, and its rows take the spelling that comes first byte for byte.
TEST_F(Escritores, ACodeUnderTwoSpellingsKeysItsRowsAsARecoveryDoes) {
    s.BaseEmpresa.execute("UPDATE xCtbCierres SET Enero = 0");
    const std::string au = db::quoteName(s.ArchivosEmpresa[shell::tabla::Au]);
    struct Caso {
        const char* primero;   // posted first, in April
        const char* segundo;   // then in January
        const char* maestro;   // the master's code, when it holds one
        const char* numero;
    } casos[] = {{"c0001x", "C0001X", nullptr, "000051"},
                 {"D0002Y", "d0002y", nullptr, "000052"},
                 {"e0003z", "E0003Z", "E0003Z", "000053"},
                 {"F0004W", "f0004w", "f0004W", "000054"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.primero);
        if (c.maestro)
            s.BaseEmpresa.execute("INSERT INTO " + au + " (Auxiliar, Nombre, Tipo_Documento, RUC) VALUES (?1, 'Dos grafías', '6', '')",
                                  {db::Value(c.maestro)});
        contable::Asentador a(s);
        a.periodo("04");
        a.dia(12);
        ASSERT_TRUE(a.voucher("011", c.numero, {a.documento("1212", "200.00", "0", c.primero, "01", "F001", "00000701"),
                                               a.linea("1041", "0", "200.00")}))
            << msgs.texts().back();
        a.periodo("02");
        a.dia(12);
        ASSERT_TRUE(a.voucher("011", c.numero, {a.documento("1212", "0", "100.00", c.segundo, "01", "F001", "00000701"),
                                               a.linea("1041", "100.00", "0")}))
            << msgs.texts().back();
        if (c.maestro) {
            for (const char* tr : {"Tr042024", "Tr022024"})
                EXPECT_EQ(s.BaseEmpresa
                              .scalar(std::string("SELECT COUNT(*) FROM ") + tr +
                                          " WHERE Tipo = '011' AND Numero = ?1 AND Auxiliar = ?2 COLLATE BINARY",
                                      {db::Value(c.numero), db::Value(db::text::padRight(c.maestro, 11))})
                              ->toInt(),
                          1)
                    << tr;
        }
        a.periodo("05");
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    }
}

// The check after a writer: a month of a file that keeps the sums of its cost-centre lines and
// has them no more (a writer that dropped its triggers) is a difference, but for a month the test
// itself left so.
TEST_F(Escritores, AMonthWhoseSumsAreNoLongerKeptFailsTheCheckAfterAWriter) {
    ASSERT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    db::DropKeptSums(s.BaseEmpresa, "Tr052024");
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "Tr052024: sin sumas mantenidas\n");
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s, {"Tr052024"}), "");
}

// The sums of the cost-centre lines the file keeps follow the voucher window's writers: a line
// with a cost centre typed, changed to another centre and amount, and deleted with its voucher.
// The pair read from them is the pair read from the lines (the triggers dropped), and keeping
// them again rebuilds them from the lines.
TEST_F(Escritores, TheKeptCostCentreSumsFollowEveryWriterAndGiveThePairTheLinesGive) {
    ASSERT_EQ(DiferenciasSumasCentroCosto(s.BaseEmpresa, "2024"), "");   // every month table keeps them
    const auto par = [&](bool extranjera) {
        return common::ParCentroCosto(s.BaseEmpresa, "2024", extranjera, s.NivelesCuenta.LongitudCuenta,
                                      s.NivelesCuenta.Niveles, 14);
    };
    contable::Asentador a(s);
    a.periodo("05");
    a.dia(22);
    auto conCentro = [&](vouchers::EntradaLinea e, const char* centro) {
        e.CentroCosto = centro;
        return e;
    };
    using V = std::vector<vouchers::EntradaLinea>;
    const auto antes = par(false)[4]["0101"];
    ASSERT_TRUE(a.voucher("006", "000031", V{conCentro(a.linea("63111", "50.00", "0"), "0101"),
                                             conCentro(a.linea("63111", "0", "20.00", "E"), "0101"),
                                             a.linea("101", "0", "50.00"), a.linea("1042", "20.00", "0", "E")}));
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(DiferenciasSumasCentroCosto(s.BaseEmpresa, "2024"), "");
    // The debit of 50.00 in May's pair of 0101; the foreign credit at the day's rate beside it.
    const auto despues = par(false)[4]["0101"];
    EXPECT_EQ(despues.first - antes.first, db::Currency::fromUnits(50));
    EXPECT_GT(despues.second - antes.second, db::Currency::fromUnits(20));

    a.abrir("006", "000031");
    const auto lineas = asientos::LeerLineas(s.BaseEmpresa, "Tr052024",
                                             " WHERE TipoNumero = '006000031' AND trim(Cuenta) = '63111' ORDER BY Registro");
    ASSERT_EQ(lineas.size(), 2u);
    auto e = vouchers::EntradaDesde(lineas.front());
    e.CentroCosto = "0102";
    e.Debe = *db::Currency::parse("75.00");
    ASSERT_TRUE(a.modificar(static_cast<std::int32_t>(lineas.front().Registro), e)) << msgs.texts().back();
    EXPECT_EQ(DiferenciasSumasCentroCosto(s.BaseEmpresa, "2024"), "");

    // With the triggers gone the lines are read: the same pair, in both currencies.
    const auto conSumas = std::make_pair(par(false), par(true));
    ASSERT_TRUE(common::ParCentroCostoMantenido(s.BaseEmpresa, "Tr052024"));
    db::DropKeptSums(s.BaseEmpresa, "Tr052024");
    EXPECT_FALSE(common::ParCentroCostoMantenido(s.BaseEmpresa, "Tr052024"));
    EXPECT_EQ(par(false), conSumas.first);
    EXPECT_EQ(par(true), conSumas.second);
    // Lines written meanwhile are summed again when the sums are kept again.
    const std::string cambiada = " WHERE TipoNumero = '006000031' AND trim(Centro_de_Costo) = '0102'";
    ASSERT_EQ(s.BaseEmpresa.execute("UPDATE Tr052024 SET DebeMN = DebeMN + 10000" + cambiada), 1);
    common::MantenerParCentroCosto(s.BaseEmpresa, "2024");
    EXPECT_EQ(DiferenciasSumasCentroCosto(s.BaseEmpresa, "2024"), "");
    EXPECT_EQ(par(false)[4].at("0102").first, conSumas.first[4].at("0102").first + db::Currency::fromUnits(1));
    ASSERT_EQ(s.BaseEmpresa.execute("UPDATE Tr052024 SET DebeMN = DebeMN - 10000" + cambiada), 1);
    EXPECT_EQ(par(false), conSumas.first);

    a.eliminarVouchers({"006000031"});
    EXPECT_EQ(DiferenciasSumasCentroCosto(s.BaseEmpresa, "2024"), "");
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

// A line with a cost centre posted while its account takes one, then the account's flag cleared
// (as the chart window writes it) and a full recovery, which posts no cost centre for the account
// any more: the statements' account rows of the cost centre's and the transfer account's levels,
// the pair taken out, are the journal's own figures, and a further recovery changes nothing.
// A tool that writes the file on a connection of its own without recursive triggers (Python's
// sqlite3, the sqlite3 shell) replaces a cost-centre line with itself: the row the REPLACE takes
// out runs no trigger, so the centre's kept sums count the line twice, and stay so after the
// next opening. A full recovery puts every month's sums back as its lines give them.
TEST_F(Escritores, AFullRecoveryRepairsTheKeptCostCentreSumsAnOutsideWriterBroke) {
    ASSERT_EQ(DiferenciasSumasCentroCosto(s.BaseEmpresa, "2024"), "");
    std::string tabla;
    std::optional<db::Value> registro;
    for (int k = 1; k <= 14 && !registro; ++k) {
        tabla = "Tr" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "2024";
        if (s.BaseEmpresa.hasTable(tabla))
            registro = s.BaseEmpresa.scalar("SELECT Registro FROM " + tabla + " WHERE trim(Centro_de_Costo) <> '' LIMIT 1");
    }
    ASSERT_TRUE(registro) << "no cost-centre line in the posted year";
    {
        sqlite3* fuera = nullptr;
        ASSERT_EQ(sqlite3_open_v2(s.BaseEmpresa.path().string().c_str(), &fuera, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        db::registerFunctions(fuera);   // the collation its triggers compare with, nothing else
        const std::string reemplazo = "INSERT OR REPLACE INTO " + tabla + " SELECT * FROM " + tabla +
                                      " WHERE Registro = " + std::to_string(registro->toInt());
        char* error = nullptr;
        const int rc = sqlite3_exec(fuera, reemplazo.c_str(), nullptr, nullptr, &error);
        const std::string texto = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(fuera);
        ASSERT_EQ(rc, SQLITE_OK) << texto;
    }
    ASSERT_NE(DiferenciasSumasCentroCosto(s.BaseEmpresa, "2024"), "");
    common::MantenerParCentroCosto(s.BaseEmpresa, "2024");   // what an opening does
    ASSERT_NE(DiferenciasSumasCentroCosto(s.BaseEmpresa, "2024"), "");
    CambiosDeUnaRecuperacionCompleta(s);
    EXPECT_EQ(DiferenciasSumasCentroCosto(s.BaseEmpresa, "2024"), "");
}

TEST_F(Escritores, AnAccountWhoseCostCentreFlagIsClearedAfterPostingLeavesTheStatementsTheJournalsFigures) {
    db::Database& b = s.BaseEmpresa;
    b.execute("UPDATE Pl2024 SET Costo = 1 WHERE Cuenta = '6211'");
    contable::Asentador a(s);
    a.periodo("05");
    a.dia(22);
    auto gasto = a.linea("6211", "100.00", "0");
    gasto.CentroCosto = "941";
    ASSERT_TRUE(a.voucher("006", "000041", {gasto, a.linea("101", "0", "100.00")}));
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();

    // Each account row of the levels of 94 and 79, the pair taken out, against the sums of the
    // journal's lines of the year whose account begins with the row's code.
    const auto comparar = [&](const char* cuando) {
        b.execute("DROP TABLE IF EXISTS temp.Estado");
        b.execute("CREATE TEMP TABLE Estado AS SELECT * FROM Sa2024 WHERE Tipo = '01'");
        common::QuitarParCentroCosto(b, "2024", false, s.NivelesCuenta.LongitudCuenta, s.NivelesCuenta.Niveles, b,
                                     "Estado", 14, common::ParConservado::Ninguno, "temp");
        std::string saldo, lineas;
        for (int p = 1; p <= 14; ++p) {
            saldo += std::string(saldo.empty() ? "" : " + ") + plugins::columnaPeriodo(p, 0) + " - " +
                     plugins::columnaPeriodo(p, 1);
            const std::string tr = "Tr" + std::string(p < 10 ? "0" : "") + std::to_string(p) + "2024";
            if (b.hasTable(tr))
                lineas += std::string(lineas.empty() ? "" : " UNION ALL ") + "SELECT Cuenta, DebeMN, HaberMN FROM " + tr;
        }
        int filas = 0;
        auto st = b.prepare("SELECT trim(e.Cuenta), " + saldo + ", (SELECT COALESCE(SUM(DebeMN - HaberMN), 0) FROM (" +
                            lineas + ") WHERE trim(Cuenta) LIKE trim(e.Cuenta) || '%') FROM temp.Estado AS e "
                            "WHERE trim(e.Cuenta) IN ('94', '941', '79', '791')");
        while (st.step()) {
            EXPECT_EQ(st.columnCurrency(1).toPlain(2), st.columnCurrency(2).toPlain(2)) << cuando << " " << st.columnText(0);
            ++filas;
        }
        EXPECT_EQ(filas, 4) << cuando;
        b.execute("DROP TABLE temp.Estado");
    };
    comparar("posted");
    b.execute("UPDATE Pl2024 SET Costo = 0 WHERE Cuenta = '6211'");
    recovery::Avance callado;
    s.MesProceso = "05";
    shell::InitTableNames(s);
    const auto r = recovery::RecuperacionSaldos(s, callado).Ejecutar({true, false});
    ASSERT_TRUE(r.completo) << r.error;
    comparar("the flag cleared and the year recovered");
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

} // namespace
} // namespace vorlan::test
