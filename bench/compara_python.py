#!/usr/bin/python3
"""Two builds of the package side by side in one run, and SciPy's quad
through the callable against quad through Python. For each of the
benchmark's expressions (mide_python.py's): one scalar call, and per point over
10**6 points on one thread (f(xs, out=ys) and f(xs), a new array), in the
build before and the build after; then quad as users write it, in each
build: quad(f.lowlevelcallable, a, b) (the attribute read at each call),
quad(f, a, b) and quad(lambda x: f(x), a, b). Builds take turns within
every round; each figure is the median over the rounds of the best of a
few runs. Prints Markdown tables.

    /usr/bin/python3 bench/compara_python.py BEFORE_DIR AFTER_DIR [rounds] [arrays]

Each DIR holds the package folder funcion/ (a build's python/ folder, or
a copy of it). With "arrays" only the scalar call and the arrays are
measured: a build from before f.lowlevelcallable has no quad to compare.
"""
import os
import platform
import statistics
import sys
import timeit
import types

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mide_python import EXPRESIONES, PUNTOS, geomedia, mejor  # noqa: E402


# quad as most call it, and asked for the last digits (many more points).
QUAD = {"default": {}, "tight": {"epsabs": 0.0, "epsrel": 1e-13, "limit": 200}}


def carga(carpeta, nombre):
    """The package in carpeta/funcion, imported as `nombre`."""
    inicio = os.path.join(os.path.abspath(carpeta), "funcion", "__init__.py")
    # A package module of that name whose submodules are found in the
    # folder, and its __init__ run in it.
    modulo = types.ModuleType(nombre)
    modulo.__file__ = inicio
    modulo.__path__ = [os.path.dirname(inicio)]
    modulo.__package__ = nombre
    sys.modules[nombre] = modulo
    with open(inicio, encoding="utf-8") as fuente:
        exec(compile(fuente.read(), inicio, "exec"), modulo.__dict__)
    return modulo


def main():
    rondas = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    con_quad = sys.argv[4:5] != ["arrays"]
    # The after first: an extension finds funcion._errores by that name.
    despues = carga(sys.argv[2], "funcion")
    paquetes = {"before": carga(sys.argv[1], "funcion_antes"), "after": despues}
    from scipy import integrate

    xs = np.linspace(-0.9, 3.0, PUNTOS)
    ys = np.empty_like(xs)
    muestras = {}
    for ronda in range(rondas):
        orden = list(paquetes.items())
        orden = orden[ronda % 2:] + orden[:ronda % 2]
        for ident, texto, _ in EXPRESIONES:
            for cual, paquete in orden:
                f = paquete.compile(texto)
                t = mejor(lambda: f(xs, out=ys, threads=1), 3) / PUNTOS * 1e9
                muestras.setdefault((ident, cual, "out"), []).append(t)
                t = mejor(lambda: f(xs, threads=1), 3) / PUNTOS * 1e9
                muestras.setdefault((ident, cual, "new"), []).append(t)
                vueltas = 20000
                t = min(timeit.repeat(lambda: f(1.2345), number=vueltas, repeat=3)) / vueltas
                muestras.setdefault((ident, cual, "scalar"), []).append(t * 1e9)
            for cual, paquete in orden if con_quad else ():
                f = paquete.compile(texto)
                vias = (("callable", lambda f=f: f.lowlevelcallable), ("f", lambda f=f: f),
                        ("lambda", lambda f=f: lambda x: f(x)))
                for via, integrando in vias:
                    for pedido, opciones in QUAD.items():
                        def integra(integrando=integrando, opciones=opciones):
                            return integrate.quad(integrando(), -0.9, 3.0, full_output=1,
                                                  **opciones)
                        veces = 20
                        t = min(timeit.repeat(integra, number=veces, repeat=3)) / veces * 1e6
                        muestras.setdefault((ident, cual, via, pedido), []).append(t)
                        resultado = integra()
                        muestras[ident, cual, via, pedido, "value"] = [resultado[:2]]
                        muestras[ident, pedido, "neval", "value"] = [resultado[2]["neval"]]
    med = {k: statistics.median(v) for k, v in muestras.items() if k[-1] != "value"}

    print(f"Machine: {platform.processor() or platform.machine()}, {os.cpu_count()} cores; "
          f"Python {platform.python_version()}, NumPy {np.__version__}; {rondas} rounds.\n")
    print("One scalar call f(1.2345), ns, and per point over 10^6 points (one thread), ns:\n")
    print("| id | scalar before | after | after/before | out= before | after | after/before "
          "| new array before | after | after/before |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    razones = {"scalar": [], "out": [], "new": []}
    for ident, _, _ in EXPRESIONES:
        celdas = []
        for tipo, formato in (("scalar", ".0f"), ("out", ".2f"), ("new", ".2f")):
            antes, despues = med[ident, "before", tipo], med[ident, "after", tipo]
            razones[tipo].append(despues / antes)
            celdas += [f"{antes:{formato}}", f"{despues:{formato}}", f"{despues / antes:.3f}"]
        print(f"| {ident} | " + " | ".join(celdas) + " |")
    print(f"| **geomean** | | | {geomedia(razones['scalar']):.3f} | | | "
          f"{geomedia(razones['out']):.3f} | | | {geomedia(razones['new']):.3f} |")
    print(f"\nWorst array row, after/before: {max(razones['out'] + razones['new']):.3f}\n")

    for pedido, opciones in QUAD.items() if con_quad else ():
        print(f"\nscipy.integrate.quad over [-0.9, 3] ({opciones or 'its defaults'}), "
              "µs a call; the speed-ups are the after build's callable against quad(f) and "
              "against quad(lambda x: f(x)):\n")
        print("| id | points | callable before | callable after | quad(f) | lambda x: f(x) | "
              "speed-up on quad(f) | on the lambda | same result |")
        print("|---|---|---|---|---|---|---|---|---|")
        r_f, r_l = [], []
        for ident, _, _ in EXPRESIONES:
            antes = med[ident, "before", "callable", pedido]
            c, p, l = (med[ident, "after", via, pedido] for via in ("callable", "f", "lambda"))
            r_f.append(p / c)
            r_l.append(l / c)
            valores = {muestras[ident, cual, via, pedido, "value"][0] for cual in paquetes
                       for via in ("callable", "f", "lambda")}
            puntos = muestras[ident, pedido, "neval", "value"][0]
            print(f"| {ident} | {puntos} | {antes:.1f} | {c:.1f} | {p:.1f} | {l:.1f} | "
                  f"{p / c:.1f} | {l / c:.1f} | {'yes' if len(valores) == 1 else 'NO'} |")
        print(f"| **geomean** | | | | | | {geomedia(r_f):.1f} | {geomedia(r_l):.1f} | |")


if __name__ == "__main__":
    main()
