"""What the writers of the report definitions share: the folder of the definitions, the amount
format, the text and field elements, and the writing of one definition file."""
import json
import os

RAIZ = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "reports")
IMPORTE = "###,###,##0.00"


def texto(x, y, ancho, t, **kw):
    e = {"tipo": "texto", "x": x, "y": y, "ancho": ancho, "texto": t}
    e.update(kw)
    return e


def campo(x, y, ancho, valor, **kw):
    e = {"tipo": "campo", "x": x, "y": y, "ancho": ancho, "valor": valor}
    e.update(kw)
    return e


def escribir_definicion(ruta, definicion):
    """Writes one definition as the viewer reads it (UTF-8 JSON, one space of indent)."""
    os.makedirs(os.path.dirname(ruta), exist_ok=True)
    with open(ruta, "w", encoding="utf-8") as f:
        json.dump(definicion, f, ensure_ascii=False, indent=1)
        f.write("\n")


def importe(x, y, ancho, valor, **kw):
    """An amount field, right-aligned in the amount format."""
    return campo(x, y, ancho, valor, formato=IMPORTE, alinear="derecha", **kw)


def suma(x, y, ancho, valor, ambito=None, **kw):
    """The sum of an amount over a group (`ambito`) or the whole report."""
    e = {"tipo": "suma", "x": x, "y": y, "ancho": ancho, "valor": valor, "formato": IMPORTE, "alinear": "derecha"}
    if ambito:
        e["ambito"] = ambito
    e.update(kw)
    return e


def linea(x, y, ancho, doble=False):
    """A rule; `doble` the double rule of totals."""
    e = {"tipo": "linea", "x": x, "y": y, "ancho": ancho}
    if doble:
        e["doble"] = True
    return e
