// A plot of several functions of x in one window: each function's curve
// and text, its colour and name in the legend, and the proven crossings of
// each pair. The writers take it; a plot of one function is written as
// the curve alone always was.
#ifndef FUNCION_GRAFICO_H
#define FUNCION_GRAFICO_H

#include <cstddef>
#include <vector>

#include "curva.h"

namespace dibujo {

// The most functions one plot draws: each has a colour of its own.
constexpr std::size_t kMaxFunciones = 8;

// Where functions f and g (their places in the plot) take the same value:
// x the midpoint of an interval proven to hold exactly one root of f - g,
// y f's value there.
struct Cruce {
    double x;
    double y;
    std::size_t f;
    std::size_t g;
};

struct Trazado {
    const Curva *curva;  // sampled in the plot's window
    const char *texto;   // the expression, as typed
    // Its name and colour where the caller gives them (a page names its
    // functions itself and keeps each one's colour when another is
    // hidden); by its place in the plot where not (nombre_de, color_de).
    char nombre = '\0';
    const char *color = nullptr;
};

struct Grafico {
    std::vector<Trazado> funciones;  // one at least, at most kMaxFunciones
    std::vector<Cruce> cruces;       // in increasing x

    const Ventana &ventana() const { return funciones.front().curva->ventana; }
    bool varias() const { return funciones.size() > 1; }
    // The name and the colour of the i-th function.
    char nombre(std::size_t i) const;
    const char *color(std::size_t i) const;
};

// The colour of the i-th function ("#1f5fbf" the first, the colour of a
// plot of one function), and its name in the legend: f, g, h, ...
const char *color_de(std::size_t i);
char nombre_de(std::size_t i);

}  // namespace dibujo

#endif
