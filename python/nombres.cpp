// The names a Funcion reads beside the language's, from Python: its
// constants (a mapping of names to reals) and the module's extra names, as
// one of the module's tables of names; a refused name raises ValueError
// with the reason.
#include <cstring>
#include <string>

#include "extension.h"

namespace funcion_python {

namespace {

// Why the module refused `nombre`: the rules of function_names_constant,
// in the order the module applies them.
std::string razon(const char *nombre, std::size_t largo, bool matematicas) {
    const std::string dicho = std::string("the name '") + nombre + "' ";
    if (largo == 0 || largo > 31) {
        return dicho + "is not 1 to 31 bytes long";
    }
    const auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    bool forma = letra(nombre[0]);
    for (std::size_t i = 1; i < largo; ++i) {
        forma = forma &&
                (letra(nombre[i]) || (nombre[i] >= '0' && nombre[i] <= '9') || nombre[i] == '_');
    }
    if (!forma) {
        return dicho + "is not a letter followed by letters, digits or _";
    }
    return dicho + (matematicas ? "is taken: x, the language's names and the extra names of "
                                  "math=True cannot be redefined"
                                : "is taken: x and the language's names cannot be redefined");
}

}  // namespace

bool lee_nombres(PyObject *constantes, bool matematicas, funcion_nombres *&tabla) {
    tabla = nullptr;
    if (constantes == nullptr && !matematicas) {
        return true;
    }
    if (constantes != nullptr && !PyDict_Check(constantes)) {
        error_de_tipo(PyExc_TypeError, "constants must be a dict of names to floats, not ",
                      constantes);
        return false;
    }
    tabla = function_names_create();
    if (tabla == nullptr || (matematicas && function_names_math(tabla) != FUNCION_OK)) {
        function_names_destroy(tabla);
        tabla = nullptr;
        PyErr_NoMemory();
        return false;
    }
    Py_ssize_t posicion = 0;
    PyObject *clave = nullptr;
    PyObject *valor = nullptr;
    while (constantes != nullptr && PyDict_Next(constantes, &posicion, &clave, &valor)) {
        Py_ssize_t largo = 0;
        const char *nombre =
            PyUnicode_Check(clave) ? PyUnicode_AsUTF8AndSize(clave, &largo) : nullptr;
        if (nombre == nullptr) {
            if (!PyErr_Occurred()) {
                error_de_tipo(PyExc_TypeError, "a constant's name must be a str, not ", clave);
            }
            break;
        }
        const double numero = PyFloat_AsDouble(valor);
        if (numero == -1.0 && PyErr_Occurred()) {
            break;
        }
        const int error = std::strlen(nombre) == static_cast<std::size_t>(largo)
                              ? function_names_constant(tabla, nombre, numero)
                              : FUNCION_BAD_NAME;
        if (error == FUNCION_BAD_NAME) {
            PyErr_SetString(PyExc_ValueError,
                            razon(nombre, static_cast<std::size_t>(largo), matematicas).c_str());
            break;
        }
        if (error != FUNCION_OK) {
            PyErr_NoMemory();
            break;
        }
    }
    if (PyErr_Occurred()) {
        function_names_destroy(tabla);
        tabla = nullptr;
        return false;
    }
    return true;
}

}  // namespace funcion_python
