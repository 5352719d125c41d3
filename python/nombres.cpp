// The names a Funcion reads beside the language's, from Python: its
// constants (a mapping of names to reals) and the module's extra names, as
// one of the module's tables of names; a refused name raises ValueError
// with the reason.
#include <cmath>
#include <cstring>
#include <string>

#include "extension.h"

namespace funcion_python {

namespace {

// Why the module refused `nombre`: the rules of function_names_constant,
// in the order the module applies them.
std::string razon(const char *nombre, std::size_t largo, bool matematicas) {
    // The message quotes the name through its C string, so it always starts "the name '...' "
    // whichever rule below fails.
    const std::string dicho = std::string("the name '") + nombre + "' ";
    // The length is in UTF-8 bytes, not characters, so an empty name or one of 32 bytes or more is
    // refused here before its shape is checked.
    if (largo == 0 || largo > 31) {
        return dicho + "is not 1 to 31 bytes long";
    }
    const auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // A name must start with an ASCII letter and go on with letters, digits or _; "2a" fails on
    // its first byte and "a-b" on the '-'. Any non-ASCII byte also fails, since it lies outside
    // every range.
    bool forma = letra(nombre[0]);
    for (std::size_t i = 1; i < largo; ++i) {
        forma = forma &&
                (letra(nombre[i]) || (nombre[i] >= '0' && nombre[i] <= '9') || nombre[i] == '_');
    }
    if (!forma) {
        return dicho + "is not a letter followed by letters, digits or _";
    }
    // Once length and shape both pass, the refusal is reported as a clash with reserved names.
    // With matematicas the message also names the extra names that function_names_math added.
    return dicho + (matematicas ? "is taken: x, the language's names and the extra names of "
                                  "math=True cannot be redefined"
                                : "is taken: x and the language's names cannot be redefined");
}

}  // namespace

namespace {

// Declares each variable of the tuple `variables` in `tabla`; false with
// an exception set.
bool declara_variables(PyObject *variables, bool matematicas, funcion_nombres *tabla) {
    // A null tuple means no variables were given, so the loop does nothing and returns true. The
    // tuple's size is read again on each pass.
    for (Py_ssize_t i = 0; variables != nullptr && i < PyTuple_Size(variables); ++i) {
        Py_ssize_t largo = 0;
        // A non-str item, or a str that cannot be encoded as UTF-8, returns null with the
        // exception already set, and false passes it up.
        const char *nombre = PyUnicode_AsUTF8AndSize(PyTuple_GetItem(variables, i), &largo);
        if (nombre == nullptr) {
            return false;
        }
        // A str holding an embedded NUL would be cut short as a C string. Comparing strlen with
        // the UTF-8 length refuses it as a bad name instead of declaring the shorter name.
        const int error = std::strlen(nombre) == static_cast<std::size_t>(largo)
                              ? function_names_variable(tabla, nombre)
                              : FUNCION_BAD_NAME;
        if (error == FUNCION_BAD_NAME) {
            PyErr_SetString(PyExc_ValueError,
                            (razon(nombre, static_cast<std::size_t>(largo), matematicas) +
                             " (nor a constant or variable given twice)")
                                .c_str());
            return false;
        }
        // Any result other than OK or BAD_NAME is reported as lack of memory.
        if (error != FUNCION_OK) {
            PyErr_NoMemory();
            return false;
        }
    }
    return true;
}

}  // namespace

// tabla is null both on failure and when no constants, math or variables were given. Otherwise the
// caller receives the table the function created.
bool lee_nombres(PyObject *constantes, bool matematicas, PyObject *variables,
                 funcion_nombres *&tabla) {
    tabla = nullptr;
    if (constantes == nullptr && !matematicas && variables == nullptr) {
        return true;
    }
    // The type is checked before the table is created, so a wrong type allocates nothing.
    if (constantes != nullptr && !PyDict_Check(constantes)) {
        error_de_tipo(PyExc_TypeError, "constants must be a dict of names to floats, not ",
                      constantes);
        return false;
    }
    tabla = function_names_create();
    // The math names go in first, then the constants, then the variables. A later name that
    // clashes with an earlier one is therefore the one refused.
    if (tabla == nullptr || (matematicas && function_names_math(tabla) != FUNCION_OK)) {
        function_names_destroy(tabla);
        tabla = nullptr;
        PyErr_NoMemory();
        return false;
    }
    Py_ssize_t posicion = 0;
    PyObject *clave = nullptr;
    PyObject *valor = nullptr;
    // Each error breaks out with an exception set. The single cleanup at the end then frees the
    // partly filled table.
    while (constantes != nullptr && PyDict_Next(constantes, &posicion, &clave, &valor)) {
        Py_ssize_t largo = 0;
        const char *nombre =
            PyUnicode_Check(clave) ? PyUnicode_AsUTF8AndSize(clave, &largo) : nullptr;
        if (nombre == nullptr) {
            // PyUnicode_AsUTF8AndSize may already have raised, for example on a lone surrogate.
            // Only a key that is not a str gets the TypeError.
            if (!PyErr_Occurred()) {
                error_de_tipo(PyExc_TypeError, "a constant's name must be a str, not ", clave);
            }
            break;
        }
        // -1.0 is a valid constant, so only -1.0 together with a set exception counts as a failed
        // conversion.
        const double numero = PyFloat_AsDouble(valor);
        if (numero == -1.0 && PyErr_Occurred()) {
            break;
        }
        // As grafica's --define: a constant is a finite number.
        if (!std::isfinite(numero)) {
            PyErr_Format(PyExc_ValueError, "the constant %R takes a finite number, not %R", clave,
                         valor);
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
    // Variables are declared only when every constant went through, so at most one exception is
    // ever set.
    if (!PyErr_Occurred()) {
        declara_variables(variables, matematicas, tabla);
    }
    if (PyErr_Occurred()) {
        function_names_destroy(tabla);
        tabla = nullptr;
        return false;
    }
    return true;
}

}  // namespace funcion_python
