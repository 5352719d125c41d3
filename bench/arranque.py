#!/usr/bin/env python3
"""Times a whole consola run (read one line, print the twelve lines) against
a minimal C program that reads the line and prints the same bytes, with
hyperfine in one run; prints both medians and their ratio.

    python3 bench/arranque.py build/consola [expression]
"""
import json
import os
import subprocess
import sys
import tempfile


def main():
    consola = os.path.abspath(sys.argv[1])
    expresion = sys.argv[2] if len(sys.argv) > 2 else "x^2+3*sin(x)"
    with tempfile.TemporaryDirectory() as tmp:
        entrada = os.path.join(tmp, "in.txt")
        with open(entrada, "w") as f:
            f.write(expresion + "\n")
        with open(entrada) as f:
            salida = subprocess.run([consola], stdin=f, capture_output=True, check=True).stdout
        texto = "".join(f"\\x{b:02x}" for b in salida)
        fuente = os.path.join(tmp, "minimo.c")
        with open(fuente, "w") as f:
            f.write("#include <stdio.h>\nint main(void) {\n"
                    f"    static const char t[] = \"{texto}\";\n"
                    "    char l[1100];\n    if (!fgets(l, sizeof l, stdin)) return 1;\n"
                    "    fwrite(t, 1, sizeof t - 1, stdout);\n    return 0;\n}\n")
        minimo = os.path.join(tmp, "minimo")
        subprocess.run(["cc", "-O2", fuente, "-o", minimo], check=True)
        informe = os.path.join(tmp, "h.json")
        subprocess.run(["hyperfine", "--warmup", "100", "--runs", "2000", "--export-json", informe,
                        f"{minimo} < {entrada}", f"{consola} < {entrada}"],
                       check=True, capture_output=True)
        with open(informe) as f:
            resultados = json.load(f)["results"]
    m_minimo = resultados[0]["median"] * 1e6
    m_consola = resultados[1]["median"] * 1e6
    print(f"minimal C program: median {m_minimo:.0f} µs")
    print(f"consola:           median {m_consola:.0f} µs")
    print(f"ratio: {m_consola / m_minimo:.2f}")


if __name__ == "__main__":
    main()
