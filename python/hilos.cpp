// The points of one call shared out among threads with the GIL released,
// a block at a time, and Ctrl-C looked for on the main thread. The threads
// are kept between calls.
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "extension.h"

namespace funcion_python {

namespace {

// Points evaluated per call of the module: the unit that the
// threads share out, and the step at which Ctrl-C is looked for.
constexpr std::size_t kBloque = std::size_t{1} << 15;

// With threads=None, one thread more per this many points, up to the cores.
constexpr std::size_t kPuntosPorHilo = std::size_t{1} << 17;

// How often the calling thread takes the GIL back to run pending signal
// handlers (Ctrl-C) during a long evaluation.
constexpr auto kVigilancia = std::chrono::milliseconds(50);

// The points shared out among threads, a block at a time.
struct Reparto {
    Trabajo trabajo;
    void *contexto;
    std::size_t n;
    std::atomic<std::size_t> siguiente{0};
    std::atomic<bool> parar{false};

    // Evaluates the next block; false when none is left, or on a stop.
    bool un_bloque() {
        if (parar.load(std::memory_order_relaxed)) {
            return false;
        }
        const std::size_t inicio = siguiente.fetch_add(kBloque, std::memory_order_relaxed);
        if (inicio >= n) {
            return false;
        }
        const std::size_t cuantos = std::min(kBloque, n - inicio);
        trabajo(contexto, inicio, cuantos);
        return true;
    }
};

void trabaja(Reparto *reparto) {
    while (reparto->un_bloque()) {
    }
}

// Threads kept between calls, each waiting for a share of the next call's
// blocks: starting a thread costs tens of microseconds, as much as a few
// tens of thousands of points. One call at a time uses them (another that
// finds them busy starts threads of its own); they are never stopped, there
// are never more of them than cores but one, and a forked child, which has
// none of them, starts a pool of its own.
class Reserva {
  public:
    // Has up to `ayudantes` threads of the pool take blocks of `reparto`
    // besides the caller; false where the pool is in use by another call.
    bool empieza(Reparto *reparto, std::size_t ayudantes) {
        if (!uso_.try_lock()) {
            return false;
        }
        std::lock_guard<std::mutex> cerrojo(estado_);
        try {
            // A new thread has seen every call before this one.
            while (hilos_ < ayudantes) {
                std::thread(&Reserva::espera, this, generacion_).detach();
                ++hilos_;
            }
        } catch (...) {
            // Fewer threads than asked: those there are take part.
        }
        actual_ = reparto;
        quieren_ = std::min(ayudantes, hilos_);
        ++generacion_;
        hay_trabajo_.notify_all();
        return true;
    }

    // After the caller's own loop: no thread joins the call any more, and
    // this returns once those that joined it have left it.
    void termina() {
        {
            std::unique_lock<std::mutex> cerrojo(estado_);
            quieren_ = 0;
            hecho_.wait(cerrojo, [this] { return activos_ == 0; });
            actual_ = nullptr;
        }
        uso_.unlock();
    }

  private:
    void espera(std::uint64_t vista) {
        std::unique_lock<std::mutex> cerrojo(estado_);
        for (;;) {
            hay_trabajo_.wait(cerrojo, [&] { return generacion_ != vista && quieren_ > 0; });
            vista = generacion_;
            --quieren_;
            ++activos_;
            Reparto *reparto = actual_;
            cerrojo.unlock();
            trabaja(reparto);
            cerrojo.lock();
            if (--activos_ == 0) {
                hecho_.notify_all();
            }
        }
    }

    std::mutex uso_;     // held by the call that uses the pool
    std::mutex estado_;  // guards what follows
    std::condition_variable hay_trabajo_;
    std::condition_variable hecho_;
    Reparto *actual_ = nullptr;
    std::size_t hilos_ = 0;
    std::size_t quieren_ = 0;
    std::size_t activos_ = 0;
    std::uint64_t generacion_ = 0;
};

std::atomic<Reserva *> reserva{nullptr};

void tras_fork_en_hijo() { reserva.store(nullptr, std::memory_order_relaxed); }

// The pool of this process, made at first use and never destroyed (its
// threads wait on it until the process ends).
Reserva &la_reserva() {
    static std::once_flag vigilado;
    std::call_once(vigilado, [] { pthread_atfork(nullptr, nullptr, tras_fork_en_hijo); });
    Reserva *actual = reserva.load(std::memory_order_acquire);
    if (actual == nullptr) {
        static std::mutex creacion;
        std::lock_guard<std::mutex> cerrojo(creacion);
        actual = reserva.load(std::memory_order_acquire);
        if (actual == nullptr) {
            actual = new Reserva;
            reserva.store(actual, std::memory_order_release);
        }
    }
    return *actual;
}

std::size_t nucleos() {
    cpu_set_t conjunto;
    if (sched_getaffinity(0, sizeof conjunto, &conjunto) == 0) {
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&conjunto)));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

}  // namespace

