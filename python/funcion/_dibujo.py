"""grafica's picture, as Funcion.plot returns it."""
from typing import Tuple

_Punto = Tuple[str, float, float]


class Plot:
    """An SVG picture of a Funcion, as grafica draws it.

    svg: the SVG document (a str). A notebook shows the picture itself
    (_repr_svg_); save(path) writes it to a file.
    window: (x0, x1, y0, y1), the part of the plane drawn: the y interval
    grafica chose from the values, or the one asked for. With matplotlib,
    plt.ylim(f.plot(lo, hi).window[2:]) frames f.pieces(lo, hi) the same
    way, where the pieces climb toward a pole far beyond it.
    points: the points of interest that plot(points=True) marks, the proven
    roots, maxima and minima in the window, in increasing x, each as
    (kind, x, y) with kind "root", "max" or "min"; x is the midpoint of the
    proven interval and y f's value there. Among them, "greatest" and
    "least": the global extremes over the window's interval of x, where f
    is bounded and not flat (function_extrema's proven values; x where the
    value is taken). Empty without points=True; when the window holds more
    roots and local extrema than grafica lists, only the global extremes.
    """

    __slots__ = ("svg", "window", "points")

    def __init__(self, svg: str, window: Tuple[float, float, float, float],
                 points: Tuple[_Punto, ...] = ()) -> None:
        self.svg = svg
        self.window = window
        self.points = points

    def _repr_svg_(self) -> str:
        return self.svg

    def save(self, path) -> None:
        """Writes the SVG document to path (a str or os.PathLike), in UTF-8."""
        with open(path, "w", encoding="utf-8") as fichero:
            fichero.write(self.svg)

    def __repr__(self) -> str:
        return f"<funcion.Plot: SVG of {len(self.svg)} characters>"
