"""funcion.evaluate and a Funcion's variables: NumPy's broadcasting over
every layout, bit for bit the C library's function_calculate_with; out=;
the faults of a name with no input; the cache of compiled texts; the
kinds of inputs; bind and derivative."""
import pickle
import random
import threading

import numpy as np
import pytest

import funcion
from conftest import mismos_bits

# Texts of x and up to three variables; math=True for the routines of
# several arguments.
TEXTOS = ["a*x+b", "x", "sin(a)*x-b/c", "where(a-b,x,c)", "a^x+c", "max(a,x)*b", "(a+b+c)*x",
          "a*b+c", "hypot(x,a)-exp(c/4)"]


def _nombres(texto):
    return [n for n in "abc" if n in texto]


def _vista(azar, forma):
    """An array of the shape, laid out at random: C or Fortran order,
    reversed, stepped, transposed, broadcast (stride 0), another dtype, or
    a scalar or a list."""
    datos = lambda f: np.round(azar.uniform(-3, 3, f), 3)  # noqa: E731
    clase = azar.choice(["c", "f", "reversed", "step", "transposed", "broadcast", "int",
                         "float32", "list", "scalar"])
    if clase == "scalar" or (clase == "list" and not forma):
        return float(datos(()))
    if clase == "f":
        return np.asfortranarray(datos(forma))
    if clase == "reversed":
        return datos(forma)[tuple(slice(None, None, -1) for _ in forma)]
    if clase == "step":
        return datos(forma[:-1] + (2 * forma[-1],))[..., ::2] if forma else datos(forma)
    if clase == "transposed":
        return datos(forma[::-1]).T
    if clase == "broadcast":
        return np.broadcast_to(datos(tuple(1 if azar.random() < 0.5 else n for n in forma)), forma)
    if clase == "int":
        return azar.integers(-3, 4, forma)
    if clase == "float32":
        return datos(forma).astype(np.float32)
    if clase == "list":
        return datos(forma).tolist()
    return datos(forma)


def _caso(azar):
    """A text and its inputs, each of a shape that broadcasts to a common one."""
    texto = TEXTOS[azar.integers(len(TEXTOS))]
    comun = tuple(int(n) for n in azar.integers(1, 5, azar.integers(0, 5)))
    entradas = {}
    for nombre in ["x", *_nombres(texto)]:
        propia = comun[len(comun) - azar.integers(0, len(comun) + 1):]
        propia = tuple(1 if azar.random() < 0.3 else n for n in propia)
        entradas[nombre] = _vista(azar, propia)
    return texto, entradas


def test_broadcasting_over_random_shapes_and_layouts_is_the_c_librarys(biblioteca_c):
    azar = np.random.default_rng(39)
    for _ in range(400):
        texto, entradas = _caso(azar)
        nombres = _nombres(texto)
        usadas = [entradas[n] for n in ["x", *nombres] if n != "x" or "x" in texto]
        esperada = np.broadcast_shapes(*(np.shape(e) for e in usadas))
        y = funcion.evaluate(texto, math=True, **entradas)
        if all(np.isscalar(e) for e in usadas):
            assert type(y) is float
        else:
            assert type(y) is np.ndarray and y.dtype == np.float64 and y.shape == esperada
        x = entradas["x"] if "x" in texto else 0.0
        referencia = biblioteca_c.con_variables(texto, nombres, x,
                                                [entradas[n] for n in nombres], math=True)
        mismos_bits(np.broadcast_to(y, esperada), referencia.reshape(esperada))
        # The Funcion of the same text and variables, by name and in order.
        f = funcion.compile(texto, math=True, variables=nombres)
        valores = [entradas[n] for n in nombres]
        mismos_bits(f(x, **dict(zip(nombres, valores))), np.asarray(y))
        mismos_bits(f(x, *valores), np.asarray(y))


@pytest.mark.threads
def test_threads_give_the_same_bits_over_a_broadcast_grid():
    x = np.linspace(-5, 5, 701)
    a = np.linspace(0, 2, 601)[:, None]
    b = np.broadcast_to(np.array(1.5), (601, 701))[:, ::-1]
    uno = funcion.evaluate("sin(a*x)+b/(1+x*x)", x=x, a=a, b=b, threads=1)
    assert uno.shape == (601, 701) and uno.flags.c_contiguous
    mismos_bits(funcion.evaluate("sin(a*x)+b/(1+x*x)", x=x, a=a, b=b, threads=2), uno)
    assert np.allclose(uno, np.sin(a * x) + b / (1 + x * x), rtol=1e-14, atol=1e-15)


