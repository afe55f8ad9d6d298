#!/usr/bin/env python3
"""Writes the layout table of the electronic books (common/ple/EstructurasPLE.inc).

Source: the tax authority's published structures of the electronic books (annex 2), as the
reference file ple-structures.json of the project's shared data (default ../shared/data beside
the checkout, or the path given as the first argument). For every book code it writes each
field's number, format, length rule, required flag and the checkable part of its remarks
(`rules`, as one text of "key:value" rules split by ";"), the range of free fields at the end of
a record, and the codes of the annex 3 tables (tablas/3_tabla_N.csv beside the reference file)
that the remarks name. The program ships the generated table and never reads the reference file.

The published text of a few fields gives its length in words ("Hasta 3 enteros y 2
decimales", "De 2 hasta 10"); they are read here into the same rules. Where a structure repeats
a field number (book 10.3 lists field 1 twice) the first one is kept. Run it again when the
reference file changes.
"""
import json
import os
import re
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
RAIZ = os.path.abspath(os.path.join(AQUI, "..", ".."))
ORIGEN = sys.argv[1] if len(sys.argv) > 1 else os.path.join(RAIZ, "..", "shared", "data", "ple-structures.json")
DESTINO = os.path.join(RAIZ, "common", "ple", "EstructurasPLE.inc")

FORMATOS = {"Numérico": "Numerico", "Texto": "Texto", "Alfanumérico": "Alfanumerico", "DD/MM/AAAA": "Fecha"}


def largo(regla):
    """(fixed, min, max, int, dec, exactdec) of a length rule."""
    if "raw" in regla:
        t = " ".join(regla["raw"].replace("\\n", " ").split())
        m = re.search(r"(\d+)\s+enteros y (?:hasta )?(\d+)\s+decimales", t)
        if m:
            return 0, 0, 0, int(m.group(1)), int(m.group(2)), False
        m = re.search(r"De (\d+) hasta (\d+)", t)
        if m:
            return 0, int(m.group(1)), int(m.group(2)), 0, 0, False
        raise SystemExit("regla de largo no reconocida: " + t)
    return (regla.get("fixed", 0), regla.get("min", 0), regla.get("max", 0), regla.get("int", 0),
            regla.get("dec", 0), bool(regla.get("exactdec", False)))


VALOR = re.compile(r"^[A-Za-z0-9.\-]*$")


def valores(lista):
    for v in lista:
        if not VALOR.match(str(v)):
            raise SystemExit("valor no admitido en una regla: %r" % (v,))
    return ",".join(str(v) for v in lista)


def condicion(c):
    """The conditions of one published condition object, joined by "&"."""
    n = c["field"]
    partes = []
    for clave, valor in c.items():
        if clave == "field":
            continue
        if clave == "in":
            partes.append("%d=%s" % (n, valores(valor)))
        elif clave == "not_in":
            partes.append("%d!%s" % (n, valores(valor)))
        elif clave == "nonempty":
            partes.append("%d%s" % (n, "+" if valor else "-"))
        elif clave == "nonzero":
            partes.append("%d#" % n)
        elif clave == "gt":
            partes.append("%d>%s" % (n, valor))
        elif clave == "lt":
            partes.append("%d<%s" % (n, valor))
        else:
            raise SystemExit("condición no reconocida: " + clave)
    return partes


def condiciones(lista):
    r = []
    for c in lista:
        r.extend(condicion(c))
    return "&".join(r)


def campo_estado(libro, regla):
    """The state field a period rule names: the one named when it is a state, else the book's."""
    campos = {c["n"]: c for c in libro["fields"]}

    def es_estado(k):
        c = campos.get(k)
        return c is not None and "values_in" in (c.get("rules") or {}) and "stado" in c["desc"]

    n = regla["field"]
    if es_estado(n):
        return n
    for k in sorted(campos, reverse=True):
        if es_estado(k):
            return k
    return n


