#!/usr/bin/env python3
"""Derives the template rows of the system database (resources/data/*.csv) from the public
reference tables of Peruvian accounting: the general business chart of accounts (PCGE 2019,
in force from 2020) and the code tables of annex 3 of the electronic books.

Usage: make_data.py <reference data folder> <output folder>
       (for example: make_data.py /work/shared/data resources/data)

The output is committed; nothing reads the reference folder at run time. Run it again when a
rule below or the reference data changes, and review the diff.

Rules for the chart of accounts (PlanEmpresarial):
- Every account of the PCGE file with a code of two or more digits is a row; the one-digit
  class headings are left out, since the first account level is two digits wide. The PCGE
  leaves class 9 (analytical accounts) to each company: the rows 92, 94, 95 and 97 with one
  analysis sub-account each are added so that expenses have somewhere to go (destination
  lines below).
- Every code has a length of the level string of new companies ("21112": 2, 3, 4, 5 and 7
  characters), so that each account that takes postings gets balance rows of its own. The
  PCGE's six-digit accounts (682111 "Costo" and the like) become accounts of the last level:
  their five-digit parent followed by "0" and their last digit (6821101).
- Longitud is the length of the code.
- Tipo is the statement heading (xCtbComercial.Id) of the account's two-digit class, by the
  ranges of HEADINGS; Tipo1 is Tipo as three digits.
- Analisis is set on the accounts that take postings: those without a longer account below
  them in the chart.
- The attribute flags are set on analysis accounts only (a summary account keeps them at 0,
  as the chart window does when it saves one):
  - Auxiliar and CtaCte (document balances by auxiliary): accounts of 12, 13, 14, 16, 17
    (receivables), 42, 43, 44, 45, 46, 47 (payables and financial obligations); Auxiliar
    alone on 41 (remunerations payable, kept by worker). The current accounts also carry their
    type of auxiliary (Categoria, a "CX" code): "000001" CLIENTES on the receivables, "000002"
    PROVEEDORES on the payables, without which the pending-document and current-account
    queries leave them out;
  - Costo (cost centre): expense accounts of classes 62 to 68; the chart window gives the
    flag only to class 6, so class 9 keeps 0;
  - Activo_Fijo: 32, 33 and 34 (right-of-use assets, property plant and equipment,
    intangibles) and their depreciation and amortisation in 39 (392 to 396; not 391 and 398,
    those of classes 31 and 35, which are not marked): the asset balances keep, by
    asset, both the cost and what has been depreciated of it, which the depreciation run, the
    asset registers, format 3.9 and the year's carry-over read;
  - Flujo_de_Efectivo: class 10 (cash and cash equivalents);
  - Costo_Ingreso / Costo_Egreso (the grouping code a line must carry): none. A new company
    gets no grouping codes (its "Ag" table starts empty), so an account that asked for one
    could not take a line; the company marks the accounts it groups in the chart window once
    it has registered its groupings;
  - Diferencia_de_Cambio / DiferenciaMovimiento: none. The PCGE does not keep foreign
    currency in accounts of their own, so which accounts a company keeps in dollars is its
    own choice in the chart window.
Destination lines (MPlanEmpresarial): every analysis account of classes 62 to 68, and every
five-digit account there (the last level when the level string is "2111"), sends its
amount to the analytical expense account (971 for financial charges of class 67, 941 for the
others) at 100% debit and to 791 "Cargas imputables a cuentas de costos y gastos" at 100%
credit. Each purchase account of class 60 sends its amount to its inventory account of
classes 20 to 26 at 100% debit and to its variation account of class 61 at 100% credit
(INVENTORY_DESTINATIONS); the costs tied to purchases (609) go with the stock they belong to.
"""
import csv
import os
import sys

REF = sys.argv[1] if len(sys.argv) > 1 else "/work/shared/data"
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "..", "resources", "data")

PERIODS = ["Apertura", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
           "Setiembre", "Octubre", "Noviembre", "Diciembre", "Cierre"]


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    return [[c.strip() for c in r] for r in rows[1:] if r and any(c.strip() for c in r)]


def write_csv(table, header, rows):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, table + ".csv"), "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(header)
        for r in rows:
            if isinstance(r, dict):
                r = [r.get(h, "") for h in header]
            w.writerow(["" if v is None else v for v in r])


def cut(text, n):
    return text if len(text) <= n else text[:n].rstrip()


# ---------------------------------------------------------------- statement headings
# (Id, name, first two-digit class, last two-digit class). The balance sheets take the
# headings up to "Patrimonio"; names with "Activo" stand on the asset side; 6, 7 and 8 are
# those of the statement of results.
HEADINGS = [
    (1, "Activo Corriente", "10", "29"),
    (2, "Activo No Corriente", "30", "39"),
    (3, "Pasivo Corriente", "40", "47"),
    (4, "Pasivo No Corriente", "48", "49"),
    (5, "Patrimonio", "50", "59"),
    (6, "Gastos", "60", "69"),
    (7, "Ingresos", "70", "79"),
    (8, "Saldos Intermediarios de Gestión", "80", "89"),
    (9, "Contabilidad Analítica de Explotación", "90", "99"),
]


def heading_of(code):
    c = int(code[:2])
    for hid, _, lo, hi in HEADINGS:
        if int(lo) <= c <= int(hi):
            return hid
    return 0


# ---------------------------------------------------------------- chart of accounts
ANALYTIC = [("92", "COSTOS DE PRODUCCIÓN"), ("921", "Costos de producción"),
            ("94", "GASTOS ADMINISTRATIVOS"), ("941", "Gastos administrativos"),
            ("95", "GASTOS DE VENTAS"), ("951", "Gastos de ventas"),
            ("97", "GASTOS FINANCIEROS"), ("971", "Gastos financieros")]


LEVELS = (2, 3, 4, 5, 7)   # cumulative widths of the level string "21112"


def fit_level(code):
    """The code moved onto a level of LEVELS: a six-digit code becomes its five-digit parent,
    "0" and its last digit."""
    if len(code) == 6:
        return code[:5] + "0" + code[5]
    if len(code) not in LEVELS:
        raise ValueError("account code fits no level: " + code)
    return code


# The reference file prints three codes out of their place (33404 among the 3640x rows, 38352
# among the 3935x rows, 683351 among the 68315x rows). The codes are kept as published, so that
# stored charts still match; each gets the parent accounts it lacks, named as the parents of the
# code it stands beside, so that every level of the chart has its account.
MISPLACED = {"33404": "36404", "38352": "39352", "683351": "683151"}


def missing_parents(rows):
    names = dict(rows)
    added = []
    for printed, meant in MISPLACED.items():
        code, like = fit_level(printed), fit_level(meant)
        for w in LEVELS:
            if w < len(code) and code[:w] not in names:
                names[code[:w]] = names[like[:w]]
                added.append((code[:w], names[like[:w]]))
    for c, _ in rows:
        for w in LEVELS:
            if w < len(c) and c[:w] not in names:
                raise ValueError("account without its parent " + c[:w] + ": " + c)
    return added


def load_chart():
    rows = [(c, n) for c, n in read_csv(os.path.join(REF, "plan_contable.csv")) if len(c) >= 2]
    moved = {fit_level(c): c for c, _ in rows if fit_level(c) != c}
    rows = [(fit_level(c), n) for c, n in rows]
    have = {c for c, _ in rows}
    rows += [(c, n) for c, n in ANALYTIC if c not in have]
    rows += missing_parents(rows)
    rows.sort(key=lambda r: r[0])
    codes = [c for c, _ in rows]
    leaves = set()
    for i, c in enumerate(codes):
        # sorted: a longer account below c, if any, follows it directly
        nxt = codes[i + 1] if i + 1 < len(codes) else ""
        if not nxt.startswith(c):
            leaves.add(c)
    return rows, leaves, moved


