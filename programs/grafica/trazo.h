// The curve's pieces in a picture's pixels: y grows downwards, and each
// segment is cut where it leaves a band around the plot area, so that no
// coordinate is huge and every drawn segment keeps its true slope.
#ifndef FUNCION_TRAZO_H
#define FUNCION_TRAZO_H

#include <vector>

#include "muestreo.h"

// Runs of points in pixels, each drawn as one polyline: the plot area is
// [0, ancho] x [0, alto], and the segments are cut to y in [-margen,
// alto + margen].
std::vector<std::vector<Punto>> a_pixeles(const Curva &curva, double ancho, double alto,
                                          double margen);

#endif
