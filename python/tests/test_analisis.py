"""What lies between the points: derivative, interval, roots and the text of
the tree, as the module proves them."""
import math
import pickle
import subprocess
import sys
import warnings

import numpy as np
import pytest

import funcion
from conftest import mismos_bits

# A text, a point, its derivative there.
DERIVADAS = [
    ("x^3", -2.0, 12.0),
    ("1/(x*x+1)", 1.0, -0.5),
    ("sin(x)*exp(x)", 0.0, 1.0),
    ("sqrt(x)", 4.0, 0.25),
    ("log(x)^2", math.e, 2 / math.e),
    ("g*x^2", 3.0, 12.0),
]


@pytest.mark.parametrize("texto, x, esperado", DERIVADAS, ids=repr)
def test_the_derivative_is_a_funcion(texto, x, esperado):
    f = funcion.compile(texto, constants={"g": 2.0})
    d = f.derivative()
    assert type(d) is funcion.Funcion
    assert d(x) == pytest.approx(esperado, rel=1e-14)
    # Its text is its tree's, and reads back to the same values.
    assert d.text == str(d)
    otra = funcion.compile(d.text, constants={"g": 2.0})
    xs = np.linspace(0.5, 5, 101)
    mismos_bits(d(xs), otra(xs))
    assert pickle.loads(pickle.dumps(d)) == d == otra
    assert d.derivative()(x) == pytest.approx(
        (d(x + 1e-6) - d(x - 1e-6)) / 2e-6, rel=1e-5, abs=1e-8)


@pytest.mark.parametrize("texto, x, esperado", [
    ("erf(x)", 0.25, 2 / math.sqrt(math.pi) * math.exp(-0.0625)),
    ("asin(x)", 0.25, 1 / math.sqrt(1 - 0.0625)),
    ("atan(x)*pi", 2.0, math.pi / 5),
], ids=repr)
def test_the_extra_names_derive_and_keep_math(texto, x, esperado):
    d = funcion.compile(texto, math=True).derivative()
    assert d(x) == pytest.approx(esperado, rel=1e-14)
    assert "math=True" in repr(d) and pickle.loads(pickle.dumps(d)) == d


@pytest.mark.parametrize("texto, desde, hasta, decoracion", [
    ("sqrt(x)", -1.0, 4.0, funcion.Decoration.TRV),
    ("sqrt(x)", -2.0, -1.0, funcion.Decoration.EMPTY),
    ("1/(x*x+1)", -10.0, 10.0, funcion.Decoration.COM),
    ("exp(x)", -1000.0, 1000.0, funcion.Decoration.DAC),
    ("tan(x)", 1.0, 2.0, funcion.Decoration.TRV),
    ("x^2-3*sin(x)", -math.inf, math.inf, funcion.Decoration.DAC),
    ("x", 2.5, 2.5, funcion.Decoration.COM),
], ids=repr)
def test_the_interval_holds_every_value(texto, desde, hasta, decoracion):
    f = funcion.compile(texto)
    abajo, arriba, d = f.interval(desde, hasta)
    assert d is decoracion and isinstance(d, int)
    if d is funcion.Decoration.EMPTY:
        assert math.isnan(abajo) and math.isnan(arriba)
        return
    puntos = np.linspace(max(desde, -1e300), min(hasta, 1e300), 2001)
    ys = f(puntos)
    ys = ys[~np.isnan(ys)]
    assert ((abajo <= ys) & (ys <= arriba)).all()


@pytest.mark.parametrize("como", ["interval", "roots"])
@pytest.mark.parametrize("desde, hasta", [(1.0, 0.0), (math.nan, 1.0), (0.0, math.nan)])
def test_an_interval_the_module_refuses(como, desde, hasta):
    with pytest.raises(ValueError, match="lo must not be above hi"):
        getattr(funcion.compile("x"), como)(desde, hasta)


