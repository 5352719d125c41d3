// The global extremes of a plotted curve: the least and the greatest value
// of f over the window's interval of x, proven by function_extrema, where
// f is bounded and not flat there.
#ifndef FUNCION_GLOBALES_H
#define FUNCION_GLOBALES_H

#include <vector>

#include "curva.h"
#include "funcion.h"

// The least and the greatest value of the sound tree `f` over [x0, x1] of
// the window, as points of kinds Notable::menor and Notable::mayor, y the
// module's value at x, which lies in function_extrema's enclosure of the
// extreme: x is where function_extrema found it, or an end of the
// interval or one of the `locales` maxima (minima) whose value lies in the
// enclosure and is more extreme.
// A side is left out where f is unbounded (its enclosure reaches an
// infinity), where the value lies outside the window's y range, and both
// when f is flat over the interval (the two enclosures meet).
std::vector<dibujo::PuntoNotable> extremos_globales(
    const arbol *f, const Ventana &ventana, const std::vector<dibujo::PuntoNotable> &locales);

// The points of interest and the global extremes together, in increasing
// x: what --points marks.
std::vector<dibujo::PuntoNotable> notables_y_extremos(const arbol *f, const Ventana &ventana);

#endif
