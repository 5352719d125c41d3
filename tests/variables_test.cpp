// Variables given at each evaluation, and routines of several arguments:
// every form (the walk, the compiled program interpreted and as machine
// code, many points by columns with steps and broadcasts) gives the walk's
// bits over random texts in x, up to three variables and the routines of
// several arguments; threads with values of their own share one program;
// binding equals the text with the values written as numbers; the
// derivative by a variable, the text of a tree, the faults and the comma.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "funcion.h"
#include "profundos.h"
#include "valores.h"

namespace {

struct Tabla {
    funcion_nombres *nombres = function_names_create();
    explicit Tabla(int variables) {
        EXPECT_EQ(function_names_math(nombres), FUNCION_OK);
        const char *todos[] = {"a", "b_2", "cc"};
        for (int i = 0; i < variables; ++i) {
            EXPECT_EQ(function_names_variable(nombres, todos[i]), FUNCION_OK);
        }
    }
    ~Tabla() { function_names_destroy(nombres); }
};

funcion_arbol *lee(const std::string &texto, const funcion_nombres *nombres) {
    int error = -1;
    funcion_arbol *arbol = function_parse_with(texto.data(), texto.size(), nombres, &error);
    EXPECT_EQ(error, FUNCION_OK);
    return arbol;
}

// A sound text over x and the first `variables` names of Tabla.
std::string texto_aleatorio(std::mt19937_64 &azar, int variables, int profundidad = 0) {
    const char *hojas[] = {"x", "a", "b_2", "cc", "2", "0.5", "3.25", "1.5"};
    const char *rutinas[] = {"sin", "exp", "sqrt", "abs", "log", "tanh"};
    const char *varias[] = {"min", "max", "atan2", "hypot", "fmod", "where"};
    const char *operadores = "+-*/^";
    std::uniform_int_distribution<int> dado(0, 9);
    const int d = profundidad > 3 ? 0 : dado(azar);
    if (d < 3) {
        std::uniform_int_distribution<int> hoja(0, 1 + variables);
        const int h = hoja(azar);
        return h <= variables ? hojas[h] : hojas[4 + dado(azar) % 4];
    }
    if (d < 4) {
        return std::string(rutinas[dado(azar) % 6]) + "(" +
               texto_aleatorio(azar, variables, profundidad + 1) + ")";
    }
    if (d < 5) {
        const int r = dado(azar) % 6;
        std::string llamada = std::string(varias[r]) + "(" +
                              texto_aleatorio(azar, variables, profundidad + 1) + "," +
                              texto_aleatorio(azar, variables, profundidad + 1);
        if (r == 5) {
            llamada += "," + texto_aleatorio(azar, variables, profundidad + 1);
        }
        return llamada + ")";
    }
    const char op = operadores[dado(azar) % 5];
    return "(" + texto_aleatorio(azar, variables, profundidad + 1) + op +
           texto_aleatorio(azar, variables, profundidad + 1) + ")";
}

TEST(Variables, EveryFormGivesTheWalksBits) {
    std::mt19937_64 azar(20261213);
    std::uniform_real_distribution<double> valor(-3.0, 3.0);
    int casos = 0;
    int distintos = 0;
    for (int variables = 0; variables <= 3; ++variables) {
        Tabla tabla(variables);
        for (int k = 0; k < 150; ++k) {
            const std::string texto = texto_aleatorio(azar, variables);
            SCOPED_TRACE(texto);
            funcion_arbol *arbol = lee(texto, tabla.nombres);
            ASSERT_EQ(function_variables(arbol), static_cast<std::size_t>(variables));
            funcion_programa *programa = function_compile(arbol);
            ASSERT_NE(programa, nullptr);
            // Columns: x with step 2, variable 0 broadcast, the others with
            // steps 1 and 3.
            const std::size_t n = 300;
            const std::size_t pasos[] = {2, 0, 1, 3};
            std::vector<std::vector<double>> columnas(1 + variables);
            for (std::size_t c = 0; c < columnas.size(); ++c) {
                columnas[c].resize(pasos[c] == 0 ? 1 : n * pasos[c]);
                for (double &v : columnas[c]) {
                    v = valor(azar);
                }
            }
            std::vector<const double *> punteros;
            for (const auto &columna : columnas) {
                punteros.push_back(columna.data());
            }
            std::vector<double> ys(n);
            function_calculate_columns(punteros.data(), pasos, ys.data(), n, arbol);
            for (std::size_t j = 0; j < n; ++j) {
                double valores[3];
                for (int i = 0; i < variables; ++i) {
                    valores[i] = columnas[1 + i][j * pasos[1 + i]];
                }
                const double x = columnas[0][j * pasos[0]];
                const double esperado = function_calculate_with(x, valores, arbol);
                distintos += igual(ys[j], esperado) ? 0 : 1;
                // Enough runs for the machine code to take over.
                distintos += igual(function_run_with(x, valores, programa), esperado) ? 0 : 1;
            }
            ++casos;
            function_release(programa);
            function_destroy(arbol);
        }
    }
    EXPECT_EQ(distintos, 0) << "over " << casos << " texts";
}

TEST(Variables, ThreadsWithValuesOfTheirOwnShareOneProgram) {
    Tabla tabla(2);
    funcion_arbol *arbol = lee("a*sin(x)+b_2^2", tabla.nombres);
    funcion_programa *programa = function_compile(arbol);
    ASSERT_NE(programa, nullptr);
    std::vector<int> distintos(4, 0);
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h) {
        hilos.emplace_back([&, h] {
            const double valores[] = {static_cast<double>(h), 0.5 * h};
            for (int i = 0; i < 5000; ++i) {
                const double x = 0.001 * i;
                distintos[h] += igual(function_run_with(x, valores, programa),
                                      function_calculate_with(x, valores, arbol))
                                    ? 0
                                    : 1;
            }
        });
    }
    for (std::thread &hilo : hilos) {
        hilo.join();
    }
    EXPECT_EQ(distintos, std::vector<int>(4, 0));
    function_release(programa);
    function_destroy(arbol);
}

