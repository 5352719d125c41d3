// funcion.evaluate: a text's values over named inputs, numexpr's way, with
// the text read once. Compiled texts are kept as Funcion objects in a
// cache of kTamanoCache, keyed by what changes the program (the text, the
// extra names, the constants); the inputs do not change it, since every
// name of the text that the language, the constants and the extra names
// leave free is a variable, in the order of the text. A lookup holds the
// GIL alone; a miss reads under a lock taken with the GIL released, so
// that threads that miss one text together read it once. A child of
// fork() gets a lock of its own: the thread that held its parent's is not
// in the child.
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "extension.h"

namespace funcion_python {

namespace {

// The most texts kept; the one read longest ago goes first.
constexpr Py_ssize_t kTamanoCache = 256;

PyObject *cache = nullptr;  // dict: key -> Funcion
// Held while a missed text is read (and again by a destructor that the
// reading runs and that evaluates). Replaced in a child of fork(), the
// old one left as it is (locked, maybe, by a thread the child lacks).
std::recursive_mutex *lectura = new std::recursive_mutex;
std::once_flag fork_vigilado;  // the child's handler registered once
std::atomic<unsigned long long> aciertos{0};
std::atomic<unsigned long long> lecturas{0};

// The names of the text that may be variables, in the order first met:
// each run of a letter then letters, digits and _, outside numbers.
std::vector<std::string> nombres_del_texto(const Texto &texto) {
    std::vector<std::string> nombres;
    const auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto cifra = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < texto.largo) {
        const char c = texto.datos[i];
        if (cifra(c) || c == '.') {
            while (i < texto.largo && (cifra(texto.datos[i]) || texto.datos[i] == '.')) {
                ++i;
            }
            std::size_t j = i;
            if (j < texto.largo && (texto.datos[j] == 'e' || texto.datos[j] == 'E')) {
                ++j;
                j += j < texto.largo && (texto.datos[j] == '+' || texto.datos[j] == '-') ? 1 : 0;
                if (j < texto.largo && cifra(texto.datos[j])) {
                    i = j;
                    while (i < texto.largo && cifra(texto.datos[i])) {
                        ++i;
                    }
                }
            }
        } else if (letra(c)) {
            const std::size_t inicio = i;
            while (i < texto.largo &&
                   (letra(texto.datos[i]) || cifra(texto.datos[i]) || texto.datos[i] == '_')) {
                ++i;
            }
            // A name called, name(...), is a routine's, never a variable.
            std::size_t j = i;
            while (j < texto.largo && texto.datos[j] == ' ') {
                ++j;
            }
            if (j < texto.largo && texto.datos[j] == '(') {
                continue;
            }
            std::string nombre(texto.datos + inicio, i - inicio);
            bool visto = false;
            for (const std::string &otro : nombres) {
                visto = visto || otro == nombre;
            }
            if (!visto) {
                nombres.push_back(std::move(nombre));
            }
        } else {
            ++i;
        }
    }
    return nombres;
}

// The variables of a text: its free names that the table of its constants
// and extra names takes as variables (a tuple of str), or null with an
// exception set.
PyObject *variables_del_texto(PyObject *original, PyObject *constantes, bool matematicas) {
    Texto texto;
    funcion_nombres *tabla = nullptr;
    if (!texto.lee(original) || !lee_nombres(constantes, matematicas, nullptr, tabla)) {
        return nullptr;
    }
    if (tabla == nullptr) {
        tabla = function_names_create();
        if (tabla == nullptr) {
            return PyErr_NoMemory();
        }
    }
    PyObject *lista = PyList_New(0);
    std::vector<std::string> nombres;
    try {
        nombres = nombres_del_texto(texto);
    } catch (const std::bad_alloc &) {
        PyErr_NoMemory();
    }
    for (const std::string &nombre : nombres) {
        if (lista == nullptr || PyErr_Occurred()) {
            break;
        }
        if (function_names_variable(tabla, nombre.c_str()) == FUNCION_OK) {
            PyObject *str =
                PyUnicode_FromStringAndSize(nombre.data(), static_cast<Py_ssize_t>(nombre.size()));
            if (str == nullptr || PyList_Append(lista, str) < 0) {
                Py_CLEAR(lista);
            }
            Py_XDECREF(str);
        }
    }
    function_names_destroy(tabla);
    PyObject *tupla = lista != nullptr && !PyErr_Occurred() ? PyList_AsTuple(lista) : nullptr;
    Py_XDECREF(lista);
    return tupla;
}

// Reads the text into a Funcion and keeps it; called with the lock held.
PyObject *lee_y_guarda(PyObject *clave, PyObject *original, PyObject *constantes,
                       bool matematicas) {
    PyObject *variables = variables_del_texto(original, constantes, matematicas);
    if (variables == nullptr) {
        return nullptr;
    }
    PyObject *funcion = PyObject_CallFunction(tipo_funcion, "OOOO", original,
                                              constantes != nullptr ? constantes : Py_None,
                                              matematicas ? Py_True : Py_False, variables);
    Py_DECREF(variables);
    if (funcion == nullptr) {
        return nullptr;
    }
    lecturas.fetch_add(1, std::memory_order_relaxed);
    // The oldest goes where the cache is full.
    if (PyDict_Size(cache) >= kTamanoCache) {
        Py_ssize_t posicion = 0;
        PyObject *primera = nullptr;
        PyObject *valor = nullptr;
        if (PyDict_Next(cache, &posicion, &primera, &valor)) {
            Py_INCREF(primera);
            PyDict_DelItem(cache, primera);
            Py_DECREF(primera);
        }
    }
    if (PyDict_SetItem(cache, clave, funcion) < 0) {
        Py_DECREF(funcion);
        return nullptr;
    }
    return funcion;
}

// In a child of fork(), one thread alone: a new lock. Taking the lock
// before the fork instead would deadlock, since its holder may be waiting
// for the GIL that the forking thread holds.
void tras_fork_en_hijo() { lectura = new (std::nothrow) std::recursive_mutex; }

// The Funcion of a key (new reference): the cache's, or read now.
PyObject *compilada(PyObject *clave, PyObject *original, PyObject *constantes, bool matematicas) {
    if (cache == nullptr && (cache = PyDict_New()) == nullptr) {
        return nullptr;
    }
    PyObject *funcion = PyDict_GetItemWithError(cache, clave);
    if (funcion != nullptr) {
        aciertos.fetch_add(1, std::memory_order_relaxed);
        Py_INCREF(funcion);
        return funcion;
    }
    if (PyErr_Occurred()) {
        return nullptr;  // an unhashable key
    }
    std::call_once(fork_vigilado, [] { pthread_atfork(nullptr, nullptr, tras_fork_en_hijo); });
    if (lectura == nullptr) {
        return PyErr_NoMemory();
    }
    // The lock is waited for without the GIL: its holder may need the GIL.
    std::recursive_mutex &cerrojo = *lectura;
    PyThreadState *estado = PyEval_SaveThread();
    cerrojo.lock();
    PyEval_RestoreThread(estado);
    funcion = PyDict_GetItemWithError(cache, clave);
    if (funcion != nullptr) {
        aciertos.fetch_add(1, std::memory_order_relaxed);
        Py_INCREF(funcion);
    } else if (!PyErr_Occurred()) {
        funcion = lee_y_guarda(clave, original, constantes, matematicas);
    }
    cerrojo.unlock();
    return funcion;
}

// The key of a text: the text itself, or (text, math, constants).
PyObject *clave_de(PyObject *original, bool matematicas, PyObject *constantes) {
    if (!matematicas && constantes == nullptr) {
        Py_INCREF(original);
        return original;
    }
    PyObject *congeladas = nullptr;
    if (constantes != nullptr) {
        if (!PyDict_Check(constantes)) {
            error_de_tipo(PyExc_TypeError, "constants must be a dict of names to floats, not ",
                          constantes);
            return nullptr;
        }
        // Each value by its bits, so that 0.0 and -0.0, equal as Python
        // keys, make two programs (1/c differs).
        PyObject *pares = PyList_New(0);
        PyObject *nombre = nullptr;
        PyObject *valor = nullptr;
        for (Py_ssize_t i = 0; pares != nullptr && PyDict_Next(constantes, &i, &nombre, &valor);) {
            const double v = PyFloat_AsDouble(valor);
            if (v == -1.0 && PyErr_Occurred()) {
                Py_CLEAR(pares);
                break;
            }
            uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            PyObject *par = Py_BuildValue("(OK)", nombre, static_cast<unsigned long long>(bits));
            if (par == nullptr || PyList_Append(pares, par) != 0) {
                Py_CLEAR(pares);
            }
            Py_XDECREF(par);
        }
        congeladas = pares != nullptr ? PyFrozenSet_New(pares) : nullptr;
        Py_XDECREF(pares);
        if (congeladas == nullptr) {
            return nullptr;
        }
    }
    PyObject *clave =
        Py_BuildValue("(OON)", original, matematicas ? Py_True : Py_False,
                      congeladas != nullptr ? congeladas : (Py_INCREF(Py_None), Py_None));
    return clave;
}

bool es_nombre(PyObject *nombre, const char *buscado) {
    return PyUnicode_Check(nombre) && PyUnicode_CompareWithASCIIString(nombre, buscado) == 0;
}

// What evaluate was given besides the inputs.
struct Llamada {
    PyObject *texto = nullptr;
    PyObject *nombres = nullptr;  // the mapping, or null
    PyObject *salida = nullptr;
    PyObject *constantes = nullptr;
    PyObject *hilos = nullptr;
    bool matematicas = false;
    PyObject *const *entradas = nullptr;  // the values of the keywords
    PyObject *claves = nullptr;           // their names, a tuple
};

// The input of `nombre` (a new reference: a mapping may make its values as
// they are asked for, as a structured array or a Mapping that computes
// them does), or null: absent (no exception set), given twice or
// unreadable (an exception set).
PyObject *entrada_de(const Llamada &l, PyObject *nombre) {
    PyObject *hallada = nullptr;
    const Py_ssize_t n = l.claves != nullptr ? PyTuple_Size(l.claves) : 0;
    for (Py_ssize_t j = 0; j < n && hallada == nullptr; ++j) {
        PyObject *clave = PyTuple_GetItem(l.claves, j);
        if (clave == nombre || PyUnicode_Compare(clave, nombre) == 0) {
            hallada = l.entradas[j];
        }
    }
    if (l.nombres == nullptr) {
        Py_XINCREF(hallada);
        return hallada;
    }
    PyObject *mapeada = PyObject_GetItem(l.nombres, nombre);
    if (mapeada == nullptr) {
        if (PyErr_ExceptionMatches(PyExc_KeyError)) {
            PyErr_Clear();
        }
        Py_XINCREF(hallada);
        return hallada;
    }
    if (hallada != nullptr) {
        Py_DECREF(mapeada);
        PyErr_Format(PyExc_TypeError, "the input %R is given twice: by name and in names", nombre);
        return nullptr;
    }
    return mapeada;
}

// FaultError for the names of the text that have no input: each one's
// first place in the text, as an unknown name there.
void faltan(const Llamada &l, const ObjetoFuncion *f, const std::vector<long> &sin_entrada) {
    Texto texto;
    if (!texto.lee(l.texto)) {
        return;
    }
    frente::Revision revision;
    revision.lectura = frente::Lectura::leida;
    std::string dados;
    for (const long variable : sin_entrada) {
        revision.faltas.push_back({"Unknow Function", posicion_de(f->arbol, variable)});
        PyObject *nombre =
            variable < 0 ? PyUnicode_FromString("x") : PyTuple_GetItem(f->variables, variable);
        const char *utf8 = nombre != nullptr ? PyUnicode_AsUTF8AndSize(nombre, nullptr) : nullptr;
        if (utf8 != nullptr) {
            dados += (dados.empty() ? "" : ", ") + std::string(utf8) + "=...";
        }
        if (variable < 0) {
            Py_XDECREF(nombre);
        }
        if (utf8 == nullptr) {
            return;
        }
    }
    // The front end's hints of the text read without variables (the
    // extra names of math=True, pi...), then what to give.
    funcion_nombres *tabla = nullptr;
    frente::Revision sin_variables;
    if (!lee_nombres(l.constantes, l.matematicas, nullptr, tabla) ||
        !lee_y_comprueba(texto, sin_variables, frente::Pistas::con, tabla)) {
        function_names_destroy(tabla);
        return;
    }
    function_names_destroy(tabla);
    revision.pistas = std::move(sin_variables.pistas);
    revision.pistas.push_back("hint: evaluate takes a value for each name of the text: give " +
                              dados + ", or names={...}");
    lanza_fault_error(l.texto, texto, revision);
}

// Reads evaluate's arguments; false with an exception set.
bool lee_llamada(PyObject *const *argumentos, Py_ssize_t nargs, PyObject *claves, Llamada &l) {
    if (nargs < 1 || nargs > 2) {
        PyErr_Format(PyExc_TypeError,
                     "evaluate takes the text and, optionally, a mapping of names (%zd positional "
                     "arguments given)",
                     nargs);
        return false;
    }
    l.texto = argumentos[0];
    l.nombres = nargs == 2 && argumentos[1] != Py_None ? argumentos[1] : nullptr;
    const Py_ssize_t n = claves != nullptr ? PyTuple_Size(claves) : 0;
    PyObject *const *valores = argumentos + nargs;
    Py_ssize_t propias = 0;
    for (Py_ssize_t j = 0; j < n; ++j) {
        PyObject *clave = PyTuple_GetItem(claves, j);
        PyObject *valor = valores[j];
        if (es_nombre(clave, "out")) {
            l.salida = valor == Py_None ? nullptr : valor;
        } else if (es_nombre(clave, "math")) {
            const int verdad = PyObject_IsTrue(valor);
            if (verdad < 0) {
                return false;
            }
            l.matematicas = verdad != 0;
        } else if (es_nombre(clave, "constants")) {
            l.constantes = valor == Py_None ? nullptr : valor;
        } else if (es_nombre(clave, "threads")) {
            l.hilos = valor == Py_None ? nullptr : valor;
        } else {
            ++propias;
        }
    }
    // The inputs stand after the special keywords' places; kept as they
    // come, with the keywords' tuple, and looked for by name.
    l.entradas = valores;
    l.claves = propias > 0 ? claves : nullptr;
    return true;
}

}  // namespace

