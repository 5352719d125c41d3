// Texts from Python into the front end, and its faults back as Python
// objects: funcion.Fault, and funcion.FaultError with consola's report and
// the hints.
#include <new>
#include <string>

#include "extension.h"

namespace funcion_python {

// The tree of `texto` and its faults (with the hints, when asked for), or
// a Python exception set when the module does not read the text.
bool lee_y_comprueba(const Texto &texto, Revision &revision, Pistas pistas,
                     const funcion_nombres *nombres) {
    try {
        revision = revisa(texto.datos, texto.largo, pistas, nombres);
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

}  // namespace funcion_python
