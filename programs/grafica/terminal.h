// grafica's text plot for a terminal: the curve in Unicode braille (two by
// four dots a character), with axis values on the left and below.
#ifndef FUNCION_TERMINAL_H
#define FUNCION_TERMINAL_H

#include <cstdio>

#include "funcion.h"
#include "muestreo.h"

// Samples `f` as `peticion` says, at the resolution of a plot that fills
// columnas x filas characters, and writes the plot titled `texto`. Returns
// the curve drawn.
Curva escribe_terminal(std::FILE *salida, const arbol *f, PeticionMuestreo peticion,
                       const char *texto, int columnas, int filas);

#endif
