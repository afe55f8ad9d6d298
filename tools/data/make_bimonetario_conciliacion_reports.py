# Writes the definitions of the bank reconciliation, the expense analysis by cost centre, format
# 3.16 (capital, with its tax-authority variant) and the inventory summary of the legal books
# into resources/reports, in "Report Files" and, in a fixed-width font, in "Text Files".
# Run from anywhere: python3 tools/data/make_bimonetario_conciliacion_reports.py
from elementos_rpt import IMPORTE, campo, escribir_en_ambas, importe, linea, pagina, pie_usuario, suma, texto

t, c = texto, campo
m, s, ln = importe, suma, linea
CANTIDAD = "###,###,##0"
PERIODOS = ["Apertura", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Setiembre",
            "Octubre", "Noviembre", "Diciembre", "Cierre"]




def P(n, tipo="texto"):
    return {"nombre": n, "tipo": tipo}


def enlace(alias, tabla, con, campos, tipo="izquierdo"):
    return {"alias": alias, "tabla": tabla, "enlace": {"con": con, "tipo": tipo, "campos": campos}}


def saldo_hasta(alias, signo=1):
    """The balance of a balance row from the opening to the period MESPRO: debit minus credit
    (credit minus debit with signo -1)."""
    a, b = ("Debe", "Haber") if signo > 0 else ("Haber", "Debe")
    return " + ".join("IIf({?MESPRO} >= %d, {%s.%s_%s} - {%s.%s_%s}, 0)" % (k + 1, alias, p, a, alias, p, b)
                      for k, p in enumerate(PERIODOS))


def cabecera(ancho, lineas, encabezados, y_columnas):
    """Company, RUC, page, date, title lines and the column headings between two rules."""
    el = [c(0, 0, ancho * 0.6, "{?CIA}", negrita=True, puntos=9),
          {"tipo": "pagina", "x": ancho * 0.6, "y": 0, "ancho": ancho * 0.4, "alinear": "derecha"},
          c(0, 4.5, ancho * 0.6, "{?RUC}")]
    el += lineas
    el.append(ln(0, y_columnas - 1, ancho))
    el += encabezados
    el.append(ln(0, y_columnas + 4, ancho))
    return {"alto": y_columnas + 4.5, "elementos": el}


pie, escribir = pie_usuario, escribir_en_ambas


def th(x, y, w, texto_, **k):
    return t(x, y, w, texto_, negrita=True, **k)


# The bank reconciliation: the lines of the account still to reconcile as of the period (the
# reconciliation window's work table, alias Tr) beside the company's banks (alias Ba).
ancho = 190
enc = [th(0, 23, 16, "Fecha"), th(16, 23, 10, "Doc."), th(26, 23, 22, "Número"), th(48, 23, 16, "Voucher"),
       th(64, 23, 52, "Detalle"), th(116, 23, 8, "Mon."), th(124, 23, 12, "T.C.", alinear="derecha"),
       th(137, 23, 20, "Debe", alinear="derecha"), th(158, 23, 20, "Haber", alinear="derecha"),
       th(179, 23, 11, "Cobr.", alinear="derecha")]
