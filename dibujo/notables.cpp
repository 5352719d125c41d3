// The points of interest: the unique roots of f from function_roots, and
// the unique roots of its derivative where its sign is proven to change
// across them; and the poles that function_poles proves. Nothing is
// guessed from the samples.
#include "notables.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "medidas.h"

using dibujo::Notable, dibujo::PuntoNotable;

namespace {

// The intervals of function_roots over [lo, hi]; false when there are more
// than `limite`, or on a fault.
bool raices(const arbol *f, double lo, double hi, std::size_t limite,
            std::vector<funcion_root> &salida) {
    std::size_t cuantas = 0;
    salida.assign(limite, funcion_root{});
    if (function_roots(lo, hi, f, salida.data(), salida.size(), &cuantas) != FUNCION_OK ||
        cuantas > limite) {
        salida.clear();
        return false;
    }
    salida.resize(cuantas);
    return true;
}

// The most pieces an unresolved interval is searched again in, and their
// width: a pixel column of the data's resolution. function_roots spends a
// bounded effort on each call, which a narrow piece spends where it
// matters (a needle's top in a line of zeros).
constexpr int kPiezas = kResolucionDatos.ancho;
// The most of those pieces searched again by function_roots in one call;
// the rest stays unresolved. A function whose enclosures never leave 0 out
// (a derivative that is 0 wherever it is defined, as that of abs(x)/x, or
// tan(x)^2-1/cos(x)^2, which is -1) would otherwise have every column
// searched to the end of function_roots' effort: half a second or more.
constexpr int kBusquedas = 16;

// The zeros of f over [lo, hi], as function_roots finds them, with each
// unresolved interval wider than a piece searched again piece by piece,
// but for the pieces that `sin_relieve` leaves out (a stretch where the
// curve is flat to a pixel shows no extremum). Every zero of f lies in one
// of the intervals, as with function_roots. The pieces searched again are
// at most kBusquedas.
template <typename SinRelieve>
bool raices_finas(const arbol *f, double lo, double hi, SinRelieve sin_relieve,
                  std::vector<funcion_root> &salida) {
    std::vector<funcion_root> gruesas;
    if (!raices(f, lo, hi, 4 * kMaxNotables, gruesas)) {
        return false;
    }
    const double pieza = (hi - lo) / kPiezas;
    salida.clear();
    int piezas = 0;
    int busquedas = 0;
    std::vector<funcion_root> finas;
    for (const funcion_root &r : gruesas) {
        if (r.unique == 1 || !(r.hi - r.lo > pieza) || piezas >= kPiezas ||
            busquedas >= kBusquedas) {
            salida.push_back(r);
            continue;
        }
        // Borders off the round values, where zeros of typed functions lie.
        for (double a = r.lo; a < r.hi; ++piezas) {
            double b = std::min(r.lo + (std::floor((a - r.lo) / pieza) + 1.382) * pieza, r.hi);
            if (piezas + 1 >= kPiezas || busquedas >= kBusquedas || !(b > a)) {
                b = r.hi;
            }
            if (busquedas >= kBusquedas || sin_relieve(a, b)) {
                finas.assign(1, funcion_root{a, b, 0});
            } else {
                ++busquedas;
                if (!raices(f, a, b, 4 * kMaxNotables, finas)) {
                    return false;
                }
            }
            for (const funcion_root &q : finas) {
                // A zero on a border is found from each side: one interval.
                if (!salida.empty() && q.lo <= salida.back().hi) {
                    salida.back().hi = std::max(salida.back().hi, q.hi);
                    salida.back().unique = salida.back().unique == 1 && q.unique == 1 &&
                                           q.lo == salida.back().lo && q.hi == salida.back().hi;
                } else {
                    salida.push_back(q);
                }
            }
            a = b;
            if (salida.size() > 4 * kMaxNotables) {
                return false;
            }
        }
    }
    return true;
}

// An unresolved interval that a few doubles span (a zero where f's
// enclosures round too coarsely for function_roots to prove it within
// 2^-40 of its magnitude) proven to hold exactly one zero here, where a picture needs no
// such width: f defined and continuous over a
// stretch [a, b] a little wider, of opposite signs at its ends, and its
// derivative `df` of one sign over it (f is monotone there). The stretch
// reaches no further than halfway to the neighbouring intervals.
void resuelve_estrechas(const arbol *f, const arbol *df, double lo, double hi,
                        std::vector<funcion_root> &intervalos) {
    const double cerca = (hi - lo) * 0x1p-40;
    for (std::size_t i = 0; df != nullptr && i < intervalos.size(); ++i) {
        funcion_root &r = intervalos[i];
        if (r.unique == 1 || r.hi - r.lo > cerca) {
            continue;
        }
        const double antes = i > 0 ? intervalos[i - 1].hi : lo;
        const double despues = i + 1 < intervalos.size() ? intervalos[i + 1].lo : hi;
        const double a = std::max(r.lo - cerca, r.lo - (r.lo - antes) / 2);
        const double b = std::min(r.hi + cerca, r.hi + (despues - r.hi) / 2);
        funcion_interval fa{};
        funcion_interval fb{};
        funcion_interval tramo{};
        funcion_interval pendiente{};
        if (!(a < r.lo && r.hi < b) || function_calculate_interval(a, a, f, &fa) != FUNCION_OK ||
            function_calculate_interval(b, b, f, &fb) != FUNCION_OK ||
            function_calculate_interval(a, b, f, &tramo) != FUNCION_OK ||
            function_calculate_interval(a, b, df, &pendiente) != FUNCION_OK) {
            continue;
        }
        const bool cambia = (fa.lo > 0 && fb.hi < 0) || (fa.hi < 0 && fb.lo > 0);
        const bool monotona =
            pendiente.decoration >= FUNCION_DEF && (pendiente.lo > 0 || pendiente.hi < 0);
        if (tramo.decoration >= FUNCION_DAC && cambia && monotona) {
            // The one zero of [a, b] lies in r, as every zero lies in an
            // interval of the list.
            r.unique = 1;
        }
    }
}

// The sign of d from x up to `hasta`, where d has no zero: proven when d
// is defined and continuous over the stretch (no pole lets it change sign
// there) and its enclosure at x alone has a sign. 1, -1, or 0 when not
// proven.
int signo_hasta(const arbol *d, double x, double hasta) {
    funcion_interval tramo{};
    funcion_interval punto{};
    if (function_calculate_interval(std::min(x, hasta), std::max(x, hasta), d, &tramo) !=
            FUNCION_OK ||
        tramo.decoration < FUNCION_DAC ||
        function_calculate_interval(x, x, d, &punto) != FUNCION_OK) {
        return 0;
    }
    return punto.lo > 0 ? 1 : punto.hi < 0 ? -1 : 0;
}

}  // namespace

