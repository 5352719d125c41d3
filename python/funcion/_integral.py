"""What Funcion.integral gives: a proven enclosure of an integral."""
import math

from ._analisis import Decoration


class Integral:
    """The integral of f over [a, b], proven: the real integral lies in
    [lo, hi]. decoration is a Decoration: COM for a continuous f, DEF
    across a step, TRV (with lo = -inf and hi = inf) where f is undefined,
    unbounded or not proven bounded somewhere. value, and float() of it,
    is the midpoint; proven says whether the ends are finite."""

    __slots__ = ("lo", "hi", "decoration")

    def __init__(self, lo, hi, decoration):
        self.lo = float(lo)
        self.hi = float(hi)
        self.decoration = Decoration(decoration)

    @property
    def proven(self):
        return math.isfinite(self.lo) and math.isfinite(self.hi) and \
            self.decoration >= Decoration.DEF

    @property
    def value(self):
        # Halves first: the sum of two large ends could overflow.
        return self.lo / 2 + self.hi / 2 if self.proven else math.nan

    def __float__(self):
        return self.value

    def __eq__(self, other):
        if not isinstance(other, Integral):
            return NotImplemented
        return (self.lo, self.hi, self.decoration) == (other.lo, other.hi, other.decoration)

    def __hash__(self):
        return hash((self.lo, self.hi, self.decoration))

    def __reduce__(self):
        return (Integral, (self.lo, self.hi, int(self.decoration)))

    def __repr__(self):
        if not self.proven:
            return f"Integral(not proven: [{self.lo!r}, {self.hi!r}], {self.decoration.name})"
        radio = (self.hi - self.lo) / 2
        return f"Integral({self.value:#.16g} ± {radio:.2g}, proven)"
