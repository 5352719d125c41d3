from typing import Any, Literal, Mapping, Optional, Sequence, Union, overload

import numpy as np
import numpy.typing as npt

from ._analisis import Decoration, Extremum, Root
from ._dibujo import Pieces, Plot
from ._errores import Fault
from ._otras_entradas import CacheInfo
from ._integral import Integral

_Escalar = Union[int, float, bool, np.bool_, np.integer[Any], np.floating[Any]]
_Texto = Union[str, bytes, bytearray, memoryview]

class Funcion:
    """A compiled, sound expression in x."""

    def __new__(
        cls, text: _Texto, /, constants: Optional[dict[str, float]] = ...,
        math: bool = ..., variables: Optional[Sequence[str]] = ...
    ) -> "Funcion": ...
    @property
    def variables(self) -> tuple[str, ...]:
        """The names of the variables besides x, in order."""
    @property
    def text(self) -> str:
        """The text the Funcion was compiled from."""
    @overload
    def __call__(self, x: _Escalar, *values: _Escalar, out: None = ...,
                 threads: Optional[int] = ..., **variables: _Escalar) -> float: ...
    @overload
    def __call__(
        self, x: npt.ArrayLike, *values: npt.ArrayLike,
        out: Optional[npt.NDArray[np.float64]] = ..., threads: Optional[int] = ...,
        **variables: npt.ArrayLike
    ) -> npt.NDArray[np.float64]: ...
    def __eq__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...
    def __reduce__(
        self,
    ) -> tuple[type["Funcion"], tuple[str, Optional[dict[str, float]], bool, tuple[str, ...]]]: ...
    def with_constants(self, **values: float) -> "Funcion":
        """The same text and extra names, with these constants' values."""
    def bind(self, **values: float) -> "Funcion":
        """The same text with these variables as constants."""
    def pieces(
        self, lo: float = ..., hi: float = ..., *, ymin: Optional[float] = ...,
        ymax: Optional[float] = ..., log_y: bool = ..., trim: bool = ...
    ) -> Pieces:
        """grafica's points over [lo, hi] as (x, y), NaN between runs."""
    @overload
    def plot(
        self, lo: float = ..., hi: float = ..., *, ymin: Optional[float] = ...,
        ymax: Optional[float] = ..., log_y: bool = ..., size: tuple[int, int] = ...,
        points: bool = ..., ax: None = ...
    ) -> Plot:
        """grafica's picture over [lo, hi]; with ax, drawn into it and ax returned."""
    @overload
    def plot(
        self, lo: float = ..., hi: float = ..., *, ymin: Optional[float] = ...,
        ymax: Optional[float] = ..., log_y: bool = ..., size: tuple[int, int] = ...,
        points: bool = ..., ax: Any
    ) -> Any: ...
    def _repr_svg_(self) -> Optional[str]: ...
    def derivative(self, name: str = ...) -> "Funcion":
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
    math: bool = ..., variables: Optional[Sequence[str]] = ...
) -> Funcion:
    """Compiles an expression in x; raises FaultError for a faulty text."""

def check(
    text: _Texto, /, constants: Optional[dict[str, float]] = ...,
    math: bool = ..., variables: Optional[Sequence[str]] = ...
) -> list[Fault]:
    """The faults of an expression in x; empty when it is sound."""

@overload
def evaluate(
    text: _Texto, names: Optional[Mapping[str, Any]] = ..., /, *, out: None = ...,
    math: bool = ..., constants: Optional[dict[str, float]] = ...,
    threads: Optional[int] = ..., **inputs: _Escalar
) -> float: ...
@overload
def evaluate(
    text: _Texto, names: Optional[Mapping[str, Any]] = ..., /, *,
    out: Optional[npt.NDArray[np.float64]] = ..., math: bool = ...,
    constants: Optional[dict[str, float]] = ..., threads: Optional[int] = ...,
    **inputs: npt.ArrayLike
) -> npt.NDArray[np.float64]: ...
def cache_info() -> CacheInfo: ...
def cache_clear() -> None: ...
