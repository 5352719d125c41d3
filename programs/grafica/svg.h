// grafica's picture as SVG: axes with round ticks, labels and a grid, the
// expression as the title, each piece of the curve a path clipped to the
// plot area.
#ifndef FUNCION_SVG_H
#define FUNCION_SVG_H

#include <cstdio>
#include <string>
#include <vector>

#include "ejes.h"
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

// The labels' font size, in pixels.
constexpr double kTamanoLetra = 12;

enum class Ancla { inicio, medio, fin };

// A box in the picture's pixels, y growing downwards.
struct Caja {
    double izquierda;
    double derecha;
    double arriba;
    double abajo;
};

// A text of the picture: its baseline at (x, y), anchored there at its
// start, middle or end, `tamano` pixels high, and its estimated box.
struct Rotulo {
    std::string texto;  // UTF-8, not yet escaped
    double x;
    double y;
    Ancla ancla;
    double tamano;
    Caja caja;
};

// Where the picture's texts go: the ticks of each axis, and the x labels,
// the y labels, the notes and the title, each wholly inside the picture,
// no two overlapping. The labels take the most ticks that let them fit.
struct Disposicion {
    Eje x;
    Eje y;
    std::vector<Rotulo> rotulos;
};

Disposicion disposicion_svg(const Ventana &v, const char *texto, int ancho, int alto);

// Writes the SVG document of `curva` (sampled at resolucion_svg(ancho,
// alto)) titled "f(x)=" and `texto`.
void escribe_svg(std::FILE *salida, const Curva &curva, const char *texto, int ancho, int alto);

// The text as XML character data: the five characters that XML reserves
// escaped; well-formed UTF-8 kept; each byte of an ill-formed sequence, and
// each control character but the tab, replaced by U+FFFD.
std::string escapa_xml(const char *texto);

#endif
