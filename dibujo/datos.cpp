// Writes the sampled curves as data: gnuplot's format, or a gnuplot script
// that holds it. The points come out with 17 significant digits.
#include "datos.h"

#include <string>
#include <vector>

#include "leyenda.h"
#include "marcas.h"
#include "medidas.h"
#include "notables.h"

using dibujo::Banda;
using dibujo::Cruce;
using dibujo::Curva;
using dibujo::Grafico;
using dibujo::Notable;
using dibujo::Punto;
using dibujo::PuntoNotable;

namespace {

// The text on one line: bytes below a blank (a newline among them) as "?".
std::string en_una_linea(const char *texto) {
    std::string salida = texto;
    for (char &c : salida) {
        if (static_cast<unsigned char>(c) < 0x20) {
            c = '?';
        }
    }
    return salida;
}

// One curve's marks, then its pieces, an empty line between pieces.
void escribe_curva(std::FILE *salida, const Curva &curva) {
    for (const Punto &p : curva.huecos) {
        std::fprintf(salida, "# hole %.17g %.17g\n", p.x, p.y);
    }
    for (const Punto &p : curva.aislados) {
        std::fprintf(salida, "# point %.17g %.17g\n", p.x, p.y);
    }
    for (const Banda &b : curva.bandas) {
        std::fprintf(salida, "# band %.17g %.17g %.17g %.17g\n", b.x0, b.x1, b.y0, b.y1);
    }
    for (const PuntoNotable &p : curva.notables) {
        if (p.clase == Notable::raiz) {
            std::fprintf(salida, "# root %.17g\n", p.x);
        } else {
            std::fprintf(salida, "# %s %.17g %.17g\n", nombre_notable(p.clase), p.x, p.y);
        }
    }
    for (const double x : curva.polos) {
        std::fprintf(salida, "# pole %.17g\n", x);
    }
    if (curva.area.pedida) {
        std::fputs(dibujo::linea_area(curva.area).c_str(), salida);
    }
    for (std::size_t t = 0; t < curva.trozos.size(); ++t) {
        if (t > 0) {
            std::fputs("\n", salida);
        }
        for (const Punto &p : curva.trozos[t]) {
            std::fprintf(salida, "%.17g %.17g\n", p.x, p.y);
        }
    }
}

}  // namespace

void escribe_datos(std::FILE *salida, const Grafico &g) {
    const Ventana &v = g.ventana();
    std::fprintf(salida, "# view %.17g %.17g %.17g %.17g%s\n", v.x0, v.x1, v.y0, v.y1,
                 v.log_y ? " log-y" : "");
    if (!g.varias()) {
        escribe_curva(salida, *g.funciones.front().curva);
        return;
    }
    for (const Cruce &c : g.cruces) {
        std::fprintf(salida, "# cross %.17g %.17g %zu %zu\n", c.x, c.y, c.f + 1, c.g + 1);
    }
    // One block a function, two empty lines between blocks: gnuplot's
    // data sets, `index N-1` of a plot command.
    for (std::size_t i = 0; i < g.funciones.size(); ++i) {
        if (i > 0) {
            std::fputs("\n\n", salida);
        }
        std::fprintf(salida, "# function %zu %s\n", i + 1,
                     en_una_linea(g.funciones[i].texto).c_str());
        escribe_curva(salida, *g.funciones[i].curva);
    }
}

void escribe_datos(std::FILE *salida, const Curva &curva) {
    escribe_datos(salida, Grafico{{{&curva, ""}}, {}});
}

