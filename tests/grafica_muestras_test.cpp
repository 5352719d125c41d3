// grafica's sampled points are the truth about the curve: curves with
// poles, jumps, domain ends and endless oscillation, their holes, dots
// and bands, the proven points, the window, all checked against the module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "funcion.h"
#include "grafica.h"
#include "valores.h"

namespace {

// The plot area of the default 800x500 picture, in pixels.
constexpr double kAncho = 716;
constexpr double kAlto = 428;

struct Curva {
    const char *texto;
    std::vector<double> cortes;  // poles, jumps, undefined points: no segment spans one
    double desde = -10;
    double hasta = 10;
    // Segments closer to 0 than this are not judged: where a curve
    // oscillates without end, the evaluation budget runs out there.
    double sin_juicio = 0;
};

// The lowest and the highest printed value in each pixel column of the
// plot area (HUGE_VAL and -HUGE_VAL where the column holds no point).
struct Columnas {
    const Datos &d;
    std::vector<double> bajo = std::vector<double>(static_cast<std::size_t>(kAncho), HUGE_VAL);
    std::vector<double> alto = std::vector<double>(static_cast<std::size_t>(kAncho), -HUGE_VAL);

    explicit Columnas(const Datos &datos) : d(datos) {
        for (const auto &trozo : d.trozos) {
            for (const auto &[x, y] : trozo) {
                const auto k = static_cast<std::size_t>(de(x));
                bajo[k] = std::min(bajo[k], y);
                alto[k] = std::max(alto[k], y);
            }
        }
    }

    // The column of x.
    int de(double x) const {
        return std::min(static_cast<int>((x - d.x0) * kAncho / (d.x1 - d.x0)),
                        static_cast<int>(kAncho) - 1);
    }
};

// The points lie on the curve; between two points of a piece the curve is
// defined, and within a pixel of the segment where the segment shows (out
// of the window it stays out, on the same side); no segment spans a break.
// A segment narrower than a pixel column may hide oscillations finer than
// the column: there the curve must stay within the band that the points
// drawn in those columns cover.
void comprueba_curva(const Curva &c, const Datos &d) {
    arbol *f = function_create(c.texto);
    const double por_y = kAlto / (d.y1 - d.y0);
    const double por_x = kAncho / (d.x1 - d.x0);
    const Columnas columnas(d);
    const std::vector<double> &bajo = columnas.bajo;
    const std::vector<double> &alto = columnas.alto;
    const auto columna = [&](double x) { return columnas.de(x); };
    int fallos = 0;
    for (const auto &trozo : d.trozos) {
        for (std::size_t i = 0; i < trozo.size() && fallos < 5; ++i) {
            const auto [x, y] = trozo[i];
            if (!igual(function_calculate(x, f), y) || !std::isfinite(y) || x < d.x0 || x > d.x1) {
                ADD_FAILURE() << "(" << x << ", " << y << ") is not a point of the curve";
                ++fallos;
            }
            if (i + 1 == trozo.size()) {
                continue;
            }
            const auto [xb, yb] = trozo[i + 1];
            if (!(xb > x)) {
                ADD_FAILURE() << "x does not increase at " << x;
                ++fallos;
            }
            for (const double p : c.cortes) {
                if (x < p && p < xb) {
                    ADD_FAILURE() << "the segment " << x << ".." << xb << " spans the break " << p;
                    ++fallos;
                }
            }
            if (std::fabs(x) < c.sin_juicio || std::fabs(xb) < c.sin_juicio) {
                continue;
            }
            const bool encima = y > d.y1 && yb > d.y1;
            const bool debajo = y < d.y0 && yb < d.y0;
            const bool estrecho = (xb - x) * por_x < 1;
            double banda_bajo = HUGE_VAL;
            double banda_alto = -HUGE_VAL;
            for (int k = std::max(columna(x) - 1, 0);
                 k <= std::min(columna(xb) + 1, static_cast<int>(kAncho) - 1); ++k) {
                banda_bajo = std::min(banda_bajo, bajo[static_cast<std::size_t>(k)]);
                banda_alto = std::max(banda_alto, alto[static_cast<std::size_t>(k)]);
            }
            for (int k = 1; k < 8; ++k) {
                const double t = k / 8.0;
                const double xm = x + (xb - x) * t;
                const double ym = function_calculate(xm, f);
                const double cuerda = y + (yb - y) * t;
                bool bien = std::isfinite(ym);
                if (encima) {
                    bien = bien && ym > d.y1;
                } else if (debajo) {
                    bien = bien && ym < d.y0;
                } else if (estrecho) {
                    bien = bien && (ym - banda_alto) * por_y <= 1 && (banda_bajo - ym) * por_y <= 1;
                } else {
                    bien = bien && std::fabs(ym - cuerda) * por_y <= 1;
                }
                if (!bien) {
                    ADD_FAILURE() << "between " << x << " and " << xb << " the curve is at " << ym
                                  << " where the segment is at " << cuerda;
                    ++fallos;
                    break;
                }
            }
        }
    }
    function_destroy(f);
}

Datos datos(const Curva &c) {
    const Salida s = corre("GRAFICA --data --from " + std::to_string(c.desde) + " --to " +
                           std::to_string(c.hasta) + " '" + c.texto + "'");
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.err, "");
    return analiza(s.out);
}

