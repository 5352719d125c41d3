// Sampling in passes: a uniform start, then every interval whose chord is
// not yet faithful is probed and split, all of one pass's probes evaluated
// in one call. Breadth first, so that a budget that runs out (a curve that
// oscillates without end) leaves the effort spread evenly.
#include "muestreo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Largest distance, in pixels, between the chord and the curve at a probe.
constexpr double kTolerancia = 0.2;
// Narrowest interval, relative to the whole: below it a chord that is still
// not faithful is a pole or a jump, and a defined point next to an
// undefined one is a domain end. Far below a pixel, far above the spacing
// of doubles.
constexpr double kAnchoMinimo = 0x1p-40;

// A removable point or a domain end is confirmed by the curve's values
// at these distances from it, relative to the interval (far below a pixel,
// far above the narrowest interval), which must all lie within
// kToleranciaHueco pixel of the values beside it.
constexpr double kDistanciasHueco[2] = {0x1p-35, 0x1p-30};
constexpr double kToleranciaHueco = 0.5;
// The most removable points confirmed in one plot: each costs four
// evaluations, counted against the budget.
constexpr std::size_t kMaxHuecos = 1000;

// What is known of the stretch between two neighbouring samples.
enum Tramo : uint8_t {
    PENDIENTE,  // to be probed
    HECHO,      // the chord is faithful, or nothing is drawn there
    CORTE,      // the curve breaks here: the pieces part
};

bool finito(double v) { return std::isfinite(v); }

// The sampler's point: x, the module's value y, and its height h on the
// y axis (y itself, or its logarithm), which all the judging is done on.
struct Muestra {
    double x;
    double y;
    double h;
};

// The start: the ends of the interval and, between them, every multiple of
// a power of two about half a pixel wide. Such a grid holds the round
// values of x exactly (0, 1, 0.5, ...), where removable points and poles of
// typed expressions tend to lie.
std::vector<double> rejilla_inicial(double desde, double hasta, int ancho_px) {
    const int ancho = std::max(ancho_px, 1);
    const double paso = std::exp2(std::floor(std::log2((hasta - desde) / (2.0 * ancho))));
    std::vector<double> xs{desde};
    // The step is above a quarter pixel, so the grid has at most four
    // points a pixel; the bound holds also where the step is lost below the
    // spacing of doubles.
    const std::size_t limite = 4 * static_cast<std::size_t>(ancho) + 4;
    const double primero = std::floor(desde / paso) + 1;
    for (std::size_t j = 0; paso > 0 && j < limite; ++j) {
        // Where the interval is a few doubles wide, k * paso repeats: those
        // points are left out.
        const double x = (primero + static_cast<double>(j)) * paso;
        if (!(x < hasta)) {
            break;
        }
        if (x > xs.back()) {
            xs.push_back(x);
        }
    }
    xs.push_back(hasta);
    return xs;
}

// Whether the interval from a to b is as narrow as the sampling goes:
// below ancho_minimo, or with its midpoint on an end (no double lies
// between its ends, where the interval is a few doubles wide), so that a
// split would only repeat it.
bool indivisible(const Muestra &a, const Muestra &b, double ancho_minimo) {
    const double medio = a.x + (b.x - a.x) / 2;
    return b.x - a.x <= ancho_minimo || !(a.x < medio && medio < b.x);
}

// The heights of the window: its y range on the axis, and the pixels that
// one unit of height takes.
struct Alturas {
    double h0;
    double h1;
    double pixeles;
};

// The sampling of one plot: f, the axis, and what has been spent.
struct Muestreo {
    const arbol *f;
    bool log_y;
    double ancho_minimo;
    int alto_px;
    Curva &curva;
    const arbol *df;  // f's derivative, or nullptr where it has none

    // Evaluates f at xs into muestras, counting the evaluations.
    void evalua(const std::vector<double> &xs, std::vector<Muestra> &muestras) const {
        std::vector<double> ys(xs.size());
        function_calculate_many(xs.data(), ys.data(), xs.size(), f);
        curva.evaluaciones += xs.size();
        muestras.resize(xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            muestras[i] = {xs[i], ys[i], altura(ys[i], log_y)};
        }
    }

