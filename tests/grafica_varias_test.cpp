// grafica with several EXPRs, end to end: the shared window, the data's
// blocks and the script's, the legend, the proven crossings; and the
// labels of a picture's marks, none over another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ejes.h"
#include "funcion.h"
#include "grafica.h"

namespace {

// The data's view line and its blocks, each from its "# function" line.
struct Bloques {
    std::string vista;
    std::vector<std::string> cruces;  // "# cross" lines
    std::vector<std::string> bloques;
};

Bloques bloques_de(const std::string &datos) {
    Bloques b;
    std::istringstream lineas(datos);
    std::getline(lineas, b.vista);
    std::string bloque;
    for (std::string linea; std::getline(lineas, linea);) {
        if (linea.rfind("# cross ", 0) == 0) {
            b.cruces.push_back(linea);
        } else if (linea.rfind("# function ", 0) == 0) {
            b.bloques.push_back(linea + "\n");
        } else if (!b.bloques.empty()) {
            b.bloques.back() += linea + "\n";
        }
    }
    return b;
}

// The body of a --data output without its view line.
std::string sin_vista(const std::string &datos) { return datos.substr(datos.find('\n') + 1); }

}  // namespace

// Each block is the data of its function alone in the common window, byte
// for byte, after its header; two empty lines between blocks; the window
// holds the window each one would have alone.
TEST(GraficaVarias, DataBlocksAreEachFunctionInTheCommonWindow) {
    const char *textos[] = {"sin(x)", "x^2/10", "sqrt(-x)", "1/(x-1)"};
    std::string orden = "GRAFICA --data --points";
    for (const char *t : textos) {
        orden += std::string(" '") + t + "'";
    }
    const Salida s = corre(orden);
    ASSERT_EQ(s.estado, 0) << s.err;
    const Bloques b = bloques_de(s.out);
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    ASSERT_EQ(std::sscanf(b.vista.c_str(), "# view %lf %lf %lf %lf", &x0, &x1, &y0, &y1), 4);
    ASSERT_EQ(b.bloques.size(), 4u);
    char ventana[128];
    std::snprintf(ventana, sizeof ventana, "--ymin %.17g --ymax %.17g", y0, y1);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(textos[i]);
        const Salida sola =
            corre(std::string("GRAFICA --data --points ") + ventana + " '" + textos[i] + "'");
        EXPECT_EQ(b.bloques[i], "# function " + std::to_string(i + 1) + " " + textos[i] + "\n" +
                                    sin_vista(sola.out) + (i + 1 < 4 ? "\n\n" : ""));
        const Datos propia = analiza(corre(std::string("GRAFICA --data '") + textos[i] + "'").out);
        EXPECT_LE(y0, propia.y0);
        EXPECT_GE(y1, propia.y1);
    }
    // One EXPR: no header, as always.
    EXPECT_EQ(corre("GRAFICA --data 'sin(x)'").out.find("# function"), std::string::npos);
}

// The script holds each function's block and plots each with its title.
TEST(GraficaVarias, GnuplotPlotsThemAll) {
    const Salida datos = corre("GRAFICA --data --from -3 --to 3 'x' 'x^2' 'exp(x)'");
    const Salida s = corre("GRAFICA --gnuplot --from -3 --to 3 'x' 'x^2' 'exp(x)'");
    ASSERT_EQ(s.estado, 0) << s.err;
    const Bloques b = bloques_de(datos.out);
    ASSERT_EQ(b.bloques.size(), 3u);
    const char *titulos[] = {"f(x)=x", "g(x)=x^2", "h(x)=exp(x)"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::size_t desde = s.out.find("$curva" + n + " << EOD\n");
        ASSERT_NE(desde, std::string::npos) << n;
        const std::size_t inicio = s.out.find('\n', desde) + 1;
        const std::string bloque = s.out.substr(inicio, s.out.find("EOD\n", inicio) - inicio);
        // The data block's points (after its header line), the same bytes.
        std::string puntos = b.bloques[i].substr(b.bloques[i].find('\n') + 1);
        while (puntos.size() >= 2 && puntos.compare(puntos.size() - 2, 2, "\n\n") == 0) {
            puntos.pop_back();
        }
        EXPECT_EQ(bloque, puntos) << n;
        EXPECT_NE(s.out.find("$curva" + n + " with lines linecolor rgb \""), std::string::npos);
        EXPECT_NE(s.out.find(std::string("title \"") + titulos[i] + "\""), std::string::npos);
    }
    EXPECT_NE(s.out.find("set key"), std::string::npos);
    EXPECT_EQ(s.out.find("set key off"), std::string::npos);
}