# Types of auxiliary (code table "CX") of the current accounts: the receivables are those of
# category "000001", the payables those of "000002".
CATEGORY_RECEIVABLE, CATEGORY_PAYABLE = "000001", "000002"


# The accounts of class 39 that take the depreciation or amortisation of the fixed-asset classes
# 32 (392, 393, 394), 33 (395) and 34 (396); 391 and 398 take that of investment properties (31)
# and biological assets (35), which are not kept by asset.
FIXED_ASSET_DEPRECIATION = ("392", "393", "394", "395", "396")


def plan_row(code, name, leaf):
    cls = code[:2]
    tipo = heading_of(code)
    r = {"Cuenta": code, "Nombre": cut(name, 100), "Analisis": 1 if leaf else 0,
         "Longitud": len(code), "Tipo": tipo, "Tipo1": f"{tipo:03d}"}
    flags = dict(Auxiliar=0, CtaCte=0, Costo=0, Costo_Ingreso=0, Costo_Egreso=0,
                 Activo_Fijo=0, Diferencia_de_Cambio=0, DiferenciaMovimiento=0,
                 Flujo_de_Efectivo=0)
    if leaf:
        if cls in ("12", "13", "14", "16", "17", "42", "43", "44", "45", "46", "47"):
            flags["Auxiliar"] = flags["CtaCte"] = 1
            r["Categoria"] = CATEGORY_RECEIVABLE if cls < "40" else CATEGORY_PAYABLE
        elif cls == "41":
            flags["Auxiliar"] = 1
        if "62" <= cls <= "68":
            flags["Costo"] = 1
        if cls in ("32", "33", "34") or code[:3] in FIXED_ASSET_DEPRECIATION:
            flags["Activo_Fijo"] = 1
        if cls == "10":
            flags["Flujo_de_Efectivo"] = 1
    r.update(flags)
    r["Ingreso_Egreso"] = ""
    return r


PLAN_HEADER = ["Cuenta", "Nombre", "Analisis", "Longitud", "Tipo", "Tipo1", "Auxiliar", "CtaCte",
               "Categoria", "Costo", "Costo_Ingreso", "Costo_Egreso", "Ingreso_Egreso",
               "Activo_Fijo", "Diferencia_de_Cambio", "DiferenciaMovimiento", "Flujo_de_Efectivo",
               "Ingreso_Presupuesto", "Egreso_Presupuesto", "CuentaACM"]


# Purchase account of class 60 -> (inventory account, variation account of class 61).
INVENTORY_DESTINATIONS = [
    ("6011", "20111", "6111"),   # merchandise
    ("602", "24111", "6121"),    # raw materials
    ("6031", "251", "6131"),     # auxiliary materials
    ("6032", "2524", "6132"),    # supplies
    ("6033", "253", "6133"),     # spare parts
    ("6041", "261", "6141"),     # containers
    ("6042", "262", "6142"),     # packaging
]


def make_chart():
    rows, leaves, moved = load_chart()
    plan = [plan_row(c, n, c in leaves) for c, n in rows]
    write_csv("PlanEmpresarial", PLAN_HEADER, plan)
    # The chart update of 2020 renumbers what changed between the template's editions: the
    # six-digit accounts of the earlier template become their seven-digit codes, with their
    # standard names. Accounts that kept their code are not listed (the update leaves them and
    # adds the template's new accounts by itself).
    names = dict(rows)
    write_csv("PLANACTUALIZADO", ["CUENTA", "CUENTAACM", "NOMBRE1"],
              [[old, new, cut(names[new], 100)] for new, old in sorted(moved.items())])
    dest = []
    for c, _ in rows:
        if "62" <= c[:2] <= "68" and (c in leaves or len(c) == 5):
            target = "971" if c[:2] == "67" else "941"
            dest.append([c, target, "100", "0"])
            dest.append([c, "791", "0", "100"])
    # Purchases of stock (60) enter the inventory account at 100% debit and its variation (61)
    # at 100% credit, as the consistency check expects of every purchase of class 60.
    # The costs tied to a purchase (609) follow the stock they belong to (6091 merchandise,
    # 6092 raw materials, 6093 auxiliary materials, 6094 containers).
    linked = {"1": "6011", "2": "602", "3": "6031", "4": "6041"}
    by_purchase = {p: (st, v) for p, st, v in INVENTORY_DESTINATIONS}
    pairs = list(INVENTORY_DESTINATIONS)
    for c, _ in rows:
        if c.startswith("609") and c in leaves:
            pairs.append((c,) + by_purchase[linked[c[3]]])
    for purchase, stock, variation in pairs:
        assert {purchase, stock, variation} <= leaves, (purchase, stock, variation)
        dest.append([purchase, stock, "100", "0"])
        dest.append([purchase, variation, "0", "100"])
    write_csv("MPlanEmpresarial", ["Cuenta_Generadora", "Cuenta", "Debe", "Haber"], dest)
    return {c for c, _ in rows}, leaves


# ---------------------------------------------------------------- code tables
def tabla(n):
    return read_csv(os.path.join(REF, "tablas", f"3_tabla_{n}.csv"))


def code6(c):
    return c.rjust(6, "0")


