// grafica's picture and its pieces for Python: the plot engine's sampler,
// its points of interest and its SVG writer, in-process, with the GIL
// released while they work. The options are grafica's, checked as grafica
// checks them, raising ValueError where grafica ends with bad usage.
#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "extension.h"
#include "globales.h"
#include "medidas.h"
#include "muestreo.h"
#include "notables.h"
#include "svg.h"

namespace funcion_python {

namespace {

// What pieces() and plot() take, as they take it.
struct Opciones {
    double desde = -10;
    double hasta = 10;
    PyObject *ymin = Py_None;
    PyObject *ymax = Py_None;
    int log_y = 0;
    PyObject *tamano = Py_None;  // (width, height) in pixels
    int puntos = 0;              // the points of interest, marked and listed
    int recorta = 1;             // pieces: the runs cut to the window
    PyObject *ejes = Py_None;    // plot: a matplotlib Axes to draw into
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
    if (std::isnan(o.desde) || std::isnan(o.hasta)) {
        PyErr_SetString(PyExc_ValueError, "lo and hi must be numbers");
        return false;
    }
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
    if (std::isnan(p.ymin) || std::isnan(p.ymax)) {
        PyErr_SetString(PyExc_ValueError, "ymin and ymax must be numbers");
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

// size=(width, height), within the sizes the plot engine takes, as
// grafica's --size.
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
    if (!tamano_valido(ancho, alto)) {
        PyErr_Format(PyExc_ValueError,
                     "size takes (width, height) from (%d, %d) to (%d, %d), as grafica's --size, "
                     "not (%d, %d)",
                     kMinAncho, kMinAlto, kMaxLado, kMaxLado, ancho, alto);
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

// funcion._dibujo.<nombre> (new reference).
PyObject *de_dibujo(const char *nombre) {
    PyObject *modulo = PyImport_ImportModule("funcion._dibujo");
    PyObject *objeto = modulo != nullptr ? PyObject_GetAttrString(modulo, nombre) : nullptr;
    Py_XDECREF(modulo);
    return objeto;
}

// The runs of one piece within the window's heights [h0, h1]: a run ends
// where a segment leaves the window and begins where one comes back, at
// the point where it crosses the window's edge (its y the edge's value
// exactly); the samples inside are kept as they are.
void recorta_trozo(const std::vector<dibujo::Punto> &trozo, const Ventana &v,
                   std::vector<std::vector<dibujo::Punto>> &tiradas) {
    const double h0 = altura(v.y0, v.log_y);
    const double h1 = altura(v.y1, v.log_y);
    const auto dentro = [&](const dibujo::Punto &q) {
        const double h = altura(q.y, v.log_y);
        return h >= h0 && h <= h1;
    };
    std::vector<dibujo::Punto> tirada;
    const auto cierra = [&] {
        if (!tirada.empty()) {
            tiradas.push_back(std::move(tirada));
            tirada.clear();
        }
    };
    if (trozo.size() == 1) {
        if (dentro(trozo[0])) {
            tiradas.push_back(trozo);
        }
        return;
    }
    for (std::size_t i = 0; i + 1 < trozo.size(); ++i) {
        const dibujo::Punto &a = trozo[i];
        const dibujo::Punto &b = trozo[i + 1];
        const double ha = altura(a.y, v.log_y);
        const double hb = altura(b.y, v.log_y);
        double t0 = 0;
        double t1 = 1;
        const double dh = hb - ha;
        if (dh == 0 || !std::isfinite(dh)) {
            if (!(ha >= h0 && ha <= h1 && hb >= h0 && hb <= h1)) {
                cierra();
                continue;
            }
        } else {
            double ta = (h0 - ha) / dh;
            double tb = (h1 - ha) / dh;
            if (ta > tb) {
                std::swap(ta, tb);
            }
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (!(t0 <= t1)) {
                cierra();
                continue;
            }
        }
        const double borde_inicio = dh > 0 ? v.y0 : v.y1;
        const double borde_fin = dh > 0 ? v.y1 : v.y0;
        const dibujo::Punto inicio =
            t0 > 0 ? dibujo::Punto{a.x + t0 * (b.x - a.x), borde_inicio} : a;
        const dibujo::Punto fin = t1 < 1 ? dibujo::Punto{a.x + t1 * (b.x - a.x), borde_fin} : b;
        if (t0 > 0 || tirada.empty()) {
            cierra();
            tirada.push_back(inicio);
        }
        tirada.push_back(fin);
        if (t1 < 1) {
            cierra();
        }
    }
    cierra();
}

// Points as an (n, 2) float64 array: x, y in each row.
PyObject *pares_de(const std::vector<dibujo::Punto> &puntos) {
    PyObject *forma = Py_BuildValue("(ni)", static_cast<Py_ssize_t>(puntos.size()), 2);
    double *datos = nullptr;
    PyObject *arreglo = forma != nullptr ? arreglo_nuevo(forma, 'C', datos) : nullptr;
    Py_XDECREF(forma);
    for (std::size_t i = 0; arreglo != nullptr && i < puntos.size(); ++i) {
        datos[2 * i] = puntos[i].x;
        datos[2 * i + 1] = puntos[i].y;
    }
    return arreglo;
}

// funcion.Pieces of the curve: its pieces (cut to the window with
// `recorta`) as x and y with a NaN between runs, the window, the holes,
// the lone points and the bands.
PyObject *piezas_de(const dibujo::Curva &curva, bool recorta) {
    std::vector<std::vector<dibujo::Punto>> recortadas;
    try {
        for (const std::vector<dibujo::Punto> &trozo : curva.trozos) {
            recorta_trozo(trozo, curva.ventana, recortadas);
        }
    } catch (const std::bad_alloc &) {
        return PyErr_NoMemory();
    }
    const std::vector<std::vector<dibujo::Punto>> &trozos = recorta ? recortadas : curva.trozos;
    std::size_t n = 0;
    for (const std::vector<dibujo::Punto> &trozo : trozos) {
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
    for (const std::vector<dibujo::Punto> &trozo : trozos) {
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
    std::vector<dibujo::Punto> bandas;
    for (const dibujo::Banda &b : curva.bandas) {
        bandas.push_back({b.x0, b.x1});
        bandas.push_back({b.y0, b.y1});
    }
    const Ventana &v = curva.ventana;
    PyObject *huecos = pares_de(curva.huecos);
    PyObject *aislados = huecos != nullptr ? pares_de(curva.aislados) : nullptr;
    PyObject *de_bandas = aislados != nullptr ? pares_de(bandas) : nullptr;
    PyObject *clase = de_bandas != nullptr ? de_dibujo("Pieces") : nullptr;
    PyObject *resultado =
        clase != nullptr
            ? PyObject_CallFunction(clase, "OO(dddd)OOOO", x, y, v.x0, v.x1, v.y0, v.y1, huecos,
                                    aislados, de_bandas, v.log_y ? Py_True : Py_False)
            : nullptr;
    Py_DECREF(x);
    Py_DECREF(y);
    Py_XDECREF(huecos);
    Py_XDECREF(aislados);
    Py_XDECREF(de_bandas);
    Py_XDECREF(clase);
    return resultado;
}

// plot(ax=ax): the curve at the picture's resolution, its points of
// interest with `puntos`, drawn by funcion._dibujo.dibuja_en into ax.
PyObject *dibuja_en_ejes(const ObjetoFuncion *funcion, const PeticionMuestreo &p, bool puntos,
                         PyObject *ejes) {
    dibujo::Curva curva;
    std::string ninguna;
    if (!dibuja(funcion, p, puntos, curva, ninguna, 0, 0)) {
        return nullptr;
    }
    PyObject *piezas = piezas_de(curva, true);
    PyObject *notables = piezas != nullptr ? tupla_de_notables(curva.notables) : nullptr;
    PyObject *dibuja_en = notables != nullptr ? de_dibujo("dibuja_en") : nullptr;
    PyObject *resultado = dibuja_en != nullptr
                              ? PyObject_CallFunctionObjArgs(dibuja_en, ejes, piezas, notables,
                                                             funcion->texto, nullptr)
                              : nullptr;
    Py_XDECREF(piezas);
    Py_XDECREF(notables);
    Py_XDECREF(dibuja_en);
    return resultado;
}

}  // namespace

PyObject *funcion_pieces(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"lo", "hi", "ymin", "ymax", "log_y", "trim", nullptr};
    Opciones o;
    PeticionMuestreo p;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|dd$OOpp:pieces", const_cast<char **>(claves),
                                     &o.desde, &o.hasta, &o.ymin, &o.ymax, &o.log_y, &o.recorta) ||
        !sin_variables(como_funcion(objeto), "pieces") || !peticion_de(o, p)) {
        return nullptr;
    }
    // The data's density, as grafica's --data writes them.
    p.resolucion = kResolucionDatos;
    dibujo::Curva curva;
    std::string ninguna;
    if (!dibuja(como_funcion(objeto), p, false, curva, ninguna, 0, 0)) {
        return nullptr;
    }
    return piezas_de(curva, o.recorta != 0);
}

PyObject *funcion_plot(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"lo",   "hi",     "ymin", "ymax", "log_y",
                                   "size", "points", "ax",   nullptr};
    Opciones o;
    PeticionMuestreo p;
    int ancho = 0;
    int alto = 0;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|dd$OOpOpO:plot", const_cast<char **>(claves),
                                     &o.desde, &o.hasta, &o.ymin, &o.ymax, &o.log_y, &o.tamano,
                                     &o.puntos, &o.ejes) ||
        !sin_variables(como_funcion(objeto), "plot") || !peticion_de(o, p) ||
        !tamano_de(o.tamano, ancho, alto)) {
        return nullptr;
    }
    p.resolucion = resolucion_svg(ancho, alto);
    if (o.ejes != Py_None) {
        return dibuja_en_ejes(como_funcion(objeto), p, o.puntos != 0, o.ejes);
    }
    dibujo::Curva curva;
    std::string imagen;
    return dibuja(como_funcion(objeto), p, o.puntos != 0, curva, imagen, ancho, alto)
               ? imagen_de(imagen, curva)
               : nullptr;
}

PyObject *funcion_repr_svg(PyObject *objeto, PyObject *) {
    if (como_funcion(objeto)->n_variables > 0) {
        Py_RETURN_NONE;  // no picture until the variables have values
    }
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
