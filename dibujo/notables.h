// The points of interest of a plotted curve, each proven: the roots, and
// the local maxima and minima (where the derivative has a proven simple
// zero and changes sign), inside the window. A candidate that the module
// could not resolve is not a point.
#ifndef FUNCION_NOTABLES_H
#define FUNCION_NOTABLES_H

#include <vector>

#include "curva.h"
#include "funcion.h"

// The most points of interest one plot lists; beyond them a curve that
// oscillates fast would only cover the picture with marks.
constexpr std::size_t kMaxNotables = 200;

// The points of interest of the sound tree `f` in the curve's window, in
// increasing x: none where the window's y range leaves them out (a root on
// a logarithmic axis, which has no 0), nor more than kMaxNotables (then
// none at all: the list would not be whole).
std::vector<dibujo::PuntoNotable> puntos_notables(const arbol *f, const Ventana &ventana);

// The poles of `f` that function_poles proves in the window, each the
// midpoint of its interval, in increasing x; none when there are more than
// kMaxNotables.
std::vector<double> polos_probados(const arbol *f, const Ventana &ventana);

// The label of each kind as the data and the pictures write it.
const char *nombre_notable(dibujo::Notable clase);

#endif