escribir("ConciliacionBancaria.rpt", {
    "notas": "The bank reconciliation (ZQ0RBIMO, 610/620): Tr is the reconciliation window's work table (journal-line "
             "fields, amounts in the account's currency), Ba the copy of the company's banks joined by account. The "
             "caller's selection keeps the lines not cleared or cleared after the period, never voucher type 800. "
             "The bank balance is the book balance SALDO less the debits and plus the credits still outstanding. "
             "Parameters: CIA, MESANO, MESPRO, FECSYS, USER, MONEDA, SALDO, RUC, CUENTA, NOMBRE.",
    "titulo": "Conciliación Bancaria", "pagina": pagina("vertical"), "fuente": {"familia": "DejaVu Sans", "puntos": 7},
    "tablas": [{"alias": "Tr", "tabla": "Tr"}, enlace("Ba", "xCtbBan", "Tr", [["Cuenta", "Cuenta"]])],
    "parametros": [P("CIA"), P("MESANO"), P("MESPRO", "numero"), P("FECSYS"), P("USER"), P("MONEDA"),
                   P("SALDO", "numero"), P("RUC"), P("CUENTA"), P("NOMBRE")],
    "seleccion": "{Tr.Tipo} <> '800'",
    "orden": ["Tr.Fecha_Documento", "Tr.Numero_Documento"],
    "bandas": {
        "encabezadoPagina": cabecera(ancho, [
            c(ancho * 0.6, 4.5, ancho * 0.4, "{?FECSYS}", alinear="derecha"),
            c(0, 9, ancho, "{?MESANO}", alinear="centro", negrita=True, puntos=10),
            c(0, 14, ancho * 0.7, "'Cuenta: ' & {?CUENTA} & '  ' & {?NOMBRE}", negrita=True),
            c(ancho * 0.7, 14, ancho * 0.3, "'Moneda: ' & {?MONEDA}", alinear="derecha")], enc, 23),
        "encabezadoReporte": {"alto": 6, "elementos": [
            t(64, 1, 72, "SALDO SEGÚN LIBROS", negrita=True), m(158, 1, 20, "{?SALDO}", negrita=True)]},
        "detalle": {"alto": 3.8, "elementos": [
            c(0, 0.3, 16, "{Tr.Fecha_Documento}", formato="DD/MM/YYYY"), c(16, 0.3, 10, "{Tr.Abreviatura}"),
            c(26, 0.3, 22, "{Tr.Numero_Documento}"), c(48, 0.3, 16, "{Tr.Tipo} & '-' & {Tr.Numero}"),
            c(64, 0.3, 52, "{Tr.Detalle}"), c(116, 0.3, 8, "{Tr.Moneda}"),
            c(124, 0.3, 12, "{Tr.Tipo_de_Cambio}", formato="0.000", alinear="derecha"),
            m(137, 0.3, 20, "{Tr.Debe}"), m(158, 0.3, 20, "{Tr.Haber}"),
            c(179, 0.3, 11, "IIf({Tr.Cobrado} = 1, {Tr.MesPro}, '')", alinear="derecha")]},
        "pieReporte": {"alto": 16, "elementos": [
            ln(137, 0.5, 41), t(64, 1.5, 72, "PARTIDAS PENDIENTES", negrita=True),
            s(137, 1.5, 20, "{Tr.Debe}", negrita=True, nombre="Debe"), s(158, 1.5, 20, "{Tr.Haber}", negrita=True, nombre="Haber"),
            ln(137, 7, 41, True), t(64, 8, 72, "SALDO SEGÚN BANCO", negrita=True),
            m(158, 8, 20, "{?SALDO} - {#Debe} + {#Haber}", negrita=True)]},
        "piePagina": pie()},
})

# The expense analysis: per cost centre (xCtb.Cuenta, its name xCtb.Nombre) the expense accounts
# (xCtb.CC) with their balance up to the period (xCtb.Saldo1), landscape.
ancho = 277
centro = {"nombre": "Centro", "por": "{xCtb.Cuenta}",
          "encabezado": {"alto": 5.5, "elementos": [c(0, 1, 30, "{xCtb.Cuenta}", negrita=True),
                                                    c(30, 1, 150, "{xCtb.Nombre}", negrita=True)]},
          "pie": {"alto": 7, "elementos": [ln(217, 0.4, 60), c(30, 1.5, 150, "'Total ' & {xCtb.Nombre}", negrita=True),
                                           s(217, 1.5, 60, "{xCtb.Saldo1}", "Centro", negrita=True)]}}
