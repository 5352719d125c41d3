// Writes the picture as SVG: the layout of its labels, the grid, the
// curve's paths clipped to the plot area, its holes and isolated points.
#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "leyenda.h"
#include "marcas.h"
#include "notables.h"
#include "trazo.h"
#include "utf8.h"

using dibujo::Ancla;
using dibujo::Banda;
using dibujo::Curva;
using dibujo::Disposicion;
using dibujo::Grafico;
using dibujo::Punto;
using dibujo::PuntoNotable;
using dibujo::Rotulo;

namespace {

constexpr const char *kReemplazo = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Appends what printf writes for `formato` to `salida`: in one pass for a
// short piece, in two for a long one (a long title).
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void anade(std::string &salida, const char *formato, ...) {
    char pieza[256];
    std::va_list argumentos;
    va_start(argumentos, formato);
    std::va_list copia;
    va_copy(copia, argumentos);
    const int largo = std::vsnprintf(pieza, sizeof pieza, formato, argumentos);
    va_end(argumentos);
    if (largo > 0 && static_cast<std::size_t>(largo) < sizeof pieza) {
        salida.append(pieza, static_cast<std::size_t>(largo));
    } else if (largo > 0) {
        const std::size_t antes = salida.size();
        salida.resize(antes + static_cast<std::size_t>(largo) + 1);
        std::vsnprintf(&salida[antes], static_cast<std::size_t>(largo) + 1, formato, copia);
        salida.resize(antes + static_cast<std::size_t>(largo));
    }
    va_end(copia);
}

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
constexpr double kTamanoTitulo = 15;
// The notes of an offset or a power of ten: the x axis's right-aligned on a
// line below the x values, the y axis's at the top left, above the plot
// area and clear of its highest label.
constexpr double kBajaNotaX = 31;
constexpr double kBaseNotaY = 26;
// No text comes nearer the picture's edge than this; x labels keep this
// gap between them, and y labels this one.
constexpr double kBorde = 2;
// The notes of an offset or a power of ten keep this margin from the
// picture's left and right edges.
constexpr double kMargenNota = 8;
constexpr double kHuecoX = 8;
constexpr double kHuecoY = 2;

// The radius of the circle of a hole or an isolated point: wide enough
// around the 1.5 px line to read as a ring, as in a textbook.
constexpr double kRadioMarca = 3.5;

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

void escribe_cabecera(std::string &salida, const Lamina &l, const std::string &titulo, int ancho,
                      int alto) {
    anade(salida,
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
          "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"12\">\n"
          "<title>f(x)=%s</title>\n"
          "<rect width=\"%d\" height=\"%d\" fill=\"white\"/>\n"
          "<defs><clipPath id=\"area\"><rect x=\"%g\" y=\"%g\" width=\"%g\" "
          "height=\"%g\"/></clipPath></defs>\n",
          ancho, alto, ancho, alto, titulo.c_str(), ancho, alto, l.x0, l.y0, l.w, l.h);
}

void linea_vertical(std::string &salida, const Lamina &l, double x) {
    anade(salida, "<line x1=\"%.2f\" y1=\"%g\" x2=\"%.2f\" y2=\"%g\"/>\n", l.px(x), l.y0, l.px(x),
          l.y0 + l.h);
}

void linea_horizontal(std::string &salida, const Lamina &l, double y) {
    anade(salida, "<line x1=\"%g\" y1=\"%.2f\" x2=\"%g\" y2=\"%.2f\"/>\n", l.x0, l.py(y),
          l.x0 + l.w, l.py(y));
}

// The grid at the ticks, then the axes themselves where the window holds
// them, then the frame.
void escribe_rejilla(std::string &salida, const Lamina &l, const std::vector<double> &marcas_x,
                     const std::vector<double> &marcas_y) {
    const Ventana &v = l.escala.ventana;
    salida += "<g stroke=\"#e4e4e4\" stroke-width=\"1\">\n";
    for (const double x : marcas_x) {
        linea_vertical(salida, l, x);
    }
    for (const double y : marcas_y) {
        linea_horizontal(salida, l, y);
    }
    salida += "</g>\n<g stroke=\"#808080\" stroke-width=\"1\">\n";
    if (v.x0 < 0 && v.x1 > 0) {
        linea_vertical(salida, l, 0);
    }
    if (v.y0 < 0 && v.y1 > 0) {
        linea_horizontal(salida, l, 0);
    }
    anade(salida,
          "</g>\n<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"none\" "
          "stroke=\"#404040\"/>\n",
          l.x0, l.y0, l.w, l.h);
}

// A label's text as SVG character data: each exponent of a label with
// `potencias` raised in a tspan, its "^" left out.
std::string texto_svg(const Rotulo &r) {
    if (!r.potencias) {
        return escapa_xml(r.texto.c_str());
    }
    std::string salida;
    std::size_t desde = 0;
    for (std::size_t i = 0; i < r.texto.size(); ++i) {
        if (!dibujo::es_exponente(r.texto, i)) {
            continue;
        }
        salida += escapa_xml(r.texto.substr(desde, i - desde).c_str());
        std::size_t fin = i + 2;
        while (fin < r.texto.size() && r.texto[fin] >= '0' && r.texto[fin] <= '9') {
            ++fin;
        }
        anade(salida, "<tspan baseline-shift=\"super\" font-size=\"%g\">%s</tspan>",
              dibujo::kTamanoExponente * r.tamano, r.texto.substr(i + 1, fin - i - 1).c_str());
        desde = fin;
        i = fin - 1;
    }
    return salida + escapa_xml(r.texto.substr(desde).c_str());
}

void escribe_texto(std::string &salida, const Rotulo &r, double tamano_del_grupo) {
    const char *anclas[] = {"start", "middle", "end"};
    anade(salida, "<text x=\"%.2f\" y=\"%.2f\" text-anchor=\"%s\"", r.x, r.y,
          anclas[static_cast<int>(r.ancla)]);
    if (r.tamano != tamano_del_grupo) {
        anade(salida, " font-size=\"%g\"", r.tamano);
    }
    anade(salida, ">%s</text>\n", texto_svg(r).c_str());
}

void escribe_rotulos(std::string &salida, const std::vector<Rotulo> &rotulos) {
    salida += "<g fill=\"#303030\">\n";
    for (const Rotulo &r : rotulos) {
        escribe_texto(salida, r, kTamanoLetra);
    }
    salida += "</g>\n";
}

// Each run of the curve a path, clipped to the plot area, in `color`. The
// runs are cut to a band as tall again above and below it, so that a
// segment that leaves the area keeps its slope up to the edge.
void escribe_curva(std::string &salida, const Lamina &l, const Curva &curva, const char *clase,
                   const char *color) {
    salida += dibujo::sombra_area_svg(curva, l.escala, l.x0, l.y0);
    // Under the curve, the bands: each a translucent box where f's values
    // are known only to lie somewhere inside, never a confident line.
    if (!curva.bandas.empty()) {
        anade(salida, "<g clip-path=\"url(#area)\" fill=\"%s\" fill-opacity=\"0.3\">\n", color);
        for (const Banda &b : curva.bandas) {
            const Punto a = l.escala.en({b.x0, b.y1});
            const Punto z = l.escala.en({b.x1, b.y0});
            const double arriba = std::clamp(a.y, -1.0, l.h + 1);
            const double abajo = std::clamp(z.y, -1.0, l.h + 1);
            if (!(abajo >= arriba)) {
                continue;  // no height on a logarithmic axis
            }
            anade(salida, "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\"/>\n",
                  l.x0 + a.x, l.y0 + arriba, std::max(z.x - a.x, 0.5),
                  std::max(abajo - arriba, 0.5));
        }
        salida += "</g>\n";
    }
    anade(salida,
          "<g clip-path=\"url(#area)\" fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\" "
          "stroke-linejoin=\"round\" stroke-linecap=\"round\">\n",
          color);
    for (const std::vector<Punto> &completa : a_pixeles(curva, l.escala, l.h)) {
        const std::vector<Punto> tirada = simplifica(completa);
        salida += "<path ";
        if (clase != nullptr) {
            anade(salida, "class=\"%s\" ", clase);
        }
        salida += "d=\"";
        for (std::size_t i = 0; i < tirada.size(); ++i) {
            anade(salida, "%s%.2f %.2f", i == 0 ? "M" : " L", l.x0 + tirada[i].x,
                  l.y0 + tirada[i].y);
        }
        if (tirada.size() == 1) {
            salida += " h0";  // a lone point: a round dot
        }
        salida += "\"/>\n";
    }
    salida += "</g>\n";
    // Over the curve, the isolated points as dots and the removable points
    // as open circles, the curve's gap inside them.
    const auto circulos = [&](const std::vector<Punto> &puntos, const char *relleno) {
        for (const Punto &p : marcas_en(puntos, l.escala, kRadioMarca)) {
            anade(salida, "<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%g\" fill=\"%s\"/>\n", l.x0 + p.x,
                  l.y0 + p.y, kRadioMarca, relleno);
        }
    };
    anade(salida, "<g clip-path=\"url(#area)\" stroke=\"%s\" stroke-width=\"1.5\">\n", color);
    circulos(curva.aislados, color);
    circulos(curva.huecos, "white");
    salida += "</g>\n";
}

// The points of interest of one curve: a small square each, its kind and
// its coordinates in its title (a tooltip in a browser); the global
// extremes first, as triangles, so that a local one at the same place
// shows on top. `funcion` names the function of several in each mark.
void escribe_notables(std::string &salida, const Lamina &l, const Curva &curva, const char *color,
                      const char *funcion) {
    if (curva.notables.empty()) {
        return;
    }
    anade(salida, "<g fill=\"%s\" stroke=\"white\" stroke-width=\"1\"", color);
    if (funcion != nullptr) {
        anade(salida, " data-function=\"%s\"", funcion);
    }
    salida += ">\n";
    // The global extremes first, then the others, each in their order.
    const auto global = [](const PuntoNotable &p) {
        return p.clase == dibujo::Notable::mayor || p.clase == dibujo::Notable::menor;
    };
    std::vector<PuntoNotable> orden;
    orden.reserve(curva.notables.size());
    for (const bool primero : {true, false}) {
        for (const PuntoNotable &p : curva.notables) {
            if (global(p) == primero) {
                orden.push_back(p);
            }
        }
    }
    for (const PuntoNotable &p : orden) {
        const Punto en = l.escala.en({p.x, p.y});
        if (!(en.x >= 0 && en.x <= l.w && en.y >= 0 && en.y <= l.h)) {
            continue;
        }
        const double cx = l.x0 + en.x;
        const double cy = l.y0 + en.y;
        if (p.clase == dibujo::Notable::mayor || p.clase == dibujo::Notable::menor) {
            // The global extremes: a triangle pointing up at the greatest
            // value, down at the least, larger than the square of a local
            // extremum that may lie under it.
            const double r = kRadioMarca + 1.5;
            const double s = p.clase == dibujo::Notable::mayor ? 1 : -1;
            anade(salida,
                  "<path class=\"%s\" d=\"M%.2f %.2f L%.2f %.2f L%.2f %.2f Z\">"
                  "<title>%s (%.6g, %.6g)</title></path>\n",
                  nombre_notable(p.clase), cx, cy - s * r, cx + r, cy + s * r * 0.7, cx - r,
                  cy + s * r * 0.7, nombre_notable(p.clase), p.x, p.y);
            continue;
        }
        anade(salida,
              "<rect class=\"%s\" x=\"%.2f\" y=\"%.2f\" width=\"%g\" height=\"%g\">"
              "<title>%s (%.6g, %.6g)</title></rect>\n",
              nombre_notable(p.clase), cx - kRadioMarca, cy - kRadioMarca, 2 * kRadioMarca,
              2 * kRadioMarca, nombre_notable(p.clase), p.x, p.y);
    }
    salida += "</g>\n";
}

// The proven poles of one curve: a dashed vertical line each across the
// plot area, its x in its title.
void escribe_polos(std::string &salida, const Lamina &l, const Curva &curva, const char *color,
                   const char *funcion) {
    if (curva.polos.empty()) {
        return;
    }
    anade(salida, "<g stroke=\"%s\" stroke-width=\"1.5\" stroke-dasharray=\"4 4\"", color);
    if (funcion != nullptr) {
        anade(salida, " data-function=\"%s\"", funcion);
    }
    salida += ">\n";
    for (const double x : curva.polos) {
        const double en = l.escala.px(x);
        if (!(en >= 0 && en <= l.w)) {
            continue;
        }
        anade(salida,
              "<line class=\"pole\" x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\">"
              "<title>pole (%.6g)</title></line>\n",
              l.x0 + en, l.y0, l.x0 + en, l.y0 + l.h, x);
    }
    salida += "</g>\n";
}

// The crossings: a diamond each, dark, its coordinates in its title.
void escribe_cruces(std::string &salida, const Lamina &l, const Grafico &g) {
    if (g.cruces.empty()) {
        return;
    }
    salida += "<g fill=\"#303030\" stroke=\"white\" stroke-width=\"1\">\n";
    for (const dibujo::Cruce &c : g.cruces) {
        const Punto en = l.escala.en({c.x, c.y});
        if (!(en.x >= 0 && en.x <= l.w && en.y >= 0 && en.y <= l.h)) {
            continue;
        }
        const double cx = l.x0 + en.x;
        const double cy = l.y0 + en.y;
        const double r = kRadioMarca + 1;
        anade(salida,
              "<path class=\"cross\" data-functions=\"%c %c\" d=\"M%.2f %.2f L%.2f %.2f L%.2f "
              "%.2f L%.2f %.2f Z\"><title>cross of %c and %c (%.6g, %.6g)</title></path>\n",
              g.nombre(c.f), g.nombre(c.g), cx, cy - r, cx + r, cy, cx, cy + r, cx - r, cy,
              g.nombre(c.f), g.nombre(c.g), c.x, c.y);
    }
    salida += "</g>\n";
}

// The labels of the marks, each in its function's colour (a single
// function's in the marks' red, a crossing's dark).
void escribe_rotulos_de_marcas(std::string &salida, const Grafico &g,
                               const dibujo::Marcas &marcas) {
    if (marcas.rotulos.empty()) {
        return;
    }
    anade(salida,
          "<g class=\"labels\" font-size=\"%g\" stroke=\"white\" stroke-width=\"3\" "
          "paint-order=\"stroke\">\n",
          dibujo::kTamanoMarca);
    for (std::size_t k = 0; k < marcas.rotulos.size(); ++k) {
        const std::size_t f = marcas.de_funcion[k];
        const char *color = f == dibujo::kMaxFunciones ? "#303030"
                            : g.varias()               ? g.color(f)
                                                       : "#c0392b";
        anade(salida, "<g fill=\"%s\">", color);
        std::string texto;
        escribe_texto(texto, marcas.rotulos[k], dibujo::kTamanoMarca);
        texto.pop_back();  // its newline
        salida += texto + "</g>\n";
    }
    salida += "</g>\n";
}

// The legend: a white box with a row for each function.
void escribe_leyenda(std::string &salida, const dibujo::Leyenda &leyenda, const Grafico &g) {
    const dibujo::Caja &c = leyenda.caja;
    anade(salida,
          "<g class=\"legend\">\n<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" "
          "fill=\"white\" fill-opacity=\"0.85\" stroke=\"#808080\"/>\n",
          c.izquierda, c.arriba, c.derecha - c.izquierda, c.abajo - c.arriba);
    for (std::size_t i = 0; i < leyenda.textos.size(); ++i) {
        anade(salida,
              "<line x1=\"%.2f\" y1=\"%.2f\" x2=\"%.2f\" y2=\"%.2f\" stroke=\"%s\" "
              "stroke-width=\"2\"/>\n",
              leyenda.linea_desde, leyenda.lineas[i], leyenda.linea_hasta, leyenda.lineas[i],
              g.color(i));
        salida += "<g fill=\"#303030\">";
        std::string texto;
        escribe_texto(texto, leyenda.textos[i], kTamanoLetra);
        salida += texto.substr(0, texto.size() - 1) + "</g>\n";
    }
    salida += "</g>\n";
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

namespace {

// The x labels centred under their ticks, those at the ends moved inside
// the picture; whether each lies kHuecoX clear of the one before.
bool etiquetas_x(const Eje &e, const Lamina &l, int ancho, std::vector<Rotulo> &rotulos) {
    bool cabe = true;
    double libre = -HUGE_VAL;
    for (std::size_t i = 0; i < e.valores.size(); ++i) {
        Rotulo r = rotulo(e.textos[i], l.px(e.valores[i]), l.y0 + l.h + kBajaEtiquetaX,
                          Ancla::medio, kTamanoLetra, true);
        const double w = r.caja.derecha - r.caja.izquierda;
        const double corrimiento = std::max(kBorde - r.caja.izquierda, 0.0) -
                                   std::max(r.caja.derecha - (ancho - kBorde), 0.0);
        r.x += corrimiento;
        r.caja.izquierda += corrimiento;
        r.caja.derecha += corrimiento;
        cabe = cabe && r.caja.izquierda >= libre && w <= ancho - 2 * kBorde;
        libre = r.caja.derecha + kHuecoX;
        rotulos.push_back(r);
    }
    return cabe;
}

// The y labels right-aligned left of the plot area; whether all fit in the
// margin, kHuecoY clear of one another.
bool etiquetas_y(const Eje &e, const Lamina &l, std::vector<Rotulo> &rotulos) {
    bool cabe = true;
    double libre = HUGE_VAL;
    for (std::size_t i = 0; i < e.valores.size(); ++i) {
        const Rotulo r =
            rotulo(e.textos[i], l.x0 - kSeparaEtiquetaY, l.py(e.valores[i]) + kBajaEtiquetaY,
                   Ancla::fin, kTamanoLetra, true);
        cabe = cabe && r.caja.izquierda >= kBorde && r.caja.abajo + kHuecoY <= libre;
        libre = r.caja.arriba;
        rotulos.push_back(r);
    }
    return cabe;
}

// A note in the size that fits the picture's width, at most the labels'.
double tamano_nota(const std::string &nota, int ancho) {
    const double cabe =
        (ancho - 2 * kMargenNota) / std::max(dibujo::ancho_con_potencias(nota, 1), 1.0);
    return std::min(kTamanoLetra, std::floor(cabe * 10) / 10);
}

}  // namespace

Disposicion disposicion_svg(const Ventana &v, const char *texto, int ancho, int alto) {
    const Lamina l(v, ancho, alto);
    Disposicion d;
    std::vector<Rotulo> x;
    std::vector<Rotulo> y;
    d.x =
        elige_eje(v.x0, v.x1, false, static_cast<int>(l.w / kPixelesPorMarcaX), [&](const Eje &e) {
            x.clear();
            return etiquetas_x(e, l, ancho, x);
        });
    d.y = elige_eje(v.y0, v.y1, v.log_y, static_cast<int>(l.h / kPixelesPorMarcaY),
                    [&](const Eje &e) {
                        y.clear();
                        return etiquetas_y(e, l, y);
                    });
    d.rotulos = x;
    d.rotulos.insert(d.rotulos.end(), y.begin(), y.end());
    double izquierda = kBorde;  // where the title may begin
    if (!d.x.nota.empty()) {
        d.rotulos.push_back(rotulo(d.x.nota, ancho - kMargenNota, l.y0 + l.h + kBajaNotaX,
                                   Ancla::fin, tamano_nota(d.x.nota, ancho), true));
    }
    if (!d.y.nota.empty()) {
        d.rotulos.push_back(rotulo(d.y.nota, kMargenNota, kBaseNotaY, Ancla::inicio,
                                   tamano_nota(d.y.nota, ancho), true));
        izquierda = d.rotulos.back().caja.derecha + kHuecoX;
    }
    if (texto == nullptr) {
        return d;  // several functions: the legend names them
    }
    // The title centred over the plot area; where the note leaves too
    // little room there, centred in the room left; shortened to it.
    const std::string titulo = std::string("f(x)=") + texto;
    const double derecha = ancho - kBorde;
    double centro = l.x0 + l.w / 2;
    const double medio = std::min(centro - izquierda, derecha - centro);
    if (ancho_texto(titulo, kTamanoTitulo) > 2 * medio) {
        centro = std::clamp(centro, izquierda + (derecha - izquierda) / 2, derecha);
    }
    const double libre = 2 * std::max(std::min(centro - izquierda, derecha - centro), 0.0);
    const std::string corto = acorta(titulo, kTamanoTitulo, libre);
    if (ancho_texto(corto, kTamanoTitulo) <= libre) {
        d.rotulos.push_back(rotulo(corto, centro, kBaseTitulo, Ancla::medio, kTamanoTitulo));
    }
    return d;
}

std::string svg(const Grafico &g, int ancho, int alto, const char *clase) {
    std::string salida;
    const Lamina l(g.ventana(), ancho, alto);
    std::string titulo;
    for (std::size_t i = 0; i < g.funciones.size(); ++i) {
        titulo += g.varias() ? std::string(i > 0 ? "; " : "") + g.nombre(i) + "(x)=" : "";
        titulo += escapa_xml(g.funciones[i].texto);
    }
    // The single function's title says "f(x)=" itself.
    escribe_cabecera(salida, l, g.varias() ? titulo.substr(5) : titulo, ancho, alto);
    const Disposicion d =
        disposicion_svg(g.ventana(), g.varias() ? nullptr : g.funciones.front().texto, ancho, alto);
    escribe_rejilla(salida, l, d.x.valores, d.y.valores);
    escribe_rotulos(salida, d.rotulos);
    for (std::size_t i = 0; i < g.funciones.size(); ++i) {
        escribe_curva(salida, l, *g.funciones[i].curva, clase, g.color(i));
    }
    bool hay_notables = !g.cruces.empty();
    for (std::size_t i = 0; i < g.funciones.size(); ++i) {
        const char nombre[2] = {g.nombre(i), '\0'};
        escribe_polos(salida, l, *g.funciones[i].curva, g.varias() ? g.color(i) : "#c0392b",
                      g.varias() ? nombre : nullptr);
        escribe_notables(salida, l, *g.funciones[i].curva, g.varias() ? g.color(i) : "#c0392b",
                         g.varias() ? nombre : nullptr);
        hay_notables = hay_notables || !g.funciones[i].curva->notables.empty();
    }
    escribe_cruces(salida, l, g);
    dibujo::Leyenda leyenda{};
    if (g.varias()) {
        leyenda = dibujo::leyenda_de(g, ancho, alto);
    }
    if (hay_notables) {
        escribe_rotulos_de_marcas(
            salida, g, dibujo::marcas_de(g, ancho, alto, g.varias() ? &leyenda.caja : nullptr));
    }
    if (g.varias()) {
        escribe_leyenda(salida, leyenda, g);
    }
    // The area under the first function, when asked for: its value.
    salida += dibujo::rotulo_area_svg(g.funciones.front().curva->area, l.x0, l.y0);
    salida += "</svg>\n";
    return salida;
}

std::string svg(const Curva &curva, const char *texto, int ancho, int alto, const char *clase) {
    return svg(Grafico{{{&curva, texto}}, {}}, ancho, alto, clase);
}

void escribe_svg(std::FILE *salida, const Grafico &g, int ancho, int alto) {
    const std::string picture = svg(g, ancho, alto);
    std::fwrite(picture.data(), 1, picture.size(), salida);
}

void escribe_svg(std::FILE *salida, const Curva &curva, const char *texto, int ancho, int alto) {
    escribe_svg(salida, Grafico{{{&curva, texto}}, {}}, ancho, alto);
}
