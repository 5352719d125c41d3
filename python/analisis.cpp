// What lies between the points, for Python: the enclosure of an interval
// with its decoration, the derivative as a Funcion, the proven roots and
// extrema and the text of a tree. The module proves; this file converts.
// Roots and extrema, which may take a while, are found with the GIL
// released.
#include <string>
#include <vector>

#include "extension.h"

namespace funcion_python {

namespace {

// funcion._analisis.<nombre> (new reference), imported when first needed.
PyObject *de_analisis(const char *nombre) {
    // Null with the Python exception set when the import or the attribute fails.
    PyObject *modulo = PyImport_ImportModule("funcion._analisis");
    PyObject *objeto = modulo != nullptr ? PyObject_GetAttrString(modulo, nombre) : nullptr;
    Py_XDECREF(modulo);
    return objeto;
}

// The module's answer for an interval: false with ValueError set when it
// refused the interval.
bool intervalo_aceptado(int error) {
    // FUNCION_BAD_INTERVAL gets its own message; every other code is reported as a refused tree.
    if (error == FUNCION_OK) {
        return true;
    }
    PyErr_SetString(PyExc_ValueError, error == FUNCION_BAD_INTERVAL
                                          ? "lo must not be above hi, nor NaN"
                                          : "the module refused the tree");
    return false;
}

// The text of a tree as a str.
PyObject *texto_de(const funcion_arbol *arbol) {
    // Two calls: the first, with no buffer, measures the text; the second writes it into a buffer
    // one byte longer. Only largo bytes are decoded, and "replace" turns ill-formed UTF-8 into
    // U+FFFD instead of failing.
    const std::size_t largo = function_text(arbol, nullptr, 0);
    std::string texto(largo + 1, '\0');
    function_text(arbol, &texto[0], texto.size());
    return PyUnicode_DecodeUTF8(texto.data(), static_cast<Py_ssize_t>(largo), "replace");
}

}  // namespace

PyObject *metodo_derivative(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"name", nullptr};
    const char *nombre = "x";
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|s:derivative", const_cast<char **>(claves),
                                     &nombre)) {
        return nullptr;
    }
    const ObjetoFuncion *funcion = como_funcion(objeto);
    int error = FUNCION_OK;
    funcion_arbol *derivada = function_derivative_by(funcion->arbol, nombre, &error);
    // No memory raises MemoryError; an unknown name raises ValueError listing the variables; any
    // other failure raises ValueError.
    if (derivada == nullptr) {
        if (error == FUNCION_NO_MEMORY) {
            return PyErr_NoMemory();
        }
        if (error == FUNCION_BAD_NAME) {
            PyErr_Format(PyExc_ValueError, "'%s' is neither x nor a variable of f (%R)", nombre,
                         funcion->variables);
            return nullptr;
        }
        PyErr_SetString(PyExc_ValueError,
                        error == FUNCION_NO_DERIVATIVE
                            ? "the text uses a routine whose derivative the module does not know"
                            : "the module gives no derivative of this Funcion");
        return nullptr;
    }
    PyObject *texto = texto_de(derivada);
    if (texto == nullptr) {
        // When making the text fails, the derivative tree is destroyed here.
        function_destroy(derivada);
        return nullptr;
    }
    // The new object has the same type as the original and carries its constants and math
    // settings; variables are passed only when the original has any.
    PyObject *nueva = funcion_de_arbol(Py_TYPE(objeto), derivada, texto, funcion->constantes,
                                       funcion->matematicas,
                                       funcion->n_variables > 0 ? funcion->variables : nullptr);
    Py_DECREF(texto);
    return nueva;
}

PyObject *metodo_interval(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"lo", "hi", nullptr};
    double desde = 0;
    double hasta = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "dd:interval", const_cast<char **>(claves),
                                     &desde, &hasta) ||
        !sin_variables(como_funcion(objeto), "interval")) {
        return nullptr;
    }
    funcion_interval encierro{};
    if (!intervalo_aceptado(
            function_calculate_interval(desde, hasta, como_funcion(objeto)->arbol, &encierro))) {
        return nullptr;
    }
    PyObject *clase = de_analisis("Decoration");
    // Each step runs only when the previous one succeeded; the result is (lo, hi,
    // Decoration(code)), and both temporaries are released on every path.
    PyObject *decoracion =
        clase != nullptr ? PyObject_CallFunction(clase, "i", encierro.decoration) : nullptr;
    PyObject *resultado = decoracion != nullptr
                              ? Py_BuildValue("(ddO)", encierro.lo, encierro.hi, decoracion)
                              : nullptr;
    Py_XDECREF(clase);
    Py_XDECREF(decoracion);
    return resultado;
}

