// What the samples become: the pieces of the curve, parted at its breaks,
// the points where f is defined alone, and the removable points, each
// confirmed by the curve's values close beside it.
#ifndef FUNCION_TROZOS_H
#define FUNCION_TROZOS_H

#include <vector>

#include "muestras.h"

namespace muestreo {

// The removable points among the places where f is undefined between
// samples found to the narrowest interval (or at an end of the interval
// next to one), appended to the curve's huecos: where the values beside
// each, and at a few tiny distances from it on each defined side, lie
// within half a pixel of one another. `rango` is the interval's width.
void busca_huecos(const Muestreo &m, const std::vector<Muestra> &puntos,
                  const std::vector<Tramo> &estados, double rango);

// The pieces: a point that is not finite, or a break, parts them. A point
// that stands alone goes to the isolated points instead.
void trozos_de(const std::vector<Muestra> &puntos, const std::vector<Tramo> &estados, Curva &curva);

}  // namespace muestreo

#endif
