// A Funcion's variables from Python: where x and each variable stand in
// the tree, f(x, a=..., b=...) read into the columns that difusion.cpp
// broadcasts, f.variables and f.bind(a=...), which makes a plain Funcion
// of the same text with the values as constants.
#include <new>
#include <vector>

#include "extension.h"

namespace funcion_python {

// A negative variable searches for x nodes. Otherwise it searches for FUNCION_NODO_ANFITRION nodes
// whose valor equals that variable's number. The result is the smallest posicion among the
// matches, or -1 if none match.
int posicion_de(const funcion_arbol *arbol, long variable) {
    // An explicit stack, so that a deep tree costs no deep frames.
    std::vector<const funcion_arbol *> pendientes;
    int posicion = -1;
    try {
        pendientes.push_back(arbol);
        while (!pendientes.empty()) {
            const funcion_arbol *nodo = pendientes.back();
            pendientes.pop_back();
            if (nodo == nullptr) {
                continue;
            }
            const bool es = variable < 0 ? nodo->tipo == FUNCION_NODO_VARIABLE
                                         : nodo->tipo == FUNCION_NODO_ANFITRION &&
                                               nodo->valor == static_cast<double>(variable);
            // The minimum is kept whatever order the stack visits the nodes in.
            if (es && (posicion < 0 || nodo->posicion < posicion)) {
                posicion = nodo->posicion;
            }
            pendientes.push_back(nodo->izquierdo);
            pendientes.push_back(nodo->derecho);
        }
    } catch (const std::bad_alloc &) {
        return posicion;
    }
    return posicion;
}

// que names the caller in the message. The result is true only when f has no variables.
bool sin_variables(const ObjetoFuncion *funcion, const char *que) {
    if (funcion->n_variables == 0) {
        return true;
    }
    PyErr_Format(PyExc_ValueError,
                 "%s takes f of x alone, and f has the variables %R: f.bind(name=value, ...) "
                 "gives them values",
                 que, funcion->variables);
    return false;
}

// A getter returns a new reference, hence the increment.
PyObject *funcion_variables(PyObject *objeto, void *) {
    PyObject *variables = como_funcion(objeto)->variables;
    Py_INCREF(variables);
    return variables;
}

namespace {

// A name that is not a str compares as different rather than raising.
bool es_nombre(PyObject *nombre, const char *buscado) {
    return PyUnicode_Check(nombre) && PyUnicode_CompareWithASCIIString(nombre, buscado) == 0;
}

}  // namespace

// With vectorcall, the positional arguments come first, followed by the keyword values in the
// order of the nombres tuple.
PyObject *llama_variables(PyObject *llamado, PyObject *const *argumentos, Py_ssize_t posicionales,
                          PyObject *nombres) {
    const ObjetoFuncion *funcion = como_funcion(llamado);
    const std::size_t k = 1 + funcion->n_variables;
    // x must come first positionally, and no more than 1 + n_variables positional arguments are
    // taken. With variables (a,b), k is 3: f(x, 1, 2) and f(x, b=2, a=1) are both accepted.
    if (posicionales < 1 || static_cast<std::size_t>(posicionales) > k) {
        PyErr_Format(PyExc_TypeError,
                     "this Funcion takes x and its variables %R, in order or by name (%zd "
                     "positional arguments given)",
                     funcion->variables, posicionales);
        return nullptr;
    }
    // Slot 0 holds x and slot 1+i holds variable i, in the order of funcion->variables. A null
    // slot has not been given yet.
    std::vector<PyObject *> entradas(k, nullptr);
    for (Py_ssize_t i = 0; i < posicionales; ++i) {
        entradas[static_cast<std::size_t>(i)] = argumentos[i];
    }
    PyObject *salida = nullptr;
    PyObject *hilos = nullptr;
    const Py_ssize_t con_nombre = nombres == nullptr ? 0 : PyTuple_Size(nombres);
    for (Py_ssize_t j = 0; j < con_nombre; ++j) {
        PyObject *nombre = PyTuple_GetItem(nombres, j);
        PyObject *valor = argumentos[posicionales + j];
        // out and threads are matched before the variables' names, so these two keywords never
        // count as variables.
        if (es_nombre(nombre, "out")) {
            salida = valor;
            continue;
        }
        if (es_nombre(nombre, "threads")) {
            hilos = valor;
            continue;
        }
        std::size_t i = 0;
        while (i < funcion->n_variables &&
               PyUnicode_Compare(
                   nombre, PyTuple_GetItem(funcion->variables, static_cast<Py_ssize_t>(i))) != 0) {
            ++i;
        }
        if (i == funcion->n_variables) {
            PyErr_Format(PyExc_TypeError, "%R is not a variable of this Funcion; its variables: %R",
                         nombre, funcion->variables);
            return nullptr;
        }
        // This also catches a variable given both positionally and by name.
        if (entradas[1 + i] != nullptr) {
            PyErr_Format(PyExc_TypeError, "the variable %R is given twice", nombre);
            return nullptr;
        }
        entradas[1 + i] = valor;
    }
    // Every variable needs a value, whether from a positional argument or a keyword.
    for (std::size_t i = 0; i < funcion->n_variables; ++i) {
        if (entradas[1 + i] == nullptr) {
            PyErr_Format(PyExc_TypeError, "the variable %R has no value",
                         PyTuple_GetItem(funcion->variables, static_cast<Py_ssize_t>(i)));
            return nullptr;
        }
    }
    // x may be None where the text holds no x.
    if (entradas[0] == Py_None && funcion->usa_x == 0) {
        entradas[0] = nullptr;
    }
    // out=None or threads=None counts as not given.
    salida = salida == Py_None ? nullptr : salida;
    hilos = hilos == Py_None ? nullptr : hilos;
    return evalua_entradas(llamado, entradas.data(), salida, hilos);
}

// The new Funcion is built by calling the object's own type with the text, the old constants plus
// the bound values, the math flag and the variables still unbound. For example, variables (a,b,c)
// with bind(b=1) gives constants with b and variables (a,c).
PyObject *metodo_bind(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    if (PyTuple_Size(args) != 0) {
        PyErr_SetString(PyExc_TypeError, "bind takes keyword arguments only: f.bind(a=2.0)");
        return nullptr;
    }
    const ObjetoFuncion *funcion = como_funcion(objeto);
    // Copying leaves the original's constants dict untouched.
    PyObject *constantes =
        funcion->constantes != nullptr ? PyDict_Copy(funcion->constantes) : PyDict_New();
    PyObject *quedan = PyList_New(0);
    if (constantes == nullptr || quedan == nullptr) {
        Py_XDECREF(constantes);
        Py_XDECREF(quedan);
        return nullptr;
    }
    Py_ssize_t posicion = 0;
    PyObject *clave = nullptr;
    PyObject *valor = nullptr;
    bool bien = true;
    // The first keyword that is not a variable, or that fails to be stored, stops the loop with an
    // exception set.
    while (bien && kwargs != nullptr && PyDict_Next(kwargs, &posicion, &clave, &valor)) {
        if (PySequence_Contains(funcion->variables, clave) != 1) {
            PyErr_Format(PyExc_ValueError,
                         "%R is not a variable of this Funcion; its variables: %R", clave,
                         funcion->variables);
            bien = false;
        } else {
            bien = PyDict_SetItem(constantes, clave, valor) == 0;
        }
    }
    // The unbound variables keep their original order.
    for (std::size_t i = 0; bien && i < funcion->n_variables; ++i) {
        PyObject *nombre = PyTuple_GetItem(funcion->variables, static_cast<Py_ssize_t>(i));
        if (kwargs == nullptr || PyDict_Contains(kwargs, nombre) != 1) {
            bien = PyList_Append(quedan, nombre) == 0;
        }
    }
    PyObject *variables = bien ? PyList_AsTuple(quedan) : nullptr;
    // Because the object's own type is called, a subclass of Funcion yields the same subclass.
    PyObject *tipo = reinterpret_cast<PyObject *>(Py_TYPE(objeto));
    PyObject *nueva =
        variables != nullptr
            ? PyObject_CallFunction(tipo, "OOOO", funcion->texto, constantes,
                                    funcion->matematicas != 0 ? Py_True : Py_False, variables)
            : nullptr;
    // variables and nueva are null after a failure. The exception set along the way is what the
    // null return reports.
    Py_XDECREF(variables);
    Py_DECREF(quedan);
    Py_DECREF(constantes);
    return nueva;
}

}  // namespace funcion_python
