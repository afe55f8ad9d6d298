#!/usr/bin/env python3
"""Writes the report definitions of the electronic books exported from the balance tables (1.1,
1.2, 3.2 to 3.6, 3.8, 3.9, 3.11 to 3.15, 3.16.1, 3.16.2 and 3.17): each a text layout with
exactly the fields of its book's published line layout, over the tables the electronic books'
preparers bind (aliases Sa, SN, Pl, Au, Ba, Tr; Ac and Pl of the work database for 3.9). The
values come in the preparers' order: MESPRO (the period, 1 to 14), MESANO (year and month, with
the day for the books kept at a date), then the book's own. The balances are summed here up to
MESPRO from the 28 period columns.

Run: python3 tools/data/make_libros_ple_reports.py"""
import os
import re

from elementos_rpt import PERIODOS, RAIZ, escribir_definicion, pagina, parametro

INC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common", "ple", "EstructurasPLE.inc")


def campos_del_libro(codigo):
    """The number of fields of a book in common/ple's table of layouts."""
    with open(INC, encoding="utf-8") as f:
        t = f.read()
    m = re.search(r"kCampos%s\[\] = \{(.*?)\};" % codigo, t, re.S)
    return len(re.findall(r"\{\d+,", m.group(1)))


def acumulado(alias, lado, desde=1):
    """The sum of a side ("Debe"/"Haber") of the period columns from `desde` up to MESPRO."""
    partes = ["IIf({?MESPRO} >= %d, {%s.%s_%s}, 0)" % (i + 1, alias, p, lado)
              for i, p in enumerate(PERIODOS) if i + 1 >= desde]
    return "(" + " + ".join(partes) + ")"


def saldo(alias):
    """The balance (debit less credit) up to MESPRO."""
    return "(" + acumulado(alias, "Debe") + " - " + acumulado(alias, "Haber") + ")"


def importe(formula):
    return {"valor": formula, "formato": "0.00"}


def fecha(formula):
    return {"valor": formula, "formato": "DD/MM/YYYY"}


def positivo(formula):
    return "IIf(%s > 0, %s, 0)" % (formula, formula)


def negativo_a_positivo(formula):
    return "IIf(%s < 0, 0 - %s, 0)" % (formula, formula)


def enlace(con, campos, tipo="interno"):
    return {"con": con, "tipo": tipo, "campos": campos}


T_SA = {"alias": "Sa", "tabla": "xCtbSal"}
T_PL = {"alias": "Pl", "tabla": "xCtbPla", "enlace": enlace("Sa", [["Cuenta", "Cuenta"]])}
T_AU = {"alias": "Au", "tabla": "xCtbAux", "enlace": enlace("Sa", [["Auxiliar", "Auxiliar"]], "izquierdo")}
# The books of documents read the documents of each auxiliary's balance row.
T_SN = {"alias": "SN", "tabla": "xCtbNum", "enlace": enlace("Sa", [["Cuenta", "Cuenta"], ["Auxiliar", "Auxiliar"]])}
T_SN_DOC = T_SN
T_TR = {"alias": "Tr", "tabla": "xCtbTra", "enlace": enlace("Sa", [["Cuenta", "Cuenta"]])}
T_BA = {"alias": "Ba", "tabla": "xCtbBan", "enlace": enlace("Sa", [["Cuenta", "Cuenta"]], "izquierdo")}
T_TR_LIBRO = {"alias": "Tr", "tabla": "xCtbTra"}

DIA = "{?MESANO}"             # year, month and day: eight characters
MES = "{?MESANO} & '00'"      # year and month, the day "00"
CUO_DOC = "{SN.Tipo} & {SN.Numero}"
CORRELATIVO = "'M' & {SN.Numero}"
CUO_ASIENTO = "{SN.Primero}"
CORRELATIVO_ASIENTO = "{SN.UltimoPropio}"
IDENTIDAD = ["{Au.Tipo_Documento}", "{Au.RUC}"]
MONEDA_TR = "IIf({Tr.Moneda} = 'E', 'USD', 'PEN')"
MONEDA_BA = "IIf({Ba.Moneda} = 'E', 'USD', 'PEN')"
PARAMS = [parametro("MESPRO", "numero"), parametro("MESANO")]


def de_documento(campos_medio, monto, mas=(), cuo=CUO_DOC, correlativo=CORRELATIVO):
    """A book of one record per document: period, CUO, correlative, then the book's own."""
    return [DIA, cuo, correlativo] + campos_medio + [importe(monto)] + list(mas) + ["'1'"]


