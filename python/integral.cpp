// The proven integral, for Python: f.integral(lo, hi, tolerance=1e-10)
// gives a funcion.Integral, computed with the GIL released.
#include <cmath>

#include "extension.h"

namespace funcion_python {

// Reads lo, hi and an optional tolerance, refuses a Funcion with variables, then has
// function_integral bound the integral and builds a funcion._integral.Integral from its lo, hi and
// decoration; null with an exception set on any failure.
PyObject *metodo_integral(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"lo", "hi", "tolerance", nullptr};
    double desde = 0;
    double hasta = 0;
    double tolerancia = 1e-10;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "dd|d:integral", const_cast<char **>(claves),
                                     &desde, &hasta, &tolerancia) ||
        !sin_variables(como_funcion(objeto), "integral")) {
        return nullptr;
    }
    // NaN ends are refused here; lo above hi, an infinite end or a negative tolerance come back
    // from the module as FUNCION_BAD_INTERVAL.
    if (std::isnan(desde) || std::isnan(hasta)) {
        PyErr_SetString(PyExc_ValueError, "lo and hi must be numbers");
        return nullptr;
    }
    funcion_interval integral{};
    // Other Python threads may run during the integration, so no Python API is called until the
    // state is restored.
    PyThreadState *estado = PyEval_SaveThread();
    const int error =
        function_integral(desde, hasta, como_funcion(objeto)->arbol, tolerancia, &integral);
    PyEval_RestoreThread(estado);
    if (error != FUNCION_OK) {
        PyErr_SetString(PyExc_ValueError,
                        error == FUNCION_BAD_INTERVAL
                            ? "lo must not be above hi, both finite, and tolerance not below 0"
                            : "the module refused the tree");
        return nullptr;
    }
    // The class is imported at each call, after the computation, so a failing import loses the
    // computed bounds.
    PyObject *modulo = PyImport_ImportModule("funcion._integral");
    PyObject *clase = modulo != nullptr ? PyObject_GetAttrString(modulo, "Integral") : nullptr;
    Py_XDECREF(modulo);
    if (clase == nullptr) {
        return nullptr;
    }
    PyObject *resultado =
        PyObject_CallFunction(clase, "ddi", integral.lo, integral.hi, integral.decoration);
    Py_DECREF(clase);
    return resultado;
}

}  // namespace funcion_python
