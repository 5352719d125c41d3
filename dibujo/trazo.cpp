// Maps the curve to pixels: its pieces cut to a band around the plot area,
// simplified where a point adds nothing at this resolution.
#include "trazo.h"

#include <cmath>
#include <utility>

using dibujo::Curva;
using dibujo::Punto;

namespace {

// The part [t0, t1] of t in [0, 1] where a + t (b - a) has y between
// arriba and abajo; false when the segment lies wholly outside.
bool recorta(const Punto &a, const Punto &b, double arriba, double abajo, double &t0, double &t1) {
    t0 = 0;
    t1 = 1;
    const double dy = b.y - a.y;
    if (dy == 0) {
        return !(a.y < arriba || a.y > abajo);
    }
    double ta = (arriba - a.y) / dy;
    double tb = (abajo - a.y) / dy;
    if (ta > tb) {
        std::swap(ta, tb);
    }
    t0 = ta > t0 ? ta : t0;
    t1 = tb < t1 ? tb : t1;
    return t0 <= t1;
}

// The runs of one piece: a new run begins where a segment comes back into
// the band, and one ends where a segment leaves it.
void tiradas_de(const std::vector<Punto> &trozo, const Escala &escala, double arriba, double abajo,
                std::vector<std::vector<Punto>> &tiradas) {
    std::vector<Punto> tirada;
    const auto cierra = [&] {
        if (!tirada.empty()) {
            tiradas.push_back(std::move(tirada));
            tirada.clear();
        }
    };
    if (trozo.size() == 1) {
        const Punto p = escala.en(trozo[0]);
        if (p.y >= arriba && p.y <= abajo) {
            tiradas.push_back({p});
        }
        return;
    }
    for (std::size_t i = 0; i + 1 < trozo.size(); ++i) {
        const Punto a = escala.en(trozo[i]);
        const Punto b = escala.en(trozo[i + 1]);
        double t0 = 0;
        double t1 = 1;
        if (!recorta(a, b, arriba, abajo, t0, t1)) {
            cierra();
            continue;
        }
        const double dy = b.y - a.y;
        Punto inicio{a.x + t0 * (b.x - a.x), a.y + t0 * dy};
        Punto fin{a.x + t1 * (b.x - a.x), a.y + t1 * dy};
        // A cut point lies on the band's edge. Computed, it may miss it by
        // an ulp of the far end: 1e279 when that end is 1e300 away.
        if (t0 > 0) {
            inicio.y = dy > 0 ? arriba : abajo;
        }
        if (t1 < 1) {
            fin.y = dy > 0 ? abajo : arriba;
        }
        if (t0 > 0 || tirada.empty()) {
            cierra();
            tirada.push_back(inicio);
        }
        tirada.push_back(fin);
        if (t1 < 1) {
            cierra();
        }
    }
    cierra();
}

}  // namespace

std::vector<std::vector<Punto>> a_pixeles(const Curva &curva, const Escala &escala, double margen) {
    const double arriba = -margen;
    const double abajo = escala.alto + margen;
    std::vector<std::vector<Punto>> tiradas;
    for (const std::vector<Punto> &trozo : curva.trozos) {
        tiradas_de(trozo, escala, arriba, abajo, tiradas);
    }
    return tiradas;
}

std::vector<Punto> simplifica(const std::vector<Punto> &tirada) {
    constexpr double kHolgura = 0.05;
    // Runs of dropped points are capped, so that the cost stays linear.
    constexpr std::size_t kMaxSaltados = 64;
    if (tirada.size() < 3) {
        return tirada;
    }
    std::vector<Punto> salida{tirada.front()};
    std::size_t inicio = 0;
    for (std::size_t fin = 2; fin < tirada.size(); ++fin) {
        const Punto &a = tirada[inicio];
        const Punto &b = tirada[fin];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double largo = std::hypot(dx, dy);
        bool cabe = fin - inicio <= kMaxSaltados && largo > 0;
        for (std::size_t k = inicio + 1; cabe && k < fin; ++k) {
            const double distancia =
                std::fabs((tirada[k].x - a.x) * dy - (tirada[k].y - a.y) * dx) / largo;
            // Also within the segment's extent, so that no turn is cut off.
            const double t =
                ((tirada[k].x - a.x) * dx + (tirada[k].y - a.y) * dy) / (largo * largo);
            cabe = distancia <= kHolgura && t >= 0 && t <= 1;
        }
        if (!cabe) {
            inicio = fin - 1;
            salida.push_back(tirada[inicio]);
        }
    }
    salida.push_back(tirada.back());
    return salida;
}

std::vector<Punto> marcas_en(const std::vector<Punto> &puntos, const Escala &escala,
                             double margen) {
    std::vector<Punto> dentro;
    for (const Punto &p : puntos) {
        const Punto q = escala.en(p);
        // NaN (no height on a logarithmic axis) fails these too.
        if (q.x >= -margen && q.x <= escala.ancho + margen && q.y >= -margen &&
            q.y <= escala.alto + margen) {
            dentro.push_back(q);
        }
    }
    return dentro;
}