def make_codes():
    rows = []

    def add(prefijo, codigo, nombre, abrev=""):
        rows.append([prefijo, codigo, prefijo + codigo, cut(nombre, 150), abrev])

    for c, n in tabla(1):                    # means of payment
        add("MP", code6(c), n, c)
    for c, n in tabla(2):                    # identity documents
        add("DI", code6(c), n, c)
    banks = tabla(3)                         # financial entities
    for c, n in banks:
        add("CS", code6(c), n, c)
    if "99" not in {c for c, _ in banks}:
        add("CS", "000099", "OTROS", "99")
    cur = {r[0]: r for r in tabla(4)}        # currencies: the national one is 000001
    order = ["PEN", "USD", "EUR"] + sorted(k for k in cur if k not in ("PEN", "USD", "EUR"))
    for i, k in enumerate(order, 1):
        # The two currencies of every company carry Spanish names; the rest keep the table's.
        name = {"PEN": "Sol", "USD": "Dólar Estadounidense"}.get(k, cur[k][1])
        add("MN", f"{i:06d}", name, k)
    for c, n in tabla(6):                    # units of measure
        add("UN", code6(c), n, c)
    for c, n in tabla(15):                   # kinds of securities (denominations)
        add("DV", code6(c), n, c)
    for c, n in tabla(16):                   # kinds of shares
        add("TA", code6(c), n, c)
    for c, n in tabla(18):                   # kinds of fixed asset
        add("TT", code6(c), n, c)
    # Countries (table 35): the four-digit code filled to six, so that its last four characters,
    # which the auxiliaries' country and the registers read, are the published code; the
    # published name, upper case, is the name the lodging annex's workbooks are matched against.
    paises = tabla(35)
    assert len(paises) == len({c for c, _ in paises}) and all(len(c) == 4 and c.isdigit() for c, _ in paises)
    for c, n in paises:
        add("PA", code6(c), n, c)
    # Classification of goods and services acquired (purchase register 8.1).
    for c, n in [("1", "MERCADERÍA, MATERIA PRIMA, SUMINISTRO, ENVASES Y EMBALAJES"),
                 ("2", "ACTIVO FIJO"),
                 ("3", "OTROS ACTIVOS NO CONSIDERADOS EN LOS NUMERALES 1 Y 2"),
                 ("4", "GASTOS DE EDUCACIÓN, RECREACIÓN, SALUD, CULTURALES, REPRESENTACIÓN, "
                       "CAPACITACIÓN, DE VIAJE, MANTENIMIENTO DE VEHÍCULOS Y DE PREMIOS"),
                 ("5", "OTROS GASTOS NO INCLUIDOS EN EL NUMERAL 4")]:
        add("CB", code6(c), n, c)
    # Departments of Peru with their geographic (ubigeo) codes, "0000" + two digits.
    for i, n in enumerate(["AMAZONAS", "ÁNCASH", "APURÍMAC", "AREQUIPA", "AYACUCHO", "CAJAMARCA",
                           "CALLAO", "CUSCO", "HUANCAVELICA", "HUÁNUCO", "ICA", "JUNÍN", "LA LIBERTAD",
                           "LAMBAYEQUE", "LIMA", "LORETO", "MADRE DE DIOS", "MOQUEGUA", "PASCO", "PIURA",
                           "PUNO", "SAN MARTÍN", "TACNA", "TUMBES", "UCAYALI"], 1):
        add("DP", f"0000{i:02d}", n)
    # Provinces ("00" + department + province) and districts (the six-digit ubigeo) from the
    # national statistics office's table, in code order.
    provincias = {}
    distritos = []
    for ubigeo, dpto, prov, dist in read_csv(os.path.join(REF, "ubigeo.csv")):
        assert len(ubigeo) == 6 and ubigeo.isdigit() and 1 <= int(ubigeo[:2]) <= 25, ubigeo
        provincias.setdefault(ubigeo[:4], prov)
        distritos.append((ubigeo, dist))
    for codigo, nombre in sorted(provincias.items()):
        add("PR", "00" + codigo, nombre)
    for codigo, nombre in sorted(distritos):
        add("DS", codigo, nombre)
    # Road types of an address, as the tax authority's registry codes them.
    for c, n, a in [("01", "AVENIDA", "AV."), ("02", "JIRÓN", "JR."), ("03", "CALLE", "CAL."),
                    ("04", "PASAJE", "PSJ."), ("05", "ALAMEDA", "ALM."), ("06", "MALECÓN", "MLC."),
                    ("07", "ÓVALO", "OVL."), ("08", "PARQUE", "PQE."), ("09", "PLAZA", "PZA."),
                    ("10", "CARRETERA", "CAR."), ("11", "BLOCK", "BLK."), ("99", "OTROS", "")]:
        add("VI", code6(c), n, a)
    # Types of auxiliary of the current accounts (the chart's Categoria).
    add("CX", CATEGORY_RECEIVABLE, "CLIENTES")
    add("CX", CATEGORY_PAYABLE, "PROVEEDORES")
    # States of a taxpayer; "000001" is the default of a new auxiliary.
    for c, n in [("1", "ACTIVO"), ("2", "SUSPENSIÓN TEMPORAL"), ("3", "BAJA DEFINITIVA"),
                 ("4", "BAJA DE OFICIO")]:
        add("CN", code6(c), n)
    write_csv("xCtbGroup", ["Prefijo", "Codigo", "PrefijoCodigo", "Nombre", "Abreviatura"], rows)

    kinds = [("BG", "Cuentas del Balance General"), ("CB", "Clasificación de Bienes y Servicios"),
             ("CG", "Cargos"), ("CN", "Estados del Contribuyente"), ("CS", "Entidades Financieras (SUNAT)"),
             ("CX", "Categorías de Auxiliares"), ("DI", "Documentos de Identidad"),
             ("DP", "Departamentos"), ("DS", "Distritos"), ("DV", "Denominaciones de Títulos"),
             ("GP", "Cuentas de Ganancias y Pérdidas"), ("MN", "Monedas"), ("MP", "Medios de Pago"),
             ("PA", "Países"), ("PR", "Provincias"), ("SB", "SubDiarios"), ("TA", "Tipos de Acciones"),
             ("TC", "Tasas de Detracción"), ("TI", "Tipos de Intangibles"),
             ("TT", "Tipos de Activo Fijo"), ("TV", "Tasas de Percepción"), ("UN", "Unidades de Medida"),
             ("VI", "Tipos de Vía")]
    write_csv("xCtbGrupos", ["Codigo", "Nombre"], kinds)


# ---------------------------------------------------------------- document types
DOC_ABREV = {"00": "OTR", "01": "FAC", "02": "RH", "03": "BV", "04": "LC", "05": "BAV", "07": "NC",
             "08": "ND", "09": "GRR", "10": "RA", "12": "TK", "13": "DBF", "14": "SP", "20": "CRET",
             "31": "GRT", "40": "CPER", "50": "DUA", "87": "NCE", "88": "NDE", "91": "CND",
             "97": "NCND", "98": "NDND"}
DOC_DUE = {"01", "02", "04", "10", "14"}           # documents that carry a due date
DOC_REF = {"07", "08", "87", "88", "97", "98"}      # notes refer to the document they adjust


def make_documents():
    rows = []
    for c, n in tabla(10):
        rows.append([c, cut(n, 100), DOC_ABREV.get(c, ""), 1 if c in DOC_DUE else 0,
                     1 if c in DOC_REF else 0])
    write_csv("xCtbDoc", ["Codigo", "Nombre", "Abreviatura", "Vencimiento", "Referencia"], rows)
    write_csv("xCtbAduanas", ["Codigo", "Nombre"], [[c, n] for c, n in tabla(11)])
    return {c: n for c, n in tabla(10)}