// The SVG: a path group in a colour of its own for each function, and a
// legend that names each in that colour; the title element names all.
TEST(GraficaVarias, PictureHasALegend) {
    const Salida s = corre("GRAFICA 'sin(x)' 'cos(x)' 'x/10'");
    ASSERT_EQ(s.estado, 0) << s.err;
    static const std::regex grupo(
        "<g clip-path=\"url\\(#area\\)\" fill=\"none\" stroke=\"(#[0-9a-f]{6})\"");
    std::vector<std::string> colores;
    for (std::sregex_iterator m(s.out.begin(), s.out.end(), grupo), fin; m != fin; ++m) {
        colores.push_back((*m)[1]);
    }
    ASSERT_EQ(colores.size(), 3u);
    EXPECT_EQ(colores[0], "#1f5fbf");  // the colour of one function's plot
    EXPECT_NE(colores[0], colores[1]);
    EXPECT_NE(colores[1], colores[2]);
    EXPECT_NE(colores[0], colores[2]);
    const std::size_t leyenda = s.out.find("<g class=\"legend\">");
    ASSERT_NE(leyenda, std::string::npos);
    const char *nombres[] = {"f(x)=sin(x)", "g(x)=cos(x)", "h(x)=x/10"};
    std::size_t desde = leyenda;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t linea = s.out.find("stroke=\"" + colores[i] + "\"", desde);
        const std::size_t texto = s.out.find(std::string(">") + nombres[i] + "</text>", desde);
        ASSERT_NE(linea, std::string::npos);
        ASSERT_NE(texto, std::string::npos);
        EXPECT_LT(linea, texto);  // each row: its line of colour, then its text
        desde = texto;
    }
    EXPECT_NE(s.out.find("<title>f(x)=sin(x); g(x)=cos(x); h(x)=x/10</title>"), std::string::npos);
    EXPECT_EQ(corre("GRAFICA 'sin(x)'").out.find("legend"), std::string::npos);
}

// The crossings of each pair, proven: sin and cos meet at pi/4 + k pi;
// x and -x at 0; a function and itself, or two that never meet, have
// none. Each crossing's y is the first function's value there.
TEST(GraficaVarias, CrossingsAreProven) {
    const double pi = 3.141592653589793;
    struct Caso {
        const char *orden;
        std::vector<double> xs;
    };
    const Caso casos[] = {
        {"'sin(x)' 'cos(x)'",
         {pi / 4 - 3 * pi, pi / 4 - 2 * pi, pi / 4 - pi, pi / 4, pi / 4 + pi, pi / 4 + 2 * pi}},
        // -x and x^2 meet at the interval's end too.
        {"--from -1 --to 2 'x' '-x' 'x^2'", {-1, 0, 0, 0, 1}},
        {"'sin(x)' 'sin(x)'", {}},
        {"'x^2' 'x^2+1'", {}},
        // Beyond the window given: not listed.
        {"--ymin 0 --ymax 1 'sin(x)' 'cos(x)'", {pi / 4 - 2 * pi, pi / 4, pi / 4 + 2 * pi}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.orden);
        const Salida s = corre(std::string("GRAFICA --data --points ") + c.orden);
        ASSERT_EQ(s.estado, 0) << s.err;
        const Bloques b = bloques_de(s.out);
        ASSERT_EQ(b.cruces.size(), c.xs.size());
        std::vector<double> xs;
        for (const std::string &linea : b.cruces) {
            double x = 0;
            double y = 0;
            std::size_t f = 0;
            std::size_t g = 0;
            ASSERT_EQ(std::sscanf(linea.c_str(), "# cross %lf %lf %zu %zu", &x, &y, &f, &g), 4);
            EXPECT_LT(f, g);
            xs.push_back(x);
        }
        std::vector<double> esperados = c.xs;
        std::sort(esperados.begin(), esperados.end());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            EXPECT_NEAR(xs[i], esperados[i], 1e-9);
        }
    }
    // Without --points, none; in the picture, a diamond for each.
    EXPECT_EQ(corre("GRAFICA --data 'sin(x)' 'cos(x)'").out.find("# cross"), std::string::npos);
    const std::string svg = corre("GRAFICA --points 'sin(x)' 'cos(x)'").out;
    std::size_t diamantes = 0;
    for (std::size_t i = 0; (i = svg.find("class=\"cross\"", i)) != std::string::npos; ++i) {
        ++diamantes;
    }
    EXPECT_EQ(diamantes, 6u);
}

