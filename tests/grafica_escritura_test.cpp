// grafica's writers: the SVG picture (upright, its tick labels, its path
// within a fraction of a pixel of the curve) and the text plot on a
// pseudo-terminal (its size, its braille dots, its title).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "funcion.h"
#include "grafica.h"
#include "valores.h"

namespace {

// The text plot, on a pseudo-terminal of 80 x 24: it leaves a line for the
// prompt, and no line is wider than the terminal.
TEST(GraficaEscritura, TextPlotFitsTheTerminal) {
    const Salida s = corre("script -qec \"stty rows 24 cols 80; GRAFICA 'sin(x)*3'\" /dev/null");
    ASSERT_EQ(s.estado, 0) << s.err;
    std::istringstream lineas(s.out);
    int filas = 0;
    int braille = 0;
    for (std::string linea; std::getline(lineas, linea);) {
        if (!linea.empty() && linea.back() == '\r') {
            linea.pop_back();
        }
        ++filas;
        int columnas = 0;
        for (std::size_t i = 0; i < linea.size(); ++i) {
            const auto c = static_cast<unsigned char>(linea[i]);
            columnas += (c & 0xC0) != 0x80 ? 1 : 0;  // one column a character
            braille += c == 0xE2 && i + 1 < linea.size() &&
                               (static_cast<unsigned char>(linea[i + 1]) & 0xFC) == 0xA0
                           ? 1
                           : 0;
        }
        EXPECT_LE(columnas, 80) << linea;
    }
    EXPECT_EQ(filas, 23);
    EXPECT_GT(braille, 500);
    EXPECT_EQ(s.out.rfind("f(x)=sin(x)*3", 0), 0u);
}

// A text of the picture: where it is anchored, and what it says.
struct Texto {
    double x;
    double y;
    std::string ancla;
    std::string texto;
};

std::vector<Texto> textos_de(const std::string &svg) {
    static const std::regex patron(
        "<text x=\"([^\"]+)\" y=\"([^\"]+)\" text-anchor=\"([a-z]+)\"[^>]*>(.*?)</text>");
    // A raised exponent reads back as "^" and its digits.
    static const std::regex exponente("<tspan[^>]*>([^<]*)</tspan>");
    std::vector<Texto> textos;
    for (std::sregex_iterator m(svg.begin(), svg.end(), patron), fin; m != fin; ++m) {
        textos.push_back({std::stod((*m)[1]), std::stod((*m)[2]), (*m)[3],
                          std::regex_replace((*m)[4].str(), exponente, "^$1")});
    }
    return textos;
}

// The points of each path of the curve, in pixels.
std::vector<std::vector<std::pair<double, double>>> caminos_de(const std::string &svg) {
    static const std::regex patron("<path d=\"([^\"]+)\"");
    std::vector<std::vector<std::pair<double, double>>> caminos;
    for (std::sregex_iterator m(svg.begin(), svg.end(), patron), fin; m != fin; ++m) {
        caminos.emplace_back();
        std::istringstream d((*m)[1].str());
        for (std::string palabra; d >> palabra;) {
            if (palabra == "h0") {
                continue;
            }
            double y = 0;
            d >> y;
            caminos.back().emplace_back(std::stod(palabra.substr(1)), y);
        }
    }
    return caminos;
}

// x rises to the right and up: the path of `x` starts at the bottom left
// of the plot area, 5 % of the window's height above its bottom edge, and
// climbs in pixel y (which grows downwards) to the top right; the y values
// read upwards, the axes cross at the picture's 0.
TEST(GraficaEscritura, PictureIsUpright) {
    const Salida s = corre("GRAFICA x");
    ASSERT_EQ(s.estado, 0) << s.err;
    const auto caminos = caminos_de(s.out);
    ASSERT_EQ(caminos.size(), 1u);
    const auto &camino = caminos[0];
    ASSERT_GE(camino.size(), 2u);
    // The window is [-11, 11] on 428 px from y = 36: x = -10 is 20.45 px
    // above the bottom at 464, x = 10 as far below the top.
    EXPECT_EQ(camino.front(), std::make_pair(64.0, 444.55));
    EXPECT_EQ(camino.back(), std::make_pair(780.0, 55.45));
    for (std::size_t i = 0; i + 1 < camino.size(); ++i) {
        EXPECT_LT(camino[i].first, camino[i + 1].first) << i;
        EXPECT_GT(camino[i].second, camino[i + 1].second) << i;
    }
    std::vector<std::string> de_abajo_arriba;
    for (const Texto &t : textos_de(s.out)) {
        if (t.ancla == "end" && t.x == 58) {
            de_abajo_arriba.push_back(t.texto);  // written from the bottom up
        }
    }
    EXPECT_EQ(de_abajo_arriba.front(), "-10");
    EXPECT_EQ(de_abajo_arriba.back(), "10");
    EXPECT_NE(s.out.find("<g stroke=\"#808080\" stroke-width=\"1\">\n"
                         "<line x1=\"422.00\" y1=\"36\" x2=\"422.00\" y2=\"464\"/>\n"
                         "<line x1=\"64\" y1=\"250.00\" x2=\"780\" y2=\"250.00\"/>\n</g>"),
              std::string::npos);
    const Salida datos = corre("GRAFICA --data x");
    EXPECT_EQ(datos.out.substr(0, datos.out.find('\n')), "# view -10 10 -11 11");
}

// The ticks a reader expects under and beside the plot: every round value
// of the interval, both ends included when they are round, each label in
// the axis's one format, a common offset or power of ten told once.
TEST(GraficaEscritura, TickLabelsOfThePicture) {
    const struct {
        const char *opciones;
        std::vector<std::string> x;  // the x labels, left to right
        std::vector<std::string> y;  // the y labels, bottom to top
        std::string nota;            // the x axis's note, "" for none
    } casos[] = {
        {"",
         {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8", "10"},
         {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8", "10"},
         ""},
        {"--from -3 --to 7",
         {"-3", "-2", "-1", "0", "1", "2", "3", "4", "5", "6", "7"},
         {"-3", "-2", "-1", "0", "1", "2", "3", "4", "5", "6", "7"},
         ""},
        {"--from 0 --to 1",
         {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"},
         {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"},
         ""},
        {"--from 1000 --to 1000.001",
         {"0", "0.0001", "0.0002", "0.0003", "0.0004", "0.0005", "0.0006", "0.0007", "0.0008",
          "0.0009", "0.0010"},
         {"0", "0.0001", "0.0002", "0.0003", "0.0004", "0.0005", "0.0006", "0.0007", "0.0008",
          "0.0009", "0.0010"},
         "1000 + \u2026"},
        {"--from 0 --to 2e6",
         {"0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0"},
         {"0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0"},
         "\u2026\u00d710^6"},
        {"--size 400x300", {"-10", "-5", "0", "5", "10"}, {"-10", "-5", "0", "5", "10"}, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.opciones);
        const Salida s = corre(std::string("GRAFICA ") + c.opciones + " x");
        ASSERT_EQ(s.estado, 0) << s.err;
        std::vector<std::string> x;
        std::vector<std::string> y;
        std::string nota;
        double ultimo_y = HUGE_VAL;
        for (const Texto &t : textos_de(s.out)) {
            if (t.texto.rfind("f(x)=", 0) == 0) {
                continue;
            }
            if (t.ancla == "middle") {
                x.push_back(t.texto);
            } else if (t.ancla == "end" && t.x < 64) {
                y.push_back(t.texto);
                EXPECT_LT(t.y, ultimo_y) << t.texto;  // each above the one before
                ultimo_y = t.y;
            } else if (t.ancla == "end") {
                nota = t.texto;
            }
        }
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(nota, c.nota);
    }
}

// A constant: a band around it, never a window of no height (NaN in every
// coordinate), and its line across the middle of the plot area.
TEST(GraficaEscritura, ConstantIsALineAcrossTheMiddle) {
    // The last is 0 up to rounding, a few 1e-16 here and there: a line at 0,
    // not a band of noise on an axis of 1e-16.
    for (const char *texto : {"0", "5", "-1e6", "1e300", "sin(x)^2+cos(x)^2-1"}) {
        SCOPED_TRACE(texto);
        const Salida s = corre(std::string("GRAFICA '") + texto + "'");
        ASSERT_EQ(s.estado, 0) << s.err;
        EXPECT_EQ(s.out.find("nan"), std::string::npos);
        const auto caminos = caminos_de(s.out);
        ASSERT_EQ(caminos.size(), 1u);
        EXPECT_EQ(caminos[0].front(), std::make_pair(64.0, 250.0));
        EXPECT_EQ(caminos[0].back(), std::make_pair(780.0, 250.0));
        for (const auto &punto : caminos[0]) {
            EXPECT_EQ(punto.second, 250.0);
        }
    }
    const Salida datos = corre("GRAFICA --data 0");
    EXPECT_EQ(datos.out.substr(0, datos.out.find('\n')), "# view -10 10 -1 1");
}

// The dots of a text plot in braille: (column, row) of each dot of the
// canvas, the rows after the title counted from the top.
std::vector<std::pair<int, int>> puntos_braille(const std::string &texto) {
    std::vector<std::pair<int, int>> puntos;
    std::istringstream lineas(texto);
    std::string linea;
    std::getline(lineas, linea);  // the title
    for (int fila = 0; std::getline(lineas, linea); ++fila) {
        int columna = 0;
        for (std::size_t i = 0; i < linea.size(); ++i) {
            const auto c = static_cast<unsigned char>(linea[i]);
            if ((c & 0xC0) == 0x80) {
                continue;
            }
            if (c == 0xE2 && i + 2 < linea.size() &&
                (static_cast<unsigned char>(linea[i + 1]) & 0xFC) == 0xA0) {
                const unsigned bits = ((static_cast<unsigned char>(linea[i + 1]) & 3u) << 6) |
                                      (static_cast<unsigned char>(linea[i + 2]) & 0x3Fu);
                // The dots of a cell, columns then rows (the braille order).
                const int dx[8] = {0, 0, 0, 1, 1, 1, 0, 1};
                const int dy[8] = {0, 1, 2, 0, 1, 2, 3, 3};
                for (int b = 0; b < 8; ++b) {
                    if ((bits & (1u << b)) != 0) {
                        puntos.emplace_back(2 * columna + dx[b], 4 * fila + dy[b]);
                    }
                }
            }
            ++columna;
        }
    }
    return puntos;
}

Salida en_terminal(const std::string &argumentos, int filas = 24, int columnas = 80) {
    Salida s = corre("script -qec \"stty rows " + std::to_string(filas) + " cols " +
                     std::to_string(columnas) + "; GRAFICA " + argumentos + "\" /dev/null");
    std::string sin_retornos;
    for (const char c : s.out) {
        if (c != '\r') {
            sin_retornos += c;
        }
    }
    s.out = sin_retornos;
    return s;
}

// The braille dots of x on [1, 2] (no axis in view): one line that climbs
// from the bottom left to the top right, dot after dot, also inside each
// cell.
TEST(GraficaEscritura, TextPlotIsUpright) {
    const Salida s = en_terminal("--from 1 --to 2 x");
    ASSERT_EQ(s.estado, 0) << s.err;
    auto puntos = puntos_braille(s.out);
    ASSERT_GT(puntos.size(), 100u);
    // Left to right, and in a column from the bottom up.
    std::sort(puntos.begin(), puntos.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    const int filas_de_puntos = 20 * 4;  // 24 rows, less the prompt, title and x axis
    EXPECT_GE(puntos.front().second, filas_de_puntos * 9 / 10);
    EXPECT_LE(puntos.back().second, filas_de_puntos / 10);
    int fuera = 0;
    for (std::size_t i = 0; i + 1 < puntos.size(); ++i) {
        fuera += puntos[i + 1].second > puntos[i].second ? 1 : 0;  // a dot lower to the right
    }
    EXPECT_EQ(fuera, 0);
}

// A curve along the bottom of the window is drawn on the text plot's
// bottom row of dots, as one along the top is on its top row.
TEST(GraficaEscritura, TextPlotDrawsItsBottomAndTopRows) {
    const int filas_de_puntos = 20 * 4;
    for (const auto &[texto, fila] :
         {std::make_pair("0", filas_de_puntos - 1), std::make_pair("1", 0)}) {
        SCOPED_TRACE(texto);
        const Salida s = en_terminal(std::string("--from 1 --to 2 --ymin 0 --ymax 1 ") + texto);
        ASSERT_EQ(s.estado, 0) << s.err;
        const auto puntos = puntos_braille(s.out);
        ASSERT_GT(puntos.size(), 50u);
        for (const auto &punto : puntos) {
            EXPECT_EQ(punto.second, fila);
        }
    }
}

// A point defined alone is a block of 2 x 2 dots in the text plot.
TEST(GraficaEscritura, TextPlotShowsIsolatedPoints) {
    const Salida s = en_terminal("--from 0.5 --to 1.5 'sqrt(-(x-1)^2)+1'");
    ASSERT_EQ(s.estado, 0) << s.err;
    auto puntos = puntos_braille(s.out);
    ASSERT_EQ(puntos.size(), 4u);
    std::sort(puntos.begin(), puntos.end());
    EXPECT_EQ(puntos[3].first - puntos[0].first, 1);
    EXPECT_EQ(puntos[3].second - puntos[0].second, 1);
}

// A title longer than the terminal is cut to its width with "...", and no
// line is wider than the terminal, however narrow.
TEST(GraficaEscritura, LongTitleFitsTheTerminal) {
    std::string largo = "x";
    while (largo.size() < 300) {
        largo += "+x";
    }
    for (const int columnas : {80, 40, 20}) {
        SCOPED_TRACE(columnas);
        const Salida s = en_terminal("'" + largo + "'", 24, columnas);
        ASSERT_EQ(s.estado, 0) << s.err;
        const std::string titulo = s.out.substr(0, s.out.find('\n'));
        EXPECT_EQ(titulo.size(), static_cast<std::size_t>(columnas));
        EXPECT_EQ(titulo.substr(titulo.size() - 3), "...");
        EXPECT_EQ(titulo.rfind("f(x)=x+x+x", 0), 0u);
    }
    // The picture's visible title ends in an ellipsis; its <title> is whole.
    const Salida svg = corre("GRAFICA '" + largo + "'");
    ASSERT_EQ(svg.estado, 0) << svg.err;
    EXPECT_NE(svg.out.find("<title>f(x)=" + largo + "</title>"), std::string::npos);
    const std::size_t fin = svg.out.find("\xe2\x80\xa6</text>");
    ASSERT_NE(fin, std::string::npos);
    const std::size_t inicio = svg.out.rfind('>', fin) + 1;
    EXPECT_EQ(svg.out.compare(inicio, 10, "f(x)=x+x+x"), 0);
}

// However large a terminal claims to be, the text plot is drawn at a size
// a screen can hold.
TEST(GraficaEscritura, HugeTerminalIsBounded) {
    const Salida s = en_terminal("x", 60000, 60000);
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(std::count(s.out.begin(), s.out.end(), '\n'), 500);
    EXPECT_LT(s.out.size(), 4u * 1000 * 500);
}

// Between two points of the drawn path inside the plot area the curve
// stays within a fraction of a pixel of the segment (the sampler's 0.2 px,
// the thinning's 0.05 px and the rounding to 0.01 px), also in pictures so
// tall that a chord of half a pixel's width sags by pixels, and at the tip
// of a parabola magnified so that the chord of the start across its vertex
// (which lies halfway between two points of the start) sags by 1.6 px.
TEST(GraficaEscritura, PathStaysWithinAFractionOfAPixel) {
    const struct {
        const char *texto;
        int ancho, alto;
        double ymin, ymax;
    } casos[] = {
        {"sin(x)", 200, 20000, -1.1, 1.1},
        {"x^3", 3000, 2000, -1100, 1100},
        {"exp(-x*x)", 800, 5000, -0.1, 1.1},
        {"(x-0.00390625)^2", 800, 500, -1e-3, 3e-3},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        char orden[200];
        std::snprintf(orden, sizeof orden, "GRAFICA --size %dx%d --ymin %g --ymax %g '%s'", c.ancho,
                      c.alto, c.ymin, c.ymax, c.texto);
        const Salida s = corre(orden);
        ASSERT_EQ(s.estado, 0) << s.err;
        arbol *f = function_create(c.texto);
        const double w = c.ancho - 84;  // the plot area
        const double h = c.alto - 72;
        double peor = 0;
        for (const auto &camino : caminos_de(s.out)) {
            for (std::size_t i = 0; i + 1 < camino.size(); ++i) {
                const auto [xa, ya] = camino[i];
                const auto [xb, yb] = camino[i + 1];
                const auto dentro = [&](double y) { return y >= 36 && y <= 36 + h; };
                if (!dentro(ya) || !dentro(yb)) {
                    continue;  // beyond the area the path is clipped, and need not be faithful
                }
                for (const double t : {0.25, 0.5, 0.75}) {
                    const double px = xa + (xb - xa) * t;
                    const double x = -10 + (px - 64) / w * 20;
                    const double py =
                        36 + (c.ymax - function_calculate(x, f)) / (c.ymax - c.ymin) * h;
                    // Across the segment: along it, the rounding of x to
                    // 0.01 px moves a steep curve by pixels.
                    const double largo = std::hypot(xb - xa, yb - ya);
                    peor = std::max(
                        peor, std::fabs((px - xa) * (yb - ya) - (py - ya) * (xb - xa)) / largo);
                }
            }
        }
        EXPECT_LT(peor, 0.5);
        function_destroy(f);
    }
}

}  // namespace
