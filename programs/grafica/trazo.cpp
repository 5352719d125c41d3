/*
 * Maps a curve's pieces into pixel coordinates and cuts them to a horizontal band around the plot
 * area. Each piece is walked one segment at a time, and each segment is clipped in y only. A run
 * is closed wherever a segment enters or leaves the band partway, so no polyline joins points
 * across a stretch outside the band.
 */
#include "trazo.h"

#include <utility>

std::vector<std::vector<Punto>> a_pixeles(const Curva &curva, double ancho, double alto,
                                          double margen) {
    const Ventana &v = curva.ventana;
    // x from [x0, x1] to [0, ancho]; y flipped, so y1 maps to 0 and y0 to alto.
    const auto px = [&](const Punto &p) -> Punto {
        return {(p.x - v.x0) / (v.x1 - v.x0) * ancho, (v.y1 - p.y) / (v.y1 - v.y0) * alto};
    };
    const double arriba = -margen;
    const double abajo = alto + margen;
    std::vector<std::vector<Punto>> tiradas;
    for (const std::vector<Punto> &trozo : curva.trozos) {
        std::vector<Punto> tirada;
        const auto cierra = [&] {
            if (!tirada.empty()) {
                tiradas.push_back(std::move(tirada));
                tirada.clear();
            }
        };
        // A piece of one sample keeps its point only when it lies inside the band.
        if (trozo.size() == 1) {
            const Punto p = px(trozo[0]);
            if (p.y >= arriba && p.y <= abajo) {
                tiradas.push_back({p});
            }
            continue;
        }
        for (std::size_t i = 0; i + 1 < trozo.size(); ++i) {
            Punto a = px(trozo[i]);
            Punto b = px(trozo[i + 1]);
            // Cut the segment to the band: the part of t in [0, 1] where
            // a + t (b - a) has y between arriba and abajo.
            double t0 = 0;
            double t1 = 1;
            const double dy = b.y - a.y;
            if (dy == 0) {
                if (a.y < arriba || a.y > abajo) {
                    cierra();
                    continue;
                }
            } else {
                // The parameters where the segment crosses the band's edges; with a.y = -10, b.y =
                // 10 and the band [0, 5], dy = 20, so ta = 0.5 and tb = 0.75, and the kept part is
                // t in [0.5, 0.75].
                double ta = (arriba - a.y) / dy;
                double tb = (abajo - a.y) / dy;
                if (ta > tb) {
                    std::swap(ta, tb);
                }
                t0 = ta > t0 ? ta : t0;
                t1 = tb < t1 ? tb : t1;
                if (t0 > t1) {
                    cierra();
                    continue;
                }
            }
            const Punto inicio{a.x + t0 * (b.x - a.x), a.y + t0 * dy};
            const Punto fin{a.x + t1 * (b.x - a.x), a.y + t1 * dy};
            // A segment that enters the band partway starts a new run at its entry point;
            // otherwise it continues the open run from its end.
            if (t0 > 0 || tirada.empty()) {
                cierra();
                tirada.push_back(inicio);
            }
            tirada.push_back(fin);
            // The segment leaves the band before reaching b, so the run ends here.
            if (t1 < 1) {
                cierra();
            }
        }
        cierra();
    }
    return tiradas;
}
