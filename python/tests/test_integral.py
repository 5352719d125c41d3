"""f.integral: the proven integral, where quad gives an estimate."""
import math
import pickle

import pytest

import funcion


@pytest.mark.parametrize("texto, lo, hi, valor", [
    ("exp(-x^2)", 0, 1, 0.7468241328124270254),
    ("exp(-1e8*(x-0.3)^2)", 0, 1, math.sqrt(math.pi) * 1e-4),  # quad says 0.0
    ("sin(x+exp(x))", 0, 8, 0.347400172657247807879),            # quad says 0.4504
    ("abs(x-0.25)", 0, 1, 0.3125),
])
def test_the_integral_is_proven_to_the_tolerance(texto, lo, hi, valor):
    r = funcion.compile(texto).integral(lo, hi)
    assert type(r) is funcion.Integral
    assert r.proven and r.decoration == funcion.Decoration.COM
    assert r.lo <= valor <= r.hi
    assert r.hi - r.lo <= 1e-10 * max(1, abs(valor))
    assert float(r) == r.value == r.lo / 2 + r.hi / 2
    assert pickle.loads(pickle.dumps(r)) == r


def test_its_repr_says_it_is_proven():
    r = funcion.compile("exp(-x^2)").integral(0, 1)
    texto = repr(r)
    assert texto.startswith("Integral(0.74682413281") and texto.endswith(", proven)")
    assert f"± {(r.hi - r.lo) / 2:.2g}" in texto
    assert repr(funcion.compile("1/x").integral(-1, 1)) == \
        "Integral(not proven: [-inf, inf], TRV)"


def test_what_is_not_proven_is_no_number():
    for texto, lo, hi in [("1/x", -1, 1), ("sqrt(x)", -1, 1), ("1/sqrt(x)", 0, 1)]:
        r = funcion.compile(texto).integral(lo, hi)
        assert not r.proven and (r.lo, r.hi) == (-math.inf, math.inf)
        assert r.decoration == funcion.Decoration.TRV and math.isnan(float(r))


def test_tolerance_and_refusals():
    f = funcion.compile("cos(x)")
    grueso = f.integral(0, 1, tolerance=1e-3)
    fino = f.integral(0, 1, tolerance=0)
    assert grueso.lo <= math.sin(1) <= grueso.hi and fino.lo <= math.sin(1) <= fino.hi
    assert fino.hi - fino.lo < 1e-14
    assert f.integral(2, 2) == funcion.Integral(0, 0, funcion.Decoration.COM)
    for args in [(1, 0), (0, math.inf), (0, 1, -1.0)]:
        with pytest.raises(ValueError):
            f.integral(*args)
    with pytest.raises(ValueError, match="lo and hi must be numbers"):
        f.integral(math.nan, 1)
    # A function of variables is bound first, as for the other analyses.
    g = funcion.Funcion("a*x", variables=("a",))
    with pytest.raises(ValueError, match="bind"):
        g.integral(0, 1)
    assert float(g.bind(a=2.0).integral(0, 1)) == pytest.approx(1.0, abs=1e-12)


def test_quad_beside_it():
    integrate = pytest.importorskip("scipy.integrate")
    f = funcion.compile("exp(-1e8*(x-0.3)^2)")
    estimado, error = integrate.quad(f.lowlevelcallable, 0, 1)
    probado = f.integral(0, 1)
    # quad misses the spike and says it is sure; the enclosure holds the value.
    assert estimado == 0.0 and error == 0.0
    assert probado.lo > 1.77e-4
