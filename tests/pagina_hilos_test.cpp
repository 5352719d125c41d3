// The page's engine natively, from several threads at once: the glue of
// web/funcion_web.cpp compiled here as the page compiles it, and the work
// the page asks of it for several functions with sliders' values (each
// curve sampled, its points of interest and poles, the crossings of each
// pair, the monotony, the SVG), each thread with other functions and other
// values. The glue keeps one page's state in globals (the slots, the last
// table of names), by design: a page is one thread. So the threads call
// the pieces those entry points call, with a table and trees of their own;
// each must give what it gave alone. Under ThreadSanitizer (the tsan
// stage) any race between them fails the test.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "../web/funcion_web.cpp"

namespace {

// One page's scene: its functions of x and the sliders a and b, their values, the interval.
struct Escena {
    std::vector<std::string> textos;
    double valores[2];
    double desde;
    double hasta;
};

const Escena kEscenas[] = {
    {{"a*sin(x)+b", "x^2-a", "1/(x-b)"}, {1.0, 0.25}, -4, 4},
    {{"tan(x)*a", "b*x", "sqrt(x+a)-1"}, {0.5, -1.5}, -3, 3},
    {{"exp(x/a)-b", "log(x^2+b)", "x^3-a*x"}, {2.0, 1.0}, -2.5, 2},
    {{"a/(x^2-b)", "cos(a*x)", "abs(x)-a"}, {1.5, 1.0}, -5, 5},
};

void anota(std::string &salida, double v) {
    char cifras[40];
    std::snprintf(cifras, sizeof cifras, "%a ", v);
    salida += cifras;
}

// A text read with the sliders a and b and their values bound, as
// lee_atado reads it with the page's table.
arbol *atado_de(const std::string &texto, const funcion_nombres *tabla, const double *valores) {
    int error = 0;
    arbol *leido = function_parse_with(texto.data(), texto.size(), tabla, &error);
    if (leido == nullptr || function_variables(leido) == 0) {
        return leido;
    }
    arbol *atado = function_bind(leido, valores, nullptr);
    function_destroy(leido);
    return atado;
}

// What the page would show for `p`, as text: every number bit for bit.
std::string muestra(const Escena &p) {
    funcion_nombres *tabla = tabla_de(true, "a,b");
    std::string salida;
    std::vector<arbol *> atados;
    std::vector<Ventana> ventanas;
    for (const std::string &texto : p.textos) {
        arbol *f = atado_de(texto, tabla, p.valores);
        atados.push_back(f);
        if (f == nullptr) {
            salida += "unread\n";
            ventanas.push_back(Ventana{});
            continue;
        }
        PeticionMuestreo peticion{};
        peticion.desde = p.desde;
        peticion.hasta = p.hasta;
        peticion.resolucion = resolucion_svg(320, 240);
        dibujo::Curva curva = muestrea(f, peticion);
        ventanas.push_back(curva.ventana);
        for (const std::vector<dibujo::Punto> &trozo : curva.trozos) {
            for (const dibujo::Punto &punto : trozo) {
                anota(salida, punto.x);
                anota(salida, punto.y);
            }
            salida += "|";
        }
        curva.notables = puntos_notables(f, curva.ventana);
        std::vector<double> notables;
        for (const dibujo::PuntoNotable &n : curva.notables) {
            notables.push_back(n.x);
            notables.push_back(n.y);
        }
        polos(f, curva.ventana, notables);
        for (const double v : notables) {
            anota(salida, v);
        }
        int error = 0;
        arbol *derivada = function_derivative(f, &error);
        int presupuesto = 2000;
        salida += derivada != nullptr && monotona(f, derivada, p.desde, p.hasta, 1, 0, &presupuesto)
                      ? "increasing"
                      : "-";
        function_destroy(derivada);
        salida += svg(curva, texto.c_str(), 320, 240, "piece") + "\n";
    }
    // The crossings of each pair in the first one's window.
    for (std::size_t i = 0; i < atados.size(); ++i) {
        for (std::size_t j = i + 1; j < atados.size(); ++j) {
            if (atados[i] == nullptr || atados[j] == nullptr) {
                continue;
            }
            arbol *diferencia =
                atado_de("(" + p.textos[i] + ")-(" + p.textos[j] + ")", tabla, p.valores);
            std::vector<double> cruces;
            raices(diferencia, atados[i], ventanas[i], kCruce, cruces);
            function_destroy(diferencia);
            for (const double v : cruces) {
                anota(salida, v);
            }
            salida += "\n";
        }
    }
    for (arbol *f : atados) {
        function_destroy(f);
    }
    function_names_destroy(tabla);
    return salida;
}

TEST(PaginaHilos, SeveralPagesAtOnceShowWhatEachShowsAlone) {
    constexpr std::size_t kEscenasN = sizeof kEscenas / sizeof kEscenas[0];
    std::vector<std::string> solas;
    for (const Escena &p : kEscenas) {
        solas.push_back(muestra(p));
        ASSERT_EQ(solas.back().find("unread"), std::string::npos) << p.textos[0];
    }
    // Each thread shows every page, starting at its own, so that each
    // page runs in several threads at once.
    std::vector<std::vector<std::string>> vistas(kEscenasN);
    std::vector<std::thread> hilos;
    for (std::size_t h = 0; h < kEscenasN; ++h) {
        hilos.emplace_back([h, &vistas] {
            for (std::size_t i = 0; i < kEscenasN; ++i) {
                vistas[h].push_back(muestra(kEscenas[(h + i) % kEscenasN]));
            }
        });
    }
    for (std::thread &hilo : hilos) {
        hilo.join();
    }
    for (std::size_t h = 0; h < kEscenasN; ++h) {
        for (std::size_t i = 0; i < kEscenasN; ++i) {
            SCOPED_TRACE(kEscenas[(h + i) % kEscenasN].textos[0]);
            EXPECT_EQ(vistas[h][i], solas[(h + i) % kEscenasN]);
        }
    }
}

}  // namespace
