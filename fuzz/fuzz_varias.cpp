// Several functions on one plot, as grafica draws them: the texts, one a
// line (up to dibujo::kMaxFunciones), then (after a NUL byte) the bytes of
// lo and hi. The sound ones are sampled in one window over [lo, hi]
// ([-10, 10] without them), with their points of interest, and their
// proven crossings found. Every curve must be well formed, within its
// budget and in the same window as the others; each crossing must lie in
// the window, in increasing x, between two of the functions, with y the
// first one's value there; the SVG of the whole plot must be well formed
// with every number finite, and its data written. Any fault aborts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cruces.h"
#include "datos.h"
#include "entrada.h"
#include "globales.h"
#include "grafica_salidas.h"
#include "grafico.h"
#include "svg.h"
#include "varias.h"

namespace {

// The sound trees of the text's lines, at most dibujo::kMaxFunciones.
std::vector<arbol *> arboles_de(const char *texto) {
    std::vector<arbol *> arboles;
    const std::string todo = texto;
    std::size_t inicio = 0;
    while (inicio <= todo.size() && arboles.size() < dibujo::kMaxFunciones) {
        std::size_t fin = todo.find('\n', inicio);
        fin = fin == std::string::npos ? todo.size() : fin;
        arbol *f = function_create(todo.substr(inicio, fin - inicio).c_str());
        if (cuenta_faltas(f) == 0) {
            arboles.push_back(f);
        } else {
            function_destroy(f);
        }
        inicio = fin + 1;
    }
    return arboles;
}

bool misma_ventana(const Ventana &a, const Ventana &b) {
    return a.x0 == b.x0 && a.x1 == b.x1 && a.y0 == b.y0 && a.y1 == b.y1 && a.log_y == b.log_y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    EntradaFuzz entrada;
    if (!lee_entrada(datos, tamano, entrada)) {
        return 0;
    }
    double lo = -10;
    double hi = 10;
    if (entrada.xs.size() >= 2) {
        lo = entrada.xs[0];
        hi = entrada.xs[1];
        // grafica's options take finite ends, lo below hi.
        if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi) || !std::isfinite(hi - lo)) {
            return 0;
        }
    }
    std::vector<arbol *> arboles = arboles_de(entrada.texto);
    if (arboles.size() < 2) {
        for (arbol *f : arboles) {
            function_destroy(f);
        }
        return 0;
    }
    const PeticionMuestreo peticion{lo, hi, kResolucionDatos, false, 0, 0, false};
    const std::vector<const arbol *> constantes(arboles.begin(), arboles.end());
    std::vector<dibujo::Curva> curvas = muestrea_varias(constantes, peticion);
    dibujo::Grafico g;
    std::vector<std::string> textos;
    for (std::size_t i = 0; i < curvas.size(); ++i) {
        const std::string falta = falta_curva(curvas[i]);
        if (!falta.empty() || !misma_ventana(curvas[i].ventana, curvas[0].ventana)) {
            std::abort();
        }
        curvas[i].notables = notables_y_extremos(arboles[i], curvas[i].ventana);
        g.funciones.push_back({&curvas[i], "f"});
    }
    g.cruces = cruces_de(constantes, nullptr, g.ventana());
    const Ventana &v = g.ventana();
    for (std::size_t k = 0; k < g.cruces.size(); ++k) {
        const dibujo::Cruce &c = g.cruces[k];
        if (!(v.x0 <= c.x && c.x <= v.x1 && v.y0 <= c.y && c.y <= v.y1) || c.f >= c.g ||
            c.g >= arboles.size() || (k > 0 && g.cruces[k - 1].x > c.x) ||
            c.y != function_calculate(c.x, arboles[c.f])) {
            std::abort();
        }
    }
    const std::string svg_entero = svg(g, 800, 500);
    if (!falta_svg(svg_entero).empty()) {
        std::abort();
    }
    if (en_memoria([&](std::FILE *s) { escribe_datos(s, g); }).empty()) {
        std::abort();
    }
    for (arbol *f : arboles) {
        function_destroy(f);
    }
    return 0;
}
