#!/usr/bin/env python3
"""Times grafica against gnuplot drawing the same plots as SVG pictures of
800x500 on [-10, 10], with hyperfine, the two side by side for each
expression; prints a Markdown table of medians and their ratio.

    python3 bench/grafica.py build/grafica [runs]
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


def main():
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
