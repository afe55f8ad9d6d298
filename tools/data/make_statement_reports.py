# Writes the statement reports' definitions (balance sheet, Formato 3.1, annual balance sheet, profit and
# loss by month and by year) into resources/reports, in "Report Files" and, in a fixed-width
# font, in "Text Files". Run from anywhere: python3 tools/data/make_statement_reports.py

from elementos_rpt import IMPORTE as FMT, campo, escribir_en_ambas, pagina, pie_usuario, texto

t = texto
c = campo
def m(x, y, w, valor, **k): d = c(x, y, w, valor, formato=FMT, alinear="derecha"); d.update(k); return d
def s(x, y, w, valor, ambito=None, **k):
    d = {"tipo": "suma", "x": x, "y": y, "ancho": w, "valor": valor, "formato": FMT, "alinear": "derecha"}
    if ambito: d["ambito"] = ambito
    d.update(k); return d
def ln(x, y, w, doble=False, **k):
    d = {"tipo": "linea", "x": x, "y": y, "ancho": w}
    if doble: d["doble"] = True
    d.update(k); return d

def cabecera(ancho, titulo_fijo, encabezados, alto_extra=0, fecha=True):
    el = [c(0, 0, ancho * 0.6, "{?CIA}", negrita=True, puntos=9),
          {"tipo": "pagina", "x": ancho * 0.6, "y": 0, "ancho": ancho * 0.4, "alinear": "derecha"},
          c(0, 4.5, ancho * 0.6, "{?RUC}"),
          c(ancho * 0.6, 4.5, ancho * 0.4, "{?FECSYS}" if fecha else "''", alinear="derecha"),
          t(0, 9, ancho, titulo_fijo, alinear="centro", negrita=True, puntos=10),
          c(0, 13, ancho, "{?MESANO}", alinear="centro"),
          c(0, 17, ancho * 0.5, "'Moneda: ' & {?MONEDA}"),
          ln(0, 21, ancho)]
    el += encabezados
    el.append(ln(0, 25.5 + alto_extra, ancho))
    return {"alto": 26 + alto_extra, "elementos": el}

def pie(ancho):
    return pie_usuario()

escribir = escribir_en_ambas

CUENTA = "{xCtb.CC} = 'T'"   # rows that enter the totals

def balance_columnas(nombre, orient, ancho, ncol, puntos, notas, params, colw, nomw, titulos):
    """The vertical and annual statements: accounts by side and group, n amount columns."""
    x0 = 0; xn = 18; xa = xn + nomw
    enc = [t(x0, 22, 16, "Cuenta", negrita=True), t(xn, 22, nomw, "Nombre", negrita=True)]
    for k in range(ncol):
        enc.append(c(xa + k * colw, 22, colw - 1, titulos[k], negrita=True, alinear="derecha"))
    # A column without a period (its heading empty) prints nothing.
    usada = lambda k: {"condicion": "%s <> ''" % titulos[k]} if titulos[k].startswith("{?") else {}
    det = [c(x0, 0.3, 17, "{xCtb.Cuenta}"), c(xn, 0.3, nomw - 1, "{xCtb.Nombre}")]
    for k in range(ncol):
        det.append(m(xa + k * colw, 0.3, colw - 1, "{xCtb.Saldo%d}" % (k + 1), **usada(k)))
    def sumas(ambito, neg):
        return [s(xa + k * colw, 0.8, colw - 1, "IIf(%s, {xCtb.Saldo%d}, 0)" % (CUENTA, k + 1), ambito, negrita=neg, **usada(k)) for k in range(ncol)]
    grupos = [
        {"nombre": "Lado", "por": "{xCtb.Grupo}",
         "encabezado": {"alto": 6, "elementos": [c(0, 1, 150, "IIf({xCtb.Grupo} = 1, 'ACTIVO', 'PASIVO Y PATRIMONIO')", negrita=True, puntos=8)]},
         "pie": {"alto": 7, "elementos": [c(0, 1.5, xa - 2, "IIf({xCtb.Grupo} = 1, 'Total Activo', 'Total Pasivo y Patrimonio')", negrita=True)]
                 + sumas("Lado", True) + [ln(xa, 0.4, ncol * colw, True), ln(xa, 5.6, ncol * colw, True)]}},
        {"nombre": "Grupo", "por": "{xCtb.SubGrupo}",
         "encabezado": {"alto": 5, "elementos": [c(2, 0.8, xa, "{xCtbBalance.Nombre}", negrita=True)]},
         "pie": {"alto": 6, "elementos": [ln(xa, 0.3, ncol * colw), c(2, 0.8, xa - 4, "'Total ' & {xCtbBalance.Nombre}", negrita=True)]
                 + sumas("Grupo", True) + [t(0, 4.5, 1, " ")]}}]
    d = {"notas": notas, "titulo": "Balance General", "pagina": pagina(orient),
         "fuente": {"familia": "DejaVu Sans", "puntos": puntos},
         "tablas": [{"alias": "xCtb", "tabla": "xCtbGeneral"},
                    {"alias": "xCtbBalance", "tabla": "xCtbBalance", "enlace": {"con": "xCtb", "tipo": "izquierdo", "campos": [["Id", "SubGrupo"]]}}],
         "parametros": params, "orden": ["xCtb.Cuenta"], "grupos": grupos,
         "bandas": {"encabezadoPagina": cabecera(ancho, "", enc), "detalle": {"alto": 3.6, "elementos": det}, "piePagina": pie(ancho)}}
    escribir(nombre, d)

