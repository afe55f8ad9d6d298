#!/usr/bin/env python3
"""Writes the report definitions of the list windows' print (resources/reports/Report Files).

Every list report reads one work table, alias "xCtb", holding the rows of the window's print
query in the query's order (column "NroFila"), and takes the parameters CIA, RUC, TITULO,
FECSYS and USER. Run it again after changing a layout below.
"""
import json
import os

AQUI = os.path.dirname(os.path.abspath(__file__))
DESTINO = os.path.join(AQUI, "..", "..", "resources", "reports", "Report Files")

IMPORTE = "###,###,##0.00"
TASA = "##0.000"
FECHA = "DD/MM/YYYY"


def si(campo):
    return "IIf({xCtb.%s} <> 0, 'Sí', '')" % campo


# name: (notes, orientation, [(heading, value formula, width, format, align)], totals)
LISTAS = {
    "FilePlan.rpt": ("The chart of accounts as the chart window lists it.", "vertical", [
        ("Cuenta", "{xCtb.Cuenta}", 22, None, "izquierda"),
        ("Nombre", "{xCtb.Nombre}", 86, None, "izquierda"),
        ("Análisis", si("Analisis"), 14, None, "centro"),
        ("Auxiliar", si("Auxiliar"), 14, None, "centro"),
        ("Cta.Cte.", si("CtaCte"), 13, None, "centro"),
        ("C.Costo", si("Costo"), 13, None, "centro"),
        ("Flujo", si("Flujo_de_Efectivo"), 13, None, "centro"),
        ("A.Fijo", si("Activo_Fijo"), 13, None, "centro"),
    ], []),
    "FileCambios.rpt": ("The exchange rates, newest first.", "vertical", [
        ("Fecha", "{xCtb.Fecha}", 30, FECHA, "izquierda"),
        ("Compra", "{xCtb.Compra}", 30, TASA, "derecha"),
        ("Venta", "{xCtb.Venta}", 30, TASA, "derecha"),
    ], []),
    "FileDocumentos.rpt": ("The document types.", "vertical", [
        ("Código", "{xCtb.Codigo}", 16, None, "izquierda"),
        ("Nombre", "{xCtb.Nombre}", 80, None, "izquierda"),
        ("Abrev.", "{xCtb.Abreviatura}", 16, None, "izquierda"),
        ("Vence", si("Vencimiento"), 14, None, "centro"),
        ("Referencia", si("Referencia"), 18, None, "centro"),
        ("Usuario", "{xCtb.Usuario}", 22, None, "izquierda"),
        ("Fecha", "{xCtb.Fecha}", 20, FECHA, "izquierda"),
    ], []),
    "FileAgrupacion.rpt": ("The grouping codes.", "vertical", [
        ("Código", "{xCtb.Codigo}", 20, None, "izquierda"),
        ("Nombre", "{xCtb.Nombre}", 120, None, "izquierda"),
    ], []),
    "FileAuxiliares.rpt": ("The auxiliaries (clients, suppliers, employees).", "horizontal", [
        ("Auxiliar", "{xCtb.Auxiliar}", 24, None, "izquierda"),
        ("Nombre", "{xCtb.Nombre}", 80, None, "izquierda"),
        ("Dirección", "{xCtb.NVia} & ' ' & {xCtb.Nro} & ' ' & {xCtb.Interior}", 90, None, "izquierda"),
        ("Teléfono", "{xCtb.Telefono}", 32, None, "izquierda"),
        ("RUC", "{xCtb.RUC}", 27, None, "izquierda"),
    ], []),
    "FileBancos.rpt": ("The bank accounts with their ledger accounts.", "horizontal", [
        ("Código", "{xCtb.Codigo}", 14, None, "izquierda"),
        ("Cuenta", "{xCtb.Cuenta}", 24, None, "izquierda"),
        ("Nombre", "{xCtb.Nombre}", 70, None, "izquierda"),
        ("Número de Cuenta", "{xCtb.Numero_de_Cuenta}", 45, None, "izquierda"),
        ("Apoderado", "{xCtb.Apoderado}", 70, None, "izquierda"),
        ("Teléfono", "{xCtb.Telefono}", 30, None, "izquierda"),
    ], []),
    "FileGrupos.rpt": ("The codes of one kind of the code tables.", "vertical", [
        ("Código", "{xCtb.Codigo}", 24, None, "izquierda"),
        ("Nombre", "{xCtb.Nombre}", 110, None, "izquierda"),
        ("Abrev./Cuenta", "{xCtb.Abreviatura}", 40, None, "izquierda"),
    ], []),
    "FileIngreso.rpt": ("The income budget elements.", "vertical", [
        ("Código", "{xCtb.Presupuesto}", 30, None, "izquierda"),
        ("Nombre", "{xCtb.Nombre}", 120, None, "izquierda"),
    ], []),
    "FilePresupuesto.rpt": ("The expense budget elements.", "vertical", [
        ("Código", "{xCtb.Presupuesto}", 30, None, "izquierda"),
        ("Nombre", "{xCtb.Nombre}", 120, None, "izquierda"),
    ], []),
    "FileEstFin.rpt": ("The lines of the chosen financial statement design.", "vertical", [
        ("Código", "{xCtb.Codigo}", 18, None, "izquierda"),
        ("Nombre", "{xCtb.Nombre}", 80, None, "izquierda"),
        ("Código Rubro", "{xCtb.Rubro}", 24, None, "izquierda"),
        ("Fórmula", "{xCtb.Formula}", 66, None, "izquierda"),
    ], []),
    "FileBusquedaPeriodos.rpt": ("The journal lines of the year found by the period search.", "horizontal", [
        ("Mes", "{xCtb.Mes}", 10, None, "izquierda"),
        ("Voucher", "{xCtb.TipoNumero}", 24, None, "izquierda"),
        ("Cuenta", "{xCtb.Cuenta}", 20, None, "izquierda"),
        ("C.Costo", "{xCtb.Centro_de_Costo}", 16, None, "izquierda"),
        ("Auxiliar", "{xCtb.Auxiliar}", 22, None, "izquierda"),
        ("Documento", "{xCtb.Tipo_Documento} & ' ' & {xCtb.Numero_Documento}", 34, None, "izquierda"),
        ("Fecha", "{xCtb.Fecha_Documento}", 19, FECHA, "izquierda"),
        ("Detalle", "{xCtb.Detalle}", 60, None, "izquierda"),
        ("Debe MN", "{xCtb.DebeMN}", 26, IMPORTE, "derecha"),
        ("Haber MN", "{xCtb.HaberMN}", 26, IMPORTE, "derecha"),
    ], ["DebeMN", "HaberMN"]),
}