TEST(GraficaMuestras, CurvesAreFaithful) {
    const double pi = 3.141592653589793;
    const Curva curvas[] = {
        {"tan(x)", {-5 * pi / 2, -3 * pi / 2, -pi / 2, pi / 2, 3 * pi / 2, 5 * pi / 2}},
        {"1/x", {0}},
        {"log(x)", {0}},
        {"sqrt(4-x*x)", {-2, 2}},
        {"(x*x-1)/(x-1)", {1}},
        {"1/(1+exp(1/x))", {0}},
        {"x*sin(1/x)", {0}},
        {"1/(x-3.3)^2", {3.3}},
        {"x^2+3*sin(x)", {}},
        {"exp(x)", {}},
        {"sin(1/x)", {0}, -1, 1, 0.1},
    };
    for (const Curva &c : curvas) {
        SCOPED_TRACE(c.texto);
        const Datos d = datos(c);
        EXPECT_FALSE(d.trozos.empty());
        comprueba_curva(c, d);
    }
}

TEST(GraficaMuestras, PolesRunOffTheWindow) {
    const Datos d = datos({"tan(x)", {}});
    // Seven pieces between six poles; the window holds the bulk: a few tens.
    ASSERT_EQ(d.trozos.size(), 7u);
    EXPECT_LT(d.y0, -5);
    EXPECT_GT(d.y0, -100);
    EXPECT_GT(d.y1, 5);
    EXPECT_LT(d.y1, 100);
    for (std::size_t t = 0; t + 1 < d.trozos.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_GT(d.trozos[t].back().second, d.y1);       // up to the top on the left
        EXPECT_LT(d.trozos[t + 1].front().second, d.y0);  // from the bottom on the right
    }
}

