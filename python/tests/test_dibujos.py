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
    xs, ys = funcion.compile(texto).pieces(**opciones)
    trozos = _trozos_de_datos(_de_grafica(grafica, texto, "--data", *de_grafica))
    esperado = []
    for trozo in trozos:
        esperado += ([(math.nan, math.nan)] if esperado else []) + trozo
    assert np.array_equal(np.column_stack([xs, ys]), np.array(esperado), equal_nan=True)


def test_tan_has_no_segment_across_a_pole():
    xs, ys = funcion.compile("tan(x)").pieces(-5, 5)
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
    (dict(lo=math.nan), ValueError, "lo must be below hi"),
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


@pytest.mark.parametrize("tamano, error", [
    ((84, 300), ValueError), ((85, 300), None), ((400, 72), ValueError), ((20001, 300), ValueError),
    ((400,), TypeError), ("400x300", TypeError), ((400.0, 300), TypeError),
], ids=repr)
def test_the_size_leaves_room_for_the_plot(tamano, error):
    f = funcion.compile("x")
    if error is None:
        assert 'width="85"' in f.plot(size=tamano).svg
    else:
        with pytest.raises(error):
            f.plot(size=tamano)
