// The rows of variables given at each evaluation, each beside its measure:
// a compiled program run with three variables against the same text with
// the values written as constants; three columns (one broadcast) against a
// native loop over the same arrays; reading a text with a table of three
// variables against reading the constants' text with none.
#include "variables.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "funcion.h"

namespace {

// One text with the variables a, b, c, the same with their values written
// in, and the native code over columns.
struct ConVariables {
    // Appended to the row names, as in "variables/run_with/poly".
    const char *id;
    // Read with the table of a, b and c.
    const char *texto;
    // The same formula with kA, kB and kC written in as numbers, read with no table. A negative b
    // is written "(-0.5)" where it is a divisor, as in "norm".
    const char *constantes;
    // The arguments come as x, then a, b and c, the order the table declares them.
    double (*nativa)(double x, double a, double b, double c);
};

// The values go to the engines as {kA, kB, kC}. Changing one means rewriting every constantes
// text, or comprueba_variables fails.
constexpr double kA = 1.5;
constexpr double kB = -0.5;
constexpr double kC = 2.0;

const ConVariables casos[] = {
    {"poly", "a*x^2+b*x+c", "1.5*x^2-0.5*x+2",
     [](double x, double a, double b, double c) { return a * (x * x) + b * x + c; }},
    {"wave", "a*sin(b*x+c)", "1.5*sin(-0.5*x+2)",
     [](double x, double a, double b, double c) { return a * std::sin(b * x + c); }},
    {"damped", "exp(-a*x)*cos(b*x)+c", "exp(-1.5*x)*cos(-0.5*x)+2",
     [](double x, double a, double b, double c) { return std::exp(-a * x) * std::cos(b * x) + c; }},
    {"norm", "sqrt(a*a+x*x)/b-c", "sqrt(1.5*1.5+x*x)/(-0.5)-2",
     [](double x, double a, double b, double c) { return std::sqrt(a * a + x * x) / b - c; }},
};

// a, b and c are declared in this order, which fixes each one's index in the value arrays given to
// function_run_with and function_calculate_with. Copying is deleted because the destructor frees
// nombres, and a copy would free it twice.
struct Tabla {
    funcion_nombres *nombres = function_names_create();
    Tabla() {
        function_names_variable(nombres, "a");
        function_names_variable(nombres, "b");
        function_names_variable(nombres, "c");
    }
    ~Tabla() { function_names_destroy(nombres); }
    Tabla(const Tabla &) = delete;
    Tabla &operator=(const Tabla &) = delete;
};

// Built on the first call and shared by the check and every row until the program exits.
const Tabla &tabla() {
    static const Tabla unica;
    return unica;
}

funcion_arbol *lee(const char *texto, const funcion_nombres *nombres) {
    return function_parse_with(texto, std::strlen(texto), nombres, nullptr);
}

// Sixteen values from 0.25 in steps of 0.2: i = 17 gives 0.45.
double valor_x(int i) { return 0.25 + 0.2 * (i % 16); }

// The program is compiled once outside the loop. `& 15` cycles i over 0..15, which works only
// because 16 is a power of two.
void mide_con_variables(benchmark::State &estado, const ConVariables *c) {
    funcion_arbol *raiz = lee(c->texto, tabla().nombres);
    funcion_programa *programa = function_compile(raiz);
    const double valores[] = {kA, kB, kC};
    int i = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(function_run_with(valor_x(i), valores, programa));
        i = (i + 1) & 15;
    }
    function_release(programa);
    function_destroy(raiz);
}

// The same x sequence as mide_con_variables, so the two rows differ only in how a, b and c reach
// the program.
void mide_con_constantes(benchmark::State &estado, const ConVariables *c) {
    funcion_arbol *raiz = function_create(c->constantes);
    funcion_programa *programa = function_compile(raiz);
    int i = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(function_run(valor_x(i), programa));
        i = (i + 1) & 15;
    }
    function_release(programa);
    function_destroy(raiz);
}

// 1024 points: x, a and b arrays, c broadcast.
constexpr std::size_t kPuntos = 1024;

