#!/usr/bin/env python3
"""Plants small faults in grafica, consola and the module one at a time, and
runs the whole test suite against each: every fault must make a test fail.

    /usr/bin/python3 tests/planta_fallos.py [WORKDIR [WORD]]
    /usr/bin/python3 tests/planta_fallos.py --web [WORD]
    /usr/bin/python3 tests/planta_fallos.py --texts

The tracked files are copied into WORKDIR (a new temporary folder by
default) and built there once; each fault replaces one exact text in one
file of the copy, rebuilds, runs ctest, and puts the file back. Prints the
tests that caught each fault, and exits 1 if any went unnoticed. With WORD,
only the faults whose description it matches (a regular expression) are planted. With --texts, it
only checks that each fault's text is still in its file once (CI runs
this, so that a change to the code shows here and not at the next
planting).

With --web, the faults are the page's (web/*.js): each is planted in a
copy of web/, the copy's modules are bundled by esbuild into a copy of the
built page (build-web/pagina, or FUNCION_PAGINA), and the page's browser
tests, `node --test web/pruebas/`, run against it (with FUNCION_CONSOLA,
as they do, or build/consola). The page and consola must be built first;
only the bundle changes, so a fault takes one run of those tests.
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
     "lado(p, h) && *p == '\\0'", "lado(p, h)"),
    ("--from 1abc accepted", G + "opciones.cpp",
     "fin == texto.c_str() || *fin != '\\0'", "fin == texto.c_str()"),
    ("a tab in the title replaced by U+FFFD", D + "svg.cpp",
     "if (c < 0x20 && c != '\\t') {", "if (c < 0x20) {"),
    ("consola's prompt not flushed before the line is read", "programs/consola/consola.cpp",
     "    salida_escrita();  // the prompt shows before the program waits\n", ""),
    ("consola --help succeeds on a full output", "programs/consola/consola.cpp",
     "std::exit(salida_escrita() ? 0 : 1); }", "salida_escrita();\n    std::exit(0);\n}"),
    ("points of interest: exactly the cap refused", D + "notables.cpp",
     "if (notables.size() > kMaxNotables) {\n        return {};",
     "if (notables.size() >= kMaxNotables) {\n        return {};"),
    ("points of interest: a root on the window's lower edge dropped", D + "notables.cpp",
     "if (!ventana.log_y && ventana.y0 <= 0 && 0 <= ventana.y1) {",
     "if (!ventana.log_y && ventana.y0 < 0 && 0 <= ventana.y1) {"),
    ("the window's bulk from the 4 % quantiles", D + "ventana.cpp",
     "const std::size_t k05 = (n - 1) * 5 / 100;", "const std::size_t k05 = (n - 1) * 4 / 100;"),
    ("marks on the picture's right edge dropped", D + "trazo.cpp",
     "q.x <= escala.ancho + margen", "q.x < escala.ancho"),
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
    ("roots: no buffer with room claimed accepted", M + "intervalo.h",
     "(salida == nullptr && capacidad > 0)) {", "(salida == nullptr && capacidad > 1000000)) {"),
    ("roots: one slot past those found written", M + "raices.cpp",
     "for (std::size_t i = 0; i < n && i < capacity; ++i) {",
     "for (std::size_t i = 0; i <= n && i < capacity; ++i) {"),
    ("long decimals: the zeros after the point not counted", M + "lector.cpp",
     "        } else if (fraccion) {\n            --orden;\n        }", "        }"),
    ("the decimal comma before the last digit missed", "frente/pistas.cpp",
     "i + 1 < texto.size(); ++i) {\n        if (texto[i] == ','",
     "i + 2 < texto.size(); ++i) {\n        if (texto[i] == ','"),
]

W = "web/"  # the page

# The page's faults, as above.
WEB_FAULTS = [
    ("the readout reads points outside the plot box", W + "lectura.js",
     "      if (!(py >= arriba && py <= arriba + h)) continue;\n", ""),
    ("fault marks: no step over a character outside the BMP", W + "texto.js",
     "      if (c >= 0x10000) ++i;\n", ""),
    ("byte offsets: a character outside the BMP counted as two", W + "texto.js",
     "    i += c >= 0x10000 ? 2 : 1;", "    i += 1;"),
    ("the = key zooms out", W + "gestos.js",
     "'=': () => acerca(0.5),", "'=': () => acerca(2),"),
    ("the _ key zooms in", W + "gestos.js",
     "'_': () => acerca(2),", "'_': () => acerca(0.5),"),
    ("the up arrow pans down", W + "gestos.js",
     "ArrowUp: () => desplaza(0, 0.1),", "ArrowUp: () => desplaza(0, -0.1),"),
    ("the wheel zooms about the middle, not the pointer", W + "gestos.js",
     "acerca(factor, xEnLamina(sx), yEnLamina(sy));", "acerca(factor);"),
    ("the points of interest of the text before kept", W + "notables.js",
     "  estado.notables = [];\n  callaDescripcion();", "  callaDescripcion();"),
    ("the summary counts a fault's place in UTF-16 units", W + "texto.js",
     "at character ${[...texto.slice(0, indiceDeByte(texto, posicion))].length + 1}",
     "at character ${indiceDeByte(texto, posicion) + 1}"),
    ("a fault at the end of the text not marked", W + "texto.js",
     "  if (en.has(texto.length)) {", "  if (false) {"),
    ("the interval does not read a Unicode minus", W + "texto.js",
     "const t = texto.trim().replace(/\\u2212/g, '-');", "const t = texto.trim();"),
    ("the address keeps a Unicode minus", W + "direccion.js",
     "const ascii = (campo) => campo.value.trim().replace(/\\u2212/g, '-');",
     "const ascii = (campo) => campo.value.trim();"),
    ("the address's points=0 not read", W + "direccion.js",
     "campoPuntos.checked = v.points !== '0';", "campoPuntos.checked = true;"),
    ("the address loses log y", W + "direccion.js",
     "(campoLogy.checked ? '&logy=1' : '') +", "'' +"),
    ("a hidden row shown again by the address", W + "direccion.js",
     "f.visible.checked = !ocultas.includes(f.nombre);", "f.visible.checked = true;"),
    ("the plot's data lose their last point", W + "modulo.js",
     "puntos: modulo.HEAPF64.slice(p / 8, p / 8 + 2 * n),", "puntos: modulo.HEAPF64.slice(p / 8, p / 8 + 2 * n - 2),"),
    ("several functions' window: the highest bottom, not the lowest", W + "lamina.js",
     "y0 = Math.min(y0, f.autoY[0]);", "y0 = Math.max(y0, f.autoY[0]);"),
    ("the third function's curve not drawn", W + "lamina.js",
     "estado.svg = svgDe(datos.map(([f]) => f), false);",
     "estado.svg = svgDe(datos.slice(0, 2).map(([f]) => f), false);"),
    ("the plot shown keeps the light theme's colours", W + "lamina.js",
     "if (i >= 0) e.style[a] = `var(--curva-${i})`;", "if (i > 0) e.style[a] = `var(--curva-${i})`;"),
    ("the audio trace on the first function whatever is chosen", W + "sonido.js",
     "return dibujo.find(([f]) => f.nombre === traza.funcion) || dibujo[0];", "return dibujo[0];"),
]


def run(command, cwd, **kwargs):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True, **kwargs)


def main():
    fuente = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    perdidos = []
    for nombre, fichero, viejo, _ in FAULTS + WEB_FAULTS:
        with open(os.path.join(fuente, fichero)) as f:
            if f.read().count(viejo) != 1:
                perdidos.append(f"{nombre}: the text is not in {fichero} once")
    if perdidos or sys.argv[1:] == ["--texts"]:
        print("\n".join(perdidos) or f"all {len(FAULTS) + len(WEB_FAULTS)} texts in place")
        return 1 if perdidos else 0
    if sys.argv[1:2] == ["--web"]:
        return planta_pagina(fuente, sys.argv[2] if len(sys.argv) > 2 else "")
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


def planta_pagina(fuente, palabra):
    """The page's faults, each bundled into a copy of the built page and
    met by the browser tests."""
    pagina = os.environ.get("FUNCION_PAGINA", os.path.join(fuente, "build-web", "pagina"))
    entorno = dict(os.environ)
    entorno.setdefault("FUNCION_CONSOLA", os.path.join(fuente, "build", "consola"))
    for falta in (os.path.join(pagina, "funcion.js"), entorno["FUNCION_CONSOLA"]):
        assert os.path.exists(falta), f"{falta} is not built"
    obra = tempfile.mkdtemp(prefix="planta_web_")
    try:
        web = os.path.join(obra, "web")
        shutil.copytree(os.path.join(fuente, "web"), web, ignore=shutil.ignore_patterns("node_modules"))
        entorno["FUNCION_PAGINA"] = os.path.join(obra, "pagina")
        shutil.copytree(pagina, entorno["FUNCION_PAGINA"])
        # As web/CMakeLists.txt bundles them, unminified.
        empaqueta = ["esbuild", os.path.join(web, "pagina.js"), "--bundle", "--format=iife",
                     "--charset=utf8", "--log-level=warning",
                     "--outfile=" + os.path.join(entorno["FUNCION_PAGINA"], "pagina.js")]
        pruebas = ["node", "--test", "--test-reporter=tap", "web/pruebas/"]

        def fallidas():
            run(empaqueta, obra, check=True)
            salida = run(pruebas, fuente, env=entorno).stdout
            # The tests that failed, innermost first; a suite fails with them.
            return sorted(set(re.findall(r"^\s*not ok \d+ - (.+)$", salida, re.M)))

        assert not fallidas(), "the browser tests fail without any fault"
        elegidos = [f for f in WEB_FAULTS if re.search(palabra, f[0])]
        sueltos = []
        for nombre, fichero, viejo, nuevo in elegidos:
            ruta = os.path.join(obra, fichero)
            with open(ruta) as f:
                original = f.read()
            try:
                with open(ruta, "w") as f:
                    f.write(original.replace(viejo, nuevo))
                fallos = fallidas()
                if fallos:
                    print(f"caught       {nombre}: {'; '.join(fallos)}", flush=True)
                else:
                    print(f"UNNOTICED    {nombre}", flush=True)
                    sueltos.append(nombre)
            finally:
                with open(ruta, "w") as f:
                    f.write(original)
        print(f"{len(elegidos) - len(sueltos)} of {len(elegidos)} faults of the page caught")
        return 1 if sueltos else 0
    finally:
        shutil.rmtree(obra, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
