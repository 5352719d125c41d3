// The pieces, the isolated points and the removable points of a sampled
// curve. A removable point costs four evaluations, counted against the
// plot's budget.
#include "trozos.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace muestreo {

namespace {

// A removable point or a domain end is confirmed by the curve's values
// at these distances from it, relative to the interval (far below a pixel,
// far above the narrowest interval), which must all lie within
// kToleranciaHueco pixel of the values beside it.
constexpr double kDistanciasHueco[2] = {0x1p-35, 0x1p-30};
constexpr double kToleranciaHueco = 0.5;
// The most removable points confirmed in one plot: each costs four
// evaluations, counted against the budget.
constexpr std::size_t kMaxHuecos = 1000;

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

}  // namespace

void busca_huecos(const Muestreo &m, const std::vector<Muestra> &puntos,
                  const std::vector<Tramo> &estados, double rango) {
    confirma_huecos(m, candidatos_a_hueco(puntos, estados, m.ancho_minimo), rango);
}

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

}  // namespace muestreo
