// grafica's picture as SVG: axes with round ticks, labels and a grid, the
// expression as the title, each piece of the curve a path clipped to the
// plot area.
#ifndef FUNCION_SVG_H
#define FUNCION_SVG_H

#include <cstdio>
#include <string>

#include "muestreo.h"

// The picture's size when none is asked for.
constexpr int kSvgAnchoPorDefecto = 800;
constexpr int kSvgAltoPorDefecto = 500;

// Margins of the plot area inside a picture of ancho x alto pixels: room
// for the y values on the left, the title above, the x values below.
constexpr int kSvgIzquierda = 64;
constexpr int kSvgDerecha = 20;
constexpr int kSvgArriba = 36;
constexpr int kSvgAbajo = 36;

// The plot area of a picture of ancho x alto pixels: the resolution its
// curve is sampled at.
constexpr Resolucion resolucion_svg(int ancho, int alto) {
    return {ancho - kSvgIzquierda - kSvgDerecha, alto - kSvgArriba - kSvgAbajo};
}

// Writes the SVG document of `curva` (sampled at resolucion_svg(ancho,
// alto)) titled "f(x)=" and `texto`.
void escribe_svg(std::FILE *salida, const Curva &curva, const char *texto, int ancho, int alto);

// The text as XML character data: the five characters that XML reserves
// escaped; well-formed UTF-8 kept; each byte of an ill-formed sequence, and
// each control character but the tab, replaced by U+FFFD.
std::string escapa_xml(const char *texto);

#endif
