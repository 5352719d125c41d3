"""Real functions of one variable, typed as text, evaluated exactly over NumPy arrays.

A text such as "x^2+3*sin(x)" is read in a small closed language (numbers,
x, + - * / ^, parentheses, sqrt abs log log10 exp sin cos tan sinh cosh
tanh): it cannot run code, every fault is reported with its position, and
its values are the C library's, bit for bit.

    >>> import funcion, numpy as np
    >>> f = funcion.compile("x^2+3*sin(x)")
    >>> f(2.0)
    6.727892280477045
    >>> f(np.array([0.0, 1.0]))
    array([0.        , 3.52441295])
    >>> funcion.check("2x")
    [Fault(message='Missing Operator', position=1)]

compile(text, constants=None, math=False) -> Funcion; raises FaultError
    for a faulty text. constants names numbers the text may use
    ({"g": 9.81}); math=True adds asin acos atan asinh acosh atanh cbrt
    floor ceil round trunc erf erfc log2 exp2 expm1 log1p, of two
    arguments min max atan2 hypot fmod, where(c, a, b), pi and e.
    variables=("a", "b") names inputs given at each call, f(x, a=..., b=...),
    broadcast together by NumPy's rules.
check(text, constants=None, math=False) -> list of Fault; empty for a
    sound text.
evaluate(text, names=None, /, *, out=None, math=False, constants=None,
    threads=None, **inputs): numexpr's evaluate, exactly: every free name
    of the text is an input, the inputs broadcast by NumPy's rules, the
    text read once (a cache of the last 256 texts: cache_info(),
    cache_clear()); masked arrays give masked results, Dask arrays Dask
    arrays.
Funcion: call it on a scalar (a float comes back) or on anything
    array-like (a float64 ndarray of the same shape comes back); out= and
    threads= as its own help says. Immutable, shareable by threads,
    picklable, usable with dask.array.map_blocks; f.with_constants(g=1.62)
    compiles it again with other values; f.bind(a=2.0) makes variables
    constants; f.variables names them.
    f.plot(lo, hi, ...) is grafica's picture (a Plot; a notebook shows it,
    and shows f itself over [-10, 10]); f.plot(lo, hi, ax=ax) draws it
    into a matplotlib Axes; f.pieces(lo, hi) its points as (x, y) arrays
    cut to grafica's window (.window), NaN between runs:
    plt.plot(*f.pieces(-5, 5)).
    f.lowlevelcallable hands f to SciPy at C speed:
    scipy.integrate.quad(f.lowlevelcallable, a, b).
    f.derivative() is f' as a Funcion (f.derivative("a") by a variable);
    f.interval(lo, hi) encloses every value over [lo, hi], with a
    Decoration; f.roots(lo, hi) the proven zeros; f.extrema(lo, hi)
    the proven least and greatest values; str(f) the text of f's tree.
    f.integral(lo, hi, tolerance=1e-10) is the integral, proven: a
    funcion.Integral, whose [lo, hi] holds it and whose float() is its
    midpoint.
"""
from ._analisis import Decoration, Extremum, Root
from ._dibujo import Pieces, Plot
from ._errores import Fault, FaultError
from ._otras_entradas import CacheInfo
from ._funcion import Funcion, cache_clear, cache_info, check, compile, evaluate
from ._integral import Integral

# Named where users find them, in help, reprs and pickles.
for _clase in (CacheInfo, Decoration, Extremum, Fault, FaultError, Integral, Pieces, Plot, Root):
    _clase.__module__ = __name__
del _clase

__all__ = ["CacheInfo", "Decoration", "Extremum", "Fault", "FaultError", "Funcion", "Integral",
           "Pieces", "Plot", "Root",
           "cache_clear", "cache_info", "check", "compile", "evaluate"]
__version__ = "1.0.0"