def test_the_roots_of_sin_are_proven_and_near_k_pi():
    f = funcion.compile("sin(x)")
    raices = f.roots(-10, 10)
    assert type(raices) is np.ndarray and raices.dtype == np.float64
    assert np.allclose(raices, np.pi * np.arange(-3, 4), rtol=0, atol=1e-15)
    todas = f.roots(-10, 10, all=True)
    assert all(type(r) is funcion.Root and r.unique and r.lo <= r.hi for r in todas)
    assert [r.lo / 2 + r.hi / 2 for r in todas] == list(raices)


@pytest.mark.parametrize("texto, cuantas, sin_resolver", [
    ("x^2", 0, True),       # a double root: not proven unique
    ("1/x", 0, False),      # a pole is not a zero
    ("x^2+1", 0, False),
    ("(x-1)*(x-2)*(x-3)", 3, False),
], ids=repr)
def test_what_roots_finds(texto, cuantas, sin_resolver):
    f = funcion.compile(texto)
    with warnings.catch_warnings(record=True) as avisos:
        warnings.simplefilter("always")
        assert len(f.roots(-5, 5)) == cuantas
    assert len(avisos) == sin_resolver
    todas = f.roots(-5, 5, all=True)
    assert any(not r.unique for r in todas) == sin_resolver


def test_roots_warns_of_what_it_left_unresolved():
    f = funcion.compile("log10(1+x*x)*exp(x/10)")
    with pytest.warns(RuntimeWarning, match=r"1 stretch\(es\) left unresolved.*all=True"):
        assert len(f.roots(-10, 10)) == 0
    assert len(funcion.compile("exp(x)-2").roots(0, 1)) == 1  # proven: no warning
    raices = funcion.compile("sin(100*x)").roots(-10, 10)
    assert len(raices) == 637
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        with pytest.raises(RuntimeWarning):
            funcion.compile("x^2").roots(-1, 1)


def test_roots_asks_again_with_room_for_every_answer():
    # The call asks the module again, with more room, until the answer fits:
    # exactly the first room (16), and past it. In a process of its own, so
    # that a call that never returns fails the test rather than hangs it.
    programa = ("import funcion, math\n"
                "for hi, n in ((16 * math.pi + 0.5, 16), (100, 31), (16, 5)):\n"
                "    r = funcion.compile('sin(x)').roots(0.5, hi)\n"
                "    assert len(r) == n, (hi, len(r))\n")
    hecho = subprocess.run([sys.executable, "-c", programa], timeout=60)
    assert hecho.returncode == 0


@pytest.mark.parametrize("texto, lo, hi, menor, mayor", [
    ("x^3-3*x", -1, 2, -2, 2),
    ("x-x", -10, 10, 0, 0),
    ("1/x", -1, 1, -math.inf, math.inf),
], ids=repr)
def test_extrema_hold_the_least_and_greatest_values(texto, lo, hi, menor, mayor):
    f = funcion.compile(texto)
    a, b = f.extrema(lo, hi)
    assert type(a) is funcion.Extremum and type(b) is funcion.Extremum
    for lado, valor in ((a, menor), (b, mayor)):
        assert lado.lo <= valor <= lado.hi
        assert lo <= lado.x <= hi and lado.lo <= f(lado.x) <= lado.hi
        if math.isfinite(valor):
            assert lado.hi - lado.lo <= 1e-12 * max(1, abs(valor))
    assert f.extrema(lo, hi, tolerance=0.5)[0].hi - menor <= 0.5 * max(1, abs(menor))


def test_extrema_where_f_is_defined_nowhere_and_refused():
    a, b = funcion.compile("sqrt(x)").extrema(-2, -1)
    assert all(math.isnan(v) for v in (*a, *b))
    f = funcion.compile("x")
    with pytest.raises(ValueError):
        f.extrema(1, 0)
    with pytest.raises(ValueError):
        f.extrema(0, 1, tolerance=-1)


def test_the_text_of_the_tree():
    for texto, arbol in [("SIN(x)", "sin(x)"), ("2*(x)", "2*x"), ("0.50+x", "0.5+x")]:
        f = funcion.compile(texto)
        assert str(f) == arbol and f.text == texto
        assert funcion.compile(str(f)) != f
