// A Funcion's values at several inputs broadcast together by NumPy's
// rules, through function_calculate_columns: each input is read in place
// through the buffer protocol wherever it is float64 in native order with
// aligned strides (contiguous or not, broadcast or not), and the
// broadcast shape is walked as rows, the dimensions that can be merged
// merged first, each row a call of the module with a stride per column
// (0 for a broadcast one). Masked and Dask arrays go to the package's
// Python side (funcion._otras_entradas), which comes back here with plain
// arrays.
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "extension.h"
#include "vista.h"

namespace funcion_python {

namespace {

// NumPy's own limit on dimensions (numpy 2: 64).
constexpr int kMaxDimensiones = 64;

// One input: a scalar, or a float64 buffer with its shape and strides in bytes.
struct Operando {
    Vista vista;
    double escalar = 0;
    const char *base = nullptr;
    int dimensiones = 0;
    Py_ssize_t forma[kMaxDimensiones] = {};
    Py_ssize_t pasos[kMaxDimensiones] = {};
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

// The broadcast shape of the operands, NumPy's rules; false with
// ValueError naming each input's shape.
bool difunde(const std::vector<Operando> &ops, const ObjetoFuncion *f, Py_ssize_t *forma,
             int &dimensiones) {
    dimensiones = 0;
    for (const Operando &op : ops) {
        dimensiones = std::max(dimensiones, op.dimensiones);
    }
    for (int d = 0; d < dimensiones; ++d) {
        forma[d] = 1;
    }
    bool bien = true;
    for (const Operando &op : ops) {
        for (int d = 0; d < op.dimensiones; ++d) {
            Py_ssize_t &lado = forma[dimensiones - op.dimensiones + d];
            const Py_ssize_t suyo = op.forma[d];
            if (suyo != 1 && lado == 1) {
                lado = suyo;
            } else if (suyo != 1 && suyo != lado) {
                bien = false;
            }
        }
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

// The walk of the broadcast shape: its dimensions merged where every
// operand allows it, the last one a row of the module's call.
struct Plan {
    const funcion_arbol *arbol = nullptr;
    int dimensiones = 0;  // at least 1
    Py_ssize_t forma[kMaxDimensiones] = {};
    std::vector<const char *> bases;
    std::vector<Py_ssize_t> pasos;  // operand k's stride in dimension d at k * kMax + d
    double *ys = nullptr;           // contiguous, in the plan's order
};

// Builds the plan for the operands in the broadcast shape `forma`, in C
// order or, with `fortran`, in Fortran order (its dimensions reversed).
// False when some operand's last stride is negative: that operand (its
// index in `negativo`) must be copied first.
bool planea(const std::vector<Operando> &ops, const Py_ssize_t *forma, int dimensiones,
            bool fortran, Plan &plan, std::size_t &negativo) {
    const std::size_t k = ops.size();
    // The dimensions, in the order of the output's memory, each operand's
    // stride 0 where it is broadcast.
    std::vector<Py_ssize_t> pasos(k * kMaxDimensiones, 0);
    Py_ssize_t lados[kMaxDimensiones];
    for (int d = 0; d < dimensiones; ++d) {
        const int origen = fortran ? dimensiones - 1 - d : d;
        lados[d] = forma[origen];
        for (std::size_t i = 0; i < k; ++i) {
            const int suyo = origen - (dimensiones - ops[i].dimensiones);
            if (suyo >= 0 && ops[i].forma[suyo] != 1) {
                pasos[i * kMaxDimensiones + static_cast<std::size_t>(d)] = ops[i].pasos[suyo];
            }
        }
    }
    // Dimensions of 1 dropped; a dimension merged into the one before it
    // where every operand steps through both as through one.
    plan.dimensiones = 0;
    plan.pasos.assign(k * kMaxDimensiones, 0);
    for (int d = 0; d < dimensiones; ++d) {
        if (lados[d] == 1) {
            continue;
        }
        const int previa = plan.dimensiones - 1;
        bool une = previa >= 0;
        for (std::size_t i = 0; une && i < k; ++i) {
            une = plan.pasos[i * kMaxDimensiones + static_cast<std::size_t>(previa)] ==
                  pasos[i * kMaxDimensiones + static_cast<std::size_t>(d)] * lados[d];
        }
        const int destino = une ? previa : plan.dimensiones++;
        plan.forma[destino] = une ? plan.forma[destino] * lados[d] : lados[d];
        for (std::size_t i = 0; i < k; ++i) {
            plan.pasos[i * kMaxDimensiones + static_cast<std::size_t>(destino)] =
                pasos[i * kMaxDimensiones + static_cast<std::size_t>(d)];
        }
    }
    if (plan.dimensiones == 0) {
        plan.dimensiones = 1;
        plan.forma[0] = 1;
    }
    plan.bases.resize(k);
    const auto ultima = static_cast<std::size_t>(plan.dimensiones - 1);
    for (std::size_t i = 0; i < k; ++i) {
        plan.bases[i] = ops[i].base;
        if (plan.pasos[i * kMaxDimensiones + ultima] < 0) {
            negativo = i;
            return false;
        }
    }
    return true;
}

// Evaluates the points inicio to inicio + cuantos of the plan, row by row.
void evalua_tramo(void *contexto, std::size_t inicio, std::size_t cuantos) {
    const Plan &plan = *static_cast<const Plan *>(contexto);
    const std::size_t k = plan.bases.size();
    const auto ultima = static_cast<std::size_t>(plan.dimensiones - 1);
    const auto fila = static_cast<std::size_t>(plan.forma[ultima]);
    // The module's columns: up to a handful on the stack.
    constexpr std::size_t kEnPila = 8;
    const double *columnas_pila[kEnPila];
    std::size_t pasos_pila[kEnPila];
    std::vector<const double *> columnas_monton;
    std::vector<std::size_t> pasos_monton;
    const double **columnas = columnas_pila;
    std::size_t *pasos = pasos_pila;
    if (k > kEnPila) {
        columnas_monton.resize(k);
        pasos_monton.resize(k);
        columnas = columnas_monton.data();
        pasos = pasos_monton.data();
    }
    for (std::size_t i = 0; i < k; ++i) {
        pasos[i] =
            static_cast<std::size_t>(plan.pasos[i * kMaxDimensiones + ultima]) / sizeof(double);
    }
    while (cuantos > 0) {
        std::size_t resto = inicio / fila;
        const std::size_t columna = inicio % fila;
        for (std::size_t i = 0; i < k; ++i) {
            columnas[i] = reinterpret_cast<const double *>(plan.bases[i]) + columna * pasos[i];
        }
        for (std::size_t d = ultima; d-- > 0;) {
            const auto lado = static_cast<std::size_t>(plan.forma[d]);
            const auto indice = static_cast<Py_ssize_t>(resto % lado);
            resto /= lado;
            for (std::size_t i = 0; i < k; ++i) {
                columnas[i] =
                    reinterpret_cast<const double *>(reinterpret_cast<const char *>(columnas[i]) +
                                                     indice * plan.pasos[i * kMaxDimensiones + d]);
            }
        }
        const std::size_t m = std::min(fila - columna, cuantos);
        function_calculate_columns(columnas, pasos, plan.ys + inicio, m, plan.arbol);
        inicio += m;
        cuantos -= m;
    }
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
        while (bien && !planea(ops, forma, dimensiones, fortran, plan, negativo)) {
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
