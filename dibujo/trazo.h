// The curve's pieces in a picture's pixels: y grows downwards, and each
// segment is cut where it leaves a band around the plot area, so that no
// coordinate is huge and every drawn segment keeps its true slope. Also the
// thinning of the points that a picture need not draw.
#ifndef FUNCION_TRAZO_H
#define FUNCION_TRAZO_H

#include <vector>

#include "curva.h"

// The window mapped onto a plot area of ancho x alto units (pixels, dots,
// characters): x0 to the left edge, x1 to the right one, y1 to the top, y0
// to the bottom. Every writer places its points with these two formulas,
// so the pictures and the text plot agree to the last bit.
//
// A value far off the window can overflow on the way (y = -1.7e308 under a
// window whose top is 1e303, or y = 1 over a window a few subnormals tall):
// every coordinate is held within kLejosDelArea units of the area, as good
// as infinitely far for a cut and for a picture, so that none is infinite
// or NaN (but the NaN of a value with no height on a logarithmic axis), and
// the difference of two is finite too.
struct Escala {
    Ventana ventana;
    double ancho;
    double alto;

    // A segment cut where it leaves the area keeps its slope to a few
    // units in 1e300 of the band.
    static constexpr double kLejosDelArea = 1e300;

    static double acota(double u, double largo) {
        return u < -kLejosDelArea          ? -kLejosDelArea
               : u > largo + kLejosDelArea ? largo + kLejosDelArea
                                           : u;  // NaN stays NaN
    }
    double px(double x) const {
        return acota((x - ventana.x0) / (ventana.x1 - ventana.x0) * ancho, ancho);
    }
    // On a logarithmic axis, y by its height; y <= 0 has none (NaN).
    double py(double y) const {
        const double h0 = altura(ventana.y0, ventana.log_y);
        const double h1 = altura(ventana.y1, ventana.log_y);
        return acota((h1 - altura(y, ventana.log_y)) / (h1 - h0) * alto, alto);
    }
    dibujo::Punto en(const dibujo::Punto &p) const { return {px(p.x), py(p.y)}; }
};

// Runs of points of the curve in the units of `escala`, each drawn as one
// polyline: the plot area is [0, ancho] x [0, alto], and the segments are
// cut to y in [-margen, alto + margen].
std::vector<std::vector<dibujo::Punto>> a_pixeles(const dibujo::Curva &curva, const Escala &escala,
                                                  double margen);

// The points of a run in pixels that a picture needs: a point within 0.05
// pixel of the segment between the points kept around it adds nothing a
// renderer could show. The ends are always kept.
std::vector<dibujo::Punto> simplifica(const std::vector<dibujo::Punto> &tirada);

// The points (holes, isolated points) in the units of `escala` that lie in
// the plot area or within margen of it.
std::vector<dibujo::Punto> marcas_en(const std::vector<dibujo::Punto> &puntos, const Escala &escala,
                                     double margen);

#endif