def test_out_takes_the_broadcast_shape_and_may_be_an_input():
    a = np.arange(6.0).reshape(2, 3)
    b = np.array([1.0, 2.0, 3.0])
    out = np.empty((2, 3))
    assert funcion.evaluate("a*b", a=a, b=b, out=out) is out
    mismos_bits(out, a * b)
    # Written in place, over a strided view, and in Fortran order.
    funcion.evaluate("a+b", a=a, b=b, out=a)
    mismos_bits(a, np.arange(6.0).reshape(2, 3) + b)
    ancha = np.zeros((2, 6))
    funcion.evaluate("a*2", a=np.broadcast_to(b, (2, 3)), out=ancha[:, ::2])
    mismos_bits(ancha, [[2, 0, 4, 0, 6, 0]] * 2)
    fortran = np.asfortranarray(np.empty((2, 3)))
    funcion.evaluate("a-b", a=a, b=b, out=fortran)
    mismos_bits(fortran, a - b)
    for out, error, mensaje in [(np.empty(3), ValueError, r"out has shape \(3,\); the inputs "
                                 r"broadcast to \(2, 3\)"),
                                (np.empty((2, 3), np.float32), TypeError, "float64"),
                                (np.broadcast_to(0.0, (2, 3)), ValueError, "read-only")]:
        with pytest.raises(error, match=mensaje):
            funcion.evaluate("a*b", a=a, b=b, out=out)
    with pytest.raises(ValueError, match=r"cannot be broadcast together: a \(2,\), b \(3,\)"):
        funcion.evaluate("a*b", a=np.ones(2), b=np.ones(3))
    # A list would be copied by asarray, and the values lost with the copy.
    with pytest.raises(TypeError, match="out must be a writable float64 array or buffer, not list"):
        funcion.evaluate("x+1", x=np.arange(3.0), out=[0.0, 0.0, 0.0])


@pytest.mark.parametrize("texto, entradas, posiciones, dados", [
    ("a*x+bc", dict(a=1, x=2), [4], "bc=..."),
    ("a*x+b", dict(a=1, b=2), [2], "x=..."),
    ("sin(q)+x*q-r", dict(x=1), [4, 11], "q=..., r=..."),
    ("2*pi*r", dict(r=1.0), [2], "pi=..."),
], ids=repr)
def test_a_name_without_input_is_a_fault_at_its_place(texto, entradas, posiciones, dados):
    with pytest.raises(funcion.FaultError) as fallo:
        funcion.evaluate(texto, **entradas)
    assert [f.position for f in fallo.value.faults] == posiciones
    informe = str(fallo.value).splitlines()
    assert informe[0] == "Error:Unknow Function" and informe[1] == "f(x)=" + texto
    assert informe[2] == " " * (5 + posiciones[0]) + "^"
    assert dados in fallo.value.hints[-1]
    # The front end's hints come first: the door's word for the extra names.
    assert ("hint: math=True provides pi" in fallo.value.hints) == ("pi" in texto)


def test_names_may_make_their_values_as_they_are_asked_for():
    # A structured array and a mapping that computes each value hand over
    # new objects, which must live as long as the call reads them.
    registro = np.zeros(100000, dtype=[("a", "f8"), ("b", "f8")])
    registro["a"], registro["b"] = 1.0, 2.0
    mismos_bits(funcion.evaluate("a+b", registro), np.full(100000, 3.0))

    class Calculadas(dict):
        def __missing__(self, nombre):
            return np.arange(50000.0) if nombre == "a" else 2.0

    mismos_bits(funcion.evaluate("a*b", Calculadas()), np.arange(50000.0) * 2)


def test_the_cache_tells_constants_apart_by_their_bits():
    assert funcion.evaluate("1/c", constants={"c": 0.0}) == np.inf
    assert funcion.evaluate("1/c", constants={"c": -0.0}) == -np.inf


