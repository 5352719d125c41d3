// The machine code generator against the interpreter and the walk, in one
// process: the same bits for random sound texts at every class of x; the
// generator does make code where the build and the system allow it; and a
// compiled program turns to it once it has run often, with the same bits
// on either side of the turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "programa.h"
#include "valores.h"

namespace {

using namespace funcion_interno;

TEST(Generador, MachineCodeEqualsInterpreterAndWalk) {
    std::mt19937_64 azar(31);
    const std::vector<double> xs = valores_x(200, azar);
    int con_codigo = 0;
    int con_operaciones = 0;
    for (int k = 0; k < 300; ++k) {
        const std::string texto =
            k == 0 ? "x^2+3*sin(x)" : expresion_aleatoria(azar, k % 3 == 0 ? 1000 : 70);
        SCOPED_TRACE(texto);
        arbol *raiz = function_create(texto.c_str());
        Programa programa;
        ASSERT_EQ(traduce_arbol(raiz, true, 0, programa), TRADUCIDO);
        CodigoMaquina codigo = genera_codigo(programa);
        con_codigo += codigo.funcion != nullptr ? 1 : 0;
        con_operaciones += programa.cuantas > 0 ? 1 : 0;
        int distintos = 0;
        for (const double x : xs) {
            const double esperado = arbol_calcula(raiz, x);
            distintos += igual(programa_interpreta(programa, x, nullptr), esperado) ? 0 : 1;
            if (codigo.funcion != nullptr) {
                distintos += igual(codigo.funcion(x, nullptr), esperado) ? 0 : 1;
            }
        }
        EXPECT_EQ(distintos, 0);
        libera_codigo(codigo);
        programa_libera(programa);
        function_destroy(raiz);
    }
#if defined(FUNCION_GENERADOR_ESPERADO) && defined(__x86_64__) && defined(__unix__)
    // Every program with an operation gets code (x or a constant alone
    // needs none).
    EXPECT_EQ(con_codigo, con_operaciones);
    EXPECT_GT(con_operaciones, 100);
#else
    EXPECT_EQ(con_codigo, 0);
#endif
}

TEST(Generador, ProgramsRunOftenTurnToMachineCode) {
    std::mt19937_64 azar(5);
    const std::vector<double> xs = valores_x(3000, azar);
    arbol *raiz = function_create("(x+1)*sin(x)-x^3/7");
    funcion_programa *programa = function_compile(raiz);
    ASSERT_NE(programa, nullptr);
    // A handful of runs, as a root finder makes, stay interpreted.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(igual(function_run(xs[i], programa), function_calculate(xs[i], raiz)));
    }
    EXPECT_FALSE(programa_tiene_codigo(programa));
    int distintos = 0;
    for (const double x : xs) {
        distintos += igual(function_run(x, programa), function_calculate(x, raiz)) ? 0 : 1;
    }
    EXPECT_EQ(distintos, 0);
    // FUNCION_NO_JIT switches the generator off as the build option does.
    const char *sin_generador = std::getenv("FUNCION_NO_JIT");
    const bool activo = sin_generador == nullptr || std::string(sin_generador).empty() ||
                        std::string(sin_generador) == "0";
#if defined(FUNCION_GENERADOR_ESPERADO) && defined(__x86_64__) && defined(__unix__)
    EXPECT_EQ(programa_tiene_codigo(programa), activo);
#else
    EXPECT_FALSE(programa_tiene_codigo(programa));
    (void)activo;
#endif
    function_release(programa);
    function_destroy(raiz);
}

// The pages of this process's anonymous mappings (no file, no name such
// as [heap] or [stack]): all of them, and those that may execute.
struct PaginasAnonimas {
    long todas = 0;
    long ejecutables = 0;
};

[[maybe_unused]] PaginasAnonimas paginas_anonimas() {
    const long pagina = sysconf(_SC_PAGESIZE);
    PaginasAnonimas p;
    std::ifstream mapas("/proc/self/maps");
    std::string linea;
    while (std::getline(mapas, linea)) {
        std::istringstream campos(linea);
        std::string rango, permisos, desplazamiento, dispositivo, nodo, nombre;
        campos >> rango >> permisos >> desplazamiento >> dispositivo >> nodo >> nombre;
        if (nodo != "0" || !nombre.empty()) {
            continue;
        }
        const std::size_t guion = rango.find('-');
        const unsigned long inicio = std::stoul(rango.substr(0, guion), nullptr, 16);
        const unsigned long fin = std::stoul(rango.substr(guion + 1), nullptr, 16);
        const long paginas = static_cast<long>((fin - inicio) / static_cast<unsigned long>(pagina));
        p.todas += paginas;
        p.ejecutables += permisos.size() > 2 && permisos[2] == 'x' ? paginas : 0;
    }
    return p;
}

// A thousand programs made, run into machine code and released: the pages
// of released programs go back to the system but for the store's few, and
// none of them stays executable.
TEST(Generador, ReleasedPagesAreNeitherKeptNorExecutable) {
#if defined(FUNCION_GENERADOR_ESPERADO) && defined(__x86_64__) && defined(__unix__)
    arbol *raiz = function_create("(x+1)*sin(x)-x^3/7");
    const auto ciclo = [raiz] {
        funcion_programa *programa = function_compile(raiz);
        for (int i = 0; i < 300; ++i) {
            static_cast<void>(function_run(0.001 * i, programa));
        }
        const bool con_codigo = programa_tiene_codigo(programa);
        function_release(programa);
        return con_codigo;
    };
    if (!ciclo()) {
        GTEST_SKIP() << "no machine code here (FUNCION_NO_JIT, or the system refuses it)";
    }
    const PaginasAnonimas antes = paginas_anonimas();
    int con_codigo = 0;
    for (int i = 0; i < 1000; ++i) {
        con_codigo += ciclo() ? 1 : 0;
    }
    const PaginasAnonimas despues = paginas_anonimas();
    EXPECT_EQ(con_codigo, 1000);
    // The store keeps at most 16 pages; a page kept per program would be 1000.
    EXPECT_LE(despues.todas - antes.todas, 16);
    EXPECT_LE(despues.ejecutables, antes.ejecutables);

    // While a program holds its code, one page more may execute: the count
    // above sees the pages it is about.
    funcion_programa *vivo = function_compile(raiz);
    for (int i = 0; i < 300; ++i) {
        static_cast<void>(function_run(0.001 * i, vivo));
    }
    EXPECT_GT(paginas_anonimas().ejecutables, despues.ejecutables);
    function_release(vivo);
    EXPECT_EQ(paginas_anonimas().ejecutables, despues.ejecutables);
    function_destroy(raiz);
#else
    GTEST_SKIP() << "no machine code generator in this build";
#endif
}

}  // namespace
