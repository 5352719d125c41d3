// A process that forks while other threads make and release compiled
// programs: every child makes its own program, machine code included, and
// finishes. Without the page store's fork handlers a child could inherit
// the store's lock held by a thread that does not exist in it, and wait
// for ever.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "funcion.h"
#include "memoria_ejecutable.h"

namespace {

// ThreadSanitizer counts, in a child, the threads its parent had and the
// child never joins, and ends the child with its own status: what these
// tests check is out of its reach.
#if defined(__SANITIZE_THREAD__)
constexpr bool kConThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kConThreadSanitizer = true;
#else
constexpr bool kConThreadSanitizer = false;
#endif
#else
constexpr bool kConThreadSanitizer = false;
#endif

// Makes a program of `texto`, runs it past the run that makes its machine
// code, and says whether every value is the walk's.
bool programa_exacto(const char *texto) {
    funcion_arbol *arbol = function_create(texto);
    funcion_programa *programa = function_compile(arbol);
    bool exacto = programa != nullptr;
    for (int i = 0; exacto && i < 300; ++i) {
        const double x = 0.01 * i;
        const double a = function_run(x, programa);
        const double b = function_calculate(x, arbol);
        exacto = std::memcmp(&a, &b, sizeof a) == 0;
    }
    function_release(programa);
    function_destroy(arbol);
    return exacto;
}

// The child of a fork made while another thread holds the page store's
// lock: the fork waits for the lock, and the child finds it free.
TEST(Bifurca, AForkWhileAnotherThreadHoldsTheStoreLeavesTheChildAStoreOfItsOwn) {
    if (kConThreadSanitizer) {
        GTEST_SKIP()
            << "a child under ThreadSanitizer ends with its report of the parent's threads";
    }
    std::atomic<bool> cerrado{false};
    std::thread dueno([&cerrado] {
        funcion_interno::cierra_almacen();
        cerrado = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        funcion_interno::abre_almacen();
    });
    while (!cerrado.load()) {
        std::this_thread::yield();
    }
    const pid_t hijo = fork();
    if (hijo == 0) {
        alarm(10);
        _exit(programa_exacto("x*x-2") ? 0 : 1);
    }
    dueno.join();
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado)) << "the child ended by signal " << WTERMSIG(estado);
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}

TEST(Bifurca, ChildrenMakeTheirOwnProgramsWhileThreadsMakeAndReleaseOthers) {
    if (kConThreadSanitizer) {
        GTEST_SKIP()
            << "a child under ThreadSanitizer ends with its report of the parent's threads";
    }
    std::atomic<bool> parar{false};
    std::atomic<bool> fallo{false};
    std::vector<std::thread> hilos;
    for (int h = 0; h < 2; ++h) {
        hilos.emplace_back([&parar, &fallo] {
            while (!parar.load()) {
                if (!programa_exacto("sin(x)*x+sqrt(x)/(1+x^2)")) {
                    fallo = true;
                }
            }
        });
    }
    // Forks at random moments of the other threads' work; the first child
    // that fails ends the loop.
    for (int i = 0; i < 100; ++i) {
        const pid_t hijo = fork();
        if (hijo == 0) {
            // A child that hangs is ended by the alarm, and the parent sees it.
            alarm(10);
            _exit(programa_exacto("exp(-x)*cos(3*x)-x") ? 0 : 1);
        }
        int estado = 0;
        const bool bien = hijo > 0 && waitpid(hijo, &estado, 0) == hijo && WIFEXITED(estado) &&
                          WEXITSTATUS(estado) == 0;
        if (!bien) {
            ADD_FAILURE() << "child " << i << ": "
                          << (WIFSIGNALED(estado) ? "ended by signal " : "status ")
                          << (WIFSIGNALED(estado) ? WTERMSIG(estado) : WEXITSTATUS(estado));
            break;
        }
    }
    parar = true;
    for (std::thread &hilo : hilos) {
        hilo.join();
    }
    EXPECT_FALSE(fallo.load());
}

}  // namespace
