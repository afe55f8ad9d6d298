# Writes the printed fixed-asset register, format 7.1 (FORMATO7_1.rpt), into resources/reports, in
# "Report Files" and, in a fixed-width font, in "Text Files".
# Run from anywhere: python3 tools/data/make_bimonetario_activos_reports.py

from elementos_rpt import campo, escribir_en_ambas, importe, linea, pagina, pie_usuario, suma, texto

t, c, m, s, ln = texto, campo, importe, suma, linea
ANCHO = 277


# Columns: (heading line 1, heading line 2, width, value, amount?)
COLUMNAS = [
    ("Código", "", 16, "{xCtb.Codigo} & '-' & {xCtb.Tipo} & '-' & {xCtb.Numero}", False),
    ("Cuenta", "", 9, "{xCtb.Cuenta}", False),
    ("Descripción", "del activo", 23, "{Ac.Nombre}", False),
    ("Marca", "", 10, "{Ac.Marca}", False),
    ("Modelo", "", 10, "{Ac.Modelo}", False),
    ("N° Serie", "y/o placa", 10, "{Ac.Serie}", False),
    ("Saldo", "inicial", 11.5, "{xCtb.Saldo_Inicial}", True),
    ("Adquisi-", "ciones", 11.5, "{xCtb.Adquisiciones}", True),
    ("Mejoras", "", 11.5, "{xCtb.Mejoras}", True),
    ("Retiros y/o", "bajas", 11.5, "{xCtb.Retiros}", True),
    ("Otros", "ajustes", 11, "{xCtb.Otros_Ajustes}", True),
    ("Valor", "histórico", 11.5, "{xCtb.Valor_Historico}", True),
    ("Ajuste por", "inflación", 11, "{xCtb.Ajuste_x_Inflacion}", True),
    ("Valor", "ajustado", 11.5, "{xCtb.Valor_Ajustado}", True),
    ("Fecha de", "adquisición", 11, "{xCtb.Fecha_Adquisicion}", "fecha"),
    ("Fecha inicio", "de uso", 11, "{xCtb.Fecha_Inicio}", "fecha"),
    ("%", "Dep.", 8, "{xCtb.Porc_Depreciacion}", "porcentaje"),
    ("Dep. acum.", "al mes ant.", 11.5, "{xCtb.Dep_Acum_Eje_Ant}", True),
    ("Dep. del", "mes", 11, "{xCtb.Dep_Del_Ejercicio}", True),
    ("Dep. rel. a", "retiros", 11, "{xCtb.Dep_Del_Ejerc_Retiros}", True),
    ("Dep. rel. a", "otros aj.", 11, "{xCtb.Dep_Del_Ejerc_Otros_Ajust}", True),
    ("Dep. acum.", "histórica", 11.5, "{xCtb.Dep_Acum_Historica}", True),
    ("Aj. infl. de", "la deprec.", 10, "{xCtb.Ajuste_x_Inf_Del_Ejerc}", True),
    ("Dep. acum.", "ajustada", 11.5, "{xCtb.Dep_mas_Ajuste}", True),
]

x = 0
POS = []
for col in COLUMNAS:
    POS.append(x)
    x += col[2]
assert x <= ANCHO + 0.01, x

Y_COL = 27
encabezados = []
detalle = []
sumas_cuenta = []
sumas_total = []
for (l1, l2, w, valor, tipo), x in zip(COLUMNAS, POS):
    der = tipo is not False
    al = {"alinear": "derecha"} if der else {}
    encabezados.append(t(x, Y_COL, w - 0.4, l1, negrita=True, **al))
    if l2:
        encabezados.append(t(x, Y_COL + 3, w - 0.4, l2, negrita=True, **al))
    if tipo is True:
        detalle.append(m(x, 0.3, w - 0.4, valor))
        sumas_cuenta.append(s(x, 1.5, w - 0.4, valor, "Cuenta", negrita=True))
        sumas_total.append(s(x, 2, w - 0.4, valor, negrita=True))
    elif tipo == "fecha":
        detalle.append(c(x, 0.3, w - 0.4, valor, formato="DD/MM/YYYY", alinear="derecha"))
    elif tipo == "porcentaje":
        detalle.append(c(x, 0.3, w - 0.4, valor, formato="0.00", alinear="derecha"))
    else:
        detalle.append(c(x, 0.3, w - 0.4, valor))

