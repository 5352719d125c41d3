// The register of what trees keep beside them, and what reads it alone: the
// count and names of a tree's variables, and the tree with its variables
// bound to numbers. A tree without an annex is never registered, so a host
// that declares no variable (nor routine of several arguments) never takes
// the lock.
#include "variables.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "intervalo.h"
#include "nombres.h"
#include "reglas.h"
#include "rutinas.h"

namespace funcion_interno {

namespace {

// Every registered tree by its root, behind one lock: parsing and releasing
// trees with an annex write it, asking for the annex reads it. An open
// addressing table of cells, so that registering and forgetting a tree
// allocate nothing but when it grows; a forgotten cell is left marked, and
// the marks are cleared when the table is made again.
struct Celda {
    const arbol *raiz;  // null: free; kBorrada: forgotten
    PtrAnexo anexo;
};

// The mark of a forgotten cell: the address of a node of its own, never a
// tree's.
const arbol kNodoBorrado{};
const arbol *const kBorrada = &kNodoBorrado;

class Registro {
  public:
    std::shared_mutex cerrojo;

    // False when memory runs out. A root already registered (only a
    // caller's tree could be) takes the new annex.
    bool mete(const arbol *raiz, PtrAnexo anexo, bool &nueva) {
        nueva = false;
        if (2 * (ocupadas_ + 1) > celdas_.size() && !rehace()) {
            return false;
        }
        Celda *libre = nullptr;
        for (std::size_t i = inicio(raiz);; i = (i + 1) & (celdas_.size() - 1)) {
            Celda &c = celdas_[i];
            if (c.raiz == raiz) {
                c.anexo = std::move(anexo);
                return true;
            }
            if (c.raiz == kBorrada && libre == nullptr) {
                libre = &c;
            }
            if (c.raiz == nullptr) {
                if (libre == nullptr) {
                    libre = &c;
                    ++ocupadas_;
                }
                break;
            }
        }
        libre->raiz = raiz;
        libre->anexo = std::move(anexo);
        nueva = true;
        return true;
    }

    Celda *busca(const arbol *raiz) {
        if (celdas_.empty()) {
            return nullptr;
        }
        for (std::size_t i = inicio(raiz);; i = (i + 1) & (celdas_.size() - 1)) {
            Celda &c = celdas_[i];
            if (c.raiz == raiz) {
                return &c;
            }
            if (c.raiz == nullptr) {
                return nullptr;
            }
        }
    }

  private:
    std::size_t inicio(const arbol *raiz) const {
        const auto clave = reinterpret_cast<std::uintptr_t>(raiz) >> 4;
        return (clave * UINT64_C(0x9E3779B97F4A7C15)) >> 7 & (celdas_.size() - 1);
    }

    // The table made again, twice as large as its living cells need.
    bool rehace() {
        std::size_t vivas = 0;
        for (const Celda &c : celdas_) {
            vivas += c.raiz != nullptr && c.raiz != kBorrada ? 1 : 0;
        }
        std::size_t tamano = 64;
        while (tamano < 4 * (vivas + 1)) {
            tamano *= 2;
        }
        std::vector<Celda> nuevas;
        try {
            nuevas.resize(tamano);
        } catch (const std::bad_alloc &) {
            return false;
        }
        nuevas.swap(celdas_);
        ocupadas_ = 0;
        for (Celda &c : nuevas) {
            if (c.raiz != nullptr && c.raiz != kBorrada) {
                std::size_t i = inicio(c.raiz);
                while (celdas_[i].raiz != nullptr) {
                    i = (i + 1) & (celdas_.size() - 1);
                }
                celdas_[i] = std::move(c);
                ++ocupadas_;
            }
        }
        return true;
    }

    std::vector<Celda> celdas_;
    std::size_t ocupadas_ = 0;  // cells not free: living and forgotten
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

bool registra_anexo(const arbol *raiz, PtrAnexo anexo) {
    Registro &r = registro();
    const std::unique_lock<std::shared_mutex> cerrado(r.cerrojo);
    bool nueva = false;
    if (!r.mete(raiz, std::move(anexo), nueva)) {
        return false;
    }
    if (nueva) {
        registrados.fetch_add(1, std::memory_order_relaxed);
    }
    return true;
}

PtrAnexo anexo_de(const arbol *raiz) {
    if (raiz == nullptr || registrados.load(std::memory_order_relaxed) == 0) {
        return nullptr;
    }
    Registro &r = registro();
    const std::shared_lock<std::shared_mutex> cerrado(r.cerrojo);
    const Celda *celda = r.busca(raiz);
    return celda != nullptr ? celda->anexo : nullptr;
}

void olvida_anexo(const arbol *raiz) {
    if (raiz == nullptr || registrados.load(std::memory_order_relaxed) == 0) {
        return;
    }
    PtrAnexo suelto;  // released after the lock
    Registro &r = registro();
    const std::unique_lock<std::shared_mutex> cerrado(r.cerrojo);
    if (Celda *celda = r.busca(raiz)) {
        celda->raiz = kBorrada;
        suelto = std::move(celda->anexo);
        registrados.fetch_sub(1, std::memory_order_relaxed);
    }
}

namespace {

// A copy of the subtree with each host's variable the number of its value
// (NaN without values); null when memory runs out, with nothing left.
arbol *copia_ligada(const arbol *nodo, const double *valores) {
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
        copia->valor = i != kSinVariable && valores != nullptr ? valores[i] : NAN;
    }
    copia->izquierdo = copia_ligada(nodo->izquierdo, valores);
    copia->derecho = copia_ligada(nodo->derecho, valores);
    if ((nodo->izquierdo != nullptr && copia->izquierdo == nullptr) ||
        (nodo->derecho != nullptr && copia->derecho == nullptr)) {
        function_destroy(copia);
        return nullptr;
    }
    return copia;
}

}  // namespace

std::size_t valores_leidos(const arbol *raiz) {
    std::size_t tope = 0;
    if (const PtrAnexo anexo = anexo_de(raiz)) {
        tope = anexo->nombres.size();
    }
    std::vector<const arbol *> pendientes;
    try {
        pendientes.push_back(raiz);
        while (!pendientes.empty()) {
            const arbol *nodo = pendientes.back();
            pendientes.pop_back();
            if (nodo == nullptr) {
                continue;
            }
            if (es_del_anfitrion(nodo) && numero_de_variable(nodo) != kSinVariable &&
                numero_de_variable(nodo) + 1 > tope) {
                tope = numero_de_variable(nodo) + 1;
            }
            pendientes.push_back(nodo->izquierdo);
            pendientes.push_back(nodo->derecho);
        }
    } catch (const std::bad_alloc &) {
        termina();  // no memory: the way out of every internal fault
    }
    return tope;
}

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
        ligado = copia_ligada(handle, values);
        motivo = ligado != nullptr ? FUNCION_OK : FUNCION_NO_MEMORY;
    }
    if (error != nullptr) {
        *error = motivo;
    }
    return ligado;
}

}  // extern "C"
