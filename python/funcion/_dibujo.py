"""grafica's picture, as Funcion.plot returns it, its pieces as
Funcion.pieces returns them, and the same drawn into a matplotlib Axes."""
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


class Pieces(tuple):
    """What Funcion.pieces returns: (x, y) as grafica draws f, unpacked as
    x, y = f.pieces(lo, hi), so plt.plot(*f.pieces(lo, hi)) draws it.

    x, y: float64 arrays of the runs of points, a NaN between two runs
    (matplotlib's break in a line): the curve breaks at poles, jumps and
    where f is undefined. With trim (the default) each run is cut where it
    leaves the window, at the point where it crosses the window's edge;
    trim=False gives every sample, as grafica --data writes them.
    window: (x0, x1, y0, y1), the window grafica chooses (or the one asked
    for): plt.ylim(p.window[2:]) frames the pieces as grafica does.
    log_y: whether the y axis is logarithmic.
    holes: (n, 2) array of the removable points (undefined, the curve
    passing through), drawn as open circles.
    isolated: (n, 2) array of the points where f is defined alone.
    bands: (n, 2, 2) array of [[x0, x1], [y0, y1]] boxes where f lies
    somewhere and the samples could not tell where.
    """

    def __new__(cls, x, y, window, holes, isolated, bands, log_y=False):
        piezas = super().__new__(cls, (x, y))
        piezas.window = window
        piezas.holes = holes
        piezas.isolated = isolated
        piezas.bands = bands.reshape(-1, 2, 2)
        piezas.log_y = log_y
        return piezas

    @property
    def x(self):
        return self[0]

    @property
    def y(self):
        return self[1]

    def __repr__(self) -> str:
        return (f"<funcion.Pieces: {self[0].size} points, window={self.window}, "
                f"{len(self.holes)} holes, {len(self.bands)} bands>")


# grafica's colours.
_AZUL = "#1f5fbf"
_ROJO = "#c0392b"


def dibuja_en(ax, piezas, puntos, texto):
    """Funcion.plot(ax=ax): the pieces, bands, holes, lone points and
    points of interest drawn into the matplotlib Axes ax, framed by the
    window; returns ax."""
    x0, x1, y0, y1 = piezas.window
    for (bx0, bx1), (by0, by1) in piezas.bands:
        ax.fill_between([bx0, bx1], [by0, by0], [by1, by1], color=_AZUL, alpha=0.3, linewidth=0)
    ax.plot(piezas.x, piezas.y, color=_AZUL, linewidth=1.5)
    if len(piezas.isolated):
        ax.plot(piezas.isolated[:, 0], piezas.isolated[:, 1], "o", color=_AZUL, markersize=3)
    if len(piezas.holes):
        ax.plot(piezas.holes[:, 0], piezas.holes[:, 1], "o", markerfacecolor="white",
                markeredgecolor=_AZUL, markersize=6)
    for clase, x, y in puntos:
        ax.plot([x], [y], "o", color=_ROJO, markersize=5)
        etiqueta = f"{clase} {x:.4g}" if clase == "root" else f"{clase} ({x:.4g}, {y:.4g})"
        ax.annotate(etiqueta, (x, y), textcoords="offset points", xytext=(0, 7), ha="center",
                    fontsize=8)
    if piezas.log_y:
        ax.set_yscale("log")
    ax.set_xlim(x0, x1)
    ax.set_ylim(y0, y1)
    ax.grid(True, alpha=0.4)
    ax.set_title(f"f(x)={texto}")
    return ax
