// grafica's picture as SVG: axes with round ticks, labels and a grid, the
// expression as the title, each piece of the curve a path clipped to the
// plot area.
#ifndef FUNCION_SVG_H
#define FUNCION_SVG_H

#include <cstdio>
#include <string>
#include <vector>

#include "curva.h"
#include "ejes.h"
#include "grafico.h"
#include "medidas.h"
#include "rotulo.h"

namespace dibujo {

// Where the picture's texts go: the ticks of each axis, and the x labels,
// the y labels, the notes and the title, each wholly inside the picture,
// no two overlapping. The labels take the most ticks that let them fit.
struct Disposicion {
    Eje x;
    Eje y;
    std::vector<Rotulo> rotulos;
};

}  // namespace dibujo

// The layout for a picture titled "f(x)=" and `texto`, or with no title
// for a null `texto` (a legend names several functions).
dibujo::Disposicion disposicion_svg(const Ventana &v, const char *texto, int ancho, int alto);

// Writes the SVG document of `curva` (sampled at resolucion_svg(ancho,
// alto)) titled "f(x)=" and `texto`.
void escribe_svg(std::FILE *salida, const dibujo::Curva &curva, const char *texto, int ancho,
                 int alto);

// The same picture as a string, each path of the curve of class `clase`
// when one is given (the page finds the pieces by it).
std::string svg(const dibujo::Curva &curva, const char *texto, int ancho, int alto,
                const char *clase = nullptr);

// The picture of several functions in one window, each in its colour,
// with a legend and the crossings; of one function, the picture above.
void escribe_svg(std::FILE *salida, const dibujo::Grafico &g, int ancho, int alto);
std::string svg(const dibujo::Grafico &g, int ancho, int alto, const char *clase = nullptr);

// The text as XML character data: the five characters that XML reserves
// escaped; well-formed UTF-8 kept; each byte of an ill-formed sequence, and
// each control character but the tab, replaced by U+FFFD.
std::string escapa_xml(const char *texto);

#endif
