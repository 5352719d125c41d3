#!/usr/bin/env python3
"""Plants small faults in grafica, consola and the module one at a time, and
runs the whole test suite against each: every fault must make a test fail.

    /usr/bin/python3 tests/planta_fallos.py [WORKDIR [WORD]]
    /usr/bin/python3 tests/planta_fallos.py --texts

The tracked files are copied into WORKDIR (a new temporary folder by
default) and built there once; each fault replaces one exact text in one
file of the copy, rebuilds, runs ctest, and puts the file back. Prints the
tests that caught each fault, and exits 1 if any went unnoticed. With WORD,
only the faults whose description it matches (a regular expression) are planted. With --texts, it
only checks that each fault's text is still in its file once (CI runs
this, so that a change to the code shows here and not at the next
planting).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

D = "dibujo/"  # the plot engine
G = "programs/grafica/"  # grafica's options
M = "src/"  # the module

# (name, file, exact text, its replacement)
FAULTS = [
    ("the picture upside down: y from the bottom edge", D + "trazo.h",
     "(h1 - altura(y, ventana.log_y)) / (h1 - h0)", "(altura(y, ventana.log_y) - h0) / (h1 - h0)"),
    ("braille dots upside down in each cell", D + "terminal.cpp",
     "kPuntoBraille[cx % 2][cy % 4]", "kPuntoBraille[cx % 2][3 - cy % 4]"),
    ("the tick at the upper end dropped", D + "ejes.cpp",
     "(primero + j) * paso <= hasta + holgura", "(primero + j) * paso < hasta - holgura"),
    ("the tick step a decade too coarse", D + "ejes.cpp",
     "return redondo * potencia;", "return redondo * potencia * 10;"),
    ("integer labels with a decimal: 2.0", D + "ejes.cpp",
     "const int decimales = std::max(0, potencia - decada_paso);",
     "const int decimales = std::max(1, potencia - decada_paso);"),
    ("the 5 % margin removed", D + "ventana.cpp",
     "constexpr double kMargen = 0.05;", "constexpr double kMargen = 0;"),
    ("the second window pass removed", D + "muestreo.cpp",
     "if (!peticion.y_fija && !curva.agotada) {", "if (false) {"),
    ("the flat curve's half-height lost", D + "ventana.cpp",
     "const double medio = std::max(1.0, std::fabs(centro) * 0.1);",
     "const double medio = std::fabs(centro) * 0.1;"),
    ("isolated points never drawn in the picture", D + "svg.cpp",
     'circulos(curva.aislados, color);', ""),
    ("isolated points never drawn in the text plot", D + "terminal.cpp",
     "lienzo.punto(x + dx, y + dy);", ""),
    ("removable points never confirmed", D + "trozos.cpp",
     "(alto - bajo) * v.pixeles <= kToleranciaHueco", "(alto - bajo) * v.pixeles < 0"),
    ("domain ends found to 2^-10 of the range only", D + "muestreo.cpp",
     "constexpr double kAnchoMinimo = 0x1p-40;", "constexpr double kAnchoMinimo = 0x1p-10;"),
    ("chords judged 20 times too loosely", D + "pasadas.cpp",
     "* v.pixeles > kTolerancia;", "* v.pixeles > 20 * kTolerancia;"),
    ("the cut of a rising segment not ordered", D + "trazo.cpp",
     "    if (ta > tb) {\n        std::swap(ta, tb);\n    }\n", ""),
    ("the y axis line not drawn", D + "svg.cpp",
     "if (v.x0 < 0 && v.x1 > 0) {", "if (v.x0 < 0 && v.x1 < 0) {"),
    ("data with 6 digits", D + "datos.cpp",
     'std::fprintf(salida, "%.17g %.17g\\n", p.x, p.y);\n        }\n    }\n}',
     'std::fprintf(salida, "%g %g\\n", p.x, p.y);\n        }\n    }\n}'),
    ("label widths estimated 40 % short", D + "ejes.cpp",
     "    return em * tamano;", "    return em * tamano * 0.6;"),
    ("the terminal title one column too wide", D + "terminal.cpp",
     "linea.resize(static_cast<std::size_t>(libres - 3));",
     "linea.resize(static_cast<std::size_t>(libres - 2));"),
    ("--output=F writes a file named =F", G + "opciones.cpp",
     'std::strlen("--output=")', 'std::strlen("--output")'),
    ("a lone --ymax accepted", G + "opciones.cpp",
     "if (o.con_ymin != o.con_ymax) {", "if (o.con_ymin && !o.con_ymax) {"),
    ("--size 800x500junk accepted", G + "opciones.cpp",
     "lado(p, kMinAlto, h) && *p == '\\0'", "lado(p, kMinAlto, h)"),
    ("--from 1abc accepted", G + "opciones.cpp",
     "fin == texto.c_str() || *fin != '\\0'", "fin == texto.c_str()"),
    ("a tab in the title replaced by U+FFFD", D + "svg.cpp",
     "if (c < 0x20 && c != '\\t') {", "if (c < 0x20) {"),
    ("consola's prompt not flushed before the line is read", "programs/consola/consola.cpp",
     "    salida_escrita();  // the prompt shows before the program waits\n", ""),
    ("consola --help succeeds on a full output", "programs/consola/consola.cpp",
     "std::exit(salida_escrita() ? 0 : 1); }", "salida_escrita();\n    std::exit(0);\n}"),
    # The module's rounding, decorations, buffers and reading.
    ("the side of an overflow swapped", M + "redondeo_dirigido.h",
     "return {r, r > 0 ? -1 : 1};", "return {r, r > 0 ? 1 : -1};"),
    ("the side of an underflowing product swapped", M + "redondeo_dirigido.h",
     "return {p, (a > 0) == (b > 0) ? 1 : -1};", "return {p, (a > 0) == (b > 0) ? -1 : 1};"),
    ("corners that round alike not told apart", M + "intervalo.cpp",
     "if (v < v_lo || (v == v_lo &&", "if (v < v_lo || (false &&"),
    ("a negative even power across its pole decorated DAC", M + "intervalo_potencia.cpp",
     "r = crea(baja(pa < pb ? pa : pb, e.pasos), inf, FUNCION_TRV, false);",
     "r = crea(baja(pa < pb ? pa : pb, e.pasos), inf, FUNCION_DAC, false);"),
    ("roots: no buffer with room claimed accepted", M + "raices.cpp",
     "(roots == nullptr && capacity > 0)) {", "false) {"),
    ("roots: one slot past those found written", M + "raices.cpp",
     "for (std::size_t i = 0; i < n && i < capacity; ++i) {",
     "for (std::size_t i = 0; i <= n && i < capacity; ++i) {"),
    ("long decimals: the zeros after the point not counted", M + "lector.cpp",
     "        } else if (fraccion) {\n            --orden;\n        }", "        }"),
    ("the decimal comma before the last digit missed", "frente/pistas.cpp",
     "i + 1 < texto.size(); ++i) {\n        if (texto[i] == ','",
     "i + 2 < texto.size(); ++i) {\n        if (texto[i] == ','"),
]


def run(command, cwd, **kwargs):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, **kwargs)


def main():
    fuente = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    perdidos = []
    for nombre, fichero, viejo, _ in FAULTS:
        with open(os.path.join(fuente, fichero)) as f:
            if f.read().count(viejo) != 1:
                perdidos.append(f"{nombre}: the text is not in {fichero} once")
    if perdidos or sys.argv[1:] == ["--texts"]:
        print("\n".join(perdidos) or f"all {len(FAULTS)} texts in place")
        return 1 if perdidos else 0
    obra = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix="planta_")
    ficheros = run(["git", "ls-files", "-z"], fuente, check=True).stdout.split("\0")
    for f in filter(None, ficheros):
        os.makedirs(os.path.join(obra, os.path.dirname(f)), exist_ok=True)
        shutil.copy2(os.path.join(fuente, f), os.path.join(obra, f))
    build = os.path.join(obra, "build")
    run(["cmake", "-S", obra, "-B", build], obra, check=True)
    construye = ["cmake", "--build", build, "-j2"]
    run(construye, obra, check=True)
    ctest = ["ctest", "--test-dir", build, "-j2", "--timeout", "120"]
    assert run(ctest, obra).returncode == 0, "the suite fails without any fault"
    palabra = sys.argv[2] if len(sys.argv) > 2 else ""
    elegidos = [f for f in FAULTS if re.search(palabra, f[0])]
    sueltos = []
    for nombre, fichero, viejo, nuevo in elegidos:
        ruta = os.path.join(obra, fichero)
        with open(ruta) as f:
            original = f.read()
        try:
            with open(ruta, "w") as f:
                f.write(original.replace(viejo, nuevo))
            hecho = run(construye, obra)
            if hecho.returncode != 0:
                print(f"BUILD FAILS  {nombre}\n{hecho.stdout[-2000:]}{hecho.stderr[-2000:]}")
                sueltos.append(nombre)
                continue
            salida = run(ctest, obra).stdout
            # The tests that did not pass; those skipped (the list that
            # follows "did not run") are no catch.
            fallidos = sorted(set(re.findall(r"^\s*\d+ - (\S+) \((?!Skipped)", salida, re.M)))
            if fallidos:
                print(f"caught       {nombre}: {', '.join(fallidos)}")
            else:
                print(f"UNNOTICED    {nombre}")
                sueltos.append(nombre)
        finally:
            with open(ruta, "w") as f:
                f.write(original)
    run(construye, obra)
    print(f"{len(elegidos) - len(sueltos)} of {len(elegidos)} faults caught")
    return 1 if sueltos else 0


if __name__ == "__main__":
    sys.exit(main())