def test_names_give_the_inputs_that_clash_with_the_keywords():
    assert funcion.evaluate("out*2+threads", {"out": 3.0, "threads": 1}) == 7.0
    assert funcion.evaluate("a+b", {"a": 1.0, "sin": np.sin}, b=2) == 3.0  # unused names ignored
    assert funcion.evaluate("2*pi", math=True) == 2 * np.pi
    assert funcion.evaluate("g*x", constants={"g": 9.81}, x=2.0) == 9.81 * 2
    with pytest.raises(TypeError, match="given twice"):
        funcion.evaluate("a", {"a": 1.0}, a=2.0)
    with pytest.raises(TypeError, match="positional"):
        funcion.evaluate()
    with pytest.raises(funcion.FaultError, match="Missing Operator"):
        funcion.evaluate("2a", a=1.0)


@pytest.mark.threads
def test_the_cache_reads_each_text_once_under_threads():
    funcion.cache_clear()
    x = np.linspace(0, 1, 100)
    esperado = funcion.compile("a*x^2+b", variables=("a", "b"))(x, a=2.0, b=x)
    errores = []

    def trabaja():
        try:
            for _ in range(200):
                mismos_bits(funcion.evaluate("a*x^2+b", x=x, a=2.0, b=x), esperado)
        except AssertionError as e:  # pragma: no cover - shown below
            errores.append(e)

    hilos = [threading.Thread(target=trabaja) for _ in range(8)]
    for hilo in hilos:
        hilo.start()
    for hilo in hilos:
        hilo.join()
    assert not errores
    assert funcion.cache_info() == (1599, 1, 1, 256)
    # What changes the program is another key: the extra names, the constants.
    funcion.evaluate("a*x^2+b", x=x, a=2.0, b=x, math=True)
    funcion.evaluate("a*x^2+b", x=x, a=2.0, constants={"b": 1.0})
    funcion.evaluate("a*x^2+b", x=x, a=2.0, constants={"b": 2.0})
    assert funcion.cache_info().reads == 4
    # At most 256 texts are kept, the oldest going first.
    for i in range(300):
        funcion.evaluate(f"x+{i}", x=1.0)
    assert funcion.cache_info().size == 256
    funcion.evaluate("x+299", x=1.0)
    funcion.evaluate("x+0", x=1.0)
    assert funcion.cache_info().reads == 4 + 300 + 1


def test_every_kind_of_input():
    import array
    esperado = np.array([3.0, 5.0, 7.0])
    for a in ([1, 2, 3], (1.0, 2.0, 3.0), np.array([1, 2, 3], np.int8),
              np.array([1, 2, 3], np.uint64),
              array.array("d", [1, 2, 3]), memoryview(np.array([1.0, 2.0, 3.0])),
              memoryview(np.array([3.0, 2.0, 1.0]))[::-1],
              np.array([1, 2, 3], np.float32), np.array([1.0, 2.0, 3.0]).astype(">f8")):
        mismos_bits(funcion.evaluate("2*a+1", a=a), esperado)
    assert funcion.evaluate("2*a+1", a=np.float32(1.5)) == 4.0
    assert funcion.evaluate("a+b", a=True, b=2) == 3.0
    mismos_bits(funcion.evaluate("a+1", a=np.array([True, False])), [2.0, 1.0])
    y = funcion.evaluate("a+1", a=np.array(2.0))
    assert type(y) is np.ndarray and y.shape == ()
    for malo, error in [("1", TypeError), (np.array([1j]), TypeError), (None, TypeError)]:
        with pytest.raises(error):
            funcion.evaluate("2*a", a=malo)


