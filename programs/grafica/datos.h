// grafica's sampled curve as data in gnuplot's format: the plotted window,
// then one "x y" line a point, an empty line between pieces.
#ifndef FUNCION_DATOS_H
#define FUNCION_DATOS_H

#include <cstdio>

#include "muestreo.h"
#include "svg.h"

// The data's own density, whatever the size of a picture: that of the
// default picture's plot area.
constexpr Resolucion kResolucionDatos = resolucion_svg(kSvgAnchoPorDefecto, kSvgAltoPorDefecto);

// Writes "# view X0 X1 Y0 Y1", then the points of each piece with 17
// significant digits (the doubles exactly), an empty line between pieces.
void escribe_datos(std::FILE *salida, const Curva &curva);

#endif
