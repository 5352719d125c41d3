"""Values: a Funcion gives exactly the C library's, for every kind of input."""
import numpy as np
import pytest

import funcion
from conftest import mismos_bits, textos_sanos, x_especiales

TEXTOS = textos_sanos(300, semilla=18) + [
    "x^2+3*sin(x)", "1/x", "log(x)", "sqrt(x-2)", "-x^2", "x^2^3", "8-4-2", "x/0", "0/0*x",
    "exp(x)^x", "tan(x)", "2*3+4*5-6/7+x*(1+2*3)",
]


def _puntos():
    azar = np.random.default_rng(18)
    bits = azar.integers(0, 2**64, size=400, dtype=np.uint64).view(np.float64)
    return np.concatenate([x_especiales(), bits, azar.uniform(-10, 10, 400)])


PUNTOS = _puntos()


@pytest.mark.parametrize("texto", TEXTOS, ids=range(len(TEXTOS)))
def test_the_values_are_the_c_librarys(biblioteca_c, texto):
    assert funcion.check(texto) == [], "the generator of sound texts made a faulty one"
    f = funcion.compile(texto)
    una = biblioteca_c.una_a_una(texto.encode(), PUNTOS)
    mismos_bits(f(PUNTOS), biblioteca_c.muchas(texto.encode(), PUNTOS))
    mismos_bits(f(PUNTOS), una)
    escalares = np.array([f(float(x)) for x in PUNTOS])
    mismos_bits(escalares, una)


def test_signed_zero_and_nan_keep_their_bits():
    # -x at +0 is -0; x*0 at -1 is -0; 0/0 is NaN.
    ys = funcion.compile("-x")(np.array([0.0]))
    assert np.signbit(ys[0]) and ys[0] == 0
    assert np.signbit(funcion.compile("x*0")(-1.0))
    assert np.isnan(funcion.compile("x/x")(0.0))


RNG = np.random.default_rng(5)
BASE = RNG.uniform(-5, 5, size=(4, 5, 6))


@pytest.mark.parametrize("x", [
    pytest.param(np.array(1.5), id="0-d"),
    pytest.param(np.empty(0), id="empty"),
    pytest.param(np.empty((3, 0, 2)), id="empty-3d"),
    pytest.param(BASE, id="3-d C"),
    pytest.param(np.asfortranarray(BASE), id="3-d Fortran"),
    pytest.param(BASE.transpose(2, 0, 1), id="transposed"),
    pytest.param(BASE[:, ::2, 1:], id="strided view"),
    pytest.param(BASE.ravel()[::-1], id="negative stride"),
    pytest.param(np.broadcast_to(np.arange(3.0), (4, 3)), id="broadcast (stride 0)"),
    pytest.param(BASE.astype(">f8"), id="big-endian float64"),
    pytest.param(np.frombuffer(b"\0" + np.arange(5.0).tobytes(), dtype=np.float64,
                               offset=1), id="unaligned"),
    pytest.param(BASE.astype(np.float32), id="float32"),
    pytest.param(BASE.astype(np.float16), id="float16"),
    pytest.param(BASE.astype(np.longdouble), id="longdouble"),
    pytest.param(np.arange(-128, 128, dtype=np.int8), id="int8"),
    pytest.param(np.array([2**63 + 2**11, 2**64 - 1], dtype=np.uint64), id="uint64"),
    pytest.param(np.array([[True, False]]), id="bool"),
    pytest.param([1, 2.5, -3], id="list"),
    pytest.param([[1, 2], [3, 4]], id="nested list"),
    pytest.param((0.5, True), id="tuple"),
])
def test_arrays_give_float64_of_their_shape(biblioteca_c, x):
    texto = "x^2+3*sin(x)-1/x"
    y = funcion.compile(texto)(x)
    esperado_x = np.asarray(x).astype(np.float64)
    assert type(y) is np.ndarray and y.dtype == np.float64
    assert y.shape == esperado_x.shape
    mismos_bits(y, biblioteca_c.una_a_una(texto.encode(), esperado_x))


def test_a_masked_array_gives_a_masked_result_with_its_mask():
    # As NumPy's ufuncs do: the mask comes through, the values are f's.
    x = np.ma.masked_array([1.0, 2.0, 4.0], mask=[0, 1, 0])
    y = funcion.compile("x+1")(x)
    assert type(y) is np.ma.MaskedArray and list(y.mask) == [False, True, False]
    assert list(y.data) == [2.0, 3.0, 5.0]
    # Several inputs: the masks of those given, broadcast together.
    a = np.ma.masked_array([[1.0], [2.0]], mask=[[1], [0]])
    z = funcion.evaluate("sqrt(x)+a", x=x, a=a)
    assert z.shape == (2, 3) and np.array_equal(z.mask, [[1, 1, 1], [0, 1, 0]])
    assert np.array_equal(z.data, np.sqrt(x.data) + a.data)


class Flotante(float):
    pass


@pytest.mark.parametrize("x", [2, -3, 2.5, True, False, 2**60 + 1, np.float32(0.1),
                               np.float16(1.5), np.float64(-0.0), np.longdouble("0.1"),
                               np.int64(-7), np.uint8(200), np.bool_(True), Flotante(0.25)],
                         ids=repr)
def test_scalars_give_a_float(biblioteca_c, x):
    texto = "x^3-2*x+sqrt(abs(x))"
    y = funcion.compile(texto)(x)
    assert type(y) is float
    mismos_bits(y, biblioteca_c.una_a_una(texto.encode(), np.array([float(x)]))[0])


@pytest.mark.threads
def test_threads_give_the_same_bits():
    xs = np.random.default_rng(3).uniform(-20, 20, 300_001)
    f = funcion.compile(TEXTOS[0] + "+sin(x)*exp(-x/7)")
    uno = f(xs, threads=1)
    for hilos in (2, 3, 8, None):
        mismos_bits(f(xs, threads=hilos), uno)


def test_infinities_and_nan_raise_no_warning(recwarn):
    f = funcion.compile("1/x+log(x)+sqrt(x)+exp(x)*x")
    xs = np.array([0.0, -1.0, 1e308, np.inf, np.nan])
    with np.errstate(all="raise"):
        ys = f(xs)
        f(xs, out=np.empty(10)[::2])
        # NumPy's own checks after the call see no exception flag left behind.
        np.add(np.ones(2), np.ones(2))
    assert np.isnan(ys[0]) and np.isnan(ys[1]) and ys[2] == np.inf
    assert len(recwarn) == 0
