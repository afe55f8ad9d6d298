#!/usr/bin/env python3
"""Writes the definition of the simplified journal (resources/reports/Report Files/LibroDiarioSimplificado.rpt).

The report reads the work table that the report component RFormato52 fills (alias "xCtb"): per
sheet of five account elements one row per voucher, with the columns Hoja, Ultima, Correlativo,
Fecha, Glosa, E1..E5 (element), N1..N5 and NB1..NB5 (its name's two heading lines), D1..D5 and H1..H5 (debit and credit), TDebe
and THaber (the voucher's totals, on the last sheet only). Parameters: CIA, RUC, PERIODO,
FECSYS, USER. Run it again after changing the layout below.
"""
import os

from elementos_rpt import campo, escribir_definicion, texto

AQUI = os.path.dirname(os.path.abspath(__file__))
DESTINO = os.path.join(AQUI, "..", "..", "resources", "reports", "Report Files", "LibroDiarioSimplificado.rpt")

IMPORTE = "###,###,##0.00"
ELEMENTOS = 5           # the work table's slots per sheet
X_ELEMENTOS = 84.0      # left edge of the first element
ANCHO_ELEMENTO = 38.5   # debit and credit of one element
ANCHO_IMPORTE = 18.5
ANCHO = 277


def columnas_elementos():
    """(slot, x of the debit, x of the credit) of each element."""
    for n in range(1, ELEMENTOS + 1):
        x = X_ELEMENTOS + (n - 1) * ANCHO_ELEMENTO
        yield n, x, x + ANCHO_IMPORTE + 1


def hay(n):
    return "{xCtb.E%d} <> ''" % n


cabecera = [
    texto(0, 0, 200, "FORMATO 5.2: LIBRO DIARIO DE FORMATO SIMPLIFICADO", negrita=True, puntos=10),
    {"tipo": "pagina", "x": ANCHO - 60, "y": 0, "ancho": 60, "alinear": "derecha"},
    campo(0, 5, 150, "'PERIODO: ' & {?PERIODO}"),
    campo(ANCHO - 60, 5, 60, "'Fecha: ' & {?FECSYS}", alinear="derecha"),
    campo(0, 9, 150, "{?RUC}"),
    campo(ANCHO - 60, 9, 60, "'Usuario: ' & {?USER}", alinear="derecha"),
    campo(0, 13, 200, "'APELLIDOS Y NOMBRES, DENOMINACIÓN O RAZÓN SOCIAL: ' & {?CIA}"),
    campo(ANCHO - 60, 13, 60, "'Hoja de cuentas ' & {xCtb.Hoja}", alinear="derecha"),
    {"tipo": "linea", "x": 0, "y": 18, "ancho": ANCHO},
]
for i, (a, b, c) in enumerate([("N° CORRELATIVO", "FECHA O", "GLOSA O DESCRIPCIÓN"),
                                ("O CÓDIGO ÚNICO", "PERIODO DE LA", "DE LA OPERACIÓN"),
                                ("DE OPERACIÓN", "OPERACIÓN", "")]):
    y = 19 + i * 3.2
    cabecera += [texto(0, y, 18, a, negrita=True, puntos=5.5), texto(19, y, 17, b, negrita=True, puntos=5.5)]
    if c:
        cabecera.append(texto(37, y, 46, c, negrita=True, puntos=5.5))
for n, xd, xh in columnas_elementos():
    cabecera += [
        campo(xd, 19, ANCHO_ELEMENTO - 1, "{xCtb.E%d}" % n, alinear="centro", negrita=True, condicion=hay(n)),
        # The name in two centred lines (the component cuts it at a blank), small enough for the column.
        campo(xd, 21.6, ANCHO_ELEMENTO - 1, "{xCtb.N%d}" % n, alinear="centro", puntos=4.5, condicion=hay(n)),
        campo(xd, 23.6, ANCHO_ELEMENTO - 1, "{xCtb.NB%d}" % n, alinear="centro", puntos=4.5, condicion=hay(n)),
        texto(xd, 26, ANCHO_IMPORTE, "DEBE", alinear="derecha", negrita=True, puntos=6, condicion=hay(n)),
        texto(xh, 26, ANCHO_IMPORTE, "HABER", alinear="derecha", negrita=True, puntos=6, condicion=hay(n)),
    ]