# ---------------------------------------------------------------- voucher types
def make_vouchers(accounts, leaves):
    def need(code):
        assert code in leaves and len(code) <= 5, code
        return code

    types = [  # Codigo, Nombre, Abreviatura, Moneda, SubDiario, PDB, FF, Impreso
        ("006", "Planillas", "PLA", "000001", 0, 0, 0, 0),
        ("010", "Caja", "CAJA", "000001", 0, 0, 0, 0),
        ("011", "Bancos Moneda Nacional", "BCOMN", "000001", 0, 0, 0, 1),
        ("012", "Bancos Moneda Extranjera", "BCOME", "000002", 0, 0, 0, 1),
        ("020", "Fondo Fijo", "FF", "000001", 0, 0, 1, 0),
        ("040", "Recibos por Honorarios", "HON", "000001", 0, 1, 0, 0),
        ("600", "Compras", "COMP", "000001", 0, 1, 0, 0),
        ("601", "Compras Moneda Extranjera", "COMPE", "000002", 0, 1, 0, 0),
        ("700", "Ventas", "VENT", "000001", 0, 1, 0, 0),
        ("701", "Ventas Moneda Extranjera", "VENTE", "000002", 0, 1, 0, 0),
        ("300", "Depreciación de Activo Fijo", "DEPR", "000001", 0, 0, 0, 0),
        ("800", "Diferencia de Cambio", "DIFC", "000001", 0, 0, 0, 0),
        ("850", "Asientos de Ajuste", "AJUS", "000001", 0, 0, 0, 0),
        ("900", "Asiento de Apertura", "APER", "000001", 0, 0, 0, 0),
        ("950", "Asiento de Cierre", "CIER", "000001", 0, 0, 0, 0),
    ]
    igv, supplier, customer = need("40111"), need("4212"), need("1212")
    fees_payable, fees_tax, fees_expense = need("424"), need("40172"), need("6321")
    sale = need("70111")
    # Entry lines: (type, account, side, formula, currency, variable account, auxiliary req.,
    # document req., column letter). Amounts of lines without a formula are typed.
    purchase = need("6011")
    lines = []
    for t in ("600", "601"):
        lines += [(t, purchase, "D", "", "N" if t == "600" else "E", 1, 1, 1, "A"),
                  (t, igv, "D", "A*0.18", "A", 0, 0, 0, "A"),
                  (t, supplier, "H", "A+B", "A", 0, 0, 0, "")]
    for t in ("700", "701"):
        lines += [(t, sale, "H", "", "N" if t == "700" else "E", 1, 1, 1, ""),
                  (t, igv, "H", "A*0.18", "A", 0, 0, 0, ""),
                  (t, customer, "D", "A+B", "A", 0, 0, 0, "")]
    lines += [("040", fees_expense, "D", "", "N", 1, 1, 1, ""),
              ("040", fees_tax, "H", "A*0.08", "A", 0, 0, 0, ""),
              ("040", fees_payable, "H", "A-B", "A", 0, 0, 0, "")]
    mvo = []
    letters = {}
    for t, acc, side, formula, cur, var, aux, doc, col in lines:
        k = letters.get(t, 0)
        letters[t] = k + 1
        fila = chr(65 + k)
        mvo.append({"Codigo": t, "Fila": fila, "CodCuenta": 1 if fila == "A" else var,
                    "Cuenta": acc, "Partida": side, "Moneda": cur, "Formula": formula,
                    "CodAuxiliar": aux, "CodDocumento": doc, "Columna": col,
                    "Debe": acc if side == "D" else "", "Haber": acc if side == "H" else ""})
    with_lines = set(letters)
    write_csv("VouchersEmpresarial",
              ["Codigo", "Nombre", "Abreviatura", "Moneda", "Cuentas", "SubDiario", "PDB", "FF", "Impreso"],
              [[c, n, a, m, 1 if c in with_lines else 0, s, p, f, i] for c, n, a, m, s, p, f, i in types])
    write_csv("MVouchersEmpresarial",
              ["Codigo", "Fila", "CodCuenta", "Cuenta", "Partida", "Moneda", "Formula", "CodAuxiliar",
               "CodDocumento", "Columna", "Debe", "Haber"], mvo)


# ---------------------------------------------------------------- register configuration
REGISTERS = {  # code: (kind, document types with sign)
    "01": ("C", [("01", "+"), ("03", "+"), ("07", "-"), ("08", "+"), ("12", "+"), ("14", "+")]),
    "02": ("V", [("01", "+"), ("03", "+"), ("07", "-"), ("08", "+"), ("12", "+")]),
    "03": ("H", [("02", "+")]),
    "04": ("V", [("01", "+"), ("03", "+"), ("12", "+")]),
    "05": ("E", [("91", "+"), ("97", "-"), ("98", "+")]),
    "06": ("C", [("01", "+"), ("03", "+"), ("04", "+"), ("07", "-"), ("08", "+"), ("12", "+"),
                 ("14", "+"), ("50", "+")]),
    "07": ("R", [("20", "+")]),
    "08": ("P", [("40", "+")]),
    "09": ("D", [("01", "+")]),
    "10": ("V", [("01", "+"), ("03", "+"), ("07", "-"), ("08", "+"), ("12", "+")]),
    "11": ("C", [("01", "+"), ("03", "+"), ("04", "+"), ("07", "-"), ("08", "+"), ("12", "+"),
                 ("14", "+"), ("50", "+")]),
    "12": ("E", [("91", "+"), ("97", "-"), ("98", "+")]),
    "13": ("C", [("03", "+"), ("12", "+")]),
    "14": ("V", [("01", "+"), ("03", "+"), ("07", "-"), ("08", "+"), ("12", "+")]),
    "15": ("V", [("03", "+"), ("12", "+")]),
}
# Accounts of each register column by kind: column number -> account prefixes.
COLUMNS = {
    "C": {1: ["60", "63", "65", "33", "34"], 2: ["40111"], 8: ["4012"], 9: ["4018"]},
    "V": {1: ["70", "75"], 2: ["40111"]},
    "H": {1: ["632"], 2: ["40172"], 3: ["424"]},
    "E": {1: ["60", "63", "65", "33", "34"], 2: ["40112"]},
    "R": {1: ["40114"]},
    "P": {1: ["40113"]},
    "D": {1: ["42"]},
}
# Registers whose columns are named by the program itself (the query grids) or by the book's
# record layout place each account under the column of that name, not by the kind's order:
# - "06" the purchase query: 1 base A, 2 IGV A, ... 7 non-taxed, 8 exchange difference, 9 ISC,
#   10 ICBP, 11 other taxes;
# - "10" the sales query: 1 export, 2 taxed base, 3 exempt, 4 unaffected, 5 ISC, 6 IGV, 7 ICBP,
#   8 other taxes;
# - "11" book 8.1: 1 base A, 2 IGV A, ... 7 non-taxed, 8 ISC, 9 ICBP, 10 other taxes;
# - "14" book 14.1: 1 export, 2 taxed base, 3 base discount, 4 IGV, 5 IGV discount, 6 exempt,
#   7 unaffected, 8 ISC.
COLUMNS_BY_CODE = {
    "06": {1: ["60", "63", "65", "33", "34"], 2: ["40111"], 9: ["4012"], 11: ["4018"]},
    "10": {2: ["70", "75"], 5: ["4012"], 6: ["40111"], 8: ["4018"]},
    "11": {1: ["60", "63", "65", "33", "34"], 2: ["40111"], 8: ["4012"], 10: ["4018"]},
    "14": {2: ["70", "75"], 4: ["40111"], 8: ["4012"]},
}
# Column headings (first heading line); the register reports count the non-empty headings of
# the first line to know how many columns to print, so they run without gaps.
TITLES = {
    "C": ["B.I. Gravada", "I.G.V.", "B.I. Mixta", "I.G.V. Mixta", "B.I. No Gravada", "I.G.V. No Grav.",
          "Valor No Gravado", "I.S.C.", "Otros Tributos"],
    "V": ["Valor Venta", "I.G.V.", "Exonerado", "Inafecto"],
    "H": ["Renta Bruta", "Retención 4ta", "Neto Pagado"],
    "E": ["Base Imponible", "I.G.V."],
    "R": ["Importe Retenido"],
    "P": ["Importe Percibido"],
    "D": ["Importe Detraído"],
}
TITLES_BY_CODE = {
    "06": ["B.I. Gravada", "I.G.V.", "B.I. Mixta", "I.G.V. Mixta", "B.I. No Gravada", "I.G.V. No Grav.",
           "Valor No Gravado", "Dif. de Cambio", "I.S.C.", "I.C.B.P.", "Otros Tributos"],
    "10": ["Exportación", "Base Imponible", "Exonerado", "Inafecto", "I.S.C.", "I.G.V.", "I.C.B.P.",
           "Otros Tributos"],
    "11": ["B.I. Gravada", "I.G.V.", "B.I. Mixta", "I.G.V. Mixta", "B.I. No Gravada", "I.G.V. No Grav.",
           "Valor No Gravado", "I.S.C.", "I.C.B.P.", "Otros Tributos"],
    "14": ["Exportación", "Base Imponible", "Descuento B.I.", "I.G.V.", "Descuento I.G.V.", "Exonerado",
           "Inafecto", "I.S.C."],
}


