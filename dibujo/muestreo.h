// The sampler of grafica: the points of f(x) to draw over an interval, in
// pieces that break at poles, jumps and where f is not defined, refined
// until the polyline stays within a fraction of a pixel of the curve, and
// until, in every column of pixels, it covers what f's enclosure there
// says f reaches, to a pixel.
#ifndef FUNCION_MUESTREO_H
#define FUNCION_MUESTREO_H

#include "curva.h"
#include "funcion.h"
#include "medidas.h"

struct PeticionMuestreo {
    double desde;  // the interval of x, desde < hasta
    double hasta;
    Resolucion resolucion;
    bool y_fija;  // y window given (ymin < ymax), else chosen from the values
    double ymin;
    double ymax;
    bool log_y;  // a logarithmic y axis (then 0 < ymin with y_fija)
};

// Samples the sound tree `f` (one that drew no report).
dibujo::Curva muestrea(const arbol *f, const PeticionMuestreo &peticion);

// The same curve, where `f` is `con_variables` bound to `valores`
// (function_bind): its points are evaluated on `con_variables` with the
// values read at each evaluation (function_calculate_with), bit for bit
// f's own; the enclosures, which take x alone, on `f`.
dibujo::Curva muestrea(const arbol *f, const PeticionMuestreo &peticion, const arbol *con_variables,
                       const double *valores);

#endif
