// grafica's pipeline in one process, on random sound expressions over
// random intervals (ordinary, tiny, huge, far from 0) at random sizes:
// every output is finite and well formed, and every plot stays within its
// evaluation budget. The cases that once broke a property come first.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "grafica_salidas.h"
#include "valores.h"

namespace {

struct Caso {
    std::string texto;
    double desde;
    double hasta;
    int ancho;  // the picture
    int alto;
    int columnas;  // the terminal
    int filas;
    bool log_y = false;
    bool y_fija = false;
    double ymin = 0;
    double ymax = 0;
};

std::string describe(const Caso &c) {
    char texto[512];
    std::snprintf(texto, sizeof texto,
                  "grafica --from %.17g --to %.17g --size %dx%d%s '%s' (terminal %dx%d)", c.desde,
                  c.hasta, c.ancho, c.alto, c.log_y ? " --log-y" : "", c.texto.c_str(), c.columnas,
                  c.filas);
    std::string s = texto;
    if (c.y_fija) {
        std::snprintf(texto, sizeof texto, " --ymin %.17g --ymax %.17g", c.ymin, c.ymax);
        s += texto;
    }
    return s;
}

// Runs the case through the pipeline sampled at the picture's resolution
// or the terminal's, as grafica samples for each output, or at both.
void comprueba(const Caso &c, bool imagen = true, bool terminal = true) {
    SCOPED_TRACE(describe(c));
    const Pantalla pantalla = pantalla_terminal(c.columnas, c.filas);
    std::vector<Resolucion> resoluciones;
    if (imagen) {
        resoluciones.push_back(resolucion_svg(c.ancho, c.alto));
    }
    if (terminal) {
        resoluciones.push_back(pantalla.puntos());
    }
    for (const Resolucion r : resoluciones) {
        PeticionMuestreo p{};
        p.desde = c.desde;
        p.hasta = c.hasta;
        p.resolucion = r;
        p.log_y = c.log_y;
        p.y_fija = c.y_fija;
        p.ymin = c.ymin;
        p.ymax = c.ymax;
        // The points of interest on every other plot: they cost more.
        const bool puntos = (c.ancho + c.alto) % 2 == 0;
        EXPECT_EQ(falta_en_grafica(c.texto.c_str(), p, c.ancho, c.alto, pantalla, puntos), "");
    }
}

// Each once drew a fault, or was slow: -nan in the path (a value near the
// largest double under a window whose top is far below it), the plots of
// functions defined at isolated points only, a terminal that claims 60000 x
// 60000 characters, windows a few subnormals tall or near the largest
// double, logarithmic axes of no height.
TEST(GraficaPropiedades, CasesThatOnceFailed) {
    const Caso casos[] = {
        {"(-1e300)/x", -5e-08, 0.00099995, 3000, 2000, 80, 23},
        {"cos(x^x)", -10, -9.99999995, 3000, 2000, 80, 23},
        {"tanh(x^x)", -10, -9.999, 200, 150, 80, 23},
        {"(-2)^x-x", 3, 3.000000000001, 800, 500, 80, 23},
        {"(-log((x^x)))", -10, -9.99999995, 200, 150, 80, 23},
        {"x", -10, 10, 800, 500, 60000, 60000},
        {"1/x", -1, 1, 800, 500, 80, 23, false, true, 0, 1e-320},
        {"x*1e308", -10, 10, 800, 500, 80, 23, false, true, -8e307, 8e307},
        {"1e-300*x", 1e300, 1.5e300, 20000, 150, 80, 23, true},
        // A logarithmic axis of 26 decades with room for one tick: a tick at
        // 0 drew a grid line at y = nan.
        {"exp(x)", -10, 10, 200, 150, 20, 6, true},
        {"tan(x)", -10, 10, 200, 150, 20, 6, true},
        // Given windows on a logarithmic axis whose ends have the same
        // logarithm, or nearly: the grid lines and labels had y = -nan.
        {"19", -10, 10, 265, 215, 65, 65, true, true, 1.0410273767909455e-42,
         1.0410273767909543e-42},
        {"x", -10, 10, 800, 500, 80, 23, true, true, 1, 1.0000000000000002},
        {"x", -10, 10, 800, 500, 80, 23, true, true, 1.7976931348623155e308,
         1.7976931348623157e308},
        {"x", -10, 10, 800, 500, 80, 23, true, true, 1e-310, 1.0000000000001e-310},
    };
    for (const Caso &c : casos) {
        comprueba(c);
    }
}

// An interval of one of the kinds that break arithmetic: ordinary, a few
// doubles wide, tiny, huge, or far from 0.
void intervalo(std::mt19937_64 &azar, double &desde, double &hasta) {
    std::uniform_real_distribution<double> u(0, 1);
    const double centros[] = {0, -10, 3, 1e15, -1e300, 1e300, 1e-300, 5e-8, 1e5};
    const double anchos[] = {20, 1, 5e-8, 1e-12, 1e300, 1e-300, 1e6, 1e-3, 2e-15, 1e308};
    do {  // a width lost in the centre's digits is drawn again
        const double centro =
            centros[azar() % std::size(centros)] * (azar() % 2 == 0 ? u(azar) : 1);
        const double ancho = anchos[azar() % std::size(anchos)] * (0.5 + u(azar));
        desde = centro - ancho * u(azar);
        hasta = desde + ancho;
    } while (!(desde < hasta) || !std::isfinite(hasta - desde));
}

// A sound text: random, or random and scaled near the largest or the
// smallest double, or a power whose base may be negative (defined at
// isolated points only).
std::string expresion(std::mt19937_64 &azar) {
    const std::string e = expresion_aleatoria(azar, 50);
    switch (azar() % 6) {
        case 0:
            return "(" + e + ")*1e300";
        case 1:
            return "(" + e + ")/1e300";
        case 2:
            return "(" + e + ")^x";
        default:
            return e;
    }
}

TEST(GraficaPropiedades, RandomPlotsAreFiniteWellFormedAndWithinBudget) {
    std::mt19937_64 azar(2026);
    const int tamanos[][2] = {{800, 500}, {200, 150}, {3000, 2000}, {20000, 150}, {200, 20000}};
    for (int k = 0; k < 200; ++k) {
        Caso c;
        c.texto = expresion(azar);
        intervalo(azar, c.desde, c.hasta);
        const auto &tamano = tamanos[azar() % std::size(tamanos)];
        c.ancho = tamano[0];
        c.alto = tamano[1];
        c.columnas = 20 + static_cast<int>(azar() % 200);
        c.filas = 6 + static_cast<int>(azar() % 60);
        c.log_y = azar() % 5 == 0;
        if (azar() % 8 == 0) {
            c.y_fija = true;
            double ymin = 0;
            double ymax = 0;
            intervalo(azar, ymin, ymax);
            c.ymin = c.log_y ? std::fabs(ymin) + 1e-300 : ymin;
            c.ymax = c.log_y ? c.ymin + std::fabs(ymax - ymin) : ymax;
            c.y_fija = c.ymin < c.ymax && std::isfinite(c.ymax - c.ymin);
        }
        comprueba(c, k % 2 == 0, k % 2 == 1);
        if (HasFailure()) {
            break;  // the first failure tells enough
        }
    }
}

}  // namespace
