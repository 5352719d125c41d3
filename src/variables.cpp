// The register of trees' variable names, and what reads it alone: the count
// and names of a tree's variables, and the tree with its variables bound to
// numbers. A tree without variables is never registered, so a host that
// declares none never takes the lock.
#include "variables.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "intervalo.h"
#include "nombres.h"
#include "reglas.h"
#include "rutinas.h"

namespace funcion_interno {

namespace {

// Every registered tree by its root, behind one lock: parsing and releasing
// trees with variables write it, asking for their names reads it.
struct Registro {
    std::shared_mutex cerrojo;
    std::unordered_map<const arbol *, PtrAnexo> arboles;
};

// Never destroyed: a tree released during the process's exit still finds it.
Registro &registro() {
    static Registro *const unico = new Registro();
    return *unico;
}

// How many trees are registered: while none is, releasing a tree does not
// take the lock.
std::atomic<std::size_t> registrados{0};

}  // namespace

PtrAnexo anexo_de_tabla(const funcion_nombres *nombres, bool &sin_memoria) {
    sin_memoria = false;
    if (nombres == nullptr) {
        return nullptr;
    }
    try {
        auto anexo = std::make_shared<Anexo>();
        std::vector<std::string_view> vistas(nombres->variables);
        nombres_de_variables(*nombres, vistas.data());
        anexo->nombres.assign(vistas.begin(), vistas.end());
        for (const Entrada &entrada : nombres->entradas) {
            if (entrada.aridad > 1 && fila_rutina(entrada.rutina) == nullptr) {
                anexo->mensajes.emplace_back(
                    entrada.rutina, std::string(entrada.nombre, entrada.largo) + " takes " +
                                        std::to_string(entrada.aridad) + " arguments");
            }
        }
        if (anexo->nombres.empty() && anexo->mensajes.empty()) {
            return nullptr;
        }
        return anexo;
    } catch (const std::bad_alloc &) {
        sin_memoria = true;
        return nullptr;
    }
}

const char *mensaje_de_aridad(funcion_rutina rutina, const Anexo *anexo) {
    if (const FilaRutina *fila = fila_rutina(rutina)) {
        return fila->mensaje_aridad;
    }
    if (anexo != nullptr) {
        for (const auto &[suya, mensaje] : anexo->mensajes) {
            if (suya == rutina) {
                return mensaje.c_str();
            }
        }
    }
    return "Wrong Argument Count";
}

bool registra_anexo(const arbol *raiz, PtrAnexo variables) {
    Registro &r = registro();
    try {
        const std::unique_lock<std::shared_mutex> cerrado(r.cerrojo);
        if (r.arboles.insert_or_assign(raiz, std::move(variables)).second) {
            registrados.fetch_add(1, std::memory_order_relaxed);
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

PtrAnexo anexo_de(const arbol *raiz) {
    if (raiz == nullptr || registrados.load(std::memory_order_relaxed) == 0) {
        return nullptr;
    }
    Registro &r = registro();
    const std::shared_lock<std::shared_mutex> cerrado(r.cerrojo);
    const auto hallado = r.arboles.find(raiz);
    return hallado != r.arboles.end() ? hallado->second : nullptr;
}

void olvida_anexo(const arbol *raiz) {
    if (registrados.load(std::memory_order_relaxed) == 0) {
        return;
    }
    Registro &r = registro();
    const std::unique_lock<std::shared_mutex> cerrado(r.cerrojo);
    if (r.arboles.erase(raiz) > 0) {
        registrados.fetch_sub(1, std::memory_order_relaxed);
    }
}

namespace {

// A copy of the subtree with each host's variable the number of its value
// (NaN past `cuantas`); null when memory runs out, with nothing left.
arbol *copia_ligada(const arbol *nodo, const double *valores, std::size_t cuantas) {
    if (nodo == nullptr) {
        return nullptr;
    }
    arbol *copia = new (std::nothrow) arbol(*nodo);
    if (copia == nullptr) {
        return nullptr;
    }
    copia->izquierdo = nullptr;
    copia->derecho = nullptr;
    if (es_del_anfitrion(nodo)) {
        const std::size_t i = numero_de_variable(nodo);
        copia->tipo = NUMERO;
        copia->variable = 0;
        copia->valor = i < cuantas ? valores[i] : NAN;
    }
    copia->izquierdo = copia_ligada(nodo->izquierdo, valores, cuantas);
    copia->derecho = copia_ligada(nodo->derecho, valores, cuantas);
    if ((nodo->izquierdo != nullptr && copia->izquierdo == nullptr) ||
        (nodo->derecho != nullptr && copia->derecho == nullptr)) {
        function_destroy(copia);
        return nullptr;
    }
    return copia;
}

}  // namespace

}  // namespace funcion_interno

extern "C" {

size_t function_variables(const arbol *handle) {
    const funcion_interno::PtrAnexo variables = funcion_interno::anexo_de(handle);
    return variables != nullptr ? variables->nombres.size() : 0;
}

const char *function_variable_name(const arbol *handle, size_t i) {
    const funcion_interno::PtrAnexo variables = funcion_interno::anexo_de(handle);
    // The names live in the register as long as the tree does.
    return variables != nullptr && i < variables->nombres.size() ? variables->nombres[i].c_str()
                                                                 : nullptr;
}

arbol *function_bind(const arbol *handle, const double *values, int *error) {
    using namespace funcion_interno;
    int motivo = arbol_estado(handle);
    const std::size_t cuantas = function_variables(handle);
    if (motivo == FUNCION_OK && cuantas > 0 && values == nullptr) {
        motivo = FUNCION_FAULTY;
    }
    arbol *ligado = nullptr;
    if (motivo == FUNCION_OK) {
        ligado = copia_ligada(handle, values, cuantas);
        motivo = ligado != nullptr ? FUNCION_OK : FUNCION_NO_MEMORY;
    }
    if (error != nullptr) {
        *error = motivo;
    }
    return ligado;
}

}  // extern "C"
