// grafica's sampled curve as data in gnuplot's format: the plotted window,
// then one "x y" line a point, an empty line between pieces; or the same
// as a gnuplot script that sets the window and plots the data it holds.
#ifndef FUNCION_DATOS_H
#define FUNCION_DATOS_H

#include <cstdio>

#include "curva.h"
#include "grafico.h"

// Writes "# view X0 X1 Y0 Y1", the marks ("# hole X Y", "# point X Y",
// "# band X0 X1 Y0 Y1"), then the points of each piece with 17
// significant digits (the doubles exactly), an empty line between pieces.
void escribe_datos(std::FILE *salida, const dibujo::Curva &curva);

// The same for several functions in one window: the view line, a
// "# cross X Y N M" line for each crossing of functions N and M, then a
// block for each function headed "# function N TEXT", two empty lines
// between blocks (gnuplot's index). One function is written as above.
void escribe_datos(std::FILE *salida, const dibujo::Grafico &g);

// Writes a gnuplot script, titled `texto`, that plots the points in the
// plotted window (gnuplot 5's inline data blocks): the pieces as lines,
// holes as open circles, isolated points as dots.
void escribe_gnuplot(std::FILE *salida, const dibujo::Curva &curva, const char *texto);

// The script of several functions in one window, each in its colour, with
// a key; of one function, the script above.
void escribe_gnuplot(std::FILE *salida, const dibujo::Grafico &g);

#endif
