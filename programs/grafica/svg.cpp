#include "svg.h"

#include <cmath>
#include <string>
#include <vector>

#include "ejes.h"
#include "trazo.h"

namespace {

// The text with the five characters that XML reserves escaped; bytes that
// XML does not allow (control characters) become a replacement character.
std::string escapa_xml(const char *texto) {
    std::string salida;
    for (const char *p = texto; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        switch (c) {
            case '&':
                salida += "&amp;";
                break;
            case '<':
                salida += "&lt;";
                break;
            case '>':
                salida += "&gt;";
                break;
            case '"':
                salida += "&quot;";
                break;
            case '\'':
                salida += "&apos;";
                break;
            default:
                if (c < 0x20 && c != '\t') {
                    salida += "\xEF\xBF\xBD";
                } else if (c >= 0x80) {
                    // Kept only as part of a well-formed UTF-8 sequence.
                    int largo = c >= 0xF0 && c < 0xF5   ? 4
                                : c >= 0xE0             ? 3
                                : c >= 0xC2 && c < 0xE0 ? 2
                                                        : 0;
                    bool bien = largo > 0;
                    for (int i = 1; bien && i < largo; ++i) {
                        bien = (static_cast<unsigned char>(p[i]) & 0xC0) == 0x80;
                    }
                    if (bien) {
                        salida.append(p, static_cast<std::size_t>(largo));
                        p += largo - 1;
                    } else {
                        salida += "\xEF\xBF\xBD";
                    }
                } else {
                    salida += static_cast<char>(c);
                }
        }
    }
    return salida;
}

// The points of a run that the picture needs: a point that lies within
// 0.05 pixel of the segment between the points kept around it adds nothing
// a renderer could show. Runs of dropped points are capped, so the cost
// stays linear.
std::vector<Punto> simplifica(const std::vector<Punto> &tirada) {
    constexpr double kHolgura = 0.05;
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

}  // namespace

void escribe_svg(std::FILE *salida, const Curva &curva, const char *texto, int ancho, int alto) {
    const double x0 = kSvgIzquierda;
    const double y0 = kSvgArriba;
    const double w = ancho - kSvgIzquierda - kSvgDerecha;
    const double h = alto - kSvgArriba - kSvgAbajo;
    const Ventana &v = curva.ventana;
    const auto px = [&](double x) { return x0 + (x - v.x0) / (v.x1 - v.x0) * w; };
    const auto py = [&](double y) { return y0 + (v.y1 - y) / (v.y1 - v.y0) * h; };
    const std::string titulo = escapa_xml(texto);

    std::fprintf(salida,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                 "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\">\n"
                 "<title>f(x)=%s</title>\n"
                 "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n"
                 "<defs><clipPath id=\"area\"><rect x=\"%g\" y=\"%g\" width=\"%g\" "
                 "height=\"%g\"/></clipPath></defs>\n",
                 ancho, alto, ancho, alto, titulo.c_str(), ancho, alto, x0, y0, w, h);

    double paso_x = 0;
    double paso_y = 0;
    const std::vector<double> marcas_x = marcas(v.x0, v.x1, static_cast<int>(w / 80), paso_x);
    const std::vector<double> marcas_y = marcas(v.y0, v.y1, static_cast<int>(h / 50), paso_y);
    std::fputs("<g stroke=\"#e4e4e4\" stroke-width=\"1\">\n", salida);
    for (const double x : marcas_x) {
        std::fprintf(salida, "<line x1=\"%.2f\" y1=\"%g\" x2=\"%.2f\" y2=\"%g\"/>\n", px(x), y0,
                     px(x), y0 + h);
    }
    for (const double y : marcas_y) {
        std::fprintf(salida, "<line x1=\"%g\" y1=\"%.2f\" x2=\"%g\" y2=\"%.2f\"/>\n", x0, py(y),
                     x0 + w, py(y));
    }
    std::fputs("</g>\n<g stroke=\"#808080\" stroke-width=\"1\">\n", salida);
    // The axes themselves, where the window holds them.
    if (v.x0 < 0 && v.x1 > 0) {
        std::fprintf(salida, "<line x1=\"%.2f\" y1=\"%g\" x2=\"%.2f\" y2=\"%g\"/>\n", px(0), y0,
                     px(0), y0 + h);
    }
    if (v.y0 < 0 && v.y1 > 0) {
        std::fprintf(salida, "<line x1=\"%g\" y1=\"%.2f\" x2=\"%g\" y2=\"%.2f\"/>\n", x0, py(0),
                     x0 + w, py(0));
    }
    std::fprintf(salida,
                 "</g>\n<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"none\" "
                 "stroke=\"#404040\"/>\n<g fill=\"#303030\">\n",
                 x0, y0, w, h);
    for (const double x : marcas_x) {
        std::fprintf(salida, "<text x=\"%.2f\" y=\"%g\" text-anchor=\"middle\">%s</text>\n", px(x),
                     y0 + h + 16, etiqueta(x, paso_x).c_str());
    }
    for (const double y : marcas_y) {
        std::fprintf(salida, "<text x=\"%g\" y=\"%.2f\" text-anchor=\"end\">%s</text>\n", x0 - 6,
                     py(y) + 4, etiqueta(y, paso_y).c_str());
    }
    std::fprintf(salida,
                 "<text x=\"%g\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">f(x)=%s</text>\n"
                 "</g>\n",
                 x0 + w / 2, titulo.c_str());

    std::fputs(
        "<g clip-path=\"url(#area)\" fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"1.5\" "
        "stroke-linejoin=\"round\" stroke-linecap=\"round\">\n",
        salida);
    for (const std::vector<Punto> &completa : a_pixeles(curva, w, h, h)) {
        const std::vector<Punto> tirada = simplifica(completa);
        std::fputs("<path d=\"", salida);
        for (std::size_t i = 0; i < tirada.size(); ++i) {
            std::fprintf(salida, "%s%.2f %.2f", i == 0 ? "M" : " L", x0 + tirada[i].x,
                         y0 + tirada[i].y);
        }
        if (tirada.size() == 1) {
            std::fputs(" h0", salida);  // a lone point: a round dot
        }
        std::fputs("\"/>\n", salida);
    }
    std::fputs("</g>\n</svg>\n", salida);
}
