// Sampling in passes: a uniform start, then every interval whose chord is
// not yet faithful is probed and split, all of one pass's probes evaluated
// in one call. Breadth first, so that a budget that runs out (a curve that
// oscillates without end) leaves the effort spread evenly.
#include "pasadas.h"

#include <algorithm>
#include <cmath>

namespace muestreo {

namespace {

// Largest distance, in pixels, between the chord and the curve at a probe.
constexpr double kTolerancia = 0.2;

// The probes of one pass, appended to `sondas`: three inside an interval
// with both ends defined, the midpoint of one with a single end defined.
// An interval that needs none is settled here.
void sondas_de_pasada(const std::vector<Muestra> &puntos, std::vector<Tramo> &estados,
                      double ancho_minimo, std::vector<double> &sondas) {
    sondas.clear();
    for (std::size_t i = 0; i < estados.size(); ++i) {
        if (estados[i] != PENDIENTE) {
            // A run of settled stretches, skipped at once.
            const auto e = std::find(estados.begin() + static_cast<std::ptrdiff_t>(i),
                                     estados.end(), PENDIENTE);
            i = static_cast<std::size_t>(e - estados.begin());
            if (i == estados.size()) {
                break;
            }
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
// `nuevos` and `nuevos_estados` are room to build in, whatever they hold.
void aplica_pasada(const Muestreo &m, std::vector<Muestra> &puntos, std::vector<Tramo> &estados,
                   const std::vector<Muestra> &sondas, const Alturas &v,
                   std::vector<Muestra> &nuevos, std::vector<Tramo> &nuevos_estados) {
    const double ancho_minimo = m.ancho_minimo;
    nuevos.clear();
    nuevos_estados.clear();
    nuevos.reserve(puntos.size() + sondas.size());
    nuevos_estados.reserve(puntos.size() + sondas.size());
    std::size_t k = 0;
    const std::size_t tramos = estados.size();
    for (std::size_t i = 0; i < tramos; ++i) {
        if (estados[i] != PENDIENTE) {
            // The settled stretches up to the next pending one, as they are.
            const auto desde = estados.begin() + static_cast<std::ptrdiff_t>(i);
            const auto e = std::find(desde, estados.end(), PENDIENTE);
            const std::size_t j = static_cast<std::size_t>(e - estados.begin());
            nuevos.insert(nuevos.end(), puntos.begin() + static_cast<std::ptrdiff_t>(i),
                          puntos.begin() + static_cast<std::ptrdiff_t>(j));
            nuevos_estados.insert(nuevos_estados.end(), desde, e);
            if (j == tramos) {
                break;
            }
            i = j;
        }
        const Muestra &a = puntos[i];
        const Muestra &b = puntos[i + 1];
        nuevos.push_back(a);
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

}  // namespace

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

void refina(const Muestreo &m, std::vector<Muestra> &puntos, std::vector<Tramo> &estados) {
    const Alturas v = m.alturas();
    std::vector<double> sondas;
    std::vector<Muestra> valores;
    std::vector<Muestra> nuevos;
    std::vector<Tramo> nuevos_estados;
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
        aplica_pasada(m, puntos, estados, valores, v, nuevos, nuevos_estados);
    }
}

}  // namespace muestreo