def reglas(libro, c):
    """The checkable remarks of a field as one text: rules split by ";", each "key:value"."""
    r = c.get("rules") or {}
    t = []
    for clave, valor in sorted(r.items()):
        if clave == "table":
            t.append("t:%d" % valor)
        elif clave == "values_in":
            t.append("in:" + valores(valor))
        elif clave == "values_not_in":
            t.append("no:" + valores(valor))
        elif clave == "first_char_in":
            t.append("pr:" + valores(valor))
        elif clave == "rer_value":
            t.append("rer:" + valores([valor]))
        elif clave == "digits_only" and valor:
            t.append("d")
        elif clave == "allowed_chars":
            if valor != "A-Za-z0-9(),.-":
                raise SystemExit("caracteres no reconocidos: " + valor)
            t.append("an")
        elif clave == "chars_not_allowed":
            if sorted(valor) == sorted(["|", "/", "\\"]):
                t.append("sep")
            elif sorted(valor) == sorted(["|", "/", "\\", "&"]):
                t.append("sep&")
            elif valor == ["&"]:
                t.append("amp")
            else:
                raise SystemExit("caracteres no admitidos no reconocidos: %r" % (valor,))
        elif clave == "required_if":
            t.append("rs:" + condiciones(valor))
        elif clave == "required_unless":
            t.append("ru:" + "/".join(condiciones(g) for g in valor))
        elif clave == "only_if":
            t.append("os:" + condiciones(valor))
        elif clave == "period_format":
            t.append("pf:" + valor)
        elif clave == "month_range":
            t.append("mr:%d,%d" % (valor[0], valor[1]))
        elif clave == "lte_informed_period" and valor:
            t.append("lp")
        elif clave == "lte_month_after_informed_period" and valor:
            t.append("lm")
        elif clave == "lte_field1_period" and valor:
            t.append("l1")
        elif clave == "lte_month_after_field1_period" and valor:
            t.append("m1")
        elif clave in ("state_when_equal", "state_when_earlier"):
            n = campo_estado(libro, valor)
            x = dict(valor, field=n)
            x.pop("scope", None)
            t.append(("se:" if clave == "state_when_equal" else "sa:") + condiciones([x]))
        elif clave == "id_number_for_type_field":
            t.append("id:%d" % valor)
        elif clave == "sign":
            s = {">0": "p", ">=0": "pc", "<=0": "nc", "positive_if_numeric": "pn", "any": None}[valor]
            if s:
                t.append("sg:" + s)
        elif clave == "sign_follows":
            t.append("sf:%d" % valor)
        elif clave == "sum_of":
            t.append("su:" + valores(valor))
        elif clave == "exclusive_with":
            t.append("ex:" + valores(valor))
        elif clave == "year_range_if":
            t.append("yr:%d:%s" % (valor["gt"], condiciones(valor["when"])))
        elif clave == "min_year":
            t.append("my:%d" % valor)
        elif clave == "range":
            t.append("rg:%s,%s" % (valor[0], valor[1]))
        elif clave == "default":
            # The published value for "none" ("-", "01/01/0001", "0.00"): always accepted.
            if ";" in str(valor) or ":" in str(valor):
                raise SystemExit("valor por omisión no admitido: %r" % (valor,))
            t.append("df:%s" % valor)
        elif clave == "not_all_zero":
            t.append("nz:" + valores(valor))
        # Not checked record by record: sums over the book (sum_equals), the coupling of issue
        # date and state (emission_vs_state), products with rounding (product_of), a length
        # restated (len, read from the field's length) and the notes.
    # A remark that asks for "-" where the document does not exist (1.2 fields 9 and 10)
    # publishes it as the field's value for none.
    if "default" not in r and "registrar '-'" in c.get("obs", ""):
        t.append("df:-")
    return ";".join(t)


def descripcion(c):
    """The field's published description as a C string: its first sentence, blanks joined."""
    t = " ".join(c.get("desc", "").replace("\\n", " ").split())
    m = re.search(r"\.(\s|$)", t)
    if m:
        t = t[:m.start()]
    return t.replace("\\", "\\\\").replace('"', '\\"')


