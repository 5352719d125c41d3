// The area under the curve: the proven integral and how each writer shows it.
#include "area.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "curva.h"
#include "svg.h"
#include "trazo.h"

namespace dibujo {

namespace {

// The label's place: inside the plot area, clear of its frame.
constexpr double kAdentroX = 8;
constexpr double kAdentroY = 18;

std::string con_formato(const char *formato, double a, double b) {
    char texto[128];
    std::snprintf(texto, sizeof texto, formato, a, b);
    return texto;
}

// The half width rounded up to one significant digit, so that the text
// never claims more than is proven.
std::string radio(double lo, double hi) {
    // Halving each end before subtracting keeps the width finite where hi and lo are huge with
    // opposite signs; a zero or NaN width fails the test and reads as "0". For r = 1.3e-12, escala
    // is 1e-12, d is ceil(1.3) = 2 and the text is "2e-12".
    const double r = hi / 2 - lo / 2;
    if (!(r > 0)) {
        return "0";
    }
    const double escala = std::pow(10.0, std::floor(std::log10(r)));
    // The factor just below one keeps a quotient such as 3.0000000000000004, which is really 3,
    // from rounding up to 4.
    double d = std::ceil(r / escala * (1 - 1e-15));
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.0e", d * escala);
    double leido = 0;
    // Printing d * escala to one digit may land on a decimal below r; reading the text back
    // catches that, and one more unit in the digit is taken.
    std::sscanf(texto, "%lf", &leido);
    if (leido < r) {  // the decimal text rounded below it
        d += 1;
        std::snprintf(texto, sizeof texto, "%.0e", d * escala);
    }
    return texto;
}

}  // namespace

std::string numero_gnuplot(double v) { return con_formato("%.17g", v, 0); }

// Both ends must be finite, and the decoration must be at least FUNCION_DEF.
bool Area::probada() const {
    return std::isfinite(integral.lo) && std::isfinite(integral.hi) &&
           integral.decoration >= FUNCION_DEF;
}

Area area_bajo(const arbol *f, double desde, double hasta) {
    Area a;
    a.pedida = true;
    a.desde = desde;
    a.hasta = hasta;
    // Starts as the whole line with the trivial decoration, so where function_integral leaves it
    // as it was, probada() is false.
    a.integral = {-HUGE_VAL, HUGE_VAL, FUNCION_TRV};
    function_integral(desde, hasta, f, 1e-10, &a.integral);
    return a;
}

std::string texto_area(const Area &area) {
    if (!area.probada()) {
        return "\u222B not proven";
    }
    // Each end is halved before adding, as in radio, so the sum cannot overflow.
    const double medio = area.integral.lo / 2 + area.integral.hi / 2;
    return con_formato("\u222B = %.12g", medio, 0) + " \u00B1 " +
           radio(area.integral.lo, area.integral.hi);
}

std::string linea_area(const Area &area) {
    // Seventeen significant digits read back to the same double.
    const std::string ab = con_formato("# area %.17g %.17g", area.desde, area.hasta);
    if (!area.probada()) {
        return ab + " not proven\n";
    }
    return ab + con_formato(" %.17g %.17g\n", area.integral.lo, area.integral.hi);
}

std::string sombra_area_svg(const Curva &curva, const Escala &escala, double x0, double y0) {
    const Area &area = curva.area;
    if (!area.pedida) {
        return "";
    }
    // A logarithmic axis cannot place y = 0, so the shading drops to the window's floor instead.
    const double base = escala.ventana.log_y ? escala.ventana.y0 : 0.0;
    std::string salida = "<g clip-path=\"url(#area)\" fill=\"#1f5fbf\" fill-opacity=\"0.18\">\n";
    for (const std::vector<Punto> &trozo : curva.trozos) {
        // The piece's points within [A, B], with its crossings of A and B.
        std::vector<Punto> dentro;
        for (std::size_t i = 0; i < trozo.size(); ++i) {
            const Punto &p = trozo[i];
            if (i > 0) {
                const Punto &q = trozo[i - 1];
                for (const double corte : {area.desde, area.hasta}) {
                    // Only a strict crossing adds a point, interpolated on the chord and pushed
                    // before p, so x stays increasing; for q.x = 0.9, p.x = 1.1 and a cut at 1, t
                    // is 0.5 and y is the mean of the two.
                    if (q.x < corte && corte < p.x) {
                        const double t = (corte - q.x) / (p.x - q.x);
                        dentro.push_back({corte, q.y + t * (p.y - q.y)});
                    }
                }
            }
            if (area.desde <= p.x && p.x <= area.hasta) {
                dentro.push_back(p);
            }
        }
        // Fewer than two points enclose no region.
        if (dentro.size() < 2) {
            continue;
        }
        std::string d;
        // The path goes down to the base under the first point, along the curve, down to the base
        // under the last point, and Z closes it.
        const Punto inicio = escala.en({dentro.front().x, base});
        d += con_formato("M%.2f %.2f", x0 + inicio.x, y0 + inicio.y);
        // A point each quarter pixel across is as fine as the curve's own path.
        double ultimo = -HUGE_VAL;
        for (std::size_t i = 0; i < dentro.size(); ++i) {
            const Punto en = escala.en(dentro[i]);
            // A point off the screen's finite heights is skipped, and so is one less than a
            // quarter pixel past the last one kept, but the last point is always kept so the
            // shading reaches B.
            if (std::isfinite(en.y) && (en.x - ultimo >= 0.25 || i + 1 == dentro.size())) {
                d += con_formato(" L%.2f %.2f", x0 + en.x, y0 + en.y);
                ultimo = en.x;
            }
        }
        const Punto fin = escala.en({dentro.back().x, base});
        d += con_formato(" L%.2f %.2f Z", x0 + fin.x, y0 + fin.y);
        salida += "<path class=\"area\" d=\"" + d + "\"/>\n";
    }
    salida += "</g>\n";
    return salida;
}

std::string rotulo_area_svg(const Area &area, double x0, double y0) {
    if (!area.pedida) {
        return "";
    }
    // The white stroke is painted under the fill, a halo that keeps the text legible over the
    // curve and the shading.
    return con_formato(
               "<text class=\"area\" x=\"%.2f\" y=\"%.2f\" fill=\"#303030\" "
               "stroke=\"white\" stroke-width=\"3\" paint-order=\"stroke\">",
               x0 + kAdentroX, y0 + kAdentroY) +
           escapa_xml(texto_area(area).c_str()) + "</text>\n";
}

}  // namespace dibujo