    Alturas alturas() const {
        const Ventana &v = curva.ventana;
        const double h0 = altura(v.y0, log_y);
        const double h1 = altura(v.y1, log_y);
        return {h0, h1, alto_px / (h1 - h0)};
    }
};

// ---- What lies between two samples ----

// The enclosure of f over [lo, hi] as heights on the axis, with its
// decoration; FUNCION_EMPTY (and no heights) where f has no value there.
struct Encierro {
    double lo;
    double hi;
    int decoracion;
};

Encierro encierra(const Muestreo &m, double lo, double hi) {
    ++m.curva.encierros;
    funcion_interval r{};
    if (function_calculate_interval(lo, hi, m.f, &r) != FUNCION_OK) {
        constexpr double kInf = std::numeric_limits<double>::infinity();
        return {-kInf, kInf, FUNCION_TRV};
    }
    if (r.decoration == FUNCION_EMPTY) {
        return {0, 0, FUNCION_EMPTY};
    }
    if (!m.log_y) {
        return {r.lo, r.hi, r.decoration};
    }
    // On a logarithmic axis the values at or below 0 have no height: they
    // lie below every window.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    return {r.lo > 0 ? std::log10(r.lo) : -kInf, r.hi > 0 ? std::log10(r.hi) : -kInf, r.decoration};
}

// Whether f is proven monotone over [lo, hi], given its enclosure e there:
// continuous, with a derivative of one sign. Then its values there lie
// between those at the ends, and the chord between them covers them.
bool monotona(const Muestreo &m, const Encierro &e, double lo, double hi) {
    if (m.df == nullptr || e.decoracion < FUNCION_DAC) {
        return false;
    }
    ++m.curva.encierros;
    funcion_interval d{};
    return function_calculate_interval(lo, hi, m.df, &d) == FUNCION_OK &&
           d.decoration >= FUNCION_DEF && (d.lo > 0 || d.hi < 0);
}

// Whether f is bounded over the enclosure's interval: no pole lies there.
bool acotado(const Encierro &e) {
    return e.decoracion != FUNCION_EMPTY && finito(e.lo) && finito(e.hi);
}

// The probes of one pass, appended to `sondas`: three inside an interval
// with both ends defined, the midpoint of one with a single end defined.
// An interval that needs none is settled here.
void sondas_de_pasada(const std::vector<Muestra> &puntos, std::vector<Tramo> &estados,
                      double ancho_minimo, std::vector<double> &sondas) {
    sondas.clear();
    for (std::size_t i = 0; i + 1 < puntos.size(); ++i) {
        if (estados[i] != PENDIENTE) {
            continue;
        }
        const Muestra &a = puntos[i];
        const Muestra &b = puntos[i + 1];
        const bool fa = finito(a.h);
        const bool fb = finito(b.h);
        if (!fa && !fb) {
            estados[i] = HECHO;  // nothing to draw between two undefined points
        } else if (fa && fb) {
            const double h = b.x - a.x;
            sondas.push_back(a.x + h / 4);
            sondas.push_back(a.x + h / 2);
            sondas.push_back(a.x + 3 * h / 4);
        } else if (indivisible(a, b, ancho_minimo)) {
            estados[i] = CORTE;  // a domain end, found to far below a pixel
        } else {
            sondas.push_back(a.x + (b.x - a.x) / 2);
        }
    }
}

