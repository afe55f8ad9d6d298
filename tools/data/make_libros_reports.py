#!/usr/bin/env python3
"""Writes the report definitions of the journal (FORMATO5_1, FORMATO5_1S), the general ledger
(FORMATO6_1, FORMATO6_1_A and their S layouts), the account analysis (AnalisisdeCuentas,
AnalisisdeCuentasEspecial) and the customer listing (AnalisisdeCuentasCliente), in
resources/reports/Report Files and, in their continuous-paper form, Text Files.

Run from the source root: python3 tools/data/make_libros_reports.py"""
import copy
import os

from elementos_rpt import campo, escribir_definicion, texto

RAIZ = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "reports")
IMPORTE = "###,###,##0.00"
MESES = ["Apertura", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Setiembre",
         "Octubre", "Noviembre", "Diciembre", "Cierre"]


def importe(x, y, ancho, v, **k):
    return dict(tipo="campo", x=x, y=y, ancho=ancho, valor=v, formato=IMPORTE, alinear="derecha", **k)


def suma(x, y, ancho, v, ambito="", **k):
    return dict(tipo="suma", x=x, y=y, ancho=ancho, valor=v, ambito=ambito, formato=IMPORTE, alinear="derecha", **k)


def linea(x, y, ancho, doble=False):
    d = dict(tipo="linea", x=x, y=y, ancho=ancho)
    if doble:
        d["doble"] = True
    return d


def cabecera(ancho, formato, periodo, columnas, alto_columnas=4.5):
    """The official heading block: book, period, RUC, name, currency; then the column headings."""
    el = [
        campo(0, 0, ancho - 60, "{?CIA}", negrita=True, puntos=9),
        dict(tipo="pagina", x=ancho - 60, y=0, ancho=60, alinear="derecha"),
        texto(0, 5, ancho, formato, negrita=True, puntos=9, alinear="centro"),
        campo(0, 10, ancho / 2, periodo),
        campo(ancho / 2, 10, ancho / 2, "{?MONEDA}", alinear="derecha"),
        campo(0, 14, ancho / 2, "{?RUC}"),
        campo(ancho / 2, 14, ancho / 2, "'Usuario: ' & {?USER}", alinear="derecha"),
        campo(0, 18, ancho, "'APELLIDOS Y NOMBRES, DENOMINACIÓN O RAZÓN SOCIAL: ' & {?CIA}"),
        linea(0, 23, ancho),
    ]
    for (x, w, t, al) in columnas:
        el.append(texto(x, 23.5, w, t, negrita=True, alinear=al))
    el.append(linea(0, 23.5 + alto_columnas, ancho))
    return {"alto": 24.5 + alto_columnas, "elementos": el}


def base(titulo, notas, horizontal, tablas, parametros):
    return {
        "notas": notas,
        "titulo": titulo,
        "pagina": {"tamano": "A4", "orientacion": "horizontal" if horizontal else "vertical",
                   "margenes": {"izquierdo": 10, "derecho": 8, "superior": 10, "inferior": 10}},
        "fuente": {"familia": "DejaVu Sans", "puntos": 6.5},
        "tablas": tablas,
        "parametros": [{"nombre": n, "tipo": t} for n, t in parametros],
    }


def pie_pagina(ancho):
    return {"alto": 4, "elementos": [linea(0, 0.5, ancho)]}


