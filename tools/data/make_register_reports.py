#!/usr/bin/env python3
"""Writes the register reports' definitions (resources/reports/Report Files and Text Files).

Every register layout reads the register work table of ZQ0RREGI (alias "xCtb": one row per
document, Columna1 .. Columna12, Total, Grupo, Tipo_Documento, Serie, Numero_Documento ...) and
the document types (alias "Do"). Parameters, by position as the builders append them: CIA,
MESANO, TIPO, FECSYS, USER, MONEDA, RUC, then ten titles per TitReporte row (TIT11 .. TIT110,
TIT21 ...; room for ten rows), then one spare (ISDETALLE of the DAOT summary). The column titles
printed are those of the first row. The DAOT export files are text layouts ("Text Files" and
"Report Files" alike). Run it again after changing a layout.
"""
import os

from elementos_rpt import campo, escribir_definicion, texto

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.join(AQUI, "..", "..", "resources", "reports")
IMPORTE = "###,###,##0.00"
FILAS_TITULOS = 10


def parametros_registro():
    p = [{"nombre": n, "tipo": "texto"} for n in ("CIA", "MESANO", "TIPO", "FECSYS", "USER", "MONEDA", "RUC")]
    for r in range(1, FILAS_TITULOS + 1):
        for n in range(1, 11):
            p.append({"nombre": "TIT%d%d" % (r, n), "tipo": "texto"})
    p.append({"nombre": "ISDETALLE", "tipo": "booleano"})
    return p


def tablas():
    return [{"alias": "xCtb", "tabla": "xCtbCompras"},
            {"alias": "Do", "tabla": "xCtbDoc",
             "enlace": {"con": "xCtb", "tipo": "izquierdo", "campos": [["Codigo", "Tipo_Documento"]]}}]


