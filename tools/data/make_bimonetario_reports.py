# Writes the definitions of the legal-book formats that print straight from the balance tables of
# the company-year database (ZQ0RBIMO: 1.1, 1.2, 3.2 to 3.6, 3.10 to 3.15, 13, 18, 43, 44, 45 and
# the tax authority's "S" layouts of 3.2, 3.3, 3.5, 3.11, 3.12, 3.13) into resources/reports,
# in "Report Files" and, in a fixed-width font, in "Text Files".
#
# The caller binds Sa to the account balances of the chosen currency and SN to its document
# balances, selects the rows ("{Sa.Tipo} = '01'" account rows, "'02'" account-with-auxiliary
# rows, and the account range) and hands the heading values by position: CIA, MESPRO (a number),
# MESANO, USER, then MONEDA and RUC (RUC and MONEDA for 3.2). A balance is the sum of the period
# columns from the opening up to MESPRO.
# Run from anywhere: python3 tools/data/make_bimonetario_reports.py

from elementos_rpt import PERIODOS, campo, escribir_en_ambas, importe, linea, pagina, parametro as P, suma, texto

ANCHO = 190

# The two heading orders of the books.
FORMATO = [P("CIA"), P("MESPRO", "numero"), P("MESANO"), P("USER"), P("MONEDA"), P("RUC")]
LIBRO = [P("CIA"), P("MESPRO", "numero"), P("MESANO"), P("USER"), P("RUC"), P("MONEDA")]


def saldo(alias, antes=False):
    """Debit minus credit of the periods up to and including MESPRO, or before it (`antes`)."""
    return " + ".join("IIf(%d %s {?MESPRO}, {%s.%s_Debe} - {%s.%s_Haber}, 0)" % (k + 1, "<" if antes else "<=", alias, n,
                                                                                 alias, n)
                      for k, n in enumerate(PERIODOS))


def enlace(alias, tabla, con, campos):
    return {"alias": alias, "tabla": tabla, "enlace": {"con": con, "tipo": "izquierdo", "campos": campos}}


SA = {"alias": "Sa", "tabla": "Sa"}
PL = enlace("Pl", "Pl", "Sa", [["Cuenta", "Cuenta"]])
AU = enlace("Au", "Au", "Sa", [["Auxiliar", "Auxiliar"]])
SN = enlace("SN", "SN", "Sa", [["Cuenta", "Cuenta"], ["Auxiliar", "Auxiliar"]])
BA = enlace("Ba", "Ba", "Sa", [["Cuenta", "Cuenta"]])
TR = enlace("Tr", "Tr", "Sa", [["Cuenta", "Cuenta"]])
AU_TR = enlace("Au", "Au", "Tr", [["Auxiliar", "Auxiliar"]])

PAGINA = pagina("vertical")


def cabecera(titulo, columnas, alto_columnas=7):
    """The official heading: the format's title, period, RUC and name; currency, user and page;
    then the column headings (x, width, text, alignment; a text may hold a line break)."""
    el = [texto(0, 0, ANCHO, titulo, negrita=True, puntos=8, alinear="centro", alto=8, ajustar=True),
          campo(0, 9, ANCHO * 0.6, "'PERIODO: ' & {?MESANO}", negrita=True),
          campo(ANCHO * 0.6, 9, ANCHO * 0.4, "{?MONEDA}", alinear="derecha"),
          campo(0, 13, ANCHO * 0.6, "{?RUC}", negrita=True),
          campo(ANCHO * 0.6, 13, ANCHO * 0.4, "'Usuario: ' & {?USER}", alinear="derecha"),
          campo(0, 17, ANCHO * 0.8, "'APELLIDOS Y NOMBRES, DENOMINACIÓN O RAZÓN SOCIAL: ' & {?CIA}", negrita=True),
          {"tipo": "pagina", "x": ANCHO * 0.8, "y": 17, "ancho": ANCHO * 0.2, "alinear": "derecha"},
          linea(0, 21.5, ANCHO)]
    for (x, w, t, al) in columnas:
        for i, parte in enumerate(t.split("\n")):
            if parte:
                el.append(texto(x, 22 + i * 3, w, parte, negrita=True, alinear=al))
    el.append(linea(0, 22.5 + alto_columnas, ANCHO))
    return {"alto": 23.5 + alto_columnas, "elementos": el}


