// Names a host adds: which names a table takes, how the reader matches
// them against its own, their values through every way of evaluating, the
// faults of unknown names, a tree outliving its table, and one table
// shared by threads that parse at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "funcion.h"
#include "imprime_arbol.h"
#include "valores.h"

namespace {

// A host's own routine, told apart from every other by its value.
double sinc(double v) { return v == 0 ? 1 : std::sin(v) / v; }
double gamma_anfitrion(double v) { return std::tgamma(v); }

struct BorraNombres {
    void operator()(funcion_nombres *n) const { function_names_destroy(n); }
};
using Nombres = std::unique_ptr<funcion_nombres, BorraNombres>;

Nombres nombres_nuevos() {
    Nombres n(function_names_create());
    EXPECT_NE(n, nullptr);
    return n;
}

// The extra routines by name, each the C library's.
struct Extra {
    const char *nombre;
    double (*c)(double);
};
const Extra extras[] = {
    {"asin", [](double v) { return std::asin(v); }},
    {"acos", [](double v) { return std::acos(v); }},
    {"atan", [](double v) { return std::atan(v); }},
    {"asinh", [](double v) { return std::asinh(v); }},
    {"acosh", [](double v) { return std::acosh(v); }},
    {"atanh", [](double v) { return std::atanh(v); }},
    {"cbrt", [](double v) { return std::cbrt(v); }},
    {"floor", [](double v) { return std::floor(v); }},
    {"ceil", [](double v) { return std::ceil(v); }},
    {"round", [](double v) { return std::round(v); }},
    {"trunc", [](double v) { return std::trunc(v); }},
    {"erf", [](double v) { return std::erf(v); }},
    {"erfc", [](double v) { return std::erfc(v); }},
    {"log2", [](double v) { return std::log2(v); }},
    {"exp2", [](double v) { return std::exp2(v); }},
    {"expm1", [](double v) { return std::expm1(v); }},
    {"log1p", [](double v) { return std::log1p(v); }},
};

// A routine's name: an extra or the host's sinc by its values at 0.3 and
// 0.7 (the extras agree pairwise at one point or another), else the
// language's own.
std::string rutina(funcion_rutina r) {
    // Read at run time, so that the compiler computes none of them itself.
    volatile double a = 0.3;
    volatile double b = 0.7;
    if (r != nullptr) {
        for (const Extra &e : extras) {
            if (igual(r(a), e.c(a)) && igual(r(b), e.c(b))) {
                return e.nombre;
            }
        }
        if (r(a) == sinc(a)) {
            return "sinc";
        }
    }
    return nombre_de(r);
}

// A tree as (label left right), its routines named as above.
std::string forma(const arbol *nodo) {
    if (nodo == nullptr) {
        return "_";
    }
    const std::string texto = nodo->tipo == FUNCION_NODO_FUNCION && nodo->rutina != nullptr
                                  ? rutina(nodo->rutina)
                                  : etiqueta(nodo);
    if (nodo->izquierdo == nullptr && nodo->derecho == nullptr) {
        return texto;
    }
    return "(" + texto + " " + forma(nodo->izquierdo) + " " + forma(nodo->derecho) + ")";
}

// The check's reports, as "message@position, ...".
void anota(void *informes, const char *mensaje, int posicion) {
    std::string &s = *static_cast<std::string *>(informes);
    s += (s.empty() ? "" : ", ") + std::string(mensaje) + "@" + std::to_string(posicion);
}

std::string informes(const arbol *raiz) {
    std::string s;
    function_syntax_check_with(raiz, anota, &s);
    return s;
}

// The tree of `texto` read with `nombres`; its reports after " ! ".
std::string lee(const char *texto, const funcion_nombres *nombres) {
    arbol *raiz = function_parse_with(texto, std::strlen(texto), nombres, nullptr);
    const std::string faltas = informes(raiz);
    std::string s = forma(raiz) + (faltas.empty() ? "" : " ! " + faltas);
    function_destroy(raiz);
    return s;
}

TEST(Anfitrion, NamesAcceptedAndRefused) {
    Nombres n = nombres_nuevos();
    struct Caso {
        const char *nombre;
        int esperado;
    };
    const Caso casos[] = {
        {"g", FUNCION_OK},
        {"k_B", FUNCION_OK},
        {"mu0", FUNCION_OK},
        {"X", FUNCION_OK},
        {"xi", FUNCION_OK},
        {"sinc", FUNCION_OK},
        {"SINE", FUNCION_OK},
        {"sEN", FUNCION_OK},
        {"a234567890123456789012345678901", FUNCION_OK},  // 31 bytes
        {"a2345678901234567890123456789012", FUNCION_BAD_NAME},
        {"", FUNCION_BAD_NAME},
        {nullptr, FUNCION_BAD_NAME},
        {"g", FUNCION_BAD_NAME},  // already there
        {"1a", FUNCION_BAD_NAME},
        {"_a", FUNCION_BAD_NAME},
        {"a-b", FUNCION_BAD_NAME},
        {"a b", FUNCION_BAD_NAME},
        {"\xc3\xa9", FUNCION_BAD_NAME},
        {"x", FUNCION_BAD_NAME},
        {"sin", FUNCION_BAD_NAME},
        {"Sin", FUNCION_BAD_NAME},
        {"SEN", FUNCION_BAD_NAME},
        {"SenH", FUNCION_BAD_NAME},
        {"tanh", FUNCION_BAD_NAME},
        {"LOG10", FUNCION_BAD_NAME},
        {"sqrt", FUNCION_BAD_NAME},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre != nullptr ? c.nombre : "null");
        EXPECT_EQ(function_names_constant(n.get(), c.nombre, 1), c.esperado);
    }
    // A routine's name follows the same rules, in the same namespace.
    EXPECT_EQ(function_names_routine(n.get(), "mu0", sinc), FUNCION_BAD_NAME);
    EXPECT_EQ(function_names_routine(n.get(), "cos", sinc), FUNCION_BAD_NAME);
    EXPECT_EQ(function_names_routine(n.get(), "gamma", gamma_anfitrion), FUNCION_OK);
    EXPECT_EQ(function_names_routine(n.get(), "h", nullptr), FUNCION_FAULTY);
    EXPECT_EQ(function_names_constant(nullptr, "h", 1), FUNCION_FAULTY);
    EXPECT_EQ(function_names_math(nullptr), FUNCION_FAULTY);
    function_names_destroy(nullptr);

