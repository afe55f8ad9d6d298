"""What the writers of the report definitions share: the folder of the definitions, the amount
format, the text and field elements, and the writing of one definition file."""
import copy
import json
import os

RAIZ = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "reports")
IMPORTE = "###,###,##0.00"
# The period columns of the balance tables, from the opening to the closing.
PERIODOS = ["Apertura", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Setiembre",
            "Octubre", "Noviembre", "Diciembre", "Cierre"]


def parametro(nombre, tipo="texto"):
    """A parameter the caller hands by name: "texto" or "numero"."""
    return {"nombre": nombre, "tipo": tipo}


def texto(x, y, ancho, t, **kw):
    e = {"tipo": "texto", "x": x, "y": y, "ancho": ancho, "texto": t}
    e.update(kw)
    return e


def campo(x, y, ancho, valor, **kw):
    e = {"tipo": "campo", "x": x, "y": y, "ancho": ancho, "valor": valor}
    e.update(kw)
    return e


def pagina(orient):
    """An A4 page of 10 mm margins, "vertical" or "horizontal"."""
    return {"tamano": "A4", "orientacion": orient, "margenes": {"izquierdo": 10, "derecho": 10, "superior": 10, "inferior": 10}}


def importe(x, y, w, valor, **k):
    """An amount field, right-aligned."""
    d = campo(x, y, w, valor, formato=IMPORTE, alinear="derecha")
    d.update(k)
    return d


def suma(x, y, w, valor, ambito=None, **k):
    """The sum of an amount over the group `ambito` (the whole report without it), right-aligned."""
    d = {"tipo": "suma", "x": x, "y": y, "ancho": w, "valor": valor, "formato": IMPORTE, "alinear": "derecha"}
    if ambito:
        d["ambito"] = ambito
    d.update(k)
    return d


def linea(x, y, w, doble=False):
    """A rule; the double rule of totals with doble."""
    d = {"tipo": "linea", "x": x, "y": y, "ancho": w}
    if doble:
        d["doble"] = True
    return d


def escribir_definicion(ruta, definicion):
    """Writes one definition as the viewer reads it (UTF-8 JSON, one space of indent)."""
    os.makedirs(os.path.dirname(ruta), exist_ok=True)
    with open(ruta, "w", encoding="utf-8") as f:
        json.dump(definicion, f, ensure_ascii=False, indent=1)
        f.write("\n")


def pie_usuario():
    """The page footer with the user."""
    return {"alto": 5, "elementos": [campo(0, 1, 100, "'Usuario: ' & {?USER}")]}


def escribir_en_ambas(nombre, definicion):
    """Writes the definition into "Report Files" and, in the fixed-width font, into "Text Files"."""
    for carpeta, fuente in (("Report Files", "DejaVu Sans"), ("Text Files", "DejaVu Sans Mono")):
        x = copy.deepcopy(definicion)
        x["fuente"]["familia"] = fuente
        escribir_definicion(os.path.join(RAIZ, carpeta, nombre), x)


def cabecera(ancho, encabezados, titulo="{?MESANO}", subtitulo="{?SUBTITULO}", alto=28):
    """The page header: name, page, RUC, date, title, subtitle (none when empty), currency; then the
    column headings between two rules."""
    el = [campo(0, 0, ancho * 0.6, "{?CIA}", negrita=True, puntos=9),
          {"tipo": "pagina", "x": ancho * 0.6, "y": 0, "ancho": ancho * 0.4, "alinear": "derecha"},
          campo(0, 4.5, ancho * 0.6, "{?RUC}"),
          campo(ancho * 0.6, 4.5, ancho * 0.4, "{?FECSYS}", alinear="derecha"),
          campo(0, 9, ancho, titulo, alinear="centro", negrita=True, puntos=10)]
    if subtitulo:
        el.append(campo(0, 13.5, ancho, subtitulo, alinear="centro", negrita=True))
    el += [campo(0, 18, ancho * 0.5, "'Moneda: ' & {?MONEDA}"), linea(0, 22.5, ancho)]
    el += encabezados
    el.append(linea(0, alto - 0.5, ancho))
    return {"alto": alto, "elementos": el}
