// The store of executable pages for compiled programs' machine code: kept
// pages are handed out again, under one lock, and never hold access.
#include "memoria_ejecutable.h"

// The generator's systems only; elsewhere nothing asks for pages.
#ifdef __unix__
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace funcion_interno {

namespace {

// Kept pages, one page each: most programs fit in one. At most 16 (64 KiB
// with 4 KiB pages) stay mapped, inaccessible, for a process that has
// released its programs. A POSIX mutex, initialized as a constant and never
// destroyed, so that a program released while the process ends finds it
// whole, and whose failure to lock throws nothing: the pages then go
// straight to the system, as if none were kept.
constexpr int kMaxGuardadas = 16;
pthread_mutex_t cerrojo = PTHREAD_MUTEX_INITIALIZER;
void *guardadas[kMaxGuardadas];
int cuantas_guardadas = 0;

// Around a fork the lock is taken, so that no other thread holds it
// while the process is copied, and let go on both sides after it: the
// child, whose only thread is the one that forked, finds it free.
void antes_de_fork() { pthread_mutex_lock(&cerrojo); }
void tras_fork() { pthread_mutex_unlock(&cerrojo); }

// The handlers are registered when the module is loaded, before any thread
// of the caller's can make a program: a registration on first use, behind a
// function-local static's guard, could itself be under way in another
// thread at a fork, and the child would wait on that guard for ever.
[[maybe_unused]] const bool registrado = pthread_atfork(antes_de_fork, tras_fork, tras_fork) == 0;

bool cierra() { return pthread_mutex_lock(&cerrojo) == 0; }

// A kept page, or null when none is kept.
void *saca_guardada() {
    void *guardada = nullptr;
    if (cierra()) {
        if (cuantas_guardadas > 0) {
            guardada = guardadas[--cuantas_guardadas];
        }
        pthread_mutex_unlock(&cerrojo);
    }
    return guardada;
}

// Keeps a page; false when the store is full.
bool guarda(void *pagina) {
    bool guardada = false;
    if (cierra()) {
        if (cuantas_guardadas < kMaxGuardadas) {
            guardadas[cuantas_guardadas++] = pagina;
            guardada = true;
        }
        pthread_mutex_unlock(&cerrojo);
    }
    return guardada;
}

}  // namespace

void cierra_almacen() { static_cast<void>(cierra()); }
void abre_almacen() { pthread_mutex_unlock(&cerrojo); }

std::size_t tamano_pagina() {
    static const auto pagina = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return pagina;
}

void *toma_paginas(std::size_t largo) {
    if (largo == tamano_pagina()) {
        void *guardada = saca_guardada();
        if (guardada != nullptr) {
            if (mprotect(guardada, largo, PROT_READ | PROT_WRITE) == 0) {
                return guardada;
            }
            munmap(guardada, largo);
        }
    }
    void *nuevas = mmap(nullptr, largo, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return nuevas != MAP_FAILED ? nuevas : nullptr;
}

bool ejecutables(void *paginas, std::size_t largo) {
    return mprotect(paginas, largo, PROT_READ | PROT_EXEC) == 0;
}

// A page is kept with no access at all, so that code still called after
// its program was released faults, as it would on an unmapped page,
// instead of running whatever program the page holds next.
void devuelve_paginas(void *paginas, std::size_t largo) {
    if (largo == tamano_pagina() && mprotect(paginas, largo, PROT_NONE) == 0 && guarda(paginas)) {
        return;
    }
    munmap(paginas, largo);
}

}  // namespace funcion_interno

#endif
