// What the parts of the extension funcion._funcion share: the state set
// when it is imported, the Funcion object, the text read from Python, and
// each part's way in. The parts: faltas.cpp (texts, faults, FaultError),
// nombres.cpp (constants, variables and the extra names), hilos.cpp
// (points shared out among threads, Ctrl-C), arreglos.cpp (the call of x
// alone, its buffers, NumPy reached at run time; vista.h), variables.cpp
// (the call with variables, bind), difusion.cpp (inputs broadcast
// together into the module's columns, walked by recorrido.cpp, which
// knows no Python), evalua.cpp (funcion.evaluate and
// its cache), llamadas.cpp (tp_call, lowlevelcallable), dibujos.cpp
// (grafica's picture, pieces, matplotlib's Axes), analisis.cpp
// (intervals, the derivative, roots, the tree's text), modulo.cpp (the
// type and the module).
//
// The extension is built on Python's stable ABI (Py_LIMITED_API, 3.11 and
// later: one .abi3.so for every later Python) and uses no NumPy C API:
// arrays come in through the buffer protocol and go out as numpy.empty's.
#ifndef FUNCION_PYTHON_EXTENSION_H
#define FUNCION_PYTHON_EXTENSION_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <string>

#include "funcion.h"
#include "revisa.h"

// Vectorcall for a heap type: Python 3.12 puts these in the limited API
// with these values; 3.9 to 3.11 honour them for PyType_FromSpec already.
#ifndef Py_TPFLAGS_HAVE_VECTORCALL
#define Py_TPFLAGS_HAVE_VECTORCALL (1UL << 11)
#endif

namespace funcion_python {

// ------------------------------------------------------------ shared state

// Set once when the extension is imported, read-only afterwards.
extern PyObject *clase_fault;         // funcion.Fault
extern PyObject *clase_fault_error;   // funcion.FaultError
extern PyObject *tipo_funcion;        // funcion.Funcion
extern unsigned long hilo_principal;  // the thread on which Python handles signals

// The vectorcall's shape (PEP 590), and the flag that a caller may lend
// the slot before the arguments.
using Vectorcall = PyObject *(*)(PyObject *, PyObject *const *, std::size_t, PyObject *);
constexpr std::size_t kArgumentosPrestados = std::size_t{1} << (8 * sizeof(std::size_t) - 1);

struct ObjetoFuncion {
    PyObject ob_base;
    funcion_arbol *arbol;        // sound: it passed the check
    funcion_programa *programa;  // the tree compiled, or null when it could not be
    PyObject *texto;             // str
    PyObject *constantes;        // a dict of names to floats, or null for none
    int matematicas;             // read with the module's extra names
    PyObject *llamable;          // f.lowlevelcallable once read, or null
    Vectorcall llamada;
    PyObject *variables;      // a tuple of str: the tree's variables, in order
    std::size_t n_variables;  // their count
    int usa_x;                // whether the tree holds x
};

inline ObjetoFuncion *como_funcion(PyObject *objeto) {
    return reinterpret_cast<ObjetoFuncion *>(objeto);
}

// A new Funcion of the sound tree `sano` (now the Funcion's), its text
// `texto` (a str) and its names; null with an exception set, and the tree
// released.
PyObject *funcion_de_arbol(PyTypeObject *tipo, funcion_arbol *sano, PyObject *texto,
                           PyObject *constantes, int matematicas, PyObject *variables);

// The offset in the text of the first node of x (`variable` -1) or of the
// variable number `variable`, or -1 when the tree holds none.
int posicion_de(const funcion_arbol *arbol, long variable);

// ValueError, and false, for a Funcion with variables where a call takes x
// alone: `que` names the call.
bool sin_variables(const ObjetoFuncion *funcion, const char *que);

// The value at one point: the compiled program's, bit for bit the tree's.
inline double valor_en(const ObjetoFuncion *funcion, double x) {
    return funcion->programa != nullptr ? function_run(x, funcion->programa)
                                        : function_calculate(x, funcion->arbol);
}

// Sets `excepcion` with the message `antes` followed by the name of the
// type of `objeto`.
void error_de_tipo(PyObject *excepcion, const char *antes, PyObject *objeto);

// ------------------------------------------------------------ texts and faults

// A text as the module takes it: the bytes of a bytes-like object (bytes,
// bytearray, a memoryview...), or the UTF-8 of a `str` (lone surrogates
// from undecodable bytes go back to those bytes).
struct Texto {
    PyObject *bytes = nullptr;  // owned
    const char *datos = nullptr;
    std::size_t largo = 0;