escribir = escribir_en_ambas


def definicion(titulo, notas, tablas, parametros, formulas, orden, grupos, bandas):
    return {"notas": notas + " Written by tools/data/make_bimonetario_reports.py.", "titulo": titulo, "pagina": PAGINA,
            "fuente": {"familia": "DejaVu Sans", "puntos": 7}, "tablas": tablas, "parametros": parametros,
            "formulas": formulas, "orden": orden, "grupos": grupos, "bandas": bandas}


LIBRO_IB = "LIBRO DE INVENTARIOS Y BALANCES - DETALLE DEL SALDO DE LA CUENTA "
ANALISIS = "{Pl.Analisis}"
# Amount columns: x of the debit and credit columns (and of a single balance column).
XD, XH, W = 130, 160, 30


def si(condicion, v):
    """A value summed only over the rows that meet the condition (a sum's own condition would
    also decide whether its total prints, on the last row)."""
    return "IIf(%s, %s, 0)" % (condicion, v)


def deudor(v):
    return "IIf(%s > 0, %s, 0)" % (v, v)


def acreedor(v):
    return "IIf(%s < 0, 0 - %s, 0)" % (v, v)


# The debit and credit columns under one heading.
SALDOS_Y_MOVIMIENTOS = [(XD, 2 * W, "SALDOS Y MOVIMIENTOS", "centro"), (XD, W, "\nDEUDOR", "derecha"),
                        (XH, W, "\nACREEDOR", "derecha")]


