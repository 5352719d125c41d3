#!/usr/bin/python3
"""funcion.evaluate over several arrays, side by side in one run with
numexpr (Debian's, one thread and two) and NumPy, on multi-array
expressions in numexpr's own style, at 10**6 points: per point, one thread
and two; and the cost of a cached evaluate of a short text on 10 points
over the call of its Funcion. Engines take turns within every round; each
figure is the median over the rounds of the best of a few runs. Checks
first that evaluate gives its Funcion's bits. Prints Markdown tables for
BENCHMARKS.md.

    /usr/bin/python3 bench/mide_evaluate.py BUILD_DIR [rounds]

BUILD_DIR is a build configured with -DFUNCION_PYTHON=ON.
"""
import os
import platform
import statistics
import sys
import timeit

import numpy as np

# id, the text for funcion, for numexpr, and the same with NumPy.
EXPRESIONES = [
    ("m1", "2*a+3*b", "2*a+3*b", lambda a, b, c: 2 * a + 3 * b),
    ("m2", "a*b+c", "a*b+c", lambda a, b, c: a * b + c),
    ("m3", "sin(a)^2+cos(b)^2", "sin(a)**2+cos(b)**2",
     lambda a, b, c: np.sin(a) ** 2 + np.cos(b) ** 2),
    ("m4", "exp(a)+log(b+1)", "exp(a)+log(b+1)", lambda a, b, c: np.exp(a) + np.log(b + 1)),
    ("m5", "sqrt(a*a+b*b)", "sqrt(a*a+b*b)", lambda a, b, c: np.sqrt(a * a + b * b)),
    ("m6", "where(a-b,a,b)", "where(a-b>0,a,b)", lambda a, b, c: np.where(a - b > 0, a, b)),
]

PUNTOS = 10**6


def mejor(llamada, veces=3):
    return min(timeit.repeat(llamada, number=1, repeat=veces))


def geomedia(valores):
    return float(np.exp(np.mean(np.log(valores))))


def main():
    sys.path.insert(0, os.path.join(os.path.abspath(sys.argv[1]), "python"))
    rondas = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    import funcion
    import numexpr

    azar = np.random.default_rng(7)
    a, b, c = (azar.uniform(0.1, 3.0, PUNTOS) for _ in range(3))
    ys = np.empty(PUNTOS)
    entradas = dict(a=a, b=b, c=c)
    # Exact: evaluate gives what its Funcion gives, and matches NumPy's
    # values where both are correctly rounded (the arithmetic rows).
    for _, texto, _, _ in EXPRESIONES:
        f = funcion.compile(texto, math=True, variables=("a", "b", "c"))
        assert np.array_equal(funcion.evaluate(texto, math=True, **entradas).view(np.uint64),
                              f(None, a, b, c).view(np.uint64))
    for ident, texto, _, numpy in EXPRESIONES[:2] + EXPRESIONES[4:]:
        assert np.array_equal(funcion.evaluate(texto, math=True, **entradas), numpy(a, b, c)), ident

    muestras = {}
    for _ in range(rondas):
        for ident, texto, de_numexpr, numpy in EXPRESIONES:
            llamadas = {
                "funcion 1": lambda: funcion.evaluate(texto, math=True, out=ys, threads=1,
                                                      **entradas),
                "funcion 2": lambda: funcion.evaluate(texto, math=True, out=ys, threads=2,
                                                      **entradas),
                "numexpr 1": lambda: (numexpr.set_num_threads(1),
                                      numexpr.evaluate(de_numexpr, local_dict=entradas, out=ys)),
                "numexpr 2": lambda: (numexpr.set_num_threads(2),
                                      numexpr.evaluate(de_numexpr, local_dict=entradas, out=ys)),
                "NumPy": lambda: numpy(a, b, c),
            }
            for motor, llamada in llamadas.items():
                muestras.setdefault((ident, motor), []).append(mejor(llamada) / PUNTOS * 1e9)
    mediana = {clave: statistics.median(v) for clave, v in muestras.items()}

    print(f"Python {platform.python_version()}, NumPy {np.__version__}, numexpr "
          f"{numexpr.__version__}, {rondas} rounds, ns per point at 10^6 points\n")
    print("| id | text | funcion, 1 thread | numexpr, 1 | NumPy | funcion/numexpr | funcion/NumPy "
          "| funcion, 2 threads | 1 thread/2 | numexpr, 2 | numexpr 1/2 |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    r_ne, r_np, r_hilos, r_ne_hilos = [], [], [], []
    for ident, texto, _, _ in EXPRESIONES:
        m = {motor: mediana[(ident, motor)] for motor in
             ("funcion 1", "funcion 2", "numexpr 1", "numexpr 2", "NumPy")}
        r_ne.append(m["funcion 1"] / m["numexpr 1"])
        r_np.append(m["funcion 1"] / m["NumPy"])
        r_hilos.append(m["funcion 1"] / m["funcion 2"])
        r_ne_hilos.append(m["numexpr 1"] / m["numexpr 2"])
        print(f"| {ident} | `{texto}` | {m['funcion 1']:.2f} | {m['numexpr 1']:.2f} | "
              f"{m['NumPy']:.2f} | {r_ne[-1]:.2f} | {r_np[-1]:.2f} | {m['funcion 2']:.2f} | "
              f"{r_hilos[-1]:.2f} | {m['numexpr 2']:.2f} | {r_ne_hilos[-1]:.2f} |")
    print(f"| **geomean** | | | | | {geomedia(r_ne):.2f} | {geomedia(r_np):.2f} | | "
          f"{geomedia(r_hilos):.2f} | | {geomedia(r_ne_hilos):.2f} |")

    # A cached evaluate of a short text on 10 points against the call of
    # its Funcion on the same inputs: what the cache and the names cost.
    x10 = np.linspace(0, 1, 10)
    a10 = np.linspace(1, 2, 10)
    f = funcion.compile("a*x+1", variables=("a",))
    funcion.evaluate("a*x+1", x=x10, a=a10)
    veces = 20000
    por_llamada = {"evaluate": [], "f": []}
    for _ in range(rondas):
        por_llamada["evaluate"].append(min(timeit.repeat(
            lambda: funcion.evaluate("a*x+1", x=x10, a=a10), number=veces, repeat=5)) / veces)
        por_llamada["f"].append(min(timeit.repeat(
            lambda: f(x10, a=a10), number=veces, repeat=5)) / veces)
    ev = statistics.median(por_llamada["evaluate"]) * 1e6
    fx = statistics.median(por_llamada["f"]) * 1e6
    print(f"\nA cached evaluate(\"a*x+1\", x=x, a=a) on 10 points: {ev:.2f} µs; "
          f"f(x, a=a): {fx:.2f} µs; overhead {ev - fx:.2f} µs "
          f"({funcion.cache_info()})")


if __name__ == "__main__":
    main()
