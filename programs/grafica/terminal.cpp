/*
 * Plots a function as Unicode braille text for a terminal. escribe_terminal sizes a dot canvas
 * from the character grid at two dots across and four down per character. It samples the function
 * at that dot resolution, dots the axes and draws each run from a_pixeles into a Lienzo. It then
 * builds the title, the rows with their y labels, and the x axis with its tick values in one
 * string, written with a single fputs. Lienzo keeps one dot mask per character, added to U+2800 to
 * pick the braille character.
 */
#include "terminal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ejes.h"
#include "trazo.h"

namespace {

// Dots of one braille cell: bit of the dot at column c (0, 1), row r (0-3).
constexpr unsigned kPuntoBraille[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// Encodes a code point as one to three UTF-8 bytes, which covers the braille and box-drawing
// characters written here; 0x2502 becomes 0xE2 0x94 0x82.
void utf8(std::string &salida, unsigned codigo) {
    if (codigo < 0x80) {
        salida += static_cast<char>(codigo);
    } else if (codigo < 0x800) {
        salida += static_cast<char>(0xC0 | (codigo >> 6));
        salida += static_cast<char>(0x80 | (codigo & 0x3F));
    } else {
        salida += static_cast<char>(0xE0 | (codigo >> 12));
        salida += static_cast<char>(0x80 | ((codigo >> 6) & 0x3F));
        salida += static_cast<char>(0x80 | (codigo & 0x3F));
    }
}

// A grid of columnas x filas characters, each holding a mask of its eight braille dots; dot
// coordinates run over [0, 2*columnas) x [0, 4*filas).
struct Lienzo {
    int columnas;  // characters
    int filas;
    std::vector<unsigned> celdas;

    Lienzo(int c, int f) : columnas(c), filas(f), celdas(static_cast<std::size_t>(c * f), 0) {}

    // Dots off the canvas are dropped. Dot (x, y) lands in cell row y/4, column x/2; for example,
    // dot (3, 5) sets bit 0x10 of cell (1, 1).
    void punto(int x, int y) {
        if (x < 0 || y < 0 || x >= columnas * 2 || y >= filas * 4) {
            return;
        }
        const auto celda = static_cast<std::size_t>(y / 4) * static_cast<std::size_t>(columnas) +
                           static_cast<std::size_t>(x / 2);
        celdas[celda] |= kPuntoBraille[x % 2][y % 4];
    }

    // A segment between two points in dots, one dot per step along the
    // longer side.
    void linea(double xa, double ya, double xb, double yb) {
        const double pasos = std::ceil(std::max(std::fabs(xb - xa), std::fabs(yb - ya)));
        // At least one step, so a zero-length segment still sets its dot and t never divides by
        // zero; (0,0) to (3,1.5) gives three steps and four dots.
        const int n = static_cast<int>(std::max(pasos, 1.0));
        for (int i = 0; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            punto(static_cast<int>(std::floor(xa + t * (xb - xa))),
                  static_cast<int>(std::floor(ya + t * (yb - ya))));
        }
    }
};

}  // namespace

Curva escribe_terminal(std::FILE *salida, const arbol *f, PeticionMuestreo peticion,
                       const char *texto, int columnas, int filas) {
    // The minimum size keeps the canvas at least 10 columns (20 - 9 - 1) by 3 rows.
    columnas = std::max(columnas, 20);
    filas = std::max(filas, 6);
    // Title, the x axis line and its values take three lines; the y values
    // take the left margin.
    const int filas_lienzo = filas - 3;
    const int margen = 9;
    const int columnas_lienzo = columnas - margen - 1;
    const int ancho = columnas_lienzo * 2;
    const int alto = filas_lienzo * 4;
    // The curve is sampled at dot resolution, so one sample step is about one dot.
    peticion.ancho = ancho;
    peticion.alto = alto;
    Curva curva = muestrea(f, peticion);
    const Ventana &v = curva.ventana;

    Lienzo lienzo(columnas_lienzo, filas_lienzo);
    // The axes, dotted, where the window holds them.
    if (v.y0 < 0 && v.y1 > 0) {
        // The row of y = 0, measured down from the top; with y0 = -1, y1 = 3 and alto = 12 it is
        // floor(0.75 * 12) = 9.
        const int y = static_cast<int>(std::floor(v.y1 / (v.y1 - v.y0) * alto));
        for (int x = 0; x < ancho; x += 2) {
            lienzo.punto(x, y);
        }
    }
    if (v.x0 < 0 && v.x1 > 0) {
        const int x = static_cast<int>(std::floor(-v.x0 / (v.x1 - v.x0) * ancho));
        for (int y = 0; y < alto; y += 2) {
            lienzo.punto(x, y);
        }
    }
    // With a margin of 0, runs are cut to the canvas height; a run of one point is drawn as a
    // single dot.
    for (const std::vector<Punto> &tirada : a_pixeles(curva, ancho, alto, 0)) {
        if (tirada.size() == 1) {
            lienzo.linea(tirada[0].x, tirada[0].y, tirada[0].x, tirada[0].y);
        }
        for (std::size_t i = 0; i + 1 < tirada.size(); ++i) {
            // A point cut exactly at the bottom edge has y = alto, which would floor one row past
            // the canvas; alto - 0.5 floors into the last row.
            lienzo.linea(tirada[i].x, std::min(tirada[i].y, alto - 0.5), tirada[i + 1].x,
                         std::min(tirada[i + 1].y, alto - 0.5));
        }
    }

    // The y values at the rows of round ticks.
    double paso_y = 0;
    std::vector<std::string> etiquetas_y(static_cast<std::size_t>(filas_lienzo));
    for (const double y : marcas(v.y0, v.y1, std::max(filas_lienzo / 3, 2), paso_y)) {
        // A tick at y1 maps to row 0; one at y0 maps to row filas_lienzo and is dropped. Two ticks
        // in one row leave the later label.
        const int fila = static_cast<int>(std::floor((v.y1 - y) / (v.y1 - v.y0) * filas_lienzo));
        if (fila >= 0 && fila < filas_lienzo) {
            etiquetas_y[static_cast<std::size_t>(fila)] = etiqueta(y, paso_y);
        }
    }

    std::string salida_texto;
    std::string titulo = std::string("f(x)=") + texto;
    if (titulo.size() > static_cast<std::size_t>(columnas)) {
        // The cut title is exactly columnas bytes; a UTF-8 sequence split by the cut turns into
        // '?' in the next loop like any other non-ASCII byte.
        titulo.resize(static_cast<std::size_t>(columnas - 3));
        titulo += "...";
    }
    // Bytes that are not printable ASCII show as "?" in the title.
    for (char &c : titulo) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            c = '?';
        }
    }
    salida_texto += titulo + "\n";
    for (int fila = 0; fila < filas_lienzo; ++fila) {
        const std::string &e = etiquetas_y[static_cast<std::size_t>(fila)];
        const std::string recortada = e.size() > margen ? e.substr(0, margen) : e;
        salida_texto += std::string(margen - recortada.size(), ' ') + recortada;
        // ┤ marks a row that carries a y value.
        utf8(salida_texto, e.empty() ? 0x2502 : 0x2524);  // │ or ┤
        for (int c = 0; c < columnas_lienzo; ++c) {
            const auto celda =
                static_cast<std::size_t>(fila) * static_cast<std::size_t>(columnas_lienzo) +
                static_cast<std::size_t>(c);
            utf8(salida_texto, 0x2800 + lienzo.celdas[celda]);
        }
        salida_texto += "\n";
    }

    // The x axis with ticks, and their values centred under them where they fit.
    double paso_x = 0;
    const std::vector<double> marcas_x =
        marcas(v.x0, v.x1, std::max(columnas_lienzo / 12, 2), paso_x);
    std::string valores(static_cast<std::size_t>(columnas), ' ');
    std::vector<bool> es_marca(static_cast<std::size_t>(columnas_lienzo), false);
    int libre = 0;
    for (const double x : marcas_x) {
        // A tick at x1 gives fraction 1, which is clamped into the last column.
        const int c =
            std::min(static_cast<int>(std::floor((x - v.x0) / (v.x1 - v.x0) * columnas_lienzo)),
                     columnas_lienzo - 1);
        if (c < 0) {
            continue;
        }
        es_marca[static_cast<std::size_t>(c)] = true;
        const std::string e = etiqueta(x, paso_x);
        // The values line starts under the left margin and the corner character, hence the offset
        // of margen + 1.
        const int centro = margen + 1 + c;
        const int inicio = std::max(centro - static_cast<int>(e.size()) / 2, 0);
        // libre is the first column a later value may start at, leaving a space after the last
        // one; a value that would overlap or run past the width is skipped, but its tick is still
        // drawn.
        if (inicio >= libre && inicio + static_cast<int>(e.size()) <= columnas) {
            valores.replace(static_cast<std::size_t>(inicio), e.size(), e);
            libre = inicio + static_cast<int>(e.size()) + 1;
        }
    }
    salida_texto += std::string(margen, ' ');
    utf8(salida_texto, 0x2514);  // └
    for (int c = 0; c < columnas_lienzo; ++c) {
        utf8(salida_texto, es_marca[static_cast<std::size_t>(c)] ? 0x252C : 0x2500);  // ┬ ─
    }
    // When every character is a space, find_last_not_of returns npos, npos + 1 wraps to 0 and the
    // whole line is erased.
    valores.erase(valores.find_last_not_of(' ') + 1);
    salida_texto += "\n" + valores + "\n";
    std::fputs(salida_texto.c_str(), salida);
    return curva;
}
