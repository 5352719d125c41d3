// grafica's text plot for a terminal: the curve in Unicode braille (two by
// four dots a character), with axis values on the left and below.
#ifndef FUNCION_TERMINAL_H
#define FUNCION_TERMINAL_H

#include <cstdio>

#include "curva.h"
#include "grafico.h"
#include "medidas.h"

// The layout of a text plot that fills a terminal area: the title line,
// the braille canvas with the y values on its left, the x axis line and
// the x values below it.
struct Pantalla {
    int columnas;  // the whole plot, in characters
    int filas;
    int columnas_lienzo;  // the canvas, in characters
    int filas_lienzo;

    // The canvas in braille dots: the resolution to sample at.
    Resolucion puntos() const { return {columnas_lienzo * 2, filas_lienzo * 4}; }
};

// The layout for columnas x filas characters; a smaller area than the
// plot needs is taken as that least size, a larger one than the largest
// plot as that largest size.
Pantalla pantalla_terminal(int columnas, int filas);

// Writes the text plot of `curva` (sampled at pantalla.puntos()) titled
// "f(x)=" and `texto`.
void escribe_terminal(std::FILE *salida, const dibujo::Curva &curva, const char *texto,
                      const Pantalla &pantalla);

// The text plot of several functions in one window, each in its colour
// (ANSI), named in the title line; of one function, the plot above.
void escribe_terminal(std::FILE *salida, const dibujo::Grafico &g, const Pantalla &pantalla);

#endif
