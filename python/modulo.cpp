// The extension funcion._funcion: the C interface of include/funcion.h for
// Python and NumPy. It converts arguments and errors and calls the module;
// reading, checking and evaluating are the module's alone. Texts come in
// through function_parse and function_syntax_check_with, which never end
// the process, and a tree is evaluated only after a check without faults.
// The fault report and the hints are the front end's (frente/).
#define PY_SSIZE_T_CLEAN
#include <Python.h>
// clang-format off
#include <structmember.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL funcion_python_numpy
#include <numpy/arrayobject.h>
// clang-format on

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "funcion.h"
#include "revisa.h"

namespace {

// ------------------------------------------------------------ shared state

// Set once when the extension is imported, read-only afterwards.
PyObject *clase_fault = nullptr;        // funcion.Fault
PyObject *clase_fault_error = nullptr;  // funcion.FaultError
PyObject *tipo_funcion = nullptr;       // funcion.Funcion
unsigned long hilo_principal = 0;       // the thread on which Python handles signals

// Points evaluated per call of function_calculate_many: the unit that the
// threads share out, and the step at which Ctrl-C is looked for.
constexpr std::size_t kBloque = std::size_t{1} << 15;

// With threads=None, one thread more per this many points, up to the cores.
constexpr std::size_t kPuntosPorHilo = std::size_t{1} << 17;

// How often the calling thread takes the GIL back to run pending signal
// handlers (Ctrl-C) during a long evaluation.
constexpr auto kVigilancia = std::chrono::milliseconds(50);

// ------------------------------------------------------------ texts

// A text as the module takes it: the bytes of a `bytes`, or the UTF-8 of a
// `str` (lone surrogates from undecodable bytes go back to those bytes).
struct Texto {
    PyObject *bytes = nullptr;  // owned
    const char *datos = nullptr;
    std::size_t largo = 0;

    Texto() = default;
    Texto(const Texto &) = delete;
    Texto &operator=(const Texto &) = delete;
    ~Texto() { Py_XDECREF(bytes); }

