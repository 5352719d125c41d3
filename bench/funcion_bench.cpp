// Evaluation and build times of the module (the walk of the tree, and the
// compiled program) against native code and the expression libraries found
// at build time: one point a call, many points a call, and two threads. Every engine is first
// checked against native at several x; a mismatch stops the run before any timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "expresiones.h"
#include "funcion.h"
#include "variables.h"

#ifdef FUNCION_BENCH_MUPARSER
#include <muParser.h>
#endif
#ifdef FUNCION_BENCH_FPARSER
#include <fparser.hh>
#endif
#ifdef FUNCION_BENCH_MATHEVAL
#include <matheval.h>
#endif

namespace {

// The values of x that the evaluations cycle through, so that nothing can
// be hoisted out of the loop.
constexpr int kValores = 16;
double valor_x(int i) { return 0.25 + 0.2 * (i % kValores); }

// Points of one many-point call, and of each thread's array.
constexpr std::size_t kPuntos = 1024;
constexpr std::size_t kPuntosHilo = std::size_t{1} << 16;

// One engine's compiled form of one expression: evaluate at x, or at every
// point of an array (by default one call per point).
struct Motor {
    virtual ~Motor() = default;
    virtual double evalua(double x) = 0;
    virtual void evalua_muchos(const double *xs, double *ys, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            ys[i] = evalua(xs[i]);
        }
    }
};

struct Nativo : Motor {
    const Expresion &e;
    explicit Nativo(const Expresion &expresion) : e(expresion) {}
    double evalua(double x) override { return e.nativa(x); }
    void evalua_muchos(const double *xs, double *ys, std::size_t n) override {
        e.nativa_muchos(xs, ys, n);
    }
};

// The module; `por_punto` evaluates an array with one function_calculate a
// point instead of function_calculate_many.
struct Funcion : Motor {
    arbol *raiz;
    bool por_punto;
    Funcion(const char *texto, bool uno_a_uno)
        : raiz(function_create(texto)), por_punto(uno_a_uno) {}
    ~Funcion() override { function_destroy(raiz); }
    Funcion(const Funcion &) = delete;
    Funcion &operator=(const Funcion &) = delete;
    double evalua(double x) override { return function_calculate(x, raiz); }
    void evalua_muchos(const double *xs, double *ys, std::size_t n) override {
        if (por_punto) {
            Motor::evalua_muchos(xs, ys, n);
        } else {
            function_calculate_many(xs, ys, n, raiz);
        }
    }
};

// The module's compiled program: function_run a point, function_run_many
// for an array; its build is function_create and function_compile.
struct Programa : Motor {
    arbol *raiz;
    funcion_programa *programa;
    explicit Programa(const char *texto)
        : raiz(function_create(texto)), programa(function_compile(raiz)) {
        if (programa == nullptr) {
            std::fprintf(stderr, "function_compile gives null for %s\n", texto);
            std::exit(1);
        }
    }
    ~Programa() override {
        function_release(programa);
        function_destroy(raiz);
    }
    Programa(const Programa &) = delete;
    Programa &operator=(const Programa &) = delete;
    double evalua(double x) override { return function_run(x, programa); }
    void evalua_muchos(const double *xs, double *ys, std::size_t n) override {
        function_run_many(xs, ys, n, programa);
    }
};

#ifdef FUNCION_BENCH_MUPARSER
// muparser's bulk mode reads x from an array of its own: the points are
// copied in. Its bulk loop uses OpenMP threads; tabla.py sets
// OMP_NUM_THREADS=1 so that a point costs what one thread spends on it.
struct MuParser : Motor {
    mu::Parser parser;
    double x = 0;
    mu::Parser parser_muchos;
    std::vector<double> xs_muchos = std::vector<double>(kPuntos);
    explicit MuParser(const char *texto) {
        parser.DefineVar("x", &x);
        parser.SetExpr(texto);
        parser.Eval();  // muparser compiles on the first evaluation
        parser_muchos.DefineVar("x", xs_muchos.data());
        parser_muchos.SetExpr(texto);
        parser_muchos.Eval();
    }
    double evalua(double valor) override {
        x = valor;
        return parser.Eval();
    }
    void evalua_muchos(const double *xs, double *ys, std::size_t n) override {
        if (n > xs_muchos.size()) {
            Motor::evalua_muchos(xs, ys, n);
            return;
        }
        std::memcpy(xs_muchos.data(), xs, n * sizeof(double));
        parser_muchos.Eval(ys, static_cast<int>(n));
    }
};
#endif

