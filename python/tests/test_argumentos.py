"""Arguments: what a call takes, out=, and a Funcion as an object."""
import array
import datetime

import numpy as np
import pytest

import funcion
from conftest import mismos_bits

F = funcion.compile("x^2-3*x+sin(x)")


@pytest.mark.parametrize("x", [
    1j, np.complex64(1), np.array([1 + 2j]), "1", b"1", ["1.5"], None, object(), [object()],
    [1j, 2], np.array(["2021-01-01"], dtype="datetime64[D]"), np.timedelta64(3, "s"),
    datetime.date(2020, 1, 1), np.array([(1.0,)], dtype=[("a", "f8")]), {1.0: 2.0},
], ids=repr)
def test_what_is_not_a_real_number_raises_type_error(x):
    with pytest.raises(TypeError):
        F(x)


@pytest.mark.parametrize("x, nombre", [
    (None, "NoneType"), ("1", "str"), (object(), "object"), ({1.0: 2.0}, "dict"),
    ([object()], "an array of dtype object"), (np.array([1j]), "an array of dtype complex128"),
], ids=repr)
def test_the_message_names_what_was_given(x, nombre):
    with pytest.raises(TypeError, match=f"booleans, integers and floats, not {nombre}$"):
        F(x)


@pytest.mark.parametrize("x", [
    array.array("d", [0.5, -2.0, 3.0]),
    memoryview(np.arange(6.0).reshape(2, 3)),
    memoryview(np.asfortranarray(np.arange(6.0).reshape(2, 3))),
    memoryview(np.arange(12.0))[::3],
    memoryview(bytearray(np.arange(4.0).tobytes())).cast("d"),
    bytearray(b"\x01\x02\xff"),
    memoryview(b"\x01\x02"),
    array.array("i", [-3, 4]),
    array.array("f", [0.1, 2.5]),
], ids=repr)
def test_any_buffer_is_taken_as_numpy_takes_it(x):
    y = F(x)
    esperado = F(np.asarray(x).astype(np.float64))
    assert type(y) is np.ndarray and y.dtype == np.float64
    mismos_bits(y, esperado)


@pytest.mark.parametrize("out", [
    lambda: array.array("d", [7.0] * 5),
    lambda: memoryview(bytearray(40)).cast("d"),
    lambda: np.zeros(5),
], ids=["array.array", "memoryview", "ndarray"])
def test_out_may_be_any_writable_float64_buffer(out):
    salida = out()
    xs = np.linspace(-2, 2, 5)
    assert F(xs, out=salida) is salida
    mismos_bits(np.asarray(salida), F(xs))


@pytest.mark.parametrize("out, error", [
    (memoryview(bytes(40)).cast("d"), ValueError),  # read-only
    (array.array("f", [0.0] * 5), TypeError),
    (bytearray(40), TypeError),  # bytes, not doubles
    (array.array("d", [0.0] * 4), ValueError),
], ids=repr)
def test_out_buffers_that_do_not_fit(out, error):
    with pytest.raises(error):
        F(np.linspace(-2, 2, 5), out=out)


def test_an_int_beyond_the_doubles_raises_overflow_error_as_math_does():
    with pytest.raises(OverflowError):
        F(10**400)


@pytest.mark.parametrize("argumentos, claves, error", [
    ((), {}, TypeError),
    ((1.0, 2.0), {}, TypeError),
    ((1.0,), {"x": 1.0}, TypeError),
    ((1.0,), {"outs": None}, TypeError),
    ((np.ones(3),), {"threads": 0}, ValueError),
    ((np.ones(3),), {"threads": -2}, ValueError),
    ((1.0,), {"threads": 0}, ValueError),
    ((np.ones(3),), {"threads": 1.5}, TypeError),
    ((np.ones(3),), {"threads": "2"}, TypeError),
    ((np.ones(3),), {"threads": True}, TypeError),
    ((np.ones(3),), {"threads": 2**70}, OverflowError),
    ((np.ones(3),), {"out": [0.0, 0.0, 0.0]}, TypeError),
    ((np.ones(3),), {"out": np.empty(3, np.float32)}, TypeError),
    ((np.ones(3),), {"out": np.empty(3, np.int64)}, TypeError),
    ((np.ones(3),), {"out": np.empty(4)}, ValueError),
    ((np.ones(3),), {"out": np.empty((3, 1))}, ValueError),
    ((np.ones((2, 3)),), {"out": np.empty((3, 2))}, ValueError),
    ((1.0,), {"out": np.empty(1)}, ValueError),
    ((np.ones(3),), {"out": np.broadcast_to(np.zeros(1), (3,))}, ValueError),
], ids=repr)
def test_bad_calls(argumentos, claves, error):
    with pytest.raises(error):
        F(*argumentos, **claves)