# ---------------------------------------------------------------- journal (book 5.1)
def diario(sunat):
    ancho = 190
    d = base("Libro Diario - Formato 5.1",
             "The journal of the period (book 5.1): the line table (alias Tr) with the chart copy (Pl) and the "
             "voucher-type copy (Vo); one group per voucher with its ruled totals, the period's totals double-ruled. "
             "Parameters: CIA, MESANO, USER, RUC, MONEDA. Written by tools/data/make_libros_reports.py.",
             False,
             [{"alias": "Tr", "tabla": "Tr"},
              {"alias": "Pl", "tabla": "Pl", "enlace": {"con": "Tr", "tipo": "izquierdo", "campos": [["Cuenta", "Cuenta"]]}},
              {"alias": "Vo", "tabla": "Vo", "enlace": {"con": "Tr", "tipo": "izquierdo", "campos": [["Codigo", "Tipo"]]}}],
             [("CIA", "texto"), ("MESANO", "texto"), ("USER", "texto"), ("RUC", "texto"), ("MONEDA", "texto")])
    d["formulas"] = {
        "Debe": "IIf({?MONEDA} = 'M.Nacional', {Tr.DebeMN}, {Tr.DebeME})",
        "Haber": "IIf({?MONEDA} = 'M.Nacional', {Tr.HaberMN}, {Tr.HaberME})",
        "Documento": "{Tr.Abreviatura} & ' ' & {Tr.Serie_Documento} & '-' & {Tr.Numero_Documento}",
    }
    d["orden"] = ["Tr.Orden", "Tr.Registro"]
    periodo = "'PERIODO: ' & {?MESANO}" if sunat else "'LIBRO DIARIO' & {?MESANO}"
    cols = [(0, 22, "Cuenta", "izquierda"), (22, 45, "Denominación", "izquierda"), (67, 33, "Documento", "izquierda"),
            (100, 15, "Fecha", "izquierda"), (115, 35, "Glosa", "izquierda"), (150, 20, "Debe", "derecha"),
            (170, 20, "Haber", "derecha")]
    d["bandas"] = {
        "encabezadoPagina": cabecera(ancho, "FORMATO 5.1: LIBRO DIARIO", periodo, cols),
        "detalle": {"alto": 3.6, "elementos": [
            campo(0, 0, 22, "{Tr.Cuenta}"), campo(22, 0, 45, "{Pl.Nombre}"), campo(67, 0, 33, "{@Documento}"),
            campo(100, 0, 15, "{Tr.Fecha_Documento}", formato="DD/MM/YYYY"), campo(115, 0, 35, "{Tr.Detalle}"),
            importe(150, 0, 20, "{@Debe}"), importe(170, 0, 20, "{@Haber}")]},
        "piePagina": pie_pagina(ancho),
        "pieReporte": {"alto": 7, "elementos": [
            linea(150, 0.5, 40, doble=True), texto(90, 1.5, 58, "TOTAL DEL PERIODO", negrita=True, alinear="derecha"),
            suma(150, 1.5, 20, "{@Debe}", negrita=True), suma(170, 1.5, 20, "{@Haber}", negrita=True)]},
    }
    d["grupos"] = [{"nombre": "Voucher", "por": "{Tr.Tipo} & '-' & {Tr.Numero}",
                    "encabezado": {"alto": 4.5, "elementos": [
                        campo(0, 0.5, 30, "{Tr.Tipo} & '-' & {Tr.Numero}", negrita=True),
                        campo(30, 0.5, 100, "{Vo.Nombre}", negrita=True)]},
                    "pie": {"alto": 5.5, "elementos": [
                        linea(150, 0.3, 40), texto(90, 1, 58, "Total voucher", alinear="derecha"),
                        suma(150, 1, 20, "{@Debe}", "Voucher"), suma(170, 1, 20, "{@Haber}", "Voucher")]}}]
    if sunat:
        d["texto"] = {"juego": "Windows-1252", "campos": [
            "{?MESANO}", "{Tr.Tipo} & {Tr.Numero}", "{Tr.Cuenta}", "{Pl.Nombre}",
            {"valor": "{Tr.Fecha_Documento}", "formato": "DD/MM/YYYY"}, "{Tr.Detalle}",
            {"valor": "{@Debe}", "formato": "0.00"}, {"valor": "{@Haber}", "formato": "0.00"}]}
    return d


# ---------------------------------------------------------------- general ledger (book 6.1)
def columnas_periodo(k):
    return "{Sa.%s_Debe}" % MESES[k - 1], "{Sa.%s_Haber}" % MESES[k - 1]