# The annex 3 tables the program checks codes against. Tables 25 to 35 (countries, exemptions of
# the non-domiciled register and others) were published after the program's tables; the
# non-domiciled register does not write their codes yet, so they are not checked until it does.
TABLAS_REVISADAS = set(range(1, 23))
# Table 35, the countries: the codes the lodging annex writes are checked against it.
TABLA_PAISES = 35


def tablas_usadas(libros):
    usadas = set()
    for libro in libros.values():
        for c in libro["fields"]:
            n = (c.get("rules") or {}).get("table")
            if n and n in TABLAS_REVISADAS:
                usadas.add(n)
    return sorted(usadas)


def codigos_tabla(n):
    """The codes of annex 3 table n (the first column of its CSV); None when not published."""
    ruta = os.path.join(os.path.dirname(ORIGEN), "tablas", "3_tabla_%d.csv" % n)
    if not os.path.exists(ruta):
        return None
    codigos = []
    with open(ruta, encoding="utf-8") as f:
        next(f)
        for linea in f:
            codigo = linea.rstrip("\r\n").split(",")[0]
            if codigo:
                codigos.append(codigo)
    return codigos


def main():
    with open(ORIGEN, encoding="utf-8") as f:
        libros = json.load(f)
    salida = ["// Generated by tools/data/make_ple_layouts.py from the tax authority's published structures",
              "// of the electronic books; do not edit by hand.",
              "// {number, format, fixed, min, max, integer digits, decimals, exact decimals, required, remarks,\n//  description}", ""]
    tabla = []
    for codigo in sorted(libros):
        libro = libros[codigo]
        vistos = set()
        campos = []
        for c in libro["fields"]:
            if c["n"] in vistos:
                continue
            vistos.add(c["n"])
            fijo, minimo, maximo, enteros, decimales, exactos = largo(c["len"])
            campos.append("    {%d, FormatoPLE::%s, %d, %d, %d, %d, %d, %s, %s, \"%s\",\n     \"%s\"}," % (
                c["n"], FORMATOS[c["format"]], fijo, minimo, maximo, enteros, decimales,
                "true" if exactos else "false", "true" if c["required"] else "false",
                reglas(libro, c).replace("\\", "\\\\"), descripcion(c)))
        numeros = sorted(vistos)
        if numeros != list(range(1, len(numeros) + 1)):
            raise SystemExit("campos no consecutivos en " + codigo)
        salida.append("inline constexpr CampoPLE kCampos%s[] = {" % codigo)
        salida.extend(campos)
        salida.append("};")
        libre = libro.get("free") or [0, 0]
        tabla.append('    {"%s", kCampos%s, %d, %d},' % (codigo, codigo, libre[0], libre[1]))
    salida.append("")
    salida.append("// The code tables of annex 3 that the remarks name (those published).")
    filas_tablas = []
    for n in tablas_usadas(libros):
        codigos = codigos_tabla(n)
        if codigos is None:
            continue
        salida.append("inline constexpr std::string_view kTabla%d[] = {%s};" % (
            n, ", ".join('"%s"' % c.replace('"', '\\"') for c in codigos)))
        filas_tablas.append("    {%d, kTabla%d}," % (n, n))
    salida.append("inline constexpr TablaCodigosPLE kTablasPLE[] = {")
    salida.extend(filas_tablas)
    salida.append("};")
    paises = codigos_tabla(TABLA_PAISES)
    if paises is None:
        raise SystemExit("falta la tabla %d de los países" % TABLA_PAISES)
    salida.append("")
    salida.append("// The countries of annex 3 table %d." % TABLA_PAISES)
    salida.append("inline constexpr std::string_view kPaisesPLE[] = {%s};" % ", ".join('"%s"' % c for c in paises))
    salida.append("")
    salida.append("inline constexpr LibroPLE kLibrosPLE[] = {")
    salida.extend(tabla)
    salida.append("};")
    with open(DESTINO, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(salida) + "\n")


if __name__ == "__main__":
    main()
