// The search by columns of pixels: f's enclosure over each column against
// what the samples cover there; where it reaches more than a pixel beyond
// them, the column is searched for the values that close the gap, and what
// stays unresolved within the budget is a band.
#ifndef FUNCION_COLUMNAS_H
#define FUNCION_COLUMNAS_H

#include <algorithm>
#include <cmath>
#include <vector>

#include "muestras.h"

namespace muestreo {

// The columns of pixels over the interval: column k runs from borde(k) to
// borde(k + 1). A picture wider than kMaxColumnas pixels has columns of a
// few pixels each: a feature in one still shows in its enclosure, and the
// enclosures cost no more than those of a large picture.
constexpr int kMaxColumnas = 1024;

struct Columnas {
    double desde;
    double hasta;
    int cuantas;

    double borde(int k) const {
        return k >= cuantas ? hasta : desde + (hasta - desde) * (static_cast<double>(k) / cuantas);
    }
    int de(double x) const {
        const double t = std::floor((x - desde) / (hasta - desde) * cuantas);
        return static_cast<int>(std::clamp(t, 0.0, static_cast<double>(cuantas - 1)));
    }
};

// The enclosure of f over each column.
std::vector<Encierro> encierros_de(const Muestreo &m, const Columnas &columnas);

// Whether column k or one beside it may hold a pole: f is not proven
// bounded there. Inline: the window asks it of every sample.
inline bool cerca_de_polo(const std::vector<Encierro> &encierros, int k) {
    const int cuantas = static_cast<int>(encierros.size());
    for (int j = std::max(k - 1, 0); j <= std::min(k + 1, cuantas - 1); ++j) {
        if (!acotado(encierros[static_cast<std::size_t>(j)])) {
            return true;
        }
    }
    return false;
}

// Every column whose enclosure reaches more than a pixel beyond what the
// curve covers there, within the window, is searched; the samples found
// are returned in increasing x. With `para_ventana`, only the columns where
// f is proven bounded, whatever the window (the finite peaks and wells that
// the window must hold); otherwise the columns left unresolved become
// bands.
std::vector<Muestra> busca_en_columnas(const Muestreo &m, const Columnas &columnas,
                                       std::vector<Encierro> &encierros,
                                       const std::vector<Muestra> &puntos,
                                       const std::vector<Tramo> &estados, bool para_ventana);

// The samples `nuevas` (in increasing x) merged into the curve's; each
// stretch that one falls into is to be probed again, in its two parts.
void inserta(std::vector<Muestra> &puntos, std::vector<Tramo> &estados,
             const std::vector<Muestra> &nuevas);

}  // namespace muestreo

#endif