def saldo_hasta(incluido):
    """The sum of D(k) - H(k) over the periods before MESPRO (or up to it)."""
    partes = []
    for k in range(1, 15):
        dcol, hcol = columnas_periodo(k)
        cond = "{?MESPRO} >= %d" % k if incluido else "{?MESPRO} > %d" % k
        partes.append("IIf(%s, %s - %s, 0)" % (cond, dcol, hcol))
    return " + ".join(partes)


def mayor(analitico, sunat):
    ancho = 190
    tablas = [{"alias": "Sa", "tabla": "Sa"},
              {"alias": "Pl", "tabla": "Pl", "enlace": {"con": "Sa", "tipo": "izquierdo", "campos": [["Cuenta", "Cuenta"]]}},
              {"alias": "Au", "tabla": "Au", "enlace": {"con": "Sa", "tipo": "izquierdo", "campos": [["Auxiliar", "Auxiliar"]]}}]
    if analitico:
        tablas.append({"alias": "Tr", "tabla": "Tr", "enlace": {"con": "Sa", "tipo": "izquierdo",
                                                               "campos": [["Cuenta", "Cuenta"], ["Auxiliar", "Auxiliar"]]}})
    if sunat:
        parametros = [("CIA", "texto"), ("MESANO", "texto"), ("USER", "texto"), ("RUC", "texto"), ("MONEDA", "texto")]
    else:
        parametros = [("MESPRO", "numero"), ("CIA", "texto"), ("MESANO", "texto"), ("MONEDA", "texto"),
                      ("MESANOTITULO", "texto"), ("USER", "texto"), ("RUC", "texto"), ("ISDETALLE", "booleano")]
    d = base("Libro Mayor - Formato 6.1",
             "The general ledger of the period (book 6.1): the balance table (alias Sa, rows of kind 01 and 02) with "
             "the chart (Pl), the auxiliaries (Au)" + (" and the period's lines (Tr) joined on account and auxiliary" if analitico else "") +
             "; " + (("balance brought forward from the 28 period columns before MESPRO, the closing balance that "
                      "plus the block's lines" if analitico else
                      "balance brought forward and closing balance from the 28 period columns up to MESPRO") if not sunat else
                     "the period's movements per account") +
             (", the running balance on every line" if analitico else "") +
             ", ruled totals per account. Written by tools/data/make_libros_reports.py.",
             False, tablas, parametros)
    f = {}
    if analitico:
        f["Debe"] = "IIf({?MONEDA} = 'M.Nacional', {Tr.DebeMN}, {Tr.DebeME})"
        f["Haber"] = "IIf({?MONEDA} = 'M.Nacional', {Tr.HaberMN}, {Tr.HaberME})"
        f["Documento"] = "{Tr.Abreviatura} & ' ' & {Tr.Serie_Documento} & '-' & {Tr.Numero_Documento}"
    if not sunat:
        f["Anterior"] = saldo_hasta(False)
        f["Actual"] = saldo_hasta(True)
        partes_d = " + ".join("IIf({?MESPRO} = %d, %s, 0)" % (k, columnas_periodo(k)[0]) for k in range(1, 15))
        partes_h = " + ".join("IIf({?MESPRO} = %d, %s, 0)" % (k, columnas_periodo(k)[1]) for k in range(1, 15))
        f["DebeMes"] = partes_d
        f["HaberMes"] = partes_h
    d["formulas"] = f
    if analitico:
        d["orden"] = ["Tr.Fecha_Documento", "Tr.Abreviatura", "Tr.Serie_Documento", "Tr.Numero_Documento"]
    titulo = "FORMATO 6.1: LIBRO MAYOR"
    periodo = "'PERIODO: ' & {?MESANO}" if sunat else "{?MESANO} & ' - ' & {?MESANOTITULO}"
    cols = [(0, 22, "Cuenta", "izquierda"), (22, 70, "Denominación / Glosa", "izquierda"), (92, 28, "Documento", "izquierda"),
            (120, 15, "Fecha", "izquierda"), (135, 18, "Debe", "derecha"), (153, 18, "Haber", "derecha"),
            (171, 19, "Saldo", "derecha")]
    encabezado = [campo(0, 0.5, 22, "{Sa.Cuenta}", negrita=True),
                  campo(22, 0.5, 70, "{Pl.Nombre} & IIf({Sa.Auxiliar} = '', '', '  /  ' & {Sa.Auxiliar} & ' ' & {Au.Nombre})", negrita=True)]
    if not sunat:
        encabezado += [texto(92, 0.5, 40, "Saldo anterior"), importe(171, 0.5, 19, "{@Anterior}", negrita=True)]
    pie = [linea(135, 0.3, 55)]
    if analitico:
        pie += [texto(60, 1, 73, "Total cuenta", alinear="derecha"),
                suma(135, 1, 18, "{@Debe}", "Cuenta", nombre="DebeCuenta"),
                suma(153, 1, 18, "{@Haber}", "Cuenta", nombre="HaberCuenta")]
    elif not sunat:
        pie += [texto(60, 1, 73, "Movimiento del mes", alinear="derecha"),
                importe(135, 1, 18, "{@DebeMes}"), importe(153, 1, 18, "{@HaberMes}")]
    if not sunat:
        # The detailed block closes on its own lines: brought forward + debits - credits.
        actual = "{@Anterior} + {#DebeCuenta} - {#HaberCuenta}" if analitico else "{@Actual}"
        pie += [texto(92, 4.5, 40, "Saldo actual"), importe(171, 4.5, 19, actual, negrita=True)]
    d["grupos"] = [{"nombre": "Cuenta", "por": "{Sa.Tipo} & '|' & {Sa.Cuenta} & '|' & {Sa.Auxiliar}",
                    "encabezado": {"alto": 4.5, "elementos": encabezado},
                    "pie": {"alto": 9 if not sunat else 5.5, "elementos": pie}}]
    detalle = {"alto": 0, "elementos": []}
    if analitico:
        detalle = {"alto": 3.6, "condicion": "{Tr.Cuenta} <> ''", "elementos": [
            campo(0, 0, 22, "{Tr.Tipo} & '-' & {Tr.Numero}"), campo(22, 0, 70, "{Tr.Detalle}"),
            campo(92, 0, 28, "{@Documento}"), campo(120, 0, 15, "{Tr.Fecha_Documento}", formato="DD/MM/YYYY"),
            importe(135, 0, 18, "{@Debe}"), importe(153, 0, 18, "{@Haber}"),
            # The running balance: brought forward, then the account's lines so far.
            importe(171, 0, 19, ("" if sunat else "{@Anterior} + ") + "{#DebeCuenta} - {#HaberCuenta}")]}
    fin = [linea(135, 0.5, 55, doble=True), texto(60, 1.5, 73, "TOTALES", negrita=True, alinear="derecha")]
    if analitico:
        fin += [suma(135, 1.5, 18, "{@Debe}", negrita=True), suma(153, 1.5, 18, "{@Haber}", negrita=True)]
    elif not sunat:
        fin += [suma(135, 1.5, 18, "{@DebeMes}", negrita=True), suma(153, 1.5, 18, "{@HaberMes}", negrita=True)]
    d["bandas"] = {"encabezadoPagina": cabecera(ancho, titulo, periodo, cols), "detalle": detalle,
                   "piePagina": pie_pagina(ancho), "pieReporte": {"alto": 7, "elementos": fin}}
    return d