PyObject *metodo_roots(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"lo", "hi", "all", nullptr};
    double desde = 0;
    double hasta = 0;
    int todas = 0;
    // "$p" makes all keyword-only and reads it as a truth value.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "dd|$p:roots", const_cast<char **>(claves),
                                     &desde, &hasta, &todas) ||
        !sin_variables(como_funcion(objeto), "roots")) {
        return nullptr;
    }
    const funcion_arbol *arbol = como_funcion(objeto)->arbol;
    // Room for the usual few; asked again with room for all when more are found.
    std::vector<funcion_root> raices(16);
    std::size_t cuantas = 0;
    int error = FUNCION_OK;
    // function_roots reports the full count even when it exceeds the room given; the search then
    // runs again with exactly that much room. The GIL is released during each search and taken
    // back before any Python call.
    for (;;) {
        PyThreadState *estado = PyEval_SaveThread();
        error = function_roots(desde, hasta, arbol, raices.data(), raices.size(), &cuantas);
        PyEval_RestoreThread(estado);
        if (error != FUNCION_OK || cuantas <= raices.size()) {
            break;
        }
        raices.resize(cuantas);
    }
    if (!intervalo_aceptado(error)) {
        return nullptr;
    }
    // Shrinks to the count found, so the loops below see only filled entries.
    raices.resize(cuantas);
    if (todas != 0) {
        // With all=True, every stretch becomes Root(lo, hi, unique), unresolved ones included; a
        // failed call or append clears the list, stops the loop and returns null.
        PyObject *clase = de_analisis("Root");
        PyObject *lista = clase != nullptr ? PyList_New(0) : nullptr;
        for (std::size_t i = 0; lista != nullptr && i < cuantas; ++i) {
            PyObject *raiz = PyObject_CallFunction(clase, "ddO", raices[i].lo, raices[i].hi,
                                                   raices[i].unique != 0 ? Py_True : Py_False);
            if (raiz == nullptr || PyList_Append(lista, raiz) < 0) {
                Py_CLEAR(lista);
            }
            Py_XDECREF(raiz);
        }
        Py_XDECREF(clase);
        return lista;
    }
    std::size_t unicas = 0;
    for (const funcion_root &raiz : raices) {
        unicas += raiz.unique != 0 ? 1 : 0;
    }
    // What the search left unresolved may hold zeros the array leaves out:
    // said, never dropped in silence (a warning made an error raises it).
    if (unicas < cuantas &&
        PyErr_WarnFormat(PyExc_RuntimeWarning, 1,
                         "roots: %zu stretch(es) left unresolved (a multiple root, a cluster, "
                         "oscillation or a place where f may be undefined); "
                         "roots(lo, hi, all=True) shows them",
                         cuantas - unicas) < 0) {
        return nullptr;
    }
    // A one-dimensional array holding one midpoint for each unique root.
    PyObject *forma = Py_BuildValue("(n)", static_cast<Py_ssize_t>(unicas));
    double *medios = nullptr;
    PyObject *arreglo = forma != nullptr ? arreglo_nuevo(forma, 'C', medios) : nullptr;
    Py_XDECREF(forma);
    if (arreglo == nullptr) {
        return nullptr;
    }
    std::size_t i = 0;
    for (const funcion_root &raiz : raices) {
        if (raiz.unique != 0) {
            // Halves first: the sum of two large ends could overflow.
            medios[i++] = raiz.lo / 2 + raiz.hi / 2;
        }
    }
    return arreglo;
}

PyObject *metodo_extrema(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"lo", "hi", "tolerance", nullptr};
    double desde = 0;
    double hasta = 0;
    double tolerancia = 1e-12;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "dd|d:extrema", const_cast<char **>(claves),
                                     &desde, &hasta, &tolerancia) ||
        !sin_variables(como_funcion(objeto), "extrema")) {
        return nullptr;
    }
    // Written as !(>= 0) so that NaN is refused along with negatives.
    if (!(tolerancia >= 0)) {
        PyErr_SetString(PyExc_ValueError, "tolerance must be a number, not below 0");
        return nullptr;
    }
    funcion_extremum menor{};
    funcion_extremum mayor{};
    PyThreadState *estado = PyEval_SaveThread();
    const int error =
        function_extrema(desde, hasta, como_funcion(objeto)->arbol, tolerancia, &menor, &mayor);
    PyEval_RestoreThread(estado);
    if (!intervalo_aceptado(error)) {
        return nullptr;
    }
    PyObject *clase = de_analisis("Extremum");
    if (clase == nullptr) {
        return nullptr;
    }
    // The result is the pair (lowest, highest), each an Extremum(lo, hi, x); "N" hands both new
    // references to the tuple.
    PyObject *resultado =
        Py_BuildValue("(N N)", PyObject_CallFunction(clase, "ddd", menor.lo, menor.hi, menor.x),
                      PyObject_CallFunction(clase, "ddd", mayor.lo, mayor.hi, mayor.x));
    Py_DECREF(clase);
    return resultado;
}

// str() of a Funcion is the text of its tree.
PyObject *funcion_str(PyObject *objeto) { return texto_de(como_funcion(objeto)->arbol); }

}  // namespace funcion_python
