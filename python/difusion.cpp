// A Funcion's values at several inputs broadcast together by NumPy's
// rules, through function_calculate_columns: each input is read in place
// through the buffer protocol wherever it is float64 in native order with
// aligned strides (contiguous or not, broadcast or not), and the
// broadcast shape is walked as rows, the dimensions that can be merged
// merged first, each row a call of the module with a stride per column
// (0 for a broadcast one). Masked and Dask arrays go to the package's
// Python side (funcion._otras_entradas), which comes back here with plain
// arrays. The walk itself, free of Python, is recorrido.cpp's.
#include <cmath>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "extension.h"
#include "recorrido.h"
#include "vista.h"

namespace funcion_python {

namespace {

// Shapes and strides pass between Python's buffers and the walk as they are.
static_assert(std::is_same<Py_ssize_t, std::ptrdiff_t>::value,
              "Py_ssize_t is this platform's ptrdiff_t");

// One input: a scalar, or a float64 buffer with its shape and strides in
// bytes (the Arreglo that the walk reads).
struct Operando : Arreglo {
    Vista vista;
    double escalar = 0;
    bool es_escalar = false;

    void de_escalar(double valor) {
        escalar = valor;
        es_escalar = true;
        dimensiones = 0;
        base = reinterpret_cast<const char *>(&escalar);
    }