@pytest.mark.parametrize("paquete", ["pandas", "xarray"])
def test_pandas_and_xarray_inputs_are_taken_as_numpy_asarray_takes_them(paquete):
    modulo = pytest.importorskip(paquete)
    x = np.linspace(-2, 2, 5)
    a = np.array([[0.5], [1.5], [-3.0]])
    if paquete == "pandas":
        xs = modulo.Series(x, index=list("vwxyz"))
        as_ = modulo.DataFrame(a)
    else:
        xs = modulo.DataArray(x, dims=["x"])
        as_ = modulo.DataArray(a, dims=["a", "uno"])
    esperado = funcion.evaluate("a*sin(x)+x", x=x, a=a)
    assert esperado.shape == (3, 5)
    # Through evaluate and a Funcion's call, each input of either kind
    # beside a NumPy array or a scalar.
    f = funcion.compile("a*sin(x)+x", variables=("a",))
    for y in (funcion.evaluate("a*sin(x)+x", x=xs, a=as_), funcion.evaluate(
              "a*sin(x)+x", x=xs, a=a), f(xs, a=as_), f(x, a=as_)):
        assert type(y) is np.ndarray and y.dtype == np.float64
        mismos_bits(y, esperado)
    mismos_bits(f(xs, a=2.0), f(x, a=2.0))
    # Integers, and a reversed view, are converted as NumPy converts them.
    enteros = modulo.Series([1, 2, 3]) if paquete == "pandas" else modulo.DataArray([1, 2, 3])
    mismos_bits(funcion.evaluate("2*a+1", a=enteros), [3.0, 5.0, 7.0])
    mismos_bits(funcion.evaluate("2*a+1", a=enteros[::-1]), [7.0, 5.0, 3.0])


def test_dask_arrays_give_a_dask_array():
    da = pytest.importorskip("dask.array")
    x = np.linspace(-3, 3, 1000)
    a = np.linspace(0, 1, 7)[:, None]
    y = funcion.evaluate("a*sin(x)+1", x=da.from_array(x, chunks=300), a=a)
    assert isinstance(y, da.Array) and y.shape == (7, 1000)
    mismos_bits(y.compute(scheduler="sync"), funcion.evaluate("a*sin(x)+1", x=x, a=a))
    z = funcion.evaluate("a*b", a=da.ones(4, chunks=2), b=3.0)
    mismos_bits(z.compute(scheduler="sync"), np.full(4, 3.0))


def test_a_funcion_of_variables():
    f = funcion.compile("a*x^2+sin(b*x)", variables=("a", "b"))
    assert f.variables == ("a", "b") and funcion.compile("x").variables == ()
    assert repr(f) == "Funcion('a*x^2+sin(b*x)', variables=('a', 'b'))"
    x = np.linspace(-2, 2, 9)
    y = f(x, a=2.0, b=x[:, None])
    assert y.shape == (9, 9)
    assert np.allclose(y, 2 * x**2 + np.sin(x[:, None] * x), rtol=1e-15, atol=1e-15)
    assert f(1.0, b=0.0, a=3.0) == 3.0
    copia = pickle.loads(pickle.dumps(f))
    assert copia == f and copia.variables == ("a", "b")
    for llamada, mensaje in [(lambda: f(x, a=1.0), "'b' has no value"),
                             (lambda: f(x, a=1.0, b=1.0, c=1.0), "'c' is not a variable"),
                             (lambda: f(x, 1.0, a=1.0, b=2.0), "given twice"),
                             (lambda: f(), "positional")]:
        with pytest.raises(TypeError, match=mensaje):
            llamada()
    for metodo, argumentos in [("roots", (-1, 1)), ("interval", (-1, 1)), ("extrema", (-1, 1)),
                               ("pieces", ()), ("plot", ())]:
        with pytest.raises(ValueError, match="f.bind"):
            getattr(f, metodo)(*argumentos)
    with pytest.raises(ValueError, match="f.bind"):
        f.lowlevelcallable
    assert f._repr_svg_() is None
    for variables, error in [("ab", TypeError), (("x",), ValueError), (("sin",), ValueError),
                             (("a", "a"), ValueError), ((1,), TypeError)]:
        with pytest.raises(error):
            funcion.compile("x", variables=variables)


