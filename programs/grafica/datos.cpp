/*
 * Writes a Curva as gnuplot data: the view line, marking log-y when set, a comment line per hole
 * and isolated point, then each piece's points.
 */
#include "datos.h"

void escribe_datos(std::FILE *salida, const Curva &curva) {
    const Ventana &v = curva.ventana;
    std::fprintf(salida, "# view %.17g %.17g %.17g %.17g%s\n", v.x0, v.x1, v.y0, v.y1,
                 v.log_y ? " log-y" : "");
    for (const Punto &p : curva.huecos) {
        std::fprintf(salida, "# hole %.17g %.17g\n", p.x, p.y);
    }
    for (const Punto &p : curva.aislados) {
        std::fprintf(salida, "# point %.17g %.17g\n", p.x, p.y);
    }
    for (std::size_t t = 0; t < curva.trozos.size(); ++t) {
        // Only between pieces, so none leads the first.
        if (t > 0) {
            std::fputs("\n", salida);
        }
        for (const Punto &p : curva.trozos[t]) {
            std::fprintf(salida, "%.17g %.17g\n", p.x, p.y);
        }
    }
}