# ---------------------------------------------------------------- account analysis
def analisis(especial):
    ancho = 277 if especial else 190
    d = base("Análisis de Cuentas",
             "The account analysis: the balances table (alias Sa: Cuenta, Auxiliar, PlNom, AuNom, Anterior, Debe, Haber, "
             "Actual) with its lines (alias Tr) joined on account and auxiliary; balance brought forward, the range's "
             "lines in the chosen currency with the running balance on every line, ruled totals of the lines and the "
             "closing balance (brought forward + the lines) per account and auxiliary. Parameters: CIA, "
             "LONGCTA, MESANO, CTAINICIAL, CTAFINAL, FECSYS, USER, MONEDA, RUC. Written by tools/data/make_libros_reports.py.",
             especial,
             [{"alias": "Sa", "tabla": "Sa"},
              {"alias": "Tr", "tabla": "Tr", "enlace": {"con": "Sa", "tipo": "izquierdo",
                                                        "campos": [["Cuenta", "Cuenta"], ["Auxiliar", "Auxiliar"]]}}],
             [("CIA", "texto"), ("LONGCTA", "numero"), ("MESANO", "texto"), ("CTAINICIAL", "texto"), ("CTAFINAL", "texto"),
              ("FECSYS", "texto"), ("USER", "texto"), ("MONEDA", "texto"), ("RUC", "texto")])
    d["formulas"] = {"Documento": "{Tr.AbreDocumento} & ' ' & {Tr.Serie_Documento} & '-' & {Tr.Numero_Documento}",
                     "Debe": "IIf({?MONEDA} = 'M.Nacional', {Tr.DebeMN}, {Tr.DebeME})",
                     "Haber": "IIf({?MONEDA} = 'M.Nacional', {Tr.HaberMN}, {Tr.HaberME})"}
    d["orden"] = ["Tr.Fecha_Documento", "Tr.AbreDocumento", "Tr.Numero_Documento"]
    w = ancho
    # The running balance: brought forward, then the block's lines so far.
    corrido = "{Sa.Anterior} + {#DebeCuenta} - {#HaberCuenta}"
    if especial:
        cols = [(0, 25, "Voucher", "izquierda"), (25, 40, "Documento", "izquierda"), (65, 16, "Fecha", "izquierda"),
                (81, 16, "Vencimiento", "izquierda"), (97, 55, "Glosa", "izquierda"), (152, 10, "Mes", "izquierda"),
                (162, 10, "Mon.", "izquierda"), (172, 18, "T.C.", "derecha"), (190, 29, "Debe", "derecha"),
                (219, 29, "Haber", "derecha"), (248, 29, "Saldo", "derecha")]
        xd, xh, xs, wd = 190, 219, 248, 29
        detalle = [campo(0, 0, 25, "{Tr.Tipo} & '-' & {Tr.Numero}"), campo(25, 0, 40, "{@Documento}"),
                   campo(65, 0, 16, "{Tr.Fecha_Documento}", formato="DD/MM/YYYY"),
                   campo(81, 0, 16, "{Tr.Vencimiento}", formato="DD/MM/YYYY"), campo(97, 0, 55, "{Tr.Detalle}"),
                   campo(152, 0, 10, "{Tr.Mes}"), campo(162, 0, 10, "{Tr.Moneda}"),
                   dict(tipo="campo", x=172, y=0, ancho=18, valor="{Tr.Tipo_de_Cambio}", formato="0.000", alinear="derecha"),
                   importe(190, 0, 29, "{@Debe}"), importe(219, 0, 29, "{@Haber}"), importe(248, 0, 29, corrido)]
    else:
        cols = [(0, 22, "Voucher", "izquierda"), (22, 36, "Documento", "izquierda"), (58, 15, "Fecha", "izquierda"),
                (73, 44, "Glosa", "izquierda"), (117, 8, "Mon.", "izquierda"), (125, 21, "Debe", "derecha"),
                (146, 21, "Haber", "derecha"), (167, 23, "Saldo", "derecha")]
        xd, xh, xs, wd = 125, 146, 167, 21
        detalle = [campo(0, 0, 22, "{Tr.Tipo} & '-' & {Tr.Numero}"), campo(22, 0, 36, "{@Documento}"),
                   campo(58, 0, 15, "{Tr.Fecha_Documento}", formato="DD/MM/YYYY"), campo(73, 0, 44, "{Tr.Detalle}"),
                   campo(117, 0, 8, "{Tr.Moneda}"), importe(125, 0, 21, "{@Debe}"), importe(146, 0, 21, "{@Haber}"),
                   importe(167, 0, 23, corrido)]
    cab = cabecera(w, "ANÁLISIS DE CUENTAS", "{?MESANO} & '   Cuentas: ' & {?CTAINICIAL} & ' a ' & {?CTAFINAL}", cols)
    d["bandas"] = {
        "encabezadoPagina": cab,
        "detalle": {"alto": 3.6, "condicion": "{Tr.Cuenta} <> ''", "elementos": detalle},
        "piePagina": {"alto": 4, "elementos": [linea(0, 0.5, w), campo(0, 1, w, "'Fecha: ' & {?FECSYS}")]},
        "pieReporte": {"alto": 7, "elementos": [
            linea(xd, 0.5, w - xd, doble=True), texto(xd - 60, 1.5, 58, "TOTALES", negrita=True, alinear="derecha"),
            suma(xd, 1.5, wd, "{@Debe}", "", negrita=True), suma(xh, 1.5, wd, "{@Haber}", "", negrita=True)]},
    }
    # Each block adds up: brought forward + the lines listed = the closing balance.
    d["grupos"] = [{"nombre": "Cuenta", "por": "{Sa.Cuenta} & '|' & {Sa.Auxiliar}",
                    "encabezado": {"alto": 4.5, "elementos": [
                        campo(0, 0.5, 22, "{Sa.Cuenta}", negrita=True),
                        campo(22, 0.5, xd - 60, "{Sa.PlNom} & IIf({Sa.Auxiliar} = '', '', '  /  ' & {Sa.Auxiliar} & ' ' & {Sa.AuNom})", negrita=True),
                        texto(xd - 36, 0.5, 34, "Saldo anterior", alinear="derecha"),
                        importe(xs, 0.5, w - xs, "{Sa.Anterior}", negrita=True)]},
                    "pie": {"alto": 9, "elementos": [
                        linea(xd, 0.3, w - xd), texto(xd - 60, 1, 58, "Total movimientos", alinear="derecha"),
                        suma(xd, 1, wd, "{@Debe}", "Cuenta", nombre="DebeCuenta"),
                        suma(xh, 1, wd, "{@Haber}", "Cuenta", nombre="HaberCuenta"),
                        texto(xd - 60, 4.5, 58, "Saldo actual", alinear="derecha"),
                        importe(xs, 4.5, w - xs, corrido, negrita=True)]}}]
    return d


