"""What the tests share: the C library reached through ctypes (built beside
the package as funcion_c, named by FUNCION_C_LIBRARY), the console program
(FUNCION_CONSOLA), the plotter (FUNCION_GRAFICA), and texts of the language
made at random."""
import ctypes
import os
import random

import numpy as np
import pytest

_Reporter = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int)


def pytest_configure(config):
    config.addinivalue_line(
        "markers", "threads: runs threads (Python's or the extension's); ThreadSanitizer's "
        "build runs these alone")


class BibliotecaC:
    """The C interface itself, for values and faults to compare with."""

    def __init__(self, ruta):
        lib = ctypes.CDLL(ruta)
        lib.function_parse.restype = ctypes.c_void_p
        lib.function_parse.argtypes = [ctypes.c_char_p, ctypes.c_size_t,
                                       ctypes.POINTER(ctypes.c_int)]
        lib.function_calculate.restype = ctypes.c_double
        lib.function_calculate.argtypes = [ctypes.c_double, ctypes.c_void_p]
        lib.function_calculate_many.restype = None
        lib.function_calculate_many.argtypes = [ctypes.c_void_p, ctypes.c_void_p,
                                                ctypes.c_size_t, ctypes.c_void_p]
        lib.function_destroy.restype = None
        lib.function_destroy.argtypes = [ctypes.c_void_p]
        lib.function_syntax_check_with.restype = None
        lib.function_syntax_check_with.argtypes = [ctypes.c_void_p, _Reporter, ctypes.c_void_p]
        lib.function_names_create.restype = ctypes.c_void_p
        lib.function_names_create.argtypes = []
        lib.function_names_math.restype = ctypes.c_int
        lib.function_names_math.argtypes = [ctypes.c_void_p]
        lib.function_names_variable.restype = ctypes.c_int
        lib.function_names_variable.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        lib.function_names_destroy.restype = None
        lib.function_names_destroy.argtypes = [ctypes.c_void_p]
        lib.function_parse_with.restype = ctypes.c_void_p
        lib.function_parse_with.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_void_p,
                                            ctypes.POINTER(ctypes.c_int)]
        lib.function_calculate_with.restype = ctypes.c_double
        lib.function_calculate_with.argtypes = [ctypes.c_double, ctypes.c_void_p, ctypes.c_void_p]
        self.lib = lib

    def _arbol(self, texto):
        error = ctypes.c_int(0)
        arbol = self.lib.function_parse(texto, len(texto), ctypes.byref(error))
        assert arbol, f"the C library does not read {texto!r} (error {error.value})"
        return arbol

    def faltas(self, texto):
        """[(message, position)] as function_syntax_check_with reports them."""
        arbol = self._arbol(texto)
        vistas = []
        reporter = _Reporter(lambda _c, m, p: vistas.append((m.decode(), p)))
        self.lib.function_syntax_check_with(arbol, reporter, None)
        self.lib.function_destroy(arbol)
        return vistas

    def una_a_una(self, texto, xs):
        """function_calculate at each point of a float64 array, in an array of its shape."""
        arbol = self._arbol(texto)
        planos = np.ascontiguousarray(xs, dtype=np.float64).ravel()
        ys = np.array([self.lib.function_calculate(float(x), arbol) for x in planos])
        self.lib.function_destroy(arbol)
        return ys.reshape(np.shape(xs))

    def con_variables(self, texto, nombres, x, valores, math=False):
        """function_calculate_with at each point of x and the values (arrays
        broadcast together, NumPy's rules), the variables named in order."""
        tabla = self.lib.function_names_create()
        assert not math or self.lib.function_names_math(tabla) == 0
        for nombre in nombres:
            assert self.lib.function_names_variable(tabla, nombre.encode()) == 0
        error = ctypes.c_int(0)
        arbol = self.lib.function_parse_with(texto.encode(), len(texto.encode()), tabla,
                                             ctypes.byref(error))
        self.lib.function_names_destroy(tabla)
        assert arbol, f"the C library does not read {texto!r} (error {error.value})"
        columnas = np.broadcast_arrays(*[np.asarray(v, dtype=np.float64) for v in (x, *valores)])
        ys = np.empty(columnas[0].shape)
        fila = (ctypes.c_double * max(1, len(nombres)))()
        for indice in np.ndindex(ys.shape):
            for i in range(len(nombres)):
                fila[i] = columnas[1 + i][indice]
            ys[indice] = self.lib.function_calculate_with(float(columnas[0][indice]), fila, arbol)
        self.lib.function_destroy(arbol)
        return ys

    def muchas(self, texto, xs):
        """function_calculate_many over a float64 array, in an array of its shape."""
        arbol = self._arbol(texto)
        planos = np.ascontiguousarray(xs, dtype=np.float64).ravel()
        ys = np.empty_like(planos)
        self.lib.function_calculate_many(planos.ctypes.data, ys.ctypes.data, planos.size, arbol)
        self.lib.function_destroy(arbol)
        return ys.reshape(np.shape(xs))