SN_SALDO = saldo("SN")
# The financial entity by its two-digit code (annex table 3), "99" (others) when the bank has none.
CODIGO_BANCO = "IIf(Trim({Ba.Codigo_Sunat}) = '', '99', Right(Trim({Ba.Codigo_Sunat}), 2))"


def o_bien(formula, ninguno="'-'"):
    """A field the book requires: its value, or `ninguno` when the line has none (the published
    "-" for no document, identity or name)."""
    return "IIf(Trim(%s) = '', %s, %s)" % (formula, ninguno, formula)


LIBROS = [
    # file, book code, tables, selection, fields, extra parameters
    # 1.1 and 1.2 read the preparer's work table of the book's journal lines (alias Tr, one row a
    # record in Fila order): the journal's operation code and correlative of the line, the
    # published code of its means of payment and, in 1.2, the payee.
    ("Formato1_1LE.rpt", "010100", [T_TR_LIBRO], [
        MES, "{Tr.Cuo}", "{Tr.Correlativo}", "Trim({Tr.Cuenta})", "''", "''", MONEDA_TR,
        o_bien("{Tr.Tipo_Documento}", "'00'"), "''", o_bien("{Tr.Numero_Documento}"), fecha("{Tr.Fecha_Documento}"), "''",
        fecha("{Tr.Fecha_Documento}"), "{Tr.Detalle}", "''", importe("{Tr.DebeMN}"), importe("{Tr.HaberMN}"), "''",
        "'1'"], []),
    ("Formato1_2LE.rpt", "010200", [T_TR_LIBRO, dict(T_BA, enlace=enlace("Tr", [["Cuenta", "Cuenta"]], "izquierdo"))], [
        MES, "{Tr.Cuo}", "{Tr.Correlativo}", CODIGO_BANCO, "{Ba.Numero_de_Cuenta}",
        fecha("{Tr.Fecha_Operacion}"), o_bien("{Tr.Medio_de_Pago}", "'999'"), "{Tr.Detalle}",
        o_bien("{Tr.Tipo_Identidad}"), o_bien("{Tr.Numero_Identidad}"), o_bien("{Tr.Nombre}"),
        o_bien("{Tr.Numero_Documento}"), importe("{Tr.DebeMN}"), importe("{Tr.HaberMN}"), "'1'"], []),
    ("Formato3_2LE.rpt", "030200", [T_SA, T_PL, T_BA], [
        DIA, "Trim({Sa.Cuenta})", CODIGO_BANCO,
        "IIf({Ba.Numero_de_Cuenta} = '', '-', {Ba.Numero_de_Cuenta})", MONEDA_BA,
        importe(positivo(saldo("Sa"))), importe(negativo_a_positivo(saldo("Sa"))), "'1'"], []),
    # 3.3 and 3.12: the journal's operation code and correlative of the line that posted the
    # document (the preparer's Primero and UltimoPropio).
    ("Formato3_3LE.rpt", "030300", [T_SA, T_SN_DOC, dict(T_AU, enlace=enlace("Sa", [["Auxiliar", "Auxiliar"]])), T_PL],
     de_documento(IDENTIDAD + ["{Au.Nombre}", fecha("{SN.Fecha}")], SN_SALDO, cuo=CUO_ASIENTO,
                  correlativo=CORRELATIVO_ASIENTO), []),
    ("Formato3_4LE.rpt", "030400", [T_SA, T_SN, T_AU, T_PL],
     de_documento(IDENTIDAD + ["{Au.Nombre}", fecha("{SN.Fecha}")], SN_SALDO), []),
    ("Formato3_5LE.rpt", "030500", [T_SA, T_PL, T_AU, T_SN],
     de_documento(IDENTIDAD + ["{Au.Nombre}", fecha("{SN.Fecha}")], SN_SALDO), []),
    ("Formato3_6LE.rpt", "030600", [T_SA, T_PL, T_AU, T_SN],
     de_documento(IDENTIDAD + ["{Au.Nombre}", "{SN.Tipo}", "{SN.Serie}", "{SN.Numero}", fecha("{SN.Fecha}")],
                  SN_SALDO), []),
    # The inventory book's detail rows (one per document) are the book.
    ("Formato3_8LE.rpt", "030800", [
        {"alias": "SN", "tabla": "xCtbNum"},
        {"alias": "Au", "tabla": "xCtbAux", "enlace": enlace("SN", [["Auxiliar", "Auxiliar"]], "izquierdo")},
        {"alias": "Pl", "tabla": "xCtbPla", "enlace": enlace("SN", [["Cuenta", "Cuenta"]], "izquierdo")}],
     # the journal's operation code and correlative of the line that records the security (the
     # preparer's Primero and UltimoPropio); the title's code (table 15) the preparer's published
     # code of the kind of security, its unit value that line's; the number of titles in digits
     de_documento(IDENTIDAD + ["{Au.Nombre}", "{SN.Denominacion}", importe("{SN.Valor}"),
                               {"valor": "{SN.Cantidad}", "formato": "0"}],
                  "{SN.Apertura_Debe}", [importe("{SN.Apertura_Haber}")],
                  cuo="{SN.Primero}", correlativo="{SN.UltimoPropio}"), []),
    ("Formato3_9LE.rpt", "030900", [{"alias": "Ac", "tabla": "xCtbAct"},
                                    {"alias": "Pl", "tabla": "xCtbPla",
                                     "enlace": enlace("Ac", [["Cuenta", "Cuenta"]], "izquierdo")}],
     [DIA, "{Ac.Tipo_de_Voucher} & {Ac.Nro_Voucher}", "'M' & {Ac.Numero}", fecha("{Ac.Fecha_IDepresiacion}"),
      "Trim({Ac.Cuenta})", "{Ac.Nombre}", importe("{Ac.La34}"), importe("{Ac.La39}"), "'1'"], [parametro("DIA")]),
    ("Formato3_11LE.rpt", "031100", [T_SA, T_PL, T_AU, T_SN],
     [DIA, "Trim({Sa.Cuenta}) & Trim({Sa.Auxiliar})", "'M' & Trim({Sa.Auxiliar})", "Trim({Sa.Cuenta})",
      "{Au.Tipo_Documento}", "{Au.RUC}",
      "{Sa.Auxiliar}", "{Au.Nombre}", importe("0 - " + saldo("Sa")), "'1'"], []),
    ("Formato3_12LE.rpt", "031200", [T_SA, T_SN, T_AU, T_PL],
     de_documento(IDENTIDAD + [fecha("{SN.Fecha}"), "{Au.Nombre}"], "0 - " + SN_SALDO, cuo=CUO_ASIENTO,
                  correlativo=CORRELATIVO_ASIENTO), []),
    ("Formato3_13LE.rpt", "031300", [T_SA, T_SN, T_AU, T_PL],
     de_documento(IDENTIDAD + [fecha("{SN.Fecha}"), "{Au.Nombre}", "Trim({Sa.Cuenta})"], "0 - " + SN_SALDO), []),
    ("Formato3_14LE.rpt", "031400", [T_SA, T_PL, T_AU, T_SN],
     [MES.replace("'00'", "'31'")] + de_documento(IDENTIDAD + ["{Au.Nombre}"], "0 - " + SN_SALDO)[1:], []),
    ("Formato3_15LE.rpt", "031500", [T_SA, T_PL, T_TR],
     [DIA, "{Tr.Tipo} & {Tr.Numero}", "'M' & {Tr.Numero}", "{Tr.Abreviatura}", "''", "{Tr.Numero_Documento}",
      "Trim({Sa.Cuenta})", "{Pl.Nombre}", importe(positivo(saldo("Sa")) + " + " + negativo_a_positivo(saldo("Sa"))),
      importe("{Tr.DebeMN}"), importe("{Tr.HaberMN}"), "'1'"], []),
    ("Formato3_161LE.rpt", "031601", [{"alias": "xCtb", "tabla": "xCtbCapital"}],
     [DIA, importe("{?CAPITAL}"), importe("{?VALOR}"), importe("{?SUSCRITAS}"), importe("{?PAGADAS}"), "'1'"],
     [parametro("CAPITAL", "numero"), parametro("VALOR", "numero"), parametro("SUSCRITAS", "numero"),
      parametro("PAGADAS", "numero"), parametro("ACCIONISTAS", "numero")]),
    ("Formato3_162LE.rpt", "031602", [T_SA, T_PL, T_AU, T_SN],
     [DIA, "{Au.Tipo_Documento}", "{Au.RUC}", "IIf({SN.Tipo_Accion} = '', '01', {SN.Tipo_Accion})", "{Au.Nombre}",
      "{SN.Cantidad}", {"valor": "{SN.Valor}", "formato": "0.00000000"}, "'1'"], []),
]