// What hides between the samples: needles, a well, a spike on a curve, a
// cusp's tip, tall finite peaks and steep ends. The data reach f's extreme
// at x to a pixel, in one piece, and the window holds it: a finite peak is
// no pole.
TEST(GraficaMuestras, NothingHidesBetweenTheSamples) {
    struct Caso {
        const char *texto;
        double desde;
        double hasta;
        double x;  // where f takes its highest (or lowest) value
        bool maximo;
    };
    const Caso casos[] = {
        {"exp(-1e8*(x-0.3)^2)", -10, 10, 0.3, true},
        {"1-exp(-1e9*(x-0.1)^2)", -1, 1, 0.1, false},
        {"sin(x)+5*exp(-1e6*(x+7.77)^2)", -10, 10, -7.77, true},
        {"1/(1+1e10*(x-1.234567)^2)", -10, 10, 1.234567, true},
        {"1/((x-2)^2+1e-12)", -10, 10, 2, true},
        {"abs(x-0.123456789)^0.1", -10, 10, 0.123456789, false},
        {"exp(-1e300*(x-0.3)^2)", -10, 10, 0.3, true},
        {"x^2*exp(x)", -10, 10, 10, true},
        {"x*exp(x)", -10, 10, 10, true},
        {"10^x", -10, 10, 10, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        funcion_arbol *f = function_parse(c.texto, std::strlen(c.texto), nullptr);
        ASSERT_NE(f, nullptr);
        const double extremo = function_calculate(c.x, f);
        function_destroy(f);
        const Datos d = datos({c.texto, {}, c.desde, c.hasta});
        ASSERT_EQ(d.trozos.size(), 1u);
        EXPECT_TRUE(d.bandas.empty());
        EXPECT_LE(d.y0, extremo);
        EXPECT_GE(d.y1, extremo);
        double mas = c.maximo ? -INFINITY : INFINITY;
        for (const auto &[x, y] : d.trozos[0]) {
            mas = c.maximo ? std::max(mas, y) : std::min(mas, y);
        }
        EXPECT_LE(std::fabs(mas - extremo), (d.y1 - d.y0) / kAlto);
    }
}

// A step that f takes continuously, however steep, is one piece with a
// vertical run; a jump and a pole stay breaks (CurvesAreFaithful).
TEST(GraficaMuestras, ContinuousStepsAreOnePiece) {
    const Datos d = datos({"tanh(1e300*x)", {}});
    ASSERT_EQ(d.trozos.size(), 1u);
    EXPECT_TRUE(d.aislados.empty());
    EXPECT_EQ(d.trozos[0].front().second, -1);
    EXPECT_EQ(d.trozos[0].back().second, 1);
}

// Where f's peaks are narrower than the doubles can sample (the real
// function reaches 1 at each multiple of pi/1000; its values at the
// doubles are near 0 but at 0), each column is a band from 0 to 1, not a
// flat line.
TEST(GraficaMuestras, UnresolvedColumnsAreBands) {
    const Datos d = datos({"1/(1+1e300*sin(1e3*x)^2)", {}});
    ASSERT_GT(d.bandas.size(), 700u);
    for (const std::vector<double> &b : d.bandas) {
        EXPECT_LT(b[2], 1e-9);
        EXPECT_GE(b[3], std::min(1.0, d.y1));
    }
}

// --points: the proven roots, maxima and minima in the window, each at
// its x to a few ulps, the extrema with the module's value; none at a pole
// (tan, 1/x), and a spike's top found where no sample falls. The proven
// poles, and none at a hole (x/sin(x) at 0) or where f is bounded.
TEST(GraficaMuestras, PointsOfInterestAreProven) {
    const double pi = 3.141592653589793;
    struct Caso {
        const char *texto;
        std::vector<double> raices;
        std::vector<double> maximos;
        std::vector<double> minimos;
        std::vector<double> polos;
    };
    const Caso casos[] = {
        {"sin(x)",
         {-3 * pi, -2 * pi, -pi, 0, pi, 2 * pi, 3 * pi},
         {-3 * pi / 2, pi / 2, 5 * pi / 2},
         {-5 * pi / 2, -pi / 2, 3 * pi / 2},
         {}},
        {"x^3-2*x",
         {-std::sqrt(2.0), 0, std::sqrt(2.0)},
         {-std::sqrt(2 / 3.0)},
         {std::sqrt(2 / 3.0)},
         {}},
        {"tan(x)",
         {-3 * pi, -2 * pi, -pi, 0, pi, 2 * pi, 3 * pi},
         {},
         {},
         {-5 * pi / 2, -3 * pi / 2, -pi / 2, pi / 2, 3 * pi / 2, 5 * pi / 2}},
        {"1/x", {}, {}, {}, {0}},
        {"1/(x^2-4)", {}, {0}, {}, {-2, 2}},
        // Its extrema where tan(x) = x.
        {"x/sin(x)",
         {},
         {-4.493409457909064, 4.493409457909064},
         {-7.725251836937707, 7.725251836937707},
         {-3 * pi, -2 * pi, -pi, pi, 2 * pi, 3 * pi}},
        {"exp(-1e8*(x-0.3)^2)", {}, {0.3}, {}, {}},
        // A steep step's zero, proven only in a stretch 1e-300 wide.
        {"tanh(1e300*x)", {0}, {}, {}, {}},
        // A derivative that is 0 wherever it is defined: nothing proven,
        // within the search's budget.
        {"abs(x)/x", {}, {}, {}, {}},
        {"tan(x)^2-1/cos(x)^2", {}, {}, {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const Salida s = corre(std::string("GRAFICA --data --points '") + c.texto + "'");
        ASSERT_EQ(s.estado, 0) << s.err;
        funcion_arbol *f = function_parse(c.texto, std::strlen(c.texto), nullptr);
        std::vector<double> raices;
        std::vector<double> maximos;
        std::vector<double> minimos;
        std::vector<double> polos;
        std::istringstream lineas(s.out);
        for (std::string linea; std::getline(lineas, linea);) {
            double x = 0;
            double y = 0;
            if (std::sscanf(linea.c_str(), "# root %lf", &x) == 1) {
                raices.push_back(x);
            } else if (std::sscanf(linea.c_str(), "# max %lf %lf", &x, &y) == 2) {
                maximos.push_back(x);
                EXPECT_EQ(y, function_calculate(x, f));
            } else if (std::sscanf(linea.c_str(), "# min %lf %lf", &x, &y) == 2) {
                minimos.push_back(x);
                EXPECT_EQ(y, function_calculate(x, f));
            } else if (std::sscanf(linea.c_str(), "# pole %lf", &x) == 1) {
                polos.push_back(x);
            }
        }
        function_destroy(f);
        for (const auto &[hallados, esperados] : {std::pair{raices, c.raices},
                                                  {maximos, c.maximos},
                                                  {minimos, c.minimos},
                                                  {polos, c.polos}}) {
            ASSERT_EQ(hallados.size(), esperados.size());
            for (std::size_t i = 0; i < esperados.size(); ++i) {
                EXPECT_NEAR(hallados[i], esperados[i],
                            1e-7 * std::max(1.0, std::fabs(esperados[i])));
            }
        }
    }
}

// --points also marks the global extremes of the window's interval, where
// f is bounded and not flat: at an end, at a local extremum (the same x as
// its "# max" or "# min" line), or nowhere (a pole, a constant).
TEST(GraficaMuestras, GlobalExtremesAreMarked) {
    const double pi = 3.141592653589793;
    struct Caso {
        const char *opciones;
        std::vector<std::pair<double, double>> menor;  // empty: no "# least" line
        std::vector<std::pair<double, double>> mayor;
    };
    const Caso casos[] = {
        {"'x^3-2*x'", {{-10, -980}}, {{10, 980}}},
        // Ties: the first in x, the witness a proven local extremum.
        {"'sin(x)'", {{-5 * pi / 2, -1}}, {{-3 * pi / 2, 1}}},
        {"--from 0 --to 4 'sqrt(x)'", {{0, 0}}, {{4, 2}}},
        {"--from -1 --to 1 'x^2'", {{0, 0}}, {{-1, 1}}},
        // Above the window given: not in it.
        {"--ymin -2 --ymax 2 'x^3-2*x'", {}, {}},
        {"'1/x'", {}, {}},
        {"'tan(x)'", {}, {}},
        {"'x-x'", {}, {}},
        {"--log-y 'exp(x)'", {{-10, std::exp(-10.0)}}, {{10, std::exp(10.0)}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.opciones);
        const Salida s = corre(std::string("GRAFICA --data --points ") + c.opciones);
        ASSERT_EQ(s.estado, 0) << s.err;
        std::vector<std::pair<double, double>> menor;
        std::vector<std::pair<double, double>> mayor;
        std::vector<double> locales;
        std::istringstream lineas(s.out);
        for (std::string linea; std::getline(lineas, linea);) {
            double x = 0;
            double y = 0;
            if (std::sscanf(linea.c_str(), "# least %lf %lf", &x, &y) == 2) {
                menor.emplace_back(x, y);
            } else if (std::sscanf(linea.c_str(), "# greatest %lf %lf", &x, &y) == 2) {
                mayor.emplace_back(x, y);
            } else if (std::sscanf(linea.c_str(), "# max %lf", &x) == 1 ||
                       std::sscanf(linea.c_str(), "# min %lf", &x) == 1) {
                locales.push_back(x);
            }
        }
        for (const auto &[hallados, esperados] : {std::pair{menor, c.menor}, {mayor, c.mayor}}) {
            ASSERT_EQ(hallados.size(), esperados.size());
            for (std::size_t i = 0; i < esperados.size(); ++i) {
                const auto [x, y] = hallados[i];
                EXPECT_NEAR(x, esperados[i].first, 1e-9 * std::max(1.0, std::fabs(x)));
                EXPECT_NEAR(y, esperados[i].second, 1e-12 * std::max(1.0, std::fabs(y)));
                const bool en_un_extremo = std::fabs(x) == 10 || x == 0 || x == 4 || x == -1;
                EXPECT_TRUE(en_un_extremo || std::count(locales.begin(), locales.end(), x) == 1)
                    << x;
            }
        }
    }
}

// Near 0, sin(1/x) oscillates without end: the plot shows a band from -1
// to 1 there, in every pixel column, not a few stray lines.
TEST(GraficaMuestras, EndlessOscillationIsABand) {
    const Datos d = datos({"sin(1/x)", {}, -1, 1});
    const Columnas columnas(d);
    // The columns within 0.02 of 0.
    for (int k = columnas.de(-0.02); k < columnas.de(0.02); ++k) {
        SCOPED_TRACE(k);
        EXPECT_LT(columnas.bajo[static_cast<std::size_t>(k)], -0.9);
        EXPECT_GT(columnas.alto[static_cast<std::size_t>(k)], 0.9);
    }
}

TEST(GraficaMuestras, DomainEndsAreReached) {
    const Datos raiz = datos({"sqrt(4-x*x)", {}});
    ASSERT_EQ(raiz.trozos.size(), 1u);
    EXPECT_NEAR(raiz.trozos[0].front().first, -2, 1e-9);
    EXPECT_NEAR(raiz.trozos[0].back().first, 2, 1e-9);
    EXPECT_LE(raiz.y0, 0);  // the curve comes down to 0 inside the window
    const Datos log = datos({"log(x)", {}});
    ASSERT_EQ(log.trozos.size(), 1u);
    EXPECT_LT(log.trozos[0].front().first, 1e-9);
    EXPECT_LT(log.trozos[0].front().second, log.y0);  // runs off the bottom
    EXPECT_EQ(log.trozos[0].back().first, 10);
}

TEST(GraficaMuestras, JumpsAndRemovablePointsPartThePieces) {
    for (const char *texto : {"1/(1+exp(1/x))", "(x*x-1)/(x-1)", "1/x"}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(datos({texto, {}}).trozos.size(), 2u);
    }
}

// Next to poles each branch bends inside the window and runs off it; the
// window still holds the whole of a steep curve without poles, the ends of
// a domain, and a band around a flat curve.
TEST(GraficaMuestras, WindowsShowTheShapeOfEachBranch) {
    const struct {
        const char *texto;
        double desde, hasta;
        double bajo_min, bajo_max, alto_min, alto_max;  // where y0 and y1 may fall
    } casos[] = {
        {"tan(x)", -5, 5, -20, -10, 10, 20},
        {"1/x", -5, 5, -10, -5, 5, 10},
        {"1/x^2", -10, 10, -1, 0, 5, 20},
        {"x+1/x", -10, 10, -20, -10, 10, 20},
        {"exp(x)", -10, 10, -2000, 0, std::exp(10.0), 1.1 * std::exp(10.0)},
        {"sqrt(4-x*x)", -10, 10, -0.2, 0, 2, 2.2},
        {"(4.1-x*x)^0.25", -10, 10, -0.1, 0, 1.4, 1.6},
        {"5", -10, 10, 4, 4, 6, 6},
        {"-1e6", -10, 10, -1.1e6, -1.1e6, -0.9e6, -0.9e6},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const Datos d = datos({c.texto, {}, c.desde, c.hasta});
        EXPECT_GE(d.y0, c.bajo_min);
        EXPECT_LE(d.y0, c.bajo_max);
        EXPECT_GE(d.y1, c.alto_min);
        EXPECT_LE(d.y1, c.alto_max);
    }
}

// A point where f is undefined between two sides that meet is a hole, at
// the value the sides come to; so is an end of the interval that the curve
// comes to there. Poles, jumps, endless oscillation and domain ends are not.
TEST(GraficaMuestras, RemovablePointsAreHoles) {
    const struct {
        const char *texto;
        double desde, hasta;
        int huecos;  // 0 or 1, at (x, y)
        double x, y;
    } casos[] = {
        {"(x*x-1)/(x-1)", -10, 10, 1, 1, 2},
        {"sin(x)/x", -10, 10, 1, 0, 1},
        {"x/x", -10, 10, 1, 0, 1},
        {"x*sin(1/x)", -10, 10, 1, 0, 0},
        {"sin(x)/x", 0, 3, 1, 0, 1},
        {"(x*x-4)/(x-2)", -1, 2, 1, 2, 4},
        // At either end of the interval, the right one too.
        {"(x*x-1)/(x-1)", -1, 1, 1, 1, 2},
        {"(x*x-1)/(x-1)", 1, 3, 1, 1, 2},
        {"1/x", -10, 10, 0, 0, 0},
        {"sin(1/x)", -1, 1, 0, 0, 0},
        {"1/(1+exp(1/x))", -10, 10, 0, 0, 0},
        {"log(x)", -10, 10, 0, 0, 0},
        {"sqrt(4-x*x)", -10, 10, 0, 0, 0},
        {"tan(x)", -10, 10, 0, 0, 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const Datos d = datos({c.texto, {}, c.desde, c.hasta});
        ASSERT_EQ(d.huecos.size(), static_cast<std::size_t>(c.huecos));
        if (c.huecos == 1) {
            EXPECT_EQ(d.huecos[0].first, c.x);
            EXPECT_NEAR(d.huecos[0].second, c.y, 1e-6);
        }
        EXPECT_TRUE(d.aislados.empty());
    }
}

// Where f is defined only at isolated points, each is a point of the
// module's, in no piece; in the picture each is a dot.
TEST(GraficaMuestras, IsolatedPointsAreDots) {
    const Datos raiz = datos({"sqrt(-x*x)", {}});
    EXPECT_TRUE(raiz.trozos.empty());
    ASSERT_EQ(raiz.aislados.size(), 1u);
    EXPECT_EQ(raiz.aislados[0].first, 0);
    EXPECT_EQ(raiz.aislados[0].second, 0);
    const Datos potencia = datos({"(-2)^x", {}, -3, 3});
    EXPECT_TRUE(potencia.trozos.empty());
    ASSERT_EQ(potencia.aislados.size(), 7u);
    arbol *f = function_create("(-2)^x");
    for (std::size_t i = 0; i < potencia.aislados.size(); ++i) {
        EXPECT_EQ(potencia.aislados[i].first, static_cast<double>(i) - 3);
        EXPECT_TRUE(
            igual(function_calculate(potencia.aislados[i].first, f), potencia.aislados[i].second));
    }
    function_destroy(f);
    // A curve and, apart from it, one point: sqrt(x*x*(x-2)) is defined at
    // 0 and from 2 on.
    const Datos mixta = datos({"sqrt(x*x*(x-2))", {}, -1, 4});
    ASSERT_EQ(mixta.aislados.size(), 1u);
    EXPECT_EQ(mixta.aislados[0].first, 0);
    ASSERT_EQ(mixta.trozos.size(), 1u);
    EXPECT_NEAR(mixta.trozos[0].front().first, 2, 1e-9);
    // The isolated point at either end of the interval.
    for (const auto &[desde, hasta] : {std::make_pair(-1.0, 0.0), std::make_pair(0.0, 1.0)}) {
        SCOPED_TRACE(desde);
        const Datos extremo = datos({"sqrt(x*x*(x-2))", {}, desde, hasta});
        ASSERT_EQ(extremo.aislados.size(), 1u);
        EXPECT_EQ(extremo.aislados[0].first, 0);
        EXPECT_TRUE(extremo.trozos.empty());
    }
    const Salida svg = corre("GRAFICA 'sqrt(-x*x)'");
    EXPECT_NE(svg.out.find("<circle cx=\"422.00\" cy=\"250.00\""), std::string::npos);
    const Salida hueco = corre("GRAFICA --from -3 --to 3 '(x*x-1)/(x-1)'");
    EXPECT_NE(hueco.out.find("fill=\"white\""), std::string::npos);
}

// On a logarithmic y axis exp(x) is a straight line, its ticks powers of
// ten; where y <= 0 the curve breaks, and every point is still the
// module's value.
TEST(GraficaMuestras, LogarithmicYAxis) {
    const Salida svg = corre("GRAFICA --log-y 'exp(x)'");
    ASSERT_EQ(svg.estado, 0) << svg.err;
    const std::size_t camino = svg.out.find("<path d=\"M");
    ASSERT_NE(camino, std::string::npos);
    std::istringstream d(svg.out.substr(camino + 10, svg.out.find('"', camino + 10) - camino - 10));
    std::vector<std::pair<double, double>> puntos;
    for (std::string palabra; d >> palabra;) {
        double x = std::stod(palabra[0] == 'L' ? palabra.substr(1) : palabra);
        double y = 0;
        d >> y;
        puntos.emplace_back(x, y);
    }
    ASSERT_GT(puntos.size(), 2u);
    const auto [xa, ya] = puntos.front();
    const auto [xb, yb] = puntos.back();
    EXPECT_LT(yb, ya);  // rising
    for (const auto &[x, y] : puntos) {
        EXPECT_NEAR(y, ya + (yb - ya) * (x - xa) / (xb - xa), 0.02);
    }
    // 1, 10, 100 as they are, past them 10 with a raised exponent.
    for (const char *marca :
         {">10<tspan baseline-shift=\"super\" font-size=\"9\">-4</tspan><",
          ">10<tspan baseline-shift=\"super\" font-size=\"9\">-2</tspan><", ">1<", ">100<",
          ">10<tspan baseline-shift=\"super\" font-size=\"9\">4</tspan><"}) {
        EXPECT_NE(svg.out.find(marca), std::string::npos) << marca;
    }
    const Salida gnuplot = corre("GRAFICA --gnuplot --log-y 'exp(x)'");
    ASSERT_EQ(gnuplot.estado, 0) << gnuplot.err;
    EXPECT_NE(gnuplot.out.find("\nset logscale y\n"), std::string::npos);
    EXPECT_EQ(corre("GRAFICA --gnuplot 'exp(x)'").out.find("logscale"), std::string::npos);
    const Salida s = corre("GRAFICA --data --log-y --from -1 --to 1 'x*(x-0.5)'");
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.out.rfind("# view -1 1 ", 0), 0u);
    EXPECT_NE(s.out.substr(0, s.out.find('\n')).find(" log-y"), std::string::npos);
    const Datos datos_log = analiza(s.out);
    EXPECT_GT(datos_log.y0, 0);
    ASSERT_EQ(datos_log.trozos.size(), 2u);  // below 0 between 0 and 0.5: a break
    for (const auto &trozo : datos_log.trozos) {
        for (const auto &[x, y] : trozo) {
            EXPECT_GT(y, 0);
            EXPECT_EQ(y, x * (x - 0.5));
        }
    }
}

TEST(GraficaMuestras, GivenWindowAndInterval) {
    const Salida s = corre("GRAFICA --data --from=0 --to 2 --ymin -1 --ymax=3 'x^2'");
    ASSERT_EQ(s.estado, 0) << s.err;
    const Datos d = analiza(s.out);
    EXPECT_EQ(d.x0, 0);
    EXPECT_EQ(d.x1, 2);
    EXPECT_EQ(d.y0, -1);
    EXPECT_EQ(d.y1, 3);
    ASSERT_EQ(d.trozos.size(), 1u);
    EXPECT_EQ(d.trozos[0].front().first, 0);
    EXPECT_EQ(d.trozos[0].back().first, 2);
}

// Intervals only a few doubles wide, or of subnormal width, and values
// near the largest double: the plot ends, and its points are the curve's.
TEST(GraficaMuestras, ExtremeIntervalsAndValues) {
    const char *const ordenes[] = {
        "GRAFICA --data --from 1 --to 1.0000000000000002 'sin(x)'",
        "GRAFICA --data --from 0 --to 5e-324 'x'",
        "GRAFICA --data --from 1e15 --to 1.0000000001e15 'sin(x)'",
        "GRAFICA --data 'x*1e307'",
        "GRAFICA --data --ymin 0 --ymax 1e-320 'x'",
    };
    for (const char *orden : ordenes) {
        SCOPED_TRACE(orden);
        const Salida s = corre("timeout 20 " + std::string(orden));
        ASSERT_EQ(s.estado, 0) << s.err;
        const Datos d = analiza(s.out);
        EXPECT_TRUE(std::isfinite(d.y1 - d.y0));
        const std::string texto = orden + std::string(orden).rfind(' ') + 2;
        arbol *f = function_create(texto.substr(0, texto.size() - 1).c_str());
        for (const auto &trozo : d.trozos) {
            for (const auto &[x, y] : trozo) {
                EXPECT_TRUE(igual(function_calculate(x, f), y)) << x;
            }
        }
        function_destroy(f);
    }
}

// An interval one double wide cannot be split: where an end is undefined,
// or the chord cannot be judged (its probes fall on its ends), the
// sampling stops there at once, with no point repeated.
TEST(GraficaMuestras, IntervalsOneDoubleWideAreNotSplit) {
    const char *const ordenes[] = {
        "GRAFICA --data --from 0 --to 5e-324 'log10(x)'",
        "GRAFICA --data --from 1 --to 1.0000000000000002 'log(x-1)'",
        "GRAFICA --data --from 1 --to 1.0000000000000002 '(x-1)*1e300'",
    };
    for (const char *orden : ordenes) {
        SCOPED_TRACE(orden);
        const Salida s = corre("timeout 5 " + std::string(orden));
        ASSERT_EQ(s.estado, 0) << s.err;
        std::size_t puntos = 0;
        for (const auto &trozo : analiza(s.out).trozos) {
            puntos += trozo.size();
            for (std::size_t i = 0; i + 1 < trozo.size(); ++i) {
                EXPECT_LT(trozo[i].first, trozo[i + 1].first);
            }
        }
        EXPECT_LE(puntos, 2u);
    }
}

TEST(GraficaMuestras, DefinedNowhereIsAnEmptyPlot) {
    const Salida datos = corre("GRAFICA --data 'sqrt(-1-x*x)'");
    EXPECT_EQ(datos.estado, 0);
    EXPECT_EQ(datos.out, "# view -10 10 -1 1\n");
    const Salida svg = corre("GRAFICA 'sqrt(-1-x*x)'");
    EXPECT_EQ(svg.estado, 0);
    EXPECT_NE(svg.out.find("<svg"), std::string::npos);
    EXPECT_EQ(svg.out.find("<path"), std::string::npos);
}

// The data has a density of its own: the picture's size does not change it.
TEST(GraficaMuestras, DataDoesNotDependOnThePictureSize) {
    for (const char *texto : {"tan(x)", "sin(1/x)", "sqrt(4-x*x)"}) {
        SCOPED_TRACE(texto);
        const Salida solo = corre(std::string("GRAFICA --data '") + texto + "'");
        ASSERT_EQ(solo.estado, 0) << solo.err;
        for (const char *tamano : {"200x150", "2000x1500", "800x500"}) {
            const Salida s =
                corre(std::string("GRAFICA --data --size ") + tamano + " '" + texto + "'");
            EXPECT_EQ(s.estado, 0) << s.err;
            EXPECT_TRUE(s.out == solo.out) << tamano;
        }
    }
}

}  // namespace