const char *nombre_notable(Notable clase) {
    switch (clase) {
        case Notable::raiz:
            return "root";
        case Notable::maximo:
            return "max";
        case Notable::minimo:
            return "min";
        case Notable::menor:
            return "least";
        case Notable::mayor:
            return "greatest";
    }
    return "";
}

std::vector<double> polos_probados(const arbol *f, const Ventana &ventana) {
    std::vector<funcion_root> intervalos(kMaxNotables);
    std::size_t n = 0;
    if (function_poles(ventana.x0, ventana.x1, f, intervalos.data(), intervalos.size(), &n) !=
            FUNCION_OK ||
        n > intervalos.size()) {
        return {};
    }
    std::vector<double> polos;
    for (std::size_t i = 0; i < n; ++i) {
        polos.push_back(intervalos[i].lo + (intervalos[i].hi - intervalos[i].lo) / 2);
    }
    return polos;
}

std::vector<PuntoNotable> puntos_notables(const arbol *f, const Ventana &ventana) {
    std::vector<PuntoNotable> notables;
    const double x0 = ventana.x0;
    const double x1 = ventana.x1;
    const auto en_ventana = [&](double y) {
        return !ventana.log_y ? ventana.y0 <= y && y <= ventana.y1
                              : y > 0 && ventana.y0 <= y && y <= ventana.y1;
    };
    std::vector<funcion_root> intervalos;
    int error = 0;
    arbol *d = function_derivative(f, &error);
    // A pixel of the window's height: a stretch over which f's enclosure is
    // narrower holds no root or extremum worth a mark
    // (a root there is a flat stretch at 0, never a simple one).
    const double pixel = (altura(ventana.y1, ventana.log_y) - altura(ventana.y0, ventana.log_y)) /
                         kResolucionDatos.alto;
    const auto sin_relieve = [&](double a, double b) {
        funcion_interval r{};
        return function_calculate_interval(a, b, f, &r) == FUNCION_OK &&
               r.decoration == FUNCION_COM &&
               altura(r.hi, ventana.log_y) - altura(r.lo, ventana.log_y) < pixel;
    };
    if (!ventana.log_y && ventana.y0 <= 0 && 0 <= ventana.y1) {
        if (!raices_finas(f, x0, x1, sin_relieve, intervalos)) {
            function_destroy(d);
            return {};
        }
        resuelve_estrechas(f, d, x0, x1, intervalos);
        for (const funcion_root &r : intervalos) {
            if (r.unique == 1) {
                const double x = r.lo + (r.hi - r.lo) / 2;
                const double y = function_calculate(x, f);
                if (std::isfinite(y)) {
                    notables.push_back({Notable::raiz, x, y});
                }
            }
        }
    }
    arbol *d2 = d != nullptr ? function_derivative(d, &error) : nullptr;
    if (d != nullptr && raices_finas(d, x0, x1, sin_relieve, intervalos)) {
        resuelve_estrechas(d, d2, x0, x1, intervalos);
        // d keeps one sign between the intervals where its zeros lie, as
        // long as it stays defined and continuous: its sign is read just
        // beyond each unique zero, no further than halfway to the next.
        const double cerca = (x1 - x0) * 0x1p-24;
        for (std::size_t i = 0; i < intervalos.size(); ++i) {
            const funcion_root &r = intervalos[i];
            if (r.unique != 1) {
                continue;
            }
            const double antes = i > 0 ? intervalos[i - 1].hi : x0;
            const double despues = i + 1 < intervalos.size() ? intervalos[i + 1].lo : x1;
            const double a = std::max(r.lo - cerca, r.lo - (r.lo - antes) / 2);
            const double b = std::min(r.hi + cerca, r.hi + (despues - r.hi) / 2);
            if (!(a < r.lo) || !(r.hi < b)) {
                continue;  // at an end of the interval: no extremum inside
            }
            const int izquierda = signo_hasta(d, a, std::nextafter(r.lo, a));
            const int derecha = signo_hasta(d, b, std::nextafter(r.hi, b));
            if (izquierda == 0 || derecha == 0 || izquierda == derecha) {
                continue;
            }
            const double x = r.lo + (r.hi - r.lo) / 2;
            const double y = function_calculate(x, f);
            if (std::isfinite(y) && en_ventana(y)) {
                notables.push_back({izquierda > 0 ? Notable::maximo : Notable::minimo, x, y});
            }
        }
    }
    function_destroy(d2);
    function_destroy(d);
    if (notables.size() > kMaxNotables) {
        return {};
    }
    std::sort(notables.begin(), notables.end(),
              [](const PuntoNotable &p, const PuntoNotable &q) { return p.x < q.x; });
    return notables;
}