// Many trees with variables live and die on several threads at once: each
// keeps its own names through the register's growth and its forgotten cells.
TEST(Variables, ManyTreesOnManyThreads) {
    Tabla tabla(2);
    std::vector<int> malos(4, 0);
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h) {
        hilos.emplace_back([&, h] {
            std::vector<funcion_arbol *> vivos;
            for (int i = 0; i < 3000; ++i) {
                vivos.push_back(lee("a*x+b_2", tabla.nombres));
                if (vivos.size() > 200 || i % 7 == 0) {
                    funcion_arbol *viejo = vivos[static_cast<std::size_t>(i) % vivos.size()];
                    malos[h] += function_variables(viejo) == 2 &&
                                        std::strcmp(function_variable_name(viejo, 1), "b_2") == 0
                                    ? 0
                                    : 1;
                    function_destroy(viejo);
                    vivos.erase(vivos.begin() +
                                static_cast<long>(static_cast<std::size_t>(i) % vivos.size()));
                }
            }
            for (funcion_arbol *arbol : vivos) {
                malos[h] += function_variables(arbol) == 2 ? 0 : 1;
                function_destroy(arbol);
            }
        });
    }
    for (std::thread &hilo : hilos) {
        hilo.join();
    }
    EXPECT_EQ(malos, std::vector<int>(4, 0));
}