    Texto() = default;
    Texto(const Texto &) = delete;
    Texto &operator=(const Texto &) = delete;
    ~Texto() { Py_XDECREF(bytes); }

    // False with TypeError (neither str nor bytes-like) or the encoder's
    // error set.
    bool lee(PyObject *objeto);
};

// The tree of `texto` and its faults (with the hints, when asked for), read
// with the table of names `nombres` (none when null), or a Python exception
// set when the module does not read the text.
bool lee_y_comprueba(const Texto &texto, frente::Revision &revision, frente::Pistas pistas,
                     const funcion_nombres *nombres);

// ------------------------------------------------------------ names

// The table of a Funcion's names: its constants (a dict of str to finite
// reals, or null), with `matematicas` the module's extra names, and its
// variables (a tuple of str, or null); null for none. False, with
// ValueError (a name the module refuses, or a constant that is not a
// finite number, with the reason) or TypeError set, when they cannot be
// read.
bool lee_nombres(PyObject *constantes, bool matematicas, PyObject *variables,
                 funcion_nombres *&tabla);

// The faults as a list of funcion.Fault.
PyObject *lista_de_faltas(const frente::Revision &revision);

// Raises funcion.FaultError(text, faults, report, hints) for the text read
// as `texto`.
void lanza_fault_error(PyObject *original, const Texto &texto, const frente::Revision &revision);

// ------------------------------------------------------------ threads

// Evaluates n points with the GIL released, on `hilos` threads (the caller's
// among them). On the main thread, pending signals are handled every
// little while; an exception from a handler (KeyboardInterrupt) stops every
// thread after its current block and is returned as false.
bool evalua(const funcion_arbol *arbol, const double *xs, double *ys, std::size_t n,
            std::size_t hilos);

// threads=: null for None (chosen by the size), else an int of at least 1.
bool lee_hilos(PyObject *objeto, std::size_t n, std::size_t &hilos);

// Runs trabajo(contexto, inicio, cuantos) over the blocks of n points
// with the GIL released, on `hilos` threads, as evalua does.
using Trabajo = void (*)(void *contexto, std::size_t inicio, std::size_t cuantos);
bool reparte(Trabajo trabajo, void *contexto, std::size_t n, std::size_t hilos);

// ------------------------------------------------------------ NumPy at run time

// numpy.empty(forma, dtype=float64, order=orden) for a tuple `forma` and
// an order 'C' or 'F' (new reference), imported when first needed; with
// `datos`, the address of its memory. Null with an exception set.
PyObject *arreglo_nuevo(PyObject *forma, char orden, double *&datos);

// NumPy's objects, taken at the first call that needs them (numpy_listo,
// false with an exception set when NumPy cannot be imported).
extern PyObject *numpy_asarray;  // numpy.asarray
extern PyObject *numpy_copyto;   // numpy.copyto
extern PyObject *numpy_ndarray;  // numpy.ndarray
extern PyObject *numpy_float64;  // numpy.float64
bool numpy_listo();

// A Python real or one of NumPy's real scalars: it gives a float.
bool es_escalar(PyObject *x);

// ------------------------------------------------------------ the call

// f(x, /, *, out=None, threads=None), the Funcion's vectorcall.
PyObject *llama(PyObject *llamado, PyObject *const *argumentos, std::size_t nargsf,
                PyObject *nombres);

// The values of a Funcion at its inputs broadcast together by NumPy's
// rules: entradas[0] is x (null where the tree holds no x) and
// entradas[1 + i] variable i; `nombres` names them for messages. A float
// for scalars alone, else a float64 array of the broadcast shape, or out
// written. Masked arrays give a masked array with their masks; Dask arrays
// a Dask array. Null with an exception set.
PyObject *evalua_entradas(PyObject *funcion, PyObject *const *entradas, PyObject *salida,
                          PyObject *hilos);

// Dask's arrays and NumPy's masked ones, which the Python side takes.
bool es_otra_entrada(PyObject *objeto);

// funcion.evaluate(text, names=None, /, *, out=None, math=False,
// constants=None, threads=None, **inputs), and its cache.
PyObject *modulo_evaluate(PyObject *, PyObject *const *argumentos, Py_ssize_t nargs,
                          PyObject *nombres);
PyObject *modulo_cache_info(PyObject *, PyObject *);
PyObject *modulo_cache_clear(PyObject *, PyObject *);

// f(x, ...) for a Funcion with variables: x and the variables in order
// or by name, out= and threads=.
PyObject *llama_variables(PyObject *llamado, PyObject *const *argumentos, Py_ssize_t posicionales,
                          PyObject *nombres);

// f(...) from a tuple and a dict, for callers that do not vectorcall.
PyObject *funcion_call(PyObject *objeto, PyObject *args, PyObject *kwargs);

// f.lowlevelcallable: a scipy.LowLevelCallable of f, made at the first
// read and kept.
PyObject *funcion_lowlevelcallable(PyObject *objeto, void *);

// f.variables, f.bind(**values).
PyObject *funcion_variables(PyObject *objeto, void *);
PyObject *metodo_bind(PyObject *objeto, PyObject *args, PyObject *kwargs);

// ------------------------------------------------------------ pictures

// f.pieces(lo=-10, hi=10, *, ymin=None, ymax=None, log_y=False): the
// sampler's pieces as (x, y) float64 arrays, NaN between pieces.
PyObject *funcion_pieces(PyObject *objeto, PyObject *args, PyObject *kwargs);

// f.plot(lo=-10, hi=10, *, ymin=None, ymax=None, log_y=False, size=(800, 500),
// points=False): funcion.Plot holding grafica's SVG and, with points, the
// points of interest it marks.
PyObject *funcion_plot(PyObject *objeto, PyObject *args, PyObject *kwargs);

// f._repr_svg_(): grafica's SVG over [-10, 10] at its default size.
PyObject *funcion_repr_svg(PyObject *objeto, PyObject *);

// ------------------------------------------------------------ analysis

// f.derivative(name="x"): a Funcion of the derivative's tree and text.
PyObject *metodo_derivative(PyObject *objeto, PyObject *args, PyObject *kwargs);

// f.interval(lo, hi): (lo, hi, funcion.Decoration).
PyObject *metodo_interval(PyObject *objeto, PyObject *args, PyObject *kwargs);

// f.roots(lo, hi, *, all=False): the proven roots' midpoints, or every
// interval as funcion.Root.
PyObject *metodo_roots(PyObject *objeto, PyObject *args, PyObject *kwargs);

// f.extrema(lo, hi, tolerance=1e-12): (funcion.Extremum, funcion.Extremum),
// the least value's and the greatest's.
PyObject *metodo_extrema(PyObject *objeto, PyObject *args, PyObject *kwargs);
// f.integral(lo, hi, tolerance=1e-10): the proven integral, a funcion.Integral (integral.cpp).
PyObject *metodo_integral(PyObject *objeto, PyObject *args, PyObject *kwargs);

// str(f): the text of f's tree, as the module writes it.
PyObject *funcion_str(PyObject *objeto);

}  // namespace funcion_python

#endif
