#!/usr/bin/env python3
"""grafica's SVG pictures: well-formed for xmllint, rendered by librsvg's
rsvg-convert, and the rendered image shows the curve (pixels of its colour)
inside the frame, not an empty picture; in the hard cases, the texts as
rendered lie inside the picture and apart from each other.

    grafica_svg.py GRAFICA WORKDIR
"""
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

CURVE = (0x1F, 0x5F, 0xBF)


def png_pixels(path):
    """Width, height and rows of RGBA tuples of an 8-bit RGBA or RGB PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, (depth, colour)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def check(grafica, workdir, expression, size, minimum):
    name = os.path.join(workdir, "plot_%d" % abs(hash((expression, size))))
    run = subprocess.run([grafica, "--size", size, "-o", name + ".svg", expression],
                         capture_output=True, text=True)
    assert run.returncode == 0, (expression, run.returncode, run.stderr)
    subprocess.run(["xmllint", "--noout", name + ".svg"], check=True)
    subprocess.run(["rsvg-convert", name + ".svg", "-o", name + ".png"], check=True)
    width, height, channels, rows = png_pixels(name + ".png")
    w, h = map(int, size.split("x"))
    assert (width, height) == (w, h), (width, height)
    curve = dark = 0
    for y in range(height):
        row = rows[y]
        for x in range(width):
            r, g, b = row[x * channels:x * channels + 3]
            if abs(r - CURVE[0]) < 40 and abs(g - CURVE[1]) < 40 and abs(b - CURVE[2]) < 40:
                curve += 1
                # The curve stays inside the frame: 64 px on the left, 20 on
                # the right, 36 above and below.
                assert 63 <= x <= w - 19 and 35 <= y <= h - 35, (expression, x, y)
            elif r + g + b < 200:
                dark += 1
    assert curve >= minimum, (expression, curve)
    assert dark > 100, (expression, dark)  # frame, ticks, labels, title
    print("%-16s %s: %d curve pixels, %d dark pixels" % (expression, size, curve, dark))


# Hard cases, rendered and kept in the work folder under their names for a
# person to look at: poles, holes, isolated points, offsets, tiny and wide
# intervals, a logarithmic axis, a long title, a small picture.
HARD = [
    ("tan", ["--from", "-5", "--to", "5", "tan(x)"]),
    ("area", ["--from", "-0.5", "--to", "1.5", "--area", "0", "1", "exp(-x^2)"]),
    ("inversa", ["--from", "-5", "--to", "5", "1/x"]),
    ("hueco", ["--from", "-1", "--to", "3", "(x*x-1)/(x-1)"]),
    ("aislado", ["--from", "-2", "--to", "2", "sqrt(x*x*(x-1))"]),
    ("desplazado", ["--from", "1000", "--to", "1000.001", "x^2"]),
    ("diminuto", ["--from", "1", "--to", "1.000000000001", "x"]),
    ("ancho", ["--from", "0", "--to", "1234567", "x"]),
    ("exponencial_log", ["--log-y", "exp(x)"]),
    ("oscila", ["--from", "-1", "--to", "1", "sin(1/x)"]),
    ("semicirculo", ["--from", "-3", "--to", "3", "sqrt(4-x*x)"]),
    ("titulo_largo", ["sin(x)+cos(x)+tan(x)+sinh(x/10)+cosh(x/10)+tanh(x)+exp(x/10)+log(abs(x))"
                      "+sqrt(abs(x))+log10(abs(x)+1)+abs(x)"]),
    ("pequena", ["--size", "200x150", "--from", "-1e300", "--to", "1e300", "x"]),
]


SVG = "{http://www.w3.org/2000/svg}"
# A colour for each text, a step of 51 apart in some channel from any other.
PALETTE = [(r, g, b) for r in range(0, 256, 51) for g in range(0, 256, 51)
           for b in range(0, 256, 51)]


def text_boxes(svg, workdir, name):
    """The picture's texts alone, each in a colour of its own, rendered: the
    picture's size, each text and the box of its ink (None when it left
    none), and the number of pixels where two texts' ink met. grafica lays
    its labels out by widths estimated from the font size; this is what the
    renderer's font makes of them."""
    ET.register_namespace("", SVG[1:-1])
    tree = ET.parse(svg)
    # The font whose widths grafica's layout estimates, whatever the
    # machine's sans-serif is.
    tree.getroot().set("font-family", "DejaVu Sans")
    textos = []
    for parent in tree.getroot().iter():
        if parent.tag in (SVG + "defs", SVG + "clipPath"):
            continue
        for child in list(parent):
            if child.tag == SVG + "text":
                child.set("fill", "#%02x%02x%02x" % PALETTE[len(textos)])
                child.set("stroke", "none")  # a halo is not the text
                textos.append("".join(child.itertext()))
            elif child.tag not in (SVG + "g", SVG + "defs", SVG + "title"):
                parent.remove(child)
    assert 0 < len(textos) <= len(PALETTE), (name, len(textos))
    solo = os.path.join(workdir, name + "_texts.svg")
    tree.write(solo, encoding="UTF-8", xml_declaration=True)
    subprocess.run(["rsvg-convert", solo, "-o", solo[:-4] + ".png"], check=True)
    width, height, channels, rows = png_pixels(solo[:-4] + ".png")
    assert channels == 4, name
    boxes = [None] * len(textos)
    mezclas = 0
    for y in range(height):
        row = rows[y]
        for x in range(width):
            r, g, b, a = row[4 * x:4 * x + 4]
            if a < 160:
                continue  # the faint edge of a glyph: its colour is rounded away
            distancia, i = min((abs(r - p[0]) + abs(g - p[1]) + abs(b - p[2]), k)
                               for k, p in enumerate(PALETTE[:len(textos)]))
            if distancia > 30:
                mezclas += 1
                continue
            x0, y0, x1, y1 = boxes[i] or (x, y, x, y)
            boxes[i] = (min(x0, x), min(y0, y), max(x1, x), max(y1, y))
    return width, height, list(zip(textos, boxes)), mezclas