// The labels of the marks: each inside the plot area and clear of every
// other label, the crowded middle of x^3-2*x included; the marks whose
// label found no room stay in the data.
TEST(GraficaVarias, MarkLabelsNeverOverlap) {
    static const std::regex texto(
        "<text x=\"([^\"]+)\" y=\"([^\"]+)\" text-anchor=\"([a-z]+)\">([^<]*)</text>");
    for (const char *orden :
         {"'x^3-2*x'", "--from -5 --to 5 'tan(x)'", "'sin(x)' 'cos(x)'", "'sin(3*x)' 'x/5'",
          "--size 300x200 'sin(x)' 'cos(x)'", "--from -2 --to 2 'x^3-2*x' 'x' '-x'"}) {
        SCOPED_TRACE(orden);
        const Salida s = corre(std::string("GRAFICA --points ") + orden);
        ASSERT_EQ(s.estado, 0) << s.err;
        const std::size_t desde = s.out.find("<g class=\"labels\"");
        ASSERT_NE(desde, std::string::npos);
        const std::string grupo = s.out.substr(desde, s.out.find("\n</g>\n", desde) - desde);
        struct Caja {
            double a, b, c, d;  // left, right, top, bottom
        };
        std::vector<Caja> cajas;
        for (std::sregex_iterator m(grupo.begin(), grupo.end(), texto), fin; m != fin; ++m) {
            const double x = std::stod((*m)[1]);
            const double y = std::stod((*m)[2]);
            const double w = ancho_texto((*m)[4], 10);
            const double izquierda = (*m)[3] == "start"    ? x
                                     : (*m)[3] == "middle" ? x - w / 2
                                                           : x - w;
            cajas.push_back({izquierda, izquierda + w, y - 7.6, y + 2.4});
        }
        ASSERT_GE(cajas.size(), 2u);
        for (std::size_t i = 0; i < cajas.size(); ++i) {
            EXPECT_GE(cajas[i].a, 64);  // inside the plot area
            EXPECT_GE(cajas[i].c, 36);
            for (std::size_t j = 0; j < i; ++j) {
                const bool solapa = cajas[i].a < cajas[j].b && cajas[j].a < cajas[i].b &&
                                    cajas[i].c < cajas[j].d && cajas[j].c < cajas[i].d;
                EXPECT_FALSE(solapa) << i << " " << j;
            }
        }
    }
}

// Usage: up to 8 EXPRs; a faulty one is named, its report as consola's,
// status 255, nothing written.
TEST(GraficaVarias, FaultyOneOfSeveral) {
    const Salida s = corre("GRAFICA 'sin(x)' 'foo(x)'");
    EXPECT_EQ(s.estado, 255);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err.rfind("grafica: EXPR 2, foo(x):\n", 0), 0u) << s.err;
    EXPECT_NE(s.err.find("Unknow Function"), std::string::npos) << s.err;
    EXPECT_EQ(corre("GRAFICA x x x x x x x x").estado, 0);
}

// The text plot of two functions: each named in the title line in its
// colour; a logarithmic axis's labels with raised exponents.
TEST(GraficaVarias, TextPlot) {
    const Salida s =
        corre("script -qec \"stty rows 24 cols 80; GRAFICA 'sin(x)' 'cos(x)'\" /dev/null");
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_NE(s.out.find("\x1b[34mf\x1b[0m(x)=sin(x)  \x1b[33mg\x1b[0m(x)=cos(x)"),
              std::string::npos)
        << s.out;
    const Salida log =
        corre("script -qec \"stty rows 24 cols 80; GRAFICA --log-y 'exp(x)'\" /dev/null");
    EXPECT_NE(log.out.find("10\u2074\u2524"), std::string::npos) << log.out;
    EXPECT_NE(log.out.find("10\u207b\u2074\u2524"), std::string::npos) << log.out;
}
