// The sampling of points: a uniform start, then passes that probe and split
// every stretch whose chord is not yet faithful to the curve, until each
// is faithful or a break, or the evaluation budget is spent.
#ifndef FUNCION_PASADAS_H
#define FUNCION_PASADAS_H

#include <vector>

#include "muestras.h"

namespace muestreo {

// The start: the ends of the interval and, between them, every multiple of
// a power of two about half a pixel wide. Such a grid holds the round
// values of x exactly (0, 1, 0.5, ...), where removable points and poles of
// typed expressions tend to lie.
std::vector<double> rejilla_inicial(double desde, double hasta, int ancho_px);

// Probes and splits, pass after pass, every stretch still PENDIENTE until
// each is HECHO or CORTE or the budget is spent (then the rest is HECHO,
// each chord drawn as sampled, and the curve is marked agotada). `estados`
// has one entry for each stretch between neighbouring `puntos`.
void refina(const Muestreo &m, std::vector<Muestra> &puntos, std::vector<Tramo> &estados);

}  // namespace muestreo

#endif