    // The extra names are added all or none: one of them taken refuses all.
    Nombres con_pi = nombres_nuevos();
    ASSERT_EQ(function_names_constant(con_pi.get(), "pi", 3), FUNCION_OK);
    EXPECT_EQ(function_names_math(con_pi.get()), FUNCION_BAD_NAME);
    EXPECT_EQ(lee("asin(x)+pi", con_pi.get()), lee("asin(x)+3", nullptr));
    Nombres dos_veces = nombres_nuevos();
    EXPECT_EQ(function_names_math(dos_veces.get()), FUNCION_OK);
    EXPECT_EQ(function_names_math(dos_veces.get()), FUNCION_BAD_NAME);
    EXPECT_EQ(function_names_constant(dos_veces.get(), "e", 3), FUNCION_BAD_NAME);
}

// At each place the longest name of either table is read; the reader's own
// names and x stay where no longer host's name begins.
TEST(Anfitrion, TheLongestNameOfEitherTableIsRead) {
    Nombres n = nombres_nuevos();
    ASSERT_EQ(function_names_math(n.get()), FUNCION_OK);
    ASSERT_EQ(function_names_routine(n.get(), "sinc", sinc), FUNCION_OK);
    ASSERT_EQ(function_names_constant(n.get(), "xi", 1.5), FUNCION_OK);
    ASSERT_EQ(function_names_constant(n.get(), "s", 7), FUNCION_OK);
    ASSERT_EQ(function_names_constant(n.get(), "si", 8), FUNCION_OK);
    ASSERT_EQ(function_names_constant(n.get(), "l", 9), FUNCION_OK);
    struct Caso {
        const char *texto;
        const char *forma;
    };
    const Caso casos[] = {
        {"sinc(x)", "(sinc _ x)"},
        {"sin(x)", "(sin _ x)"},
        {"sinh(x)", "(sinh _ x)"},
        {"si*s", "(* 8 7)"},
        {"xi*x", "(* 1.5 x)"},
        {"x*xi", "(* x 1.5)"},
        {"xx", "(x x _) ! Missing Operator@1"},
        {"log10(l)", "(log10 _ 9)"},
        {"log2(x)", "(log2 _ x)"},
        {"log1p(x)", "(log1p _ x)"},
        {"exp(e)", "(exp _ 2.7182818284590451)"},
        {"expm1(x)-exp2(x)", "(- (expm1 _ x) (exp2 _ x))"},
        {"asinh(x)+asin(x)", "(+ (asinh _ x) (asin _ x))"},
        {"acos(pi)", "(acos _ 3.1415926535897931)"},
        {"erfc(x)*erf(x)", "(* (erfc _ x) (erf _ x))"},
        // Numbers come first: e after digits and then a digit is an exponent.
        {"2e3", "2000"},
        {"2e", "(2.7182818284590451 2 _) ! Missing Operator@1"},
        {"-e^2", "(- _ (^ 2.7182818284590451 2))"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(lee(c.texto, n.get()), c.forma);
    }
}

// A name neither table holds is the same fault, at the same place, as
// without a table; and without a name of its own a table changes nothing.
TEST(Anfitrion, UnknownNamesAreReportedAsWithoutATable) {
    Nombres vacia = nombres_nuevos();
    Nombres con_g = nombres_nuevos();
    ASSERT_EQ(function_names_constant(con_g.get(), "g", 9.81), FUNCION_OK);
    std::mt19937_64 azar(25);
    std::vector<std::string> textos = {"foo(x)", "asin(x)", "pie", "2 + x", "Sinh(x)", "",
                                       "sin",    "((x)",    "X",   "xx",    "\xc3\xa9"};
    for (int i = 0; i < 20; ++i) {
        textos.push_back(expresion_aleatoria(azar, 60));
    }
    for (const std::string &t : textos) {
        SCOPED_TRACE(t);
        arbol *sin_tabla = function_parse(t.data(), t.size(), nullptr);
        const funcion_nombres *tablas[] = {nullptr, vacia.get(), con_g.get()};
        for (const funcion_nombres *tabla : tablas) {
            arbol *con_tabla = function_parse_with(t.data(), t.size(), tabla, nullptr);
            EXPECT_EQ(dibuja(con_tabla, true), dibuja(sin_tabla, true));
            EXPECT_EQ(informes(con_tabla), informes(sin_tabla));
            function_destroy(con_tabla);
        }
        function_destroy(sin_tabla);
    }
    EXPECT_EQ(lee("g*q(x)", con_g.get()), "(* 9.8100000000000005 (? _ x)) ! Unknow Function@2");
    // The errors of function_parse, with a table too.
    int error = -1;
    EXPECT_EQ(function_parse_with("g\0", 2, con_g.get(), &error), nullptr);
    EXPECT_EQ(error, FUNCION_NUL_BYTE);
    const std::string largo(FUNCION_MAX_TEXTO + 1, 'g');
    EXPECT_EQ(function_parse_with(largo.data(), largo.size(), con_g.get(), &error), nullptr);
    EXPECT_EQ(error, FUNCION_TOO_LONG);
}

// Every way of evaluating a tree gives, bit for bit, the C library's value
// for each extra name, and the host's for its own names.
TEST(Anfitrion, ValuesAreTheCLibrarysThroughEveryEntryPoint) {
    Nombres n = nombres_nuevos();
    ASSERT_EQ(function_names_math(n.get()), FUNCION_OK);
    ASSERT_EQ(function_names_constant(n.get(), "g", 9.81), FUNCION_OK);
    ASSERT_EQ(function_names_routine(n.get(), "gamma", gamma_anfitrion), FUNCION_OK);
    std::mt19937_64 azar(7);
    std::vector<double> xs = valores_x(200, azar);
    for (double v = -4; v <= 4; v += 0.25) {
        xs.push_back(v);  // floor and kin at and between their jumps
        xs.push_back(v + 0.5);
    }
    // pi read at run time: the compiler's own tgamma of a constant rounds
    // otherwise than the C library's.
    static volatile double pi = std::acos(-1.0);
    struct Caso {
        std::string texto;
        std::function<double(double)> esperado;
    };
    std::vector<Caso> casos = {
        {"pi*x", [](double x) { return pi * x; }},
        {"e^x", [](double x) { return std::pow(std::exp(1.0), x); }},
        {"g*x^2/2", [](double x) { return 9.81 * std::pow(x, 2) / 2; }},
        {"gamma(x)", [](double x) { return std::tgamma(x); }},
        {"gamma(pi)+x", [](double x) { return std::tgamma(pi) + x; }},
    };
    for (const Extra &e : extras) {
        casos.push_back({std::string(e.nombre) + "(x)", e.c});
    }
    // The 256th run of a program may make machine code: run past it.
    constexpr int kRondas = 2;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        arbol *raiz = function_parse_with(c.texto.data(), c.texto.size(), n.get(), nullptr);
        ASSERT_EQ(informes(raiz), "");
        funcion_programa *programa = function_compile(raiz);
        ASSERT_NE(programa, nullptr);
        std::vector<double> muchos(xs.size());
        std::vector<double> corridos(xs.size());
        function_calculate_many(xs.data(), muchos.data(), xs.size(), raiz);
        int distintos = 0;
        for (int ronda = 0; ronda < kRondas; ++ronda) {
            for (std::size_t i = 0; i < xs.size(); ++i) {
                const double esperado = c.esperado(xs[i]);
                distintos += igual(function_calculate(xs[i], raiz), esperado) ? 0 : 1;
                distintos += igual(muchos[i], esperado) ? 0 : 1;
                distintos += igual(function_run(xs[i], programa), esperado) ? 0 : 1;
            }
            function_run_many(xs.data(), corridos.data(), xs.size(), programa);
            for (std::size_t i = 0; i < xs.size(); ++i) {
                distintos += igual(corridos[i], c.esperado(xs[i])) ? 0 : 1;
            }
        }
        EXPECT_EQ(distintos, 0);
        function_release(programa);
        function_destroy(raiz);
    }
}

