// The global extremes of the window, from function_extrema's proven
// enclosures of the least and the greatest value.
#include "globales.h"

#include <algorithm>
#include <cmath>

#include "notables.h"

using dibujo::Notable, dibujo::PuntoNotable;

namespace {

// Relative width of the extremes' enclosures: far below a pixel of any
// window, and within function_extrema's usual work.
constexpr double kTolerancia = 1e-12;

}  // namespace

std::vector<PuntoNotable> extremos_globales(const arbol *f, const Ventana &ventana,
                                            const std::vector<PuntoNotable> &locales) {
    funcion_extremum menor{};
    funcion_extremum mayor{};
    if (function_extrema(ventana.x0, ventana.x1, f, kTolerancia, &menor, &mayor) != FUNCION_OK ||
        !(menor.hi < mayor.lo)) {
        return {};  // a fault, nothing defined, or f flat over the interval
    }
    const auto en_ventana = [&](double y) {
        return (!ventana.log_y || y > 0) && ventana.y0 <= y && y <= ventana.y1;
    };
    std::vector<PuntoNotable> extremos;
    for (const auto &lado : {std::pair{menor, Notable::menor}, {mayor, Notable::mayor}}) {
        const funcion_extremum &e = lado.first;
        const Notable clase = lado.second;
        if (!std::isfinite(e.lo) || !std::isfinite(e.hi)) {
            continue;  // unbounded on this side: no value is the extreme
        }
        // The witness: where function_extrema found a value inside the
        // enclosure, or better, the interval's ends and the local extrema
        // of that kind whose values lie inside it, the most extreme of
        // them (the first in x on a tie): a flat top's witness is then its
        // proven local maximum, not a point beside it.
        const bool mayor_lado = clase == Notable::mayor;
        const auto mejor = [&](double y, double antes) {
            return mayor_lado ? y > antes : y < antes;
        };
        double x = e.x;
        double y = function_calculate(e.x, f);
        const auto candidato = [&](double cx, double cy) {
            if (e.lo <= cy && cy <= e.hi && (mejor(cy, y) || (cy == y && cx < x))) {
                x = cx;
                y = cy;
            }
        };
        candidato(ventana.x0, function_calculate(ventana.x0, f));
        candidato(ventana.x1, function_calculate(ventana.x1, f));
        for (const PuntoNotable &p : locales) {
            if (p.clase == (mayor_lado ? Notable::maximo : Notable::minimo)) {
                candidato(p.x, p.y);
            }
        }
        if (std::isfinite(y) && en_ventana(y)) {
            extremos.push_back({clase, x, y});
        }
    }
    return extremos;
}

std::vector<PuntoNotable> notables_y_extremos(const arbol *f, const Ventana &ventana) {
    std::vector<PuntoNotable> todos = puntos_notables(f, ventana);
    const std::vector<PuntoNotable> extremos = extremos_globales(f, ventana, todos);
    todos.insert(todos.end(), extremos.begin(), extremos.end());
    std::stable_sort(todos.begin(), todos.end(),
                     [](const PuntoNotable &p, const PuntoNotable &q) { return p.x < q.x; });
    return todos;
}