// Without values a variable reads as NaN, and a text without variables
// ignores them.
TEST(Variables, WithoutValuesAVariableIsNaN) {
    Tabla tabla(2);
    funcion_arbol *arbol = lee("x+a", tabla.nombres);
    funcion_programa *programa = function_compile(arbol);
    EXPECT_TRUE(std::isnan(function_calculate(1.0, arbol)));
    EXPECT_TRUE(std::isnan(function_calculate_with(1.0, nullptr, arbol)));
    EXPECT_TRUE(std::isnan(function_run(1.0, programa)));
    EXPECT_TRUE(std::isnan(function_run_with(1.0, nullptr, programa)));
    std::vector<double> xs(20, 1.0);
    std::vector<double> ys(20);
    function_calculate_many(xs.data(), ys.data(), xs.size(), arbol);
    function_run_many(xs.data(), ys.data(), xs.size(), programa);
    EXPECT_TRUE(std::isnan(ys[7]));
    function_release(programa);
    function_destroy(arbol);

    EXPECT_TRUE(std::isnan(function_calculate_with(1.0, nullptr, nullptr)));
    EXPECT_TRUE(std::isnan(function_run_with(1.0, nullptr, nullptr)));
    double nulos[4] = {};
    const double *columnas[] = {xs.data()};
    function_calculate_columns(columnas, nullptr, nulos, 4, nullptr);
    EXPECT_TRUE(std::isnan(nulos[3]));

    funcion_arbol *solo_x = lee("x*2", tabla.nombres);
    EXPECT_EQ(function_variables(solo_x), 2u);
    EXPECT_EQ(function_calculate_with(1.5, nullptr, solo_x), 3.0);
    EXPECT_EQ(function_calculate(1.5, solo_x), 3.0);
    function_destroy(solo_x);
}

TEST(Variables, NamesOutliveTheTableAndReadBack) {
    funcion_arbol *arbol = nullptr;
    {
        Tabla tabla(3);
        arbol = lee("cc*x^a-b_2/(a+1)", tabla.nombres);
        ASSERT_EQ(function_variables(arbol), 3u);
        char texto[64];
        const std::size_t largo = function_text(arbol, texto, sizeof texto);
        ASSERT_EQ(largo, std::strlen(texto));
        EXPECT_STREQ(texto, "cc*x^a-b_2/(a+1)");
        funcion_arbol *otra = lee(texto, tabla.nombres);
        const double valores[] = {1.5, -2.0, 0.25};
        EXPECT_TRUE(igual(function_calculate_with(0.7, valores, otra),
                          function_calculate_with(0.7, valores, arbol)));
        function_destroy(otra);
    }
    EXPECT_STREQ(function_variable_name(arbol, 0), "a");
    EXPECT_STREQ(function_variable_name(arbol, 1), "b_2");
    EXPECT_STREQ(function_variable_name(arbol, 2), "cc");
    EXPECT_EQ(function_variable_name(arbol, 3), nullptr);
    EXPECT_EQ(function_variable_name(nullptr, 0), nullptr);
    EXPECT_EQ(function_variables(nullptr), 0u);
    function_destroy(arbol);
}

// The bound tree is the text with the values written as numbers: the same
// bits, its text, and the analysis that takes x alone.
TEST(Variables, BindingWritesTheValuesAsNumbers) {
    Tabla tabla(2);
    funcion_arbol *arbol = lee("a*x^2-b_2", tabla.nombres);
    const double valores[] = {3.0, 0.75};
    int error = -1;
    funcion_arbol *ligado = function_bind(arbol, valores, &error);
    ASSERT_EQ(error, FUNCION_OK);
    EXPECT_EQ(function_variables(ligado), 0u);
    char texto[64];
    function_text(ligado, texto, sizeof texto);
    EXPECT_STREQ(texto, "3*x^2-0.75");
    funcion_arbol *escrito = function_create("3*x^2-0.75");
    for (const double x : {-2.0, 0.1, 0.5, 7.0}) {
        EXPECT_TRUE(
            igual(function_calculate(x, ligado), function_calculate_with(x, valores, arbol)));
        EXPECT_TRUE(igual(function_calculate(x, ligado), function_calculate(x, escrito)));
    }
    funcion_root raices[4];
    std::size_t cuantas = 0;
    ASSERT_EQ(function_roots(0, 2, ligado, raices, 4, &cuantas), FUNCION_OK);
    ASSERT_EQ(cuantas, 1u);
    EXPECT_LE(raices[0].lo, 0.5);
    EXPECT_GE(raices[0].hi, 0.5);
    EXPECT_EQ(function_bind(arbol, nullptr, &error), nullptr);
    EXPECT_EQ(error, FUNCION_FAULTY);
    EXPECT_EQ(function_bind(nullptr, valores, &error), nullptr);
    EXPECT_EQ(error, FUNCION_FAULTY);
    function_destroy(escrito);
    function_destroy(ligado);
    function_destroy(arbol);
}

