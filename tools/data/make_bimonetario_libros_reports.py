#!/usr/bin/env python3
"""Writes the report definitions of the cash and bank books (CajayBancos) and of the budget
reports (EjecucionPresupuestal, ResumendePresupuesto) of the legal-book plug-in ZQ0RBIMO, in
resources/reports/Report Files and, in a fixed-width font, Text Files.

Run from anywhere: python3 tools/data/make_bimonetario_libros_reports.py"""
from elementos_rpt import PERIODOS, cabecera, campo, escribir_en_ambas as escribir, importe as m, linea as ln, \
    pagina, parametro as P, pie_usuario as pie, suma as s, texto

t, c = texto, campo


def periodo(alias, k, lado, prefijo=""):
    return "{%s.%s%s_%s}" % (alias, prefijo, PERIODOS[k - 1], lado)


def del_periodo(alias, lado, prefijo=""):
    """The column of the period MESPRO."""
    return " + ".join("IIf({?MESPRO} = %d, %s, 0)" % (k, periodo(alias, k, lado, prefijo)) for k in range(1, 15))


def antes_del_periodo(alias, prefijo=""):
    """Debit minus credit of the periods before MESPRO."""
    return " + ".join("IIf({?MESPRO} > %d, %s - %s, 0)" % (k, periodo(alias, k, "Debe", prefijo), periodo(alias, k, "Haber", prefijo))
                      for k in range(1, 14))


# ---------------------------------------------------------------- cash and bank books
NACIONAL = "{?MONEDA} = 'M.Nacional'"
ancho = 190
DEBE = "IIf(%s, {Tr.DebeMN}, {Tr.DebeME})" % NACIONAL
HABER = "IIf(%s, {Tr.HaberMN}, {Tr.HaberME})" % NACIONAL
con_linea = "{Tr.Cuenta} <> ''"
cuenta = {"nombre": "Cuenta", "por": "{Sa.Cuenta}",
          "encabezado": {"alto": 9, "elementos": [
              c(0, 0.8, 22, "{Sa.Cuenta}", negrita=True), c(22, 0.8, 110, "{Pl.Nombre}", negrita=True),
              c(132, 0.8, 18, "IIf({Pl.Analisis}, 'Analítica', '')"),
              t(22, 4.8, 60, "Saldo anterior"), m(150, 4.8, 40, "{@Anterior}", negrita=True)]},
          "pie": {"alto": 12, "elementos": [
              ln(110, 0.4, 80),
              t(22, 1.5, 80, "Movimientos del mes (diario)"),
              s(110, 1.5, 20, "IIf(%s, %s, 0)" % (con_linea, DEBE), "Cuenta"),
              s(130, 1.5, 20, "IIf(%s, %s, 0)" % (con_linea, HABER), "Cuenta"),
              t(22, 5.5, 80, "Movimientos del mes (saldos)", negrita=True),
              m(110, 5.5, 20, "{@DebeMes}", negrita=True), m(130, 5.5, 20, "{@HaberMes}", negrita=True),
              t(22, 9.5, 80, "Saldo final", negrita=True),
              m(150, 9.5, 40, "{@Anterior} + {@DebeMes} - {@HaberMes}", negrita=True)]}}
