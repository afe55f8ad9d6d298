# Writes the grouping reports' definitions (summary, detail and by period) into resources/reports,
# in "Report Files" and, in a fixed-width font, in "Text Files".
# Run from anywhere: python3 tools/data/make_agrupacion_reports.py
from elementos_rpt import IMPORTE, cabecera, campo, escribir_en_ambas, importe, linea, pagina, pie_usuario, suma, texto

t, c = texto, campo
m, s, ln = importe, suma, linea




def grafico(ancho, categoria, valor):
    """The chart the ISGRAFICO parameter asks for, under the result line."""
    return {"tipo": "grafico", "x": 0, "y": 9, "ancho": ancho, "alto": 60, "categoria": categoria, "valor": valor,
            "condicion": "{?ISGRAFICO}"}


def con_plan(alias, tabla):
    """The report's table and the chart copy that names its accounts."""
    return [{"alias": alias, "tabla": tabla},
            {"alias": "Pl", "tabla": "Pl", "enlace": {"con": alias, "tipo": "izquierdo", "campos": [["Cuenta", "Cuenta"]]}}]


P = lambda n, tipo="texto": {"nombre": n, "tipo": tipo}
PARAMS = [P("CIA"), P("MESANO"), P("SUBTITULO"), P("MONEDA"), P("FECSYS"), P("USER"), P("RUC")]


pie, escribir = pie_usuario, escribir_en_ambas


LADO = "IIf({%s.SubGrupo} = 1, 'INGRESOS', 'EGRESOS')"
TOTAL_LADO = "IIf({%s.SubGrupo} = 1, 'Total Ingresos', 'Total Egresos')"
NOTA_IMPORTES = ("Amounts are credit minus debit of the currency chosen: income normally positive, expense normally "
                 "negative, a reversed balance keeps its sign; the result line is their sum.")

# The summary: one row per account, income (SubGrupo 1) above expense (SubGrupo 2).
ancho = 190
lado = {"nombre": "Lado", "por": "{xCtb.SubGrupo}",
        "encabezado": {"alto": 6, "elementos": [c(0, 1, 120, LADO % "xCtb", negrita=True, puntos=8)]},
        "pie": {"alto": 7, "elementos": [ln(150, 0.4, 40), c(20, 1.5, 120, TOTAL_LADO % "xCtb", negrita=True),
                                          s(150, 1.5, 40, "{xCtb.Saldo1}", "Lado", negrita=True)]}}
escribir("Agrupacion.rpt", {
    "notas": "The grouping summary (ZQ0RGROU): xCtb is the work table of model xCtbGeneral, one row per account of the "
             "grouping's lines in the date range (Saldo1 the amount, SubGrupo 1 income, 2 expense); Pl the chart copy. "
             + NOTA_IMPORTES + " Parameters: CIA, MESANO, SUBTITULO, MONEDA, FECSYS, USER, RUC, ISGRAFICO (a chart of the "
             "accounts' amounts at the end).",
    "titulo": "Cuentas en Agrupación", "pagina": pagina("vertical"), "fuente": {"familia": "DejaVu Sans", "puntos": 7.5},
    "tablas": con_plan("xCtb", "xCtbGeneral"),
    "parametros": PARAMS + [P("ISGRAFICO", "booleano")], "orden": ["xCtb.Cuenta"], "grupos": [lado],
    "bandas": {"encabezadoPagina": cabecera(ancho, [t(0, 23.5, 20, "Cuenta", negrita=True), t(20, 23.5, 120, "Nombre", negrita=True),
                                                  t(150, 23.5, 40, "Importe", negrita=True, alinear="derecha")]),
               "detalle": {"alto": 4, "elementos": [c(0, 0.3, 19, "{xCtb.Cuenta}"), c(20, 0.3, 128, "{Pl.Nombre}"),
                                                    m(150, 0.3, 40, "{xCtb.Saldo1}")]},
               "pieReporte": {"alto": 72, "elementos": [ln(150, 0.5, 40, True), t(20, 2, 120, "RESULTADO", negrita=True),
                                                       s(150, 2, 40, "{xCtb.Saldo1}", negrita=True), grafico(ancho, "{xCtb.Cuenta}", "{xCtb.Saldo1}")]},
               "piePagina": pie()},
})

# The detail: the lines themselves under their account.
MONTO = "IIf({?MONEDA} = 'M.Nacional', {Tr.%sMN}, {Tr.%sME})"
cuenta = {"nombre": "Cuenta", "por": "{Tr.Cuenta}",
          "encabezado": {"alto": 5, "elementos": [c(0, 0.8, 20, "{Tr.Cuenta}", negrita=True), c(20, 0.8, 150, "{Pl.Nombre}", negrita=True)]},
          "pie": {"alto": 7, "elementos": [ln(130, 0.4, 60), c(20, 1.5, 100, "'Total ' & {Tr.Cuenta}", negrita=True),
                                            s(130, 1.5, 20, MONTO % ("Debe", "Debe"), "Cuenta", negrita=True),
                                            s(150, 1.5, 20, MONTO % ("Haber", "Haber"), "Cuenta", negrita=True),
                                            s(170, 1.5, 20, "{@Importe}", "Cuenta", negrita=True)]}}
