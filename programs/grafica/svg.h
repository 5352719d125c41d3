// grafica's picture as SVG: axes with round ticks, labels and a grid, the
// expression as the title, each piece of the curve a path clipped to the
// plot area.
#ifndef FUNCION_SVG_H
#define FUNCION_SVG_H

#include <cstdio>

#include "muestreo.h"

// Margins of the plot area inside a picture of ancho x alto pixels.
constexpr int kSvgIzquierda = 64;
constexpr int kSvgDerecha = 20;
constexpr int kSvgArriba = 36;
constexpr int kSvgAbajo = 36;

// Writes the SVG document of `curva` (sampled for the plot area of a picture
// of ancho x alto) titled `texto`.
void escribe_svg(std::FILE *salida, const Curva &curva, const char *texto, int ancho, int alto);

#endif
