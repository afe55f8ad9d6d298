# Writes the definition of the statement of changes in equity (format 3.19 of the legal books)
# into resources/reports, in "Report Files" and, in a fixed-width font, in "Text Files".
# Run from anywhere: python3 tools/data/make_bimonetario_patrimonio_reports.py

from elementos_rpt import IMPORTE, campo, escribir_en_ambas, linea, pagina, pie_usuario, texto

t, c, ln = texto, campo, linea
COLUMNAS = 12
P = lambda n: {"nombre": n, "tipo": "texto"}
# By position: the five heading values, then the twelve titles of the first title row.
PARAMS = [P("CIA"), P("MESANO"), P("USER"), P("MONEDA"), P("RUC")] + [P("TIT1%d" % k) for k in range(1, COLUMNAS + 1)]

ancho = 277
x0, w = 52, 17.3
valores = ["{xCtb.Columna%d}" % k for k in range(1, COLUMNAS + 1)] + ["{xCtb.Total}"]
titulos = ["{?TIT1%d}" % k for k in range(1, COLUMNAS + 1)] + ["'Total'"]


def m(x, y, valor, **k):
    d = c(x, y, w - 0.5, valor, formato=IMPORTE, alinear="derecha")
    d.update(k)
    return d


cabecera = [
    t(0, 0, ancho * 0.8, 'FORMATO 3.19: "LIBRO DE INVENTARIOS Y BALANCES - ESTADO DE CAMBIOS EN EL PATRIMONIO NETO '
                         'DEL 01.01 AL 31.12"', negrita=True, puntos=8),
    {"tipo": "pagina", "x": ancho * 0.8, "y": 0, "ancho": ancho * 0.2, "alinear": "derecha"},
    c(0, 5, 120, "'EJERCICIO: ' & {?MESANO}"),
    c(0, 9, 120, "{?RUC}"),
    c(0, 13, ancho, "'APELLIDOS Y NOMBRES, DENOMINACIÓN O RAZÓN SOCIAL: ' & {?CIA}"),
    c(0, 17, 120, "{?MONEDA}"),
    ln(0, 21.5, ancho),
    t(0, 23, x0 - 1, "CONCEPTOS", negrita=True),
] + [c(x0 + k * w, 22.5, w - 0.5, v, negrita=True, alinear="derecha", ajustar=True) for k, v in enumerate(titulos)] + [
    ln(0, 31.5, ancho)]

definicion = {
    "notas": "The statement of changes in equity (ZQ0RBIMO, selector 30319): xCtb is the work table of model "
             "xCtbPatrimonio, the opening row (Codigo two blanks, 'Saldo Inicial') then one row per line of the layout, "
             "Columna1..Columna12 and their Total (debit positive). Parameters by position: CIA, MESANO ('PERIODO ' and "
             "the year), USER, MONEDA, RUC, then the titles TIT11..TIT112 of the first title row.",
    "titulo": "Estado de Cambios en el Patrimonio Neto Formato 3.19",
    "pagina": pagina("horizontal"),
    "fuente": {"familia": "DejaVu Sans", "puntos": 5.5},
    "tablas": [{"alias": "xCtb", "tabla": "xCtbPatrimonio"}],
    "parametros": PARAMS,
    "orden": ["xCtb.Codigo", "xCtb.IdReg"],
    "bandas": {
        "encabezadoPagina": {"alto": 32, "elementos": cabecera},
        "detalle": {"alto": 3.8, "elementos": [c(0, 0.3, x0 - 1, "{xCtb.Nombre}")]
                    + [m(x0 + k * w, 0.3, v) for k, v in enumerate(valores)]},
        "pieReporte": {"alto": 8, "elementos": [ln(x0, 0.5, (COLUMNAS + 1) * w, True),
                                                 t(0, 2, x0 - 1, "SALDOS FINALES", negrita=True)]
                       + [dict(m(x0 + k * w, 2, v, negrita=True), tipo="suma") for k, v in enumerate(valores)]},
        "piePagina": pie_usuario(),
    },
}

escribir_en_ambas("Formato3_19.rpt", definicion)