def make_registers(docs, accounts):
    cue, ord_, tit = [], [], []
    for code, (kind, documents) in REGISTERS.items():
        for i, (d, sign) in enumerate(documents):
            ord_.append([code, d, cut(docs[d], 100), i, sign])
        cols = COLUMNS_BY_CODE.get(code, COLUMNS[kind])
        depth = max(len(v) for v in cols.values())
        for r in range(depth):
            row = {"Codigo": code, "Orden": r}
            for n, prefixes in cols.items():
                if r < len(prefixes):
                    assert prefixes[r] in accounts, prefixes[r]
                    row[f"Cuenta{n}"] = prefixes[r]
                    row[f"Signo{n}"] = "+"
            cue.append(row)
        for o in range(7):
            row = {"Codigo": code, "ORDEN": o}
            if o == 0:
                for n, t in enumerate(TITLES_BY_CODE.get(code, TITLES[kind]), 1):
                    row[f"Titulo{n}"] = t
            tit.append(row)
    cue_header = ["Codigo"] + [x for n in range(1, 21) for x in (f"Cuenta{n}", f"Signo{n}")] + ["Orden"]
    write_csv("CuentasEmpresarial", cue_header, cue)
    write_csv("OrdReporte", ["Codigo", "Documentos", "Nombre", "Orden", "Signo"], ord_)
    write_csv("TitReporte", ["Codigo", "ORDEN"] + [f"Titulo{n}" for n in range(1, 21)], tit)


# ---------------------------------------------------------------- profit and loss formats
def make_formats():
    # (Grupo, Rubros, Cuenta, Signo): an empty Cuenta is a total line. Signs follow the
    # report's rule: "+" shows revenue (class 7) positive, "-" shows expenses (6, 9) negative.
    # Every account of classes 6 to 9 that the result counts has its line in both formats, so
    # that each format's result is the balance sheet's: the expenses by nature (62 to 68) reach
    # the statement by function through their class 9 destinations, the purchases (60) reach
    # both through the inventory and its variation (61), and class 79 only balances class 9.
    by_function = [
        ("Ventas", "Ventas Netas", "70", "+"),
        ("Ventas", "Descuentos, Rebajas y Bonificaciones Concedidos", "74", "+"),
        ("Ventas", "Costo de Ventas", "69", "-"),
        ("Ventas", "Costos de Producción", "92", "-"),
        ("Ventas", "Variación de la Producción Almacenada", "71", "+"),
        ("Ventas", "Producción de Activo Inmovilizado", "72", "+"),
        ("Ventas", "UTILIDAD BRUTA", "", "+"),
        ("Operación", "Gastos Administrativos", "94", "-"),
        ("Operación", "Gastos de Ventas", "95", "-"),
        ("Operación", "Otros Ingresos de Gestión", "75", "+"),
        ("Operación", "Ganancia por Medición de Activos No Financieros", "76", "+"),
        ("Operación", "Cargas Cubiertas por Provisiones", "78", "+"),
        ("Operación", "UTILIDAD OPERATIVA", "", "+"),
        ("Financieros", "Ingresos Financieros", "77", "+"),
        ("Financieros", "Gastos Financieros", "97", "-"),
        ("Financieros", "Otros Ingresos", "73", "+"),
        ("Financieros", "RESULTADO ANTES DE IMPUESTOS", "", "+"),
        ("Impuestos", "Impuesto a la Renta", "88", "-"),
        ("Impuestos", "RESULTADO DEL EJERCICIO", "", "+"),
    ]
    by_nature = [
        ("Ingresos", "Ventas", "70", "+"),
        ("Ingresos", "Producción Almacenada", "71", "+"),
        ("Ingresos", "Producción de Activo Inmovilizado", "72", "+"),
        ("Ingresos", "Descuentos, Rebajas y Bonificaciones Obtenidos", "73", "+"),
        ("Ingresos", "Descuentos, Rebajas y Bonificaciones Concedidos", "74", "+"),
        ("Consumos", "Compras", "60", "-"),
        ("Consumos", "Variación de Existencias", "61", "-"),
        ("Consumos", "Costo de Ventas", "69", "-"),
        ("Consumos", "VALOR AGREGADO", "", "+"),
        ("Gastos", "Gastos de Personal y Directores", "62", "-"),
        ("Gastos", "Servicios Prestados por Terceros", "63", "-"),
        ("Gastos", "Tributos", "64", "-"),
        ("Gastos", "Otros Gastos de Gestión", "65", "-"),
        ("Gastos", "Valuación y Deterioro de Activos y Provisiones", "68", "-"),
        ("Gastos", "Otros Ingresos de Gestión", "75", "+"),
        ("Gastos", "Cargas Cubiertas por Provisiones", "78", "+"),
        ("Gastos", "RESULTADO DE EXPLOTACIÓN", "", "+"),
        ("Financieros", "Pérdida por Medición de Activos No Financieros", "66", "-"),
        ("Financieros", "Gastos Financieros", "67", "-"),
        ("Financieros", "Ganancia por Medición de Activos No Financieros", "76", "+"),
        ("Financieros", "Ingresos Financieros", "77", "+"),
        ("Financieros", "RESULTADO ANTES DE IMPUESTOS", "", "+"),
        ("Impuestos", "Impuesto a la Renta", "88", "-"),
        ("Impuestos", "RESULTADO DEL EJERCICIO", "", "+"),
    ]
    rows = []
    for code, lines in (("001", by_function), ("002", by_nature)):
        for i, (grupo, rubro, cuenta, signo) in enumerate(lines, 1):
            rows.append([code, i * 100, grupo, rubro if not cuenta else " " * 10 + rubro, cuenta, signo,
                         i * 100])
    write_csv("Formatos", ["Codigo", "Orden", "Grupo", "Rubros", "Cuenta", "Signo", "Monto1"], rows)

    ing = [("70", "Ventas"), ("73", "Descuentos, rebajas y bonificaciones obtenidos"),
           ("75", "Otros ingresos de gestión"), ("77", "Ingresos financieros")]
    egr = [("60", "Compras"), ("62", "Gastos de personal y directores"),
           ("63", "Gastos de servicios prestados por terceros"), ("64", "Gastos por tributos"),
           ("65", "Otros gastos de gestión"), ("67", "Gastos financieros")]
    rows = [["01", "Ingresos", i * 10, n, c, "+"] for i, (c, n) in enumerate(ing, 1)]
    rows += [["02", "Egresos", i * 10, n, c, "+"] for i, (c, n) in enumerate(egr, 1)]
    write_csv("ForIngyEgr", ["Codigo", "Grupo", "Orden", "Rubros", "Cuenta", "Signo"], rows)


# ---------------------------------------------------------------- statements
def sum_of(classes):
    return " + ".join(f"[{c}]" for c in classes)


