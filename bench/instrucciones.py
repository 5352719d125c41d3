#!/usr/bin/env python3
"""The cost of the proofs in point values, counted in instructions.

For each tree of the public set: the instructions of one enclosure over
[x, x + 1e-3] (function_calculate_interval), of function_roots on
[-10, 10] per root found (per call where none is) and of function_extrema
on [-10, 10] at 1e-12, over those of one point value of the same tree, as
valgrind's cachegrind counts them. Counts do not move with the machine's
load, as times do.

    bench/instrucciones.py BUILD     (BUILD: a tree with bench/instrucciones)
"""
import re
import subprocess
import sys


def instrucciones(programa, *argumentos):
    salida = subprocess.run(
        ["valgrind", "--tool=cachegrind", "--cache-sim=no",
         "--cachegrind-out-file=/dev/null", programa, *argumentos],
        capture_output=True, text=True, check=True)
    return int(re.search(r"I\s+refs:\s+([\d,]+)", salida.stderr)[1].replace(",", ""))


def main():
    programa = sys.argv[1] + "/bench/instrucciones"
    fuente = open(sys.path[0] + "/expresiones.cpp").read()
    casos = re.findall(r'EXPRESION\(\s*"(e\d\d)",\s*"([^"]*)"', fuente)
    print("| id | enclosure points | roots found | points per root | extrema points |")
    print("|---|---|---|---|---|")
    for ident, texto in casos:
        base = instrucciones(programa, "p", texto, "0")
        punto = (instrucciones(programa, "p", texto, "20000") - base) / 20000
        encierro = (instrucciones(programa, "i", texto, "20000") - base) / 20000
        raices = (instrucciones(programa, "r", texto, "3") - base) / 3
        extremos = (instrucciones(programa, "e", texto, "2") - base) / 2
        halladas = int(subprocess.run([programa, "r", texto, "1"], capture_output=True,
                                      text=True, check=True).stdout.split()[0])
        print(f"| {ident} | {encierro / punto:.2f} | {halladas} "
              f"| {raices / punto / max(halladas, 1):.0f} "
              f"| {extremos / punto:.0f} |")


if __name__ == "__main__":
    main()