    bool lee(PyObject *objeto) {
        if (PyUnicode_Check(objeto)) {
            bytes = PyUnicode_AsEncodedString(objeto, "utf-8", "surrogateescape");
        } else if (PyBytes_Check(objeto)) {
            Py_INCREF(objeto);
            bytes = objeto;
        } else {
            PyErr_Format(PyExc_TypeError, "the text must be str or bytes, not %.200s",
                         Py_TYPE(objeto)->tp_name);
            return false;
        }
        if (bytes == nullptr) {
            return false;
        }
        datos = PyBytes_AS_STRING(bytes);
        largo = static_cast<std::size_t>(PyBytes_GET_SIZE(bytes));
        return true;
    }
};

// The tree of `texto` and its faults (with the hints, when asked for), or
// a Python exception set when the module does not read the text.
bool lee_y_comprueba(const Texto &texto, Revision &revision, Pistas pistas) {
    try {
        revision = revisa(texto.datos, texto.largo, pistas);
    } catch (const std::bad_alloc &) {
        PyErr_NoMemory();
        return false;
    }
    switch (revision.lectura) {
        case Lectura::leida:
            return true;
        case Lectura::demasiado_larga:
            PyErr_Format(PyExc_ValueError, "the text is %zu bytes long; at most %d are read",
                         texto.largo, FUNCION_MAX_TEXTO);
            return false;
        case Lectura::con_nulo:
            PyErr_Format(PyExc_ValueError, "the text holds a NUL byte at offset %zu",
                         revision.nulo);
            return false;
        case Lectura::sin_memoria:
            break;
    }
    PyErr_NoMemory();
    return false;
}

// The faults as a list of funcion.Fault.
PyObject *lista_de_faltas(const Revision &revision) {
    PyObject *lista = PyList_New(static_cast<Py_ssize_t>(revision.faltas.size()));
    if (lista == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < revision.faltas.size(); ++i) {
        const Falta &falta = revision.faltas[i];
        PyObject *fault = PyObject_CallFunction(clase_fault, "si", falta.mensaje, falta.posicion);
        if (fault == nullptr) {
            Py_DECREF(lista);
            return nullptr;
        }
        PyList_SET_ITEM(lista, static_cast<Py_ssize_t>(i), fault);
    }
    return lista;
}

// A front end's text (a report, a hint) as a str whose UTF-8 with
// surrogateescape is its bytes.
PyObject *a_str(const std::string &texto) {
    return PyUnicode_DecodeUTF8(texto.data(), static_cast<Py_ssize_t>(texto.size()),
                                "surrogateescape");
}

// The hints as a list of str.
PyObject *lista_de_pistas(const Revision &revision) {
    PyObject *lista = PyList_New(static_cast<Py_ssize_t>(revision.pistas.size()));
    if (lista == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < revision.pistas.size(); ++i) {
        PyObject *linea = a_str(revision.pistas[i]);
        if (linea == nullptr) {
            Py_DECREF(lista);
            return nullptr;
        }
        PyList_SET_ITEM(lista, static_cast<Py_ssize_t>(i), linea);
    }
    return lista;
}

// Raises funcion.FaultError(text, faults, report, hints).
// The report is consola's without its last end of line.
void lanza_fault_error(PyObject *original, const Revision &revision) {
    PyObject *faltas = lista_de_faltas(revision);
    const std::string &lineas = revision.informe;
    PyObject *informe =
        faltas != nullptr
            ? a_str(lineas.substr(
                  0, lineas.empty() || lineas.back() != '\n' ? lineas.size() : lineas.size() - 1))
            : nullptr;
    PyObject *sugerencias = informe != nullptr ? lista_de_pistas(revision) : nullptr;
    if (sugerencias != nullptr) {
        PyObject *excepcion = PyObject_CallFunctionObjArgs(clase_fault_error, original, faltas,
                                                           informe, sugerencias, nullptr);
        if (excepcion != nullptr) {
            PyErr_SetObject(clase_fault_error, excepcion);
            Py_DECREF(excepcion);
        }
    }
    Py_XDECREF(faltas);
    Py_XDECREF(informe);
    Py_XDECREF(sugerencias);
}

// ------------------------------------------------------------ evaluation

struct ObjetoFuncion {
    PyObject ob_base;
    funcion_arbol *arbol;  // sound: it passed the check
    PyObject *texto;       // str
    vectorcallfunc llamada;
};

ObjetoFuncion *como_funcion(PyObject *objeto) { return reinterpret_cast<ObjetoFuncion *>(objeto); }

// The points shared out among threads, a block at a time.
struct Reparto {
    const funcion_arbol *arbol;
    const double *xs;
    double *ys;
    std::size_t n;
    std::atomic<std::size_t> siguiente{0};
    std::atomic<bool> parar{false};

    // Evaluates the next block; false when none is left, or on a stop.
    bool un_bloque() {
        if (parar.load(std::memory_order_relaxed)) {
            return false;
        }
        const std::size_t inicio = siguiente.fetch_add(kBloque, std::memory_order_relaxed);
        if (inicio >= n) {
            return false;
        }
        const std::size_t cuantos = std::min(kBloque, n - inicio);
        function_calculate_many(xs + inicio, ys + inicio, cuantos, arbol);
        return true;
    }
};

void trabaja(Reparto *reparto) {
    while (reparto->un_bloque()) {
    }
}

std::size_t nucleos() {
    cpu_set_t conjunto;
    if (sched_getaffinity(0, sizeof conjunto, &conjunto) == 0) {
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&conjunto)));
    }
    return std::max(1U, std::thread::hardware_concurrency());
}