// Whether the chord from a to b (both defined) stands for the curve, given
// its heights q at the quarter points: within kTolerancia pixel of them
// inside the window. Out of the window the chord is not drawn; it need only
// not hide a pole or the curve coming back in.
bool cuerda_fiel(const Muestra &a, const Muestra &b, const double q[3], const Alturas &v) {
    const double alto_ventana = v.h1 - v.h0;
    const double bajo = std::min(a.h, b.h);
    const double alto = std::max(a.h, b.h);
    const bool encima = bajo > v.h1;
    const bool debajo = alto < v.h0;
    bool parte = false;
    for (int j = 0; j < 3; ++j) {
        if (!finito(q[j])) {
            parte = true;
        } else if (encima || debajo) {
            const bool fuera = encima ? q[j] > v.h1 : q[j] < v.h0;
            parte = parte || !fuera || q[j] < bajo - alto_ventana || q[j] > alto + alto_ventana;
        } else {
            const double t = (j + 1) / 4.0;
            const double cuerda = a.h + (b.h - a.h) * t;
            parte = parte || std::fabs(q[j] - cuerda) * v.pixeles > kTolerancia;
        }
    }
    return !parte;
}

// Applies the values of one pass's probes: each probed interval is kept,
// split at its midpoint, or, as narrow as it gets and still not faithful,
// marked as a break, unless f is proven continuous over it (defined and
// continuous, however steep: a vertical run of the curve).
void aplica_pasada(const Muestreo &m, std::vector<Muestra> &puntos, std::vector<Tramo> &estados,
                   const std::vector<Muestra> &sondas, const Alturas &v) {
    const double ancho_minimo = m.ancho_minimo;
    std::vector<Muestra> nuevos;
    std::vector<Tramo> nuevos_estados;
    nuevos.reserve(puntos.size() + sondas.size());
    nuevos_estados.reserve(puntos.size() + sondas.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < puntos.size(); ++i) {
        const Muestra &a = puntos[i];
        const Muestra &b = puntos[i + 1];
        nuevos.push_back(a);
        if (estados[i] != PENDIENTE) {
            nuevos_estados.push_back(estados[i]);
            continue;
        }
        Muestra medio{};
        bool parte = true;
        if (finito(a.h) && finito(b.h)) {
            const double q[3] = {sondas[k].h, sondas[k + 1].h, sondas[k + 2].h};
            medio = sondas[k + 1];
            k += 3;
            parte = !cuerda_fiel(a, b, q, v);
        } else {
            medio = sondas[k];
            k += 1;
        }
        if (parte && indivisible(a, b, ancho_minimo)) {
            // A pole or a jump lies inside, and the curve breaks there; or
            // f is continuous there, and the chord is a steep run of it.
            const bool continua =
                finito(a.h) && finito(b.h) && encierra(m, a.x, b.x).decoracion >= FUNCION_DAC;
            nuevos_estados.push_back(continua ? HECHO : CORTE);
        } else if (parte) {
            nuevos_estados.push_back(PENDIENTE);
            nuevos.push_back(medio);
            nuevos_estados.push_back(PENDIENTE);
        } else {
            nuevos_estados.push_back(HECHO);
        }
    }
    nuevos.push_back(puntos.back());
    puntos.swap(nuevos);
    estados.swap(nuevos_estados);
}

// Probes and splits, pass after pass, every interval still PENDIENTE until
// each is HECHO or CORTE or the budget is spent.
void refina(const Muestreo &m, std::vector<Muestra> &puntos, std::vector<Tramo> &estados) {
    const Alturas v = m.alturas();
    std::vector<double> sondas;
    std::vector<Muestra> valores;
    for (;;) {
        sondas_de_pasada(puntos, estados, m.ancho_minimo, sondas);
        if (sondas.empty()) {
            break;
        }
        if (m.curva.evaluaciones + sondas.size() > kMaxEvaluaciones) {
            // What is left stays as it is: each chord drawn as sampled.
            std::replace(estados.begin(), estados.end(), PENDIENTE, HECHO);
            m.curva.agotada = true;
            break;
        }
        m.evalua(sondas, valores);
        aplica_pasada(m, puntos, estados, valores, v);
    }
}

// ---- What lies between the samples: the columns of pixels ----

// The columns of pixels over the interval: column k runs from borde(k) to
// borde(k + 1). A picture wider than kMaxColumnas pixels has columns of a
// few pixels each: a feature in one still shows in its enclosure, and the
// enclosures cost no more than those of a large picture.
constexpr int kMaxColumnas = 1024;

struct Columnas {
    double desde;
    double hasta;
    int cuantas;

