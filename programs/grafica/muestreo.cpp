// Sampling in passes: a uniform start, then every interval whose chord is
// not yet faithful is probed and split, all of one pass's probes evaluated
// in one call. Breadth first, so that a budget that runs out (a curve that
// oscillates without end) leaves the effort spread evenly.
#include "muestreo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Largest distance, in pixels, between the chord and the curve at a probe.
constexpr double kTolerancia = 0.2;
// Narrowest interval, relative to the whole: below it a chord that is still
// not faithful is a pole or a jump, and a defined point next to an
// undefined one is a domain end. Far below a pixel, far above the spacing
// of doubles.
constexpr double kAnchoMinimo = 0x1p-40;

enum Estado : uint8_t {
    PENDIENTE,  // to be probed
    HECHO,      // the chord is faithful, or nothing is drawn there
    CORTE,      // the curve breaks here: the pieces part
};

bool finito(double v) { return std::isfinite(v); }

}  // namespace

void ventana_y(const std::vector<double> &valores, double &y0, double &y1) {
    std::vector<double> v;
    for (const double y : valores) {
        if (finito(y)) {
            v.push_back(y);
        }
    }
    if (v.empty()) {
        y0 = -1;
        y1 = 1;
        return;
    }
    // A window taller than the largest double could not be scaled to pixels:
    // values beyond a quarter of it run off the window.
    constexpr double kLimite = std::numeric_limits<double>::max() / 4;
    for (double &y : v) {
        y = std::clamp(y, -kLimite, kLimite);
    }
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    const double q05 = v[(n - 1) * 5 / 100];
    const double q95 = v[(n - 1) - (n - 1) * 5 / 100];
    double bajo = v.front();
    double alto = v.back();
    // The extremes count unless they lie far beyond the bulk: the values
    // next to a pole are a few samples of arbitrary size.
    const double bulto = q95 - q05;
    if (bulto > 0) {
        bajo = std::max(bajo, q05 - 2 * bulto);
        alto = std::min(alto, q95 + 2 * bulto);
    }
    if (!(alto - bajo > 1e-12 * std::max(1.0, std::fabs(alto)))) {
        const double centro = (alto + bajo) / 2;
        const double medio = std::max(1.0, std::fabs(centro) * 0.1);
        y0 = centro - medio;
        y1 = centro + medio;
        return;
    }
    const double margen = 0.05 * (alto - bajo);
    y0 = bajo - margen;
    y1 = alto + margen;
}

