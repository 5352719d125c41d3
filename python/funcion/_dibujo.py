"""grafica's picture, as Funcion.plot returns it."""


class Plot:
    """An SVG picture of a Funcion, as grafica draws it.

    svg: the SVG document (a str). A notebook shows the picture itself
    (_repr_svg_); save(path) writes it to a file.
    """

    __slots__ = ("svg",)

    def __init__(self, svg: str) -> None:
        self.svg = svg

    def _repr_svg_(self) -> str:
        return self.svg

    def save(self, path) -> None:
        """Writes the SVG document to path (a str or os.PathLike), in UTF-8."""
        with open(path, "w", encoding="utf-8") as fichero:
            fichero.write(self.svg)

    def __repr__(self) -> str:
        return f"<funcion.Plot: SVG of {len(self.svg)} characters>"
