"""What Funcion.interval, Funcion.roots and Funcion.extrema give besides numbers."""
import enum
from typing import NamedTuple


class Decoration(enum.IntEnum):
    """What an enclosure promises about f on the whole interval, the
    weakest first, as in IEEE 1788: compare them (d >= Decoration.DEF)."""

    EMPTY = 0  # defined nowhere: the enclosure's ends are NaN
    TRV = 1    # nothing beyond containment
    DEF = 2    # defined at every point
    DAC = 3    # defined and continuous at every point
    COM = 4    # defined and continuous, and the enclosure's ends finite


class Extremum(NamedTuple):
    """One side of Funcion.extrema: [lo, hi] holds the least (or greatest)
    value of f over the interval, the real function's and the computed
    one's, and x is a point of the interval whose value f(x) lies in
    [lo, hi]. All three are NaN where f is defined nowhere."""

    lo: float
    hi: float
    x: float


class Root(NamedTuple):
    """An interval of Funcion.roots(..., all=True): lo <= hi.

    unique: True when it is proven to hold exactly one zero (and is as
    narrow as the error bounds allow, at most 2**-40 * max(1, |zero|) wide);
    False where a bounded amount of work did not resolve it.
    """

    lo: float
    hi: float
    unique: bool