P = lambda n, tipo="texto": {"nombre": n, "tipo": tipo}
mensual = [P("CIA"), P("MESANO")] + [P("COL%d" % k) for k in range(1, 8)] + [P("FECSYS"), P("USER"), P("MONEDA"), P("LONGITUD", "numero"), P("RUC")]
nota_m = ("The vertical balance sheet: xCtb is the work table of model xCtbGeneral (one row per account, Grupo 1 assets / 2 "
          "liabilities and equity, SubGrupo the statement group, CC 'T' on the rows that enter the totals under the chosen level), "
          "xCtbBalance the copy of the statement groups. Parameters in the builder's order: CIA, MESANO, COL1..COL7, FECSYS, USER, MONEDA, LONGITUD, RUC.")
balance_columnas("BalanceGeneralPortrait.rpt", "vertical", 190, 1, 7.5, nota_m + " One period: one amount column.", mensual, 40, 130, ["{?COL1}"])
balance_columnas("BalanceGeneral.rpt", "horizontal", 277, 7, 6.5, nota_m, mensual, 27, 70, ["{?COL%d}" % k for k in range(1, 8)])
anual = [P("CIA"), P("MESANO"), P("FECSYS"), P("USER"), P("MONEDA"), P("RUC")]
meses = ["1 Enero", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Setiembre", "Octubre", "Noviembre", "Diciembre"]
balance_columnas("BalGenAnual.rpt", "horizontal", 277, 13, 5.5,
                 "The annual balance sheet: each column is that period's own movement (Saldo1 the opening, dated 1 January; Saldo2..Saldo13 "
                 "January to December); the row 'Resultado del Ejercicio' balances each column. Parameters: CIA, MESANO, FECSYS, USER, MONEDA, RUC.",
                 anual, 17, 40, ["'" + x + "'" for x in meses])

# The two-column statement: the layout lines of xCtbBalanceT, in the order appended (IdReg).
def mitad(x, n):
    cta, nom, s1, s2 = ("Cuenta1", "Nombre1", "Saldo1", "Saldo2") if n == 1 else ("Cuenta2", "Nombre2", "Saldo3", "Saldo4")
    sup, inf, bold = ("Superior%d" % n, "Inferior%d" % n, "Bold%d" % n)
    muestra = "{xCtb.%s} <> '' Or {xCtb.%s} = 1 Or {xCtb.%s} = 2" % (cta, bold, inf)
    encabezado = "{xCtb.%s} = '' And {xCtb.%s} = 0 And {xCtb.%s} <> 2 And {xCtb.%s} <> ''" % (cta, bold, inf, nom)
    negrita = "{xCtb.%s} = 1 Or {xCtb.%s} = 2" % (bold, inf)
    return [
        c(x, 0.6, 13, "{xCtb.%s}" % cta),
        c(x + 13, 0.6, 44, "{xCtb.%s}" % nom, condicion="Not (%s) And Not (%s)" % (encabezado, negrita)),
        c(x, 0.6, 57, "{xCtb.%s}" % nom, negrita=True, condicion="(%s) Or (%s)" % (encabezado, negrita)),
        m(x + 57, 0.6, 18, "{xCtb.%s}" % s1, condicion=muestra),
        m(x + 76, 0.6, 18, "{xCtb.%s}" % s2, condicion=muestra),
        ln(x + 57, 0.2, 37, condicion="{xCtb.%s} = 1" % sup),
        ln(x + 57, 4.0, 37, True, condicion="{xCtb.%s} = 2" % inf),
    ]
enc31 = [t(0, 22, 57, "Activo", negrita=True), t(57, 22, 18, "Saldo", negrita=True, alinear="derecha"), t(76, 22, 18, "Saldo M.E.", negrita=True, alinear="derecha"),
         t(96, 22, 57, "Pasivo y Patrimonio", negrita=True), t(153, 22, 18, "Saldo", negrita=True, alinear="derecha"), t(172, 22, 18, "Saldo M.E.", negrita=True, alinear="derecha")]
d31 = {"notas": "Formato 3.1, the two-column balance sheet: xCtb is the work table of model xCtbBalanceT, one printed line per row in the "
                "order appended (IdReg): the left half (Cuenta1, Nombre1, Saldo1, Saldo2) assets, the right half (Cuenta2, Nombre2, Saldo3, "
                "Saldo4) liabilities and equity; Superior marks a rule above, Inferior 2 a double rule below, Bold a group total; Tipo 4 is "
                "the line of 'Total Activo' and 'Total Pasivo y Patrimonio' (Inferior 2 on both halves). Parameters: CIA, MESANO, USER, RUC, MONEDA.",
       "titulo": "Balance General - Formato 3.1", "pagina": pagina("vertical"), "fuente": {"familia": "DejaVu Sans", "puntos": 6},
       "tablas": [{"alias": "xCtb", "tabla": "xCtbBalanceT"}],
       "parametros": [P("CIA"), P("MESANO"), P("USER"), P("RUC"), P("MONEDA")], "orden": ["xCtb.IdReg"],
       "bandas": {"encabezadoPagina": cabecera(190, "FORMATO 3.1: LIBRO DE INVENTARIOS Y BALANCES - BALANCE GENERAL", enc31, fecha=False),
                  "detalle": {"alto": 4.6, "elementos": mitad(0, 1) + mitad(96, 2)}, "piePagina": pie(190)}}
escribir("Formato3_1.rpt", d31)

# The profit and loss statement: the work rows of Formatos, in Orden and Grupo order.
def ganyper(nombre, orient, ancho, ncol, puntos, titulos, notas):
    nomw = ancho - ncol * (24 if ncol < 3 else 17.5) - 16
    colw = 24 if ncol < 3 else 17.5
    xa = 16 + nomw
    enc = [t(0, 22, 16, "Cuenta", negrita=True), t(16, 22, nomw, "Rubro", negrita=True)] + \
          [t(xa + k * colw, 22, colw - 1, titulos[k], negrita=True, alinear="derecha") for k in range(ncol)]
    montos = ["{Fo.Monto1}", "{Fo.Monto13}"] if ncol == 2 else ["{Fo.Monto%d}" % k for k in range(1, 14)]
    importe = "{Fo.Rubros} <> ''"
    det = [c(0, 0.6, 15, "{Fo.Cuenta}", condicion="{Fo.Bold1} = 0"),
           c(16, 0.6, nomw - 1, "{Fo.Rubros}", condicion="{Fo.Bold1} = 0"),
           c(16, 0.6, nomw - 1, "{Fo.Rubros}", negrita=True, condicion="{Fo.Bold1} = 1")]
    for k, v in enumerate(montos):
        det.append(m(xa + k * colw, 0.6, colw - 1, v, condicion=importe + " And {Fo.Bold1} = 0"))
        det.append(m(xa + k * colw, 0.6, colw - 1, v, negrita=True, condicion="{Fo.Bold1} = 1"))
    det.append(ln(xa, 0.2, ncol * colw, condicion="{Fo.Superior1} = 1"))
    det.append(ln(xa, 4.0, ncol * colw, True, condicion="{Fo.Inferior1} = 2"))
    d = {"notas": notas, "titulo": "Estado de Ganancias y Pérdidas", "pagina": pagina(orient), "fuente": {"familia": "DejaVu Sans", "puntos": puntos},
         "tablas": [{"alias": "Fo", "tabla": "Formatos"}], "parametros": [P("CIA"), P("MESANO"), P("FECSYS"), P("USER"), P("MONEDA"), P("RUC")],
         "orden": ["Fo.Orden", "Fo.Grupo"],
         "bandas": {"encabezadoPagina": cabecera(ancho, "ESTADO DE GANANCIAS Y PÉRDIDAS", enc), "detalle": {"alto": 4.6, "elementos": det}, "piePagina": pie(ancho)}}
    escribir(nombre, d)
nota_gp = ("Fo is the work table of model Formatos that the profit and loss builder fills: account rows (the line's text or the account's "
           "name, amounts signed by the line's sign), total rows (Bold1 1, Superior1 a rule above; the result Inferior1 2, a double rule "
           "below) each followed by a blank spacer at Orden + 1. Parameters: CIA, MESANO, FECSYS, USER, MONEDA, RUC.")
ganyper("FORMATO3_20.rpt", "vertical", 190, 2, 7.5, ["Del Mes", "Acumulado"], "Formato 3.20, the month: Monto1 the period's own amount, Monto13 the year to date. " + nota_gp)
ganyper("EstGanyPer.rpt", "horizontal", 277, 13, 5.5, ["Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Setiembre", "Octubre", "Noviembre", "Diciembre", "Acumulado"],
        "Every month: Monto1..Monto12 January to December, Monto13 the year to date from the opening (dated 1 January). " + nota_gp)
