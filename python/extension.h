// What the parts of the extension funcion._funcion share: the state set
// when it is imported, the Funcion object, the text read from Python, and
// each part's way in. The parts: faltas.cpp (texts, faults, FaultError),
// nombres.cpp (constants and the extra names), hilos.cpp (points shared
// out among threads, Ctrl-C), arreglos.cpp (the call's arguments and
// buffers, NumPy reached at run time), dibujos.cpp (grafica's picture and
// pieces), analisis.cpp (intervals, the derivative, roots, the tree's
// text), modulo.cpp (the type and the module).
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
};

inline ObjetoFuncion *como_funcion(PyObject *objeto) {
    return reinterpret_cast<ObjetoFuncion *>(objeto);
}

// A new Funcion of the sound tree `sano` (now the Funcion's), its text
// `texto` (a str) and its names; null with an exception set, and the tree
// released.
PyObject *funcion_de_arbol(PyTypeObject *tipo, funcion_arbol *sano, PyObject *texto,
                           PyObject *constantes, int matematicas);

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

// The table of a Funcion's names: its constants (a dict of str to real, or
// null) and, with `matematicas`, the module's extra names; null for none.
// False, with ValueError (a name the module refuses, with the reason) or
// TypeError set, when they cannot be read.
bool lee_nombres(PyObject *constantes, bool matematicas, funcion_nombres *&tabla);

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

// ------------------------------------------------------------ NumPy at run time

// numpy.empty(forma, dtype=float64, order=orden) for a tuple `forma` and
// an order 'C' or 'F' (new reference), imported when first needed; with
// `datos`, the address of its memory. Null with an exception set.
PyObject *arreglo_nuevo(PyObject *forma, char orden, double *&datos);

// ------------------------------------------------------------ the call

// f(x, /, *, out=None, threads=None), the Funcion's vectorcall.
PyObject *llama(PyObject *llamado, PyObject *const *argumentos, std::size_t nargsf,
                PyObject *nombres);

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

// f.derivative(): a Funcion of the derivative's tree and text.
PyObject *metodo_derivative(PyObject *objeto, PyObject *);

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
