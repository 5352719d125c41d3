"""Names beside the language's: a Funcion's constants and the extra names."""
import math
import pickle

import numpy as np
import pytest

import funcion
from conftest import mismos_bits


def test_constants_are_read_as_numbers_and_kept():
    f = funcion.compile("g*x^2/2", constants={"g": 9.81})
    assert f(2.0) == 9.81 * 2.0**2 / 2
    mismos_bits(f(np.array([1.0, 3.0])), np.array([9.81 * 1.0**2 / 2, 9.81 * 3.0**2 / 2]))
    h = f.with_constants(g=1.62)
    assert h(2.0) == 1.62 * 2.0**2 / 2 and f(2.0) == 9.81 * 2.0**2 / 2
    assert h != f and h == funcion.compile("g*x^2/2", constants={"g": 1.62})
    assert "constants={'g': 1.62}" in repr(h)


def test_the_callers_dict_may_change_afterwards():
    constantes = {"k": 2.0}
    f = funcion.compile("k*x", constants=constantes)
    constantes["k"] = 5.0
    assert f(1.0) == 2.0


@pytest.mark.parametrize("nombre", ["asin", "acos", "atan", "erf", "log1p", "expm1"])
def test_the_extra_routines_are_the_c_librarys(nombre):
    f = funcion.compile(f"{nombre}(x)", math=True)
    for x in [0.0, 0.25, 0.5, -0.75]:
        assert f(x) == getattr(math, nombre)(x)


def test_pi_and_e_and_their_absence_without_math():
    assert funcion.compile("pi+e", math=True)(0.0) == math.pi + math.e
    with pytest.raises(funcion.FaultError) as fallo:
        funcion.compile("pi*x")
    assert "hint: math=True provides pi" in fallo.value.hints
    assert funcion.check("asin(x)") != [] and funcion.check("asin(x)", math=True) == []


@pytest.mark.parametrize(
    "constantes, razon",
    [
        ({"sin": 1.0}, "taken"),
        ({"x": 1.0}, "taken"),
        ({"pi": 3.0}, "taken"),
        ({"1a": 1.0}, "letter"),
        ({"a-b": 1.0}, "letter"),
        ({"": 1.0}, "1 to 31"),
        ({"a" * 32: 1.0}, "1 to 31"),
    ],
)
def test_a_refused_name_raises_value_error_with_its_reason(constantes, razon):
    with pytest.raises(ValueError, match=razon):
        funcion.compile("x", constants=constantes, math=True)


def test_wrong_types_raise_type_error():
    with pytest.raises(TypeError):
        funcion.compile("x", constants=[("g", 1.0)])
    with pytest.raises(TypeError):
        funcion.compile("x", constants={1: 1.0})
    with pytest.raises(TypeError):
        funcion.compile("g", constants={"g": "uno"})


def test_pickles_with_its_names():
    f = funcion.compile("g*asin(x)", constants={"g": 3.0}, math=True)
    g = pickle.loads(pickle.dumps(f))
    assert g == f and g(0.5) == f(0.5)