def check_texts(svg, workdir, name):
    """Every text of the picture is drawn, none touches the picture's edge
    (where it would be cut), and no two meet."""
    width, height, cajas, mezclas = text_boxes(svg, workdir, name)
    assert mezclas == 0, (name, "texts drawn over each other", mezclas)
    for texto, caja in cajas:
        assert caja is not None, (name, texto, "drawn nowhere")
        x0, y0, x1, y1 = caja
        assert x0 >= 1 and y0 >= 1 and x1 <= width - 2 and y1 <= height - 2, (name, texto, caja)
    for i, (texto, caja) in enumerate(cajas):
        for otro, otra in cajas[i + 1:]:
            apart = (caja[2] < otra[0] or otra[2] < caja[0] or caja[3] < otra[1]
                     or otra[3] < caja[1])
            assert apart, (name, texto, caja, otro, otra)
    return len(cajas)


def render_hard(grafica, workdir):
    textos = 0
    for name, arguments in HARD:
        svg = os.path.join(workdir, name + ".svg")
        run = subprocess.run([grafica, "-o", svg] + arguments, capture_output=True, text=True)
        assert run.returncode == 0, (name, run.returncode, run.stderr)
        subprocess.run(["xmllint", "--noout", svg], check=True)
        subprocess.run(["rsvg-convert", svg, "-o", os.path.join(workdir, name + ".png")],
                       check=True)
        textos += check_texts(svg, workdir, name)
    print("%d hard cases rendered in %s; their %d texts inside the picture and apart"
          % (len(HARD), workdir, textos))


def main():
    grafica, workdir = sys.argv[1], sys.argv[2]
    os.makedirs(workdir, exist_ok=True)
    render_hard(grafica, workdir)
    check(grafica, workdir, "tan(x)", "800x500", 1500)
    check(grafica, workdir, "sqrt(4-x*x)", "640x400", 500)
    check(grafica, workdir, "sin(1/x)", "400x300", 500)
    check(grafica, workdir, "x^2+3*sin(x)", "800x500", 800)


if __name__ == "__main__":
    main()