// Evaluates n points with the GIL released, on `hilos` threads (the caller's
// among them). On the main thread, pending signals are handled every
// kVigilancia; an exception from a handler (KeyboardInterrupt) stops every
// thread after its current block and is returned as false.
bool evalua(const funcion_arbol *arbol, const double *xs, double *ys, std::size_t n,
            std::size_t hilos) {
    Reparto reparto;
    reparto.arbol = arbol;
    reparto.xs = xs;
    reparto.ys = ys;
    reparto.n = n;
    hilos = std::min(hilos, (n + kBloque - 1) / kBloque);
    const bool vigila = PyThread_get_thread_ident() == hilo_principal;
    bool interrumpido = false;

    PyThreadState *estado = PyEval_SaveThread();
    std::vector<std::thread> otros;
    try {
        for (std::size_t i = 1; i < hilos; ++i) {
            otros.emplace_back(trabaja, &reparto);
        }
    } catch (...) {
        // Fewer threads than asked: the ones that started do all the work.
    }
    auto ultima = std::chrono::steady_clock::now();
    while (reparto.un_bloque()) {
        if (!vigila) {
            continue;
        }
        const auto ahora = std::chrono::steady_clock::now();
        if (ahora - ultima < kVigilancia) {
            continue;
        }
        ultima = ahora;
        PyEval_RestoreThread(estado);
        interrumpido = PyErr_CheckSignals() < 0;
        estado = PyEval_SaveThread();
        if (interrumpido) {
            reparto.parar.store(true, std::memory_order_relaxed);
            break;
        }
    }
    for (std::thread &hilo : otros) {
        hilo.join();
    }
    // The exception flags of the points are no concern of NumPy's checks.
    std::feclearexcept(FE_ALL_EXCEPT);
    PyEval_RestoreThread(estado);
    return !interrumpido;
}

// threads=: null for None (chosen by the size), else an int of at least 1.
bool lee_hilos(PyObject *objeto, std::size_t n, std::size_t &hilos) {
    if (objeto == nullptr) {
        hilos = std::max<std::size_t>(1, std::min(nucleos(), n / kPuntosPorHilo));
        return true;
    }
    if (PyBool_Check(objeto) || !PyIndex_Check(objeto)) {
        PyErr_Format(PyExc_TypeError, "threads must be an int or None, not %.200s",
                     Py_TYPE(objeto)->tp_name);
        return false;
    }
    const Py_ssize_t valor = PyNumber_AsSsize_t(objeto, PyExc_OverflowError);
    if (valor == -1 && PyErr_Occurred()) {
        return false;
    }
    if (valor < 1) {
        PyErr_Format(PyExc_ValueError, "threads must be at least 1, not %zd", valor);
        return false;
    }
    hilos = static_cast<std::size_t>(valor);
    return true;
}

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

// f(x, /, *, out=None, threads=None)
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

// ------------------------------------------------------------ Funcion

// Builds the Funcion of a text, or raises.
PyObject *compila(PyTypeObject *tipo, PyObject *original) {
    Texto texto;
    if (!texto.lee(original)) {
        return nullptr;
    }
    Revision revision;
    if (!lee_y_comprueba(texto, revision, Pistas::sin)) {
        return nullptr;
    }
    if (!revision.sana()) {
        // The hints only for the exception: a sound text need not pay them.
        if (lee_y_comprueba(texto, revision, Pistas::con)) {
            lanza_fault_error(original, revision);
        }
        return nullptr;
    }
    // A sound text is ASCII; the text kept is a str whatever came in.
    PyObject *como_str =
        PyUnicode_Check(original)
            ? (Py_INCREF(original), original)
            : PyUnicode_DecodeUTF8(texto.datos, static_cast<Py_ssize_t>(texto.largo),
                                   "surrogateescape");
    if (como_str == nullptr) {
        return nullptr;
    }
    auto *funcion = reinterpret_cast<ObjetoFuncion *>(tipo->tp_alloc(tipo, 0));
    if (funcion == nullptr) {
        Py_DECREF(como_str);
        return nullptr;
    }
    funcion->arbol = revision.suelta();
    funcion->texto = como_str;
    funcion->llamada = llama;
    return reinterpret_cast<PyObject *>(funcion);
}

PyObject *funcion_new(PyTypeObject *tipo, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"text", nullptr};
    PyObject *texto = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:Funcion", const_cast<char **>(claves),
                                     &texto)) {
        return nullptr;
    }
    return compila(tipo, texto);
}

