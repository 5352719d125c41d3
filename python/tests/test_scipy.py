"""SciPy: f.lowlevelcallable gives quad the values that f gives Python."""
import gc
import sys

import pytest

import funcion

integrate = pytest.importorskip("scipy.integrate")


@pytest.mark.parametrize("texto, a, b", [
    ("exp(-x^2)*cos(3*x)+sqrt(abs(x))", -2.0, 3.0),
    ("1/x", 1.0, 1e6),
    ("sin(x)/x", 1e-9, 50.0),
    ("log(x)", 0.0, 1.0),
], ids=repr)
def test_quad_through_the_callable_is_quad_through_python(texto, a, b):
    f = funcion.compile(texto)
    assert integrate.quad(f.lowlevelcallable, a, b) == integrate.quad(lambda x: f(x), a, b)


def test_the_callable_outlives_the_funcion():
    llamable = funcion.compile("g*x^2", constants={"g": 3.0}).lowlevelcallable
    gc.collect()
    assert llamable.signature == "double (double, void *)"
    valor, _ = integrate.quad(llamable, 0.0, 2.0)
    assert valor == pytest.approx(8.0, rel=1e-14)


def test_the_callable_is_made_once_and_holds_no_reference_to_the_funcion():
    # quad(f.lowlevelcallable, a, b) reads it at every call; kept by f, it
    # must not keep f, or neither would ever be freed.
    f = funcion.compile("x^2")
    referencias = sys.getrefcount(f)
    llamable = f.lowlevelcallable
    assert f.lowlevelcallable is llamable
    assert sys.getrefcount(f) == referencias
