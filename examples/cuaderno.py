#!/usr/bin/python3
"""A notebook's worth of funcion, written as a plain script: each "# %%"
block is a cell. A damped oscillation y = a*exp(-k*x)*cos(w*x), typed as
text, evaluated over arrays, drawn with matplotlib and integrated by SciPy.

    python3 examples/cuaderno.py [figure.png]

Needs NumPy, matplotlib and SciPy (Debian: python3-numpy python3-matplotlib
python3-scipy) and the package funcion.
"""
# %% The text, once, with its variables: a, k and w are given at each call.
import sys

import matplotlib

matplotlib.use("Agg")  # a file, not a window: drop this line in a notebook
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from scipy import integrate  # noqa: E402

import funcion  # noqa: E402

oscilacion = funcion.compile("a*exp(-k*x)*cos(w*x)", variables=("a", "k", "w"))
print(oscilacion, oscilacion.variables)

# %% A table of values: x down the rows, three dampings across, broadcast
# the way NumPy broadcasts (x is a column, k a row).
x = np.linspace(0, 2, 5)[:, None]
k = np.array([0.5, 1.0, 2.0])
tabla = oscilacion(x, a=1.0, k=k, w=3.0)
print("\n     x |" + "".join(f"  k={v:<5}" for v in k))
for xi, fila in zip(x[:, 0], tabla):
    print(f"{xi:6.2f} |" + "".join(f"{v:9.5f}" for v in fila))

# The same with funcion.evaluate, numexpr's way: no compile, the text read
# once however often the cell runs.
assert np.array_equal(funcion.evaluate("a*exp(-k*x)*cos(w*x)", x=x, a=1.0, k=k, w=3.0), tabla)

# %% A figure: the family of curves, and tan(x) as grafica frames it
# (poles broken, the window chosen from the values, the roots marked).
figura, (izquierda, derecha) = plt.subplots(1, 2, figsize=(10, 3.8))
for amortiguamiento in k:
    curva = oscilacion.bind(a=1.0, k=amortiguamiento, w=3.0)
    izquierda.plot(*curva.pieces(0, 6), label=f"k = {amortiguamiento}")
izquierda.set_title("a*exp(-k*x)*cos(w*x), a = 1, w = 3")
izquierda.legend()
funcion.compile("tan(x)").plot(-5, 5, ax=derecha, points=True)
figura.tight_layout()
destino = sys.argv[1] if len(sys.argv) > 1 else "cuaderno.png"
figura.savefig(destino, dpi=80)
print(f"\nfigure: {destino}")

# %% An integral at C speed: the bound function handed to SciPy's quad.
curva = oscilacion.bind(a=1.0, k=1.0, w=3.0)
valor, error = integrate.quad(curva.lowlevelcallable, 0, 6)
# The exact integral of exp(-x)cos(3x) over [0, 6].
exacta = (1 + np.exp(-6) * (3 * np.sin(18) - np.cos(18))) / 10
print(f"quad over [0, 6]: {valor:.15f} (estimated error {error:.1e}); exact {exacta:.15f}")
