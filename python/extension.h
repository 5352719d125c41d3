// What the parts of the extension funcion._funcion share: the state set
// when it is imported, the Funcion object, the text read from Python, and
// each part's way in. The parts: faltas.cpp (texts, faults, FaultError),
// nombres.cpp (constants and the extra names),
// hilos.cpp (points shared out among threads, Ctrl-C), arreglos.cpp (the
// call's arguments and arrays), modulo.cpp (the type and the module).
#ifndef FUNCION_PYTHON_EXTENSION_H
#define FUNCION_PYTHON_EXTENSION_H

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <string>

#include "funcion.h"
#include "revisa.h"

namespace funcion_python {

// ------------------------------------------------------------ shared state

// Set once when the extension is imported, read-only afterwards.
extern PyObject *clase_fault;         // funcion.Fault
extern PyObject *clase_fault_error;   // funcion.FaultError
extern PyObject *tipo_funcion;        // funcion.Funcion
extern unsigned long hilo_principal;  // the thread on which Python handles signals

struct ObjetoFuncion {
    PyObject ob_base;
    funcion_arbol *arbol;  // sound: it passed the check
    PyObject *texto;       // str
    PyObject *constantes;  // a dict of names to floats, or null for none
    int matematicas;       // read with the module's extra names
    vectorcallfunc llamada;
};

inline ObjetoFuncion *como_funcion(PyObject *objeto) {
    return reinterpret_cast<ObjetoFuncion *>(objeto);
}

// ------------------------------------------------------------ texts and faults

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

// The tree of `texto` and its faults (with the hints, when asked for), read
// with the table of names `nombres` (none when null), or a Python exception
// set when the module does not read the text.
bool lee_y_comprueba(const Texto &texto, Revision &revision, Pistas pistas,
                     const funcion_nombres *nombres);

// ------------------------------------------------------------ names

// The table of a Funcion's names: its constants (a dict of str to real, or
// null) and, with `matematicas`, the module's extra names; null for none.
// False, with ValueError (a name the module refuses, with the reason) or
// TypeError set, when they cannot be read.
bool lee_nombres(PyObject *constantes, bool matematicas, funcion_nombres *&tabla);

// The faults as a list of funcion.Fault.
PyObject *lista_de_faltas(const Revision &revision);

// Raises funcion.FaultError(text, faults, report, hints).
void lanza_fault_error(PyObject *original, const Revision &revision);

// ------------------------------------------------------------ threads

// Evaluates n points with the GIL released, on `hilos` threads (the caller's
// among them). On the main thread, pending signals are handled every
// little while; an exception from a handler (KeyboardInterrupt) stops every
// thread after its current block and is returned as false.
bool evalua(const funcion_arbol *arbol, const double *xs, double *ys, std::size_t n,
            std::size_t hilos);

// threads=: null for None (chosen by the size), else an int of at least 1.
bool lee_hilos(PyObject *objeto, std::size_t n, std::size_t &hilos);

// ------------------------------------------------------------ the call

// f(x, /, *, out=None, threads=None), the Funcion's vectorcall.
PyObject *llama(PyObject *llamado, PyObject *const *argumentos, std::size_t nargsf,
                PyObject *nombres);

}  // namespace funcion_python

#endif