// A tree holds values and routines, not the table: it evaluates and
// compiles after the table is gone.
TEST(Anfitrion, ATreeOutlivesItsTable) {
    funcion_nombres *n = function_names_create();
    ASSERT_NE(n, nullptr);
    ASSERT_EQ(function_names_math(n), FUNCION_OK);
    ASSERT_EQ(function_names_constant(n, "g", 9.81), FUNCION_OK);
    ASSERT_EQ(function_names_routine(n, "gamma", gamma_anfitrion), FUNCION_OK);
    const char texto[] = "g*gamma(x)+cbrt(x)";
    arbol *raiz = function_parse_with(texto, std::strlen(texto), n, nullptr);
    function_names_destroy(n);
    EXPECT_EQ(informes(raiz), "");
    const double esperado = 9.81 * std::tgamma(2.5) + std::cbrt(2.5);
    EXPECT_TRUE(igual(function_calculate(2.5, raiz), esperado));
    funcion_programa *programa = function_compile(raiz);
    function_destroy(raiz);
    ASSERT_NE(programa, nullptr);
    EXPECT_TRUE(igual(function_run(2.5, programa), esperado));
    function_release(programa);
}

// Threads share one table, only reading it: each gets what one thread gets.
TEST(Anfitrion, ThreadsParseWithOneTable) {
    Nombres n = nombres_nuevos();
    ASSERT_EQ(function_names_math(n.get()), FUNCION_OK);
    ASSERT_EQ(function_names_constant(n.get(), "g", 9.81), FUNCION_OK);
    ASSERT_EQ(function_names_routine(n.get(), "sinc", sinc), FUNCION_OK);
    const std::vector<std::string> textos = {"g*sinc(x)+asin(x/9)",
                                             "floor(x)-ceil(pi*x)",
                                             "e^xi",
                                             "log2(x)*erf(x)-sinh(x)",
                                             "q(x)",
                                             "atanh(x/10)+x*g",
                                             "2e-1*round(x)",
                                             "",
                                             "sincx",
                                             "Sin(x)"};
    const std::vector<double> xs = {-2.5, -0.5, 0, 0.5, 3.25};
    const auto resultado = [&](const std::string &t) {
        arbol *raiz = function_parse_with(t.data(), t.size(), n.get(), nullptr);
        std::string s = dibuja(raiz, true) + " " + informes(raiz);
        if (informes(raiz).empty()) {
            for (const double x : xs) {
                s += " " + numero(function_calculate(x, raiz));
            }
        }
        function_destroy(raiz);
        return s;
    };
    std::vector<std::string> referencia;
    for (const std::string &t : textos) {
        referencia.push_back(resultado(t));
    }
    std::atomic<int> distintos{0};
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h) {
        hilos.emplace_back([&, h] {
            for (int ronda = 0; ronda < 50; ++ronda) {
                for (std::size_t k = 0; k < textos.size(); ++k) {
                    const std::size_t i = (k + static_cast<std::size_t>(h * 3)) % textos.size();
                    distintos += resultado(textos[i]) == referencia[i] ? 0 : 1;
                }
            }
        });
    }
    for (std::thread &h : hilos) {
        h.join();
    }
    EXPECT_EQ(distintos.load(), 0);
}

}  // namespace