# ------------------------------------------------------------------ 1.1 and 1.2: the month's movements
def movimientos(nombre, numero, titulo, bancos):
    monto = "IIf({?MONEDA} = 'M.Nacional', {Tr.%sMN}, {Tr.%sME})"
    formulas = {"Inicial": saldo("Sa", True), "Saldo": saldo("Sa"), "Debe": monto % ("Debe", "Debe"),
                "Haber": monto % ("Haber", "Haber")}
    linea_tr = ANALISIS + " And {Tr.Cuenta} <> ''"
    tablas = [SA, PL, TR] + ([BA, AU_TR] if bancos else [])
    if bancos:
        columnas = [(0, 20, "NÚMERO\nCORRELATIVO", "izquierda"), (21, 17, "FECHA DE\nOPERACIÓN", "izquierda"),
                    (39, 14, "MEDIO DE\nPAGO", "izquierda"), (54, 38, "DESCRIPCIÓN DE\nLA OPERACIÓN", "izquierda"),
                    (93, 36, "RAZÓN SOCIAL /\nNº DOCUMENTO", "izquierda")] + SALDOS_Y_MOVIMIENTOS
        detalle = [campo(0, 0.3, 20, "{Tr.Tipo} & '-' & {Tr.Numero}"),
                   campo(21, 0.3, 17, "{Tr.Fecha_Documento}", formato="DD/MM/YYYY"),
                   campo(39, 0.3, 14, "{Tr.Medio_de_Pago}"), campo(54, 0.3, 38, "{Tr.Detalle}"),
                   campo(93, 0.3, 36, "IIf({Au.Nombre} <> '', {Au.Nombre} & ' ', '') & {Tr.Numero_Documento}")]
        encabezado = [campo(0, 0.8, 190, "'CUENTA ' & {Sa.Cuenta} & ' ' & {Pl.Nombre}", negrita=True),
                      campo(0, 4.3, 95, "'ENTIDAD FINANCIERA: ' & {Ba.Nombre}", negrita=True),
                      campo(95, 4.3, 95, "'CÓDIGO DE LA CUENTA CORRIENTE: ' & {Ba.Numero_de_Cuenta}", negrita=True)]
        y_ini = 7.8
    else:
        columnas = [(0, 20, "NÚMERO\nCORRELATIVO", "izquierda"), (21, 17, "FECHA DE\nOPERACIÓN", "izquierda"),
                    (40, 55, "DESCRIPCIÓN DE\nLA OPERACIÓN", "izquierda"),
                    (96, 32, "CUENTA CONTABLE\nCÓDIGO", "izquierda")] + SALDOS_Y_MOVIMIENTOS
        detalle = [campo(0, 0.3, 20, "{Tr.Tipo} & '-' & {Tr.Numero}"),
                   campo(21, 0.3, 17, "{Tr.Fecha_Documento}", formato="DD/MM/YYYY"),
                   campo(40, 0.3, 55, "{Tr.Detalle}"), campo(96, 0.3, 32, "{Tr.Cuenta}")]
        encabezado = [campo(0, 0.8, 120, "'CUENTA ' & {Sa.Cuenta} & ' ' & {Pl.Nombre}", negrita=True)]
        y_ini = 4.3
    encabezado += [texto(40, y_ini, 55, "SALDO INICIAL"),
                   importe(XD, y_ini, W, deudor("{@Inicial}")), importe(XH, y_ini, W, acreedor("{@Inicial}"))]
    detalle += [importe(XD, 0.3, W, "{@Debe}"), importe(XH, 0.3, W, "{@Haber}")]
    cuenta = {"nombre": "Cuenta", "por": "{Sa.Cuenta}",
              "encabezado": {"alto": y_ini + 4, "condicion": ANALISIS, "elementos": encabezado},
              "pie": {"alto": 9, "condicion": ANALISIS, "elementos": [
                  linea(XD, 0.3, 2 * W), texto(40, 0.8, 55, "TOTALES", negrita=True),
                  suma(XD, 0.8, W, si(linea_tr, "{@Debe}"), "Cuenta", negrita=True),
                  suma(XH, 0.8, W, si(linea_tr, "{@Haber}"), "Cuenta", negrita=True),
                  texto(40, 4.5, 55, "SALDO FINAL", negrita=True),
                  importe(XD, 4.5, W, deudor("{@Saldo}"), negrita=True),
                  importe(XH, 4.5, W, acreedor("{@Saldo}"), negrita=True)]}}
    escribir(nombre + ".rpt", definicion(
        "Formato " + numero, "Format " + numero + " (ZQ0RBIMO): one group per account of the range (only analysis "
        "accounts print), its opening balance (periods before MESPRO), the journal lines of the processing period "
        "(Tr, debit and credit of the currency) and the closing balance (periods up to MESPRO); the report's "
        "totals are the lines' sums. Parameters: CIA, MESPRO, MESANO, USER, MONEDA, RUC.",
        tablas, FORMATO, formulas, ["Tr.Fecha_Documento", "Tr.Tipo", "Tr.Numero"], [cuenta],
        {"encabezadoPagina": cabecera(titulo, columnas),
         "detalle": {"alto": 3.8, "condicion": linea_tr, "elementos": detalle},
         "pieReporte": {"alto": 7, "elementos": [
             linea(XD, 0.5, 2 * W, True), texto(40, 2, 55, "TOTALES DEL PERIODO", negrita=True),
             suma(XD, 2, W, si(linea_tr, "{@Debe}"), negrita=True),
             suma(XH, 2, W, si(linea_tr, "{@Haber}"), negrita=True)]}}))


movimientos("Formato1_1", "1.1", "FORMATO 1.1: LIBRO CAJA Y BANCOS - DETALLE DE LOS MOVIMIENTOS DEL EFECTIVO", False)
movimientos("Formato1_2", "1.2", "FORMATO 1.2: LIBRO CAJA Y BANCOS - DETALLE DE LOS MOVIMIENTOS DE LA CUENTA CORRIENTE", True)