def make_statements(accounts):
    designs = [("BG", "Estado de Situación Financiera"),
               ("GP", "Estado de Resultados por Función"),
               ("ER", "Estado de Resultados por Naturaleza"),
               ("FD", "Estado de Flujos de Efectivo"),
               ("CP", "Estado de Cambios en el Patrimonio Neto")]
    write_csv("xCtbEstFin", ["Codigo", "Nombre"], designs)

    def present(cs):
        return [c for c in cs if c in accounts]

    # A formula's account stands for its balance (debit minus credit): credit balances are
    # turned positive with a leading minus. The result of the year is every account of classes 6
    # to 9, class 9 and its counterpart 79 together (they cancel), so the balance sheet balances
    # whatever the destinations, and every statement's result is the same figure; the lines of
    # the statements of results show the classes as each statement reads them.
    resultado = [str(c) for c in range(60, 100)]
    bg = [
        ("ACTIVO", None, False),
        ("Efectivo y Equivalentes de Efectivo", ["10"], False),
        ("Inversiones Financieras", ["11"], False),
        ("Cuentas por Cobrar Comerciales", ["12", "13"], False),
        ("Otras Cuentas por Cobrar", ["14", "16", "17", "18", "19"], False),
        ("Existencias", ["20", "21", "22", "23", "24", "25", "26", "27", "28", "29"], False),
        ("TOTAL ACTIVO CORRIENTE", [str(c) for c in range(10, 30)], False),
        ("Inversiones Mobiliarias", ["30", "31"], False),
        ("Propiedad, Planta y Equipo (neto)", ["32", "33", "39"], False),
        ("Intangibles", ["34", "35", "36"], False),
        ("Activo Diferido y Otros Activos", ["37", "38"], False),
        ("TOTAL ACTIVO NO CORRIENTE", [str(c) for c in range(30, 40)], False),
        ("TOTAL ACTIVO", [str(c) for c in range(10, 40)], False),
        ("PASIVO Y PATRIMONIO", None, False),
        ("Tributos por Pagar", ["40"], True),
        ("Remuneraciones por Pagar", ["41"], True),
        ("Cuentas por Pagar Comerciales", ["42", "43"], True),
        ("Otras Cuentas por Pagar", ["44", "46", "47"], True),
        ("Obligaciones Financieras", ["45"], True),
        ("TOTAL PASIVO CORRIENTE", [str(c) for c in range(40, 48)], True),
        ("Provisiones", ["48"], True),
        ("Pasivo Diferido", ["49"], True),
        ("TOTAL PASIVO NO CORRIENTE", ["48", "49"], True),
        ("TOTAL PASIVO", [str(c) for c in range(40, 50)], True),
        ("Capital", ["50"], True),
        ("Acciones de Inversión", ["51"], True),
        ("Capital Adicional", ["52"], True),
        ("Resultados no Realizados", ["56"], True),
        ("Excedente de Revaluación", ["57"], True),
        ("Reservas", ["58"], True),
        ("Resultados Acumulados", ["59"], True),
        ("Resultado del Ejercicio", resultado, True),
        ("TOTAL PATRIMONIO", [str(c) for c in range(50, 60)] + resultado, True),
        ("TOTAL PASIVO Y PATRIMONIO", [str(c) for c in range(40, 60)] + resultado, True),
    ]
    # By function: the expenses by nature come in through their class 9 destinations; the cost
    # of production (92) less the production stored (71, 72) is part of the cost of sales.
    ventas = ["70", "74"]
    costo = ["69", "71", "72", "90", "91", "92", "93"]
    operacion = ["94", "95", "96"]
    otros = ["73", "75", "76", "78"]
    gp = [
        ("Ventas Netas", ventas, True),
        ("Costo de Ventas", costo, True),
        ("UTILIDAD BRUTA", ventas + costo, True),
        ("Gastos Administrativos", ["94"], True),
        ("Gastos de Ventas", ["95"], True),
        ("Otros Ingresos de Gestión", otros, True),
        ("UTILIDAD OPERATIVA", ventas + costo + operacion + otros, True),
        ("Ingresos Financieros", ["77"], True),
        ("Gastos Financieros", ["97"], True),
        ("RESULTADO ANTES DE IMPUESTOS", ventas + costo + operacion + otros + ["77", "97"], True),
        ("Impuesto a la Renta", ["88"], True),
        ("RESULTADO DEL EJERCICIO", resultado, True),
    ]
    # By nature: the purchases reach the inventory through their destinations (60 against 61),
    # and what is sold leaves it through the cost of sales (69).
    er = [
        ("Ventas", ["70", "74"], True),
        ("Producción Almacenada y de Activo Inmovilizado", ["71", "72"], True),
        ("Compras y Variación de Existencias", ["60", "61", "69"], True),
        ("Gastos de Personal", ["62"], True),
        ("Servicios Prestados por Terceros", ["63"], True),
        ("Tributos", ["64"], True),
        ("Otros Gastos de Gestión", ["65"], True),
        ("Valuación y Deterioro de Activos", ["68"], True),
        ("Otros Ingresos de Gestión", ["73", "75", "78"], True),
        ("Resultado por Medición de Activos", ["66", "76"], True),
        ("Gastos Financieros", ["67"], True),
        ("Ingresos Financieros", ["77"], True),
        ("Impuesto a la Renta", ["88"], True),
        ("RESULTADO DEL EJERCICIO", resultado, True),
    ]
    # Every line that prints an amount carries its item code (Rubro), the record of the
    # statement's electronic book; a heading has none. The items are the company's own codes
    # (catalogue "09" of the books): the statement's code and the line's number. Their fourth
    # character is no group digit of the balance sheet's running totals and no code ends in
    # "ST" or "0T": every line keeps its formula's value.
    def rubro(prefijo, i):
        return f"{prefijo}{i:04d}"

    rows = []
    for prefijo, lines in (("BG", bg), ("GP", gp), ("ER", er)):
        for i, (name, cs, neg) in enumerate(lines, 1):
            formula = ""
            if cs:
                terms = present(cs)
                formula = ("-(" + sum_of(terms) + ")") if neg else sum_of(terms)
            rows.append({"Prefijo": prefijo, "Codigo": f"{i:06d}", "Nombre": name, "Formula": formula,
                         "Rubro": rubro(prefijo, i) if formula else ""})
    # Cash-flow codes: the first letter gives the group (A operation, B investment,
    # C financing: activities; D reconciliation).
    flujo = [
        ("A0001", "Cobranza de venta de bienes y servicios", "+"),
        ("A0002", "Cobranza de regalías, honorarios y comisiones", "+"),
        ("A0003", "Otros cobros de efectivo relativos a la actividad", "+"),
        ("A0004", "Pago a proveedores de bienes y servicios", "-"),
        ("A0005", "Pago de remuneraciones y beneficios sociales", "-"),
        ("A0006", "Pago de tributos", "-"),
        ("A0007", "Pago de intereses", "-"),
        ("A0008", "Otros pagos de efectivo relativos a la actividad", "-"),
        ("B0001", "Cobranza de venta de inmuebles, maquinaria y equipo", "+"),
        ("B0002", "Cobranza de venta de inversiones financieras", "+"),
        ("B0003", "Pago por compra de inmuebles, maquinaria y equipo", "-"),
        ("B0004", "Pago por compra de intangibles", "-"),
        ("B0005", "Pago por compra de inversiones financieras", "-"),
        ("C0001", "Obtención de préstamos", "+"),
        ("C0002", "Aportes de capital", "+"),
        ("C0003", "Amortización o pago de préstamos", "-"),
        ("C0004", "Pago de dividendos", "-"),
        ("D0001", "Resultado del ejercicio", "+"),
        ("D0002", "Depreciación y amortización del periodo", "+"),
        ("D0003", "Aumento o disminución de cuentas por cobrar", " "),
        ("D0004", "Aumento o disminución de existencias", " "),
        ("D0005", "Aumento o disminución de cuentas por pagar", " "),
    ]
    for code, name, sign in flujo:
        grupo = "ABCD".index(code[0]) + 1
        # A cash-flow line's item is its code: the code the voucher lines carry.
        rows.append({"Prefijo": "FD", "Codigo": code, "Nombre": name, "Rubro": code, "Signo": sign,
                     "SubGrupo": {"+": 1, "-": 2}.get(sign, 0), "Grupo": grupo,
                     "MainGroup": 2 if code[0] == "D" else 1})
    cp = [("Saldos al 1 de enero", ["50"], ["51"], ["52"], ["56"], ["582"], ["589"], ["59"]),
          ("Resultado integral del ejercicio", [], [], [], [], [], [], resultado)]
    for i, (name, *cols) in enumerate(cp, 1):
        r = {"Prefijo": "CP", "Codigo": f"{i:06d}", "Nombre": name, "Rubro": rubro("CP", i)}
        for k, cs in enumerate(cols):
            f = ("-(" + sum_of(present(cs)) + ")") if present(cs) else ""
            r["Formula" if k == 0 else f"Formula{k}"] = f
        rows.append(r)
    header = ["Prefijo", "Codigo", "Nombre", "Rubro", "Formula"] + [f"Formula{n}" for n in range(1, 12)] + \
             ["Signo", "SubGrupo", "Grupo", "MainGroup"]
    write_csv("xCtbMEstFin", header, rows)
    write_csv("xCtbFlujo", ["Codigo", "Nombre"],
              [[1, "Actividades de Operación"], [2, "Actividades de Inversión"],
               [3, "Actividades de Financiamiento"], [4, "Conciliación del Resultado con el Efectivo"]])
    for table in ("xCtbComercial", "xCtbBalance"):
        write_csv(table, ["Nombre", "Inicio_Comercial", "Final_Comercial"],
                  [[n, lo, hi] for _, n, lo, hi in HEADINGS])


