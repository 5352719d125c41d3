#include "paginas.h"

// The generator's systems only; elsewhere nothing asks for pages.
#ifdef __unix__
#include <sys/mman.h>
#include <unistd.h>

#include <mutex>

namespace funcion_interno {

namespace {

// Kept pages, one page each: most programs fit in one. At most 16 (64 KiB
// with 4 KiB pages) stay mapped for a process that has released its
// programs. Initialized as constants and never destroyed, so that a
// program released while the process ends finds them whole.
constexpr int kMaxGuardadas = 16;
std::mutex cerrojo;
void *guardadas[kMaxGuardadas];
int cuantas_guardadas = 0;

}  // namespace

std::size_t tamano_pagina() {
    static const auto pagina = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return pagina;
}

void *toma_paginas(std::size_t largo) {
    if (largo == tamano_pagina()) {
        void *guardada = nullptr;
        {
            const std::lock_guard<std::mutex> cerrado(cerrojo);
            if (cuantas_guardadas > 0) {
                guardada = guardadas[--cuantas_guardadas];
            }
        }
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

void devuelve_paginas(void *paginas, std::size_t largo) {
    if (largo == tamano_pagina()) {
        const std::lock_guard<std::mutex> cerrado(cerrojo);
        if (cuantas_guardadas < kMaxGuardadas) {
            guardadas[cuantas_guardadas++] = paginas;
            return;
        }
    }
    munmap(paginas, largo);
}

}  // namespace funcion_interno

#endif
