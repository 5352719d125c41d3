// A buffer of Python's buffer protocol held while the extension reads or
// writes it, and the way an input becomes one of float64 values.
#ifndef FUNCION_PYTHON_VISTA_H
#define FUNCION_PYTHON_VISTA_H

#include <cstdint>
#include <cstring>

#include "extension.h"

namespace funcion_python {

// A buffer held while it is read or written.
struct Vista {
    Py_buffer b{};
    bool tomada = false;

    Vista() = default;
    Vista(const Vista &) = delete;
    Vista &operator=(const Vista &) = delete;
    ~Vista() { suelta(); }

    // With strides and format; false with an exception set.
    bool toma(PyObject *objeto) {
        tomada = PyObject_GetBuffer(objeto, &b, PyBUF_RECORDS_RO) == 0;
        return tomada;
    }
    void suelta() {
        if (tomada) {
            PyBuffer_Release(&b);
            tomada = false;
        }
    }
    bool en_c() const { return PyBuffer_IsContiguous(&b, 'C') != 0; }
    bool en_fortran() const { return PyBuffer_IsContiguous(&b, 'F') != 0; }
    std::size_t elementos() const {
        return static_cast<std::size_t>(b.len) / static_cast<std::size_t>(b.itemsize);
    }
    // Whether its elements are doubles, and in this machine's byte order.
    bool es_double(bool &nativo) const {
        const char *formato = b.format != nullptr ? b.format : "B";
        const char orden = std::strchr("@=<>!", formato[0]) != nullptr ? formato[0] : '@';
        const char *resto = orden == formato[0] ? formato + 1 : formato;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        nativo = orden == '@' || orden == '=' || orden == '>' || orden == '!';
#else
        nativo = orden == '@' || orden == '=' || orden == '<';
#endif
        return std::strcmp(resto, "d") == 0 && b.itemsize == sizeof(double);
    }
    // Doubles in native order, aligned, contiguous in either order: its
    // memory is its flat sequence of values.
    bool directa() const {
        bool nativo = false;
        return es_double(nativo) && nativo &&
               reinterpret_cast<std::uintptr_t>(b.buf) % alignof(double) == 0 &&
               (en_c() || en_fortran());
    }
    // Its shape as a tuple (new reference).
    PyObject *forma() const {
        PyObject *tupla = PyTuple_New(b.ndim);
        for (int i = 0; tupla != nullptr && i < b.ndim; ++i) {
            const Py_ssize_t lado = b.shape != nullptr ? b.shape[i] : b.len / b.itemsize;
            PyObject *numero = PyLong_FromSsize_t(lado);
            if (numero == nullptr || PyTuple_SetItem(tupla, i, numero) < 0) {
                Py_CLEAR(tupla);
            }
        }
        return tupla;
    }
    bool misma_forma(const Vista &otra) const {
        if (b.ndim != otra.b.ndim) {
            return false;
        }
        for (int i = 0; i < b.ndim; ++i) {
            const Py_ssize_t lado = b.shape != nullptr ? b.shape[i] : b.len / b.itemsize;
            const Py_ssize_t otro =
                otra.b.shape != nullptr ? otra.b.shape[i] : otra.b.len / otra.b.itemsize;
            if (lado != otro) {
                return false;
            }
        }
        return true;
    }
    // The order of a new array laid out as this direct one.
    char orden() const { return b.ndim > 1 && !en_c() ? 'F' : 'C'; }
};

// The input's values as a direct float64 buffer: x's own when it is one,
// else that of x converted as numpy.asarray(x).astype(float64) would;
// only booleans, integers and reals are taken. False with an exception set.
bool lee_entrada(PyObject *x, Vista &vista);

}  // namespace funcion_python

#endif
