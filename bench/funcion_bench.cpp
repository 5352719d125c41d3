// Evaluation and build times of the module against native code and the
// expression libraries found at build time. Every engine is first checked
// against native at several x; a mismatch stops the run before any timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "funcion.h"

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

using std::cos;
using std::cosh;
using std::exp;
using std::fabs;
using std::log;
using std::log10;
using std::pow;
using std::sin;
using std::sinh;
using std::sqrt;
using std::tanh;

struct Expresion {
    const char *id;
    const char *texto;     // the module, muparser and fparser read the same text
    const char *matheval;  // libmatheval has no log10: log(y)/log(10) stands for it
    double (*nativa)(double);
};

const Expresion expresiones[] = {
    {"e01", "x^2+3*x-1", nullptr, [](double x) { return pow(x, 2) + 3 * x - 1; }},
    {"e02", "2*sin(x)+cos(x)/3", nullptr, [](double x) { return 2 * sin(x) + cos(x) / 3; }},
    {"e03", "sqrt(abs(x-2))*exp(-x)", nullptr,
     [](double x) { return sqrt(fabs(x - 2)) * exp(-x); }},
    {"e04", "(x+1)*(x-1)/(x*x+1)", nullptr,
     [](double x) { return (x + 1) * (x - 1) / (x * x + 1); }},
    {"e05", "log(x+1)+log10(x+2)", "log(x+1)+log(x+2)/log(10)",
     [](double x) { return log(x + 1) + log10(x + 2); }},
    {"e06", "sin(x)^2+cos(x)^2", nullptr, [](double x) { return pow(sin(x), 2) + pow(cos(x), 2); }},
    {"e07", "tanh(x)*sinh(x)-cosh(x)", nullptr,
     [](double x) { return tanh(x) * sinh(x) - cosh(x); }},
    {"e08", "((((x+1)*2-3)/4+5)*6-7)", nullptr,
     [](double x) { return ((((x + 1) * 2 - 3) / 4 + 5) * 6 - 7); }},
    {"e09",
     "(x^3-2*x^2+sqrt(abs(x-1)))/(1+exp(-x/2))-log(x+3)*(-x)+sin(2*x+1)*cos(x)/(cosh(x/3)+2)",
     nullptr,
     [](double x) {
         return (pow(x, 3) - 2 * pow(x, 2) + sqrt(fabs(x - 1))) / (1 + exp(-x / 2)) -
                log(x + 3) * (-x) + sin(2 * x + 1) * cos(x) / (cosh(x / 3) + 2);
     }},
    {"e10", "2*3+4*5-6/7+x*(1+2*3)", nullptr,
     [](double x) { return 2 * 3 + 4 * 5 - 6.0 / 7 + x * (1 + 2 * 3); }},
};

// The values of x that the evaluations cycle through, so that nothing can
// be hoisted out of the loop.
constexpr int kValores = 16;
double valor_x(int i) { return 0.25 + 0.2 * (i % kValores); }

// One engine's compiled form of one expression: evaluate at x, and build
// and release a fresh one.
struct Motor {
    virtual ~Motor() = default;
    virtual double evalua(double x) = 0;
};

struct Nativo : Motor {
    double (*f)(double);
    explicit Nativo(double (*funcion)(double)) : f(funcion) {}
    double evalua(double x) override { return f(x); }
};

struct Funcion : Motor {
    arbol *raiz;
    explicit Funcion(const char *texto) : raiz(function_create(texto)) {}
    ~Funcion() override { function_destroy(raiz); }
    Funcion(const Funcion &) = delete;
    Funcion &operator=(const Funcion &) = delete;
    double evalua(double x) override { return function_calculate(x, raiz); }
};

#ifdef FUNCION_BENCH_MUPARSER
struct MuParser : Motor {
    mu::Parser parser;
    double x = 0;
    explicit MuParser(const char *texto) {
        parser.DefineVar("x", &x);
        parser.SetExpr(texto);
        parser.Eval();  // muparser compiles on the first evaluation
    }
    double evalua(double valor) override {
        x = valor;
        return parser.Eval();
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
    {"native", [](const Expresion &e) -> Motor * { return new Nativo(e.nativa); }},
    {"funcion", [](const Expresion &e) -> Motor * { return new Funcion(e.texto); }},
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

// Every engine against native: bit for bit for the module (it calls the
// same routines in the same order), within 1e-12 relative for the others.
bool comprueba_motores() {
    bool bien = true;
    for (const Expresion &e : expresiones) {
        for (const Fabrica &f : fabricas) {
            Motor *motor = f.crea(e);
            for (int i = 0; i < kValores; ++i) {
                const double x = valor_x(i);
                const double esperado = e.nativa(x);
                const double obtenido = motor->evalua(x);
                const bool exacto = std::string(f.nombre) == "funcion";
                const bool igual = exacto ? obtenido == esperado
                                          : std::fabs(obtenido - esperado) <=
                                                1e-12 * std::fmax(1.0, std::fabs(esperado));
                if (!igual) {
                    std::fprintf(stderr, "%s gives %.17g for %s at x=%g; native gives %.17g\n",
                                 f.nombre, obtenido, e.id, x, esperado);
                    bien = false;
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

void mide_construccion(benchmark::State &estado, const Fabrica *fabrica, const Expresion *e) {
    for (auto _ : estado) {
        Motor *motor = fabrica->crea(*e);
        benchmark::DoNotOptimize(motor);
        delete motor;
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (!comprueba_motores()) {
        std::fprintf(stderr, "engines disagree with native code: no timing\n");
        return 1;
    }
    for (const Fabrica &f : fabricas) {
        for (const Expresion &e : expresiones) {
            benchmark::RegisterBenchmark((std::string("eval/") + f.nombre + "/" + e.id).c_str(),
                                         mide_evaluacion, &f, &e);
        }
    }
    for (const Fabrica &f : fabricas) {
        if (std::string(f.nombre) == "native") {
            continue;
        }
        for (const Expresion &e : expresiones) {
            benchmark::RegisterBenchmark((std::string("build/") + f.nombre + "/" + e.id).c_str(),
                                         mide_construccion, &f, &e);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
