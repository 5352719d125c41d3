// The compiled program: the tree translated once into the program form,
// kept apart from the tree, and run at one point by an interpreter at
// first, then by machine code once it has run often enough to repay
// making it; at many points by the block loops.
//
// Making machine code costs system calls for its pages, several
// microseconds, where translating the tree costs well under one and an
// interpreted run some nanoseconds more than a run of machine code. So a
// program run a few times (a root finder's dozen steps) never pays for
// pages, and one run for long pays for them once, early.
//
// Any number of threads may run a program at once. The one run that
// counts down the last interpreted run makes the code, and publishes it
// once made; runs on other threads meanwhile go on interpreting.
#include "programa.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "variables.h"

struct funcion_programa {
    funcion_interno::Programa programa;
    // Interpreted runs left before the machine code is made; zero or less
    // once it is made, being made, or never to be (the generator off,
    // nothing to compute). Runs racing past zero take it below.
    mutable std::atomic<int> por_interpretar{0};
    // The code, written by the run that makes it and read afterwards only
    // by function_release, which has the program to itself.
    mutable funcion_interno::CodigoMaquina codigo{nullptr, nullptr, 0};
    // Its entry, published with release once the code is in place.
    mutable std::atomic<funcion_interno::FuncionMaquina> maquina{nullptr};
};

namespace funcion_interno {

namespace {

// The generator is off when FUNCION_NO_JIT holds anything but "" or "0".
// Read once: the environment is not expected to change under a running
// program, and reading it on every compile would cost more than the rest.
bool generador_activo() {
    static const bool activo = [] {
        const char *valor = std::getenv("FUNCION_NO_JIT");
        return valor == nullptr || valor[0] == '\0' || (valor[0] == '0' && valor[1] == '\0');
    }();
    return activo;
}

// The most nodes that a program is made of; the walks index them with int.
constexpr int kMaxNodosPrograma = INT32_MAX / 2;

// At about 10 ns saved a run, 256 runs repay the few microseconds that
// the code costs here.
constexpr int kEjecucionesInterpretadas = 256;

// Counts one interpreted run; the run that takes the last one makes the
// machine code. Where the system refuses the pages, the program stays
// interpreted and nothing is tried again.
__attribute__((noinline)) void cuenta_ejecucion(const funcion_programa &programa) {
    if (programa.por_interpretar.fetch_sub(1, std::memory_order_relaxed) == 1) {
        programa.codigo = genera_codigo(programa.programa);
        if (programa.codigo.funcion != nullptr) {
            programa.maquina.store(programa.codigo.funcion, std::memory_order_release);
        }
    }
}

}  // namespace

bool programa_tiene_codigo(const funcion_programa *programa) {
    return programa->maquina.load(std::memory_order_acquire) != nullptr;
}

double programa_interpreta(const Programa &programa, double x, const double *valores) {
    double ranuras[kMaxRanuras];
    const auto valor = [&ranuras, x, valores](const Operando &o) {
        switch (o.origen) {
            case DE_RANURA:
                return ranuras[o.ranura];
            case DE_X:
                return x;
            case DE_VARIABLE:
                return valores != nullptr ? valores[o.variable] : NAN;
            case CONSTANTE:
                break;
        }
        return o.constante;
    };
    for (int k = 0; k < programa.cuantas; ++k) {
        const Instruccion &in = programa.instrucciones[k];
        const double b = valor(in.b);
        double v = 0.0;
        switch (in.codigo) {
            case BINARIA: {
                const double a = valor(in.a);
                v = con_operacion(in.operacion,
                                  [a, b](auto o) { return opera<decltype(o)::value>(a, b); });
                break;
            }
            case OPUESTO:
                v = opuesto(b);
                break;
            case RAIZ:
                v = __builtin_sqrt(b);
                break;
            case ABSOLUTO:
                v = __builtin_fabs(b);
                break;
            case RUTINA:
                v = in.rutina(b);
                break;
            case VARIAS: {
                const double args[3] = {valor(in.a), b, valor(in.c)};
                v = llama(in.rutina, in.aridad, args);
                break;
            }
        }
        ranuras[in.destino] = v;
    }
    return valor(programa.resultado);
}

}  // namespace funcion_interno

extern "C" {

funcion_programa *function_compile(const arbol *handle) {
    using namespace funcion_interno;
    if (handle == nullptr) {
        return nullptr;
    }
    auto *programa = new (std::nothrow) funcion_programa();
    if (programa == nullptr) {
        return nullptr;
    }
    // The node limit also stops the count early on a caller's tree whose
    // nodes are shared, which the walks would visit exponentially often.
    // Every variable is read at each run, from the values given with it.
    Entradas entradas;
    entradas.todas_varian = true;
    if (const PtrAnexo variables = anexo_de(handle)) {
        entradas.variables = variables->nombres.size();
    }
    if (traduce_arbol(handle, true, kMaxNodosPrograma, programa->programa, entradas) != TRADUCIDO) {
        delete programa;
        return nullptr;
    }
    if (programa->programa.cuantas > 0 && generador_activo()) {
        programa->por_interpretar.store(kEjecucionesInterpretadas, std::memory_order_relaxed);
    }
    return programa;
}

double function_run_with(double x, const double *values, const funcion_programa *program) {
    using namespace funcion_interno;
    if (program == nullptr) {
        return NAN;
    }
    // Without values the variables read as NaN, which the interpreter gives;
    // the machine code reads them through the pointer.
    if (values == nullptr && program->programa.lee_variables) {
        return programa_interpreta(program->programa, x, nullptr);
    }
    const FuncionMaquina maquina = program->maquina.load(std::memory_order_acquire);
    if (maquina != nullptr) {
        return maquina(x, values);
    }
    // Past the count, a load alone: no run writes the count again.
    if (program->por_interpretar.load(std::memory_order_relaxed) > 0) {
        cuenta_ejecucion(*program);
    }
    return programa_interpreta(program->programa, x, values);
}

double function_run(double x, const funcion_programa *program) {
    return function_run_with(x, nullptr, program);
}

void function_run_many(const double *xs, double *ys, size_t n, const funcion_programa *program) {
    using namespace funcion_interno;
    // Few points, a program that reads variables (here each NaN), or no
    // memory for the blocks: one point at a time.
    if (n < kMinPuntos || program->programa.lee_variables ||
        !programa_ejecuta_bloques(program->programa, &xs, nullptr, ys, n)) {
        for (std::size_t i = 0; i < n; ++i) {
            ys[i] = function_run(xs[i], program);
        }
    }
}

void function_release(funcion_programa *program) {
    if (program == nullptr) {
        return;
    }
    funcion_interno::libera_codigo(program->codigo);
    funcion_interno::programa_libera(program->programa);
    delete program;
}

}  // extern "C"