# ------------------------------------------------------------------ account formats: one row per account
def por_cuenta(nombre, numero, titulo, signo, bancos=False, sunat=False, parametros=FORMATO):
    """One row per analysis account of the selection with its balance. `signo`: "DH" debit minus
    credit, "HD" credit minus debit, "37/49" by the account's class; bancos: the bank of the account.
    sunat: the tax authority's columns (debit and credit balance apart)."""
    base = saldo("Sa")
    if signo == "HD":
        importe_f = "0 - (%s)" % base
    elif signo == "37/49":
        importe_f = "IIf({Sa.Cuenta} < '4', %s, 0 - (%s))" % (base, base)
    else:
        importe_f = base
    formulas = {"Saldo": base, "Importe": importe_f}
    tablas = [SA, PL] + ([BA] if bancos else [])
    if sunat:
        columnas = [(0, 66, "CUENTA CONTABLE", "izquierda"), (0, 20, "\nCÓDIGO", "izquierda"),
                    (21, 45, "\nDENOMINACIÓN", "izquierda"), (67, 62, "REFERENCIA DE LA CUENTA", "izquierda"),
                    (67, 22, "\nENTIDAD", "izquierda"), (90, 28, "\nNÚMERO", "izquierda"),
                    (118, 12, "\nMONEDA", "izquierda"),
                    (XD, 2 * W, "SALDO CONTABLE FINAL", "centro"), (XD, W, "\nDEUDOR", "derecha"),
                    (XH, W, "\nACREEDOR", "derecha")]
        detalle = [campo(0, 0.3, 20, "{Sa.Cuenta}"), campo(21, 0.3, 45, "{Pl.Nombre}"), campo(67, 0.3, 22, "{Ba.Codigo}"),
                   campo(90, 0.3, 28, "{Ba.Numero_de_Cuenta}"), campo(118, 0.3, 11, "{Ba.Moneda}"),
                   importe(XD, 0.3, W, deudor("{@Saldo}")), importe(XH, 0.3, W, acreedor("{@Saldo}"))]
        totales = [suma(XD, 2, W, si(ANALISIS, deudor("{@Saldo}")), negrita=True),
                   suma(XH, 2, W, si(ANALISIS, acreedor("{@Saldo}")), negrita=True)]
        ancho_total = 2 * W
    else:
        columnas = [(0, 20, "CUENTA\nCÓDIGO", "izquierda"), (21, 75 if bancos else 130, "\nDENOMINACIÓN", "izquierda")]
        detalle = [campo(0, 0.3, 20, "{Sa.Cuenta}"), campo(21, 0.3, 75 if bancos else 130, "{Pl.Nombre}")]
        if bancos:
            columnas += [(97, 62, "ENTIDAD FINANCIERA\nNÚMERO DE LA CUENTA", "izquierda")]
            detalle += [campo(97, 0.3, 62, "IIf({Ba.Nombre} <> '', {Ba.Nombre} & ' ' & {Ba.Numero_de_Cuenta}, '')")]
        columnas += [(XH, W, "\nSALDO FINAL", "derecha")]
        detalle += [importe(XH, 0.3, W, "{@Importe}")]
        totales = [suma(XH, 2, W, si(ANALISIS, "{@Importe}"), negrita=True)]
        ancho_total = W
    x_total = ANCHO - ancho_total
    escribir(nombre + ".rpt", definicion(
        "Formato " + numero, "Format " + numero + " (ZQ0RBIMO): one row per analysis account of the selection (Sa "
        "account rows) with its balance up to MESPRO" + ("; Ba the bank of the account" if bancos else "") +
        (", the tax authority's layout" if sunat else "") + ". Parameters: " +
        ", ".join(p["nombre"] for p in parametros) + ".",
        tablas, parametros, formulas, ["Sa.Cuenta"], [],
        {"encabezadoPagina": cabecera(titulo, columnas),
         "detalle": {"alto": 3.8, "condicion": ANALISIS, "elementos": detalle},
         "pieReporte": {"alto": 7, "elementos": [linea(x_total, 0.5, ancho_total, True),
                                                 texto(21, 2, 60, "TOTALES", negrita=True)] + totales}}))


T32 = "FORMATO 3.2: " + LIBRO_IB + "10 EFECTIVO Y EQUIVALENTES DE EFECTIVO"
por_cuenta("Formato3_2", "3.2", T32, "DH", bancos=True, parametros=LIBRO)
por_cuenta("Formato3_2S", "3.2", T32, "DH", bancos=True, sunat=True, parametros=LIBRO)
por_cuenta("Formato3_10", "3.10", "FORMATO 3.10: " + LIBRO_IB + "40 TRIBUTOS, CONTRAPRESTACIONES Y APORTES AL "
           "SISTEMA DE PENSIONES Y DE SALUD POR PAGAR", "HD")