PyObject *modulo_evaluate(PyObject *, PyObject *const *argumentos, Py_ssize_t nargs,
                          PyObject *claves) {
    Llamada l;
    if (!lee_llamada(argumentos, nargs, claves, l)) {
        return nullptr;
    }
    PyObject *clave = clave_de(l.texto, l.matematicas, l.constantes);
    PyObject *funcion =
        clave != nullptr ? compilada(clave, l.texto, l.constantes, l.matematicas) : nullptr;
    Py_XDECREF(clave);
    if (funcion == nullptr) {
        return nullptr;
    }
    const ObjetoFuncion *f = como_funcion(funcion);
    const std::size_t k = 1 + f->n_variables;
    PyObject *entradas_pila[8] = {};
    std::vector<PyObject *> entradas_monton;
    PyObject **entradas = entradas_pila;
    if (k > 8) {
        entradas_monton.assign(k, nullptr);
        entradas = entradas_monton.data();
    }
    std::vector<long> sin_entrada;
    bool bien = true;
    if (f->usa_x != 0) {
        static PyObject *const x = PyUnicode_InternFromString("x");
        entradas[0] = x != nullptr ? entrada_de(l, x) : nullptr;
        bien = entradas[0] != nullptr || !PyErr_Occurred();
        if (bien && entradas[0] == nullptr) {
            sin_entrada.push_back(-1);
        }
    }
    for (std::size_t i = 0; bien && i < f->n_variables; ++i) {
        entradas[1 + i] = entrada_de(l, PyTuple_GetItem(f->variables, static_cast<Py_ssize_t>(i)));
        bien = entradas[1 + i] != nullptr || !PyErr_Occurred();
        if (bien && entradas[1 + i] == nullptr) {
            sin_entrada.push_back(static_cast<long>(i));
        }
    }
    PyObject *resultado = nullptr;
    if (bien && !sin_entrada.empty()) {
        faltan(l, f, sin_entrada);
    } else if (bien) {
        resultado = evalua_entradas(funcion, entradas, l.salida, l.hilos);
    }
    for (std::size_t j = 0; j < k; ++j) {
        Py_XDECREF(entradas[j]);
    }
    Py_DECREF(funcion);
    return resultado;
}

PyObject *modulo_cache_info(PyObject *, PyObject *) {
    PyObject *modulo = PyImport_ImportModule("funcion._otras_entradas");
    PyObject *clase = modulo != nullptr ? PyObject_GetAttrString(modulo, "CacheInfo") : nullptr;
    Py_XDECREF(modulo);
    PyObject *resultado =
        clase != nullptr ? PyObject_CallFunction(
                               clase, "KKnn", aciertos.load(), lecturas.load(),
                               cache != nullptr ? PyDict_Size(cache) : Py_ssize_t{0}, kTamanoCache)
                         : nullptr;
    Py_XDECREF(clase);
    return resultado;
}

PyObject *modulo_cache_clear(PyObject *, PyObject *) {
    if (cache != nullptr) {
        PyDict_Clear(cache);
    }
    aciertos.store(0);
    lecturas.store(0);
    Py_RETURN_NONE;
}

}  // namespace funcion_python
