from typing import Any, Literal, Optional, Union, overload

import numpy as np
import numpy.typing as npt

from ._analisis import Decoration, Extremum, Root
from ._dibujo import Plot
from ._errores import Fault
from ._integral import Integral

_Escalar = Union[int, float, bool, np.bool_, np.integer[Any], np.floating[Any]]
_Texto = Union[str, bytes, bytearray, memoryview]

class Funcion:
    """A compiled, sound expression in x."""

    def __new__(
        cls, text: _Texto, /, constants: Optional[dict[str, float]] = ...,
        math: bool = ...
    ) -> "Funcion": ...
    @property
    def text(self) -> str:
        """The text the Funcion was compiled from."""
    @overload
    def __call__(self, x: _Escalar, *, out: None = ..., threads: Optional[int] = ...) -> float: ...
    @overload
    def __call__(
        self, x: npt.ArrayLike, *, out: Optional[npt.NDArray[np.float64]] = ...,
        threads: Optional[int] = ...
    ) -> npt.NDArray[np.float64]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...
    def __reduce__(
        self,
    ) -> tuple[type["Funcion"], tuple[str, Optional[dict[str, float]], bool]]: ...
    def with_constants(self, **values: float) -> "Funcion":
        """The same text and extra names, with these constants' values."""
    def pieces(
        self, lo: float = ..., hi: float = ..., *, ymin: Optional[float] = ...,
        ymax: Optional[float] = ..., log_y: bool = ...
    ) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]:
        """grafica's points over [lo, hi] as (x, y), NaN between pieces."""
    def plot(
        self, lo: float = ..., hi: float = ..., *, ymin: Optional[float] = ...,
        ymax: Optional[float] = ..., log_y: bool = ..., size: tuple[int, int] = ...,
        points: bool = ...
    ) -> Plot:
        """grafica's picture over [lo, hi]."""
    def _repr_svg_(self) -> str: ...
    def derivative(self) -> "Funcion":
        """The derivative, built symbolically, as a Funcion of the same names."""
    def interval(self, lo: float, hi: float) -> tuple[float, float, Decoration]:
        """An enclosure of every value over [lo, hi], and its decoration."""
    @overload
    def roots(
        self, lo: float, hi: float, *, all: Literal[False] = ...
    ) -> npt.NDArray[np.float64]: ...
    @overload
    def roots(self, lo: float, hi: float, *, all: Literal[True]) -> list[Root]: ...
    def extrema(
        self, lo: float, hi: float, tolerance: float = ...
    ) -> tuple[Extremum, Extremum]:
        """The least and greatest values over [lo, hi], each proven."""
    def integral(self, lo: float, hi: float, tolerance: float = ...) -> Integral:
        """The integral from lo to hi, proven: [lo, hi] of the result holds it."""
    def __str__(self) -> str:
        """The text of the tree, as the module writes it."""
    @property
    def lowlevelcallable(self) -> Any:
        """A scipy.LowLevelCallable, double (double, void *), of f."""

def compile(
    text: _Texto, /, constants: Optional[dict[str, float]] = ...,
    math: bool = ...
) -> Funcion:
    """Compiles an expression in x; raises FaultError for a faulty text."""

def check(
    text: _Texto, /, constants: Optional[dict[str, float]] = ...,
    math: bool = ...
) -> list[Fault]:
    """The faults of an expression in x; empty when it is sound."""