// d/da against a central difference in long double, over smooth texts.
TEST(Variables, TheDerivativeByAVariable) {
    Tabla tabla(2);
    const char *textos[] = {"a*sin(a*x)+b_2", "x^a", "exp(a*b_2)/x", "sqrt(a*a+x*x)", "a^x"};
    for (const char *texto : textos) {
        SCOPED_TRACE(texto);
        funcion_arbol *arbol = lee(texto, tabla.nombres);
        int error = -1;
        funcion_arbol *derivada = function_derivative_by(arbol, "a", &error);
        ASSERT_EQ(error, FUNCION_OK);
        EXPECT_EQ(function_variables(derivada), 2u);
        for (const double a : {0.5, 1.25, 2.0}) {
            const double x = 1.3;
            const double valores[] = {a, 0.75};
            const long double h = 1e-6L;
            long double mas[] = {a + h, 0.75L};
            long double menos[] = {a - h, 0.75L};
            const double vm[] = {static_cast<double>(mas[0]), 0.75};
            const double vn[] = {static_cast<double>(menos[0]), 0.75};
            const long double referencia =
                (static_cast<long double>(function_calculate_with(x, vm, arbol)) -
                 function_calculate_with(x, vn, arbol)) /
                (static_cast<long double>(vm[0]) - vn[0]);
            const double valor = function_calculate_with(x, valores, derivada);
            EXPECT_NEAR(valor, static_cast<double>(referencia), 1e-6 * (1 + std::fabs(valor)));
        }
        funcion_arbol *por_x = function_derivative_by(arbol, "x", &error);
        funcion_arbol *derivada_x = function_derivative(arbol, &error);
        const double valores[] = {1.5, 0.75};
        EXPECT_TRUE(igual(function_calculate_with(0.9, valores, por_x),
                          function_calculate_with(0.9, valores, derivada_x)));
        EXPECT_EQ(function_derivative_by(arbol, "q", &error), nullptr);
        EXPECT_EQ(error, FUNCION_BAD_NAME);
        function_destroy(derivada_x);
        function_destroy(por_x);
        function_destroy(derivada);
        function_destroy(arbol);
    }
}

// A variable is declared under the rules of a name; a name the table holds
// as a constant is refused, and the other way round.
TEST(Variables, DeclaringFollowsTheNameRules) {
    Tabla tabla(1);
    EXPECT_EQ(function_names_variable(tabla.nombres, "a"), FUNCION_BAD_NAME);
    EXPECT_EQ(function_names_constant(tabla.nombres, "a", 1.0), FUNCION_BAD_NAME);
    EXPECT_EQ(function_names_variable(tabla.nombres, "x"), FUNCION_BAD_NAME);
    EXPECT_EQ(function_names_variable(tabla.nombres, "sin"), FUNCION_BAD_NAME);
    EXPECT_EQ(function_names_variable(tabla.nombres, "_a"), FUNCION_BAD_NAME);
    EXPECT_EQ(function_names_variable(nullptr, "q"), FUNCION_FAULTY);
    // The longest name wins, as for constants: ab is not a times b.
    EXPECT_EQ(function_names_variable(tabla.nombres, "ab"), FUNCION_OK);
    funcion_arbol *arbol = lee("ab+a", tabla.nombres);
    const double valores[] = {1.0, 10.0};
    EXPECT_EQ(function_calculate_with(0, valores, arbol), 11.0);
    function_destroy(arbol);
}

