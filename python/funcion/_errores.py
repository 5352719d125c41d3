"""The faults of a text and the exception that carries them."""
from typing import List, NamedTuple, Sequence, Union


class Fault(NamedTuple):
    """One fault that the check found in a text.

    message: one of "Bad Tree", "Missing Operator", "Missing Second
    Operator", "Missing First Operator", "Unknow Function", "Missing
    Argument".
    position: the byte offset of the offending token in the text's UTF-8
    (for "Bad Tree", the end of the text).
    """

    message: str
    position: int


class FaultError(ValueError):
    """A text that the check finds faulty; raised by funcion.compile.

    Attributes:
        text: the text, as given (str or bytes).
        faults: every Fault, in the order the check met them.
        hints: plain-language hints for common mistakes ("hint: ..."), each
            a line; often empty.

    str() is the console program's report, three lines a fault (the
    message, the text, a caret under the fault), then the hints; for an
    ASCII text, print() of the exception writes exactly what the console
    writes. The report is made to be read: bytes that are not UTF-8 show
    as U+FFFD, and the caret stands under the offending character, where
    the console counts bytes (a Fault's position stays the byte offset).
    """

    text: Union[str, bytes]
    faults: List[Fault]
    hints: List[str]

    def __init__(self, text: Union[str, bytes], faults: Sequence[Fault], report: str,
                 hints: Sequence[str] = ()) -> None:
        super().__init__(text, list(faults), report, list(hints))
        self.text = text
        self.faults = list(faults)
        self.hints = list(hints)
        self._report = report

    def __str__(self) -> str:
        return "\n".join([self._report, *self.hints])