namespace {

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
bool indivisible(const Punto &a, const Punto &b, double ancho_minimo) {
    const double medio = a.x + (b.x - a.x) / 2;
    return b.x - a.x <= ancho_minimo || !(a.x < medio && medio < b.x);
}

// The probes of one pass, appended to `sondas`: three inside an interval
// with both ends defined, the midpoint of one with a single end defined.
// An interval that needs none is settled here.
void sondas_de_pasada(const std::vector<Punto> &puntos, std::vector<Estado> &estados,
                      double ancho_minimo, std::vector<double> &sondas) {
    sondas.clear();
    for (std::size_t i = 0; i + 1 < puntos.size(); ++i) {
        if (estados[i] != PENDIENTE) {
            continue;
        }
        const Punto &a = puntos[i];
        const Punto &b = puntos[i + 1];
        const bool fa = finito(a.y);
        const bool fb = finito(b.y);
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
// its values q at the quarter points: within kTolerancia pixel of them
// inside the window. Out of the window the chord is not drawn; it need only
// not hide a pole or the curve coming back in.
bool cuerda_fiel(const Punto &a, const Punto &b, const double q[3], const Ventana &ventana,
                 double pixeles_por_y) {
    const double alto_ventana = ventana.y1 - ventana.y0;
    const double bajo = std::min(a.y, b.y);
    const double alto = std::max(a.y, b.y);
    const bool encima = bajo > ventana.y1;
    const bool debajo = alto < ventana.y0;
    bool parte = false;
    for (int j = 0; j < 3; ++j) {
        if (!finito(q[j])) {
            parte = true;
        } else if (encima || debajo) {
            const bool fuera = encima ? q[j] > ventana.y1 : q[j] < ventana.y0;
            parte = parte || !fuera || q[j] < bajo - alto_ventana || q[j] > alto + alto_ventana;
        } else {
            const double t = (j + 1) / 4.0;
            const double cuerda = a.y + (b.y - a.y) * t;
            parte = parte || std::fabs(q[j] - cuerda) * pixeles_por_y > kTolerancia;
        }
    }
    return !parte;
}

// Applies the values of one pass's probes: each probed interval is kept,
// split at its midpoint, or, as narrow as it gets and still not faithful,
// marked as a break.
void aplica_pasada(std::vector<Punto> &puntos, std::vector<Estado> &estados,
                   const std::vector<double> &sondas, const std::vector<double> &valores,
                   const Ventana &ventana, double pixeles_por_y, double ancho_minimo) {
    std::vector<Punto> nuevos;
    std::vector<Estado> nuevos_estados;
    nuevos.reserve(puntos.size() + sondas.size());
    nuevos_estados.reserve(puntos.size() + sondas.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < puntos.size(); ++i) {
        const Punto &a = puntos[i];
        const Punto &b = puntos[i + 1];
        nuevos.push_back(a);
        if (estados[i] != PENDIENTE) {
            nuevos_estados.push_back(estados[i]);
            continue;
        }
        Punto medio{};
        bool parte = true;
        if (finito(a.y) && finito(b.y)) {
            const double q[3] = {valores[k], valores[k + 1], valores[k + 2]};
            medio = {sondas[k + 1], valores[k + 1]};
            k += 3;
            parte = !cuerda_fiel(a, b, q, ventana, pixeles_por_y);
        } else {
            medio = {sondas[k], valores[k]};
            k += 1;
        }
        if (parte && indivisible(a, b, ancho_minimo)) {
            // A pole or a jump lies inside, and the curve breaks there.
            nuevos_estados.push_back(CORTE);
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
void refina(const arbol *f, std::vector<Punto> &puntos, std::vector<Estado> &estados,
            const Ventana &ventana, int alto_px, double ancho_minimo, Curva &curva) {
    const double pixeles_por_y = alto_px / (ventana.y1 - ventana.y0);
    std::vector<double> sondas;
    std::vector<double> valores;
    for (;;) {
        sondas_de_pasada(puntos, estados, ancho_minimo, sondas);
        if (sondas.empty()) {
            break;
        }
        if (curva.evaluaciones + sondas.size() > kMaxEvaluaciones) {
            // What is left stays as it is: each chord drawn as sampled.
            std::replace(estados.begin(), estados.end(), PENDIENTE, HECHO);
            curva.agotada = true;
            break;
        }
        valores.resize(sondas.size());
        function_calculate_many(sondas.data(), valores.data(), sondas.size(), f);
        curva.evaluaciones += sondas.size();
        aplica_pasada(puntos, estados, sondas, valores, ventana, pixeles_por_y, ancho_minimo);
    }
}

// The values at the ends of the pieces that the refinement found (domain
// ends, the sides of poles), appended to `ys`.
void extremos_de_trozos(const std::vector<Punto> &puntos, const std::vector<Estado> &estados,
                        std::vector<double> &ys) {
    for (std::size_t i = 0; i + 1 < puntos.size(); ++i) {
        const bool fin = finito(puntos[i].y) && (estados[i] == CORTE || !finito(puntos[i + 1].y));
        const bool inicio =
            finito(puntos[i + 1].y) && (estados[i] == CORTE || !finito(puntos[i].y));
        if (fin) {
            ys.push_back(puntos[i].y);
        }
        if (inicio) {
            ys.push_back(puntos[i + 1].y);
        }
    }
}

// The pieces: a point that is not finite, or a break, parts them.
std::vector<std::vector<Punto>> trozos_de(const std::vector<Punto> &puntos,
                                          const std::vector<Estado> &estados) {
    std::vector<std::vector<Punto>> trozos;
    std::vector<Punto> trozo;
    for (std::size_t i = 0; i < puntos.size(); ++i) {
        const bool corte_antes = i > 0 && estados[i - 1] == CORTE;
        if (!finito(puntos[i].y) || corte_antes) {
            if (!trozo.empty()) {
                trozos.push_back(trozo);
            }
            trozo.clear();
        }
        if (finito(puntos[i].y)) {
            trozo.push_back(puntos[i]);
        }
    }
    if (!trozo.empty()) {
        trozos.push_back(trozo);
    }
    return trozos;
}

}  // namespace

Curva muestrea(const arbol *f, const PeticionMuestreo &peticion) {
    Curva curva{};
    const double ancho_minimo = (peticion.hasta - peticion.desde) * kAnchoMinimo;
    const int alto_px = peticion.resolucion.alto;

    const std::vector<double> xs =
        rejilla_inicial(peticion.desde, peticion.hasta, peticion.resolucion.ancho);
    std::vector<double> ys(xs.size());
    function_calculate_many(xs.data(), ys.data(), xs.size(), f);
    curva.evaluaciones = xs.size();
    std::vector<Punto> puntos(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        puntos[i] = {xs[i], ys[i]};
    }

    Ventana &ventana = curva.ventana;
    ventana.x0 = peticion.desde;
    ventana.x1 = peticion.hasta;
    if (peticion.y_fija) {
        ventana.y0 = peticion.ymin;
        ventana.y1 = peticion.ymax;
    } else {
        ventana_y(ys, ventana.y0, ventana.y1);
    }
    std::vector<Estado> estados(puntos.size() - 1, PENDIENTE);
    refina(f, puntos, estados, ventana, alto_px, ancho_minimo, curva);
    if (!peticion.y_fija && !curva.agotada) {
        // The ends of the pieces join the values the window is chosen from:
        // a curve that comes down to 0 at a domain end shows it. If the
        // window changes, the chords are judged again at its scale.
        extremos_de_trozos(puntos, estados, ys);
        Ventana nueva = ventana;
        ventana_y(ys, nueva.y0, nueva.y1);
        if (nueva.y0 != ventana.y0 || nueva.y1 != ventana.y1) {
            ventana = nueva;
            std::replace(estados.begin(), estados.end(), HECHO, PENDIENTE);
            refina(f, puntos, estados, ventana, alto_px, ancho_minimo, curva);
        }
    }
    curva.trozos = trozos_de(puntos, estados);
    return curva;
}
