"""The extension as built: one file for every Python from 3.11 on, with no
NumPy C API in it, so that it runs beside any NumPy."""
import os
import subprocess
import sys
from pathlib import Path

import funcion
from funcion import _funcion


def test_one_file_on_the_stable_abi_without_numpys_c_api():
    fichero = Path(_funcion.__file__)
    # A _funcion.cpython-3XY-*.so beside it would be imported first, and
    # every test would run that file's code.
    assert fichero.name == "_funcion.abi3.so", f"{fichero} was imported, not _funcion.abi3.so"
    contenido = fichero.read_bytes()
    # NumPy's C API is reached through the capsule numpy.core.multiarray._ARRAY_API.
    assert b"_ARRAY_API" not in contenido and b"PyInit__funcion" in contenido


def _sin(modulo, codigo):
    """Runs `codigo` in a new Python in which `modulo` cannot be imported."""
    preludio = f"import sys; sys.modules[{modulo!r}] = None\n"
    # The test's own environment (a sanitizer's preloaded runtime among it),
    # with the package found where this one was.
    entorno = dict(os.environ, PYTHONPATH=str(Path(funcion.__file__).parent.parent))
    return subprocess.run([sys.executable, "-c", preludio + codigo], capture_output=True,
                          text=True, check=False, env=entorno)


def test_texts_and_scalars_need_no_numpy():
    salida = _sin("numpy", """
import funcion
f = funcion.compile("x^2+3*sin(x)")
assert f(2.0) == 4 + 3 * __import__("math").sin(2.0) and funcion.check("2x")[0].position == 1
assert "svg" in f._repr_svg_()
try:
    f([1.0])
except ImportError:
    print("arrays need numpy")
""")
    assert salida.returncode == 0, salida.stderr
    assert salida.stdout == "arrays need numpy\n"


def test_scipy_is_imported_only_for_the_callable():
    salida = _sin("scipy", """
import funcion
f = funcion.compile("x")
try:
    f.lowlevelcallable
except ImportError:
    print("the callable needs scipy")
""")
    assert salida.returncode == 0, salida.stderr
    assert salida.stdout == "the callable needs scipy\n"