escribir("AnalisisdeGasto.rpt", {
    "notas": "The expense analysis by cost centre (ZQ0RBIMO, 62): xCtb is the work table of model xCtbGeneral, one row per "
             "cost-centre balance row of the chosen account length: Cuenta the cost centre, Nombre its name, CC the expense "
             "account, Saldo1 its balance (debit minus credit) from the opening to the period. "
             "Parameters: CIA, MESANO, FECSYS, USER, MONEDA, RUC.",
    "titulo": "Análisis de Gasto", "pagina": pagina("horizontal"), "fuente": {"familia": "DejaVu Sans", "puntos": 7.5},
    "tablas": [{"alias": "xCtb", "tabla": "xCtbGeneral"}],
    "parametros": [P("CIA"), P("MESANO"), P("FECSYS"), P("USER"), P("MONEDA"), P("RUC")],
    "orden": ["xCtb.Cuenta", "xCtb.CC"], "grupos": [centro],
    "bandas": {
        "encabezadoPagina": cabecera(ancho, [
            c(ancho * 0.6, 4.5, ancho * 0.4, "{?FECSYS}", alinear="derecha"),
            c(0, 9, ancho, "{?MESANO}", alinear="centro", negrita=True, puntos=10),
            c(0, 14, ancho * 0.5, "'Moneda: ' & {?MONEDA}")],
            [th(0, 19, 30, "Centro de Costo"), th(30, 19, 60, "Cuenta de Gasto"), th(217, 19, 60, "Saldo", alinear="derecha")], 19),
        "detalle": {"alto": 4, "elementos": [c(30, 0.3, 60, "{xCtb.CC}"), m(217, 0.3, 60, "{xCtb.Saldo1}")]},
        "pieReporte": {"alto": 8, "elementos": [ln(217, 0.5, 60, True), t(30, 2, 150, "TOTAL GENERAL", negrita=True),
                                               s(217, 2, 60, "{xCtb.Saldo1}", negrita=True)]},
        "piePagina": pie()},
})

# Format 3.16: the capital accounts (class 50) with the company's share-capital data. The
# account rows (kind 01) and the shareholders' rows (kind 02, with the auxiliary) of the range;
# the total is the class row "50" (kind 01, length 2), which holds the whole class.
ancho = 190
CAPITAL_SALDO = saldo_hasta("Sa", -1)
TOTAL_CLASE = "IIf({Sa.Tipo} = '01' And {Sa.Longitud} = 2, {@Saldo}, 0)"
PARAMS_316 = [P("CIA"), P("MESPRO", "numero"), P("MESANO"), P("USER"), P("MONEDA"), P("RUC"), P("CAPITAL", "numero"),
              P("VALOR", "numero"), P("SUSCRITAS", "numero"), P("PAGADAS", "numero"), P("ACCIONISTAS", "numero")]
TABLAS_316 = [{"alias": "Sa", "tabla": "Sa"}, enlace("Pl", "Pl", "Sa", [["Cuenta", "Cuenta"]]),
              enlace("Au", "Au", "Sa", [["Auxiliar", "Auxiliar"]])]


def datos_capital(y):
    filas = [("Capital Social o Participaciones Sociales al 31.12", "{?CAPITAL}", IMPORTE),
             ("Valor Nominal por Acción o Participación Social", "{?VALOR}", IMPORTE),
             ("Número de Acciones o Participaciones Sociales Suscritas", "{?SUSCRITAS}", CANTIDAD),
             ("Número de Acciones o Participaciones Sociales Pagadas", "{?PAGADAS}", CANTIDAD),
             ("Número Total de Accionistas o Socios", "{?ACCIONISTAS}", CANTIDAD)]
    el = []
    for k, (rotulo, valor, formato) in enumerate(filas):
        el.append(t(0, y + 4.5 * k, 120, rotulo))
        el.append(c(120, y + 4.5 * k, 40, valor, formato=formato, alinear="derecha", negrita=True))
    return el


