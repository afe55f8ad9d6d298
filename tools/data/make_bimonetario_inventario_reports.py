# Writes the definitions of the inventory-book formats 3.8 (securities, account 30) and 3.9
# (intangibles, accounts 34 and 39) into resources/reports, in "Report Files" and, in a
# fixed-width font, in "Text Files"; 3.9 also in its "S" variant (the official columns only).
# Run from anywhere: python3 tools/data/make_bimonetario_inventario_reports.py
import copy

from elementos_rpt import campo, escribir_en_ambas as escribir, importe, linea, pagina, pie_usuario, suma, texto

t, c, m, s, ln = texto, campo, importe, suma, linea
CANTIDAD = "###,###,##0.0000"


def cabecera(ancho, titulo, encabezados, alto_titulos):
    """The official heading: title, period, RUC and name, currency, then the column titles."""
    el = [c(0, 0, ancho * 0.7, "'" + titulo + "'", negrita=True, puntos=8.5, ajustar=True),
          {"tipo": "pagina", "x": ancho * 0.7, "y": 0, "ancho": ancho * 0.3, "alinear": "derecha"},
          c(0, 9, ancho, "'EJERCICIO O PERIODO: ' & {?MESANO}"),
          c(0, 13, ancho, "{?RUC}"),
          c(0, 17, ancho, "'APELLIDOS Y NOMBRES, DENOMINACIÓN O RAZÓN SOCIAL: ' & {?CIA}"),
          c(0, 21, ancho, "'Moneda: ' & {?MONEDA}"),
          ln(0, 25.5, ancho)]
    el += encabezados
    el.append(ln(0, 27.5 + alto_titulos, ancho))
    return {"alto": 28 + alto_titulos, "elementos": el}


pie = pie_usuario


P = lambda n, tipo="texto": {"nombre": n, "tipo": tipo}

# 3.8: one row per document of the securities (SN, the builder's work table of model xCtbNum:
# debits negated in Apertura_Debe, credits in Apertura_Haber, quantity and value negated), with
# the account balances (Sa) that the caller's selection reads, the chart (Pl) and the issuers
# (Au).
ancho = 277
y = 26.8
enc = [t(0, y, 20, "Cuenta", negrita=True), t(21, y, 24, "RUC Emisor", negrita=True),
       t(46, y, 70, "Razón Social del Emisor", negrita=True),
       t(117, y, 60, "Denominación del Título", negrita=True), t(178, y, 18, "Tipo", negrita=True),
       t(197, y, 24, "Cantidad", negrita=True, alinear="derecha"),
       t(222, y, 27, "Valor Nominal", negrita=True, alinear="derecha"),
       t(250, y, 27, "Costo Total", negrita=True, alinear="derecha")]
COSTO = "0 - {SN.Apertura_Debe} - {SN.Apertura_Haber}"
escribir("Formato3_8.rpt", {
    "notas": "Format 3.8 (ZQ0RBIMO, code 3038), landscape: SN is the builder's work table, one row per document of "
             "the accounts 30 (debits negated in Apertura_Debe, credits in Apertura_Haber, Cantidad and Valor "
             "negated, Detalle the denomination's name); Sa the copy of the account balances (the caller selects "
             "the accounts 30 of types 01 and 02), Pl the chart, Au the auxiliaries. Parameters, in order: CIA, "
             "MESPRO, MESANO, USER, MONEDA, RUC.",
    "titulo": "Valores Formato 3.8", "pagina": pagina("horizontal"), "fuente": {"familia": "DejaVu Sans", "puntos": 7},
    "tablas": [{"alias": "SN", "tabla": "xCtbNum"},
               {"alias": "Sa", "tabla": "xCtbSal", "enlace": {"con": "SN", "tipo": "izquierdo",
                                                             "campos": [["Cuenta", "Cuenta"], ["Auxiliar", "Auxiliar"]]}},
               {"alias": "Pl", "tabla": "xCtbPla", "enlace": {"con": "SN", "tipo": "izquierdo", "campos": [["Cuenta", "Cuenta"]]}},
               {"alias": "Au", "tabla": "xCtbAux", "enlace": {"con": "SN", "tipo": "izquierdo", "campos": [["Auxiliar", "Auxiliar"]]}}],
    "parametros": [P("CIA"), P("MESPRO", "numero"), P("MESANO"), P("USER"), P("MONEDA"), P("RUC")],
    "formulas": {"Costo": COSTO, "Cantidad": "0 - {SN.Cantidad}", "Valor": "0 - {SN.Valor}"},
    "orden": ["SN.Auxiliar", "SN.Tipo", "SN.Numero"],
    "bandas": {"encabezadoPagina": cabecera(ancho, "FORMATO 3.8: LIBRO DE INVENTARIOS Y BALANCES - DETALLE DEL SALDO DE LA "
                                                   "CUENTA 30 - INVERSIONES MOBILIARIAS", enc, 4),
               "detalle": {"alto": 4, "elementos": [c(0, 0.3, 20, "{SN.Cuenta}"), c(21, 0.3, 24, "{SN.Auxiliar}"),
                                                    c(46, 0.3, 70, "{Au.Nombre}"), c(117, 0.3, 60, "{SN.Detalle}"),
                                                    c(178, 0.3, 18, "{SN.Tipo_Accion}"),
                                                    c(197, 0.3, 24, "{@Cantidad}", formato=CANTIDAD, alinear="derecha"),
                                                    m(222, 0.3, 27, "{@Valor}"), m(250, 0.3, 27, "{@Costo}")]},
               "pieReporte": {"alto": 8, "elementos": [ln(222, 0.5, 55, True), t(117, 2, 60, "TOTALES", negrita=True),
                                                       s(222, 2, 27, "{@Valor}", negrita=True),
                                                       s(250, 2, 27, "{@Costo}", negrita=True)]},
               "piePagina": pie()},
})

