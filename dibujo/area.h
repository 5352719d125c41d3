// The area under the curve over [A, B] (grafica --area): the proven
// integral, its text for the picture and the data, and its shading in the
// SVG, between the curve and the x axis.
#ifndef FUNCION_AREA_H
#define FUNCION_AREA_H

#include <string>

#include "funcion.h"

struct Escala;

namespace dibujo {

struct Curva;

struct Area {
    bool pedida = false;  // whether an area was asked for
    double desde = 0;     // A and B
    double hasta = 0;
    funcion_interval integral{};  // its enclosure; proven when both ends are finite
    bool probada() const;
};

// The integral of f over [desde, hasta] to ten digits (function_integral).
Area area_bajo(const arbol *f, double desde, double hasta);

// "∫ = 0.746824132812 ± 2e-12": the midpoint to 12 digits, the half width
// rounded up to one; "∫ not proven" where it is not.
std::string texto_area(const Area &area);

// "# area A B LO HI" (LO and HI with 17 digits), or "# area A B not proven".
std::string linea_area(const Area &area);

// A number as gnuplot reads it back: 17 significant digits.
std::string numero_gnuplot(double v);

// The SVG of the shading: the region between each piece of the curve and
// y = 0 over [A, B] (y = the window's floor on a logarithmic axis), in the
// plot area whose top left corner is (x0, y0); nothing where no area was
// asked for.
std::string sombra_area_svg(const Curva &curva, const Escala &escala, double x0, double y0);

// The SVG of its label, inside the plot area's top left corner.
std::string rotulo_area_svg(const Area &area, double x0, double y0);

}  // namespace dibujo

#endif
