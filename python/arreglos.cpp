// A Funcion's call: x as a scalar, a buffer or an array-like, out= and
// threads=, checked and converted the way NumPy's own functions do. No
// NumPy C API: any contiguous float64 buffer in native order is read in
// place through the buffer protocol; anything else is converted once by
// numpy.asarray and astype, and results are numpy.empty's, all at run time.
#include <cstdint>
#include <cstring>
#include <vector>

#include "extension.h"
#include "vista.h"

namespace funcion_python {

// ------------------------------------------------------------ NumPy at run time

// NumPy's objects, taken at the first call that needs them; held for the
// life of the process.
PyObject *numpy_asarray = nullptr;  // numpy.asarray
PyObject *numpy_copyto = nullptr;   // numpy.copyto
PyObject *numpy_ndarray = nullptr;  // numpy.ndarray
PyObject *numpy_float64 = nullptr;  // numpy.float64

namespace {
PyObject *numpy_empty = nullptr;    // numpy.empty
PyObject *numpy_generic = nullptr;  // numpy.generic: NumPy's scalars
}  // namespace

bool numpy_listo() {
    if (numpy_float64 != nullptr) {
        return true;
    }
    PyObject *numpy = PyImport_ImportModule("numpy");
    if (numpy == nullptr) {
        return false;
    }
    const char *const nombres[] = {"empty", "asarray", "copyto", "ndarray", "generic", "float64"};
    PyObject *objetos[6] = {};
    bool todos = true;
    for (int i = 0; i < 6 && todos; ++i) {
        objetos[i] = PyObject_GetAttrString(numpy, nombres[i]);
        todos = objetos[i] != nullptr;
    }
    Py_DECREF(numpy);
    if (!todos || numpy_float64 != nullptr) {
        // Failed, or another thread got there while the import let the GIL go.
        for (PyObject *objeto : objetos) {
            Py_XDECREF(objeto);
        }
        return todos;
    }
    numpy_empty = objetos[0];
    numpy_asarray = objetos[1];
    numpy_copyto = objetos[2];
    numpy_ndarray = objetos[3];
    numpy_generic = objetos[4];
    numpy_float64 = objetos[5];
    return true;
}

namespace {

bool es_instancia(PyObject *objeto, PyObject *clase) {
    return clase != nullptr && PyObject_IsInstance(objeto, clase) == 1;
}

// The kind of an object's dtype ('b', 'i', 'u', 'f', 'c', 'O'...), or 0.
char clase_de(PyObject *objeto) {
    PyObject *dtype = PyObject_GetAttrString(objeto, "dtype");
    PyObject *clase = dtype != nullptr ? PyObject_GetAttrString(dtype, "kind") : nullptr;
    const char *texto = clase != nullptr && PyUnicode_Check(clase)
                            ? PyUnicode_AsUTF8AndSize(clase, nullptr)
                            : nullptr;
    const char resultado = texto != nullptr ? texto[0] : '\0';
    Py_XDECREF(dtype);
    Py_XDECREF(clase);
    PyErr_Clear();
    return resultado;
}

// A real number as astype(float64) takes it: a boolean, an integer or a float.
bool es_real(char clase) { return clase == 'b' || clase == 'i' || clase == 'u' || clase == 'f'; }

// Two direct buffers of one shape whose flat sequences match element by element.
bool mismo_orden(const Vista &a, const Vista &b) {
    return (a.en_c() && b.en_c()) || (a.en_fortran() && b.en_fortran());
}

// Whether the memory of two direct buffers overlaps.
bool solapan(const Vista &a, const Vista &b) {
    const auto *ia = static_cast<const char *>(a.b.buf);
    const auto *ib = static_cast<const char *>(b.b.buf);
    return a.b.len > 0 && b.b.len > 0 && ia < ib + b.b.len && ib < ia + a.b.len;
}

}  // namespace

bool lee_entrada(PyObject *x, Vista &vista) {
    if (PyObject_CheckBuffer(x)) {
        if (vista.toma(x) && vista.directa()) {
            return true;
        }
        vista.suelta();
        PyErr_Clear();  // a buffer that cannot be described: NumPy converts it
    }
    if (!numpy_listo()) {
        return false;
    }
    PyObject *natural = PyObject_CallFunctionObjArgs(numpy_asarray, x, nullptr);
    if (natural == nullptr) {
        return false;
    }
    const char clase = clase_de(natural);
    if (!es_real(clase)) {
        PyObject *dtype = PyObject_GetAttrString(natural, "dtype");
        PyObject *dimensiones = PyObject_GetAttrString(natural, "ndim");
        const bool arreglo = es_instancia(x, numpy_ndarray) ||
                             (dimensiones != nullptr && PyLong_AsLong(dimensiones) > 0);
        PyErr_Clear();
        if (arreglo && dtype != nullptr) {
            PyErr_Format(PyExc_TypeError,
                         "funcion evaluates real numbers: booleans, integers and floats, not "
                         "an array of dtype %S",
                         dtype);
        } else {
            error_de_tipo(PyExc_TypeError,
                          "funcion evaluates real numbers: booleans, integers and floats, not ", x);
        }
        Py_XDECREF(dtype);
        Py_XDECREF(dimensiones);
        Py_DECREF(natural);
        return false;
    }
    // Read in place when asarray made or found a direct array; else one copy.
    if (vista.toma(natural) && vista.directa()) {
        Py_DECREF(natural);
        return true;
    }
    vista.suelta();
    PyErr_Clear();
    PyObject *convertida = PyObject_CallMethod(natural, "astype", "Os", numpy_float64, "C");
    Py_DECREF(natural);
    if (convertida == nullptr) {
        return false;
    }
    const bool tomada = vista.toma(convertida);
    Py_DECREF(convertida);  // the view holds it
    return tomada;
}

namespace {

bool evalua_en(const ObjetoFuncion *funcion, const Vista &fuente, double *destino,
               std::size_t hilos) {
    return evalua(funcion->arbol, static_cast<const double *>(fuente.b.buf), destino,
                  fuente.elementos(), hilos);
}

// A new array laid out as `fuente`, holding f at its points; null with an
// exception set.
PyObject *evalua_nuevo(const ObjetoFuncion *funcion, const Vista &fuente, std::size_t hilos) {
    PyObject *forma = fuente.forma();
    double *datos = nullptr;
    PyObject *destino = forma != nullptr ? arreglo_nuevo(forma, fuente.orden(), datos) : nullptr;
    Py_XDECREF(forma);
    if (destino != nullptr && !evalua_en(funcion, fuente, datos, hilos)) {
        Py_CLEAR(destino);
    }
    return destino;
}

// out= as an ndarray over its memory (new reference), checked against the
// input: float64, the input's shape, writable. Null with an exception set.
PyObject *lee_salida(PyObject *salida, const Vista &fuente, Vista &vista) {
    if (!PyObject_CheckBuffer(salida)) {
        error_de_tipo(PyExc_TypeError, "out must be a writable float64 array or buffer, not ",
                      salida);
        return nullptr;
    }
    if (!numpy_listo()) {
        return nullptr;
    }
    PyObject *arreglo = es_instancia(salida, numpy_ndarray)
                            ? (Py_INCREF(salida), salida)
                            : PyObject_CallFunctionObjArgs(numpy_asarray, salida, nullptr);
    if (arreglo == nullptr) {
        return nullptr;
    }
    bool nativo = false;
    if (!vista.toma(arreglo) || !vista.es_double(nativo)) {
        PyErr_Clear();
        PyObject *dtype = PyObject_GetAttrString(arreglo, "dtype");
        if (dtype != nullptr) {
            PyErr_Format(PyExc_TypeError, "out must be a float64 array, not %S", dtype);
            Py_DECREF(dtype);
        }
    } else if (!vista.misma_forma(fuente)) {
        PyObject *forma_out = vista.forma();
        PyObject *forma_x = fuente.forma();
        if (forma_out != nullptr && forma_x != nullptr) {
            PyErr_Format(PyExc_ValueError, "out has shape %R; x has shape %R", forma_out, forma_x);
        }
        Py_XDECREF(forma_out);
        Py_XDECREF(forma_x);
    } else if (vista.b.readonly != 0) {
        PyErr_SetString(PyExc_ValueError, "out is read-only");
    } else {
        return arreglo;
    }
    Py_DECREF(arreglo);
    return nullptr;
}

PyObject *evalua_arreglo(const ObjetoFuncion *funcion, PyObject *x, PyObject *salida,
                         PyObject *objeto_hilos) {
    Vista fuente;
    std::size_t hilos = 1;
    if (!lee_entrada(x, fuente) || !lee_hilos(objeto_hilos, fuente.elementos(), hilos)) {
        return nullptr;
    }
    if (salida == nullptr) {
        return evalua_nuevo(funcion, fuente, hilos);
    }
    Vista destino;
    PyObject *arreglo = lee_salida(salida, fuente, destino);
    if (arreglo == nullptr) {
        return nullptr;
    }
    // Straight into out when its memory is the input's sequence exactly,
    // or apart from it; otherwise through an array of its own.
    bool escrito = false;
    if (destino.directa() && mismo_orden(fuente, destino) &&
        (destino.b.buf == fuente.b.buf || !solapan(fuente, destino))) {
        escrito = evalua_en(funcion, fuente, static_cast<double *>(destino.b.buf), hilos);
    } else {
        destino.suelta();
        PyObject *intermedio = evalua_nuevo(funcion, fuente, hilos);
        PyObject *copia = intermedio != nullptr ? PyObject_CallFunctionObjArgs(
                                                      numpy_copyto, arreglo, intermedio, nullptr)
                                                : nullptr;
        escrito = copia != nullptr;
        Py_XDECREF(copia);
        Py_XDECREF(intermedio);
    }
    Py_DECREF(arreglo);
    if (!escrito) {
        return nullptr;
    }
    Py_INCREF(salida);
    return salida;
}

}  // namespace

bool es_escalar(PyObject *x) {
    if (PyFloat_Check(x) || PyLong_Check(x)) {
        return true;
    }
    if (!numpy_listo()) {
        PyErr_Clear();  // not a scalar; the array's way raises it again
        return false;
    }
    return es_instancia(x, numpy_generic) && es_real(clase_de(x));
}

namespace {

bool es_nombre(PyObject *nombre, const char *buscado) {
    return PyUnicode_Check(nombre) && PyUnicode_CompareWithASCIIString(nombre, buscado) == 0;
}

}  // namespace

PyObject *arreglo_nuevo(PyObject *forma, char orden, double *&datos) {
    if (!numpy_listo()) {
        return nullptr;
    }
    PyObject *orden_texto = PyUnicode_FromStringAndSize(&orden, 1);
    PyObject *arreglo =
        orden_texto != nullptr
            ? PyObject_CallFunctionObjArgs(numpy_empty, forma, numpy_float64, orden_texto, nullptr)
            : nullptr;
    Py_XDECREF(orden_texto);
    Vista vista;
    if (arreglo == nullptr || !vista.toma(arreglo)) {
        Py_XDECREF(arreglo);
        return nullptr;
    }
    // The array owns its memory; the view may go.
    datos = static_cast<double *>(vista.b.buf);
    return arreglo;
}

PyObject *llama(PyObject *llamado, PyObject *const *argumentos, std::size_t nargsf,
                PyObject *nombres) {
    const ObjetoFuncion *funcion = como_funcion(llamado);
    const auto posicionales = static_cast<Py_ssize_t>(nargsf & ~kArgumentosPrestados);
    if (funcion->n_variables > 0) {
        return llama_variables(llamado, argumentos, posicionales, nombres);
    }
    if (posicionales != 1) {
        PyErr_Format(PyExc_TypeError, "a Funcion takes one positional argument, x (%zd given)",
                     posicionales);
        return nullptr;
    }
    PyObject *x = argumentos[0];
    PyObject *salida = nullptr;
    PyObject *hilos = nullptr;
    const Py_ssize_t con_nombre = nombres == nullptr ? 0 : PyTuple_Size(nombres);
    for (Py_ssize_t i = 0; i < con_nombre; ++i) {
        PyObject *nombre = PyTuple_GetItem(nombres, i);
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
        return PyFloat_FromDouble(valor_en(funcion, valor));
    }
    if (es_otra_entrada(x)) {
        return evalua_entradas(llamado, &x, salida, hilos);
    }
    return evalua_arreglo(funcion, x, salida, hilos);
}

}  // namespace funcion_python
