// The search by columns of pixels: each column whose enclosure reaches
// beyond what the samples cover is searched, best part first, for its
// highest and lowest values, within a budget of steps and enclosures.
#include "columnas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace muestreo {

namespace {

// The most steps one column's search for its highest (or lowest) value
// may take: each halves a part of the column and costs one evaluation and
// two enclosures (and one of the derivative, where f is continuous over
// the part). Enough to narrow a column to a few doubles, where a cusp
// hides its tip.
constexpr int kPasosColumna = 1024;

// A part of a column still searched, and the best it may hold.
struct Parte {
    double lo;
    double hi;
    double cota;  // the enclosure's top, in the searched direction, clipped
    Encierro e;   // f's enclosure over the part
    int orden;    // the parts made before it, which go first among equals
};

// The order of the parts' heap: the highest bound on top, the oldest
// first among equal bounds (ties are common: every bound above the window
// is clipped to its edge).
bool antes(const Parte &p, const Parte &q) {
    return p.cota < q.cota || (p.cota == q.cota && p.orden > q.orden);
}

// The heights a column's search looks within, and how near it must come
// to the enclosure's top: a pixel of the window.
struct Busqueda {
    double h0;
    double h1;
    double tolerancia;
};

// f's enclosure over [lo, hi] by the module's tighter form (the mean value
// form and f's monotone stretches, function_calculate_interval_tight): the
// natural one's promises, but without the loss of the dependency between
// terms (x-x, sin(x)^2+cos(x)^2), and narrowing with the square of the
// width where f is smooth. The natural one where f has no derivative or
// on a logarithmic axis.
Encierro encierra_ajustado(const Muestreo &m, double lo, double hi) {
    if (m.df == nullptr || m.log_y) {
        return encierra(m, lo, hi);
    }
    ++m.curva.encierros;
    funcion_interval r{};
    if (function_calculate_interval_tight(lo, hi, m.f, m.df, &r) != FUNCION_OK) {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        return {-kInf, kInf, FUNCION_TRV};
    }
    if (r.decoration == FUNCION_EMPTY) {
        return {0, 0, FUNCION_EMPTY};
    }
    return {r.lo, r.hi, r.decoration};
}

// The search of one column, from c0 to c1 with f's enclosure e there, for
// the values that the samples there miss: signo +1 looks for the highest,
// -1 for the lowest. `mejor` is what the samples already cover, in that
// direction and clipped to [b.h0, b.h1]; the samples taken are appended to
// `nuevas`. Returns whether the column is resolved; if not, `resto` widens
// to the enclosure of what is left.
//
// Best part first: the part whose enclosure reaches furthest is halved
// and sampled at its middle. A part where f is proven monotone is settled
// by its ends' values instead, however much its enclosure overestimates;
// that is asked only of a part the search reaches, since the proof costs
// an enclosure of the derivative.
bool busca_en_columna(const Muestreo &m, const Busqueda &b, double c0, double c1,
                      const Encierro &e_columna, int signo, double mejor,
                      std::vector<Muestra> &nuevas, double &resto_lo, double &resto_hi) {
    const double tope = signo > 0 ? b.h1 : -b.h0;
    const double suelo = signo > 0 ? b.h0 : -b.h1;  // below it nothing shows
    const double tolerancia = b.tolerancia;
    // A sample of f at x, kept, and counted in `mejor` where it shows.
    const auto toma = [&](double x) {
        const Muestra s = m.evalua(x);
        nuevas.push_back(s);
        if (finito(s.h)) {
            mejor = std::max(mejor, std::min(signo * s.h, tope));
        }
    };
    std::vector<Parte> partes;  // a heap by `antes`
    int hechas = 0;
    const auto anade = [&](double lo, double hi, const Encierro &e) {
        if (e.decoracion == FUNCION_EMPTY) {
            return;
        }
        const double arriba = signo > 0 ? e.hi : -e.lo;
        const double abajo = signo > 0 ? e.lo : -e.hi;
        if (!(arriba >= suelo) || abajo > tope) {
            return;  // wholly out of the window
        }
        partes.push_back({lo, hi, std::min(arriba, tope), e, hechas++});
        std::push_heap(partes.begin(), partes.end(), antes);
    };
    std::vector<Parte> sin_dividir;  // two doubles wide: no sample lies inside
    anade(c0, c1, e_columna);
    for (int paso = 0; paso < kPasosColumna; ++paso) {
        if (partes.empty() || !(partes.front().cota > mejor + tolerancia)) {
            break;
        }
        std::pop_heap(partes.begin(), partes.end(), antes);
        Parte p = partes.back();
        partes.pop_back();
        // Room in the budget for both ends' samples.
        const bool dos_mas = m.curva.evaluaciones + 2 <= kMaxEvaluaciones;
        if (dos_mas && m.curva.encierros < kMaxEncierros && monotona(m, p.e, p.lo, p.hi)) {
            // Its highest and lowest values are at its ends.
            toma(p.lo);
            toma(p.hi);
            continue;
        }
        const double medio = p.lo + (p.hi - p.lo) / 2;
        const bool sin_medio = !(p.lo < medio && medio < p.hi);
        if (sin_medio || (p.e.decoracion < FUNCION_DEF && p.hi - p.lo <= m.ancho_minimo)) {
            // As narrow as the sampling goes where f may be undefined: a
            // pole, a jump or a domain end, which the pieces show as a
            // break. Where f is defined, down to the doubles (a cusp's tip
            // may be one of them), and then its ends are its values.
            if (p.e.decoracion >= FUNCION_DEF && !dos_mas) {
                partes.push_back(p);
                break;
            }
            if (p.e.decoracion >= FUNCION_DEF) {
                toma(p.lo);
                toma(p.hi);
                // The real function may still reach further between two
                // doubles than at them: unresolved, whatever the budget.
                sin_dividir.push_back(p);
            }
            continue;
        }
        if (m.curva.evaluaciones >= kMaxEvaluaciones || m.curva.encierros + 2 > kMaxEncierros) {
            partes.push_back(p);
            break;
        }
        toma(medio);
        anade(p.lo, medio, encierra_ajustado(m, p.lo, medio));
        anade(medio, p.hi, encierra_ajustado(m, medio, p.hi));
    }
    bool resuelta = true;
    partes.insert(partes.end(), sin_dividir.begin(), sin_dividir.end());
    for (const Parte &p : partes) {
        if (p.cota > mejor + tolerancia) {
            resuelta = false;
            resto_lo = std::min(resto_lo, std::max(p.e.lo, b.h0));
            resto_hi = std::max(resto_hi, std::min(p.e.hi, b.h1));
        }
    }
    return resuelta;
}

// What the drawn curve covers in the column from c0 to c1, in heights
// clipped to the window: the samples inside it and the chords across its
// edges. `i` is the first sample at or after c0's left neighbour, and
// moves along.
void cubierto(const std::vector<Muestra> &puntos, const std::vector<Tramo> &estados, double c0,
              double c1, std::size_t &i, double &bajo_columna, double &alto_columna) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Kept here, not through the references, so that they stay in registers.
    double bajo = kInf;
    double alto = -kInf;
    const std::size_t n = puntos.size();
    while (i + 1 < n && puntos[i + 1].x <= c0) {
        ++i;
    }
    const auto anade = [&](double h) {
        if (finito(h)) {
            bajo = std::min(bajo, h);
            alto = std::max(alto, h);
        }
    };
    // The chord from sample j, where it crosses the edge c of the column.
    const auto cruce = [&](std::size_t j, double c) {
        if (j + 1 < puntos.size() && estados[j] != CORTE && finito(puntos[j].h) &&
            finito(puntos[j + 1].h)) {
            const Muestra &a = puntos[j];
            const Muestra &b = puntos[j + 1];
            if (a.x < c && c < b.x) {
                anade(a.h + (b.h - a.h) * ((c - a.x) / (b.x - a.x)));
            }
        }
    };
    // Only the chord from i can cross c0, and only the last one that
    // starts inside, c1.
    cruce(i, c0);
    std::size_t j = i;
    for (; j < n && puntos[j].x <= c1; ++j) {
        if (puntos[j].x >= c0) {
            anade(puntos[j].h);
        }
    }
    if (j > i) {
        cruce(j - 1, c1);
    }
    bajo_columna = bajo;
    alto_columna = alto;
}

}  // namespace