// The comma separates the arguments of a call of several, at the level of
// its parentheses, and nowhere else; a wrong count is a fault at the name.
TEST(Varias, TheCommaAndTheCountOfArguments) {
    Tabla tabla(0);
    struct Caso {
        const char *texto;
        const char *faltas;
    };
    const Caso casos[] = {
        {"max(x,0)", ""},
        {"where(x,min(x,1),(2))", ""},
        {"atan2(x)", "atan2 takes 2 arguments@0"},
        {"2+hypot(x,1,3)", "hypot takes 2 arguments@2"},
        {"where(x,1)", "where takes 3 arguments@0"},
        // Not at the call's level, or outside any: an unknown character.
        {"max((x,1),2)",
         "Missing Operator@7, Unknow Function@6, Missing Operator@6, Missing Argument@6"},
        {"sin(x,1)",
         "Missing Operator@6, Unknow Function@5, Missing Operator@5, Missing Argument@5"},
        {"x,1", "Missing Operator@2, Unknow Function@1, Missing Operator@1, Missing Argument@1"},
        {"max(x,)", "Missing Second Operator@5"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        funcion_arbol *arbol = lee(c.texto, tabla.nombres);
        std::string vistas;
        function_syntax_check_with(
            arbol,
            [](void *v, const char *mensaje, int posicion) {
                auto &texto = *static_cast<std::string *>(v);
                texto += (texto.empty() ? "" : ", ") + std::string(mensaje) + "@" +
                         std::to_string(posicion);
            },
            &vistas);
        EXPECT_EQ(vistas, c.faltas);
        funcion_programa *programa = function_compile(arbol);
        EXPECT_EQ(programa == nullptr, vistas != "");
        function_release(programa);
        function_destroy(arbol);
    }
    // Without a table, a comma is what it always was.
    funcion_arbol *sin_tabla = function_create("x,1");
    int faltas = 0;
    function_syntax_check_with(
        sin_tabla, [](void *f, const char *, int) { ++*static_cast<int *>(f); }, &faltas);
    EXPECT_EQ(faltas, 4);
    function_destroy(sin_tabla);
}

// where takes the argument its condition chooses: a NaN in the other never
// shows; a NaN condition is NaN. min and max are fmin and fmax.
TEST(Varias, WhereAndTheNaNs) {
    Tabla tabla(1);
    funcion_arbol *donde = lee("where(x,a,log(-1))+max(a,0/0)", tabla.nombres);
    const double uno[] = {2.0};
    EXPECT_EQ(function_calculate_with(1.0, uno, donde), 4.0);
    EXPECT_TRUE(std::isnan(function_calculate_with(-1.0, uno, donde)));
    EXPECT_TRUE(std::isnan(function_calculate_with(NAN, uno, donde)));
    EXPECT_EQ(function_calculate_with(0.0, uno, donde) == function_calculate_with(0.0, uno, donde),
              false);  // c = 0 takes log(-1)
    function_destroy(donde);

    // Many points at once, where the three arguments vary and where takes
    // a loop of its own, give the one-point values.
    funcion_arbol *elige = lee("where(x-1,x*x,-x)", tabla.nombres);
    std::vector<double> xs = {NAN, 0.0, -0.0, 1.0, HUGE_VAL, -HUGE_VAL, 1.5, -2.0};
    for (int i = 0; i < 600; ++i) {
        xs.push_back(-3.0 + 0.01 * i);
    }
    std::vector<double> ys(xs.size());
    function_calculate_many(xs.data(), ys.data(), xs.size(), elige);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double y = function_calculate(xs[i], elige);
        EXPECT_TRUE(std::isnan(y) ? std::isnan(ys[i])
                                  : y == ys[i] && std::signbit(y) == std::signbit(ys[i]))
            << xs[i];
    }
    function_destroy(elige);
}