escribir("CajayBancos.rpt", {
    "notas": "The cash-and-bank book (1013: every account 10...) and the bank book of one account (610/620 with "
             "'Libro Auxiliar del Banco'): Sa the account balances of the currency chosen (Sa or Ex + year), Pl the "
             "chart, Tr the journal lines of the processing month. Per account: the balance brought forward (the "
             "periods before MESPRO), the month's lines by document date, type and number, the month's debit and "
             "credit of the balance row and the closing balance. Parameters: MESPRO, CIA, LONGCTA, MESANO, FECSYS, "
             "USER, MONEDA, RUC.",
    "titulo": "Libro Caja y Bancos", "pagina": pagina("vertical"), "fuente": {"familia": "DejaVu Sans", "puntos": 7},
    "tablas": [{"alias": "Sa", "tabla": "Sa"},
               {"alias": "Pl", "tabla": "Pl", "enlace": {"con": "Sa", "tipo": "izquierdo", "campos": [["Cuenta", "Cuenta"]]}},
               {"alias": "Tr", "tabla": "Tr", "enlace": {"con": "Sa", "tipo": "izquierdo", "campos": [["Cuenta", "Cuenta"]]}}],
    "parametros": [P("MESPRO", "numero"), P("CIA"), P("LONGCTA", "numero"), P("MESANO"), P("FECSYS"), P("USER"),
                   P("MONEDA"), P("RUC")],
    "formulas": {"Anterior": antes_del_periodo("Sa"),
                 "DebeMes": del_periodo("Sa", "Debe"), "HaberMes": del_periodo("Sa", "Haber")},
    "seleccion": "{Sa.Tipo} = '01'",
    "orden": ["Tr.Fecha_Documento", "Tr.Tipo_Documento", "Tr.Numero_Documento"], "grupos": [cuenta],
    "bandas": {"encabezadoPagina": cabecera(ancho, subtitulo="", encabezados=[
                   t(0, 23.5, 16, "Fecha", negrita=True), t(16, 23.5, 26, "Documento", negrita=True),
                   t(42, 23.5, 46, "Detalle", negrita=True), t(88, 23.5, 6, "Mon.", negrita=True),
                   t(94, 23.5, 14, "T.C.", negrita=True, alinear="derecha"),
                   t(110, 23.5, 20, "Debe", negrita=True, alinear="derecha"),
                   t(130, 23.5, 20, "Haber", negrita=True, alinear="derecha"),
                   t(152, 23.5, 38, "Voucher", negrita=True)]),
               "detalle": {"alto": 3.8, "condicion": con_linea, "elementos": [
                   c(0, 0.3, 16, "{Tr.Fecha_Documento}", formato="DD/MM/YYYY"),
                   c(16, 0.3, 26, "{Tr.Abreviatura} & ' ' & IIf({Tr.Serie_Documento} <> '', {Tr.Serie_Documento} & '-', '') & {Tr.Numero_Documento}"),
                   c(42, 0.3, 46, "{Tr.Detalle}"), c(88, 0.3, 6, "{Tr.Moneda}"),
                   c(94, 0.3, 14, "{Tr.Tipo_de_Cambio}", formato="0.000", alinear="derecha"),
                   m(110, 0.3, 20, DEBE), m(130, 0.3, 20, HABER),
                   c(152, 0.3, 38, "{Tr.Tipo} & '-' & {Tr.Numero}")]},
               "pieReporte": {"alto": 7, "elementos": [
                   ln(110, 0.5, 80, True), t(22, 2, 80, "TOTAL", negrita=True),
                   s(110, 2, 20, "IIf(%s, %s, 0)" % (con_linea, DEBE), negrita=True),
                   s(130, 2, 20, "IIf(%s, %s, 0)" % (con_linea, HABER), negrita=True)]},
               "piePagina": pie()},
})


# ---------------------------------------------------------------- budget reports
def importe_pr(k, lado):
    """A budget column in the currency chosen: the E-prefixed columns hold the foreign amounts."""
    return "IIf(%s, %s, %s)" % (NACIONAL, periodo("Pr", k, lado), periodo("Pr", k, lado, "E"))


def mes_pr(lado):
    return " + ".join("IIf({?MESPRO} = %d, %s, 0)" % (k, importe_pr(k, lado)) for k in range(1, 14))


def hasta_pr(lado):
    return " + ".join("IIf({?MESPRO} >= %d, %s, 0)" % (k, importe_pr(k, lado)) for k in range(1, 14))


PARAMS_PR = [P("CIA"), P("MESANO"), P("FECSYS"), P("MONEDA"), P("USER"), P("MESPRO", "numero"), P("LONGCTA", "numero"),
             P("RUC"), P("SUBTITULO")]
# The totals add the first-level elements alone: the lower levels are parts of them.
PRIMER = "{Pr.Longitud} <= {?LONGCTA}"
NOTA_PR = ("Pr is the budget elements table (Pr + year for expenses, El + year for income), every level down to the "
           "level chosen; each period has the budgeted (_Debe) and executed (_Haber) amount, the foreign ones in the "
           "E-prefixed columns; the executed amounts are kept negative and shown positive. Totals add the first-level elements (Longitud up to LONGCTA). Parameters: CIA, MESANO "
           "(the title), FECSYS, MONEDA, USER, MESPRO, LONGCTA, RUC, SUBTITULO.")