cabecera.append({"tipo": "linea", "x": 0, "y": 30, "ancho": ANCHO})

detalle = [
    campo(0, 0, 18, "{xCtb.Correlativo}"),
    campo(19, 0, 17, "{xCtb.Fecha}", formato="DD/MM/YYYY"),
    campo(37, 0, 46, "{xCtb.Glosa}"),
]
pie_hoja = [texto(37, 1.5, 46, "TOTALES", alinear="derecha", negrita=True)]
for n, xd, xh in columnas_elementos():
    for x, col in ((xd, "D"), (xh, "H")):
        detalle.append(campo(x, 0, ANCHO_IMPORTE, "{xCtb.%s%d}" % (col, n), formato=IMPORTE, alinear="derecha",
                             condicion="{xCtb.%s%d} <> 0" % (col, n)))
        pie_hoja.append({"tipo": "suma", "x": x, "y": 1.5, "ancho": ANCHO_IMPORTE, "valor": "{xCtb.%s%d}" % (col, n),
                         "ambito": "Hoja", "formato": IMPORTE, "alinear": "derecha", "negrita": True,
                         "condicion": hay(n)})
    pie_hoja.insert(0, {"tipo": "linea", "x": xd, "y": 0.5, "ancho": ANCHO_ELEMENTO - 1, "doble": True,
                        "condicion": hay(n)})

pie_reporte = [
    {"tipo": "linea", "x": 0, "y": 1, "ancho": ANCHO},
    texto(37, 2.5, 100, "TOTAL DEL PERIODO (todas las cuentas)", negrita=True),
    texto(140, 2.5, 12, "DEBE", alinear="derecha", negrita=True),
    {"tipo": "suma", "x": 153, "y": 2.5, "ancho": 26, "valor": "{xCtb.TDebe}", "formato": IMPORTE, "alinear": "derecha",
     "negrita": True},
    texto(182, 2.5, 14, "HABER", alinear="derecha", negrita=True),
    {"tipo": "suma", "x": 197, "y": 2.5, "ancho": 26, "valor": "{xCtb.THaber}", "formato": IMPORTE,
     "alinear": "derecha", "negrita": True},
    texto(0, 7, 40, "Operaciones del periodo:"),
    {"tipo": "cuenta", "x": 40, "y": 7, "ancho": 20, "condicion": "{xCtb.Ultima} = 1", "formato": "#,##0"},
]

definicion = {
    "notas": "The simplified journal of a period: per sheet of five account elements, one row per voucher with its "
             "correlative, date and description and the debit and credit of each element, with the sheet's totals "
             "and the period's total. Written by tools/data/make_formato52_report.py.",
    "titulo": "Libro Diario de Formato Simplificado",
    "pagina": {"tamano": "A4", "orientacion": "horizontal",
               "margenes": {"izquierdo": 10, "derecho": 10, "superior": 10, "inferior": 10}},
    "fuente": {"familia": "DejaVu Sans", "puntos": 6.5},
    "tablas": [{"alias": "xCtb", "tabla": "xCtbFormato52"}],
    "parametros": [{"nombre": n, "tipo": "texto"} for n in ("CIA", "RUC", "PERIODO", "FECSYS", "USER")],
    "orden": ["xCtb.NroFila"],
    "grupos": [{"nombre": "Hoja", "por": "{xCtb.Hoja}", "saltoPagina": True,
                "pie": {"alto": 6, "elementos": pie_hoja}}],
    "bandas": {
        "encabezadoPagina": {"alto": 31, "elementos": cabecera},
        "detalle": {"alto": 3.8, "elementos": detalle},
        "pieReporte": {"alto": 12, "elementos": pie_reporte},
    },
}

escribir_definicion(DESTINO, definicion)