void funcion_dealloc(PyObject *objeto) {
    ObjetoFuncion *funcion = como_funcion(objeto);
    PyTypeObject *tipo = Py_TYPE(objeto);
    function_destroy(funcion->arbol);
    Py_XDECREF(funcion->texto);
    tipo->tp_free(objeto);
    Py_DECREF(tipo);
}

PyObject *funcion_repr(PyObject *objeto) {
    return PyUnicode_FromFormat("Funcion(%R)", como_funcion(objeto)->texto);
}

PyObject *funcion_text(PyObject *objeto, void *) {
    PyObject *texto = como_funcion(objeto)->texto;
    Py_INCREF(texto);
    return texto;
}

// Equal when their texts are.
PyObject *funcion_compara(PyObject *a, PyObject *b, int operacion) {
    if (Py_TYPE(b) != Py_TYPE(a) || (operacion != Py_EQ && operacion != Py_NE)) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    return PyObject_RichCompare(como_funcion(a)->texto, como_funcion(b)->texto, operacion);
}

Py_hash_t funcion_hash(PyObject *objeto) { return PyObject_Hash(como_funcion(objeto)->texto); }

// Pickled as its text: unpickling compiles it again.
PyObject *funcion_reduce(PyObject *objeto, PyObject *) {
    return Py_BuildValue("O(O)", reinterpret_cast<PyObject *>(Py_TYPE(objeto)),
                         como_funcion(objeto)->texto);
}

// Immutable: a copy is the same object.
PyObject *funcion_copy(PyObject *objeto, PyObject *) {
    Py_INCREF(objeto);
    return objeto;
}