# The trial balance: one record per analysis account with the account's balances.
MOV_DEBE = acumulado("Sa", "Debe", 2)
MOV_HABER = acumulado("Sa", "Haber", 2)
APERTURA = "({Sa.Apertura_Debe} - {Sa.Apertura_Haber})"
SALDO_SA = saldo("Sa")
BALANCE = "{Sa.Cuenta} < '6'"
LIBROS.append(("FORMATO3_17LE.rpt", "031700", [
    {"alias": "xCtb", "tabla": "xCtbBalance"},
    {"alias": "Pl", "tabla": "xCtbPla", "enlace": enlace("xCtb", [["Tipo", "Id"]])},
    {"alias": "Sa", "tabla": "xCtbSal", "enlace": enlace("Pl", [["Cuenta", "Cuenta"]])}],
    [DIA, "Trim({Sa.Cuenta})", importe(positivo(APERTURA)), importe(negativo_a_positivo(APERTURA)),
     importe(MOV_DEBE), importe(MOV_HABER), importe(acumulado("Sa", "Debe")), importe(acumulado("Sa", "Haber")),
     importe(positivo(SALDO_SA)), importe(negativo_a_positivo(SALDO_SA)), importe("0"), importe("0"),
     importe("IIf(%s, %s, 0)" % (BALANCE, positivo(SALDO_SA))),
     importe("IIf(%s, %s, 0)" % (BALANCE, negativo_a_positivo(SALDO_SA))),
     importe("IIf(%s, 0, %s)" % (BALANCE, positivo(SALDO_SA))),
     importe("IIf(%s, 0, %s)" % (BALANCE, negativo_a_positivo(SALDO_SA))), importe("0"), importe("0"), "'1'"],
    [parametro("ACUMULADO", "booleano")]))