def registro(titulo, columnas, vertical=False, resumen=False, notas=""):
    ancho_pagina = 190 if vertical else 277
    fijos = [("Voucher", "{xCtb.Numero}", 11), ("Fecha", "{xCtb.Fecha_Documento}", 13), ("TD", "{xCtb.Tipo_Documento}", 5),
             ("Serie", "{xCtb.Serie}", 9), ("Número", "{xCtb.Numero_Documento}", 16), ("R.U.C.", "{xCtb.Ruc}", 17)]
    if resumen:
        fijos = [("Auxiliar", "{xCtb.Auxiliar}", 17), ("R.U.C.", "{xCtb.Ruc}", 17)]
    x_nombre = sum(f[2] for f in fijos)
    ancho_importe = 15.0 if not vertical else 12.0
    ancho_nombre = ancho_pagina - x_nombre - ancho_importe * (columnas + 1)
    if ancho_nombre < 20:
        ancho_importe = (ancho_pagina - x_nombre - 20) / (columnas + 1)
        ancho_nombre = 20
    x_importes = x_nombre + ancho_nombre
    enc = [campo(0, 0, 150, "{?CIA}", negrita=True, puntos=8),
           {"tipo": "pagina", "x": ancho_pagina - 60, "y": 0, "ancho": 60, "alinear": "derecha"},
           campo(0, 4, 100, "{?RUC}"),
           campo(ancho_pagina - 80, 4, 80, "'Fecha: ' & {?FECSYS} & '  Usuario: ' & {?USER}", alinear="derecha"),
           texto(0, 8, ancho_pagina, titulo, alinear="centro", negrita=True, puntos=8),
           campo(0, 12, ancho_pagina, "{?MESANO} & '   ' & {?MONEDA} & '   ' & {?TIPO}", alinear="centro"),
           {"tipo": "linea", "x": 0, "y": 16.5, "ancho": ancho_pagina}]
    x = 0
    for cab, _, ancho in fijos:
        enc.append(texto(x, 17, ancho, cab, negrita=True))
        x += ancho
    enc.append(texto(x_nombre, 17, ancho_nombre, "Nombre o Razón Social", negrita=True))
    for c in range(columnas):
        enc.append(campo(x_importes + c * ancho_importe, 17, ancho_importe - 0.5, "{?TIT1%d}" % (c + 1),
                         negrita=True, alinear="derecha", ajustar=True))
    enc.append(texto(x_importes + columnas * ancho_importe, 17, ancho_importe - 0.5, "Total", negrita=True, alinear="derecha"))
    enc.append({"tipo": "linea", "x": 0, "y": 23, "ancho": ancho_pagina})

    det = []
    x = 0
    for _, valor, ancho in fijos:
        kw = {"formato": "DD/MM/YYYY"} if "Fecha" in valor else {}
        det.append(campo(x, 0, ancho - 0.5, valor, **kw))
        x += ancho
    det.append(campo(x_nombre, 0, ancho_nombre - 0.5, "{xCtb.Nombre}"))
    importes = ["{xCtb.Columna%d}" % (c + 1) for c in range(columnas)] + ["{xCtb.Total}"]

    def sumas(y, ambito=None):
        r = []
        for i, v in enumerate(importes):
            e = {"tipo": "suma", "x": x_importes + i * ancho_importe, "y": y, "ancho": ancho_importe - 0.5, "valor": v,
                 "formato": IMPORTE, "alinear": "derecha", "negrita": True}
            if ambito:
                e["ambito"] = ambito
            r.append(e)
        return r

    for i, v in enumerate(importes):
        det.append(campo(x_importes + i * ancho_importe, 0, ancho_importe - 0.5, v, formato=IMPORTE, alinear="derecha"))
    ancho_sumas = ancho_importe * len(importes)
    if resumen:
        grupos = [{"nombre": "Auxiliar", "por": "{xCtb.Auxiliar}",
                   "pie": {"alto": 4, "elementos": [campo(0, 0, 34, "{xCtb.Auxiliar}"), campo(17, 0, 17, "{xCtb.Ruc}"),
                                                     campo(x_nombre, 0, ancho_nombre - 0.5, "{xCtb.Nombre}")] + sumas(0, "Auxiliar")}}]
        detalle = {"alto": 4, "condicion": "False", "elementos": det}
    else:
        grupos = [{"nombre": "Grupo", "por": "{xCtb.Grupo}",
                   "encabezado": {"alto": 4.5, "elementos": [campo(0, 0.5, 120, "{xCtb.Tipo_Documento} & ' ' & {Do.Nombre}", negrita=True)]},
                   "pie": {"alto": 5, "elementos": [{"tipo": "linea", "x": x_importes, "y": 0, "ancho": ancho_sumas},
                                                    campo(0, 0.8, 120, "'Total ' & {Do.Nombre}", negrita=True)] + sumas(0.8, "Grupo")}}]
        detalle = {"alto": 3.6, "elementos": det}
    return {
        "notas": notas or "Register of the register reports (ZQ0RREGI): one row per document, subtotals per document type, ruled totals. Written by tools/data/make_register_reports.py.",
        "titulo": titulo,
        "pagina": {"tamano": "A4", "orientacion": "vertical" if vertical else "horizontal",
                   "margenes": {"izquierdo": 10, "derecho": 10, "superior": 10, "inferior": 10}},
        "fuente": {"familia": "DejaVu Sans", "puntos": 5.5 if not vertical else 5},
        "tablas": tablas(),
        "parametros": parametros_registro(),
        "orden": ["xCtb.Grupo", "xCtb.TipoNumero", "xCtb.Serie", "xCtb.Numero_Documento"] if not resumen
        else ["xCtb.Auxiliar", "xCtb.Tipo_Documento", "xCtb.Serie", "xCtb.Numero_Documento"],
        "grupos": grupos,
        "bandas": {"encabezadoPagina": {"alto": 24, "elementos": enc}, "detalle": detalle,
                   "pieReporte": {"alto": 6, "elementos": [{"tipo": "linea", "x": x_importes, "y": 0, "ancho": ancho_sumas, "doble": True},
                                                           texto(0, 1, 60, "TOTAL GENERAL", negrita=True)] + sumas(1)}},
    }


