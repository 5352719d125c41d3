// The crossings: the difference of each pair as a tree of its own, and
// its proven roots.
#include "cruces.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "notables.h"

using dibujo::Cruce;

namespace {

// The tree's text, or empty for one that has none.
std::string texto_de(const arbol *f) {
    // Asking with no buffer gives the length; one more char holds the terminator, and resize trims
    // it.
    const std::size_t largo = function_text(f, nullptr, 0);
    std::string texto(largo + 1, '\0');
    function_text(f, texto.data(), texto.size());
    texto.resize(largo);
    return texto;
}

// The tree of f - g, or null.
arbol *diferencia(const std::string &f, const std::string &g, const funcion_nombres *nombres) {
    if (f.empty() || g.empty()) {
        return nullptr;
    }
    // The parentheses keep each text whole: f = x+1 and g = x-1 give (x+1)-(x-1), not x+1-x-1.
    const std::string texto = "(" + f + ")-(" + g + ")";
    if (texto.size() > FUNCION_MAX_TEXTO) {
        return nullptr;
    }
    int error = 0;
    // A faulty tree is refused by function_roots.
    return function_parse_with(texto.c_str(), texto.size(), nombres, &error);
}

}  // namespace

std::vector<Cruce> cruces_de(const std::vector<const arbol *> &arboles,
                             const funcion_nombres *nombres, const Ventana &ventana) {
    std::vector<std::string> textos;
    textos.reserve(arboles.size());
    for (const arbol *f : arboles) {
        textos.push_back(texto_de(f));
    }
    std::vector<Cruce> cruces;
    // One buffer serves every pair; it has room for four times as many roots as a pair may keep.
    std::vector<funcion_root> raices(4 * kMaxNotables);
    for (std::size_t i = 0; i < arboles.size(); ++i) {
        for (std::size_t j = i + 1; j < arboles.size(); ++j) {
            arbol *d = diferencia(textos[i], textos[j], nombres);
            std::size_t cuantas = 0;
            // A pair counts only if its difference parsed, function_roots succeeded and every root
            // found fitted in the buffer.
            const bool bien = d != nullptr &&
                              function_roots(ventana.x0, ventana.x1, d, raices.data(),
                                             raices.size(), &cuantas) == FUNCION_OK &&
                              cuantas <= raices.size();
            function_destroy(d);
            if (!bien) {
                continue;
            }
            std::vector<Cruce> par;
            for (std::size_t k = 0; k < cuantas; ++k) {
                const funcion_root &r = raices[k];
                // Only intervals proven to hold exactly one zero become crossings.
                if (r.unique != 1) {
                    continue;
                }
                const double x = r.lo + (r.hi - r.lo) / 2;
                // Adding 0.0 turns -0 into +0.
                const double y = function_calculate(x, arboles[i]) + 0.0;  // no -0
                // On a logarithmic axis y must also be positive to be placed.
                const bool dentro = (!ventana.log_y || y > 0) && ventana.y0 <= y && y <= ventana.y1;
                if (std::isfinite(y) && dentro) {
                    par.push_back({x, y, i, j});
                }
            }
            // A pair with more crossings than kMaxNotables is dropped whole, not cut short.
            if (par.size() <= kMaxNotables) {
                cruces.insert(cruces.end(), par.begin(), par.end());
            }
        }
    }
    // The stable sort keeps crossings at the same x in the order of their pairs.
    std::stable_sort(cruces.begin(), cruces.end(),
                     [](const Cruce &a, const Cruce &b) { return a.x < b.x; });
    return cruces;
}
