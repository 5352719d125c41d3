#!/usr/bin/python3
"""Mutation test of the vector forms' check at first use.

Each fused multiply-add of the vector forms (src/rutinas_avx2.h and the
files that include it) is in turn written as a
product and a separate sum (the mistake of a form that fuses where the C
library does not, or a C library built with one fusion less); the mutant is
built into the comparison (tests/compara_rutinas.cpp) and run over the
boundary sets and random inputs. A mutant that differs from the C library
on some input must be rejected by the check at first use (the module then
does not use that form); one that differs nowhere in those sets is reported
as such: its fusion changes no result that the sets reach.

    tests/muta_fusiones.py [RANDOM_INPUTS_PER_ROUTINE]   (default 1000000)

Prints one line per fusion site; with --samples, the inputs on which each
missed mutant differs, for the check's tables. Status 1 if the unmutated
forms fail, or if the check misses a mutant that differs. Needs g++ and a
processor with AVX2 and FMA; elsewhere it says so and ends with status 0.
"""
import concurrent.futures
import os
import re
import struct
import subprocess
import sys
import tempfile

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(RAIZ, "src")
# The forms' files: the header that defines the fused helpers, and the
# files that use it. The tables take no fusion and are built once.
CABECERA = "rutinas_avx2.h"
FORMAS = ["rutinas_avx2.cpp", "potencia_avx2.cpp"]
TABLAS = "tablas_avx2.cpp"
BANDERAS = ["-std=c++17", "-O2", "-ffp-contract=off", "-fno-math-errno",
            "-I", os.path.join(RAIZ, "include"), "-I", os.path.join(RAIZ, "src")]
VECTORES = ["-mavx2", "-mfma"]
# The forms of eight lanes and those of sin and cos are built unmutated,
# for the comparison's rows of them.
OCHO = ["-mavx512f", "-mavx512dq"]

# Each fused call and the unfused form it becomes.
SIN_FUSION = {
    "fusion": "sin_fusion",
    "fusion_resta": "sin_fusion_resta",
    "_mm256_fmsub_pd": "sin_fusion_diferencia",
}
AYUDAS = """
inline Vector sin_fusion(Vector a, Vector b, Vector c) { return _mm256_add_pd(_mm256_mul_pd(a, b), c); }
inline Vector sin_fusion_resta(Vector a, Vector b, Vector c) { return _mm256_sub_pd(c, _mm256_mul_pd(a, b)); }
inline Vector sin_fusion_diferencia(Vector a, Vector b, Vector c) { return _mm256_sub_pd(_mm256_mul_pd(a, b), c); }
"""
LLAMADA = re.compile(r"\b(fusion_resta|fusion|_mm256_fmsub_pd)\(")


def sitios(textos):
    """(file, line index, column, name) of every fused call outside comments
    and definitions."""
    encontrados = []
    for archivo, lineas in textos.items():
        for i, linea in enumerate(lineas):
            codigo = linea.split("//")[0]
            if "inline Vector" in codigo:
                continue
            for m in LLAMADA.finditer(codigo):
                encontrados.append((archivo, i, m.start(), m.group(1)))
    return encontrados


def con_ayudas(lineas):
    """The header with the unfused helpers after the fused ones."""
    copia = list(lineas)
    for j, l in enumerate(copia):
        if "inline Vector fusion_resta" in l:
            k = j
            while "}" not in copia[k]:
                k += 1
            copia.insert(k + 1, AYUDAS)
            break
    return copia


def mutante(textos, sitio):
    """The forms' files with the one fused call at `sitio` unfused."""
    archivo, i, columna, nombre = sitio
    copia = {k: list(v) for k, v in textos.items()}
    linea = copia[archivo][i]
    copia[archivo][i] = linea[:columna] + SIN_FUSION[nombre] + linea[columna + len(nombre):]
    return copia


def compila(salida, fuente, extra, objeto):
    subprocess.run(["g++"] + BANDERAS + extra + ["-c", fuente, "-o", objeto],
                   check=True, cwd=salida)


