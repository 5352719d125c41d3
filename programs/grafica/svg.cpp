#include "svg.h"

#include <string>
#include <vector>

#include "ejes.h"
#include "trazo.h"

namespace {

constexpr const char *kReemplazo = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// About one tick every 80 pixels across and every 50 pixels down: room for
// a label of several digits between two x ticks, and a few lines of text
// between two y ticks.
constexpr int kPixelesPorMarcaX = 80;
constexpr int kPixelesPorMarcaY = 50;

// Where the labels go, for the 12 px font: the baseline of the x values 16
// px below the plot area (a 4 px gap above the digits); the y values end 6
// px left of it, their baseline 4 px below the tick, so that the digits
// centre on it; the title's baseline 22 px from the top, in the middle of
// the top margin for its 15 px font.
constexpr double kBajaEtiquetaX = 16;
constexpr double kSeparaEtiquetaY = 6;
constexpr double kBajaEtiquetaY = 4;
constexpr int kBaseTitulo = 22;

// The radius of the circle of a hole or an isolated point: wide enough
// around the 1.5 px line to read as a ring, as in a textbook.
constexpr double kRadioMarca = 3.5;

// The length of the well-formed UTF-8 sequence at p (the rows of the
// Unicode table of well-formed byte sequences), 0 when none begins there.
int largo_utf8(const unsigned char *p) {
    const unsigned c = p[0];
    int largo = 0;
    unsigned min = 0x80;  // the range of the second byte
    unsigned max = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        largo = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        largo = 3;
        min = c == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        max = c == 0xED ? 0x9F : 0xBF;  // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
        largo = 4;
        min = c == 0xF0 ? 0x90 : 0x80;  // no overlong form
        max = c == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (p[1] < min || p[1] > max) {
        return 0;
    }
    // The terminating zero fails this test, so nothing past it is read.
    for (int i = 2; i < largo; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return largo;
}

// The window mapped onto the plot area of the picture; a point's place in
// the picture is the plot area's corner plus its place in the area.
struct Lamina {
    double x0;  // the plot area's top left corner
    double y0;
    double w;  // and its size
    double h;
    Escala escala;

    Lamina(const Ventana &v, int ancho, int alto)
        : x0(kSvgIzquierda),
          y0(kSvgArriba),
          w(resolucion_svg(ancho, alto).ancho),
          h(resolucion_svg(ancho, alto).alto),
          escala{v, w, h} {}

    double px(double x) const { return x0 + escala.px(x); }
    double py(double y) const { return y0 + escala.py(y); }
};

void escribe_cabecera(std::FILE *salida, const Lamina &l, const std::string &titulo, int ancho,
                      int alto) {
    std::fprintf(salida,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                 "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\">\n"
                 "<title>f(x)=%s</title>\n"
                 "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n"
                 "<defs><clipPath id=\"area\"><rect x=\"%g\" y=\"%g\" width=\"%g\" "
                 "height=\"%g\"/></clipPath></defs>\n",
                 ancho, alto, ancho, alto, titulo.c_str(), ancho, alto, l.x0, l.y0, l.w, l.h);
}

void linea_vertical(std::FILE *salida, const Lamina &l, double x) {
    std::fprintf(salida, "<line x1=\"%.2f\" y1=\"%g\" x2=\"%.2f\" y2=\"%g\"/>\n", l.px(x), l.y0,
                 l.px(x), l.y0 + l.h);
}

void linea_horizontal(std::FILE *salida, const Lamina &l, double y) {
    std::fprintf(salida, "<line x1=\"%g\" y1=\"%.2f\" x2=\"%g\" y2=\"%.2f\"/>\n", l.x0, l.py(y),
                 l.x0 + l.w, l.py(y));
}

// The grid at the ticks, then the axes themselves where the window holds
// them, then the frame.
void escribe_rejilla(std::FILE *salida, const Lamina &l, const std::vector<double> &marcas_x,
                     const std::vector<double> &marcas_y) {
    const Ventana &v = l.escala.ventana;
    std::fputs("<g stroke=\"#e4e4e4\" stroke-width=\"1\">\n", salida);
    for (const double x : marcas_x) {
        linea_vertical(salida, l, x);
    }
    for (const double y : marcas_y) {
        linea_horizontal(salida, l, y);
    }
    std::fputs("</g>\n<g stroke=\"#808080\" stroke-width=\"1\">\n", salida);
    if (v.x0 < 0 && v.x1 > 0) {
        linea_vertical(salida, l, 0);
    }
    if (v.y0 < 0 && v.y1 > 0) {
        linea_horizontal(salida, l, 0);
    }
    std::fprintf(salida,
                 "</g>\n<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"none\" "
                 "stroke=\"#404040\"/>\n",
                 l.x0, l.y0, l.w, l.h);
}

void escribe_etiquetas(std::FILE *salida, const Lamina &l, const std::vector<double> &marcas_x,
                       double paso_x, const std::vector<double> &marcas_y, double paso_y,
                       const std::string &titulo) {
    std::fputs("<g fill=\"#303030\">\n", salida);
    for (const double x : marcas_x) {
        std::fprintf(salida, "<text x=\"%.2f\" y=\"%g\" text-anchor=\"middle\">%s</text>\n",
                     l.px(x), l.y0 + l.h + kBajaEtiquetaX, etiqueta(x, paso_x).c_str());
    }
    for (const double y : marcas_y) {
        std::fprintf(salida, "<text x=\"%g\" y=\"%.2f\" text-anchor=\"end\">%s</text>\n",
                     l.x0 - kSeparaEtiquetaY, l.py(y) + kBajaEtiquetaY,
                     etiqueta(y, paso_y).c_str());
    }
    std::fprintf(salida,
                 "<text x=\"%g\" y=\"%d\" text-anchor=\"middle\" font-size=\"15\">f(x)=%s</text>\n"
                 "</g>\n",
                 l.x0 + l.w / 2, kBaseTitulo, titulo.c_str());
}

// Each run of the curve a path, clipped to the plot area. The runs are cut
// to a band as tall again above and below it, so that a segment that
// leaves the area keeps its slope up to the edge.
void escribe_curva(std::FILE *salida, const Lamina &l, const Curva &curva) {
    std::fputs(
        "<g clip-path=\"url(#area)\" fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"1.5\" "
        "stroke-linejoin=\"round\" stroke-linecap=\"round\">\n",
        salida);
    for (const std::vector<Punto> &completa : a_pixeles(curva, l.escala, l.h)) {
        const std::vector<Punto> tirada = simplifica(completa);
        std::fputs("<path d=\"", salida);
        for (std::size_t i = 0; i < tirada.size(); ++i) {
            std::fprintf(salida, "%s%.2f %.2f", i == 0 ? "M" : " L", l.x0 + tirada[i].x,
                         l.y0 + tirada[i].y);
        }
        if (tirada.size() == 1) {
            std::fputs(" h0", salida);  // a lone point: a round dot
        }
        std::fputs("\"/>\n", salida);
    }
    std::fputs("</g>\n", salida);
    // Over the curve, the isolated points as dots and the removable points
    // as open circles, the curve's gap inside them.
    const auto circulos = [&](const std::vector<Punto> &puntos, const char *relleno) {
        for (const Punto &p : marcas_en(puntos, l.escala, kRadioMarca)) {
            std::fprintf(salida, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%g\" fill=\"%s\"/>\n",
                         l.x0 + p.x, l.y0 + p.y, kRadioMarca, relleno);
        }
    };
    std::fputs("<g clip-path=\"url(#area)\" stroke=\"#1f5fbf\" stroke-width=\"1.5\">\n", salida);
    circulos(curva.aislados, "#1f5fbf");
    circulos(curva.huecos, "white");
    std::fputs("</g>\n", salida);
}

}  // namespace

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
                    salida += kReemplazo;
                } else if (c < 0x80) {
                    salida += static_cast<char>(c);
                } else {
                    const int largo = largo_utf8(reinterpret_cast<const unsigned char *>(p));
                    const bool no_caracter =  // U+FFFE and U+FFFF: no characters of XML
                        largo == 3 && c == 0xEF && static_cast<unsigned char>(p[1]) == 0xBF &&
                        static_cast<unsigned char>(p[2]) >= 0xBE;
                    if (largo == 0 || no_caracter) {
                        salida += kReemplazo;  // a single byte of an ill-formed sequence
                    } else {
                        salida.append(p, static_cast<std::size_t>(largo));
                    }
                    p += largo > 0 ? largo - 1 : 0;
                }
        }
    }
    return salida;
}

void escribe_svg(std::FILE *salida, const Curva &curva, const char *texto, int ancho, int alto) {
    const Lamina l(curva.ventana, ancho, alto);
    const Ventana &v = curva.ventana;
    const std::string titulo = escapa_xml(texto);
    escribe_cabecera(salida, l, titulo, ancho, alto);
    double paso_x = 0;
    double paso_y = 0;
    const std::vector<double> marcas_x =
        marcas(v.x0, v.x1, static_cast<int>(l.w / kPixelesPorMarcaX), paso_x);
    const std::vector<double> marcas_y =
        marcas(v.y0, v.y1, static_cast<int>(l.h / kPixelesPorMarcaY), paso_y);
    escribe_rejilla(salida, l, marcas_x, marcas_y);
    escribe_etiquetas(salida, l, marcas_x, paso_x, marcas_y, paso_y, titulo);
    escribe_curva(salida, l, curva);
    std::fputs("</svg>\n", salida);
}