namespace {

// The points of a list as a named gnuplot data block.
void escribe_bloque(std::FILE *salida, const std::string &nombre,
                    const std::vector<Punto> &puntos) {
    std::fprintf(salida, "$%s << EOD\n", nombre.c_str());
    for (const Punto &p : puntos) {
        std::fprintf(salida, "%.17g %.17g\n", p.x, p.y);
    }
    std::fputs("EOD\n", salida);
}

// The text as a gnuplot string in double quotes: quotes and backslashes
// escaped, bytes outside printable ASCII as "?".
std::string cadena_gnuplot(const std::string &texto) {
    std::string salida = "\"";
    for (const char c0 : texto) {
        const auto c = static_cast<unsigned char>(c0);
        if (c == '"' || c == '\\') {
            salida += '\\';
        }
        salida += c < 0x20 || c >= 0x7F ? '?' : static_cast<char>(c);
    }
    return salida + "\"";
}

// The i-th function's text as the legend and the title say it: "f(x)=...".
std::string con_nombre(const Grafico &g, std::size_t i) {
    return std::string(1, g.nombre(i)) + "(x)=" + g.funciones[i].texto;
}

// The blocks of one function, their names ending in `sufijo`, and its
// parts of the plot command appended to `orden` with `agrega`.
template <typename Agrega>
void escribe_funcion(std::FILE *salida, const Grafico &g, std::size_t i,
                     const std::vector<std::string> &rotulos, Agrega agrega) {
    const Curva &curva = *g.funciones[i].curva;
    const std::string sufijo = g.varias() ? std::to_string(i + 1) : "";
    const std::string color = std::string("linecolor rgb \"") + g.color(i) + "\"";
    std::fprintf(salida, "$curva%s << EOD\n", sufijo.c_str());
    for (std::size_t t = 0; t < curva.trozos.size(); ++t) {
        if (t > 0) {
            std::fputs("\n", salida);  // a break: gnuplot does not join the pieces
        }
        for (const Punto &p : curva.trozos[t]) {
            std::fprintf(salida, "%.17g %.17g\n", p.x, p.y);
        }
    }
    std::fputs("EOD\n", salida);
    // The bands as boxes: x, y, and their half widths and heights.
    std::fprintf(salida, "$bandas%s << EOD\n", sufijo.c_str());
    for (const Banda &b : curva.bandas) {
        std::fprintf(salida, "%.17g %.17g %.17g %.17g\n", b.x0 + (b.x1 - b.x0) / 2,
                     b.y0 + (b.y1 - b.y0) / 2, (b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2);
    }
    std::fputs("EOD\n", salida);
    escribe_bloque(salida, "huecos" + sufijo, curva.huecos);
    // The points of interest, each with the label that the picture's
    // layout gives it (none where labels would overlap).
    std::fprintf(salida, "$notables%s << EOD\n", sufijo.c_str());
    for (std::size_t k = 0; k < curva.notables.size(); ++k) {
        const PuntoNotable &p = curva.notables[k];
        std::fprintf(salida, "%.17g %.17g %s\n", p.x, p.y, cadena_gnuplot(rotulos[k]).c_str());
    }
    std::fputs("EOD\n", salida);
    escribe_bloque(salida, "aislados" + sufijo, curva.aislados);
    if (!curva.bandas.empty()) {
        agrega("$bandas" + sufijo + " with boxxyerror fillstyle transparent solid 0.3 noborder " +
               color);
    }
    const std::string titulo =
        g.varias() ? "title " + cadena_gnuplot(con_nombre(g, i)) + " noenhanced" : "";
    if (curva.area.pedida && !curva.trozos.empty()) {
        // The area: the curve's points within [A, B] filled down to the axis.
        const Ventana &v = curva.ventana;
        agrega("$curva" + sufijo + " using 1:(($1 >= " + dibujo::numero_gnuplot(curva.area.desde) +
               " && $1 <= " + dibujo::numero_gnuplot(curva.area.hasta) +
               ") ? $2 : 1/0) with filledcurves y1=" +
               (v.log_y ? dibujo::numero_gnuplot(v.y0) : "0") + " fillcolor rgb \"" + g.color(i) +
               "\" fillstyle transparent solid 0.18 noborder" + (g.varias() ? " notitle" : ""));
    }
    if (!curva.trozos.empty()) {
        agrega("$curva" + sufijo + " with lines " + color + " linewidth 1.5" +
               (titulo.empty() ? "" : " " + titulo));
    } else if (!titulo.empty()) {
        agrega("NaN " + titulo + " " + color);  // in the key all the same
    }
    if (!curva.huecos.empty()) {
        // A white dot hides the line under the open circle.
        agrega("$huecos" + sufijo +
               " with points pointtype 7 pointsize 0.9 linecolor rgb \"white\"" +
               (g.varias() ? " notitle" : ""));
        agrega("$huecos" + sufijo + " with points pointtype 6 " + color +
               (g.varias() ? " notitle" : ""));
    }
    if (!curva.aislados.empty()) {
        agrega("$aislados" + sufijo + " with points pointtype 7 pointsize 0.5 " + color +
               (g.varias() ? " notitle" : ""));
    }
    if (!curva.notables.empty()) {
        const std::string marca = g.varias() ? color : "linecolor rgb \"#c0392b\"";
        agrega("$notables" + sufijo + " using 1:2 with points pointtype 7 pointsize 0.8 " + marca +
               (g.varias() ? " notitle" : ""));
    }
}

}  // namespace

void escribe_gnuplot(std::FILE *salida, const Grafico &g) {
    const Ventana &v = g.ventana();
    std::string titulo;
    for (std::size_t i = 0; i < g.funciones.size(); ++i) {
        titulo += (i > 0 ? ", " : "") + con_nombre(g, i);
    }
    titulo = cadena_gnuplot(titulo);
    std::fprintf(salida, "# %s, plotted by grafica\nset title %s noenhanced\n", titulo.c_str(),
                 titulo.c_str());
    // The key in the corner where the picture puts its legend, which the
    // labels keep clear of.
    const dibujo::Leyenda leyenda =
        g.varias() ? dibujo::leyenda_de(g, kSvgAnchoPorDefecto, kSvgAltoPorDefecto)
                   : dibujo::Leyenda{};
    if (g.varias()) {
        const bool derecha = leyenda.caja.izquierda > kSvgAnchoPorDefecto / 2.0;
        const bool arriba = leyenda.caja.arriba < kSvgAltoPorDefecto / 2.0;
        std::fprintf(salida, "set key %s %s opaque box font \",9\" samplen 2\nset grid\n",
                     arriba ? "top" : "bottom", derecha ? "right" : "left");
    } else {
        std::fputs("set key off\nset grid\n", salida);
    }
    if (v.log_y) {
        std::fputs("set logscale y\n", salida);
    }
    std::fprintf(salida, "set xrange [%.17g:%.17g]\nset yrange [%.17g:%.17g]\n", v.x0, v.x1, v.y0,
                 v.y1);
    const dibujo::Area &area_pedida = g.funciones.front().curva->area;
    if (area_pedida.pedida) {
        // The area's value in the top left corner, as the picture has it.
        std::fprintf(salida,
                     "set encoding utf8\nset label 1 \"%s\" at graph 0.02, graph 0.95 noenhanced\n",
                     dibujo::texto_area(area_pedida).c_str());
    }
    // The labels of the points of interest: those that the default
    // picture's layout shows, so that none overlaps another.
    const dibujo::Marcas marcas = dibujo::marcas_de(g, kSvgAnchoPorDefecto, kSvgAltoPorDefecto,
                                                    g.varias() ? &leyenda.caja : nullptr);
    // Each label where the picture's layout puts it, in the plot area's
    // fractions, so that none overlaps another there.
    const Resolucion area = resolucion_svg(kSvgAnchoPorDefecto, kSvgAltoPorDefecto);
    for (std::size_t k = 0; k < marcas.rotulos.size(); ++k) {
        const dibujo::Rotulo &r = marcas.rotulos[k];
        const char *anclas[] = {"left", "center", "right"};
        const std::size_t f = marcas.de_funcion[k];
        const char *color = f == dibujo::kMaxFunciones ? "#303030"
                            : g.varias()               ? g.color(f)
                                                       : "#c0392b";
        std::fprintf(salida,
                     "set label %s at graph %.4f, graph %.4f %s font \",8\" textcolor rgb "
                     "\"%s\" front noenhanced\n",
                     cadena_gnuplot(r.texto).c_str(), (r.x - kSvgIzquierda) / area.ancho,
                     1 - (r.y - kSvgArriba) / area.alto, anclas[static_cast<int>(r.ancla)], color);
    }
    // A plot of an empty block is an error in gnuplot: only the blocks that
    // hold points are plotted, and an empty plot still shows its axes.
    std::string orden;
    const auto agrega = [&orden](const std::string &parte) {
        orden += orden.empty() ? "plot " : ", ";
        orden += parte;
    };
    for (std::size_t i = 0; i < g.funciones.size(); ++i) {
        escribe_funcion(salida, g, i, marcas.rotulos_gnuplot(i), agrega);
    }
    if (!g.cruces.empty()) {
        std::fputs("$cruces << EOD\n", salida);
        for (const Cruce &c : g.cruces) {
            std::fprintf(salida, "%.17g %.17g %s\n", c.x, c.y,
                         cadena_gnuplot(marcas.rotulo_cruce(&c - g.cruces.data())).c_str());
        }
        std::fputs("EOD\n", salida);
        agrega(
            "$cruces using 1:2 with points pointtype 13 pointsize 1 linecolor rgb "
            "\"#303030\" notitle");
    }
    if (orden.empty()) {
        orden = "plot NaN";
    }
    std::fprintf(salida, "%s\n", orden.c_str());
}

void escribe_gnuplot(std::FILE *salida, const Curva &curva, const char *texto) {
    escribe_gnuplot(salida, Grafico{{{&curva, texto}}, {}});
}