    // Takes its shape and strides from the buffer held.
    bool de_vista() {
        const Py_buffer &b = vista.b;
        if (b.ndim > kMaxDimensiones) {
            PyErr_Format(PyExc_ValueError, "an input has %d dimensions; at most %d are taken",
                         b.ndim, kMaxDimensiones);
            return false;
        }
        dimensiones = b.ndim;
        base = static_cast<const char *>(b.buf);
        Py_ssize_t paso = b.itemsize;
        for (int d = b.ndim - 1; d >= 0; --d) {
            forma[d] = b.shape != nullptr ? b.shape[d] : b.len / b.itemsize;
            pasos[d] = b.strides != nullptr ? b.strides[d] : paso;
            paso *= forma[d];
        }
        return true;
    }
};

// Whether a held buffer can be read in place: float64 in native order,
// aligned, every stride a whole number of elements.
bool legible(const Vista &vista) {
    bool nativo = false;
    if (!vista.es_double(nativo) || !nativo ||
        reinterpret_cast<std::uintptr_t>(vista.b.buf) % alignof(double) != 0) {
        return false;
    }
    for (int d = 0; vista.b.strides != nullptr && d < vista.b.ndim; ++d) {
        if (vista.b.strides[d] % static_cast<Py_ssize_t>(sizeof(double)) != 0) {
            return false;
        }
    }
    return true;
}

// An input as an Operando: a real scalar, a float64 buffer in place, or
// anything else converted once (lee_entrada). False with an exception set.
bool lee_operando(PyObject *objeto, Operando &op) {
    if (objeto == nullptr) {
        op.de_escalar(std::nan(""));  // x where the tree holds none
        return true;
    }
    if (PyFloat_CheckExact(objeto)) {
        op.de_escalar(PyFloat_AsDouble(objeto));
        return true;
    }
    if (PyObject_CheckBuffer(objeto)) {
        if (op.vista.toma(objeto) && legible(op.vista)) {
            return op.de_vista();
        }
        op.vista.suelta();
        PyErr_Clear();
    } else if (es_escalar(objeto)) {
        const double valor = PyFloat_AsDouble(objeto);
        if (valor == -1.0 && PyErr_Occurred()) {
            return false;
        }
        op.de_escalar(valor);
        return true;
    }
    return lee_entrada(objeto, op.vista) && op.de_vista();
}

// A shape as a tuple (new reference).
PyObject *tupla_de(const Py_ssize_t *forma, int dimensiones) {
    PyObject *tupla = PyTuple_New(dimensiones);
    for (int d = 0; tupla != nullptr && d < dimensiones; ++d) {
        PyObject *lado = PyLong_FromSsize_t(forma[d]);
        if (lado == nullptr) {
            Py_CLEAR(tupla);
        } else {
            PyTuple_SetItem(tupla, d, lado);
        }
    }
    return tupla;
}

// The names of the columns, for messages: x and the variables.
PyObject *nombres_de(const ObjetoFuncion *f) {
    PyObject *x = PyUnicode_FromString("x");
    PyObject *nombres = x != nullptr ? PyTuple_Pack(1, x) : nullptr;
    Py_XDECREF(x);
    if (nombres == nullptr) {
        return nullptr;
    }
    PyObject *todos = PySequence_Concat(nombres, f->variables);
    Py_DECREF(nombres);
    return todos;
}

// The operands as the walk reads them.
std::vector<const Arreglo *> arreglos_de(const std::vector<Operando> &ops) {
    std::vector<const Arreglo *> arreglos(ops.size());
    for (std::size_t i = 0; i < ops.size(); ++i) {
        arreglos[i] = &ops[i];
    }
    return arreglos;
}

// The broadcast shape of the operands, NumPy's rules; false with
// ValueError naming each input's shape.
bool difunde(const std::vector<Operando> &ops, const ObjetoFuncion *f, Py_ssize_t *forma,
             int &dimensiones) {
    bool bien = false;
    try {
        const std::vector<const Arreglo *> arreglos = arreglos_de(ops);
        bien = forma_difundida(arreglos.data(), arreglos.size(), forma, dimensiones);
    } catch (const std::bad_alloc &) {
        PyErr_NoMemory();
        return false;
    }
    if (bien) {
        return true;
    }
    // "the inputs cannot be broadcast together: x (2, 3), a (4,)"
    PyObject *nombres = nombres_de(f);
    PyObject *partes = nombres != nullptr ? PyList_New(0) : nullptr;
    for (std::size_t i = 0; partes != nullptr && i < ops.size(); ++i) {
        if (ops[i].es_escalar) {
            continue;
        }
        PyObject *forma_i = tupla_de(ops[i].forma, ops[i].dimensiones);
        PyObject *parte =
            forma_i != nullptr
                ? PyUnicode_FromFormat(
                      "%U %R", PyTuple_GetItem(nombres, static_cast<Py_ssize_t>(i)), forma_i)
                : nullptr;
        Py_XDECREF(forma_i);
        if (parte == nullptr || PyList_Append(partes, parte) < 0) {
            Py_CLEAR(partes);
        }
        Py_XDECREF(parte);
    }
    PyObject *coma = partes != nullptr ? PyUnicode_FromString(", ") : nullptr;
    PyObject *lista = coma != nullptr ? PyUnicode_Join(coma, partes) : nullptr;
    if (lista != nullptr) {
        PyErr_Format(PyExc_ValueError, "the inputs cannot be broadcast together: %U", lista);
    }
    Py_XDECREF(nombres);
    Py_XDECREF(partes);
    Py_XDECREF(coma);
    Py_XDECREF(lista);
    return false;
}

// Whether the memory of a held buffer overlaps the span [desde, hasta).
bool toca(const Operando &op, const char *desde, const char *hasta) {
    if (op.es_escalar || !op.vista.tomada) {
        return false;
    }
    const char *inicio = op.base;
    const char *fin = op.base;
    for (int d = 0; d < op.dimensiones; ++d) {
        if (op.forma[d] == 0) {
            return false;
        }
        const Py_ssize_t extremo = (op.forma[d] - 1) * op.pasos[d];
        (extremo < 0 ? inicio : fin) += extremo;
    }
    return inicio < hasta && desde < fin + sizeof(double);
}

// The order of a new output: Fortran's where every input of the full
// shape is laid out so, and not in C order; C's otherwise.
bool en_fortran(const std::vector<Operando> &ops, int dimensiones) {
    bool alguno = false;
    for (const Operando &op : ops) {
        if (op.es_escalar || op.dimensiones != dimensiones || dimensiones < 2) {
            continue;
        }
        if (op.vista.en_c() || !op.vista.en_fortran()) {
            return false;
        }
        alguno = true;
    }
    return alguno;
}

}  // namespace

bool es_otra_entrada(PyObject *objeto) {
    if (objeto == nullptr || PyFloat_CheckExact(objeto) || PyLong_CheckExact(objeto) ||
        Py_IS_TYPE(objeto, reinterpret_cast<PyTypeObject *>(numpy_ndarray))) {
        return false;
    }
    PyObject *modulo =
        PyObject_GetAttrString(reinterpret_cast<PyObject *>(Py_TYPE(objeto)), "__module__");
    const char *nombre = modulo != nullptr && PyUnicode_Check(modulo)
                             ? PyUnicode_AsUTF8AndSize(modulo, nullptr)
                             : nullptr;
    const bool otra = nombre != nullptr && (std::strncmp(nombre, "dask.", 5) == 0 ||
                                            std::strncmp(nombre, "numpy.ma", 8) == 0);
    Py_XDECREF(modulo);
    PyErr_Clear();
    return otra;
}

namespace {

// funcion._otras_entradas.evalua(f, inputs, out, threads) for masked and Dask inputs.
PyObject *evalua_otras_entradas(PyObject *funcion, PyObject *const *entradas, std::size_t k,
                                PyObject *salida, PyObject *hilos) {
    PyObject *lista = PyTuple_New(static_cast<Py_ssize_t>(k));
    for (std::size_t i = 0; lista != nullptr && i < k; ++i) {
        PyObject *entrada = entradas[i] != nullptr ? entradas[i] : Py_None;
        Py_INCREF(entrada);
        PyTuple_SetItem(lista, static_cast<Py_ssize_t>(i), entrada);
    }
    PyObject *modulo =
        lista != nullptr ? PyImport_ImportModule("funcion._otras_entradas") : nullptr;
    PyObject *resultado = modulo != nullptr
                              ? PyObject_CallMethod(modulo, "evalua", "OOOO", funcion, lista,
                                                    salida != nullptr ? salida : Py_None,
                                                    hilos != nullptr ? hilos : Py_None)
                              : nullptr;
    Py_XDECREF(modulo);
    Py_XDECREF(lista);
    return resultado;
}

// Writes the plan's values into a new array or out; the plan's operands
// are read, and kept, by the caller.
PyObject *escribe(const ObjetoFuncion *f, std::vector<Operando> &ops, const Py_ssize_t *forma,
                  int dimensiones, PyObject *salida, PyObject *objeto_hilos) {
    Py_ssize_t n = 1;
    for (int d = 0; d < dimensiones; ++d) {
        n *= forma[d];
    }
    std::size_t hilos = 1;
    if (!lee_hilos(objeto_hilos, static_cast<std::size_t>(n), hilos)) {
        return nullptr;
    }
    // out: float64, writable, of the broadcast shape.
    Vista destino;
    PyObject *arreglo_salida = nullptr;
    if (salida != nullptr) {
        if (!numpy_listo()) {
            return nullptr;
        }
        const bool es_arreglo = PyObject_IsInstance(salida, numpy_ndarray) == 1;
        if (!es_arreglo && !PyObject_CheckBuffer(salida)) {
            // asarray would copy it, and the values would go to the copy.
            error_de_tipo(PyExc_TypeError, "out must be a writable float64 array or buffer, not ",
                          salida);
            return nullptr;
        }
        arreglo_salida = es_arreglo ? (Py_INCREF(salida), salida)
                                    : PyObject_CallFunctionObjArgs(numpy_asarray, salida, nullptr);
        bool nativo = false;
        if (arreglo_salida == nullptr) {
            return nullptr;
        }
        if (!destino.toma(arreglo_salida) || !destino.es_double(nativo)) {
            PyErr_Clear();
            PyObject *dtype = PyObject_GetAttrString(arreglo_salida, "dtype");
            if (dtype != nullptr) {
                PyErr_Format(PyExc_TypeError, "out must be a float64 array, not %S", dtype);
                Py_DECREF(dtype);
            }
            Py_DECREF(arreglo_salida);
            return nullptr;
        }
        PyObject *de_out = destino.forma();
        PyObject *esperada = tupla_de(forma, dimensiones);
        const int igual = de_out != nullptr && esperada != nullptr
                              ? PyObject_RichCompareBool(de_out, esperada, Py_EQ)
                              : -1;
        if (igual == 0) {
            PyErr_Format(PyExc_ValueError, "out has shape %R; the inputs broadcast to %R", de_out,
                         esperada);
        } else if (igual == 1 && destino.b.readonly != 0) {
            PyErr_SetString(PyExc_ValueError, "out is read-only");
        }
        Py_XDECREF(de_out);
        Py_XDECREF(esperada);
        if (PyErr_Occurred()) {
            Py_DECREF(arreglo_salida);
            return nullptr;
        }
    }
    // Straight into out where it is contiguous, aligned and apart from
    // every input; else into an array of its own.
    bool directo = false;
    bool fortran = en_fortran(ops, dimensiones);
    if (arreglo_salida != nullptr) {
        const auto *desde = static_cast<const char *>(destino.b.buf);
        const char *hasta = desde + destino.b.len;
        directo = destino.directa() && (destino.en_c() || destino.en_fortran());
        fortran = directo && dimensiones > 1 && !destino.en_c();
        for (const Operando &op : ops) {
            directo = directo && !toca(op, desde, hasta);
        }
    }
    PyObject *resultado = nullptr;
    double *ys = nullptr;
    if (directo) {
        ys = static_cast<double *>(destino.b.buf);
    } else {
        PyObject *tupla = tupla_de(forma, dimensiones);
        resultado = tupla != nullptr ? arreglo_nuevo(tupla, fortran ? 'F' : 'C', ys) : nullptr;
        Py_XDECREF(tupla);
        if (resultado == nullptr) {
            Py_XDECREF(arreglo_salida);
            return nullptr;
        }
    }
    Plan plan;
    plan.arbol = f->arbol;
    plan.ys = ys;
    std::size_t negativo = 0;
    bool bien = true;
    try {
        const std::vector<const Arreglo *> arreglos = arreglos_de(ops);
        while (bien && !planea(arreglos.data(), arreglos.size(), forma, dimensiones, fortran, plan,
                               negativo)) {
            // A reversed last stride: that input copied, in C order.
            Operando &op = ops[negativo];
            // Through NumPy: the exporter may be a memoryview, which has
            // no copy of its own.
            PyObject *arreglo =
                numpy_listo() ? PyObject_CallFunctionObjArgs(numpy_asarray, op.vista.b.obj, nullptr)
                              : nullptr;
            PyObject *copia =
                arreglo != nullptr ? PyObject_CallMethod(arreglo, "copy", nullptr) : nullptr;
            Py_XDECREF(arreglo);
            op.vista.suelta();
            bien = copia != nullptr && op.vista.toma(copia) && op.de_vista();
            Py_XDECREF(copia);
        }
        bien = bien && (n == 0 || reparte(evalua_tramo, &plan, static_cast<std::size_t>(n), hilos));
    } catch (const std::bad_alloc &) {
        PyErr_NoMemory();
        bien = false;
    }
    if (bien && arreglo_salida != nullptr && resultado != nullptr) {
        PyObject *copia =
            PyObject_CallFunctionObjArgs(numpy_copyto, arreglo_salida, resultado, nullptr);
        bien = copia != nullptr;
        Py_XDECREF(copia);
    }
    if (arreglo_salida != nullptr) {
        Py_XDECREF(resultado);
        Py_DECREF(arreglo_salida);
        destino.suelta();
        if (!bien) {
            return nullptr;
        }
        Py_INCREF(salida);
        return salida;
    }
    if (!bien) {
        Py_CLEAR(resultado);
    }
    return resultado;
}

}  // namespace

PyObject *evalua_entradas(PyObject *objeto, PyObject *const *entradas, PyObject *salida,
                          PyObject *hilos) {
    const ObjetoFuncion *f = como_funcion(objeto);
    const std::size_t k = 1 + f->n_variables;
    bool escalares = salida == nullptr;
    for (std::size_t i = 0; i < k; ++i) {
        escalares = escalares && (entradas[i] == nullptr || PyFloat_CheckExact(entradas[i]) ||
                                  es_escalar(entradas[i]));
    }
    if (escalares) {
        // Scalars alone: one value, through the compiled program.
        std::vector<double> valores(k);
        for (std::size_t i = 0; i < k; ++i) {
            valores[i] = entradas[i] == nullptr ? std::nan("") : PyFloat_AsDouble(entradas[i]);
            if (valores[i] == -1.0 && PyErr_Occurred()) {
                return nullptr;
            }
        }
        const double y = f->programa != nullptr
                             ? function_run_with(valores[0], valores.data() + 1, f->programa)
                             : function_calculate_with(valores[0], valores.data() + 1, f->arbol);
        return PyFloat_FromDouble(y);
    }
    if (!numpy_listo()) {
        return nullptr;
    }
    for (std::size_t i = 0; i < k; ++i) {
        if (es_otra_entrada(entradas[i])) {
            return evalua_otras_entradas(objeto, entradas, k, salida, hilos);
        }
    }
    std::vector<Operando> ops(k);
    for (std::size_t i = 0; i < k; ++i) {
        if (!lee_operando(entradas[i], ops[i])) {
            return nullptr;
        }
    }
    Py_ssize_t forma[kMaxDimensiones];
    int dimensiones = 0;
    const bool difundidos = difunde(ops, f, forma, dimensiones);
    return difundidos ? escribe(f, ops, forma, dimensiones, salida, hilos) : nullptr;
}

}  // namespace funcion_python