# ---------------------------------------------------------------- ratios
def make_ratios(accounts, names):
    variables = [
        ("00001", "ACTIVO_CORRIENTE", [str(c) for c in range(10, 30)]),
        ("00002", "PASIVO_CORRIENTE", [str(c) for c in range(40, 48)]),
        ("00003", "EXISTENCIAS", [str(c) for c in range(20, 30)]),
        ("00004", "EFECTIVO", ["10"]),
        ("00005", "ACTIVO_TOTAL", [str(c) for c in range(10, 40)]),
        ("00006", "PASIVO_TOTAL", [str(c) for c in range(40, 50)]),
        ("00007", "PATRIMONIO", [str(c) for c in range(50, 60)]),
        ("00008", "VENTAS", ["70"]),
        ("00009", "RESULTADO", [str(c) for c in range(60, 90)]),
    ]
    ctas = []
    for code, _, cs in variables:
        for k, c in enumerate([c for c in cs if c in accounts], 1):
            ctas.append([c, cut(names[c], 30), 2, code, k])
    write_csv("xCtbVariables", ["Codigo", "Nombre"], [[c, n] for c, n, _ in variables])
    write_csv("xCtbCtas_Variable", ["Cuenta", "Nombre", "Partida", "Codigo_Variable", "Orden"], ctas)
    # Balances are debit minus credit: liabilities, equity and revenue come out negative.
    ratios = [
        ("00001", "LIQUIDEZ CORRIENTE", "ACTIVO_CORRIENTE / (0 - PASIVO_CORRIENTE)",
         "Activo corriente entre pasivo corriente"),
        ("00002", "PRUEBA ÁCIDA", "(ACTIVO_CORRIENTE - EXISTENCIAS) / (0 - PASIVO_CORRIENTE)",
         "Activo corriente sin existencias entre pasivo corriente"),
        ("00003", "LIQUIDEZ ABSOLUTA", "EFECTIVO / (0 - PASIVO_CORRIENTE)",
         "Efectivo y equivalentes entre pasivo corriente"),
        ("00004", "CAPITAL DE TRABAJO", "ACTIVO_CORRIENTE + PASIVO_CORRIENTE",
         "Activo corriente menos pasivo corriente"),
        ("00005", "ENDEUDAMIENTO TOTAL", "(0 - PASIVO_TOTAL) / ACTIVO_TOTAL",
         "Pasivo total entre activo total"),
        ("00006", "ENDEUDAMIENTO PATRIMONIAL", "PASIVO_TOTAL / PATRIMONIO",
         "Pasivo total entre patrimonio"),
        ("00007", "RENTABILIDAD SOBRE VENTAS", "RESULTADO / VENTAS",
         "Resultado del ejercicio entre ventas"),
        ("00008", "RENTABILIDAD DEL PATRIMONIO", "RESULTADO / PATRIMONIO",
         "Resultado del ejercicio entre patrimonio"),
    ]
    write_csv("xCtbRatios", ["Codigo", "Nombre", "Formula", "Comment"], ratios)


# ---------------------------------------------------------------- closing and legal books
def make_closing_and_books(accounts, leaves):
    # Voucher 1 cancels the analytical accounts against 79; voucher 2 closes the result and
    # balance-sheet accounts (their balances add up to zero).
    steps = [(1, "79", "Cancelación de cargas imputables"),
             (1, "9", "Cancelación de cuentas analíticas"),
             (2, "6", "Cierre de cuentas de gastos"),
             (2, "7", "Cierre de cuentas de ingresos"),
             (2, "8", "Cierre de saldos intermediarios"),
             (2, "1", "Cierre de cuentas del activo"),
             (2, "2", "Cierre de cuentas del activo"),
             (2, "3", "Cierre de cuentas del activo"),
             (2, "4", "Cierre de cuentas del pasivo"),
             (2, "5", "Cierre de cuentas del patrimonio")]
    rows, orden = [], {}
    for g, c, d in steps:
        orden[g] = orden.get(g, 0) + 10
        rows.append([g, orden[g], c, d])
    write_csv("xCtbCtasCierre", ["Grupo", "Orden", "Cuenta", "Detalle"], rows)

    write_csv("xCtbLibroInv", ["Codigo", "Cuenta1", "Signo1", "Cuenta2", "Signo2"],
              [["000007", "30", "+", "", "+"], ["000008", "34", "+", "39", "-"]])

    titles = ["Capital", "Acciones de Inversión", "Capital Adicional", "Resultados no Realizados",
              "Reservas Legales", "Otras Reservas", "Resultados Acumulados", "Diferencias de Conversión",
              "Ajustes al Patrimonio", "Resultado Neto del Ejercicio", "Excedente de Revaluación",
              "Total"]
    write_csv("PatTit", ["Codigo"] + [f"Titulo{k}" for k in range(1, 13)], [["1"] + titles])
    # The statement builds its opening row itself; each line adds the movement of its accounts.
    # A line name carries four leading characters before the text the statement shows.
    lines = ["Variaciones del ejercicio"]
    write_csv("PatNom", ["Codigo", "Nombre"], [[f"{i:02d}", f"{i:02d}. {n}"] for i, n in enumerate(lines, 1)])
    equity = {1: "50", 2: "51", 3: "52", 4: "56", 5: "582", 6: "589", 7: "59", 11: "57"}
    r = {"Codigo": "01"}
    for k, c in equity.items():
        assert c in accounts, c
        r[f"Cuenta{k}"] = c
        r[f"Signo{k}"] = "-"
    write_csv("PatCue", ["Codigo"] + [x for k in range(1, 13) for x in (f"Cuenta{k}", f"Signo{k}")], [r])
    write_csv("xCtbCapital", ["Capital", "Valor", "Suscritas", "Pagadas", "Accionistas"],
              [["0", "0", 0, 0, 0]])

    write_csv("xCtbDestino", ["Codigo", "Nombre", "Tipo"], [
        ["1", "Adquisiciones gravadas destinadas a operaciones gravadas y/o de exportación", "1"],
        ["2", "Adquisiciones gravadas destinadas a operaciones gravadas y no gravadas", "1"],
        ["3", "Adquisiciones gravadas destinadas a operaciones no gravadas", "1"],
        ["4", "Adquisiciones no gravadas", "1"],
        ["1", "Ventas gravadas", "2"],
        ["2", "Exportaciones", "2"],
        ["3", "Ventas exoneradas", "2"],
        ["4", "Ventas inafectas", "2"]])

    # One row per year for the exchange-difference accounts and rates, and for the month
    # locks: the processes update the row of the year and never add one.
    years = range(2015, 2041)
    loss, gain = "676", "776"
    assert loss in leaves and gain in leaves
    write_csv("xCtbDif", ["Ano", "Cuenta", "Cuenta_Generadora"], [[y, loss, gain] for y in years])
    write_csv("xCtbCierres", ["Año"] + PERIODS, [[y] + [0] * 14 for y in years])


