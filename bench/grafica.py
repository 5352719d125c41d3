#!/usr/bin/env python3
"""Times grafica against gnuplot drawing the same plots as SVG pictures of
800x500 on [-10, 10], with hyperfine, the two side by side for each
expression; prints a Markdown table of medians and their ratio.

    python3 bench/grafica.py build/grafica [runs]

With --hard, times grafica alone (or two builds of it side by side) on the
hardest plots found: functions defined at isolated points only, values near
the largest double, tiny and far intervals, the largest pictures and data;
prints the median and the slowest run of each.

    python3 bench/grafica.py --hard build/grafica [OTHER/grafica] [runs]
"""
import json
import os
import subprocess
import sys
import tempfile

EXPRESSIONS = ["tan(x)", "1/x", "log(x)", "sqrt(4-x*x)", "(x*x-1)/(x-1)", "1/(1+exp(1/x))",
               "x*sin(1/x)", "sin(1/x)", "x^2+3*sin(x)", "exp(x)"]


def quote(text):
    return "'" + text.replace("'", "'\\''") + "'"


# The hardest plots found by the property test, the fuzz target and a
# search over random expressions, intervals and sizes. With two builds, the
# last column is the second's median over the first's.
HARD = [
    "--from -10 --to -9.99999995 --size=3000x2000 'cos(x^x)'",
    "--from -10 --to -9.999 --size=200x150 'tanh(x^x)'",
    "--from 3 --to 3.000000000001 --data '(-2)^x-x'",
    "--from -10 --to -9.99999995 --size=200x150 '(-log((x^x)))'",
    "--from -5e-08 --to 0.00099995 --size=3000x2000 '(-1e300)/x'",
    "--from -1.382332687261606e-13 --to 3.8260836983256676e-13 --size=20000x20000 'x^x'",
    "--from -1e4 --to 1e4 --size=20000x20000 '1/sin(x)'",
    "--from -1e4 --to 1e4 --size=20000x20000 '(-1)^x'",
    "--from -1e5 --to 1e5 --size=20000x20000 '(-2)^x'",
    "--from -1e3 --to 1e3 --data 'log(sin(x))'",
    "--data 'sin(1e5*x)'",
    "--size=20000x20000 'sin(1e5*x)'",
    "--from 8.4e-301 --to 2.2e-300 'sin(1/x)'",
    "--log-y --size=200x150 'exp(x)'",
    # Features between the samples, which the columns' enclosures find: needles,
    # a well, a spike on a curve, tall finite peaks, a cusp, a continuous step,
    # peaks narrower than the doubles (bands), and the points of interest.
    "'exp(-1e8*(x-0.3)^2)'",
    "--from -1 --to 1 '1-exp(-1e9*(x-0.1)^2)'",
    "'sin(x)+5*exp(-1e6*(x+7.77)^2)'",
    "'1/(1+1e10*(x-1.234567)^2)'",
    "'1/((x-2)^2+1e-12)'",
    "'abs(x-0.123456789)^0.1'",
    "'tanh(1e300*x)'",
    "'1/(1+1e300*sin(1e3*x)^2)'",
    "'x^2*exp(x)'",
    "--points 'sin(x)+5*exp(-1e6*(x+7.77)^2)'",
]


def hard(programs, runs):
    names = " | ".join(f"{p}: median ms, slowest ms" for p in programs)
    ratio = " | median ratio |" if len(programs) == 2 else " |"
    print(f"| plot | {names}{ratio}")
    print("|---|" + "---|" * (len(programs) + (len(programs) == 2)))
    with tempfile.TemporaryDirectory() as tmp:
        for case in HARD:
            commands = [f"{os.path.abspath(p)} -o {tmp}/a.out {case}" for p in programs]
            out = os.path.join(tmp, "t.json")
            subprocess.run(["hyperfine", "-N", "--warmup", "2", "--runs", runs,
                            "--export-json", out] + commands, check=True, capture_output=True)
            with open(out) as f:
                results = json.load(f)["results"]
            cells = " | ".join(f"{r['median'] * 1000:.1f}, {r['max'] * 1000:.1f}" for r in results)
            if len(results) == 2:
                cells += f" | {results[1]['median'] / results[0]['median']:.2f}"
            print(f"| `{case}` | {cells} |")


def main():
    if sys.argv[1] == "--hard":
        programs = [a for a in sys.argv[2:] if not a.isdigit()]
        runs = next((a for a in sys.argv[2:] if a.isdigit()), "20")
        hard(programs, runs)
        return
    grafica = os.path.abspath(sys.argv[1])
    runs = sys.argv[2] if len(sys.argv) > 2 else "50"
    print("| expression | grafica ms | gnuplot ms | grafica/gnuplot |")
    print("|---|---|---|---|")
    with tempfile.TemporaryDirectory() as tmp:
        for e in EXPRESSIONS:
            ours = f"{grafica} -o {tmp}/a.svg {quote(e)}"
            # gnuplot writes x^2 as x**2.
            script = (f"set terminal svg size 800,500; set output '{tmp}/b.svg'; "
                      f"plot [-10:10] {e.replace('^', '**')}")
            theirs = f"gnuplot -e {quote(script)}"
            out = os.path.join(tmp, "t.json")
            subprocess.run(["hyperfine", "-N", "--warmup", "3", "--runs", runs,
                            "--export-json", out, ours, theirs],
                           check=True, capture_output=True)
            with open(out) as f:
                results = json.load(f)["results"]
            a, b = (r["median"] * 1000 for r in results)
            print(f"| `{e}` | {a:.2f} | {b:.2f} | {a / b:.2f} |")


if __name__ == "__main__":
    main()
