"""examples/cuaderno.py run as its user runs it: its table, its figure
(read back as a picture) and its integral."""
import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

import funcion

CUADERNO = pathlib.Path(__file__).resolve().parents[2] / "examples" / "cuaderno.py"


def test_the_notebook_example_runs(tmp_path):
    pytest.importorskip("matplotlib")
    pytest.importorskip("scipy")
    entorno = dict(os.environ)
    # The package under test, wherever it was imported from here.
    paquete = str(pathlib.Path(funcion.__file__).resolve().parent.parent)
    entorno["PYTHONPATH"] = os.pathsep.join([paquete, entorno.get("PYTHONPATH", "")])
    salida = subprocess.run([sys.executable, str(CUADERNO), str(tmp_path / "f.png")],
                            capture_output=True, text=True, env=entorno, cwd=tmp_path, timeout=300)
    assert salida.returncode == 0, salida.stderr
    lineas = salida.stdout.splitlines()
    assert lineas[0] == "a*exp(-k*x)*cos(w*x) ('a', 'k', 'w')"
    assert lineas[3] == "  0.00 |  1.00000  1.00000  1.00000"
    assert lineas[5] == "  1.00 | -0.60046 -0.36420 -0.13398"
    valor, exacta = (float(p.split()[0]) for p in lineas[-1].split(": ")[1].split("exact"))
    assert abs(valor - exacta) < 1e-14
    import matplotlib.pyplot as plt
    imagen = plt.imread(tmp_path / "f.png")
    assert imagen.shape[:2] == (304, 800) and np.ptp(imagen[..., :3]) > 0.5
