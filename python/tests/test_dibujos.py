"""Pictures: _repr_svg_, plot and pieces are grafica's own, made in-process."""
import math
import re
import subprocess
import xml.etree.ElementTree as ET

import numpy as np
import pytest

import funcion


def _de_grafica(grafica, texto, *opciones):
    salida = subprocess.run([grafica, *opciones, "--", texto], capture_output=True, check=True)
    return salida.stdout.decode()


# A text, plot()'s options, grafica's options for the same picture.
PICTURES = [
    ("tan(x)", {}, []),
    ("x^2-3", dict(lo=-3, hi=2.5, ymin=-4, ymax=5, size=(400, 300)),
     ["--from", "-3", "--to", "2.5", "--ymin", "-4", "--ymax", "5", "--size", "400x300"]),
    ("exp(x)", dict(log_y=True), ["--log-y"]),
    ("1/x+sqrt(x)", dict(lo=-1e-3, hi=1e-3), ["--from", "-0.001", "--to", "0.001"]),
    ("x^3-3*x", dict(lo=-3, hi=3, points=True), ["--from", "-3", "--to", "3", "--points"]),
    ("sin(x)", dict(points=True, size=(400, 300)), ["--points", "--size", "400x300"]),
]


@pytest.mark.parametrize("texto, opciones, de_grafica", PICTURES, ids=repr)
def test_plot_is_graficas_picture(grafica, texto, opciones, de_grafica):
    imagen = funcion.compile(texto).plot(**opciones)
    assert imagen.svg == _de_grafica(grafica, texto, *de_grafica)
    assert imagen._repr_svg_() == imagen.svg


def test_repr_svg_is_graficas_default_picture(grafica):
    f = funcion.compile("sin(x)/x")
    assert f._repr_svg_() == _de_grafica(grafica, "sin(x)/x")


def test_the_picture_stands_alone_and_saves(tmp_path):
    f = funcion.compile("x^2+3*sin(x)")
    svg = f._repr_svg_()
    raiz = ET.fromstring(svg)
    assert raiz.tag.endswith("svg") and "f(x)=x^2+3*sin(x)" in svg
    imagen = f.plot()
    assert imagen.svg == svg and "Plot" in repr(imagen)
    assert imagen.window[:2] == (-10.0, 10.0) and imagen.window[2] < 0 < 100 < imagen.window[3]
    assert f.plot(ymin=-1, ymax=2).window == (-10.0, 10.0, -1.0, 2.0)
    imagen.save(tmp_path / "f.svg")
    assert (tmp_path / "f.svg").read_text(encoding="utf-8") == svg


@pytest.mark.parametrize("texto, opciones, de_grafica", [
    ("x^3-3*x", dict(lo=-3, hi=3), ["--from", "-3", "--to", "3"]),
    ("tan(x)", dict(lo=-5, hi=5, ymin=-2, ymax=2), ["--from", "-5", "--to", "5", "--ymin", "-2",
                                                    "--ymax", "2"]),
    ("cos(x)+2", dict(log_y=True), ["--log-y"]),
    ("x^2-1", dict(log_y=True), ["--log-y"]),  # a logarithmic axis has no 0: no root
], ids=repr)
def test_plot_lists_the_points_grafica_marks(grafica, texto, opciones, de_grafica):
    f = funcion.compile(texto)
    assert f.plot(**opciones).points == ()
    puntos = f.plot(points=True, **opciones).points
    # grafica --data --points writes "# root x" and "# max x y", "# min x y",
    # "# greatest x y", "# least x y".
    esperados = []
    for linea in _de_grafica(grafica, texto, "--data", "--points", *de_grafica).splitlines():
        campos = linea.split()
        if campos[:2] == ["#", "root"]:
            esperados.append(("root", float(campos[2]), f(float(campos[2]))))
        elif campos[:2] in (["#", "max"], ["#", "min"], ["#", "greatest"], ["#", "least"]):
            esperados.append((campos[1], float(campos[2]), float(campos[3])))
    assert puntos == tuple(esperados)
    assert [x for _, x, _ in puntos] == sorted(x for _, x, _ in puntos)
    marcas = re.compile(r'<(rect|path) class="(root|max|min|greatest|least)"')
    assert not marcas.search(f.plot(**opciones).svg)
    assert len(marcas.findall(f.plot(points=True, **opciones).svg)) == len(puntos)