#ifdef FUNCION_BENCH_FPARSER
struct FParser : Motor {
    FunctionParser parser;
    explicit FParser(const char *texto, bool optimiza) {
        if (parser.Parse(texto, "x") >= 0) {
            std::fprintf(stderr, "fparser cannot read %s: %s\n", texto, parser.ErrorMsg());
            std::exit(1);
        }
        if (optimiza) {
            parser.Optimize();
        }
    }
    double evalua(double x) override { return parser.Eval(&x); }
};
#endif

#ifdef FUNCION_BENCH_MATHEVAL
struct MathEval : Motor {
    void *evaluador;
    explicit MathEval(const char *texto) : evaluador(evaluator_create(const_cast<char *>(texto))) {
        if (evaluador == nullptr) {
            std::fprintf(stderr, "libmatheval cannot read %s\n", texto);
            std::exit(1);
        }
    }
    ~MathEval() override { evaluator_destroy(evaluador); }
    MathEval(const MathEval &) = delete;
    MathEval &operator=(const MathEval &) = delete;
    double evalua(double x) override { return evaluator_evaluate_x(evaluador, x); }
};
#endif

struct Fabrica {
    const char *nombre;
    Motor *(*crea)(const Expresion &);
};

const Fabrica fabricas[] = {
    {"native", [](const Expresion &e) -> Motor * { return new Nativo(e); }},
    {"funcion", [](const Expresion &e) -> Motor * { return new Funcion(e.texto, false); }},
    {"funcion_1", [](const Expresion &e) -> Motor * { return new Funcion(e.texto, true); }},
    {"funcion_run", [](const Expresion &e) -> Motor * { return new Programa(e.texto); }},
#ifdef FUNCION_BENCH_MUPARSER
    {"muparser", [](const Expresion &e) -> Motor * { return new MuParser(e.texto); }},
#endif
#ifdef FUNCION_BENCH_FPARSER
    {"fparser", [](const Expresion &e) -> Motor * { return new FParser(e.texto, false); }},
    {"fparser_opt", [](const Expresion &e) -> Motor * { return new FParser(e.texto, true); }},
#endif
#ifdef FUNCION_BENCH_MATHEVAL
    {"matheval",
     [](const Expresion &e) -> Motor * {
         return new MathEval(e.matheval != nullptr ? e.matheval : e.texto);
     }},
#endif
};

bool es_funcion(const Fabrica &f) { return std::string(f.nombre).rfind("funcion", 0) == 0; }

// Every engine against native, one point at a time and over an array: bit
// for bit for the module (it calls the same routines in the same order),
// within 1e-12 relative for the others.
bool comprueba_motores(const Expresion *lista, std::size_t cuantas) {
    bool bien = true;
    std::vector<double> xs(kPuntos);
    std::vector<double> ys(kPuntos);
    for (std::size_t i = 0; i < kPuntos; ++i) {
        xs[i] = valor_x(static_cast<int>(i));
    }
    for (const Expresion &e : std::vector<Expresion>(lista, lista + cuantas)) {
        for (const Fabrica &f : fabricas) {
            Motor *motor = f.crea(e);
            motor->evalua_muchos(xs.data(), ys.data(), kPuntos);
            for (std::size_t i = 0; i < kPuntos; ++i) {
                const double x = xs[i];
                const double esperado = e.nativa(x);
                for (const double obtenido : {motor->evalua(x), ys[i]}) {
                    const bool igual = es_funcion(f)
                                           ? obtenido == esperado
                                           : std::fabs(obtenido - esperado) <=
                                                 1e-12 * std::fmax(1.0, std::fabs(esperado));
                    if (!igual) {
                        std::fprintf(stderr, "%s gives %.17g for %s at x=%g; native gives %.17g\n",
                                     f.nombre, obtenido, e.id, x, esperado);
                        bien = false;
                    }
                }
            }
            delete motor;
        }
    }
    return bien;
}