# The posting keeps the executed amounts negative: the report shows them positive.


def filas_presupuesto(xnombre, wnombre, x0, w, valores, alto):
    """The element rows (code, name, the amounts from x0 every w) and the total of the first level."""
    return {"detalle": {"alto": alto, "elementos": [c(0, 0.3, xnombre, "{Pr.Presupuesto}"), c(xnombre, 0.3, wnombre, "{Pr.Nombre}")] +
                        [m(x0 + k * w, 0.3, w - 0.5, v) for k, v in enumerate(valores)]},
            "pieReporte": {"alto": 7, "elementos": [ln(x0, 0.5, len(valores) * w, True), t(xnombre, 2, wnombre, "TOTAL", negrita=True)] +
                           [s(x0 + k * w, 2, w - 0.5, "IIf(%s, %s, 0)" % (PRIMER, v), negrita=True) for k, v in enumerate(valores)]},
            "piePagina": pie()}


formulas = {"Presupuesto": mes_pr("Debe"), "Ejecutado": "0 - (%s)" % mes_pr("Haber"),
            "PresupuestoAcum": hasta_pr("Debe"), "EjecutadoAcum": "0 - (%s)" % hasta_pr("Haber")}
valores = ["{@Presupuesto}", "{@Ejecutado}", "{@Presupuesto} - {@Ejecutado}",
           "{@PresupuestoAcum}", "{@EjecutadoAcum}", "{@PresupuestoAcum} - {@EjecutadoAcum}"]
x0, w = 82, 18
escribir("EjecucionPresupuestal.rpt", {
    "notas": "The budget execution (57 expenses, 90 income): per element the period's budget, execution and "
             "difference, and the same accumulated up to the period. " + NOTA_PR,
    "titulo": "Ejecución Presupuestal", "pagina": pagina("vertical"), "fuente": {"familia": "DejaVu Sans", "puntos": 6.5},
    "tablas": [{"alias": "Pr", "tabla": "Pr"}], "parametros": PARAMS_PR, "formulas": formulas,
    "orden": ["Pr.Presupuesto"],
    "bandas": {"encabezadoPagina": cabecera(ancho, [
                   t(0, 23, 20, "Código", negrita=True), t(20, 23, 60, "Nombre", negrita=True),
                   t(x0, 23, 3 * w, "Del Periodo", negrita=True, alinear="centro"),
                   t(x0 + 3 * w, 23, 3 * w, "Acumulado", negrita=True, alinear="centro")] +
                   [t(x0 + k * w, 27, w - 0.5, n, negrita=True, alinear="derecha")
                    for k, n in enumerate(["Presupuesto", "Ejecutado", "Diferencia"] * 2)], alto=32),
               **filas_presupuesto(20, 61, x0, w, valores, 3.6)},
})

ancho = 277
x0, w = 70, 15.5
meses = [importe_pr(k, "Debe") for k in range(2, 14)]
valores = meses + ["{@Total}"]
escribir("ResumendePresupuesto.rpt", {
    "notas": "The monthly budget (91 income, 92 expenses): per element the budget of January to December and the "
             "year's total, landscape. " + NOTA_PR,
    "titulo": "Presupuesto Mensual", "pagina": pagina("horizontal"), "fuente": {"familia": "DejaVu Sans", "puntos": 5.5},
    "tablas": [{"alias": "Pr", "tabla": "Pr"}], "parametros": PARAMS_PR,
    "formulas": {"Total": " + ".join(meses)}, "orden": ["Pr.Presupuesto"],
    "bandas": {"encabezadoPagina": cabecera(ancho, [
                   t(0, 23.5, 16, "Código", negrita=True), t(16, 23.5, 53, "Nombre", negrita=True)] +
                   [t(x0 + k * w, 23.5, w - 0.5, n, negrita=True, alinear="derecha")
                    for k, n in enumerate(PERIODOS[1:13] + ["Total"])]),
               **filas_presupuesto(16, 53, x0, w, valores, 3.4)},
})