def daot(titulo, tipo_operacion):
    return {
        "notas": "DAOT export of ZQ0RREGI: one record per document of the auxiliaries above the threshold. Parameters ANO, RUC, VALOR.",
        "titulo": titulo,
        "pagina": {"tamano": "A4", "orientacion": "vertical", "margenes": {"izquierdo": 10, "derecho": 10, "superior": 10, "inferior": 10}},
        "fuente": {"familia": "DejaVu Sans", "puntos": 6},
        "tablas": tablas(),
        "parametros": [{"nombre": "ANO", "tipo": "texto"}, {"nombre": "RUC", "tipo": "texto"}, {"nombre": "VALOR", "tipo": "numero"}],
        "orden": ["xCtb.Ruc"],
        "bandas": {
            "encabezadoPagina": {"alto": 9, "elementos": [texto(0, 0, 190, titulo, negrita=True, alinear="centro"),
                                                          campo(0, 4, 190, "{?RUC} & '   ' & {?ANO}", alinear="centro")]},
            "detalle": {"alto": 3.6, "elementos": [campo(0, 0, 10, "{xCtb.Id}"), campo(10, 0, 25, "{xCtb.Ruc}"),
                                                   campo(35, 0, 110, "{xCtb.Nombre}"),
                                                   campo(150, 0, 30, "{xCtb.Total}", formato="0.00", alinear="derecha")]}},
        "texto": {"juego": "Windows-1252",
                  "campos": ["'" + tipo_operacion + "'", "{?ANO}", "{xCtb.Id}", "{xCtb.Ruc}", "{xCtb.Nombre}",
                             {"valor": "IIf({xCtb.Total} < 0, -{xCtb.Total}, {xCtb.Total})", "formato": "0"}]},
    }


def pdt601():
    d = registro("RECIBOS POR HONORARIOS - PDT 601", 4, vertical=True)
    d["notas"] = ("Declaration file of the fees register (ZQ0RREGI, kind 03): one record per receipt. "
                  "Parameters CIA and MESANO (the year); the titles are not passed.")
    d["parametros"] = [{"nombre": "CIA", "tipo": "texto"}, {"nombre": "MESANO", "tipo": "texto"}]
    enc = d["bandas"]["encabezadoPagina"]["elementos"]
    enc[:] = [e for e in enc if "{?" not in e.get("valor", "") or "{?TIT" not in e.get("valor", "")]
    for e in enc:
        if e.get("tipo") == "campo" and "{?" in e["valor"]:
            e["valor"] = {"{?CIA}": "{?CIA}"}.get(e["valor"], "'Ejercicio ' & {?MESANO}")
    d["texto"] = {"juego": "Windows-1252",
                  "campos": ["{xCtb.Id}", "{xCtb.Ruc}", "{xCtb.Nombre}", "{xCtb.Tipo_Documento}", "{xCtb.Serie}",
                             "{xCtb.Numero_Documento}", {"valor": "{xCtb.Columna1}", "formato": "0.00"},
                             {"valor": "{xCtb.Fecha_Documento}", "formato": "DD/MM/YYYY"},
                             "IIf({xCtb.Columna2} <> 0, '1', '0')"]}
    return d


def declaracion(nombre, titulo, campos):
    d = registro(titulo, 4, vertical=True)
    d["notas"] = ("Declaration file of the receipts registers (ZQ0RREGI): one record per receipt; no parameter "
                  "is passed in this mode.")
    d["texto"] = {"juego": "Windows-1252", "campos": campos}
    return d


def escribir(carpeta, nombre, definicion):
    escribir_definicion(os.path.join(RAIZ, carpeta, nombre), definicion)