// A host's routines of two and three arguments: read, evaluated in every
// form, named in their fault, unknown to the analysis.
TEST(Varias, AHostsRoutinesOfSeveralArguments) {
    Tabla tabla(0);
    ASSERT_EQ(function_names_routine2(tabla.nombres, "suma2",
                                      [](double a, double b) { return a + 2 * b; }),
              FUNCION_OK);
    ASSERT_EQ(function_names_routine3(tabla.nombres, "mezcla",
                                      [](double a, double b, double c) { return a * b - c; }),
              FUNCION_OK);
    EXPECT_EQ(function_names_routine2(tabla.nombres, "otra", nullptr), FUNCION_FAULTY);
    EXPECT_EQ(function_names_routine2(nullptr, "otra", [](double a, double) { return a; }),
              FUNCION_FAULTY);
    funcion_arbol *arbol = lee("mezcla(x,suma2(x,1),3)", tabla.nombres);
    funcion_programa *programa = function_compile(arbol);
    ASSERT_NE(programa, nullptr);
    EXPECT_EQ(function_calculate(2.0, arbol), 2.0 * 4.0 - 3.0);
    EXPECT_EQ(function_run(2.0, programa), 5.0);
    std::vector<double> xs(40, 2.0);
    std::vector<double> ys(40);
    function_calculate_many(xs.data(), ys.data(), xs.size(), arbol);
    EXPECT_EQ(ys[39], 5.0);
    char texto[64];
    function_text(arbol, texto, sizeof texto);
    EXPECT_STREQ(texto, "?(x,?(x,1),3)");
    funcion_interval r{};
    ASSERT_EQ(function_calculate_interval(0, 1, arbol, &r), FUNCION_OK);
    EXPECT_EQ(r.decoration, FUNCION_TRV);
    int error = -1;
    EXPECT_EQ(function_derivative(arbol, &error), nullptr);
    EXPECT_EQ(error, FUNCION_NO_DERIVATIVE);
    function_release(programa);
    function_destroy(arbol);
    funcion_arbol *corta = lee("suma2(x)", tabla.nombres);
    std::string vistas;
    function_syntax_check_with(
        corta, [](void *v, const char *m, int) { *static_cast<std::string *>(v) = m; }, &vistas);
    EXPECT_EQ(vistas, "suma2 takes 2 arguments");
    function_destroy(corta);
}

// The enclosures of the routines of several arguments hold the values at
// sampled points, and their derivatives match a central difference.
TEST(Varias, IntervalsHoldTheValuesAndDerivativesMatch) {
    Tabla tabla(0);
    const char *textos[] = {"min(x,1-x)", "max(x*x,0.5)", "hypot(x,2)",        "atan2(x,0.5)",
                            "atan2(1,x)", "fmod(x,0.7)",  "where(x-0.3,x,x*x)"};
    for (const char *texto : textos) {
        SCOPED_TRACE(texto);
        funcion_arbol *arbol = lee(texto, tabla.nombres);
        funcion_interval r{};
        ASSERT_EQ(function_calculate_interval(-1.5, 2.5, arbol, &r), FUNCION_OK);
        for (int i = 0; i <= 400; ++i) {
            const double x = -1.5 + 0.01 * i;
            const double v = function_calculate(x, arbol);
            EXPECT_TRUE(std::isnan(v) || (r.lo <= v && v <= r.hi)) << x << " " << v;
        }
        int error = -1;
        funcion_arbol *derivada = function_derivative(arbol, &error);
        ASSERT_EQ(error, FUNCION_OK);
        for (const double x : {-1.1, 0.2, 0.9, 1.7}) {
            const double h = 1e-6;
            const double diferencia =
                (function_calculate(x + h, arbol) - function_calculate(x - h, arbol)) / (2 * h);
            EXPECT_NEAR(function_calculate(x, derivada), diferencia, 1e-5) << x;
        }
        function_destroy(derivada);
        function_destroy(arbol);
    }
}

