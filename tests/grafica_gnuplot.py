#!/usr/bin/env python3
"""grafica --gnuplot: the script plots exactly the points of --data in its
window, and Debian's gnuplot runs it to a picture without an error.

    grafica_gnuplot.py GRAFICA GNUPLOT WORKDIR
"""
import os
import subprocess
import sys

CASES = [
    ["--from", "-5", "--to", "5", "tan(x)"],
    ["--from", "0", "--to", "2", "(x*x-1)/(x-1)"],
    ["--from", "-2", "--to", "2", "sqrt(x*x*(x-1))"],
    ["--log-y", "exp(x)"],
    ["sqrt(-1-x*x)"],
    ["--", 'x+0*sin(x)'],
    ["--from", "0", "--to", "0.02", "1/(1+1e300*sin(1e3*x)^2)"],
    ["--points", "--from", "-2", "--to", "2", "x^3-2*x"],
]


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    assert done.returncode == 0, (command, done.returncode, done.stderr)
    return done.stdout


def data_of(text):
    """The window, the holes, the isolated points, the bands, the pieces and
    the x of the points of interest of --data."""
    view, holes, points, bands, interest, pieces = None, [], [], [], [], [[]]
    for line in text.splitlines():
        if line.startswith("# view "):
            view = line.split()[2:6]
        elif line.startswith(("# root ", "# max ", "# min ", "# greatest ", "# least ")):
            interest.append(line.split()[2])
        elif line.startswith("# band "):
            x0, x1, y0, y1 = (float(v) for v in line.split()[2:6])
            bands.append((x0, x1, y0, y1))
        elif line.startswith("# hole "):
            holes.append(line[len("# hole "):])
        elif line.startswith("# point "):
            points.append(line[len("# point "):])
        elif line == "":
            pieces.append([])
        else:
            pieces[-1].append(line)
    return view, holes, points, bands, [p for p in pieces if p], interest


def script_of(text):
    """The same read back from the script: its ranges and its data blocks."""
    blocks, current, ranges = {}, None, {}
    for line in text.splitlines():
        if current is not None:
            if line == "EOD":
                current = None
            else:
                blocks[current].append(line)
        elif line.endswith(" << EOD"):
            current = line.split()[0]
            blocks[current] = []
        elif line.startswith("set xrange [") or line.startswith("set yrange ["):
            ranges[line[4]] = line[line.index("[") + 1:line.index("]")].split(":")
    pieces, piece = [], []
    for line in blocks["$curva"]:
        if line == "":
            pieces.append(piece)
            piece = []
        else:
            piece.append(line)
    pieces.append(piece)
    view = ranges["x"] + ranges["y"]
    # The bands as boxes: centre and half sizes.
    bands = []
    for line in blocks["$bandas"]:
        x, y, dx, dy = (float(v) for v in line.split())
        bands.append((x - dx, x + dx, y - dy, y + dy))
    interest = [line.split()[0] for line in blocks["$notables"]]
    return (view, blocks["$huecos"], blocks["$aislados"], bands, [p for p in pieces if p],
            interest)


def main():
    grafica, gnuplot, workdir = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(workdir, exist_ok=True)
    for i, case in enumerate(CASES):
        data = data_of(run([grafica, "--data"] + case))
        script = run([grafica, "--gnuplot"] + case)
        got = script_of(script)
        assert got[:3] == data[:3] and got[4:] == data[4:], case
        assert len(got[3]) == len(data[3]), case
        for a, b in zip(got[3], data[3]):
            assert all(abs(u - v) <= 1e-9 * max(1, abs(v)) for u, v in zip(a, b)), case
        picture = os.path.join(workdir, "gnuplot_%d.svg" % i)
        done = subprocess.run([gnuplot, "-e", "set terminal svg; set output '%s'" % picture, "-"],
                              input=script, capture_output=True, text=True)
        assert done.returncode == 0 and done.stderr == "", (case, done.returncode, done.stderr)
        assert os.path.getsize(picture) > 1000, case
        print("%-40s %d pieces, %d holes, %d points: gnuplot drew %s"
              % (" ".join(case), len(data[4]), len(data[1]), len(data[2]), picture))
    # Several functions: each block of the data is the script's $curvaN,
    # and gnuplot draws them, their crossings and labels, without a word.
    several = ["--points", "sin(x)", "cos(x)", "x/5"]
    data = run([grafica, "--data"] + several)
    script = run([grafica, "--gnuplot"] + several)
    blocks = [b.split("\n", 1)[1] for b in data.split("# function ")[1:]]
    for n, block in enumerate(blocks, 1):
        points = "\n".join(l for l in block.splitlines() if not l.startswith("#")).strip("\n")
        start = script.index("$curva%d << EOD\n" % n) + len("$curva%d << EOD\n" % n)
        assert script[start:script.index("EOD\n", start)].strip("\n") == points, n
    picture = os.path.join(workdir, "gnuplot_several.svg")
    done = subprocess.run([gnuplot, "-e", "set terminal svg; set output '%s'" % picture, "-"],
                          input=script, capture_output=True, text=True)
    assert done.returncode == 0 and done.stderr == "", (done.returncode, done.stderr)
    print("%-40s %d blocks: gnuplot drew %s" % (" ".join(several), len(blocks), picture))


if __name__ == "__main__":
    main()