def main():
    compras, ventas, honorarios = "REGISTRO DE COMPRAS", "REGISTRO DE VENTAS E INGRESOS", "REGISTRO DE HONORARIOS"
    familias = []
    for n in range(4, 8):
        familias.append(("RegistrodeRCyV%d.rpt" % n, compras, n))
    for base, n in (("FORMATO8_1", 9), ("FORMATO8_1A", 9), ("FORMATO8_1D", 10), ("FORMATO8_1DA", 10)):
        for suf in ("", "C", "I", "S"):
            familias.append((base + suf + ".rpt", compras + " - FORMATO 8.1", n))
    familias += [("FORMATO4_1.rpt", "REGISTRO DE RETENCIONES DE CUARTA CATEGORÍA - FORMATO 4.1", 4),
                 ("FORMATO4_1C.rpt", "REGISTRO DE RETENCIONES DE CUARTA CATEGORÍA - FORMATO 4.1", 4),
                 ("RegistrodeRC5.rpt", ventas, 5), ("RegistrodeRC10.rpt", ventas, 10)]
    for base, n in (("FORMATO14_1", 8), ("FORMATO14_1D", 9)):
        for suf in ("", "C", "I", "S"):
            familias.append((base + suf + ".rpt", ventas + " - FORMATO 14.1", n))
    for nombre, titulo, n in familias:
        vertical_c = nombre.endswith("C.rpt") and nombre.startswith("FORMATO")
        escribir("Report Files", nombre, registro(titulo, n, vertical=vertical_c))
        escribir("Text Files", nombre, registro(titulo, n, vertical=True))
    for n in range(4, 11):
        nombre = "ResumendeRegistro%d.rpt" % n
        escribir("Report Files", nombre, registro("RESUMEN POR AUXILIAR (DAOT)", n, resumen=True))
        escribir("Text Files", nombre, registro("RESUMEN POR AUXILIAR (DAOT)", n, vertical=True, resumen=True))
    for nombre, titulo in (("RegistroRetencion.rpt", "REGISTRO DE RETENCIONES DE IGV"),
                           ("RegistroPercepcion.rpt", "REGISTRO DE COMPROBANTES DE PERCEPCIÓN"),
                           ("RegistroDetraccion.rpt", "REGISTRO DE COMPROBANTES DE DETRACCIÓN")):
        escribir("Report Files", nombre, registro(titulo, 4))
        escribir("Text Files", nombre, registro(titulo, 4, vertical=True))
    comprobante = ["{xCtb.Ruc}", "{xCtb.Nombre}", "{xCtb.Serie}", "{xCtb.Numero_Documento}",
                   {"valor": "{xCtb.Fecha_Documento}", "formato": "DD/MM/YYYY"},
                   {"valor": "{xCtb.Columna1}", "formato": "0.00"}, "{xCtb.Codigo_Referencia}",
                   "{xCtb.Serie_Referencia}", "{xCtb.Numero_Referencia}",
                   {"valor": "{xCtb.Fecha_Referencia}", "formato": "DD/MM/YYYY"}, {"valor": "{xCtb.Total}", "formato": "0.00"}]
    for nombre, titulo in (("PDT626.rpt", "RETENCIONES - PDT 626"), ("PDT0697.rpt", "PERCEPCIONES - PDT 697"),
                           ("PDT0697VC.rpt", "PERCEPCIONES DE COMPRAS - PDT 697")):
        escribir("Report Files", nombre, declaracion(nombre, titulo, comprobante))
        escribir("Text Files", nombre, declaracion(nombre, titulo, comprobante))
    escribir("Report Files", "PDT601.rpt", pdt601())
    escribir("Text Files", "PDT601.rpt", pdt601())
    for nombre, titulo, tipo in (("PDTDAOTCOMPRAS.rpt", "DAOT - COSTOS", "C"), ("PDTDAOTVENTAS.rpt", "DAOT - INGRESOS", "I")):
        escribir("Report Files", nombre, daot(titulo, tipo))
        escribir("Text Files", nombre, daot(titulo, tipo))


if __name__ == "__main__":
    main()
