#!/usr/bin/python3
"""The Python package's speed, side by side in one run: per point over
10**6 points of the benchmark's expressions (bench/expresiones.cpp), one
thread each, against NumPy (the expression written with np. functions),
numexpr (one thread) and the C library's own function_calculate_many;
two threads against one; and one scalar call against a plain Python
function of math routines. Engines take turns within every round, so that
the machine's drift falls on all alike; each figure is the median over the
rounds of the best of a few runs. Prints Markdown tables for BENCHMARKS.md.

    /usr/bin/python3 bench/mide_python.py BUILD_DIR [rounds]

BUILD_DIR is a build configured with -DFUNCION_PYTHON=ON (its python/
holds the package and libfuncion_c.so).
"""
import ctypes
import math
import os
import platform
import statistics
import sys
import time
import timeit

import numpy as np

# id, the text for funcion, the expression in x with F. for the math module
# in use (numpy or math); numexpr reads it without F.
EXPRESIONES = [
    ("e01", "x^2+3*x-1", "x**2+3*x-1"),
    ("e02", "2*sin(x)+cos(x)/3", "2*F.sin(x)+F.cos(x)/3"),
    ("e03", "sqrt(abs(x-2))*exp(-x)", "F.sqrt(F.fabs(x-2))*F.exp(-x)"),
    ("e04", "(x+1)*(x-1)/(x*x+1)", "(x+1)*(x-1)/(x*x+1)"),
    ("e05", "log(x+1)+log10(x+2)", "F.log(x+1)+F.log10(x+2)"),
    ("e06", "sin(x)^2+cos(x)^2", "F.sin(x)**2+F.cos(x)**2"),
    ("e07", "tanh(x)*sinh(x)-cosh(x)", "F.tanh(x)*F.sinh(x)-F.cosh(x)"),
    ("e08", "((((x+1)*2-3)/4+5)*6-7)", "((((x+1)*2-3)/4+5)*6-7)"),
    ("e09",
     "(x^3-2*x^2+sqrt(abs(x-1)))/(1+exp(-x/2))-log(x+3)*(-x)+sin(2*x+1)*cos(x)/(cosh(x/3)+2)",
     "(x**3-2*x**2+F.sqrt(F.fabs(x-1)))/(1+F.exp(-x/2))-F.log(x+3)*(-x)"
     "+F.sin(2*x+1)*F.cos(x)/(F.cosh(x/3)+2)"),
    ("e10", "2*3+4*5-6/7+x*(1+2*3)", "2*3+4*5-6/7+x*(1+2*3)"),
]

PUNTOS = 10**6


def mejor(llamada, veces):
    """The shortest of `veces` runs, in seconds."""
    tiempos = []
    for _ in range(veces):
        inicio = time.perf_counter()
        llamada()
        tiempos.append(time.perf_counter() - inicio)
    return min(tiempos)


def geomedia(valores):
    return math.exp(sum(math.log(v) for v in valores) / len(valores))


