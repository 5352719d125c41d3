// What the plot engine makes of f: the curve as sampled (its pieces, holes,
// lone points, bands and points of interest, its window) and what the
// sampling spent, with the budgets it spends against. Records alone: the
// sampler fills them (muestreo.h), the writers read them.
#ifndef FUNCION_CURVA_H
#define FUNCION_CURVA_H

#include <cstddef>
#include <vector>

#include "area.h"
#include "ventana.h"

namespace dibujo {

struct Punto {
    double x;
    double y;
};

// A stretch of columns where f's values are known only to lie somewhere in
// the box: x from x0 to x1, y from y0 to y1 (within the window).
struct Banda {
    double x0;
    double x1;
    double y0;
    double y1;
};

// A point of interest: a root, a local maximum or a local minimum
// (notables.h finds them), or the least or the greatest value over the
// window's interval (globales.h).
enum class Notable { raiz, maximo, minimo, menor, mayor };

struct PuntoNotable {
    Notable clase;
    double x;  // the midpoint of the proven interval
    double y;  // the module's value there
};

struct Curva {
    Ventana ventana;
    // Each piece a polyline of finite points in increasing x; no segment of
    // a piece crosses a pole, a jump or a point where f is not finite.
    std::vector<std::vector<Punto>> trozos;
    // The removable points: where f is undefined but the curve comes to the
    // same value from each side (or from the one side inside the
    // interval, at its end); y is that value, as the points beside it give.
    std::vector<Punto> huecos;
    // The points where f is defined alone, undefined on each side of them:
    // the module's values, drawn as dots, in no piece.
    std::vector<Punto> aislados;
    // The columns of pixels where f's enclosure reaches beyond what the
    // samples cover by more than a pixel, and a search within its budget
    // did not find the values that close the gap: f lies somewhere in each.
    std::vector<Banda> bandas;
    // The points of interest, when they are asked for (puntos_notables);
    // the sampler leaves it empty.
    std::vector<PuntoNotable> notables;
    // The proven poles' x, in increasing order, when the points of interest
    // are asked for (polos_probados); the sampler leaves it empty.
    std::vector<double> polos;
    // The area under the curve, when it is asked for (area_bajo).
    Area area;
    std::size_t evaluaciones;  // evaluations of f spent
    bool agotada;              // the evaluation budget ran out before the refinement ended
    std::size_t encierros;     // enclosures of f over an interval spent
};

// The most evaluations one plot may spend.
constexpr std::size_t kMaxEvaluaciones = 100000;
// The most enclosures of f over an interval one plot may spend looking
// for what lies between the samples: about 8 ms of this machine's
// processor on the slowest case, a band in every column, and enough for a
// removable point's quotient on [0, 2] (about 17000). An enclosure that
// overestimates badly (a quotient near its removable point, seen at a
// high zoom) can spend it and leave bands where the curve is smooth.
constexpr std::size_t kMaxEncierros = 20000;

}  // namespace dibujo

#endif