def _trozos_de_datos(texto):
    """grafica --data's pieces: 'x y' lines, an empty line between pieces."""
    trozos = [[]]
    for linea in texto.splitlines():
        if not linea:
            trozos.append([])
        elif not linea.startswith("#"):
            trozos[-1].append(tuple(float(v) for v in linea.split()))
    return [t for t in trozos if t]


@pytest.mark.parametrize("texto, opciones, de_grafica", [
    ("tan(x)", dict(lo=-5, hi=5), ["--from", "-5", "--to", "5"]),
    ("log(x)", {}, []),
    ("1/(x^2-1)", dict(ymin=-3, ymax=3), ["--ymin", "-3", "--ymax", "3"]),
], ids=repr)
def test_pieces_are_graficas_data(grafica, texto, opciones, de_grafica):
    f = funcion.compile(texto)
    datos = _de_grafica(grafica, texto, "--data", *de_grafica)
    xs, ys = f.pieces(trim=False, **opciones)
    esperado = []
    for trozo in _trozos_de_datos(datos):
        esperado += ([(math.nan, math.nan)] if esperado else []) + trozo
    assert np.array_equal(np.column_stack([xs, ys]), np.array(esperado), equal_nan=True)
    # Trimmed: grafica's window, every run within it, its samples grafica's
    # own in order, and a run that leaves the window ends on its edge.
    piezas = f.pieces(**opciones)
    vista = next(l for l in datos.splitlines() if l.startswith("# view")).split()[2:6]
    assert piezas.window == tuple(float(v) for v in vista)
    x0, x1, y0, y1 = piezas.window
    tx, ty = piezas
    dentro = ~np.isnan(ty)
    assert ((ty[dentro] >= y0) & (ty[dentro] <= y1)).all()
    propios = [(a, b) for a, b in zip(tx[dentro], ty[dentro]) if b not in (y0, y1)]
    todos = {(a, b) for a, b in esperado}
    assert all(p in todos for p in propios) and len(propios) > 0.5 * dentro.sum()
    assert [a for a, _ in propios] == sorted(a for a, _ in propios)


def test_trimmed_pieces_of_tan_fit_a_matplotlib_axis():
    piezas = funcion.compile("tan(x)").pieces(-5, 5)
    x, y = piezas
    assert np.nanmax(np.abs(y)) == piezas.window[3] < 20  # no climb of 1e12 to flatten it
    assert np.isnan(x).sum() == 4 and piezas.holes.shape == (0, 2) and not piezas.log_y
    assert np.nanmax(np.abs(funcion.compile("tan(x)").pieces(-5, 5, trim=False)[1])) > 1e12


def test_tan_has_no_segment_across_a_pole():
    xs, ys = funcion.compile("tan(x)").pieces(-5, 5, trim=False)
    assert type(xs) is np.ndarray and xs.dtype == ys.dtype == np.float64
    assert xs.shape == ys.shape and xs.flags.writeable
    cortes = np.isnan(xs)
    assert np.array_equal(cortes, np.isnan(ys))
    assert cortes.sum() == 4  # the poles -3pi/2, -pi/2, pi/2 and 3pi/2
    # Between two points of one piece there is no pole (pi/2 + k pi).
    vuelta = np.floor((xs - np.pi / 2) / np.pi)
    juntos = ~cortes[:-1] & ~cortes[1:]
    assert (vuelta[:-1][juntos] == vuelta[1:][juntos]).all()
    assert np.nanmax(np.abs(ys)) > 1e3  # the pieces climb toward each pole