x_montos = POS[6]
cabecera = {"alto": 34, "elementos": [
    t(0, 0, 200, "FORMATO 7.1: REGISTRO DE ACTIVOS FIJOS - DETALLE DE LOS ACTIVOS FIJOS", negrita=True, puntos=9),
    {"tipo": "pagina", "x": 200, "y": 0, "ancho": 77, "alinear": "derecha"},
    c(0, 5, 150, "'PERIODO: ' & {?MESANO}", negrita=True),
    c(0, 9, 150, "{?RUC}"),
    c(0, 13, 250, "'APELLIDOS Y NOMBRES, DENOMINACIÓN O RAZÓN SOCIAL: ' & {?CIA}"),
    c(0, 17, 150, "'Moneda: ' & {?MONEDA}"),
    ln(0, 25.5, ANCHO),
] + encabezados + [ln(0, 33.5, ANCHO)]}

cuenta = {"nombre": "Cuenta", "por": "{xCtb.Cuenta}",
          "encabezado": {"alto": 5, "elementos": [c(0, 0.8, 24, "{xCtb.Cuenta}", negrita=True),
                                                  c(24, 0.8, 100, "{Pl.Nombre}", negrita=True)]},
          "pie": {"alto": 7, "elementos": [ln(x_montos, 0.4, ANCHO - x_montos),
                                            c(24, 1.5, 60, "'Total ' & {xCtb.Cuenta}", negrita=True)] + sumas_cuenta}}

definicion = {
    "notas": "The printed fixed-asset register, format 7.1 (ZQ0RBIMO, selector 7010). xCtb is the register work table "
             "(model xCtbActivos): one row per asset and account 32/33 of the asset balances, amounts in the currency "
             "chosen; the depreciation of the processing month in Dep_Del_Ejercicio and the depreciation up to the month "
             "before in Dep_Acum_Eje_Ant. Ac is the copy of the asset master (joined on Codigo, Tipo, Numero), Pl the "
             "chart copy (on Cuenta). Parameters in the builder's order: CIA, USER, RUC, MESANO, MONEDA.",
    "titulo": "Registro de Activos Fijos Formato 7.1",
    "pagina": pagina("horizontal"),
    "fuente": {"familia": "DejaVu Sans", "puntos": 4.8},
    "tablas": [{"alias": "xCtb", "tabla": "xCtbActivos"},
               {"alias": "Ac", "tabla": "xCtbAct", "enlace": {"con": "xCtb", "tipo": "izquierdo",
                                                            "campos": [["Codigo", "Codigo"], ["Tipo", "Tipo"], ["Numero", "Numero"]]}},
               {"alias": "Pl", "tabla": "xCtbPla", "enlace": {"con": "xCtb", "tipo": "izquierdo", "campos": [["Cuenta", "Cuenta"]]}}],
    "parametros": [{"nombre": n, "tipo": "texto"} for n in ("CIA", "USER", "RUC", "MESANO", "MONEDA")],
    "orden": ["xCtb.Codigo", "xCtb.Tipo", "xCtb.Numero"],
    "grupos": [cuenta],
    "bandas": {"encabezadoPagina": cabecera,
               "detalle": {"alto": 3.4, "elementos": detalle},
               "pieReporte": {"alto": 8, "elementos": [ln(x_montos, 0.5, ANCHO - x_montos, True),
                                                       t(24, 2, 60, "TOTALES", negrita=True)] + sumas_total},
               "piePagina": pie_usuario()},
}

escribir_en_ambas("FORMATO7_1.rpt", definicion)