@pytest.fixture(scope="session")
def biblioteca_c():
    ruta = os.environ.get("FUNCION_C_LIBRARY")
    if not ruta:
        pytest.skip("FUNCION_C_LIBRARY is not set (CTest sets it): no C library to compare with")
    return BibliotecaC(ruta)


@pytest.fixture(scope="session")
def consola():
    ruta = os.environ.get("FUNCION_CONSOLA")
    if not ruta:
        pytest.skip("FUNCION_CONSOLA is not set (CTest sets it when consola is built)")
    return ruta


@pytest.fixture(scope="session")
def grafica():
    ruta = os.environ.get("FUNCION_GRAFICA")
    if not ruta:
        pytest.skip("FUNCION_GRAFICA is not set (CTest sets it when grafica is built)")
    return ruta


def mismos_bits(a, b):
    """Equal shapes, and equal bits at every point where one is not NaN; NaN where the other is."""
    a = np.asarray(a, dtype=np.float64)
    b = np.asarray(b, dtype=np.float64)
    assert a.shape == b.shape
    nan_a, nan_b = np.isnan(a), np.isnan(b)
    assert np.array_equal(nan_a, nan_b), "NaN at different points"
    distintos = (a.view(np.uint64) != b.view(np.uint64)) & ~nan_a
    assert not distintos.any(), (
        f"{int(distintos.sum())} points differ, first at {np.argwhere(distintos)[0]}: "
        f"{a[distintos][0]!r} != {b[distintos][0]!r}")


# ------------------------------------------------------------ texts at random

NOMBRES = ["sqrt", "Sqrt", "SQRT", "abs", "Abs", "ABS", "log", "Log", "LOG", "log10", "Log10",
           "LOG10", "exp", "Exp", "EXP", "sin", "Sin", "SIN", "sen", "Sen", "SEN", "cos", "Cos",
           "COS", "tan", "Tan", "TAN", "sinh", "SinH", "SINH", "senh", "SenH", "SENH", "cosh",
           "CosH", "COSH", "tanh", "TanH", "TANH"]
NUMEROS = ["0", "1", "2", "7", "0.5", ".5", "5.", "3.25", "1.5e3", "2E-3", "1e308", "1e400",
           "1e-400", "4.9e-324", "123456789.125"]


def texto_sano(azar, profundidad=0):
    """A sound text of the language: a sum of terms, a unary sign at its head only."""
    partes = []
    if azar.random() < 0.15:
        partes.append(azar.choice("+-"))
    for i in range(azar.randint(1, 3)):
        if i:
            partes.append(azar.choice("+-"))
        partes.append(_termino(azar, profundidad))
    return "".join(partes)


def _termino(azar, profundidad):
    partes = []
    for i in range(azar.randint(1, 3)):
        if i:
            partes.append(azar.choice("*/^"))
        partes.append(_operando(azar, profundidad))
    return "".join(partes)


def _operando(azar, profundidad):
    eleccion = azar.random() if profundidad < 4 else azar.random() * 0.5
    if eleccion < 0.25:
        return azar.choice(NUMEROS)
    if eleccion < 0.5:
        return "x"
    if eleccion < 0.7:
        return "(" + texto_sano(azar, profundidad + 1) + ")"
    return azar.choice(NOMBRES) + "(" + texto_sano(azar, profundidad + 1) + ")"


def textos_sanos(cuantos, semilla, largo_maximo=400):
    azar = random.Random(semilla)
    textos = []
    while len(textos) < cuantos:
        texto = texto_sano(azar)
        if len(texto) <= largo_maximo:
            textos.append(texto)
    return textos


def x_especiales():
    """The values where floating point is most often got wrong, and some ordinary ones."""
    tiny = np.finfo(np.float64).tiny
    grande = np.finfo(np.float64).max
    return np.array([0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, 3.0, 4.0, np.pi, -np.pi, np.e,
                     np.inf, -np.inf, np.nan, -np.nan, 5e-324, -5e-324, tiny, -tiny,
                     tiny / 3, grande, -grande, 1e300, -1e300, 1e-300, 709.8, 710.0, -745.2,
                     1e16, 2.0**53 + 2, 1e-8, 0.1, 0.2, 0.3, 1 - 2.0**-53, 1 + 2.0**-52])