def test_bind_is_a_plain_funcion_of_constants(grafica):
    import subprocess
    f = funcion.compile("a*x^2+sin(b*x)-1", variables=("a", "b"))
    g = f.bind(a=0.5, b=3.0)
    assert g.variables == () and repr(g) == \
        "Funcion('a*x^2+sin(b*x)-1', constants={'a': 0.5, 'b': 3.0})"
    x = np.linspace(-3, 3, 1001)
    mismos_bits(g(x), f(x, a=0.5, b=3.0))
    assert f.bind(a=0.5).variables == ("b",)
    mismos_bits(f.bind(a=0.5).bind(b=3.0)(x), g(x))
    # Everything of x alone works on it: grafica draws the same with --define.
    datos = subprocess.run([grafica, "--data", "--define", "a=0.5", "--define", "b=3", "--",
                            "a*x^2+sin(b*x)-1"], capture_output=True, check=True).stdout.decode()
    xs, ys = g.pieces(trim=False)
    puntos = [tuple(map(float, l.split())) for l in datos.splitlines() if l and l[0] != "#"]
    assert np.array_equal(np.column_stack([xs, ys]), np.array(puntos))
    assert all(abs(g(r)) < 1e-12 for r in g.roots(-3, 3))
    assert g.interval(0, 1)[0] <= g(0.5) <= g.interval(0, 1)[1]
    g.lowlevelcallable  # noqa: B018 - made without error
    for valor in (np.nan, np.inf):
        with pytest.raises(ValueError, match="finite"):
            f.bind(a=valor)
    with pytest.raises(ValueError, match="not a variable"):
        f.bind(c=1.0)


def test_derivative_by_a_variable(grafica):
    import subprocess
    f = funcion.compile("a*x^2+sin(a*x)", variables=("a",))
    por_a = f.derivative("a")
    assert por_a.variables == ("a",)
    x = np.linspace(-2, 2, 41)
    a = 0.75
    assert np.allclose(por_a(x, a=a), x**2 + x * np.cos(a * x), rtol=1e-14, atol=1e-15)
    assert np.allclose(f.derivative()(x, a=a), 2 * a * x + a * np.cos(a * x), rtol=1e-14,
                       atol=1e-15)
    # The derivative's text reads back, and grafica draws it with --define.
    datos = subprocess.run([grafica, "--data", "--define", "a=0.75", "--", por_a.text],
                           capture_output=True, check=True).stdout.decode()
    xs, ys = por_a.bind(a=a).pieces(trim=False)
    puntos = [tuple(map(float, l.split())) for l in datos.splitlines() if l and l[0] != "#"]
    assert np.array_equal(np.column_stack([xs, ys]), np.array(puntos))
    with pytest.raises(ValueError, match="neither x nor a variable"):
        f.derivative("b")


def test_random_texts_of_x_alone_through_evaluate_are_the_funcions():
    from conftest import textos_sanos
    azar = random.Random(5)
    x = np.linspace(-4, 4, 257)
    for texto in textos_sanos(60, 39):
        if azar.random() < 0.5:
            y = funcion.evaluate(texto, x=x)
            mismos_bits(np.broadcast_to(y, x.shape), funcion.compile(texto)(x))


# A process whose thread holds the cache's lock, reading a text (inside a
# constant's __float__, which the reading calls), while another thread
# forks: the child must evaluate a text of its own, though the thread that
# held the lock is not in it. A child stuck on the lock is killed after 10 s.
_FORK_CON_LECTOR = r"""
import os, sys, threading, time, warnings
import funcion

warnings.simplefilter("ignore", DeprecationWarning)  # fork with threads running
dentro = threading.Semaphore(0)
sigue = threading.Semaphore(0)

class Constante:
    def __float__(self):
        dentro.release()
        sigue.acquire()
        return 2.0

lector = threading.Thread(
    target=lambda: funcion.evaluate("c*x", x=1.0, constants={"c": Constante()}))
lector.start()
fallos = 0
while lector.is_alive():
    if not dentro.acquire(timeout=0.05):
        continue
    hijo = os.fork()
    if hijo == 0:
        os._exit(0 if funcion.evaluate("x+41", x=1.0) == 42.0 else 3)
    limite = time.monotonic() + 10
    while (fin := os.waitpid(hijo, os.WNOHANG)) == (0, 0) and time.monotonic() < limite:
        time.sleep(0.01)
    if fin == (0, 0):
        os.kill(hijo, 9)
        os.waitpid(hijo, 0)
    fallos += fin[1] != 0 or fin == (0, 0)
    sigue.release()
lector.join()
sys.exit(1 if fallos else 0)
"""


def test_a_fork_while_another_thread_reads_a_text_leaves_the_child_a_working_cache():
    import subprocess
    import sys
    hecho = subprocess.run([sys.executable, "-c", _FORK_CON_LECTOR], timeout=300,
                           capture_output=True, text=True)
    assert hecho.returncode == 0, hecho.stderr