@pytest.mark.parametrize("opciones, error, mensaje", [
    (dict(lo=1, hi=1), ValueError, "lo must be below hi"),
    (dict(lo=2, hi=1), ValueError, "lo must be below hi"),
    (dict(lo=math.nan), ValueError, "lo and hi must be numbers"),
    (dict(hi=math.nan), ValueError, "lo and hi must be numbers"),
    (dict(ymin=math.nan, ymax=1), ValueError, "ymin and ymax must be numbers"),
    (dict(lo=-1e308, hi=1e308), ValueError, "too wide"),
    (dict(ymin=1), ValueError, "go together"),
    (dict(ymin=1, ymax=1), ValueError, "below ymax"),
    (dict(ymin=0, ymax=1, log_y=True), ValueError, "above 0"),
    (dict(ymin=-1e308, ymax=1e308), ValueError, "too tall"),
    (dict(ymin="0", ymax=1), TypeError, ""),
    (dict(lo="0"), TypeError, ""),
], ids=repr)
@pytest.mark.parametrize("como", ["pieces", "plot"])
def test_bad_options_raise_as_grafica_refuses_them(como, opciones, error, mensaje):
    with pytest.raises(error, match=mensaje):
        getattr(funcion.compile("x"), como)(**opciones)


@pytest.mark.parametrize("tamano", [(199, 150), (200, 149), (200, 150), (20000, 20000),
                                    (20001, 300), (300, 20001), (0, 0), (-200, 150)], ids=repr)
def test_sizes_are_checked_by_graficas_rule(grafica, tamano):
    f = funcion.compile("x")
    acepta = subprocess.run([grafica, "--size", "%dx%d" % tamano, "-o", "/dev/null", "--", "x"],
                            capture_output=True).returncode == 0
    if acepta:
        assert f'width="{tamano[0]}"' in f.plot(size=tamano).svg
    else:
        with pytest.raises(ValueError, match="as grafica's --size"):
            f.plot(size=tamano)


@pytest.mark.parametrize("tamano", [(400,), "400x300", (400.0, 300)], ids=repr)
def test_a_size_is_a_pair_of_ints(tamano):
    with pytest.raises(TypeError):
        funcion.compile("x").plot(size=tamano)


def test_a_constant_must_be_finite_as_graficas_define(grafica):
    for valor in ("nan", "inf", "-inf"):
        salida = subprocess.run([grafica, "--define", f"g={valor}", "--data", "--", "g*x"],
                                capture_output=True)
        assert salida.returncode == 2 and b"finite number" in salida.stderr
        with pytest.raises(ValueError, match="'g' takes a finite number"):
            funcion.compile("g*x", constants={"g": float(valor)})
        with pytest.raises(ValueError, match="finite number"):
            funcion.compile("g*x", constants={"g": 1.0}).with_constants(g=float(valor))


def test_plot_into_matplotlib_axes(tmp_path):
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.collections import PolyCollection

    figura, ejes = plt.subplots(1, 3, figsize=(12, 3.5))
    tan = funcion.compile("tan(x)")
    assert tan.plot(-5, 5, ax=ejes[0], points=True) is ejes[0]
    assert ejes[0].get_ylim() == tan.pieces(-5, 5).window[2:]
    assert ejes[0].get_xlim() == (-5.0, 5.0)
    linea = ejes[0].lines[0]
    mismos = np.array_equal(linea.get_xydata(), np.column_stack(tan.pieces(-5, 5)), equal_nan=True)
    assert mismos and len(ejes[0].texts) == len(tan.plot(-5, 5, points=True).points) == 3
    # A hole as an open circle, bands as fill_between, a logarithmic axis.
    funcion.compile("sin(x)/x").plot(ax=ejes[1])
    assert [l.get_markerfacecolor() for l in ejes[1].lines[1:]] == ["white"]
    piezas = funcion.compile("sin(1/x)").pieces(-1e-3, 1e-3)
    funcion.compile("sin(1/x)").plot(-1e-3, 1e-3, ax=ejes[2])
    bandas = [c for c in ejes[2].collections if isinstance(c, PolyCollection)]
    assert len(bandas) == len(piezas.bands) > 0
    figura.tight_layout()
    figura.savefig(tmp_path / "ejes.png", dpi=60)
    plt.close(figura)
    imagen = plt.imread(tmp_path / "ejes.png")
    # Drawn: grafica's blue is there, on a white ground.
    azul = np.all(np.abs(imagen[..., :3] - np.array([0x1F, 0x5F, 0xBF]) / 255) < 0.05, axis=-1)
    assert azul.sum() > 500
    assert isinstance(tan.plot(-5, 5), funcion.Plot)