def main():
    construccion = os.path.abspath(sys.argv[1])
    rondas = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    sys.path.insert(0, os.path.join(construccion, "python"))
    import funcion
    import numexpr

    numexpr.set_num_threads(1)

    def dos_hilos(llamada):
        """numexpr on two threads: how far the machine lets two threads go."""
        numexpr.set_num_threads(2)
        try:
            llamada()
        finally:
            numexpr.set_num_threads(1)
    lib = ctypes.CDLL(os.path.join(construccion, "python", "libfuncion_c.so"))
    lib.function_parse.restype = ctypes.c_void_p
    lib.function_parse.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_void_p]
    lib.function_calculate_many.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t,
                                            ctypes.c_void_p]

    # Every expression is defined on the points: x in [-0.9, 3].
    xs = np.linspace(-0.9, 3.0, PUNTOS)
    ys = np.empty_like(xs)
    xs_7 = np.linspace(-0.9, 3.0, 10 * PUNTOS)
    ys_7 = np.empty_like(xs_7)
    motores = {}
    for ident, texto, expresion in EXPRESIONES:
        f = funcion.compile(texto)
        arbol = lib.function_parse(texto.encode(), len(texto), None)
        en_numpy = eval("lambda x: " + expresion, {"F": np})
        en_math = eval("lambda x: " + expresion, {"F": math})
        de_numexpr = expresion.replace("F.", "").replace("fabs", "abs")
        motores[ident] = {
            "funcion": lambda f=f: f(xs, out=ys, threads=1),
            "funcion_2": lambda f=f: f(xs, out=ys, threads=2),
            "funcion_7": lambda f=f: f(xs_7, out=ys_7, threads=1),
            "funcion_7_2": lambda f=f: f(xs_7, out=ys_7, threads=2),
            "C": lambda a=arbol: lib.function_calculate_many(xs.ctypes.data, ys.ctypes.data,
                                                             PUNTOS, a),
            "NumPy": lambda g=en_numpy: g(xs),
            "numexpr": lambda e=de_numexpr: numexpr.evaluate(e, local_dict={"x": xs}, out=ys),
            "numexpr_2": lambda e=de_numexpr: dos_hilos(
                lambda: numexpr.evaluate(e, local_dict={"x": xs}, out=ys)),
        }
        # The scalar call: one value of x, a million calls counted in loops.
        motores[ident]["escalar"] = (f, en_math)
        # The same values as the C library, before any timing.
        f(xs, out=ys)
        ref = np.empty_like(xs)
        lib.function_calculate_many(xs.ctypes.data, ref.ctypes.data, PUNTOS, arbol)
        assert np.array_equal(ys.view(np.uint64), ref.view(np.uint64)), ident

    muestras = {}
    nombres = ["funcion", "C", "NumPy", "numexpr", "funcion_2", "numexpr_2", "funcion_7",
               "funcion_7_2"]
    for ronda in range(rondas):
        # Each round starts with another engine: none always runs first.
        orden = nombres[ronda % len(nombres):] + nombres[:ronda % len(nombres)]
        for ident, m in motores.items():
            for nombre in orden:
                puntos = 10 * PUNTOS if nombre.startswith("funcion_7") else PUNTOS
                t = mejor(m[nombre], 3 if puntos == PUNTOS else 2) / puntos * 1e9
                muestras.setdefault((ident, nombre), []).append(t)
            f, g = m["escalar"]
            x = 1.2345
            vueltas = 20000
            for nombre, llamada in (("f(x)", f), ("math", g)):
                t = min(timeit.repeat(lambda: llamada(x), number=vueltas, repeat=3)) / vueltas * 1e9
                muestras.setdefault((ident, nombre), []).append(t)
    med = {clave: statistics.median(v) for clave, v in muestras.items()}

    print(f"Machine: {platform.processor() or platform.machine()}, {os.cpu_count()} cores; "
          f"Python {platform.python_version()}, NumPy {np.__version__}, "
          f"numexpr {numexpr.__version__}; {rondas} rounds.\n")
    print("Per point over 10^6 points, one thread, ns:\n")
    print("| id | funcion | C many | NumPy | numexpr | funcion/C | funcion/NumPy | "
          "funcion/numexpr |")
    print("|---|---|---|---|---|---|---|---|")
    r_c, r_np, r_ne = [], [], []
    for ident, _, _ in EXPRESIONES:
        fu, c, n, e = (med[ident, k] for k in ("funcion", "C", "NumPy", "numexpr"))
        r_c.append(fu / c)
        r_np.append(fu / n)
        r_ne.append(fu / e)
        print(f"| {ident} | {fu:.2f} | {c:.2f} | {n:.2f} | {e:.2f} | {fu / c:.2f} | "
              f"{fu / n:.2f} | {fu / e:.2f} |")
    print(f"| **geomean** | | | | | {geomedia(r_c):.2f} | {geomedia(r_np):.2f} | "
          f"{geomedia(r_ne):.2f} |")

    print("\nTwo threads against one (threads=2 and threads=1), ns per point:\n")
    print("| id | 10^6: 1 thread | 2 threads | throughput ratio | "
          "10^7: 1 thread | 2 threads | throughput ratio | numexpr's ratio, 10^6 |")
    print("|---|---|---|---|---|---|---|---|")
    r_6, r_7, r_ne2 = [], [], []
    for ident, _, _ in EXPRESIONES:
        uno, dos = med[ident, "funcion"], med[ident, "funcion_2"]
        uno_7, dos_7 = med[ident, "funcion_7"], med[ident, "funcion_7_2"]
        r_6.append(uno / dos)
        r_7.append(uno_7 / dos_7)
        ne2 = med[ident, "numexpr"] / med[ident, "numexpr_2"]
        r_ne2.append(ne2)
        print(f"| {ident} | {uno:.2f} | {dos:.2f} | {uno / dos:.2f} | {uno_7:.2f} | {dos_7:.2f} | "
              f"{uno_7 / dos_7:.2f} | {ne2:.2f} |")
    print(f"| **geomean** | | | {geomedia(r_6):.2f} | | | {geomedia(r_7):.2f} | "
          f"{geomedia(r_ne2):.2f} |")

    print("\nOne scalar call, f(x) against a Python function of math routines, ns a call:\n")
    print("| id | f(x) | Python + math | ratio |")
    print("|---|---|---|---|")
    r_e = []
    for ident, _, _ in EXPRESIONES:
        fx, py = med[ident, "f(x)"], med[ident, "math"]
        r_e.append(fx / py)
        print(f"| {ident} | {fx:.0f} | {py:.0f} | {fx / py:.2f} |")
    print(f"| **geomean** | | | {geomedia(r_e):.2f} |")


if __name__ == "__main__":
    main()
