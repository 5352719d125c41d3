// The compiled program: the tree translated once into the program form,
// kept apart from the tree, and run at one point by machine code where the
// generator made some, by an interpreter otherwise; at many points by the
// block loops. A program is only read once made, so any number of threads
// may run it at once.
#include "programa.h"

#include <cstdlib>
#include <new>

struct funcion_programa {
    funcion_interno::Programa programa;
    funcion_interno::CodigoMaquina codigo;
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

}  // namespace

double programa_interpreta(const Programa &programa, double x) {
    double ranuras[kMaxRanuras];
    const auto valor = [&ranuras, x](const Operando &o) {
        return o.origen == DE_RANURA ? ranuras[o.ranura] : o.origen == DE_X ? x : o.constante;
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
    if (traduce_arbol(handle, true, 0, programa->programa) != TRADUCIDO) {
        delete programa;
        return nullptr;
    }
    if (programa->programa.cuantas > 0 && generador_activo()) {
        programa->codigo = genera_codigo(programa->programa);
    }
    return programa;
}

double function_run(double x, const funcion_programa *program) {
    if (program->codigo.funcion != nullptr) {
        return program->codigo.funcion(x);
    }
    return funcion_interno::programa_interpreta(program->programa, x);
}

void function_run_many(const double *xs, double *ys, size_t n, const funcion_programa *program) {
    using namespace funcion_interno;
    // Few points, or no memory for the blocks: one point at a time.
    if (n < kMinPuntos || !programa_ejecuta_bloques(program->programa, xs, ys, n)) {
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
