// grafica end to end: the sampled points of curves with poles, jumps,
// domain ends and endless oscillation, checked against the module; the
// window; faults and bad usage; the text plot on an 80x24 terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "funcion.h"
#include "valores.h"

namespace {

struct Salida {
    std::string out;
    std::string err;
    int estado = -1;
};

std::string lee(const std::string &fichero) {
    std::ifstream f(fichero, std::ios::binary);
    std::stringstream todo;
    todo << f.rdbuf();
    return todo.str();
}

// Runs the shell command line `orden`, in which GRAFICA stands for the
// program (behind FUNCION_WRAPPER when that is set, e.g. valgrind),
// capturing both outputs and the exit status.
Salida corre(const std::string &orden) {
    // The process id in the name: ctest -j runs tests side by side.
    static int contador = 0;
    const std::string base = testing::TempDir() + "grafica_" + std::to_string(getpid()) + "_" +
                             std::to_string(contador++);
    const char *envoltura = std::getenv("FUNCION_WRAPPER");
    const std::string programa =
        (envoltura != nullptr ? std::string(envoltura) + " " : "") + "'" + GRAFICA + "'";
    std::string linea = orden;
    for (std::size_t i = 0; (i = linea.find("GRAFICA", i)) != std::string::npos;
         i += programa.size()) {
        linea.replace(i, 7, programa);
    }
    const int estado = std::system((linea + " >" + base + ".out 2>" + base + ".err").c_str());
    Salida s;
    s.out = lee(base + ".out");
    s.err = lee(base + ".err");
    s.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return s;
}

struct Datos {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::vector<std::vector<std::pair<double, double>>> trozos;
    std::vector<std::pair<double, double>> huecos;    // "# hole X Y"
    std::vector<std::pair<double, double>> aislados;  // "# point X Y"
    std::vector<std::vector<double>> bandas;          // "# band X0 X1 Y0 Y1"
};

// Parses the --data format: the view line, "# hole X Y" and "# point X Y"
// lines, "x y" lines, an empty line between pieces.
Datos analiza(const std::string &texto) {
    Datos d;
    std::istringstream lineas(texto);
    std::string linea;
    std::getline(lineas, linea);
    EXPECT_EQ(std::sscanf(linea.c_str(), "# view %lf %lf %lf %lf", &d.x0, &d.x1, &d.y0, &d.y1), 4)
        << linea;
    d.trozos.emplace_back();
    while (std::getline(lineas, linea)) {
        if (linea.empty()) {
            d.trozos.emplace_back();
            continue;
        }
        double x = 0;
        double y = 0;
        if (std::sscanf(linea.c_str(), "# hole %lf %lf", &x, &y) == 2) {
            d.huecos.emplace_back(x, y);
            continue;
        }
        if (std::sscanf(linea.c_str(), "# point %lf %lf", &x, &y) == 2) {
            d.aislados.emplace_back(x, y);
            continue;
        }
        std::vector<double> banda(4);
        if (std::sscanf(linea.c_str(), "# band %lf %lf %lf %lf", &banda[0], &banda[1], &banda[2],
                        &banda[3]) == 4) {
            d.bandas.push_back(banda);
            continue;
        }
        EXPECT_EQ(std::sscanf(linea.c_str(), "%lf %lf", &x, &y), 2) << linea;
        d.trozos.back().emplace_back(x, y);
    }
    if (d.trozos.back().empty()) {
        d.trozos.pop_back();
    }
    return d;
}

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

TEST(Grafica, CurvesAreFaithful) {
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

TEST(Grafica, PolesRunOffTheWindow) {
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
TEST(Grafica, NothingHidesBetweenTheSamples) {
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
TEST(Grafica, ContinuousStepsAreOnePiece) {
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
TEST(Grafica, UnresolvedColumnsAreBands) {
    const Datos d = datos({"1/(1+1e300*sin(1e3*x)^2)", {}});
    ASSERT_GT(d.bandas.size(), 700u);
    for (const std::vector<double> &b : d.bandas) {
        EXPECT_LT(b[2], 1e-9);
        EXPECT_GE(b[3], std::min(1.0, d.y1));
    }
}

// --points: the proven roots, maxima and minima in the window, each at
// its x to a few ulps, the extrema with the module's value; none at a pole
// (tan, 1/x), and a spike's top found where no sample falls.
TEST(Grafica, PointsOfInterestAreProven) {
    const double pi = 3.141592653589793;
    struct Caso {
        const char *texto;
        std::vector<double> raices;
        std::vector<double> maximos;
        std::vector<double> minimos;
    };
    const Caso casos[] = {
        {"sin(x)",
         {-3 * pi, -2 * pi, -pi, 0, pi, 2 * pi, 3 * pi},
         {-3 * pi / 2, pi / 2, 5 * pi / 2},
         {-5 * pi / 2, -pi / 2, 3 * pi / 2}},
        {"x^3-2*x",
         {-std::sqrt(2.0), 0, std::sqrt(2.0)},
         {-std::sqrt(2 / 3.0)},
         {std::sqrt(2 / 3.0)}},
        {"tan(x)", {-3 * pi, -2 * pi, -pi, 0, pi, 2 * pi, 3 * pi}, {}, {}},
        {"1/x", {}, {}, {}},
        {"exp(-1e8*(x-0.3)^2)", {}, {0.3}, {}},
        // A steep step's zero, proven only in a stretch 1e-300 wide.
        {"tanh(1e300*x)", {0}, {}, {}},
        // A derivative that is 0 wherever it is defined: nothing proven,
        // within the search's budget.
        {"abs(x)/x", {}, {}, {}},
        {"tan(x)^2-1/cos(x)^2", {}, {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const Salida s = corre(std::string("GRAFICA --data --points '") + c.texto + "'");
        ASSERT_EQ(s.estado, 0) << s.err;
        funcion_arbol *f = function_parse(c.texto, std::strlen(c.texto), nullptr);
        std::vector<double> raices;
        std::vector<double> maximos;
        std::vector<double> minimos;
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
            }
        }
        function_destroy(f);
        for (const auto &[hallados, esperados] :
             {std::pair{raices, c.raices}, {maximos, c.maximos}, {minimos, c.minimos}}) {
            ASSERT_EQ(hallados.size(), esperados.size());
            for (std::size_t i = 0; i < esperados.size(); ++i) {
                EXPECT_NEAR(hallados[i], esperados[i],
                            1e-7 * std::max(1.0, std::fabs(esperados[i])));
            }
        }
    }
}

// Near 0, sin(1/x) oscillates without end: the plot shows a band from -1
// to 1 there, in every pixel column, not a few stray lines.
TEST(Grafica, EndlessOscillationIsABand) {
    const Datos d = datos({"sin(1/x)", {}, -1, 1});
    const Columnas columnas(d);
    // The columns within 0.02 of 0.
    for (int k = columnas.de(-0.02); k < columnas.de(0.02); ++k) {
        SCOPED_TRACE(k);
        EXPECT_LT(columnas.bajo[static_cast<std::size_t>(k)], -0.9);
        EXPECT_GT(columnas.alto[static_cast<std::size_t>(k)], 0.9);
    }
}

TEST(Grafica, DomainEndsAreReached) {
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

TEST(Grafica, JumpsAndRemovablePointsPartThePieces) {
    for (const char *texto : {"1/(1+exp(1/x))", "(x*x-1)/(x-1)", "1/x"}) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(datos({texto, {}}).trozos.size(), 2u);
    }
}

// Next to poles each branch bends inside the window and runs off it; the
// window still holds the whole of a steep curve without poles, the ends of
// a domain, and a band around a flat curve.
TEST(Grafica, WindowsShowTheShapeOfEachBranch) {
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
TEST(Grafica, RemovablePointsAreHoles) {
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
TEST(Grafica, IsolatedPointsAreDots) {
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
TEST(Grafica, LogarithmicYAxis) {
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
    for (const char *marca : {">0.0001<", ">0.01<", ">1<", ">100<", ">10000<"}) {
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

TEST(Grafica, GivenWindowAndInterval) {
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
TEST(Grafica, ExtremeIntervalsAndValues) {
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
TEST(Grafica, IntervalsOneDoubleWideAreNotSplit) {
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

TEST(Grafica, DefinedNowhereIsAnEmptyPlot) {
    const Salida datos = corre("GRAFICA --data 'sqrt(-1-x*x)'");
    EXPECT_EQ(datos.estado, 0);
    EXPECT_EQ(datos.out, "# view -10 10 -1 1\n");
    const Salida svg = corre("GRAFICA 'sqrt(-1-x*x)'");
    EXPECT_EQ(svg.estado, 0);
    EXPECT_NE(svg.out.find("<svg"), std::string::npos);
    EXPECT_EQ(svg.out.find("<path"), std::string::npos);
}

// A faulty expression: consola's reports on standard error, then the hints
// for common mistakes, nothing on standard output, status 255.
TEST(Grafica, FaultsAreReportedAsConsolaDoes) {
    const Salida s = corre("GRAFICA -o /dev/null '2 + x'");
    EXPECT_EQ(s.estado, 255);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err,
              "Error:Missing Operator\nf(x)=2 + x\n         ^\n"
              "Error:Unknow Function\nf(x)=2 + x\n        ^\n"
              "Error:Missing Argument\nf(x)=2 + x\n        ^\n"
              "Error:Unknow Function\nf(x)=2 + x\n      ^\n"
              "Error:Missing Operator\nf(x)=2 + x\n      ^\n"
              "Error:Missing Argument\nf(x)=2 + x\n      ^\n"
              "hint: blanks are not part of the language; write 2+x\n");
    // A sound text whose parentheses do not balance is plotted, with a warning.
    const Salida abierto = corre("GRAFICA -o /dev/null 'sin(x'");
    EXPECT_EQ(abierto.estado, 0);
    EXPECT_EQ(abierto.err,
              "hint: the parentheses do not balance (1 opening, 0 closing); write sin(x)\n");
    const Salida vacio = corre("GRAFICA --data ''");
    EXPECT_EQ(vacio.estado, 255);
    EXPECT_EQ(vacio.out, "");
    EXPECT_EQ(vacio.err, "Error:Bad Tree\nf(x)=\n     ^\n");
}

TEST(Grafica, BadUsageIsOneLineAndStatus2) {
    const char *const ordenes[] = {
        "GRAFICA",
        "GRAFICA --frm 1 x",
        "GRAFICA --from 2 --to 1 x",
        "GRAFICA --from 1 --to 1 x",
        "GRAFICA --from abc x",
        "GRAFICA --from inf x",
        "GRAFICA --to",
        "GRAFICA --ymin 1 x",
        "GRAFICA --ymax 1 x",
        "GRAFICA --from 1abc x",
        "GRAFICA --to 2x x",
        "GRAFICA --ymin 0 --ymax '1 ' x",
        "GRAFICA --ymin 2 --ymax 1 x",
        "GRAFICA --size 10x10 x",
        "GRAFICA --size big x",
        "GRAFICA --size 199x150 x",
        "GRAFICA --size 200x149 x",
        "GRAFICA --size 20001x500 x",
        "GRAFICA --size 800x20001 x",
        "GRAFICA --size 800x500junk x",
        "GRAFICA --size '800x500 ' x",
        "GRAFICA --size 1e3x500 x",
        "GRAFICA --size 800X500 x",
        "GRAFICA --size 800x x",
        "GRAFICA --size x500 x",
        "GRAFICA --size 99999999999999999999x500 x",
        "GRAFICA --size 800x4294967796 x",
        "GRAFICA x x^2",
        "GRAFICA -o",
        "GRAFICA --from -1e308 --to 1e308 x",
        "GRAFICA --ymin -1e308 --ymax 1e308 x",
        "GRAFICA --log-y --ymin 0 --ymax 1 x",
        "GRAFICA --log-y --ymin -1 --ymax 1 x",
        "GRAFICA --log-y=1 x",
        "GRAFICA --math=1 x",
        "GRAFICA --define",
        "GRAFICA --define g x",
        "GRAFICA --define g= x",
        "GRAFICA --define g=abc x",
        "GRAFICA --define g=inf x",
        "GRAFICA --define =1 x",
        "GRAFICA --define 1g=1 x",
        "GRAFICA --define x=1 x",
        "GRAFICA --define Sin=1 x",
        "GRAFICA --define g-h=1 x",
        "GRAFICA --define g=1 --define g=2 x",
        "GRAFICA --math --define pi=3 x",
    };
    for (const char *orden : ordenes) {
        SCOPED_TRACE(orden);
        const Salida s = corre(orden);
        EXPECT_EQ(s.estado, 2);
        EXPECT_EQ(s.out, "");
        EXPECT_EQ(s.err.rfind("grafica: ", 0), 0u) << s.err;
        EXPECT_EQ(s.err.find('\n'), s.err.size() - 1) << s.err;
    }
    const Salida largo = corre("GRAFICA " + std::string(1024, 'x'));
    EXPECT_EQ(largo.estado, 2);
}

// The sizes --size takes, both bounds included; each number may have
// blanks and a sign before it, as the numbers of the other options.
TEST(Grafica, PictureSizes) {
    const struct {
        const char *tamano;
        const char *atributos;
    } casos[] = {
        {"200x150", "width=\"200\" height=\"150\""},
        {"20000x20000", "width=\"20000\" height=\"20000\""},
        {"640x0400", "width=\"640\" height=\"400\""},
        {"' 640x 400'", "width=\"640\" height=\"400\""},
        {"+640x+400", "width=\"640\" height=\"400\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tamano);
        const Salida s = corre(std::string("GRAFICA --size ") + c.tamano + " 'sin(x)'");
        ASSERT_EQ(s.estado, 0) << s.err;
        EXPECT_NE(
            s.out.find(std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + c.atributos),
            std::string::npos);
    }
}

// The data has a density of its own: the picture's size does not change it.
TEST(Grafica, DataDoesNotDependOnThePictureSize) {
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

// The title is the expression as typed: a sound one holds blanks and tabs
// (before a number) at most; any other byte is a fault, so nothing is drawn.
TEST(Grafica, TitleIsTheSoundExpression) {
    const Salida s = corre("GRAFICA \"$(printf 'x+\\t1+ 2')\"");
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_NE(s.out.find("<title>f(x)=x+\t1+ 2</title>"), std::string::npos);
    const Salida t = corre(
        "script -qec \"stty rows 24 cols 80; GRAFICA \\\"\\$(printf 'x+\\\\t1')\\\"\" /dev/null");
    ASSERT_EQ(t.estado, 0) << t.err;
    EXPECT_EQ(t.out.rfind("f(x)=x+?1", 0), 0u) << t.out.substr(0, 20);
    for (const char *texto : {"x\\303\\251", "x<1", "\\377"}) {
        SCOPED_TRACE(texto);
        const Salida f = corre(std::string("GRAFICA \"$(printf '") + texto + "')\"");
        EXPECT_EQ(f.estado, 255);
        EXPECT_EQ(f.out, "");
    }
}

TEST(Grafica, HelpVersionAndExpressionsThatLookLikeOptions) {
    const Salida ayuda = corre("GRAFICA --help");
    EXPECT_EQ(ayuda.estado, 0);
    EXPECT_EQ(ayuda.out.rfind("usage: grafica", 0), 0u);
    EXPECT_NE(ayuda.out.find("  --math "), std::string::npos);
    EXPECT_NE(ayuda.out.find("  --define NAME=VALUE "), std::string::npos);
    const Salida version = corre("GRAFICA --version");
    EXPECT_EQ(version.estado, 0);
    EXPECT_EQ(version.out, "grafica (funcion) " FUNCION_VERSION "\n");
    // "-x" is the expression; after "--" so is anything.
    for (const char *orden : {"GRAFICA --data -x", "GRAFICA --data -- -x"}) {
        const Salida s = corre(orden);
        EXPECT_EQ(s.estado, 0) << orden << ": " << s.err;
        EXPECT_EQ(analiza(s.out).trozos.size(), 1u);
    }
}

// --math adds the module's extra names and --define NAME=VALUE a constant,
// both read in EXPR only where asked for; the hints tell where to find the
// extra names.
TEST(Grafica, MathAndDefineAddNames) {
    const Salida con_nombres =
        corre("GRAFICA --data --math --define g=9.81 --define=k_B=-2 'pi*x*g+k_B'");
    const Salida con_numeros = corre("GRAFICA --data '3.141592653589793*x*9.81+ -2'");
    ASSERT_EQ(con_nombres.estado, 0) << con_nombres.err;
    EXPECT_EQ(con_nombres.err, "");
    EXPECT_TRUE(con_nombres.out == con_numeros.out);
    // The extra routines are the C library's, point by point.
    const Salida cbrt = corre("GRAFICA --data --math --from -3 --to 5 'cbrt(x)'");
    ASSERT_EQ(cbrt.estado, 0) << cbrt.err;
    const Datos d = analiza(cbrt.out);
    ASSERT_EQ(d.trozos.size(), 1u);
    EXPECT_GT(d.trozos[0].size(), 100u);
    for (const auto &[x, y] : d.trozos[0]) {
        EXPECT_EQ(y, std::cbrt(x)) << x;
    }
    // Without --math, pi and asin are faults, and the hints say where they are.
    const Salida sin_math = corre("GRAFICA --data --define g=1 'asin(x)*pi*g'");
    EXPECT_EQ(sin_math.estado, 255);
    EXPECT_EQ(sin_math.out, "");
    const std::string mas = "hint: grafica --math provides ";
    EXPECT_NE(sin_math.err.find(mas + "asin\n" + mas + "pi\n"), std::string::npos) << sin_math.err;
    // A bad name says why, on one line.
    EXPECT_EQ(corre("GRAFICA --math --define pi=3 x").err,
              "grafica: --define cannot give 'pi', a name of --math (grafica --help tells the "
              "usage)\n");
    EXPECT_EQ(corre("GRAFICA --define g=1 --define g=2 x").err,
              "grafica: --define gives 'g' twice (grafica --help tells the usage)\n");
}

TEST(Grafica, UnwritableOutputIsAFailure) {
    EXPECT_EQ(corre("(GRAFICA x >/dev/full)").estado, 1);
    EXPECT_EQ(corre("GRAFICA --data -o /dev/full x").estado, 1);
    EXPECT_EQ(corre("GRAFICA -o /nonexistent/dir/f.svg x").estado, 1);
}

// The text plot, on a pseudo-terminal of 80 x 24: it leaves a line for the
// prompt, and no line is wider than the terminal.
TEST(Grafica, TextPlotFitsTheTerminal) {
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
        "<text x=\"([^\"]+)\" y=\"([^\"]+)\" text-anchor=\"([a-z]+)\"[^>]*>([^<]*)</text>");
    std::vector<Texto> textos;
    for (std::sregex_iterator m(svg.begin(), svg.end(), patron), fin; m != fin; ++m) {
        textos.push_back({std::stod((*m)[1]), std::stod((*m)[2]), (*m)[3], (*m)[4]});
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
TEST(Grafica, PictureIsUpright) {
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
TEST(Grafica, TickLabelsOfThePicture) {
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
TEST(Grafica, ConstantIsALineAcrossTheMiddle) {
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

// The output file of each way of naming it.
TEST(Grafica, OutputFileAsNamed) {
    const std::string carpeta =
        testing::TempDir() + "grafica_salida_" + std::to_string(getpid()) + "/";
    ASSERT_EQ(std::system(("rm -rf '" + carpeta + "' && mkdir '" + carpeta + "'").c_str()), 0);
    for (const char *opcion : {"-o f.svg", "--output f.svg", "--output=f.svg", "-o=f.svg"}) {
        SCOPED_TRACE(opcion);
        const bool igual_es_nombre = std::string(opcion) == "-o=f.svg";  // -o takes no "="
        const Salida s = corre("cd '" + carpeta + "' && GRAFICA " + opcion + " x");
        EXPECT_EQ(s.estado, igual_es_nombre ? 2 : 0) << s.err;
        const std::string svg = lee(carpeta + "f.svg");
        if (!igual_es_nombre) {
            EXPECT_EQ(s.out, "");
            EXPECT_NE(svg.find("</svg>"), std::string::npos);
        }
        EXPECT_EQ(lee(carpeta + "=f.svg"), "");
        std::remove((carpeta + "f.svg").c_str());
        std::remove((carpeta + "=f.svg").c_str());
    }
    std::remove(carpeta.c_str());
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
TEST(Grafica, TextPlotIsUpright) {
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
TEST(Grafica, TextPlotDrawsItsBottomAndTopRows) {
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
TEST(Grafica, TextPlotShowsIsolatedPoints) {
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
TEST(Grafica, LongTitleFitsTheTerminal) {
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
TEST(Grafica, HugeTerminalIsBounded) {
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
TEST(Grafica, PathStaysWithinAFractionOfAPixel) {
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