void mide_evaluacion(benchmark::State &estado, const Fabrica *fabrica, const Expresion *e) {
    Motor *motor = fabrica->crea(*e);
    double xs[kValores];
    for (int i = 0; i < kValores; ++i) {
        xs[i] = valor_x(i);
    }
    int i = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(motor->evalua(xs[i]));
        i = (i + 1) & (kValores - 1);
    }
    delete motor;
}

// One call over kPuntos points; the time per point is the time / kPuntos.
void mide_muchos(benchmark::State &estado, const Fabrica *fabrica, const Expresion *e) {
    Motor *motor = fabrica->crea(*e);
    std::vector<double> xs(kPuntos);
    std::vector<double> ys(kPuntos);
    for (std::size_t i = 0; i < kPuntos; ++i) {
        xs[i] = valor_x(static_cast<int>(i)) + 1e-3 * static_cast<double>(i);
    }
    for (auto _ : estado) {
        motor->evalua_muchos(xs.data(), ys.data(), kPuntos);
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(static_cast<int64_t>(estado.iterations() * kPuntos));
    delete motor;
}

// Each thread builds its own tree and evaluates it over its own large array.
void mide_hilos(benchmark::State &estado, const Expresion *e) {
    arbol *raiz = function_create(e->texto);
    std::vector<double> xs(kPuntosHilo);
    std::vector<double> ys(kPuntosHilo);
    for (std::size_t i = 0; i < kPuntosHilo; ++i) {
        xs[i] = -5.0 + 10.0 * static_cast<double>(i) / kPuntosHilo;
    }
    for (auto _ : estado) {
        function_calculate_many(xs.data(), ys.data(), kPuntosHilo, raiz);
        benchmark::DoNotOptimize(ys.data());
        benchmark::ClobberMemory();
    }
    estado.SetItemsProcessed(static_cast<int64_t>(estado.iterations() * kPuntosHilo));
    function_destroy(raiz);
}

void mide_construccion(benchmark::State &estado, const Fabrica *fabrica, const Expresion *e) {
    for (auto _ : estado) {
        Motor *motor = fabrica->crea(*e);
        benchmark::DoNotOptimize(motor);
        delete motor;
    }
}

// The run of a new program that makes its machine code: a program's first
// runs are interpreted, and one of them makes the code. Each of its first
// 300 runs is timed alone, and the slowest is that one: what making the
// code costs, once, on top of the translation that build/ measures.
void mide_generacion(benchmark::State &estado, const Expresion *e) {
    arbol *raiz = function_create(e->texto);
    for (auto _ : estado) {
        funcion_programa *programa = function_compile(raiz);
        double lenta = 0;
        for (int i = 0; i < 300; ++i) {
            const auto antes = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(function_run(0.5 + i, programa));
            const std::chrono::duration<double> t = std::chrono::steady_clock::now() - antes;
            lenta = std::max(lenta, t.count());
        }
        estado.SetIterationTime(lenta);
        function_release(programa);
    }
    function_destroy(raiz);
}

// Reading a text into its tree, and releasing it: without a table of
// names (function_parse), and with a host's table of 30 names: the module's
// extra 19 and 11 constants (function_parse_with). A table is searched at
// each name of the text, the language's own names included.
struct TablaDeNombres {
    funcion_nombres *nombres = function_names_create();
    TablaDeNombres() {
        function_names_math(nombres);
        const char *const constantes[] = {"g",   "k_B",  "mu0", "c0",    "h", "R",
                                          "N_A", "eps0", "G",   "sigma", "a0"};
        for (const char *nombre : constantes) {
            function_names_constant(nombres, nombre, 1.5);
        }
    }
    ~TablaDeNombres() { function_names_destroy(nombres); }
};

void mide_lectura(benchmark::State &estado, const char *texto, bool con_tabla) {
    static const TablaDeNombres tabla;
    const std::size_t largo = std::strlen(texto);
    for (auto _ : estado) {
        arbol *raiz = con_tabla ? function_parse_with(texto, largo, tabla.nombres, nullptr)
                                : function_parse(texto, largo, nullptr);
        benchmark::DoNotOptimize(raiz);
        function_destroy(raiz);
    }
}

// A text of the table's names, for the row that reads them.
const char *const kTextoConNombres = "g*asin(x/c0)+pi*floor(x)-k_B*erf(x)^2/(mu0+log2(x+e))";

// What lies between the points: one enclosure over [x, x + 1e-3] against
// one value at x (the same tree, the same x), building the derivative's
// tree, and every root on [-10, 10].
void mide_punto(benchmark::State &estado, const Expresion *e) {
    arbol *raiz = function_create(e->texto);
    int i = 0;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(function_calculate(valor_x(i), raiz));
        i = (i + 1) & (kValores - 1);
    }
    function_destroy(raiz);
}