// a and b vary by 1e-3 per point so that they are true columns, while c is a single value. At
// point 10: x = 2.25, a = 1.51, b = -0.51, c = 2.
struct Columnas {
    std::vector<double> x = std::vector<double>(kPuntos);
    std::vector<double> a = std::vector<double>(kPuntos);
    std::vector<double> b = std::vector<double>(kPuntos);
    double c = kC;
    std::vector<double> y = std::vector<double>(kPuntos);
    Columnas() {
        for (std::size_t i = 0; i < kPuntos; ++i) {
            x[i] = valor_x(static_cast<int>(i));
            a[i] = kA + 1e-3 * static_cast<double>(i);
            b[i] = kB - 1e-3 * static_cast<double>(i);
        }
    }
};

void mide_columnas(benchmark::State &estado, const ConVariables *c) {
    funcion_arbol *raiz = lee(c->texto, tabla().nombres);
    Columnas datos;
    // The columns are x, a, b, c in that order. A step of 0 makes every point read the same c.
    const double *columnas[] = {datos.x.data(), datos.a.data(), datos.b.data(), &datos.c};
    const std::size_t pasos[] = {1, 1, 1, 0};
    for (auto _ : estado) {
        function_calculate_columns(columnas, pasos, datos.y.data(), kPuntos, raiz);
        benchmark::DoNotOptimize(datos.y.data());
        benchmark::ClobberMemory();
    }
    function_destroy(raiz);
}

void mide_nativo(benchmark::State &estado, const ConVariables *c) {
    Columnas datos;
    for (auto _ : estado) {
        for (std::size_t i = 0; i < kPuntos; ++i) {
            datos.y[i] = c->nativa(datos.x[i], datos.a[i], datos.b[i], datos.c);
        }
        benchmark::DoNotOptimize(datos.y.data());
        benchmark::ClobberMemory();
    }
}

void mide_lectura(benchmark::State &estado, const char *texto, const funcion_nombres *nombres) {
    for (auto _ : estado) {
        funcion_arbol *raiz = lee(texto, nombres);
        benchmark::DoNotOptimize(raiz);
        function_destroy(raiz);
    }
}

}  // namespace

// For each case and each of the 16 x, the variable tree, the constants tree and the native
// function must agree exactly (==), so a NaN anywhere fails the check. After the first mismatch,
// `&&` skips the remaining comparisons.
bool comprueba_variables() {
    bool bien = true;
    for (const ConVariables &c : casos) {
        funcion_arbol *raiz = lee(c.texto, tabla().nombres);
        funcion_arbol *constantes = function_create(c.constantes);
        const double valores[] = {kA, kB, kC};
        for (int i = 0; i < 16; ++i) {
            const double x = valor_x(i);
            const double v = function_calculate_with(x, valores, raiz);
            bien = bien && v == function_calculate(x, constantes) && v == c.nativa(x, kA, kB, kC);
        }
        function_destroy(constantes);
        function_destroy(raiz);
    }
    return bien;
}

// Six rows per case, in pairs: run_with against run_constants, columns against native_loop, and
// parse_table3 against parse_constants, the last read with no table.
void registra_variables() {
    for (const ConVariables &c : casos) {
        const std::string id = c.id;
        benchmark::RegisterBenchmark(("variables/run_with/" + id).c_str(), mide_con_variables, &c);
        benchmark::RegisterBenchmark(("variables/run_constants/" + id).c_str(), mide_con_constantes,
                                     &c);
        benchmark::RegisterBenchmark(("variables/columns/" + id).c_str(), mide_columnas, &c);
        benchmark::RegisterBenchmark(("variables/native_loop/" + id).c_str(), mide_nativo, &c);
        benchmark::RegisterBenchmark(("variables/parse_table3/" + id).c_str(), mide_lectura,
                                     c.texto, tabla().nombres);
        benchmark::RegisterBenchmark(("variables/parse_constants/" + id).c_str(), mide_lectura,
                                     c.constantes, nullptr);
    }
}
