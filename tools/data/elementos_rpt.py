"""What the writers of the report definitions share: the folder of the definitions, the amount
format, the text and field elements, and the writing of one definition file."""
import copy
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


def pagina(orientacion):
    """An A4 page in the orientation given ("vertical" or "horizontal"), margins of 10 mm."""
    return {"tamano": "A4", "orientacion": orientacion,
            "margenes": {"izquierdo": 10, "derecho": 10, "superior": 10, "inferior": 10}}


def importe(x, y, ancho, valor, **kw):
    """An amount field, right-aligned."""
    e = campo(x, y, ancho, valor, formato=IMPORTE, alinear="derecha")
    e.update(kw)
    return e


def suma(x, y, ancho, valor, ambito=None, **kw):
    """The sum of an amount over the group `ambito`, or the whole report."""
    e = {"tipo": "suma", "x": x, "y": y, "ancho": ancho, "valor": valor, "formato": IMPORTE, "alinear": "derecha"}
    if ambito:
        e["ambito"] = ambito
    e.update(kw)
    return e


def linea(x, y, ancho, doble=False):
    """A rule; `doble` for the report's totals."""
    e = {"tipo": "linea", "x": x, "y": y, "ancho": ancho}
    if doble:
        e["doble"] = True
    return e


def escribir_en_carpetas(nombre, definicion):
    """Writes the definition into "Report Files" and, in the fixed-width font, "Text Files"."""
    for carpeta, fuente in (("Report Files", "DejaVu Sans"), ("Text Files", "DejaVu Sans Mono")):
        x = copy.deepcopy(definicion)
        x["fuente"]["familia"] = fuente
        escribir_definicion(os.path.join(RAIZ, carpeta, nombre), x)