TITULO_316 = "FORMATO 3.16: LIBRO DE INVENTARIOS Y BALANCES - DETALLE DEL SALDO DE LA CUENTA 50 CAPITAL"
escribir("Formato3_16.rpt", {
    "notas": "Format 3.16 (ZQ0RBIMO, 30316): Sa the account balances of the currency chosen (range 50, kinds 01 and 02), "
             "Pl the chart, Au the auxiliaries. Balances are credit minus debit from the opening to MESPRO. The five "
             "capital values come from xCtbCapital. Parameters: CIA, MESPRO, MESANO, USER, MONEDA, RUC, CAPITAL, VALOR, "
             "SUSCRITAS, PAGADAS, ACCIONISTAS.",
    "titulo": "Formato 3.16", "pagina": pagina("vertical"), "fuente": {"familia": "DejaVu Sans", "puntos": 7.5},
    "tablas": TABLAS_316, "parametros": PARAMS_316, "formulas": {"Saldo": CAPITAL_SALDO},
    "seleccion": "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {Sa.Cuenta} >= '50' And {Sa.Cuenta} <= '5099999999'",
    "orden": ["Sa.Busqueda"],
    "bandas": {
        "encabezadoPagina": cabecera(ancho, [
            c(0, 9, ancho, "'" + TITULO_316 + "'", alinear="centro", negrita=True, puntos=8.5),
            c(0, 13.5, ancho, "{?MESANO}", alinear="centro", negrita=True),
            c(0, 18, ancho * 0.5, "'Moneda: ' & {?MONEDA}")],
            [th(0, 24, 25, "Cuenta"), th(25, 24, 25, "Auxiliar"), th(50, 24, 110, "Denominación / Accionista o Socio"),
             th(160, 24, 30, "Saldo", alinear="derecha")], 24),
        "encabezadoReporte": {"alto": 25, "elementos": datos_capital(1.5)},
        "detalle": {"alto": 4, "elementos": [
            c(0, 0.3, 25, "IIf({Sa.Tipo} = '01', {Sa.Cuenta}, '')", negrita=False),
            c(25, 0.3, 25, "IIf({Sa.Tipo} = '02', {Sa.Auxiliar}, '')"),
            c(50, 0.3, 110, "IIf({Sa.Tipo} = '02', '   ' & {Au.Nombre}, {Pl.Nombre})"),
            m(160, 0.3, 30, "{@Saldo}")]},
        "pieReporte": {"alto": 8, "elementos": [ln(160, 0.5, 30, True), t(50, 2, 110, "TOTAL CAPITAL", negrita=True),
                                               s(160, 2, 30, TOTAL_CLASE, negrita=True)]},
        "piePagina": pie()},
})

# The tax authority's layout of 3.16: the capital data and the shareholders (kind 02 rows) with
# their share of the capital.
escribir("Formato3_16S.rpt", {
    "notas": "Format 3.16 in the tax authority's layout (ZQ0RBIMO, 30316 with the SUNAT option): the same tables and "
             "parameters as Formato3_16.rpt; one line per shareholder (kind 02 rows of class 50) with its balance and "
             "its percentage of CAPITAL.",
    "titulo": "Formato 3.16", "pagina": pagina("vertical"), "fuente": {"familia": "DejaVu Sans", "puntos": 7.5},
    "tablas": TABLAS_316, "parametros": PARAMS_316,
    "formulas": {"Saldo": CAPITAL_SALDO,
                 "Porcentaje": "IIf({?CAPITAL} <> 0, {@Saldo} * 100 / {?CAPITAL}, 0)"},
    "seleccion": "{Sa.Tipo} = '02'",
    "orden": ["Sa.Busqueda"],
    "bandas": {
        "encabezadoPagina": cabecera(ancho, [
            c(0, 9, ancho, "'" + TITULO_316 + "'", alinear="centro", negrita=True, puntos=8.5),
            c(0, 13.5, ancho * 0.5, "'EJERCICIO: ' & {?MESANO}"),
            c(0, 18, ancho * 0.5, "'Moneda: ' & {?MONEDA}")],
            [th(0, 24, 35, "Documento de Identidad"), th(35, 24, 95, "Apellidos y Nombres, Denominación o Razón Social"),
             th(130, 24, 30, "Importe", alinear="derecha"), th(160, 24, 30, "Porcentaje", alinear="derecha")], 24),
        "encabezadoReporte": {"alto": 25, "elementos": datos_capital(1.5)},
        "detalle": {"alto": 4, "elementos": [
            c(0, 0.3, 35, "{Sa.Auxiliar}"), c(35, 0.3, 95, "{Au.Nombre}"), m(130, 0.3, 30, "{@Saldo}"),
            c(160, 0.3, 30, "{@Porcentaje}", formato="##0.00", alinear="derecha")]},
        "pieReporte": {"alto": 8, "elementos": [ln(130, 0.5, 60, True), t(35, 2, 95, "TOTALES", negrita=True),
                                               s(130, 2, 30, "{@Saldo}", negrita=True),
                                               s(160, 2, 30, "{@Porcentaje}", negrita=True, formato="##0.00")]},
        "piePagina": pie()},
})

