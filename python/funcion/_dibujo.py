"""grafica's picture, as Funcion.plot returns it."""
from typing import Tuple


class Plot:
    """An SVG picture of a Funcion, as grafica draws it.

    svg: the SVG document (a str). A notebook shows the picture itself
    (_repr_svg_); save(path) writes it to a file.
    window: (x0, x1, y0, y1), the part of the plane drawn: the y interval
    grafica chose from the values, or the one asked for. With matplotlib,
    plt.ylim(f.plot(lo, hi).window[2:]) frames f.pieces(lo, hi) the same
    way, where the pieces climb toward a pole far beyond it.
    """

    __slots__ = ("svg", "window")

    def __init__(self, svg: str, window: Tuple[float, float, float, float]) -> None:
        self.svg = svg
        self.window = window

    def _repr_svg_(self) -> str:
        return self.svg

    def save(self, path) -> None:
        """Writes the SVG document to path (a str or os.PathLike), in UTF-8."""
        with open(path, "w", encoding="utf-8") as fichero:
            fichero.write(self.svg)

    def __repr__(self) -> str:
        return f"<funcion.Plot: SVG of {len(self.svg)} characters>"
