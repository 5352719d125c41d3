// A Funcion's call: x as a scalar, an array or an array-like, out= and
// threads=, checked and converted the way NumPy's own functions do.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
// clang-format off
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL funcion_python_numpy
#define NO_IMPORT_ARRAY
#include <numpy/arrayobject.h>
// clang-format on

#include <cstddef>

#include "extension.h"

namespace funcion_python {

namespace {

// A float64 array in native byte order, aligned, contiguous in either order:
// its elements in memory are its flat sequence.
bool es_directo(PyArrayObject *a) {
    return PyArray_TYPE(a) == NPY_DOUBLE && PyArray_ISNOTSWAPPED(a) && PyArray_ISALIGNED(a) &&
           (PyArray_IS_C_CONTIGUOUS(a) || PyArray_IS_F_CONTIGUOUS(a));
}

// Two direct arrays of one shape whose flat sequences match element by element.
bool mismo_orden(PyArrayObject *a, PyArrayObject *b) {
    return (PyArray_IS_C_CONTIGUOUS(a) && PyArray_IS_C_CONTIGUOUS(b)) ||
           (PyArray_IS_F_CONTIGUOUS(a) && PyArray_IS_F_CONTIGUOUS(b));
}

// Whether the memory of two direct arrays overlaps.
bool solapan(PyArrayObject *a, PyArrayObject *b) {
    const auto *ia = static_cast<const char *>(PyArray_DATA(a));
    const auto *ib = static_cast<const char *>(PyArray_DATA(b));
    const auto la = static_cast<std::size_t>(PyArray_NBYTES(a));
    const auto lb = static_cast<std::size_t>(PyArray_NBYTES(b));
    return la > 0 && lb > 0 && ia < ib + lb && ib < ia + la;
}

// The input as a direct float64 array (new reference), converted as
// astype(float64) would; only booleans, integers and reals are taken.
PyArrayObject *entrada_de(PyObject *x) {
    auto *natural =
        reinterpret_cast<PyArrayObject *>(PyArray_FromAny(x, nullptr, 0, 0, 0, nullptr));
    if (natural == nullptr) {
        return nullptr;
    }
    const char clase = PyArray_DESCR(natural)->kind;
    if (clase != 'b' && clase != 'i' && clase != 'u' && clase != 'f') {
        PyObject *nombre = PyObject_Str(reinterpret_cast<PyObject *>(PyArray_DESCR(natural)));
        if (nombre != nullptr) {
            PyErr_Format(PyExc_TypeError,
                         "funcion evaluates real numbers: booleans, integers and floats, not "
                         "an array of dtype %U",
                         nombre);
            Py_DECREF(nombre);
        }
        Py_DECREF(natural);
        return nullptr;
    }
    if (es_directo(natural)) {
        return natural;
    }
    auto *convertida = reinterpret_cast<PyArrayObject *>(PyArray_FromArray(
        natural, PyArray_DescrFromType(NPY_DOUBLE), NPY_ARRAY_CARRAY_RO | NPY_ARRAY_FORCECAST));
    Py_DECREF(natural);
    return convertida;
}

// A new float64 array laid out as `modelo`.
PyArrayObject *como(PyArrayObject *modelo) {
    return reinterpret_cast<PyArrayObject *>(
        PyArray_NewLikeArray(modelo, NPY_KEEPORDER, PyArray_DescrFromType(NPY_DOUBLE), 0));
}

bool evalua_en(ObjetoFuncion *funcion, PyArrayObject *fuente, PyArrayObject *destino,
               std::size_t hilos) {
    return evalua(funcion->arbol, static_cast<const double *>(PyArray_DATA(fuente)),
                  static_cast<double *>(PyArray_DATA(destino)),
                  static_cast<std::size_t>(PyArray_SIZE(fuente)), hilos);
}

// Checks out= against the input's shape; false with an exception set.
bool comprueba_salida(PyObject *salida, PyArrayObject *fuente) {
    if (!PyArray_Check(salida)) {
        PyErr_Format(PyExc_TypeError, "out must be a numpy.ndarray, not %.200s",
                     Py_TYPE(salida)->tp_name);
        return false;
    }
    auto *out = reinterpret_cast<PyArrayObject *>(salida);
    if (PyArray_TYPE(out) != NPY_DOUBLE) {
        PyObject *nombre = PyObject_Str(reinterpret_cast<PyObject *>(PyArray_DESCR(out)));
        if (nombre != nullptr) {
            PyErr_Format(PyExc_TypeError, "out must be a float64 array, not %U", nombre);
            Py_DECREF(nombre);
        }
        return false;
    }
    if (!PyArray_SAMESHAPE(out, fuente)) {
        PyObject *forma_out = PyObject_GetAttrString(salida, "shape");
        PyObject *forma_x = PyObject_GetAttrString(reinterpret_cast<PyObject *>(fuente), "shape");
        if (forma_out != nullptr && forma_x != nullptr) {
            PyErr_Format(PyExc_ValueError, "out has shape %R; x has shape %R", forma_out, forma_x);
        }
        Py_XDECREF(forma_out);
        Py_XDECREF(forma_x);
        return false;
    }
    if (!PyArray_ISWRITEABLE(out)) {
        PyErr_SetString(PyExc_ValueError, "out is read-only");
        return false;
    }
    return true;
}

PyObject *evalua_arreglo(ObjetoFuncion *funcion, PyObject *x, PyObject *salida,
                         PyObject *objeto_hilos) {
    PyArrayObject *fuente = entrada_de(x);
    if (fuente == nullptr) {
        return nullptr;
    }
    std::size_t hilos = 1;
    if (!lee_hilos(objeto_hilos, static_cast<std::size_t>(PyArray_SIZE(fuente)), hilos) ||
        (salida != nullptr && !comprueba_salida(salida, fuente))) {
        Py_DECREF(fuente);
        return nullptr;
    }
    PyObject *resultado = nullptr;
    if (salida == nullptr) {
        PyArrayObject *destino = como(fuente);
        if (destino != nullptr) {
            if (evalua_en(funcion, fuente, destino, hilos)) {
                resultado = reinterpret_cast<PyObject *>(destino);
            } else {
                Py_DECREF(destino);
            }
        }
    } else {
        auto *out = reinterpret_cast<PyArrayObject *>(salida);
        // Straight into out when its memory is the input's sequence exactly,
        // or apart from it; otherwise through an array of its own.
        const bool directo = es_directo(out) && mismo_orden(fuente, out) &&
                             (PyArray_DATA(out) == PyArray_DATA(fuente) || !solapan(fuente, out));
        if (directo) {
            if (evalua_en(funcion, fuente, out, hilos)) {
                Py_INCREF(salida);
                resultado = salida;
            }
        } else {
            PyArrayObject *intermedio = como(fuente);
            if (intermedio != nullptr && evalua_en(funcion, fuente, intermedio, hilos) &&
                PyArray_CopyInto(out, intermedio) == 0) {
                Py_INCREF(salida);
                resultado = salida;
            }
            Py_XDECREF(intermedio);
        }
    }
    Py_DECREF(fuente);
    return resultado;
}

// A Python or NumPy real scalar: it gives a float.
bool es_escalar(PyObject *x) {
    return PyFloat_Check(x) || PyLong_Check(x) || PyArray_IsScalar(x, Floating) ||
           PyArray_IsScalar(x, Integer) || PyArray_IsScalar(x, Bool);
}

bool es_nombre(PyObject *nombre, const char *buscado) {
    return PyUnicode_Check(nombre) && PyUnicode_CompareWithASCIIString(nombre, buscado) == 0;
}

}  // namespace

PyObject *llama(PyObject *llamado, PyObject *const *argumentos, std::size_t nargsf,
                PyObject *nombres) {
    ObjetoFuncion *funcion = como_funcion(llamado);
    const Py_ssize_t posicionales = PyVectorcall_NARGS(nargsf);
    if (posicionales != 1) {
        PyErr_Format(PyExc_TypeError, "a Funcion takes one positional argument, x (%zd given)",
                     posicionales);
        return nullptr;
    }
    PyObject *x = argumentos[0];
    PyObject *salida = nullptr;
    PyObject *hilos = nullptr;
    const Py_ssize_t con_nombre = nombres == nullptr ? 0 : PyTuple_GET_SIZE(nombres);
    for (Py_ssize_t i = 0; i < con_nombre; ++i) {
        PyObject *nombre = PyTuple_GET_ITEM(nombres, i);
        PyObject *valor = argumentos[posicionales + i];
        if (es_nombre(nombre, "out")) {
            salida = valor;
        } else if (es_nombre(nombre, "threads")) {
            hilos = valor;
        } else {
            PyErr_Format(PyExc_TypeError, "a Funcion takes no keyword argument %R", nombre);
            return nullptr;
        }
    }
    salida = salida == Py_None ? nullptr : salida;
    hilos = hilos == Py_None ? nullptr : hilos;

    if (salida == nullptr && es_escalar(x)) {
        std::size_t ninguno = 0;
        if (hilos != nullptr && !lee_hilos(hilos, 1, ninguno)) {
            return nullptr;
        }
        const double valor = PyFloat_AsDouble(x);
        if (valor == -1.0 && PyErr_Occurred()) {
            return nullptr;
        }
        return PyFloat_FromDouble(function_calculate(valor, funcion->arbol));
    }
    return evalua_arreglo(funcion, x, salida, hilos);
}

}  // namespace funcion_python