def definicion(notas, orientacion, columnas, sumas):
    ancho = 188 if orientacion == "vertical" else 275
    cab = [
        {"tipo": "campo", "x": 0, "y": 0, "ancho": ancho - 70, "valor": "{?CIA}", "negrita": True, "puntos": 9},
        {"tipo": "campo", "x": ancho - 60, "y": 0, "ancho": 60, "valor": "'Fecha: ' & {?FECSYS}", "alinear": "derecha"},
        {"tipo": "campo", "x": 0, "y": 4, "ancho": ancho - 70, "valor": "{?RUC}"},
        {"tipo": "campo", "x": ancho - 60, "y": 4, "ancho": 60, "valor": "'Usuario: ' & {?USER}", "alinear": "derecha"},
        {"tipo": "pagina", "x": ancho - 60, "y": 8, "ancho": 60, "alinear": "derecha"},
        {"tipo": "campo", "x": 0, "y": 11, "ancho": ancho, "valor": "{?TITULO}", "alinear": "centro", "negrita": True, "puntos": 11},
        {"tipo": "linea", "x": 0, "y": 17, "ancho": ancho},
    ]
    det = []
    x = 0.0
    posiciones = {}
    for titulo, valor, w, formato, alinear in columnas:
        cab.append({"tipo": "texto", "x": x, "y": 17.5, "ancho": w - 1, "texto": titulo, "negrita": True, "alinear": alinear})
        e = {"tipo": "campo", "x": x, "y": 0.3, "ancho": w - 1, "valor": valor}
        if formato:
            e["formato"] = formato
        if alinear != "izquierda":
            e["alinear"] = alinear
        det.append(e)
        posiciones[valor] = (x, w)
        x += w
    cab.append({"tipo": "linea", "x": 0, "y": 22, "ancho": ancho})
    pie = [{"tipo": "linea", "x": 0, "y": 0.5, "ancho": ancho},
           {"tipo": "cuenta", "x": 0, "y": 1.5, "ancho": 60, "formato": "#,##0"},
           {"tipo": "texto", "x": 20, "y": 1.5, "ancho": 40, "texto": "registros"}]
    for campo in sumas:
        px, w = posiciones["{xCtb.%s}" % campo]
        pie.append({"tipo": "suma", "x": px, "y": 1.5, "ancho": w - 1, "valor": "{xCtb.%s}" % campo,
                    "formato": IMPORTE, "alinear": "derecha", "negrita": True})
    return {
        "notas": notas + " Reads the work table of the list's print (alias xCtb), in the list's print order (NroFila).",
        "titulo": "Listado",
        "pagina": {"tamano": "A4", "orientacion": orientacion,
                   "margenes": {"izquierdo": 12, "derecho": 10, "superior": 10, "inferior": 10}},
        "fuente": {"familia": "DejaVu Sans", "puntos": 7.5},
        "tablas": [{"alias": "xCtb", "tabla": "ImpresionLista"}],
        "parametros": [{"nombre": n, "tipo": "texto"} for n in ("CIA", "RUC", "TITULO", "FECSYS", "USER")],
        "orden": ["xCtb.NroFila"],
        "bandas": {
            "encabezadoPagina": {"alto": 24, "elementos": cab},
            "detalle": {"alto": 4, "elementos": det},
            "pieReporte": {"alto": 7, "elementos": pie},
        },
    }


for nombre, (notas, orientacion, columnas, sumas) in LISTAS.items():
    with open(os.path.join(DESTINO, nombre), "w", encoding="utf-8") as f:
        json.dump(definicion(notas, orientacion, columnas, sumas), f, ensure_ascii=False, indent=1)
        f.write("\n")