# The inventory summary: the balance-sheet classes (xCtbBalance, Id 1 to 5, through the chart's
# Tipo) with the balances of their accounts and auxiliaries; the classes' totals add the rows
# of the first level (two digits), which hold their whole accounts.
CLASE_TOTAL = "IIf({Sa.Tipo} = '01' And {Sa.Longitud} = 2, {@Saldo}, 0)"
clase = {"nombre": "Clase", "por": "{xCtb.Id}",
         "encabezado": {"alto": 6, "elementos": [c(0, 1, 150, "{xCtb.Nombre}", negrita=True, puntos=8)]},
         "pie": {"alto": 7, "elementos": [ln(160, 0.4, 30), c(25, 1.5, 130, "'Total ' & {xCtb.Nombre}", negrita=True),
                                          s(160, 1.5, 30, CLASE_TOTAL, "Clase", negrita=True)]}}
escribir("InventariosyBalances.rpt", {
    "notas": "The inventory summary (ZQ0RBIMO, 3030): Sa the account balances of the currency chosen (kinds 01 and 02), "
             "Pl the chart, xCtb the statement headings xCtbBalance joined by the chart's Tipo (Id 1 to 5 selected by the "
             "caller), Au the auxiliaries. Balances are debit minus credit from the opening to MESPRO; totals add the "
             "rows of the first level (Longitud 2). Parameters: CIA, MESPRO, MESANO, LONGCTA, FECSYS, USER, MONEDA, RUC.",
    "titulo": "Inventarios y Balances", "pagina": pagina("vertical"), "fuente": {"familia": "DejaVu Sans", "puntos": 7.5},
    "tablas": [{"alias": "Sa", "tabla": "Sa"}, enlace("Pl", "Pl", "Sa", [["Cuenta", "Cuenta"]]),
               enlace("xCtb", "xCtbBalance", "Pl", [["Id", "Tipo"]], "interno"),
               enlace("Au", "Au", "Sa", [["Auxiliar", "Auxiliar"]])],
    "parametros": [P("CIA"), P("MESPRO", "numero"), P("MESANO"), P("LONGCTA", "numero"), P("FECSYS"), P("USER"),
                   P("MONEDA"), P("RUC")],
    "formulas": {"Saldo": saldo_hasta("Sa")},
    "seleccion": "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And {xCtb.Id} <= 5",
    "orden": ["Sa.Busqueda"], "grupos": [clase],
    "bandas": {
        "encabezadoPagina": cabecera(ancho, [
            c(ancho * 0.6, 4.5, ancho * 0.4, "{?FECSYS}", alinear="derecha"),
            c(0, 9, ancho, "{?MESANO}", alinear="centro", negrita=True, puntos=10),
            c(0, 14, ancho * 0.5, "'Moneda: ' & {?MONEDA}")],
            [th(0, 19, 25, "Cuenta"), th(25, 19, 25, "Auxiliar"), th(50, 19, 110, "Denominación"),
             th(160, 19, 30, "Saldo", alinear="derecha")], 19),
        "detalle": {"alto": 4, "elementos": [
            c(0, 0.3, 25, "IIf({Sa.Tipo} = '01', {Sa.Cuenta}, '')",),
            c(25, 0.3, 25, "IIf({Sa.Tipo} = '02', {Sa.Auxiliar}, '')"),
            c(50, 0.3, 110, "IIf({Sa.Tipo} = '02', '   ' & {Au.Nombre}, {Pl.Nombre})"),
            m(160, 0.3, 30, "{@Saldo}", negrita=False)]},
        "pieReporte": {"alto": 8, "elementos": [ln(160, 0.5, 30, True), t(25, 2, 130, "TOTAL", negrita=True),
                                               s(160, 2, 30, CLASE_TOTAL, negrita=True)]},
        "piePagina": pie()},
})
