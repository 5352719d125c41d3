from typing import Any, Optional, Union, overload

import numpy as np
import numpy.typing as npt

from ._errores import Fault

_Escalar = Union[int, float, bool, np.bool_, np.integer[Any], np.floating[Any]]

class Funcion:
    """A compiled, sound expression in x."""

    def __new__(
        cls, text: Union[str, bytes], /, constants: Optional[dict[str, float]] = ...,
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

def compile(
    text: Union[str, bytes], /, constants: Optional[dict[str, float]] = ...,
    math: bool = ...
) -> Funcion:
    """Compiles an expression in x; raises FaultError for a faulty text."""

def check(
    text: Union[str, bytes], /, constants: Optional[dict[str, float]] = ...,
    math: bool = ...
) -> list[Fault]:
    """The faults of an expression in x; empty when it is sound."""