namespace {

// The points of one array, for evalua.
struct Contiguos {
    const funcion_arbol *arbol;
    const double *xs;
    double *ys;
};

void evalua_contiguos(void *contexto, std::size_t inicio, std::size_t cuantos) {
    const auto *c = static_cast<const Contiguos *>(contexto);
    function_calculate_many(c->xs + inicio, c->ys + inicio, cuantos, c->arbol);
}

}  // namespace

bool evalua(const funcion_arbol *arbol, const double *xs, double *ys, std::size_t n,
            std::size_t hilos) {
    Contiguos contiguos{arbol, xs, ys};
    return reparte(evalua_contiguos, &contiguos, n, hilos);
}

bool reparte(Trabajo trabajo, void *contexto, std::size_t n, std::size_t hilos) {
    if (n <= kBloque) {
        // One block: no thread to start, no signal to wait for.
        PyThreadState *estado = PyEval_SaveThread();
        trabajo(contexto, 0, n);
        std::feclearexcept(FE_ALL_EXCEPT);
        PyEval_RestoreThread(estado);
        return true;
    }
    Reparto reparto;
    reparto.trabajo = trabajo;
    reparto.contexto = contexto;
    reparto.n = n;
    hilos = std::min(hilos, (n + kBloque - 1) / kBloque);
    const bool vigila = PyThread_get_thread_ident() == hilo_principal;
    bool interrumpido = false;

    PyThreadState *estado = PyEval_SaveThread();
    Reserva *reserva_en_uso = nullptr;
    std::vector<std::thread> otros;
    if (hilos > 1) {
        // The pool holds at most a thread for each core but the caller's;
        // threads asked beyond the cores start for this call alone.
        std::size_t propios = hilos - 1;
        const std::size_t en_reserva = std::min(propios, std::max<std::size_t>(1, nucleos() - 1));
        Reserva &reserva_comun = la_reserva();
        if (reserva_comun.empieza(&reparto, en_reserva)) {
            reserva_en_uso = &reserva_comun;
            propios -= en_reserva;
        }
        try {
            for (std::size_t i = 0; i < propios; ++i) {
                otros.emplace_back(trabaja, &reparto);
            }
        } catch (...) {
            // Fewer threads than asked: the ones that started do all the work.
        }
    }
    auto ultima = std::chrono::steady_clock::now();
    while (reparto.un_bloque()) {
        if (!vigila) {
            continue;
        }
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora - ultima < kVigilancia) {
            continue;
        }
        ultima = ahora;
        PyEval_RestoreThread(estado);
        interrumpido = PyErr_CheckSignals() < 0;
        estado = PyEval_SaveThread();
        if (interrumpido) {
            reparto.parar.store(true, std::memory_order_relaxed);
            break;
        }
    }
    if (reserva_en_uso != nullptr) {
        reserva_en_uso->termina();
    }
    for (std::thread &hilo : otros) {
        hilo.join();
    }
    // The exception flags of the points are no concern of NumPy's checks.
    std::feclearexcept(FE_ALL_EXCEPT);
    PyEval_RestoreThread(estado);
    return !interrumpido;
}

bool lee_hilos(PyObject *objeto, std::size_t n, std::size_t &hilos) {
    if (objeto == nullptr) {
        // The cores are asked only where more than one thread may be used.
        hilos = n < 2 * kPuntosPorHilo ? 1 : std::min(nucleos(), n / kPuntosPorHilo);
        hilos = std::max<std::size_t>(1, hilos);
        return true;
    }
    if (PyBool_Check(objeto) || !PyIndex_Check(objeto)) {
        error_de_tipo(PyExc_TypeError, "threads must be an int or None, not ", objeto);
        return false;
    }
    const Py_ssize_t valor = PyNumber_AsSsize_t(objeto, PyExc_OverflowError);
    if (valor == -1 && PyErr_Occurred()) {
        return false;
    }
    if (valor < 1) {
        PyErr_Format(PyExc_ValueError, "threads must be at least 1, not %zd", valor);
        return false;
    }
    hilos = static_cast<std::size_t>(valor);
    return true;
}

}  // namespace funcion_python