por_cuenta("Formato3_15", "3.15", "FORMATO 3.15: " + LIBRO_IB + "37 ACTIVO DIFERIDO Y DE LA CUENTA 49 PASIVO DIFERIDO",
           "37/49")


# ------------------------------------------------------------------ auxiliary formats: one row per document
def por_documento(nombre, numero, titulo, signo, tercero, sunat=False):
    """One row per document (or per auxiliary without documents) of the account-with-auxiliary
    rows, grouped by account; `tercero` names the counterpart in the column headings."""
    doc = saldo("SN")
    base = "IIf({SN.BusquedaDoc} <> '', %s, %s)" % (doc, saldo("Sa"))
    formulas = {"Importe": base if signo == "DH" else "0 - (%s)" % base}
    fila = "{Sa.Tipo} = '02' And {@Importe} <> 0"
    # The account's own row (the last of its group) carries its whole balance, lines without an
    # auxiliary or a document included: the totals come from it.
    cuenta_fila = "{Sa.Tipo} = '01' And " + ANALISIS
    documento = "IIf({SN.BusquedaDoc} <> '', {SN.Tipo} & ' ' & {SN.Serie} & '-' & {SN.Numero}, '')"
    fecha = "IIf({SN.BusquedaDoc} <> '', {SN.Fecha}, '')"
    if sunat:
        columnas = [(0, 37, "DOCUMENTO DE IDENTIDAD", "izquierda"), (0, 12, "\nTIPO", "izquierda"),
                    (13, 24, "\nNÚMERO", "izquierda"),
                    (38, 70, tercero + "\nAPELLIDOS, NOMBRES O RAZÓN SOCIAL", "izquierda"),
                    (109, 20, "FECHA DE\nEMISIÓN", "izquierda"), (XH, W, "\nMONTO", "derecha")]
        detalle = [campo(0, 0.3, 12, "{Au.Tipo_Documento}"), campo(13, 0.3, 24, "{Au.RUC}"),
                   campo(38, 0.3, 70, "{Au.Nombre}"), campo(109, 0.3, 20, fecha, formato="DD/MM/YYYY"),
                   importe(XH, 0.3, W, "{@Importe}")]
        grupos = []
        orden = ["Au.Nombre", "Sa.Auxiliar", "SN.Fecha", "SN.Numero"]
    else:
        columnas = [(0, 20, "AUXILIAR\nCÓDIGO", "izquierda"), (21, 62, tercero + "\nAPELLIDOS Y NOMBRES", "izquierda"),
                    (84, 28, "COMPROBANTE\nTIPO SERIE-NRO.", "izquierda"), (113, 16, "FECHA DE\nEMISIÓN", "izquierda"),
                    (XH, W, "\nSALDO FINAL", "derecha")]
        detalle = [campo(0, 0.3, 20, "{Sa.Auxiliar}"), campo(21, 0.3, 62, "{Au.Nombre}"), campo(84, 0.3, 28, documento),
                   campo(113, 0.3, 16, fecha, formato="DD/MM/YYYY"), importe(XH, 0.3, W, "{@Importe}")]
        grupos = [{"nombre": "Cuenta", "por": "{Sa.Cuenta}",
                   "encabezado": {"alto": 4.5, "condicion": ANALISIS, "elementos": [
                       campo(0, 0.8, 150, "'CUENTA ' & {Sa.Cuenta} & ' ' & {Pl.Nombre}", negrita=True)]},
                   "pie": {"alto": 6, "condicion": ANALISIS, "elementos": [
                       linea(XH, 0.3, W), campo(21, 0.8, 100, "'TOTAL CUENTA ' & {Sa.Cuenta}", negrita=True),
                       importe(XH, 0.8, W, "{@Importe}", negrita=True)]}}]
        orden = [{"campo": "Sa.Tipo", "sentido": "descendente"}, "Sa.Auxiliar", "SN.Fecha", "SN.Numero"]
    escribir(nombre + ".rpt", definicion(
        "Formato " + numero, "Format " + numero + " (ZQ0RBIMO): the account-with-auxiliary rows of the selection "
        "(Sa, Tipo '02'), one row per document balance of the auxiliary on the account (SN, by account and "
        "auxiliary) or the auxiliary's own balance where it has no document; balances up to MESPRO, rows at zero "
        "left out; the totals are the account rows' balances (Tipo '01', analysis accounts)" + ("; the tax authority's layout, without account groups" if sunat else ", grouped by account") +
        ". Parameters: CIA, MESPRO, MESANO, USER, MONEDA, RUC.",
        [SA, PL, AU, SN], FORMATO, formulas, orden, grupos,
        {"encabezadoPagina": cabecera(titulo, columnas),
         "detalle": {"alto": 3.8, "condicion": fila, "elementos": detalle},
         "pieReporte": {"alto": 7, "elementos": [linea(XH, 0.5, W, True), texto(21, 2, 60, "TOTALES", negrita=True),
                                                 suma(XH, 2, W, si(cuenta_fila, "{@Importe}"), negrita=True)]}}))


