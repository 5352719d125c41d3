// Writes the sampled curve as data: gnuplot's format, or a gnuplot script
// that holds it. The points come out with 17 significant digits.
#include "datos.h"

#include <string>
#include <vector>

#include "notables.h"

using dibujo::Banda;
using dibujo::Curva;
using dibujo::Notable;
using dibujo::Punto;
using dibujo::PuntoNotable;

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

namespace {

// The points of a list as a named gnuplot data block.
void escribe_bloque(std::FILE *salida, const char *nombre, const std::vector<Punto> &puntos) {
    std::fprintf(salida, "$%s << EOD\n", nombre);
    for (const Punto &p : puntos) {
        std::fprintf(salida, "%.17g %.17g\n", p.x, p.y);
    }
    std::fputs("EOD\n", salida);
}

// The text as a gnuplot string in double quotes: quotes and backslashes
// escaped, bytes outside printable ASCII as "?".
std::string cadena_gnuplot(const char *texto) {
    std::string salida = "\"";
    for (const char *p = texto; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            salida += '\\';
        }
        salida += c < 0x20 || c >= 0x7F ? '?' : static_cast<char>(c);
    }
    return salida + "\"";
}

}  // namespace

void escribe_gnuplot(std::FILE *salida, const Curva &curva, const char *texto) {
    const Ventana &v = curva.ventana;
    const std::string titulo = cadena_gnuplot((std::string("f(x)=") + texto).c_str());
    std::fprintf(salida, "# %s, plotted by grafica\nset title %s noenhanced\n", titulo.c_str(),
                 titulo.c_str());
    std::fputs("set key off\nset grid\n", salida);
    if (v.log_y) {
        std::fputs("set logscale y\n", salida);
    }
    std::fprintf(salida, "set xrange [%.17g:%.17g]\nset yrange [%.17g:%.17g]\n", v.x0, v.x1, v.y0,
                 v.y1);
    if (curva.area.pedida) {
        // The area's value in the top left corner, as the picture has it.
        std::fprintf(salida,
                     "set encoding utf8\nset label 1 \"%s\" at graph 0.02, graph 0.95 noenhanced\n",
                     dibujo::texto_area(curva.area).c_str());
    }
    std::fputs("$curva << EOD\n", salida);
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
    std::fputs("$bandas << EOD\n", salida);
    for (const Banda &b : curva.bandas) {
        std::fprintf(salida, "%.17g %.17g %.17g %.17g\n", b.x0 + (b.x1 - b.x0) / 2,
                     b.y0 + (b.y1 - b.y0) / 2, (b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2);
    }
    std::fputs("EOD\n", salida);
    escribe_bloque(salida, "huecos", curva.huecos);
    // The points of interest, each labelled with its kind and coordinates.
    std::fputs("$notables << EOD\n", salida);
    for (const PuntoNotable &p : curva.notables) {
        std::fprintf(salida, "%.17g %.17g \"%s (%.6g, %.6g)\"\n", p.x, p.y, nombre_notable(p.clase),
                     p.x, p.y);
    }
    std::fputs("EOD\n", salida);
    escribe_bloque(salida, "aislados", curva.aislados);
    // A plot of an empty block is an error in gnuplot: only the blocks that
    // hold points are plotted, and an empty plot still shows its axes.
    std::string orden;
    const auto agrega = [&orden](const char *parte) {
        orden += orden.empty() ? "plot " : ", ";
        orden += parte;
    };
    if (!curva.bandas.empty()) {
        agrega(
            "$bandas with boxxyerror fillstyle transparent solid 0.3 noborder "
            "linecolor rgb \"#1f5fbf\"");
    }
    std::string sombra;
    if (curva.area.pedida && !curva.trozos.empty()) {
        // The area: the curve's points within [A, B] filled down to the axis.
        sombra =
            "$curva using 1:(($1 >= " + dibujo::numero_gnuplot(curva.area.desde) +
            " && $1 <= " + dibujo::numero_gnuplot(curva.area.hasta) +
            ") ? $2 : 1/0) with filledcurves y1=" + (v.log_y ? dibujo::numero_gnuplot(v.y0) : "0") +
            " fillcolor rgb \"#1f5fbf\" fillstyle transparent solid 0.18 noborder";
        agrega(sombra.c_str());
    }
    if (!curva.trozos.empty()) {
        agrega("$curva with lines linecolor rgb \"#1f5fbf\" linewidth 1.5");
    }
    if (!curva.huecos.empty()) {
        // A white dot hides the line under the open circle.
        agrega("$huecos with points pointtype 7 pointsize 0.9 linecolor rgb \"white\"");
        agrega("$huecos with points pointtype 6 linecolor rgb \"#1f5fbf\"");
    }
    if (!curva.aislados.empty()) {
        agrega("$aislados with points pointtype 7 pointsize 0.5 linecolor rgb \"#1f5fbf\"");
    }
    if (!curva.notables.empty()) {
        agrega(
            "$notables using 1:2 with points pointtype 7 pointsize 0.8 linecolor rgb \"#c0392b\"");
        agrega("$notables using 1:2:3 with labels offset char 0,1 font \",9\" noenhanced");
    }
    if (orden.empty()) {
        orden = "plot NaN";
    }
    std::fprintf(salida, "%s\n", orden.c_str());
}
