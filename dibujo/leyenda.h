// The legend of a plot of several functions: a row for each, a line of its
// colour and its text ("g(x)=cos(x)"), in a box in the corner of the plot
// area that hides the least of the curves.
#ifndef FUNCION_LEYENDA_H
#define FUNCION_LEYENDA_H

#include <vector>

#include "grafico.h"
#include "rotulo.h"

namespace dibujo {

struct Leyenda {
    Caja caja;                   // in the picture's pixels
    std::vector<Rotulo> textos;  // one a function, in order
    std::vector<double> lineas;  // the y of each row's line of colour
    double linea_desde;          // and where the lines run, in x
    double linea_hasta;
};

// The legend of `g` in a picture of ancho x alto pixels (g.varias()).
Leyenda leyenda_de(const Grafico &g, int ancho, int alto);

}  // namespace dibujo

#endif
