#!/usr/bin/python3
"""Writes tabla_seno.cpp: sin and cos of j/64 for j in [-51, 51], each as a
double and the rest of its value (the two words' sum is within 2^-106 of
the real value), in rows of sin, cos and then in rows of cos, -sin; and
sin and cos of j/32 for j in [0, 32) so, by columns; and pi/2 in three
words for the reduction of sin and cos.
Run from anywhere: /usr/bin/python3 src/genera_tabla_seno.py
"""
import os

import mpmath

mpmath.mp.prec = 300


def palabras(v, bits=53):
    """v as a double rounded to `bits` significant bits, and the rest."""
    if v == 0:
        return 0.0, mpmath.mpf(0)
    e = int(mpmath.floor(mpmath.log(abs(v), 2)))
    escala = mpmath.mpf(2) ** (bits - 1 - e)
    alto = mpmath.nint(v * escala) / escala
    return float(alto), v - alto


def hexa(v):
    return float(v).hex()


def main():
    filas = []
    for impar in (False, True):
        for j in range(-51, 52):
            c = mpmath.mpf(j) / 64
            fila = []
            valores = (mpmath.cos(c), -mpmath.sin(c)) if impar else (mpmath.sin(c), mpmath.cos(c))
            for v in valores:
                alto, resto = palabras(v)
                fila += [alto, float(resto)]
            filas.append((j, "cos, -sin" if impar else "sin, cos", fila))
    # The form of eight lanes: sin and cos of j/32 for j in [0, 32), by
    # columns (sin, its rest, cos, its rest), each column four registers.
    columnas = [[], [], [], []]
    for j in range(32):
        c = mpmath.mpf(j) / 32
        alto_s, resto_s = palabras(mpmath.sin(c))
        alto_c, resto_c = palabras(mpmath.cos(c))
        for columna, v in zip(columnas, (alto_s, float(resto_s), alto_c, float(resto_c))):
            columna.append(v)
    medio_pi = mpmath.pi / 2
    p1, resto = palabras(medio_pi, 33)
    p2, resto = palabras(resto, 33)
    p3 = float(resto)
    lineas = [
        "// Written by genera_tabla_seno.py: do not edit.",
        "// Compiled with the forms, for the processors they run on.",
        '#include "seno_avx2.h"',
        "",
        "#if defined(__x86_64__) && defined(__AVX2__) && defined(__FMA__)",
        "",
        "namespace funcion_interno {",
        "",
                "alignas(32) const double tabla_seno[8 * 103] = {",
        "    // clang-format off",
    ]
    for j, que, fila in filas:
        lineas.append("    " + ", ".join(hexa(v) for v in fila) + ",  // %s, j = %d" % (que, j))
    lineas += [
        "    // clang-format on",
        "};",
        "",
        "alignas(64) const double tabla_seno_32[4 * 32] = {",
        "    // clang-format off",
    ]
    for nombre, columna in zip(("sin", "rest", "cos", "rest"), columnas):
        lineas.append("    // %s(j/32)" % nombre if nombre != "rest" else "    // its rest")
        for i in range(0, 32, 4):
            lineas.append("    " + ", ".join(hexa(v) for v in columna[i:i + 4]) + ",")
    lineas += [
        "    // clang-format on",
        "};",
        "",
        "const double medio_pi_en_tres[3] = {%s, %s," % (hexa(p1), hexa(p2)),
        "                                    %s};" % hexa(p3),
        "",
        "}  // namespace funcion_interno",
        "",
        "#endif",
        "",
    ]
    destino = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tabla_seno.cpp")
    with open(destino, "w", encoding="utf-8") as salida:
        salida.write("\n".join(lineas))


if __name__ == "__main__":
    main()
