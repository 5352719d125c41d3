// The deepest trees that a text of the longest length makes, and a thread
// with a small stack to evaluate them on: the walks recurse as deep as the
// tree, and must fit in the stack of an ordinary worker thread.
#ifndef FUNCION_TESTS_PROFUNDOS_H
#define FUNCION_TESTS_PROFUNDOS_H

#include <pthread.h>

#include <cstddef>
#include <string>
#include <vector>

inline std::vector<std::string> textos_profundos() {
    const auto repite = [](const std::string &pieza, std::size_t veces) {
        std::string texto;
        for (std::size_t i = 0; i < veces; ++i) {
            texto += pieza;
        }
        return texto;
    };
    return {
        repite("(", 511) + "x" + repite(")", 511),
        repite("x+", 511) + "x",
        repite("x^", 511) + "x",
        repite("-(", 340) + "x" + repite(")", 340),
        repite("sin(", 204) + "x" + repite(")", 204),
        repite("x-(", 255) + "x" + repite(")", 255),
        repite("(x+1)*(", 126) + "x" + repite(")", 126),
        repite("1+(", 255) + "x" + repite(")", 255),
        repite("2*", 340) + "x",
    };
}

// 64 KiB; the sanitizers' builds make every frame several times larger,
// so there the stack is larger too.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kPila = 1024 * 1024;
#else
constexpr std::size_t kPila = 64 * 1024;
#endif

// Runs `funcion(argumento)` on a thread with a stack of kPila bytes and
// waits for it; false when the thread could not be made.
inline bool en_pila_pequena(void *(*funcion)(void *), void *argumento) {
    pthread_attr_t atributos;
    pthread_attr_init(&atributos);
    bool hecho = pthread_attr_setstacksize(&atributos, kPila) == 0;
    pthread_t id;
    hecho = hecho && pthread_create(&id, &atributos, funcion, argumento) == 0;
    if (hecho) {
        pthread_join(id, nullptr);
    }
    pthread_attr_destroy(&atributos);
    return hecho;
}

#endif