// Random texts with routines of several arguments, empty subexpressions
// (sqrt(-1), acos(3)) and NaN among them, over random intervals: the
// enclosure, the tight one and the extrema hold every value computed at
// sampled points that is not NaN.
TEST(Varias, EnclosuresHoldTheValuesOfRandomTexts) {
    Tabla tabla(0);
    std::mt19937_64 azar(41);
    const char *hojas[] = {"x", "sqrt(-1)", "acos(3)", "2", "0.5", "(0/0)", "1e308", "(-0)"};
    const char *varias[] = {"min", "max", "atan2", "hypot", "fmod"};
    std::uniform_int_distribution<int> dado(0, 99);
    std::function<std::string(int)> texto = [&](int profundidad) -> std::string {
        const int d = profundidad > 3 ? 0 : dado(azar);
        if (d < 35) {
            return hojas[dado(azar) % 8];
        }
        if (d < 55) {
            return std::string(varias[dado(azar) % 5]) + "(" + texto(profundidad + 1) + "," +
                   texto(profundidad + 1) + ")";
        }
        if (d < 65) {
            return "where(" + texto(profundidad + 1) + "," + texto(profundidad + 1) + "," +
                   texto(profundidad + 1) + ")";
        }
        const char op = "+-*/^"[dado(azar) % 5];
        return "(" + texto(profundidad + 1) + op + texto(profundidad + 1) + ")";
    };
    std::uniform_real_distribution<double> extremo(-4.0, 4.0);
    int fuera = 0;
    for (int k = 0; k < 400; ++k) {
        const std::string t = texto(0);
        funcion_arbol *arbol = lee(t, tabla.nombres);
        double lo = extremo(azar);
        double hi = extremo(azar);
        if (lo > hi) {
            std::swap(lo, hi);
        }
        funcion_interval r{};
        ASSERT_EQ(function_calculate_interval(lo, hi, arbol, &r), FUNCION_OK) << t;
        // The tight enclosure and the extrema, where the derivative is known.
        funcion_arbol *derivada = function_derivative(arbol, nullptr);
        funcion_interval ajustado = r;
        if (derivada != nullptr) {
            ASSERT_EQ(function_calculate_interval_tight(lo, hi, arbol, derivada, &ajustado),
                      FUNCION_OK);
        }
        funcion_extremum menor{};
        funcion_extremum mayor{};
        ASSERT_EQ(function_extrema(lo, hi, arbol, 1e-9, &menor, &mayor), FUNCION_OK) << t;
        for (int i = 0; i <= 64; ++i) {
            const double x = std::min(hi, lo + (hi - lo) * i / 64);
            const double v = function_calculate(x, arbol);
            const bool dentro =
                (r.lo <= v && v <= r.hi) && (ajustado.lo <= v && v <= ajustado.hi) &&
                (std::isnan(menor.lo) || menor.lo <= v) && (std::isnan(mayor.hi) || v <= mayor.hi);
            if (!std::isnan(v) && !dentro) {
                ++fuera;
                ADD_FAILURE() << t << " at " << x << ": " << v << " outside [" << r.lo << ", "
                              << r.hi << "], tight [" << ajustado.lo << ", " << ajustado.hi
                              << "], extrema " << menor.lo << " .. " << mayor.hi;
                break;
            }
        }
        function_destroy(derivada);
        function_destroy(arbol);
    }
    EXPECT_EQ(fuera, 0);
}