std::vector<Encierro> encierros_de(const Muestreo &m, const Columnas &columnas) {
    std::vector<Encierro> encierros(static_cast<std::size_t>(columnas.cuantas));
    for (int k = 0; k < columnas.cuantas; ++k) {
        encierros[static_cast<std::size_t>(k)] =
            encierra(m, columnas.borde(k), columnas.borde(k + 1));
    }
    return encierros;
}

std::vector<Muestra> busca_en_columnas(const Muestreo &m, const Columnas &columnas,
                                       std::vector<Encierro> &encierros,
                                       const std::vector<Muestra> &puntos,
                                       const std::vector<Tramo> &estados, bool para_ventana) {
    const Alturas a = m.alturas();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    Busqueda v{a.h0, a.h1, 1 / a.pixeles};
    if (para_ventana) {
        v.h0 = -kInf;  // whatever the window, which is yet to be chosen
        v.h1 = kInf;
    }
    const double tolerancia = v.tolerancia;
    std::vector<Muestra> nuevas;
    std::size_t i = 0;
    for (int k = 0; k < columnas.cuantas; ++k) {
        Encierro &e = encierros[static_cast<std::size_t>(k)];
        // Only where f is defined over the whole column: where it may not
        // be, the pieces already break at its poles, jumps and domain ends,
        // and its lone points are dots. For the window, a column beside a
        // pole is left out too: the window trims the values there.
        if (e.decoracion < FUNCION_DEF || e.hi < v.h0 || e.lo > v.h1 ||
            (para_ventana && cerca_de_polo(encierros, k))) {
            continue;
        }
        const double c0 = columnas.borde(k);
        const double c1 = columnas.borde(k + 1);
        if (monotona(m, e, c0, c1)) {
            continue;  // the chords cover it, to a fraction of a pixel
        }
        double bajo = 0;
        double alto = 0;
        cubierto(puntos, estados, c0, c1, i, bajo, alto);
        if (!para_ventana && e.decoracion >= FUNCION_DAC) {
            const signed char monotonia = e.monotonia;
            e = encierra_ajustado(m, c0, c1);
            e.monotonia = monotonia;
        }
        const bool arriba = std::min(e.hi, v.h1) > std::min(alto, v.h1) + tolerancia;
        const bool abajo = std::max(e.lo, v.h0) < std::max(bajo, v.h0) - tolerancia;
        double resto_lo = kInf;
        double resto_hi = -kInf;
        bool resuelta = true;
        if (arriba) {
            resuelta = busca_en_columna(m, v, c0, c1, e, 1, std::min(alto, v.h1), nuevas, resto_lo,
                                        resto_hi) &&
                       resuelta;
        }
        if (abajo) {
            resuelta = busca_en_columna(m, v, c0, c1, e, -1, -std::max(bajo, v.h0), nuevas,
                                        resto_lo, resto_hi) &&
                       resuelta;
        }
        if (!resuelta && !para_ventana) {
            const double y0 = std::min(resto_lo, std::max(bajo, v.h0));
            const double y1 = std::max(resto_hi, std::min(alto, v.h1));
            const auto valor = [&](double h) { return m.log_y ? std::pow(10.0, h) : h; };
            m.curva.bandas.push_back({c0, c1, valor(y0), valor(y1)});
        }
    }
    std::sort(nuevas.begin(), nuevas.end(),
              [](const Muestra &p, const Muestra &q) { return p.x < q.x; });
    return nuevas;
}

void inserta(std::vector<Muestra> &puntos, std::vector<Tramo> &estados,
             const std::vector<Muestra> &nuevas) {
    std::vector<Muestra> juntos;
    std::vector<Tramo> juntos_estados;
    juntos.reserve(puntos.size() + nuevas.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < puntos.size(); ++i) {
        juntos.push_back(puntos[i]);
        if (i + 1 == puntos.size()) {
            break;
        }
        bool partido = false;
        for (; k < nuevas.size() && nuevas[k].x < puntos[i + 1].x; ++k) {
            if (nuevas[k].x > juntos.back().x) {
                juntos_estados.push_back(PENDIENTE);
                juntos.push_back(nuevas[k]);
                partido = true;
            }
        }
        juntos_estados.push_back(partido ? PENDIENTE : estados[i]);
    }
    puntos.swap(juntos);
    estados.swap(juntos_estados);
}

}  // namespace muestreo
