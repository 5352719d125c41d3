// grafica's picture and its pieces for Python: the plot engine's sampler,
// its points of interest and its SVG writer, in-process, with the GIL
// released while they work. The options are grafica's, checked as grafica
// checks them, raising ValueError where grafica ends with bad usage.
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "extension.h"
#include "globales.h"
#include "medidas.h"
#include "muestreo.h"
#include "notables.h"
#include "svg.h"

namespace funcion_python {

namespace {

// The largest side of a picture, in pixels, as grafica's --size takes it.
constexpr int kMaxLado = 20000;

// What pieces() and plot() take, as they take it.
struct Opciones {
    double desde = -10;
    double hasta = 10;
    PyObject *ymin = Py_None;
    PyObject *ymax = Py_None;
    int log_y = 0;
    PyObject *tamano = Py_None;  // (width, height) in pixels
    int puntos = 0;              // the points of interest, marked and listed
};

// False with ValueError `mensaje` where hasta minus desde overflows: the
// span of the window must be a double for the ticks and the mapping to
// pixels, as grafica requires.
bool ancho_finito(double desde, double hasta, const char *mensaje) {
    if (std::isfinite(hasta - desde)) {
        return true;
    }
    PyErr_SetString(PyExc_ValueError, mensaje);
    return false;
}

// The sampler's request from the options; false with ValueError or
// TypeError set.
bool peticion_de(const Opciones &o, PeticionMuestreo &p) {
    p = PeticionMuestreo{};
    p.desde = o.desde;
    p.hasta = o.hasta;
    p.log_y = o.log_y != 0;
    if (!(o.desde < o.hasta)) {
        PyErr_SetString(PyExc_ValueError, "lo must be below hi");
        return false;
    }
    if (!ancho_finito(o.desde, o.hasta,
                      "the interval is too wide: hi minus lo is beyond the largest double")) {
        return false;
    }
    if ((o.ymin == Py_None) != (o.ymax == Py_None)) {
        PyErr_SetString(PyExc_ValueError, "ymin and ymax go together");
        return false;
    }
    if (o.ymin == Py_None) {
        return true;
    }
    p.y_fija = true;
    p.ymin = PyFloat_AsDouble(o.ymin);
    p.ymax = p.ymin == -1.0 && PyErr_Occurred() ? 0.0 : PyFloat_AsDouble(o.ymax);
    if (PyErr_Occurred()) {
        return false;
    }
    if (!(p.ymin < p.ymax)) {
        PyErr_SetString(PyExc_ValueError, "ymin must be below ymax");
        return false;
    }
    if (p.log_y && !(p.ymin > 0)) {
        PyErr_SetString(PyExc_ValueError, "log_y takes a window above 0: ymin must be above 0");
        return false;
    }
    return ancho_finito(p.ymin, p.ymax,
                        "the window is too tall: ymax minus ymin is beyond the largest double");
}

// size=(width, height): room for a plot area, and no side over kMaxLado.
bool tamano_de(PyObject *tamano, int &ancho, int &alto) {
    ancho = kSvgAnchoPorDefecto;
    alto = kSvgAltoPorDefecto;
    if (tamano == Py_None) {
        return true;
    }
    if (!PyTuple_Check(tamano)) {
        error_de_tipo(PyExc_TypeError, "size must be a pair of ints (width, height), not ", tamano);
        return false;
    }
    if (!PyArg_ParseTuple(tamano, "ii;size must be a pair of ints (width, height)", &ancho,
                          &alto)) {
        return false;
    }
    if (ancho <= kSvgIzquierda + kSvgDerecha || alto <= kSvgArriba + kSvgAbajo ||
        ancho > kMaxLado || alto > kMaxLado) {
        PyErr_Format(PyExc_ValueError,
                     "size must leave room for the plot: a width above %d and a height above %d, "
                     "neither above %d",
                     kSvgIzquierda + kSvgDerecha, kSvgArriba + kSvgAbajo, kMaxLado);
        return false;
    }
    return true;
}

// Samples f as asked, finds its points of interest in the window with
// `puntos`, and writes its picture when `ancho` is not 0; false with
// MemoryError set.
bool dibuja(const ObjetoFuncion *funcion, const PeticionMuestreo &p, bool puntos,
            dibujo::Curva &curva, std::string &imagen, int ancho, int alto) {
    const char *texto = PyUnicode_AsUTF8AndSize(funcion->texto, nullptr);
    if (texto == nullptr) {
        return false;
    }
    bool sin_memoria = false;
    PyThreadState *estado = PyEval_SaveThread();
    try {
        curva = muestrea(funcion->arbol, p);
        if (puntos) {
            curva.notables = notables_y_extremos(funcion->arbol, curva.ventana);
        }
        if (ancho != 0) {
            imagen = svg(curva, texto, ancho, alto);
        }
    } catch (const std::bad_alloc &) {
        sin_memoria = true;
    }
    PyEval_RestoreThread(estado);
    if (sin_memoria) {
        PyErr_NoMemory();
    }
    return !sin_memoria;
}

// The points of interest as a tuple of (kind, x, y), kind "root", "max" or
// "min" as grafica labels them.
PyObject *tupla_de_notables(const std::vector<dibujo::PuntoNotable> &notables) {
    PyObject *tupla = PyTuple_New(static_cast<Py_ssize_t>(notables.size()));
    for (std::size_t i = 0; tupla != nullptr && i < notables.size(); ++i) {
        const dibujo::PuntoNotable &n = notables[i];
        PyObject *punto = Py_BuildValue("(sdd)", nombre_notable(n.clase), n.x, n.y);
        if (punto == nullptr) {
            Py_CLEAR(tupla);
        } else {
            PyTuple_SetItem(tupla, static_cast<Py_ssize_t>(i), punto);
        }
    }
    return tupla;
}

// funcion.Plot(svg, window, points): what plot() returns.
PyObject *imagen_de(const std::string &imagen, const dibujo::Curva &curva) {
    const Ventana &v = curva.ventana;
    PyObject *texto =
        PyUnicode_DecodeUTF8(imagen.data(), static_cast<Py_ssize_t>(imagen.size()), "strict");
    PyObject *ventana =
        texto != nullptr ? Py_BuildValue("(dddd)", v.x0, v.x1, v.y0, v.y1) : nullptr;
    PyObject *puntos = ventana != nullptr ? tupla_de_notables(curva.notables) : nullptr;
    PyObject *modulo = puntos != nullptr ? PyImport_ImportModule("funcion._dibujo") : nullptr;
    PyObject *clase = modulo != nullptr ? PyObject_GetAttrString(modulo, "Plot") : nullptr;
    PyObject *resultado = clase != nullptr
                              ? PyObject_CallFunctionObjArgs(clase, texto, ventana, puntos, nullptr)
                              : nullptr;
    Py_XDECREF(texto);
    Py_XDECREF(ventana);
    Py_XDECREF(puntos);
    Py_XDECREF(modulo);
    Py_XDECREF(clase);
    return resultado;
}

}  // namespace

PyObject *funcion_pieces(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"lo", "hi", "ymin", "ymax", "log_y", nullptr};
    Opciones o;
    PeticionMuestreo p;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|dd$OOp:pieces", const_cast<char **>(claves),
                                     &o.desde, &o.hasta, &o.ymin, &o.ymax, &o.log_y) ||
        !peticion_de(o, p)) {
        return nullptr;
    }
    // The data's density, as grafica's --data writes them.
    p.resolucion = kResolucionDatos;
    dibujo::Curva curva;
    std::string ninguna;
    if (!dibuja(como_funcion(objeto), p, false, curva, ninguna, 0, 0)) {
        return nullptr;
    }
    std::size_t n = 0;
    for (const std::vector<dibujo::Punto> &trozo : curva.trozos) {
        n += trozo.size() + (n > 0 ? 1 : 0);
    }
    PyObject *forma = Py_BuildValue("(n)", static_cast<Py_ssize_t>(n));
    double *xs = nullptr;
    double *ys = nullptr;
    PyObject *x = forma != nullptr ? arreglo_nuevo(forma, 'C', xs) : nullptr;
    PyObject *y = x != nullptr ? arreglo_nuevo(forma, 'C', ys) : nullptr;
    Py_XDECREF(forma);
    if (y == nullptr) {
        Py_XDECREF(x);
        return nullptr;
    }
    std::size_t i = 0;
    for (const std::vector<dibujo::Punto> &trozo : curva.trozos) {
        if (i > 0) {
            xs[i] = ys[i] = std::nan("");
            ++i;
        }
        for (const dibujo::Punto &punto : trozo) {
            xs[i] = punto.x;
            ys[i] = punto.y;
            ++i;
        }
    }
    PyObject *par = PyTuple_Pack(2, x, y);
    Py_DECREF(x);
    Py_DECREF(y);
    return par;
}