CLIENTE, PERSONAL, TERCERO, TRABAJADOR, PROVEEDOR, ACREEDOR = (
    "INFORMACIÓN DEL CLIENTE", "INFORMACIÓN DEL ACCIONISTA, SOCIO O PERSONAL", "INFORMACIÓN DE TERCEROS",
    "INFORMACIÓN DEL TRABAJADOR", "INFORMACIÓN DEL PROVEEDOR", "INFORMACIÓN DEL ACREEDOR")
DOCUMENTOS = [
    ("Formato3_3", "3.3", "12 CUENTAS POR COBRAR COMERCIALES - TERCEROS", "DH", CLIENTE, True),
    ("Formato3_4", "3.4", "14 CUENTAS POR COBRAR AL PERSONAL, A LOS ACCIONISTAS (SOCIOS), DIRECTORES Y GERENTES", "DH",
     PERSONAL, False),
    ("Formato3_5", "3.5", "16 CUENTAS POR COBRAR DIVERSAS - TERCEROS", "DH", TERCERO, True),
    ("Formato3_6", "3.6", "19 ESTIMACIÓN DE CUENTAS DE COBRANZA DUDOSA", "HD", CLIENTE, False),
    ("Formato3_11", "3.11", "41 REMUNERACIONES Y PARTICIPACIONES POR PAGAR", "HD", TRABAJADOR, True),
    ("Formato3_12", "3.12", "42 CUENTAS POR PAGAR COMERCIALES - TERCEROS", "HD", PROVEEDOR, True),
    ("Formato3_13", "3.13", "46 CUENTAS POR PAGAR DIVERSAS - TERCEROS", "HD", ACREEDOR, True),
    ("Formato3_14", "3.14", "47 CUENTAS POR PAGAR DIVERSAS - RELACIONADAS", "HD", ACREEDOR, False),
]
for nombre, numero, cuenta, signo, tercero, variante in DOCUMENTOS:
    titulo = "FORMATO %s: %s%s" % (numero, LIBRO_IB, cuenta)
    por_documento(nombre, numero, titulo, signo, tercero)
    if variante:
        por_documento(nombre + "S", numero, titulo, signo, tercero, sunat=True)

# The related-party and other formats of the same book, in the same layout.
for nombre, cuenta, signo, tercero in [
        ("Formato13", "13 CUENTAS POR COBRAR COMERCIALES - RELACIONADAS", "DH", CLIENTE),
        ("Formato18", "18 SERVICIOS Y OTROS CONTRATADOS POR ANTICIPADO", "DH", TERCERO),
        ("Formato43", "43 CUENTAS POR PAGAR COMERCIALES - RELACIONADAS", "HD", PROVEEDOR),
        ("Formato44", "44 CUENTAS POR PAGAR A LOS ACCIONISTAS (SOCIOS), DIRECTORES Y GERENTES", "HD", PERSONAL),
        ("Formato45", "45 OBLIGACIONES FINANCIERAS", "HD", ACREEDOR)]:
    por_documento(nombre, nombre[7:], LIBRO_IB + cuenta, signo, tercero)