    double borde(int k) const {
        return k >= cuantas ? hasta : desde + (hasta - desde) * (static_cast<double>(k) / cuantas);
    }
    int de(double x) const {
        const double t = std::floor((x - desde) / (hasta - desde) * cuantas);
        return static_cast<int>(std::clamp(t, 0.0, static_cast<double>(cuantas - 1)));
    }
};

// The most steps one column's search for its highest (or lowest) value
// may take: each halves a part of the column and costs one evaluation and
// two enclosures. Enough to narrow a column to a few doubles, where a cusp
// hides its tip.
constexpr int kPasosColumna = 1024;

// A part of a column still searched, and the best it may hold.
struct Parte {
    double lo;
    double hi;
    double cota;  // the enclosure's top, in the searched direction, clipped
    int decoracion;
};

// The heights a column's search looks within, and how near it must come
// to the enclosure's top: a pixel of the window.
struct Busqueda {
    double h0;
    double h1;
    double tolerancia;
};

// The search of one column for the values that the samples there miss:
// signo +1 looks for the highest, -1 for the lowest. `mejor` is what the
// samples already cover, in that direction and clipped to [b.h0, b.h1];
// the samples taken are appended to `nuevas`. Returns whether the column is
// resolved; if not, `resto` widens to the enclosure of what is left.
bool busca_en_columna(const Muestreo &m, const Busqueda &b, double c0, double c1, int signo,
                      double mejor, std::vector<Muestra> &nuevas, double &resto_lo,
                      double &resto_hi) {
    const double tope = signo > 0 ? b.h1 : -b.h0;
    const double suelo = signo > 0 ? b.h0 : -b.h1;  // below it nothing shows
    const double tolerancia = b.tolerancia;
    const auto parte_de = [&](double lo, double hi, std::vector<Parte> &partes) {
        const Encierro e = encierra(m, lo, hi);
        if (e.decoracion == FUNCION_EMPTY) {
            return;
        }
        const double arriba = signo > 0 ? e.hi : -e.lo;
        const double abajo = signo > 0 ? e.lo : -e.hi;
        if (!(arriba >= suelo) || abajo > tope) {
            return;  // wholly out of the window
        }
        if (monotona(m, e, lo, hi)) {
            // Its highest and lowest values are at its ends: sampled there,
            // the part is settled, however much its enclosure overestimates.
            for (const double x : {lo, hi}) {
                const double y = function_calculate(x, m.f);
                ++m.curva.evaluaciones;
                const Muestra s{x, y, altura(y, m.log_y)};
                nuevas.push_back(s);
                if (finito(s.h)) {
                    mejor = std::max(mejor, std::min(signo * s.h, tope));
                }
            }
            return;
        }
        partes.push_back({lo, hi, std::min(arriba, tope), e.decoracion});
    };
    std::vector<Parte> partes;
    std::vector<Parte> sin_dividir;  // two doubles wide: no sample lies inside
    parte_de(c0, c1, partes);
    for (int paso = 0; paso < kPasosColumna; ++paso) {
        const auto mayor =
            std::max_element(partes.begin(), partes.end(),
                             [](const Parte &p, const Parte &q) { return p.cota < q.cota; });
        if (mayor == partes.end() || !(mayor->cota > mejor + tolerancia)) {
            break;
        }
        const Parte p = *mayor;
        partes.erase(mayor);
        const double medio = p.lo + (p.hi - p.lo) / 2;
        const bool sin_medio = !(p.lo < medio && medio < p.hi);
        if (sin_medio || (p.decoracion < FUNCION_DEF && p.hi - p.lo <= m.ancho_minimo)) {
            // As narrow as the sampling goes where f may be undefined: a
            // pole, a jump or a domain end, which the pieces show as a
            // break. Where f is defined, down to the doubles (a cusp's tip
            // may be one of them), and then its ends are its values.
            if (p.decoracion >= FUNCION_DEF) {
                for (const double x : {p.lo, p.hi}) {
                    const double y = function_calculate(x, m.f);
                    ++m.curva.evaluaciones;
                    const Muestra s{x, y, altura(y, m.log_y)};
                    nuevas.push_back(s);
                    if (finito(s.h)) {
                        mejor = std::max(mejor, std::min(signo * s.h, tope));
                    }
                }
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
        const double y = function_calculate(medio, m.f);
        ++m.curva.evaluaciones;
        const Muestra s{medio, y, altura(y, m.log_y)};
        nuevas.push_back(s);
        if (finito(s.h)) {
            mejor = std::max(mejor, std::min(signo * s.h, tope));
        }
        parte_de(p.lo, medio, partes);
        parte_de(medio, p.hi, partes);
    }
    bool resuelta = true;
    partes.insert(partes.end(), sin_dividir.begin(), sin_dividir.end());
    for (const Parte &p : partes) {
        if (p.cota > mejor + tolerancia) {
            resuelta = false;
            const Encierro e = encierra(m, p.lo, p.hi);
            resto_lo = std::min(resto_lo, std::max(e.lo, b.h0));
            resto_hi = std::max(resto_hi, std::min(e.hi, b.h1));
        }
    }
    return resuelta;
}

// What the drawn curve covers in the column from c0 to c1, in heights
// clipped to the window: the samples inside it and the chords across its
// edges. `i` is the first sample at or after c0's left neighbour, and
// moves along.
void cubierto(const std::vector<Muestra> &puntos, const std::vector<Tramo> &estados, double c0,
              double c1, std::size_t &i, double &bajo, double &alto) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    bajo = kInf;
    alto = -kInf;
    while (i + 1 < puntos.size() && puntos[i + 1].x <= c0) {
        ++i;
    }
    const auto anade = [&](double h) {
        if (finito(h)) {
            bajo = std::min(bajo, h);
            alto = std::max(alto, h);
        }
    };
    for (std::size_t j = i; j < puntos.size() && puntos[j].x <= c1; ++j) {
        if (puntos[j].x >= c0) {
            anade(puntos[j].h);
        }
        if (j + 1 < puntos.size() && estados[j] != CORTE && finito(puntos[j].h) &&
            finito(puntos[j + 1].h)) {
            // The chord, where it crosses an edge of the column.
            const Muestra &a = puntos[j];
            const Muestra &b = puntos[j + 1];
            for (const double c : {c0, c1}) {
                if (a.x < c && c < b.x) {
                    anade(a.h + (b.h - a.h) * ((c - a.x) / (b.x - a.x)));
                }
            }
        }
    }
}

// Every column whose enclosure reaches more than a pixel beyond what the
// curve covers there, within the window, is searched; the samples found
// are returned in increasing x. With `para_ventana`, only the columns where
// f is proven bounded, whatever the window (the finite peaks and wells that
// the window must hold); otherwise the columns left unresolved become
// bands.
std::vector<Muestra> busca_en_columnas(const Muestreo &m, const Columnas &columnas,
                                       const std::vector<Encierro> &encierros,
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
        const Encierro &e = encierros[static_cast<std::size_t>(k)];
        // For the window, a column beside a pole is left out: the window
        // trims the values there.
        const auto cerca_de_polo = [&] {
            for (int j = std::max(k - 1, 0); j <= std::min(k + 1, columnas.cuantas - 1); ++j) {
                if (!acotado(encierros[static_cast<std::size_t>(j)])) {
                    return true;
                }
            }
            return false;
        };
        // Only where f is defined over the whole column: where it may not
        // be, the pieces already break at its poles, jumps and domain ends,
        // and its lone points are dots.
        if (e.decoracion < FUNCION_DEF || e.hi < v.h0 || e.lo > v.h1 ||
            (para_ventana && cerca_de_polo())) {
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
        const bool arriba = std::min(e.hi, v.h1) > std::min(alto, v.h1) + tolerancia;
        const bool abajo = std::max(e.lo, v.h0) < std::max(bajo, v.h0) - tolerancia;
        double resto_lo = kInf;
        double resto_hi = -kInf;
        bool resuelta = true;
        if (arriba) {
            resuelta = busca_en_columna(m, v, c0, c1, 1, std::min(alto, v.h1), nuevas, resto_lo,
                                        resto_hi) &&
                       resuelta;
        }
        if (abajo) {
            resuelta = busca_en_columna(m, v, c0, c1, -1, -std::max(bajo, v.h0), nuevas, resto_lo,
                                        resto_hi) &&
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

// The samples `nuevas` (in increasing x) merged into the curve's; each
// stretch that one falls into is to be probed again, in its two parts.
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

// The enclosure of f over each column.
std::vector<Encierro> encierros_de(const Muestreo &m, const Columnas &columnas) {
    std::vector<Encierro> encierros(static_cast<std::size_t>(columnas.cuantas));
    for (int k = 0; k < columnas.cuantas; ++k) {
        encierros[static_cast<std::size_t>(k)] =
            encierra(m, columnas.borde(k), columnas.borde(k + 1));
    }
    return encierros;
}

// The heights at the ends of the pieces that the refinement found (domain
// ends, the sides of poles), appended to `hs`.
void extremos_de_trozos(const std::vector<Muestra> &puntos, const std::vector<Tramo> &estados,
                        std::vector<double> &hs) {
    for (std::size_t i = 0; i + 1 < puntos.size(); ++i) {
        const bool fin = finito(puntos[i].h) && (estados[i] == CORTE || !finito(puntos[i + 1].h));
        const bool inicio =
            finito(puntos[i + 1].h) && (estados[i] == CORTE || !finito(puntos[i].h));
        if (fin) {
            hs.push_back(puntos[i].h);
        }
        if (inicio) {
            hs.push_back(puntos[i + 1].h);
        }
    }
}

// The y window from the heights of the start (in order along x) and of the
// ends of the pieces.
void elige_ventana(const Muestreo &m, const std::vector<double> &en_orden,
                   const std::vector<unsigned char> &marcas, const std::vector<double> &otros) {
    Ventana &v = m.curva.ventana;
    double h0 = 0;
    double h1 = 0;
    ventana_y(en_orden, marcas, otros, h0, h1);
    if (m.log_y) {
        h0 = std::clamp(h0, kMinDecada, kMaxDecada - 1);
        h1 = std::clamp(h1, h0 + kMinAltoLog, kMaxDecada);
        v.y0 = std::pow(10.0, h0);
        v.y1 = std::pow(10.0, h1);
    } else {
        v.y0 = h0;
        v.y1 = h1;
    }
}

// Whether the point i stands alone: undefined on each side of it (or the
// interval's end there), the sides found to the narrowest interval.
bool aislado(const std::vector<Muestra> &puntos, const std::vector<Tramo> &estados, std::size_t i) {
    const bool izquierda = i == 0 || (estados[i - 1] == CORTE && !finito(puntos[i - 1].h));
    const bool derecha =
        i + 1 == puntos.size() || (estados[i] == CORTE && !finito(puntos[i + 1].h));
    return finito(puntos[i].h) && izquierda && derecha;
}

// A place where f is undefined between defined points found to the
// narrowest interval, or at an end of the interval next to one: a
// removable point if the curve comes to the same value from each side.
struct Candidato {
    double x;
    const Muestra *izquierda;  // nullptr at the interval's start
    const Muestra *derecha;    // nullptr at its end
};

std::vector<Candidato> candidatos_a_hueco(const std::vector<Muestra> &puntos,
                                          const std::vector<Tramo> &estados, double ancho_minimo) {
    std::vector<Candidato> candidatos;
    for (std::size_t i = 0; i < puntos.size() && candidatos.size() < kMaxHuecos; ++i) {
        if (finito(puntos[i].h)) {
            continue;
        }
        std::size_t j = i;  // the undefined run is i to j
        while (j + 1 < puntos.size() && !finito(puntos[j + 1].h)) {
            ++j;
        }
        const bool izquierda = i > 0 && estados[i - 1] == CORTE;
        const bool derecha = j + 1 < puntos.size() && estados[j] == CORTE;
        const double desde = izquierda ? puntos[i - 1].x : puntos[i].x;
        const double hasta = derecha ? puntos[j + 1].x : puntos[j].x;
        const bool estrecho = hasta - desde <= 4 * ancho_minimo;
        const bool en_extremo = (i == 0 && derecha) || (j + 1 == puntos.size() && izquierda);
        if (estrecho && ((izquierda && derecha) || en_extremo)) {
            candidatos.push_back({i == j ? puntos[i].x : desde + (hasta - desde) / 2,
                                  izquierda ? &puntos[i - 1] : nullptr,
                                  derecha ? &puntos[j + 1] : nullptr});
        }
        i = j;
    }
    return candidatos;
}

// The removable points among the candidates: the values beside each, and
// at kDistanciasHueco from it on each defined side, all within
// kToleranciaHueco pixel of one another.
void confirma_huecos(const Muestreo &m, const std::vector<Candidato> &candidatos, double rango) {
    const std::size_t por_candidato = 2 * std::size(kDistanciasHueco);
    std::size_t cuantos = candidatos.size();
    if (m.curva.evaluaciones + cuantos * por_candidato > kMaxEvaluaciones) {
        cuantos =
            (kMaxEvaluaciones - std::min(m.curva.evaluaciones, kMaxEvaluaciones)) / por_candidato;
    }
    std::vector<double> xs;
    for (std::size_t c = 0; c < cuantos; ++c) {
        for (const double d : kDistanciasHueco) {
            xs.push_back(candidatos[c].x - d * rango);
            xs.push_back(candidatos[c].x + d * rango);
        }
    }
    std::vector<Muestra> sondas;
    m.evalua(xs, sondas);
    const Alturas v = m.alturas();
    const Ventana &ventana = m.curva.ventana;
    for (std::size_t c = 0; c < cuantos; ++c) {
        const Candidato &cand = candidatos[c];
        std::vector<const Muestra *> lado;
        for (std::size_t k = 0; k < por_candidato; ++k) {
            const Muestra &p = sondas[c * por_candidato + k];
            const Muestra *cerca = k % 2 == 0 ? cand.izquierda : cand.derecha;
            if (cerca != nullptr && p.x >= ventana.x0 && p.x <= ventana.x1) {
                lado.push_back(&p);
            }
        }
        Punto hueco{cand.x, 0};
        for (const Muestra *p : {cand.izquierda, cand.derecha}) {
            if (p != nullptr) {
                lado.push_back(p);
                hueco.y += p->y / 2;
            }
        }
        if (cand.izquierda == nullptr || cand.derecha == nullptr) {
            hueco.y *= 2;  // one side only
        }
        constexpr double kInfinito = std::numeric_limits<double>::infinity();
        double bajo = kInfinito;
        double alto = -kInfinito;
        bool definido = true;
        for (const Muestra *p : lado) {
            definido = definido && finito(p->h);
            bajo = std::min(bajo, p->h);
            alto = std::max(alto, p->h);
        }
        if (definido && (alto - bajo) * v.pixeles <= kToleranciaHueco) {
            m.curva.huecos.push_back(hueco);
        }
    }
}

// The pieces: a point that is not finite, or a break, parts them. A point
// that stands alone goes to the isolated points instead.
void trozos_de(const std::vector<Muestra> &puntos, const std::vector<Tramo> &estados,
               Curva &curva) {
    std::vector<Punto> trozo;
    const auto cierra = [&] {
        if (!trozo.empty()) {
            curva.trozos.push_back(trozo);
        }
        trozo.clear();
    };
    for (std::size_t i = 0; i < puntos.size(); ++i) {
        const bool corte_antes = i > 0 && estados[i - 1] == CORTE;
        if (!finito(puntos[i].h) || corte_antes) {
            cierra();
        }
        if (aislado(puntos, estados, i)) {
            curva.aislados.push_back({puntos[i].x, puntos[i].y});
        } else if (finito(puntos[i].h)) {
            trozo.push_back({puntos[i].x, puntos[i].y});
        }
    }
    cierra();
}

}  // namespace

Curva muestrea(const arbol *f, const PeticionMuestreo &peticion) {
    Curva curva{};
    const double rango = peticion.hasta - peticion.desde;
    int error = 0;
    const std::unique_ptr<arbol, void (*)(arbol *)> df(function_derivative(f, &error),
                                                       function_destroy);
    const Muestreo m{f,     peticion.log_y, rango * kAnchoMinimo, peticion.resolucion.alto,
                     curva, df.get()};
    const Columnas columnas{peticion.desde, peticion.hasta,
                            std::clamp(peticion.resolucion.ancho, 1, kMaxColumnas)};
    const std::vector<Encierro> encierros = encierros_de(m, columnas);

    std::vector<Muestra> puntos;
    m.evalua(rejilla_inicial(peticion.desde, peticion.hasta, peticion.resolucion.ancho), puntos);
    std::vector<Tramo> estados(puntos.size() - 1, PENDIENTE);
    // The heights the window is chosen from, in order along x, and marks:
    // which may lie next to a pole (in or beside a column where f is not
    // proven bounded), and which a search found.
    std::vector<double> hs;
    std::vector<unsigned char> marcas;
    const auto polar = [&](double x) {
        const int k = columnas.de(x);
        for (int j = std::max(k - 1, 0); j <= std::min(k + 1, columnas.cuantas - 1); ++j) {
            if (!acotado(encierros[static_cast<std::size_t>(j)])) {
                return true;
            }
        }
        return false;
    };
    const auto alturas_de = [&](const std::vector<Muestra> &halladas) {
        hs.clear();
        marcas.clear();
        std::size_t k = 0;
        for (const Muestra &p : puntos) {
            for (; k < halladas.size() && halladas[k].x < p.x; ++k) {
                hs.push_back(halladas[k].h);
                marcas.push_back(
                    static_cast<unsigned char>(kHallada | (polar(halladas[k].x) ? kPolar : 0)));
            }
            hs.push_back(p.h);
            marcas.push_back(polar(p.x) ? kPolar : 0);
        }
    };
    alturas_de({});

    Ventana &ventana = curva.ventana;
    ventana.x0 = peticion.desde;
    ventana.x1 = peticion.hasta;
    ventana.log_y = peticion.log_y;
    if (peticion.y_fija) {
        ventana.y0 = peticion.ymin;
        ventana.y1 = peticion.ymax;
        if (peticion.log_y) {
            alto_log_minimo(ventana.y0, ventana.y1);
        }
    } else {
        // A finite peak or well that the start steps over belongs in the
        // window: the columns where f is bounded are searched for it first,
        // to a pixel of the window the start calls for.
        elige_ventana(m, hs, marcas, {});
        const std::vector<Muestra> halladas =
            busca_en_columnas(m, columnas, encierros, puntos, estados, true);
        alturas_de(halladas);
        inserta(puntos, estados, halladas);
        elige_ventana(m, hs, marcas, {});
    }
    refina(m, puntos, estados);
    if (!peticion.y_fija && !curva.agotada) {
        // The ends of the pieces join the values the window is chosen from:
        // a curve that comes down to 0 at a domain end shows it. If the
        // window changes, the chords are judged again at its scale.
        std::vector<double> extremos;
        extremos_de_trozos(puntos, estados, extremos);
        const Ventana antes = ventana;
        elige_ventana(m, hs, marcas, extremos);
        if (ventana.y0 != antes.y0 || ventana.y1 != antes.y1) {
            std::replace(estados.begin(), estados.end(), HECHO, PENDIENTE);
            refina(m, puntos, estados);
        }
    }
    // At the window's final scale, every column covers what f reaches there
    // to a pixel, or is a band.
    const std::vector<Muestra> nuevas =
        busca_en_columnas(m, columnas, encierros, puntos, estados, false);
    if (!nuevas.empty()) {
        inserta(puntos, estados, nuevas);
        refina(m, puntos, estados);
    }
    confirma_huecos(m, candidatos_a_hueco(puntos, estados, m.ancho_minimo), rango);
    trozos_de(puntos, estados, curva);
    return curva;
}
