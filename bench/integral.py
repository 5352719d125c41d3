#!/usr/bin/python3
"""function_integral against scipy.integrate.quad, side by side in one run.

For each case: the proven enclosure, its width, its cost in point values
of the same text (bench/integral_bench.cpp, compiled here against the
build's static library: the time of one integral over that of one
function_calculate, the median over rounds in which they take turns), and
quad's answer through f.lowlevelcallable at its default tolerances, its
error against the enclosure's midpoint (the enclosure is proven to
1e-10, so the error is known to that), its time against the integral's,
and whether it warned. Prints the Markdown table, and with --write puts it
into BENCHMARKS.md between its markers.

    /usr/bin/python3 bench/integral.py BUILD_DIR [--write]

BUILD_DIR is a build configured with -DFUNCION_PYTHON=ON.
"""
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time
import warnings

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The public set: smooth, with kinks and end singularities, a narrow spike,
# oscillations. (text, lo, hi)
CASOS = [
    ("exp(-x^2)", 0, 1),
    ("x^2", 0, 1),
    ("sin(x)", 0, math.pi),
    ("1/(1+x^2)", -10, 10),
    ("1/(1+25*x^2)", -1, 1),
    ("log(x)", 1, 2),
    ("x*log(1+x)", 0, 1),
    ("x^x", 0.1, 2),
    ("exp(sin(x))*cos(3*x)", 0, 10),
    ("exp(-x)*sin(10*x)", 0, 20),
    ("tan(x)", 0, 1.5),
    ("sin(x)^2+cos(x)^2", 0, 10),
    ("sqrt(x)", 0, 1),
    ("abs(x-0.25)", 0, 1),
    ("floor(x)", 0, 2.5),
    ("exp(-1e8*(x-0.3)^2)", 0, 1),
    ("sin(100*x)", 0, 10),
    ("sin(x+exp(x))", 0, 8),
]

INICIO = "<!-- integral: bench/integral.py writes this table -->"
FIN = "<!-- integral: end -->"


def compila(build):
    binario = os.path.join(tempfile.mkdtemp(), "integral_bench")
    biblioteca = os.path.join(build, "src", "libfuncion.a")
    subprocess.run(["c++", "-O2", "-std=c++17", "-I", os.path.join(RAIZ, "include"),
                    os.path.join(RAIZ, "bench", "integral_bench.cpp"), biblioteca, "-o", binario],
                   check=True)
    return binario


def cuadratura(funcion, texto, lo, hi, veces=7):
    from scipy import integrate
    f = funcion.compile(texto, math=True)
    llamable = f.lowlevelcallable
    with warnings.catch_warnings(record=True) as avisos:
        warnings.simplefilter("always")
        valor, error = integrate.quad(llamable, lo, hi)
    tiempos = []
    for _ in range(veces):
        desde = time.perf_counter()
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            integrate.quad(llamable, lo, hi)
        quad = time.perf_counter() - desde
        desde = time.perf_counter()
        f.integral(lo, hi)
        tiempos.append(quad / (time.perf_counter() - desde))
    return valor, error, bool(avisos), statistics.median(tiempos)


def main():
    build = sys.argv[1]
    sys.path.insert(0, os.path.join(build, "python"))
    import funcion
    binario = compila(build)
    entrada = "".join(f"{t}\t{lo!r}\t{hi!r}\n" for t, lo, hi in CASOS)
    salida = subprocess.run([binario], input=entrada, capture_output=True, text=True,
                            check=True).stdout
    filas = []
    costes = []
    for linea in salida.splitlines():
        texto, lo, hi, elo, ehi, deco, puntos = linea.split("\t")
        lo, hi, elo, ehi = float(lo), float(hi), float(elo), float(ehi)
        puntos = float(puntos)
        costes.append(puntos)
        medio = elo / 2 + ehi / 2
        ancho = ehi - elo
        objetivo = 1e-10 * max(1, abs(medio))
        q, qe, aviso, razon = cuadratura(funcion, texto, lo, hi)
        # quad's error is known to the enclosure's width: inside it, no more
        # than that width; outside, at least the distance to it.
        fuera = max(elo - q, q - ehi, 0.0)
        error = f"≥ {fuera:.1e}" if fuera > 0 else "inside"
        filas.append(
            f"| `{texto}` | [{lo:g}, {hi:g}] | [{elo:.12g}, {ehi:.12g}] | {ancho:.1e}"
            f"{'' if ancho <= objetivo else ' (wider)'} | {puntos:,.0f} | {q:.12g} | "
            f"{error} | {qe:.1e} | {'yes' if aviso else 'no'} | {razon:.2f} |")
    tabla = [
        "| f | [a, b] | proven enclosure | width | cost (points) | quad | quad's error "
        "| quad's estimate | quad warned | quad's time / integral's |",
        "|---|---|---|---|---:|---|---|---|---|---:|",
    ] + filas
    resumen = (f"Median cost {statistics.median(costes):,.0f} point values, the most "
               f"{max(costes):,.0f}; tolerance 1e-10 on every case.")
    texto = "\n".join(tabla) + "\n\n" + resumen + "\n"
    print(texto)
    if "--write" in sys.argv:
        ruta = os.path.join(RAIZ, "BENCHMARKS.md")
        with open(ruta) as f:
            todo = f.read()
        i = todo.index(INICIO) + len(INICIO)
        j = todo.index(FIN)
        todo = todo[:i] + "\n" + texto + todo[j:]
        with open(ruta, "w") as f:
            f.write(todo)


if __name__ == "__main__":
    main()