def corre(carpeta, nombre, textos, comunes, n):
    """The comparison's verdict on one version of the forms: per routine,
    whether the check at first use passes, how many inputs differ, and the
    first of them (x, or x and y for pow, as doubles' bits in hexadecimal)."""
    propia = os.path.join(carpeta, nombre)
    os.mkdir(propia)
    for archivo, lineas in textos.items():
        if archivo == CABECERA:
            lineas = con_ayudas(lineas)
        with open(os.path.join(propia, archivo), "w") as f:
            f.write("".join(lineas))
    objetos = []
    for archivo in FORMAS:
        objeto = os.path.join(propia, archivo + ".o")
        compila(propia, os.path.join(propia, archivo), VECTORES, objeto)
        objetos.append(objeto)
    programa = os.path.join(propia, nombre)
    subprocess.run(["g++"] + objetos + comunes + ["-o", programa, "-lm"], check=True)
    salida = subprocess.run([programa, str(n)], capture_output=True, text=True).stdout
    resultado = {}
    ejemplos = []
    for linea in salida.splitlines():
        ejemplo = re.match(r"  (?:x = (\S+):|pow\((\S+), (\S+)\):)", linea)
        resumen = re.match(r"(\w+): boundary set \d+ inputs, (\d+) differ; "
                           r"random \d+ inputs, (\d+) differ; in use: (\w+)", linea)
        if ejemplo:
            ejemplos += ["%016x" % struct.unpack("<Q", struct.pack("<d", float.fromhex(v)))[0]
                         for v in ejemplo.groups() if v is not None]
        elif resumen:
            resultado[resumen.group(1)] = {
                "pasa": resumen.group(4) == "yes",
                "distintos": int(resumen.group(2)) + int(resumen.group(3)),
                "muestras": ejemplos,
            }
            ejemplos = []
    return resultado


def main():
    argumentos = [a for a in sys.argv[1:] if not a.startswith("--")]
    muestras = "--samples" in sys.argv
    n = int(argumentos[0]) if argumentos else 1000000
    banderas_cpu = open("/proc/cpuinfo").read()
    if not (re.search(r"\bavx2\b", banderas_cpu) and re.search(r"\bfma\b", banderas_cpu)):
        print("the processor lacks AVX2 or FMA: nothing to test")
        return 0
    textos = {}
    for archivo in [CABECERA] + FORMAS:
        with open(os.path.join(SRC, archivo)) as f:
            textos[archivo] = f.readlines()
    with tempfile.TemporaryDirectory() as carpeta:
        comunes = []
        for fuente, extra in (("src/rutinas_vector.cpp", []), ("tests/compara_rutinas.cpp", []),
                              ("src/" + TABLAS, VECTORES), ("src/seno_avx2.cpp", VECTORES),
                              ("src/tabla_seno.cpp", VECTORES),
                              ("src/rutinas_avx512.cpp", VECTORES + OCHO),
                              ("src/seno_avx512.cpp", VECTORES + OCHO)):
            objeto = os.path.join(carpeta, os.path.basename(fuente) + ".o")
            compila(carpeta, os.path.join(RAIZ, fuente), extra, objeto)
            comunes.append(objeto)
        base = corre(carpeta, "base", textos, comunes, n)
        bien = all(r["pasa"] and r["distintos"] == 0 for r in base.values())
        print("unmutated: " + ", ".join(
            "%s %s, %d differ" % (k, "passes" if r["pasa"] else "FAILS", r["distintos"])
            for k, r in base.items()))
        lista = sitios(textos)
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as grupo:
            trabajos = [grupo.submit(corre, carpeta, "m%d" % k, mutante(textos, s), comunes, n)
                        for k, s in enumerate(lista)]
            resultados = [t.result() for t in trabajos]
    fallados = 0
    for sitio, r in zip(lista, resultados):
        archivo, i, _, nombre = sitio
        difieren = {k: v for k, v in r.items() if v["distintos"] > 0}
        if not difieren:
            veredicto = "no input of the sets differs"
        elif any(not v["pasa"] for v in difieren.values()):
            veredicto = "caught"
        else:
            veredicto = "MISSED"
            fallados += 1
        detalle = ", ".join("%s %d differ, check %s" % (k, v["distintos"],
                                                         "passes" if v["pasa"] else "fails")
                            for k, v in r.items() if v["distintos"] > 0 or not v["pasa"])
        print("%s:%d %s: %s%s" % (archivo, i + 1, nombre, veredicto,
                                   ": " + detalle if detalle else ""))
        if muestras and veredicto == "MISSED":
            for k, v in difieren.items():
                print("  %s: %s" % (k, " ".join(v["muestras"])))
    print("%d fusion sites, %d missed by the check" % (len(lista), fallados))
    return 0 if bien and fallados == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