escribir("AnalisisdeAgrupacion.rpt", {
    "notas": "The grouping detail (ZQ0RGROU): Tr is the line table (model xCtbTra plus Ingreso_Egreso and Mes), one row per "
             "journal line of the grouping in the date range; Pl the chart copy, Au the auxiliaries' copy. The last column is "
             "credit minus debit. " + NOTA_IMPORTES + " Parameters: CIA, MESANO, SUBTITULO, MONEDA, FECSYS, USER, RUC.",
    "titulo": "Análisis de Agrupación", "pagina": pagina("vertical"), "fuente": {"familia": "DejaVu Sans", "puntos": 7},
    "tablas": con_plan("Tr", "xCtbTra") + [
               {"alias": "Au", "tabla": "Au", "enlace": {"con": "Tr", "tipo": "izquierdo", "campos": [["Auxiliar", "Auxiliar"]]}}],
    "parametros": PARAMS,
    "formulas": {"Importe": MONTO % ("Haber", "Haber") + " - " + MONTO % ("Debe", "Debe")},
    "orden": ["Tr.Fecha_Documento"], "grupos": [cuenta],
    "bandas": {"encabezadoPagina": cabecera(ancho, [t(0, 23.5, 17, "Fecha", negrita=True), t(18, 23.5, 20, "Voucher", negrita=True),
                                                  t(39, 23.5, 28, "Documento", negrita=True), t(68, 23.5, 60, "Detalle / Auxiliar", negrita=True),
                                                  t(130, 23.5, 20, "Debe", negrita=True, alinear="derecha"),
                                                  t(150, 23.5, 20, "Haber", negrita=True, alinear="derecha"),
                                                  t(170, 23.5, 20, "Importe", negrita=True, alinear="derecha")]),
               "detalle": {"alto": 3.8, "elementos": [c(0, 0.3, 17, "{Tr.Fecha_Documento}", formato="DD/MM/YYYY"),
                                                      c(18, 0.3, 20, "{Tr.Tipo} & '-' & {Tr.Numero}"),
                                                      c(39, 0.3, 28, "{Tr.Abreviatura} & ' ' & {Tr.Serie_Documento} & '-' & {Tr.Numero_Documento}"),
                                                      c(68, 0.3, 61, "IIf({Au.Nombre} <> '', {Tr.Detalle} & ' / ' & {Au.Nombre}, {Tr.Detalle})"),
                                                      m(130, 0.3, 20, MONTO % ("Debe", "Debe")),
                                                      m(150, 0.3, 20, MONTO % ("Haber", "Haber")),
                                                      m(170, 0.3, 20, "{@Importe}")]},
               "pieReporte": {"alto": 8, "elementos": [ln(130, 0.5, 60, True), t(20, 2, 100, "RESULTADO", negrita=True),
                                                       s(130, 2, 20, MONTO % ("Debe", "Debe"), negrita=True),
                                                       s(150, 2, 20, MONTO % ("Haber", "Haber"), negrita=True),
                                                       s(170, 2, 20, "{@Importe}", negrita=True)]},
               "piePagina": pie()},
})

# By period: January to December per account, landscape.
MESES = ["ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SETIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"]
ancho = 277
x0, w = 62, 16.5
total = " + ".join("{Resultado.%s}" % n for n in MESES)
enc = [t(0, 23.5, 14, "Cuenta", negrita=True), t(14, 23.5, 47, "Nombre", negrita=True)] + \
      [t(x0 + k * w, 23.5, w - 0.5, n.capitalize(), negrita=True, alinear="derecha") for k, n in enumerate(MESES)] + \
      [t(x0 + 12 * w, 23.5, w - 0.5, "Total", negrita=True, alinear="derecha")]
valores = ["{Resultado.%s}" % n for n in MESES] + ["{@Total}"]
det = [c(0, 0.3, 14, "{Resultado.Cuenta}"), c(14, 0.3, 47, "{Pl.Nombre}")] + \
      [m(x0 + k * w, 0.3, w - 0.5, v) for k, v in enumerate(valores)]
lado = {"nombre": "Lado", "por": "{Resultado.SubGrupo}",
        "encabezado": {"alto": 6, "elementos": [c(0, 1, 120, LADO % "Resultado", negrita=True, puntos=7)]},
        "pie": {"alto": 7, "elementos": [ln(x0, 0.4, 13 * w), c(14, 1.5, 47, TOTAL_LADO % "Resultado", negrita=True)]
                + [s(x0 + k * w, 1.5, w - 0.5, v, "Lado", negrita=True) for k, v in enumerate(valores)]}}
escribir("AgrupacionxMes.rpt", {
    "notas": "The grouping by accounting period (ZQ0RGROU): Resultado is the monthly result table, one row per account with "
             "ENERO..DICIEMBRE (periods 02 to 13), Grupo and SubGrupo (1 income, 2 expense); Pl the chart copy. "
             + NOTA_IMPORTES + " Parameters: CIA, MESANO, SUBTITULO, MONEDA, FECSYS, USER, RUC, ISGRAFICO (a chart of the "
             "accounts' totals at the end).",
    "titulo": "Agrupación por Mes", "pagina": pagina("horizontal"), "fuente": {"familia": "DejaVu Sans", "puntos": 5.5},
    "tablas": con_plan("Resultado", "Resultado"),
    "parametros": PARAMS + [P("ISGRAFICO", "booleano")], "formulas": {"Total": total},
    "orden": ["Resultado.Cuenta"], "grupos": [lado],
    "bandas": {"encabezadoPagina": cabecera(ancho, enc), "detalle": {"alto": 3.6, "elementos": det},
               "pieReporte": {"alto": 72, "elementos": [ln(x0, 0.5, 13 * w, True), t(14, 2, 47, "RESULTADO", negrita=True)]
                              + [s(x0 + k * w, 2, w - 0.5, v, negrita=True) for k, v in enumerate(valores)]
                              + [grafico(ancho, "{Resultado.Cuenta}", "{@Total}")]},
               "piePagina": pie()},
})
