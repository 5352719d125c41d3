// Texts from Python into the front end, and its faults back as Python
// objects: funcion.Fault, and funcion.FaultError with consola's report and
// the hints. The report is made for display: bytes that are not UTF-8 show
// as U+FFFD and the caret stands under the character, where a Fault's
// position stays the byte offset.
#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "extension.h"
#include "informe.h"

namespace funcion_python {

bool Texto::lee(PyObject *objeto) {
    if (PyUnicode_Check(objeto)) {
        bytes = PyUnicode_AsEncodedString(objeto, "utf-8", "surrogateescape");
    } else if (PyBytes_Check(objeto)) {
        Py_INCREF(objeto);
        bytes = objeto;
    } else if (PyObject_CheckBuffer(objeto)) {
        bytes = PyBytes_FromObject(objeto);  // bytearray, memoryview...: their bytes
    } else {
        error_de_tipo(PyExc_TypeError, "the text must be str or bytes-like, not ", objeto);
        return false;
    }
    if (bytes == nullptr) {
        return false;
    }
    datos = PyBytes_AsString(bytes);
    largo = static_cast<std::size_t>(PyBytes_Size(bytes));
    return datos != nullptr;
}

// The tree of `texto` and its faults (with the hints, when asked for), or
// a Python exception set when the module does not read the text.
bool lee_y_comprueba(const Texto &texto, frente::Revision &revision, frente::Pistas pistas,
                     const funcion_nombres *nombres) {
    try {
        revision = revisa(texto.datos, texto.largo, pistas, nombres, "math=True");
    } catch (const std::bad_alloc &) {
        PyErr_NoMemory();
        return false;
    }
    switch (revision.lectura) {
        case frente::Lectura::leida:
            return true;
        case frente::Lectura::demasiado_larga:
            PyErr_Format(PyExc_ValueError, "the text is %zu bytes long; at most %d are read",
                         texto.largo, FUNCION_MAX_TEXTO);
            return false;
        case frente::Lectura::con_nulo:
            PyErr_Format(PyExc_ValueError, "the text holds a NUL byte at offset %zu",
                         revision.nulo);
            return false;
        case frente::Lectura::sin_memoria:
            break;
    }
    PyErr_NoMemory();
    return false;
}

// The faults as a list of funcion.Fault.
PyObject *lista_de_faltas(const frente::Revision &revision) {
    PyObject *lista = PyList_New(static_cast<Py_ssize_t>(revision.faltas.size()));
    if (lista == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < revision.faltas.size(); ++i) {
        const frente::Falta &falta = revision.faltas[i];
        PyObject *fault = PyObject_CallFunction(clase_fault, "si", falta.mensaje, falta.posicion);
        if (fault == nullptr) {
            Py_DECREF(lista);
            return nullptr;
        }
        PyList_SetItem(lista, static_cast<Py_ssize_t>(i), fault);
    }
    return lista;
}

// A text as a str that shows it: each ill-formed sequence a U+FFFD, so
// that the str can always be printed.
PyObject *a_str(std::string_view texto) {
    return PyUnicode_DecodeUTF8(texto.data(), static_cast<Py_ssize_t>(texto.size()), "replace");
}

// The byte where the character holding a fault's byte begins: a fault
// may be reported at a byte inside a character of several. A stray
// continuation byte is a character of its own, as a_str shows it.
std::size_t inicio_del_caracter(const Texto &texto, const frente::Falta &falta) {
    const auto byte = [&texto](std::size_t i) {
        return static_cast<unsigned char>(texto.datos[i]);
    };
    const std::size_t posicion =
        std::min(texto.largo, static_cast<std::size_t>(std::max(falta.posicion, 0)));
    std::size_t inicio = posicion;
    while (inicio > 0 && posicion - inicio < 3 && inicio < texto.largo &&
           (byte(inicio) & 0xC0U) == 0x80U) {
        --inicio;
    }
    return inicio == posicion || (byte(inicio) & 0xC0U) == 0xC0U ? inicio : posicion;
}

// consola's report of every fault, without its last end of line, the text
// shown as a_str shows it and each caret under its fault's character.
PyObject *informe_visible(const Texto &texto, const frente::Revision &revision) {
    PyObject *visible = a_str(std::string_view(texto.datos, texto.largo));
    Py_ssize_t largo = 0;
    const char *utf8 = visible != nullptr ? PyUnicode_AsUTF8AndSize(visible, &largo) : nullptr;
    if (utf8 == nullptr) {
        Py_XDECREF(visible);
        return nullptr;
    }
    std::string lineas;
    for (const frente::Falta &falta : revision.faltas) {
        PyObject *antes = a_str(std::string_view(texto.datos, inicio_del_caracter(texto, falta)));
        if (antes == nullptr) {
            Py_DECREF(visible);
            return nullptr;
        }
        const auto columna = static_cast<int>(PyUnicode_GetLength(antes));
        Py_DECREF(antes);
        escribe_informe(lineas, falta.mensaje,
                        std::string_view(utf8, static_cast<std::size_t>(largo)), columna);
    }
    Py_DECREF(visible);
    if (!lineas.empty() && lineas.back() == '\n') {
        lineas.pop_back();
    }
    return a_str(lineas);
}

// The hints as a list of str.
PyObject *lista_de_pistas(const frente::Revision &revision) {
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
        PyList_SetItem(lista, static_cast<Py_ssize_t>(i), linea);
    }
    return lista;
}

// Raises funcion.FaultError(text, faults, report, hints).
void lanza_fault_error(PyObject *original, const Texto &texto, const frente::Revision &revision) {
    PyObject *faltas = lista_de_faltas(revision);
    PyObject *informe = faltas != nullptr ? informe_visible(texto, revision) : nullptr;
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