// An argument defined nowhere is NaN at every point: fmin and fmax then
// give the other, pow gives 1 only where the other operand is 0 (or 1),
// and where with both branches empty is empty.
TEST(Varias, EmptyArgumentsLeaveTheOthersValues) {
    Tabla tabla(0);
    struct Caso {
        const char *texto;
        double lo, hi, x;
    };
    const Caso casos[] = {
        {"min(sqrt(-1)^x,5)", 0, 1, 0.5},
        {"max(acos(3)^x,x)", -1, 1, 0.5},
        {"min(3,where(x,sqrt(-1),sqrt(-1)))", -1, 1, 1},
        {"max(0.5^where(x,sqrt(-1),sqrt(-1)),2)", -1, 1, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        funcion_arbol *arbol = lee(c.texto, tabla.nombres);
        funcion_interval r{};
        ASSERT_EQ(function_calculate_interval(c.lo, c.hi, arbol, &r), FUNCION_OK);
        const double v = function_calculate(c.x, arbol);
        ASSERT_FALSE(std::isnan(v));
        EXPECT_TRUE(r.lo <= v && v <= r.hi) << v << " outside [" << r.lo << ", " << r.hi << "]";
        function_destroy(arbol);
    }
}

// A caller's own tree with a host's variable node (no names, so
// function_variables is 0) reads values at the node's number in every form.
TEST(Variables, ACallersOwnVariableNodeReadsItsValueEverywhere) {
    funcion_arbol *raiz = function_create("x+2");
    funcion_arbol *derecho = raiz->derecho;  // the 2
    derecho->tipo = FUNCION_NODO_ANFITRION;
    derecho->valor = 1;
    const double valores[] = {7.0, 0.25};
    EXPECT_EQ(function_variables(raiz), 0u);
    EXPECT_EQ(function_calculate_with(1.0, valores, raiz), 1.25);
    funcion_programa *programa = function_compile(raiz);
    EXPECT_EQ(function_run_with(1.0, valores, programa), 1.25);
    const double xs[] = {1.0, 2.0, 3.0, 4.0, 5.0};
    const double *columnas[] = {xs, &valores[0], &valores[1]};
    const std::size_t pasos[] = {1, 0, 0};
    for (const std::size_t n : {std::size_t{2}, std::size_t{5}}) {
        double ys[5] = {};
        function_calculate_columns(columnas, pasos, ys, n, raiz);
        EXPECT_EQ(ys[1], 2.25) << n;
    }
    funcion_arbol *ligado = function_bind(raiz, valores, nullptr);
    EXPECT_EQ(function_calculate(1.0, ligado), 1.25);
    function_destroy(ligado);
    function_release(programa);
    function_destroy(raiz);
}

// The longest chain of calls of several arguments, read, checked, walked,
// translated and run on the small stack of an ordinary worker thread.
TEST(Varias, DeepestCallsOnASmallStack) {
    struct Hilo {
        std::string texto;
        const funcion_nombres *nombres;
        int distintos = 0;
    };
    Tabla tabla(0);
    Hilo hilo{"", tabla.nombres};
    while (hilo.texto.size() + 10 <= FUNCION_MAX_TEXTO) {
        hilo.texto = "min(" + hilo.texto + (hilo.texto.empty() ? "x" : "") + ",1)";
    }
    ASSERT_TRUE(en_pila_pequena(
        [](void *argumento) -> void * {
            auto *h = static_cast<Hilo *>(argumento);
            funcion_arbol *arbol =
                function_parse_with(h->texto.data(), h->texto.size(), h->nombres, nullptr);
            funcion_programa *programa = function_compile(arbol);
            std::vector<double> xs(300, 0.5);
            std::vector<double> ys(300);
            function_calculate_many(xs.data(), ys.data(), xs.size(), arbol);
            h->distintos += programa != nullptr && function_run(0.5, programa) == 0.5 ? 0 : 1;
            h->distintos += function_calculate(0.5, arbol) == 0.5 && ys[299] == 0.5 ? 0 : 1;
            function_release(programa);
            function_destroy(arbol);
            return nullptr;
        },
        &hilo));
    EXPECT_EQ(hilo.distintos, 0);
}

}  // namespace