void mide_intervalo(benchmark::State &estado, const Expresion *e) {
    arbol *raiz = function_create(e->texto);
    int i = 0;
    funcion_interval r{};
    for (auto _ : estado) {
        const double x = valor_x(i);
        function_calculate_interval(x, x + 1e-3, raiz, &r);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kValores - 1);
    }
    function_destroy(raiz);
}

void mide_derivada(benchmark::State &estado, const Expresion *e) {
    arbol *raiz = function_create(e->texto);
    for (auto _ : estado) {
        arbol *derivada = function_derivative(raiz, nullptr);
        benchmark::DoNotOptimize(derivada);
        function_destroy(derivada);
    }
    function_destroy(raiz);
}

// The tighter enclosure over the same [x, x + 1e-3], given the derivative.
void mide_intervalo_ajustado(benchmark::State &estado, const Expresion *e) {
    arbol *raiz = function_create(e->texto);
    arbol *derivada = function_derivative(raiz, nullptr);
    int i = 0;
    funcion_interval r{};
    for (auto _ : estado) {
        const double x = valor_x(i);
        function_calculate_interval_tight(x, x + 1e-3, raiz, derivada, &r);
        benchmark::DoNotOptimize(r);
        i = (i + 1) & (kValores - 1);
    }
    function_destroy(derivada);
    function_destroy(raiz);
}

// The seconds of one point value of the tree, measured here, in the same
// run: the unit of the counters "points" below, which then hold across
// machines.
double segundos_por_punto(const arbol *raiz) {
    constexpr int kMuestras = 1 << 16;
    double suma = 0;
    const auto desde = std::chrono::steady_clock::now();
    for (int i = 0; i < kMuestras; ++i) {
        suma += function_calculate(valor_x(i & (kValores - 1)), raiz);
    }
    benchmark::DoNotOptimize(suma);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count() /
           kMuestras;
}

// A call's cost in point values of the same tree: the wall time of the
// iterations over that of a point.
void en_puntos(benchmark::State &estado, const arbol *raiz,
               std::chrono::steady_clock::time_point desde, double por_cada) {
    const double segundos =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
    const auto vueltas = static_cast<double>(estado.iterations());
    estado.counters["points"] = segundos / vueltas / segundos_por_punto(raiz) / por_cada;
}

void mide_raices(benchmark::State &estado, const Expresion *e) {
    arbol *raiz = function_create(e->texto);
    funcion_root raices[64];
    std::size_t n = 0;
    const auto desde = std::chrono::steady_clock::now();
    for (auto _ : estado) {
        function_roots(-10, 10, raiz, raices, 64, &n);
        benchmark::DoNotOptimize(raices);
    }
    // Per root found (per call where none is).
    en_puntos(estado, raiz, desde, n > 0 ? static_cast<double>(n) : 1.0);
    estado.counters["roots"] = static_cast<double>(n);
    function_destroy(raiz);
}

// Both extrema on [-10, 10] at a tolerance of 1e-12.
void mide_extremos(benchmark::State &estado, const Expresion *e) {
    arbol *raiz = function_create(e->texto);
    funcion_extremum menor{};
    funcion_extremum mayor{};
    const auto desde = std::chrono::steady_clock::now();
    for (auto _ : estado) {
        function_extrema(-10, 10, raiz, 1e-12, &menor, &mayor);
        benchmark::DoNotOptimize(menor);
        benchmark::DoNotOptimize(mayor);
    }
    en_puntos(estado, raiz, desde, 1.0);
    estado.counters["width"] = std::max(menor.hi - menor.lo, mayor.hi - mayor.lo);
    function_destroy(raiz);
}