def cliente():
    w = 277
    d = base("Análisis de Cuentas",
             "The account analysis laid out for one customer firm: the journal lines of the range (alias Tr) with the "
             "names of account, auxiliary and groupings, no balances and no parameters; ruled totals per account. "
             "Written by tools/data/make_libros_reports.py.",
             True, [{"alias": "Tr", "tabla": "Tr"}], [])
    cols = [(0, 22, "Voucher", "izquierda"), (22, 40, "Auxiliar", "izquierda"), (62, 8, "T.D.", "izquierda"),
            (70, 30, "Documento", "izquierda"), (100, 15, "Fecha", "izquierda"), (115, 15, "Vence", "izquierda"),
            (130, 55, "Glosa", "izquierda"), (185, 36, "Grupo", "izquierda"), (221, 8, "Mon.", "izquierda"),
            (229, 24, "Debe", "derecha"), (253, 24, "Haber", "derecha")]
    el = [texto(0, 0, w - 60, "ANÁLISIS DE CUENTAS", negrita=True, puntos=9),
          dict(tipo="pagina", x=w - 60, y=0, ancho=60, alinear="derecha"), linea(0, 5, w)]
    for (x, ww, t, al) in cols:
        el.append(texto(x, 5.5, ww, t, negrita=True, alinear=al))
    el.append(linea(0, 10, w))
    d["orden"] = ["Tr.Fecha_Documento", "Tr.Tipo", "Tr.Numero"]
    d["bandas"] = {
        "encabezadoPagina": {"alto": 11, "elementos": el},
        "detalle": {"alto": 3.6, "elementos": [
            campo(0, 0, 22, "{Tr.Tipo} & '-' & {Tr.Numero}"), campo(22, 0, 40, "{Tr.Auxiliar} & ' ' & {Tr.NombreAuxiliar}"),
            campo(62, 0, 8, "{Tr.Tipo_Documento}"), campo(70, 0, 30, "{Tr.Serie_Documento} & '-' & {Tr.Numero_Documento}"),
            campo(100, 0, 15, "{Tr.Fecha_Documento}", formato="DD/MM/YYYY"),
            campo(115, 0, 15, "{Tr.Vencimiento}", formato="DD/MM/YYYY"), campo(130, 0, 55, "{Tr.Detalle}"),
            campo(185, 0, 36, "{Tr.Nombre1} & ' / ' & {Tr.NombreGrupo}"), campo(221, 0, 8, "{Tr.Moneda}"),
            importe(229, 0, 24, "{Tr.Debe}"), importe(253, 0, 24, "{Tr.Haber}")]},
        "piePagina": pie_pagina(w),
        "pieReporte": {"alto": 7, "elementos": [
            linea(229, 0.5, 48, doble=True), texto(160, 1.5, 67, "TOTALES", negrita=True, alinear="derecha"),
            suma(229, 1.5, 24, "{Tr.Debe}", negrita=True), suma(253, 1.5, 24, "{Tr.Haber}", negrita=True)]},
    }
    d["grupos"] = [{"nombre": "Cuenta", "por": "{Tr.Cuenta}",
                    "encabezado": {"alto": 4.5, "elementos": [campo(0, 0.5, 22, "{Tr.Cuenta}", negrita=True),
                                                              campo(22, 0.5, 150, "{Tr.NombreCuenta}", negrita=True)]},
                    "pie": {"alto": 5.5, "elementos": [
                        linea(229, 0.3, 48), texto(160, 1, 67, "Total cuenta", alinear="derecha"),
                        suma(229, 1, 24, "{Tr.Debe}", "Cuenta"), suma(253, 1, 24, "{Tr.Haber}", "Cuenta")]}}]
    return d