# The row order of each book: the viewer exports these books in their definition's own order.
POR_DOCUMENTO = ["Sa.Cuenta", "Sa.Auxiliar", "SN.Fecha", "SN.Tipo", "SN.Numero"]
ORDEN = {
    "Formato1_1LE.rpt": ["Tr.Fila"],
    "Formato1_2LE.rpt": ["Tr.Fila"],
    "Formato3_2LE.rpt": ["Sa.Cuenta"],
    "Formato3_3LE.rpt": POR_DOCUMENTO,
    "Formato3_4LE.rpt": POR_DOCUMENTO,
    "Formato3_5LE.rpt": POR_DOCUMENTO,
    "Formato3_6LE.rpt": POR_DOCUMENTO,
    # the inventory book's rows are the documents themselves
    "Formato3_8LE.rpt": ["SN.Cuenta", "SN.Auxiliar", "SN.Tipo", "SN.Numero"],
    "Formato3_11LE.rpt": POR_DOCUMENTO,
    "Formato3_12LE.rpt": ["Sa.Cuenta", "Sa.Auxiliar", "SN.Tipo", "SN.Numero"],
    "Formato3_13LE.rpt": POR_DOCUMENTO,
    "Formato3_14LE.rpt": POR_DOCUMENTO,
    "Formato3_15LE.rpt": ["Sa.Cuenta"],
    "Formato3_162LE.rpt": POR_DOCUMENTO,
    "FORMATO3_17LE.rpt": ["Sa.Cuenta"],
}


def definicion(archivo, codigo, tablas, campos, extra):
    n = campos_del_libro(codigo)
    if len(campos) != n:
        raise SystemExit("%s: %d campos, el libro %s tiene %d" % (archivo, len(campos), codigo, n))
    d = {
        "notas": "Libro electrónico %s: un registro por fila, los campos del formato publicado." % codigo,
        "titulo": "Libro electrónico %s" % codigo,
        "pagina": pagina("vertical"),
        "fuente": {"familia": "DejaVu Sans", "puntos": 7},
        "tablas": tablas,
        "parametros": PARAMS + extra,
    }
    if archivo in ORDEN:
        d["orden"] = ORDEN[archivo]
    d["bandas"] = {"detalle": {"alto": 4, "elementos": []}}
    d["texto"] = {"juego": "Windows-1252", "campos": campos}
    return d


def main():
    for archivo, codigo, tablas, campos, extra in LIBROS:
        escribir_definicion(os.path.join(RAIZ, "Report Files", archivo),
                            definicion(archivo, codigo, tablas, campos, extra))


if __name__ == "__main__":
    main()