// The rows of evaluation: one point, many points, the vector forms, threads.
void registra_evaluaciones() {
    for (const Fabrica &f : fabricas) {
        if (std::string(f.nombre) == "funcion_1") {
            continue;  // the same one-point path as "funcion"
        }
        for (const Expresion &e : expresiones) {
            benchmark::RegisterBenchmark((std::string("eval/") + f.nombre + "/" + e.id).c_str(),
                                         mide_evaluacion, &f, &e);
        }
    }
    for (const Fabrica &f : fabricas) {
        for (const Expresion &e : expresiones) {
            benchmark::RegisterBenchmark((std::string("many/") + f.nombre + "/" + e.id).c_str(),
                                         mide_muchos, &f, &e);
        }
    }
    // The rows of exp, log and pow: native code, the module and its
    // compiled program over an array (bench/vectores.py runs them with and
    // without FUNCION_NO_VECTOR_MATH, in turns).
    for (const Fabrica &f : fabricas) {
        const std::string nombre = f.nombre;
        if (nombre != "native" && nombre != "funcion" && nombre != "funcion_run") {
            continue;
        }
        for (const Expresion &e : expresiones_vector) {
            benchmark::RegisterBenchmark(("many/" + nombre + "/" + e.id).c_str(), mide_muchos, &f,
                                         &e);
        }
    }
    for (const Expresion &e : expresiones) {
        benchmark::RegisterBenchmark((std::string("threads/funcion/") + e.id).c_str(), mide_hilos,
                                     &e)
            ->Threads(1)
            ->Threads(2)
            ->UseRealTime();
    }
}

// The rows of building, reading and what lies between the points.
void registra_construcciones_y_analisis() {
    for (const Fabrica &f : fabricas) {
        if (std::string(f.nombre) == "native" || std::string(f.nombre) == "funcion_1") {
            continue;
        }
        for (const Expresion &e : expresiones) {
            benchmark::RegisterBenchmark((std::string("build/") + f.nombre + "/" + e.id).c_str(),
                                         mide_construccion, &f, &e);
        }
    }
    for (const Expresion &e : expresiones) {
        benchmark::RegisterBenchmark((std::string("build/funcion_run_code/") + e.id).c_str(),
                                     mide_generacion, &e)
            ->UseManualTime();
    }
    for (const Expresion &e : expresiones) {
        benchmark::RegisterBenchmark((std::string("parse/funcion/") + e.id).c_str(), mide_lectura,
                                     e.texto, false);
        benchmark::RegisterBenchmark((std::string("parse/funcion_names30/") + e.id).c_str(),
                                     mide_lectura, e.texto, true);
    }
    benchmark::RegisterBenchmark("parse/funcion_names30/names", mide_lectura, kTextoConNombres,
                                 true);
    for (const Expresion &e : expresiones) {
        benchmark::RegisterBenchmark((std::string("interval/point/") + e.id).c_str(), mide_punto,
                                     &e);
        benchmark::RegisterBenchmark((std::string("interval/interval/") + e.id).c_str(),
                                     mide_intervalo, &e);
        benchmark::RegisterBenchmark((std::string("interval/tight/") + e.id).c_str(),
                                     mide_intervalo_ajustado, &e);
    }
    for (const Expresion &e : expresiones) {
        benchmark::RegisterBenchmark((std::string("derivative/") + e.id).c_str(), mide_derivada,
                                     &e);
    }
    for (const Expresion &e : expresiones) {
        benchmark::RegisterBenchmark((std::string("roots/") + e.id).c_str(), mide_raices, &e);
    }
    for (const Expresion &e : expresiones) {
        benchmark::RegisterBenchmark((std::string("extrema/") + e.id).c_str(), mide_extremos, &e);
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (!comprueba_motores(expresiones, kExpresiones) ||
        !comprueba_motores(expresiones_vector, kExpresionesVector) || !comprueba_variables()) {
        std::fprintf(stderr, "engines disagree with native code: no timing\n");
        return 1;
    }
    registra_evaluaciones();
    registra_construcciones_y_analisis();
    registra_variables();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