PyObject *funcion_plot(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"lo", "hi", "ymin", "ymax", "log_y", "size", "points", nullptr};
    Opciones o;
    PeticionMuestreo p;
    int ancho = 0;
    int alto = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|dd$OOpOp:plot", const_cast<char **>(claves),
                                     &o.desde, &o.hasta, &o.ymin, &o.ymax, &o.log_y, &o.tamano,
                                     &o.puntos) ||
        !peticion_de(o, p) || !tamano_de(o.tamano, ancho, alto)) {
        return nullptr;
    }
    p.resolucion = resolucion_svg(ancho, alto);
    dibujo::Curva curva;
    std::string imagen;
    return dibuja(como_funcion(objeto), p, o.puntos != 0, curva, imagen, ancho, alto)
               ? imagen_de(imagen, curva)
               : nullptr;
}

PyObject *funcion_repr_svg(PyObject *objeto, PyObject *) {
    PeticionMuestreo p;
    if (!peticion_de(Opciones{}, p)) {
        return nullptr;
    }
    p.resolucion = resolucion_svg(kSvgAnchoPorDefecto, kSvgAltoPorDefecto);
    dibujo::Curva curva;
    std::string imagen;
    if (!dibuja(como_funcion(objeto), p, false, curva, imagen, kSvgAnchoPorDefecto,
                kSvgAltoPorDefecto)) {
        return nullptr;
    }
    return PyUnicode_DecodeUTF8(imagen.data(), static_cast<Py_ssize_t>(imagen.size()), "strict");
}

}  // namespace funcion_python