def continuo(d):
    """The continuous-paper form: monospaced font, fan-fold paper, narrow margins."""
    t = copy.deepcopy(d)
    t["notas"] = "Continuous-paper layout of the same report. " + t["notas"]
    t["pagina"] = {"tamano": [378, 279.4] if d["pagina"]["orientacion"] == "horizontal" else [241.3, 279.4],
                   "orientacion": "vertical", "margenes": {"izquierdo": 6, "derecho": 6, "superior": 6, "inferior": 6}}
    t["fuente"] = {"familia": "DejaVu Sans Mono", "puntos": 6}
    return t


def escribir(nombre, d):
    for carpeta, defin in (("Report Files", d), ("Text Files", continuo(d))):
        escribir_definicion(os.path.join(RAIZ, carpeta, nombre), defin)


if __name__ == "__main__":
    escribir("FORMATO5_1.rpt", diario(False))
    escribir("FORMATO5_1S.rpt", diario(True))
    escribir("FORMATO6_1.rpt", mayor(False, False))
    escribir("FORMATO6_1S.rpt", mayor(False, True))
    escribir("FORMATO6_1_A.rpt", mayor(True, False))
    escribir("FORMATO6_1_AS.rpt", mayor(True, True))
    escribir("AnalisisdeCuentas.rpt", analisis(False))
    escribir("AnalisisdeCuentasEspecial.rpt", analisis(True))
    escribir("AnalisisdeCuentasCliente.rpt", cliente())
