/*
 * Samples each function alone, then, for two or more with y left free, samples all again with y
 * fixed to the span of the drawn curves' windows.
 */
#include "varias.h"

#include <algorithm>

namespace {

// The window of several curves: that holding each one's, of those with
// anything drawn (a function defined nowhere has no say).
bool ventana_comun(const std::vector<dibujo::Curva> &curvas, double &y0, double &y1) {
    bool alguna = false;
    for (const dibujo::Curva &c : curvas) {
        if (c.trozos.empty() && c.huecos.empty() && c.aislados.empty() && c.bandas.empty()) {
            continue;
        }
        // The first drawn curve sets y0 and y1 and later ones only widen them; if none drew
        // anything both stay untouched.
        y0 = alguna ? std::min(y0, c.ventana.y0) : c.ventana.y0;
        y1 = alguna ? std::max(y1, c.ventana.y1) : c.ventana.y1;
        alguna = true;
    }
    return alguna;
}

}  // namespace

std::vector<dibujo::Curva> muestrea_varias(const std::vector<const arbol *> &arboles,
                                           PeticionMuestreo peticion) {
    std::vector<dibujo::Curva> curvas;
    curvas.reserve(arboles.size());
    for (const arbol *f : arboles) {
        curvas.push_back(muestrea(f, peticion));
    }
    if (curvas.size() > 1 && !peticion.y_fija &&
        ventana_comun(curvas, peticion.ymin, peticion.ymax)) {
        // peticion is a copy, so fixing y here stays local.
        peticion.y_fija = true;
        for (std::size_t i = 0; i < curvas.size(); ++i) {
            curvas[i] = muestrea(arboles[i], peticion);
        }
    }
    return curvas;
}
