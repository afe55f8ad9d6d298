// The one conversion of a stored journal line for the balance engine, as the recovery's month
// line and the voucher window's journal line both go through it.
#include <gtest/gtest.h>

#include <tuple>

#include "recovery/Recuperacion.h"
#include "asientos/LineaDiario.h"
#include "asientos/Transaccion.h"

using vorlan::db::Currency;
using vorlan::db::Date;
using vorlan::plugins::LineaSaldos;
using vorlan::recovery::LineaMes;
using vorlan::asientos::LineaSaldosDe;
using vorlan::asientos::LineaDiario;
using vorlan::asientos::SaldosDeLinea;

namespace {

Currency cur(const char* s) { return *Currency::parse(s); }

// Every member but the two dates, which each row type gives in its own text form.
auto campos(const LineaSaldos& s) {
    return std::tie(s.Cuenta, s.Auxiliar, s.CC, s.Importe, s.Partida, s.Moneda, s.TipodeCambio, s.TipDoc, s.SerieDoc,
                    s.NumDoc, s.TipoVoucher, s.NumeroVoucher, s.Registro, s.Codigo_Referencia, s.SerieReferencia,
                    s.Numero_Referencia, s.Denominacion, s.Valor, s.Cantidad, s.Intangible, s.Tipo_Accion,
                    s.NPresupuesto, s.Activo, s.Tipo_Activo, s.Numero_Activo, s.Detalle, s.Especial);
}

Date fecha(const std::string& texto) { return Date::parse(texto).value_or(Date::empty()); }

// The same stored line as each row type reads it.
template <class Fila>
void llenar(Fila& l, const char* debe, const char* haber) {
    l.Tipo = "050";
    l.Numero = "000007";
    l.Cuenta = "4212100";
    l.Auxiliar = "20100070970";
    l.Centro_de_Costo = "9410100";
    l.Tipo_Documento = "01";
    l.Serie_Documento = "F001";
    l.Numero_Documento = "123";
    l.Moneda = "E";
    l.Tipo_de_Cambio = 3.712;
    l.Debe = cur(debe);
    l.Haber = cur(haber);
    l.ORDEN = 4;
    l.Codigo_Referencia = "07";
    l.Serie_Referencia = "F002";
    l.Numero_Referencia = "88";
    l.Denominacion = "Acciones";
    l.Valor = cur("15.50");
    l.Cantidad = 2.5;
    l.Intangible = "S";
    l.Tipo_Accion = "A";
    l.NPresupuesto = 1;
    l.Activo = "00001";
    l.Tipo_Activo = "000002";
    l.Numero_Activo = "003";
    l.Detalle = "Compra de repuestos";
}

} // namespace

TEST(LineaSaldosDe, BothJournalRowTypesGiveTheEnginePostingTheSameLine) {
    struct Caso {
        const char* debe;
        const char* haber;
        int signo;
        const char* importe;
        int partida;
    };
    for (const Caso& c : {Caso{"120.50", "0", 1, "120.50", 0}, Caso{"0", "80.25", 1, "80.25", 1},
                          Caso{"120.50", "0", -1, "-120.50", 0}, Caso{"0", "80.25", -1, "-80.25", 1}}) {
        SCOPED_TRACE(std::string(c.debe) + " / " + c.haber + " x " + std::to_string(c.signo));
        LineaMes mes;
        llenar(mes, c.debe, c.haber);
        mes.Fecha_Documento = "15/04/2024";
        mes.Vencimiento = "";
        LineaDiario diario;
        llenar(diario, c.debe, c.haber);
        diario.Fecha_Documento = *Date::make(2024, 4, 15);
        diario.Vencimiento = Date::empty();

        const LineaSaldos deMes = LineaSaldosDe(mes, c.partida, c.signo);
        const LineaSaldos deDiario = SaldosDeLinea(diario, c.signo);
        EXPECT_EQ(campos(deMes), campos(deDiario));
        EXPECT_EQ(deDiario.Importe, cur(c.importe));
        EXPECT_EQ(deDiario.Partida, c.partida);
        // The fields the document balances keep beside the amounts travel with the line.
        EXPECT_EQ(deDiario.Detalle, "Compra de repuestos");
        EXPECT_EQ(deDiario.Intangible, "S");
        EXPECT_EQ(deDiario.Registro, 4);
        EXPECT_EQ(deDiario.NPresupuesto, "1");
        // The dates: the same day, and the empty date for a blank due date.
        EXPECT_EQ(fecha(deMes.FechDoc), fecha(deDiario.FechDoc));
        EXPECT_EQ(fecha(deDiario.FechDoc), *Date::make(2024, 4, 15));
        EXPECT_EQ(fecha(deMes.FechVen), fecha(deDiario.FechVen));
    }
}