# 3.9: the intangibles (Ac, one row per asset and pair of a cost row 34 and an amortisation
# row 39: La34 the cost, La39 the amortisation, debit minus credit, so normally negative) with
# the names of their accounts 34 (Pl, the builder's table of the accounts 34 kept for analysis).
ancho = 190
y = 26.8
enc = [t(0, y, 20, "Fecha Inicio", negrita=True), t(21, y, 18, "Código", negrita=True),
       t(40, y, 62, "Descripción del Intangible", negrita=True), t(103, y, 15, "Tipo", negrita=True),
       t(119, y, 23, "Valor Contable", negrita=True, alinear="derecha"),
       t(143, y, 23, "Amortización", negrita=True, alinear="derecha"),
       t(167, y, 23, "Valor Neto", negrita=True, alinear="derecha")]
det = [c(0, 0.3, 20, "{Ac.Fecha_IDepresiacion}", formato="DD/MM/YYYY"), c(21, 0.3, 18, "{Ac.Codigo}"),
       c(40, 0.3, 62, "{Ac.Nombre}"), c(103, 0.3, 15, "{Ac.Intangible}"),
       m(119, 0.3, 23, "{Ac.La34}"), m(143, 0.3, 23, "{@Amortizacion}"), m(167, 0.3, 23, "{@Neto}")]
totales = lambda y, ambito=None: [s(119, y, 23, "{Ac.La34}", ambito, negrita=True),
                                  s(143, y, 23, "{@Amortizacion}", ambito, negrita=True),
                                  s(167, y, 23, "{@Neto}", ambito, negrita=True)]
comun = {
    "pagina": pagina("vertical"), "fuente": {"familia": "DejaVu Sans", "puntos": 7},
    "tablas": [{"alias": "Ac", "tabla": "Ac"},
               {"alias": "Pl", "tabla": "Pl", "enlace": {"con": "Ac", "tipo": "izquierdo", "campos": [["Cuenta", "Cuenta"]]}}],
    "parametros": [P("CIA"), P("MESANO"), P("USER"), P("MONEDA"), P("RUC")],
    "formulas": {"Amortizacion": "0 - {Ac.La39}", "Neto": "{Ac.La34} + {Ac.La39}"},
    "orden": ["Ac.Codigo", "Ac.Tipo", "Ac.Numero"],
}
TITULO = "FORMATO 3.9: LIBRO DE INVENTARIOS Y BALANCES - DETALLE DEL SALDO DE LA CUENTA 34 - INTANGIBLES"
NOTAS = ("Format 3.9 (ZQ0RBIMO, code 3039): Ac is the builder's table of the intangibles, one row per asset and pair "
         "of a cost row (34) and an amortisation row (39) of the asset balances, La34 and La39 their balances "
         "(debit minus credit) from the opening to the processing period; Pl the accounts 34 kept for analysis "
         "with their names. Parameters, in order: CIA, MESANO, USER, MONEDA, RUC. ")
cuenta = {"nombre": "Cuenta", "por": "{Ac.Cuenta}",
          "encabezado": {"alto": 5, "elementos": [c(0, 0.8, 20, "{Ac.Cuenta}", negrita=True),
                                                  c(21, 0.8, 120, "{Pl.Nombre}", negrita=True)]},
          "pie": {"alto": 7, "elementos": [ln(119, 0.4, 71), c(21, 1.5, 90, "'Total ' & {Ac.Cuenta}", negrita=True)]
                  + totales(1.5, "Cuenta")}}
fin = {"alto": 8, "elementos": [ln(119, 0.5, 71, True), t(40, 2, 60, "TOTALES", negrita=True)] + totales(2)}
d = copy.deepcopy(comun)
d.update({"notas": NOTAS + "Grouped by the account 34.", "titulo": "Intangibles Formato 3.9", "grupos": [cuenta],
          "bandas": {"encabezadoPagina": cabecera(ancho, TITULO, enc, 4), "detalle": {"alto": 4, "elementos": det},
                     "pieReporte": fin, "piePagina": pie()}})
escribir("Formato3_9.rpt", d)
d = copy.deepcopy(comun)
d.update({"notas": NOTAS + "The tax authority's layout: the official columns, one list, the totals.",
          "titulo": "Intangibles Formato 3.9", "grupos": [],
          "bandas": {"encabezadoPagina": cabecera(ancho, TITULO, enc, 4), "detalle": {"alto": 4, "elementos": det},
                     "pieReporte": fin, "piePagina": pie()}})
escribir("Formato3_9S.rpt", d)