# ---------------------------------------------------------------- system rows
def make_system():
    # The demonstration company, code 10842097316, with the usual levels 2-1-1-1-2. Its code
    # fails the RUC check digit, so its RUC is left empty.
    write_csv("xCtbEmp", ["Codigo", "Nombre", "RUC", "Path", "Nivel1", "Nivel2", "Nivel3", "Nivel4",
                          "Nivel5", "Niveles", "INivel1", "INivel2", "INiveles", "ENivel1", "ENivel2",
                          "ENiveles", "Tipo_Plan", "Version", "EnRER"],
              [["10842097316", "EMPRESA DE DEMOSTRACIÓN", "", "", 2, 1, 1, 1, 2, "21112",
                2, 1, "21", 2, 1, "21", 0, "2.0.0", 0]])
    write_csv("SysUsers", ["Empresa", "Mes", "Ano", "wLeft", "wTop", "wHeight", "wWidth", "Arrastre",
                           "Maximizado", "Generico", "Counter"],
              [["", "", "", 0, 0, 0, 0, "N", "S", 1, 0]])


# The option list of the rights: one row per option, in Orden order; the position is the row of
# the rights table that the menus test. Abreviatura is empty: the rows are the catalogue from
# which the first administrator's rights rows are made (with every right granted). Modo says
# which rights of the option the users window lets the administrator edit: 0 none (a heading,
# its text set off by hyphens), 1 access, 2 access and print, 3 access, add, modify, delete and
# print, 5 access and configure.
OPTIONS = [
    ("- ARCHIVOS -", 0), ("Empresas", 3), ("Fecha de Trabajo", 1), ("- MOVIMIENTOS -", 0),
    ("Vouchers", 3), ("Actualización de Documentos Pendientes", 1), ("Plan de Cuentas", 3),
    ("Auxiliares", 3), ("Agrupaciones", 3), ("Activos Fijos", 3), ("Tipos de Documentos", 3),
    ("Tipos de Vouchers", 3), ("Partidas de Ingreso", 3), ("Partidas de Egreso", 3), ("Bancos", 3),
    ("Conciliación Bancaria", 3), ("Tipos de Cambio", 3), ("Grupos", 3),
    ("Actualización de Moneda Extranjera", 1), ("Depreciación de Activos Fijos", 1),
    ("- CONSULTAS Y REPORTES -", 0), ("Análisis de Cuentas, Sumas y Registros", 2),
    ("Libro Diario", 2), ("Libro Mayor", 2), ("- LIBROS -", 0), ("Libro Caja (1.1)", 2),
    ("Libro Bancos (1.2)", 2), ("Documentos y Movimientos de Bancos", 2),
    ("- INVENTARIOS Y BALANCES -", 0), ("Balance General (3.1) y Estados Financieros", 2),
    ("Caja y Bancos (3.2)", 2), ("Formato 3.3", 2), ("Formato 3.4", 2), ("Formato 3.5", 2),
    ("Formato 3.6", 2), ("Formato 3.8", 2), ("Formato 3.9", 2), ("Formato 3.10", 2), ("Formato 3.11", 2),
    ("Formato 3.12, Libros Electrónicos y Declaraciones", 5), ("Formato 3.13", 2), ("Formato 3.14", 2),
    ("Formato 3.15", 2), ("Formato 3.16", 2), ("Formato 3.17", 2), ("Formato 3.18", 2), ("Formato 3.19", 2),
    ("- REGISTROS -", 0), ("Registro de Compras", 5), ("Registro de Ventas", 5), ("Libro de Retenciones (4.1)", 2),
    ("Registro de Activos Fijos (7.1)", 2), ("Comprobantes de Percepción", 2), ("Comprobantes de Retención", 2),
    ("Estado de Resultados por Función y Naturaleza", 2), ("Ingresos y Egresos", 2), ("Estado de Resultados", 2),
    ("- ESTADOS DE CUENTA -", 0), ("Estado de Cuenta por Cuenta", 2), ("Estado de Cuenta por Auxiliar", 2),
    ("Análisis de Auxiliares", 2), ("- AUXILIARES -", 0), ("Resumen de Cuentas por Auxiliar", 2),
    ("Saldos de Auxiliares", 2), ("- AGRUPACIONES Y CENTROS DE COSTO -", 0), ("Cuentas por Agrupación", 2),
    ("Agrupaciones por Cuenta", 2), ("Saldos por Centro de Costo", 2), ("Análisis por Centro de Costo", 2),
    ("Análisis del Gasto", 2), ("- PRESUPUESTO -", 0), ("Ejecución Presupuestal de Egresos", 2),
    ("Ejecución Presupuestal de Ingresos", 2), ("Presupuesto Mensual de Ingresos", 2),
    ("Presupuesto Mensual de Egresos", 2), ("Detalle de Ingresos", 2), ("Detalle de Egresos", 2),
    ("- UTILITARIOS -", 0), ("Búsqueda en Todos los Periodos", 1), ("Reindexar", 1),
    ("Recuperación de Saldos", 1), ("Usuarios y Accesos", 1), ("Copia de Seguridad", 1),
    ("Restaurar Copia de Seguridad", 1), ("Consistencia", 1), ("Importadores", 1),
    ("Copiar de Otra Empresa", 1), ("Cambio de Año", 1), ("Asiento de Cierre", 1), ("- OTROS -", 0),
]


def make_rights():
    assert len(OPTIONS) == 90
    write_csv("xCtbPa1", ["Abreviatura", "Opciones", "Acceso", "Adicionar", "Modificar", "Eliminar", "Imprimir",
                          "Configuracion", "Modo", "Orden"],
              [["", t, 1, 1, 1, 1, 1, 1, m, i] for i, (t, m) in enumerate(OPTIONS)])


def main():
    accounts, leaves = make_chart()
    names = {c: n for c, n in load_chart()[0]}
    make_codes()
    docs = make_documents()
    make_vouchers(accounts, leaves)
    make_registers(docs, accounts)
    make_formats()
    make_statements(accounts)
    make_ratios(accounts, names)
    make_closing_and_books(accounts, leaves)
    make_system()
    make_rights()


if __name__ == "__main__":
    main()
