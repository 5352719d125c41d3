// Axis ticks for grafica's pictures: round values (1, 2 or 5 times a power
// of ten) and their labels.
#ifndef FUNCION_EJES_H
#define FUNCION_EJES_H

#include <string>
#include <vector>

// About `objetivo` round values from desde to hasta (desde < hasta), in
// increasing order, and in `paso` the distance between two of them.
std::vector<double> marcas(double desde, double hasta, int objetivo, double &paso);

// The shortest text of a tick value that tells the ticks `paso` apart:
// "0", "2.5", "-10", "1e+06".
std::string etiqueta(double valor, double paso);

#endif