PyGetSetDef funcion_getset[] = {
    {"text", funcion_text, nullptr, PyDoc_STR("The text the Funcion was compiled from (a str)."),
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef funcion_metodos[] = {
    {"__reduce__", funcion_reduce, METH_NOARGS, PyDoc_STR("Pickles the Funcion as its text.")},
    {"__copy__", funcion_copy, METH_NOARGS, PyDoc_STR("The Funcion itself: it is immutable.")},
    {"__deepcopy__", funcion_copy, METH_O, PyDoc_STR("The Funcion itself: it is immutable.")},
    {nullptr, nullptr, 0, nullptr},
};

PyMemberDef funcion_miembros[] = {
    {"__vectorcalloffset__", T_PYSSIZET, offsetof(ObjetoFuncion, llamada), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

const char funcion_doc[] =
    "Funcion(text)\n"
    "--\n"
    "\n"
    "A compiled, sound expression in x; funcion.compile(text) builds one.\n"
    "\n"
    "Calling it, f(x, *, out=None, threads=None):\n"
    "\n"
    "- x a Python or NumPy real scalar (int, float, bool, numpy.float32, ...):\n"
    "  the value as a float, bit for bit the C library's.\n"
    "- x array-like (an ndarray of any shape, 0-d included, any layout, or a\n"
    "  list): a float64 ndarray of its shape. Booleans and integers are\n"
    "  converted as x.astype(numpy.float64) would; complex numbers, strings\n"
    "  and objects raise TypeError.\n"
    "- out: a writable float64 ndarray of x's shape, written and returned;\n"
    "  it may be x itself.\n"
    "- threads: None picks a count by the size (one thread below 2**18\n"
    "  points); an int N >= 1 splits the points among N threads. The values\n"
    "  are the same bits either way.\n"
    "\n"
    "The GIL is released while an array is evaluated, and Ctrl-C stops a\n"
    "long evaluation (KeyboardInterrupt). Division by zero and domain errors\n"
    "give infinities and NaN, with no warning.\n"
    "\n"
    "A Funcion is immutable and may be shared by threads; it pickles as its\n"
    "text, and equals another Funcion of the same text.";

PyType_Slot funcion_ranuras[] = {
    {Py_tp_doc, const_cast<char *>(funcion_doc)},
    {Py_tp_new, reinterpret_cast<void *>(funcion_new)},
    {Py_tp_dealloc, reinterpret_cast<void *>(funcion_dealloc)},
    {Py_tp_repr, reinterpret_cast<void *>(funcion_repr)},
    {Py_tp_call, reinterpret_cast<void *>(PyVectorcall_Call)},
    {Py_tp_richcompare, reinterpret_cast<void *>(funcion_compara)},
    {Py_tp_hash, reinterpret_cast<void *>(funcion_hash)},
    {Py_tp_getset, funcion_getset},
    {Py_tp_methods, funcion_metodos},
    {Py_tp_members, funcion_miembros},
    {0, nullptr},
};

PyType_Spec funcion_spec = {
    "funcion.Funcion",
    static_cast<int>(sizeof(ObjetoFuncion)),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_HAVE_VECTORCALL,
    funcion_ranuras,
};

// ------------------------------------------------------------ the module's functions

PyObject *modulo_compile(PyObject *, PyObject *texto) {
    return compila(reinterpret_cast<PyTypeObject *>(tipo_funcion), texto);
}

PyObject *modulo_check(PyObject *, PyObject *original) {
    Texto texto;
    if (!texto.lee(original)) {
        return nullptr;
    }
    Revision revision;
    if (!lee_y_comprueba(texto, revision, Pistas::sin)) {
        return nullptr;
    }
    return lista_de_faltas(revision);
}

PyMethodDef modulo_metodos[] = {
    {"compile", modulo_compile, METH_O,
     PyDoc_STR("compile(text, /)\n--\n\n"
               "Compiles an expression in x into a Funcion.\n"
               "\n"
               "text is a str (read as UTF-8) or bytes of at most 1023 bytes.\n"
               "Raises FaultError, with every fault of the text, when the check finds\n"
               "any; ValueError for a longer text or one holding a NUL byte;\n"
               "TypeError when text is neither str nor bytes.")},
    {"check", modulo_check, METH_O,
     PyDoc_STR("check(text, /)\n--\n\n"
               "The faults of an expression in x, as a list of Fault(message, position)\n"
               "in the order met; empty when the text is sound.\n"
               "\n"
               "Positions are byte offsets into the text's UTF-8. Raises ValueError\n"
               "for a text over 1023 bytes or holding a NUL byte, TypeError when text\n"
               "is neither str nor bytes.")},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef modulo = {
    PyModuleDef_HEAD_INIT,
    "funcion._funcion",
    PyDoc_STR("The compiled part of the package funcion; use the package itself."),
    -1,
    modulo_metodos,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// The main thread's identifier, as threading.main_thread().ident.
bool lee_hilo_principal() {
    PyObject *threading = PyImport_ImportModule("threading");
    if (threading == nullptr) {
        return false;
    }
    PyObject *principal = PyObject_CallMethod(threading, "main_thread", nullptr);
    Py_DECREF(threading);
    if (principal == nullptr) {
        return false;
    }
    PyObject *ident = PyObject_GetAttrString(principal, "ident");
    Py_DECREF(principal);
    if (ident == nullptr) {
        return false;
    }
    hilo_principal = PyLong_AsUnsignedLong(ident);
    Py_DECREF(ident);
    return !PyErr_Occurred();
}

PyObject *inicia() {
    import_array();
    PyObject *errores = PyImport_ImportModule("funcion._errores");
    if (errores == nullptr) {
        return nullptr;
    }
    clase_fault = PyObject_GetAttrString(errores, "Fault");
    clase_fault_error = PyObject_GetAttrString(errores, "FaultError");
    Py_DECREF(errores);
    if (clase_fault == nullptr || clase_fault_error == nullptr || !lee_hilo_principal()) {
        return nullptr;
    }
    PyObject *m = PyModule_Create(&modulo);
    if (m == nullptr) {
        return nullptr;
    }
    tipo_funcion = PyType_FromSpec(&funcion_spec);
    if (tipo_funcion == nullptr || PyModule_AddObjectRef(m, "Funcion", tipo_funcion) < 0) {
        Py_DECREF(m);
        return nullptr;
    }
    return m;
}

}  // namespace

PyMODINIT_FUNC PyInit__funcion(void) { return inicia(); }