def test_threads_may_be_any_integer_type():
    mismos_bits(F(np.arange(5.0), threads=np.int8(3)), F(np.arange(5.0)))
    assert F(2.0, threads=4) == F(2.0)


def _con_out(xs, out):
    """f(xs, out=out) compared with f(xs) taken first; what out held elsewhere stays."""
    esperado = F(np.array(xs, dtype=np.float64, copy=True))
    devuelto = F(xs, out=out)
    assert devuelto is out
    mismos_bits(out, esperado)


def test_out_of_every_layout():
    base = np.random.default_rng(2).uniform(-9, 9, (6, 8))
    _con_out(base, np.empty((6, 8)))
    _con_out(base, np.empty((6, 8), order="F"))
    _con_out(np.asfortranarray(base), np.empty((6, 8)))
    _con_out(base, np.empty((6, 8), dtype=">f8"))
    _con_out(base.astype(np.int16), np.empty((6, 8)))
    _con_out(np.array(2.5), np.empty(()))
    _con_out(2.5, np.empty(()))
    _con_out([[1, 2], [3, 4]], np.empty((2, 2)))
    grande = np.full((12, 16), 7.0)
    _con_out(base, grande[::2, ::2])
    assert (grande[1::2] == 7.0).all() and (grande[:, 1::2] == 7.0).all()


def test_out_may_be_the_input_or_overlap_it():
    base = np.linspace(-3, 3, 100_000)
    esperado = F(base)
    xs = base.copy()
    assert F(xs, out=xs) is xs
    mismos_bits(xs, esperado)
    for desde, hasta in ((slice(1, None), slice(None, -1)), (slice(None, -1), slice(1, None))):
        memoria = base.copy()
        _con_out(memoria[desde], memoria[hasta])
    memoria = base.copy()
    _con_out(memoria, memoria[::-1])
    memoria = base.copy()
    _con_out(memoria[::2], memoria[: memoria[::2].size])
    # A float32 input converted first: out may still be the array it came from.
    memoria = np.zeros(8)
    _con_out(memoria.view(np.float32)[:8], memoria)


def test_a_funcion_is_an_immutable_value():
    f = funcion.compile("x^2+3*sin(x)")
    assert repr(f) == "Funcion('x^2+3*sin(x)')"
    assert f.text == "x^2+3*sin(x)" and funcion.compile(b"x").text == "x"
    with pytest.raises(AttributeError):
        f.text = "x"
    with pytest.raises(AttributeError):
        f.otro = 1
    with pytest.raises(TypeError):
        type("Derivada", (funcion.Funcion,), {})
    with pytest.raises(TypeError):
        funcion.Funcion.extra = 1
    assert funcion.Funcion("x^2+3*sin(x)") == f and f != "x^2+3*sin(x)"
    assert isinstance(f, funcion.Funcion) and type(f).__module__ == "funcion"


def test_the_documentation_reads():
    import pydoc
    texto = pydoc.render_doc(funcion, renderer=pydoc.plaintext)
    for nombre in ("compile(text, /, constants=None, math=False, variables=())",
                   "check(text, /, constants=None, math=False, variables=())",
                   "evaluate(text, names=None, /, *, out=None, math=False, constants=None",
                   "bind(**values)", "derivative(name='x')", "class Funcion", "class FaultError",
                   "class Fault", "threads", "out", "with_constants", "pieces(lo=-10, hi=10",
                   "plot(lo=-10, hi=10", "lowlevelcallable", "notebook"):
        assert nombre in texto
    for objeto in (funcion, funcion.compile, funcion.check, funcion.Funcion, funcion.Fault,
                   funcion.FaultError, funcion.Funcion.text):
        assert objeto.__doc__ and len(objeto.__doc__) > 40


def test_a_call_through_a_tuple_and_a_dict_is_the_same_call():
    # __call__ reaches the type's tp_call, as PyObject_Call does, not vectorcall.
    xs = np.linspace(-1, 1, 7)
    mismos_bits(F.__call__(xs, threads=1, out=None), F(xs))
    assert F.__call__(2.0) == F(2.0)
    with pytest.raises(TypeError, match="no keyword argument 'y'"):
        F.__call__(2.0, y=1)
    with pytest.raises(TypeError, match="one positional argument"):
        F.__call__()
