// The marks of the points of interest and of the crossings in a picture,
// and their labels, laid out so that no two labels overlap: marks too
// close together share one label, and a mark whose label finds no room
// has none (its kind and coordinates stay in its tooltip and in --data).
#ifndef FUNCION_MARCAS_H
#define FUNCION_MARCAS_H

#include <cstddef>
#include <string>
#include <vector>

#include "grafico.h"
#include "rotulo.h"

namespace dibujo {

// The labels' font size, in pixels.
constexpr double kTamanoMarca = 10;

struct Marcas {
    // The labels placed, each with the function whose colour it takes
    // (kMaxFunciones for a crossing's).
    std::vector<Rotulo> rotulos;
    std::vector<std::size_t> de_funcion;
    // For each function's points of interest, and for the crossings, the
    // label each one carries: empty for a mark without one, or the second
    // of a group that shares its first one's.
    std::vector<std::vector<std::string>> de_notables;
    std::vector<std::string> de_cruces;

    const std::vector<std::string> &rotulos_gnuplot(std::size_t i) const { return de_notables[i]; }
    const std::string &rotulo_cruce(std::ptrdiff_t k) const {
        return de_cruces[static_cast<std::size_t>(k)];
    }
};

// The layout of the marks of a picture of ancho x alto pixels, each label
// inside the plot area, clear of every mark, of the other labels and of
// `ocupada` (the legend's box) when it is given.
Marcas marcas_de(const Grafico &g, int ancho, int alto, const Caja *ocupada);

// The text of a point of interest's label: "root X" or "KIND (X, Y)",
// four significant digits.
std::string texto_notable(const PuntoNotable &p);

}  // namespace dibujo

#endif
