#!/usr/bin/python3
"""The vector forms of exp, log, pow, sin and cos, side by side in one run: each
figure with the forms in use and with FUNCION_NO_VECTOR_MATH=1, the two
taking turns round after round so that the machine's drift falls on both
alike, and the least time of all rounds kept (on a shared machine the
least is the figure least disturbed).

1. C, per point over an array of 1024 points (funcion_bench's many/ rows):
   native code (a plain C++ loop calling the C library, -O2), the module's
   function_calculate_many and its compiled program's function_run_many;
   for the rows of exp, log, pow, sin and cos alone and in formulas
   (v01..v11), and
   for the public set (e01..e10).
2. Python, per point over 10^6 points, one thread: the package against
   NumPy and numexpr (one thread), on the same rows.

    /usr/bin/python3 bench/vectores.py BUILD_DIR [rounds]

BUILD_DIR is a build configured with -DFUNCION_BENCH=ON -DFUNCION_PYTHON=ON.
Prints Markdown tables.
"""
import importlib.util
import json
import os
import subprocess
import sys

# The Python package's benchmark holds the public set (e01..e10) with its
# NumPy forms, and the timing of a best run; both are taken from it, so
# that the two benchmarks time the same rows the same way.
_ruta = os.path.join(os.path.dirname(os.path.abspath(__file__)), "mide_python.py")
_spec = importlib.util.spec_from_file_location("mide_python", _ruta)
mide = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(mide)

# id, the text for funcion, the expression for NumPy (F. for its module)
# and for numexpr (without F.): exp, log and pow alone and in formulas,
# then the public set.
FILAS = [
    ("v01", "exp(x)", "F.exp(x)"),
    ("v02", "log(x)", "F.log(x)"),
    ("v03", "x^2.5", "x**2.5"),
    ("v04", "exp(-(x*x)/2)", "F.exp(-(x*x)/2)"),
    ("v05", "1/(1+exp(-x))", "1/(1+F.exp(-x))"),
    ("v06", "log(1+x*x)*x", "F.log(1+x*x)*x"),
    ("v07", "x^2.5-log(x)", "x**2.5-F.log(x)"),
    ("v08", "exp(-(x*x)/2)/sqrt(2*3.14159)", "F.exp(-(x*x)/2)/F.sqrt(2*3.14159)"),
    ("v09", "sin(x)", "F.sin(x)"),
    ("v10", "cos(x)", "F.cos(x)"),
    ("v11", "sin(3*x)*cos(x/2)", "F.sin(3*x)*F.cos(x/2)"),
] + mide.EXPRESIONES
PUNTOS = 10**6


def entorno(vector):
    e = dict(os.environ)
    if vector:
        e.pop("FUNCION_NO_VECTOR_MATH", None)
    else:
        e["FUNCION_NO_VECTOR_MATH"] = "1"
    return e


def ronda_c(banco, vector):
    salida = subprocess.run(
        [banco, "--benchmark_filter=^many/(native|funcion|funcion_run)/[ev][0-9]+$",
         "--benchmark_format=json", "--benchmark_min_time=0.05"],
        check=True, capture_output=True, text=True, env=entorno(vector)).stdout
    tiempos = {}
    for b in json.loads(salida)["benchmarks"]:
        escala = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
        _, motor, ident = b["name"].split("/")
        tiempos[(motor, ident)] = b["real_time"] * escala / 1024
    return tiempos


def hijo(construccion):
    """One Python round in this process: ns per point of each engine and row."""
    sys.path.insert(0, os.path.join(construccion, "python"))
    import funcion
    import numexpr
    import numpy as np

    numexpr.set_num_threads(1)
    tiempos = {}
    for ident, texto, expresion in FILAS:
        # Positive points, where every row is defined; the same for all.
        xs = np.linspace(0.05, 6.0, PUNTOS)
        ys = np.empty_like(xs)
        f = funcion.compile(texto)
        g = eval("lambda x: " + expresion, {"F": np})
        e = expresion.replace("F.", "").replace("fabs", "abs")
        motores = {
            "funcion": lambda: f(xs, out=ys, threads=1),
            "NumPy": lambda: g(xs),
            "numexpr": lambda: numexpr.evaluate(e, local_dict={"x": xs}, out=ys),
        }
        for nombre, llamada in motores.items():
            tiempos[nombre + "/" + ident] = mide.mejor(llamada, 3) / PUNTOS * 1e9
    print(json.dumps(tiempos))


def ronda_python(construccion, vector):
    salida = subprocess.run([sys.executable, __file__, "--hijo", construccion], check=True,
                            capture_output=True, text=True, env=entorno(vector)).stdout
    return {tuple(k.split("/")): v for k, v in json.loads(salida).items()}


def minimos(muestras, nuevas, modo):
    for clave, t in nuevas.items():
        clave = (modo,) + clave
        muestras[clave] = min(muestras.get(clave, float("inf")), t)


def main():
    if sys.argv[1] == "--hijo":
        hijo(sys.argv[2])
        return
    construccion = os.path.abspath(sys.argv[1])
    rondas = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    banco = os.path.join(construccion, "bench", "funcion_bench")
    c = {}
    py = {}
    for ronda in range(rondas):
        modos = (True, False) if ronda % 2 == 0 else (False, True)
        for vector in modos:
            minimos(c, ronda_c(banco, vector), "vector" if vector else "scalar")
        for vector in modos:
            minimos(py, ronda_python(construccion, vector), "vector" if vector else "scalar")
    # Each engine's figure with the forms in use and without, the least of
    # the two for the engines that do not use them.
    def ambos(t, motor, ident):
        return min(t[("vector", motor, ident)], t[("scalar", motor, ident)])

    print(f"C, ns per point over 1024 points, least of {rondas} rounds each way:\n")
    print("| id | expression | native | funcion scalar | funcion vector | vector/native | "
          "vector/scalar | run_many scalar | run_many vector |")
    print("|---|---|---|---|---|---|---|---|---|")
    for ident, texto, _ in FILAS:
        nativo = ambos(c, "native", ident)
        escalar, vector = c[("scalar", "funcion", ident)], c[("vector", "funcion", ident)]
        print(f"| {ident} | `{texto}` | {nativo:.2f} | {escalar:.2f} | {vector:.2f} | "
              f"{vector / nativo:.2f} | {vector / escalar:.2f} | "
              f"{c[('scalar', 'funcion_run', ident)]:.2f} | {c[('vector', 'funcion_run', ident)]:.2f} |")
    print(f"\nPython, ns per point over 10^6 points, one thread, least of {rondas} rounds:\n")
    print("| id | funcion scalar | funcion vector | NumPy | numexpr | vector/NumPy | "
          "vector/numexpr |")
    print("|---|---|---|---|---|---|---|")
    for ident, _, _ in FILAS:
        numpy_t, numexpr_t = ambos(py, "NumPy", ident), ambos(py, "numexpr", ident)
        escalar, vector = py[("scalar", "funcion", ident)], py[("vector", "funcion", ident)]
        print(f"| {ident} | {escalar:.2f} | {vector:.2f} | {numpy_t:.2f} | {numexpr_t:.2f} | "
              f"{vector / numpy_t:.2f} | {vector / numexpr_t:.2f} |")

if __name__ == "__main__":
    main()
