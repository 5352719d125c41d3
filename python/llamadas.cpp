// A Funcion reached from outside Python's vectorcall: f(...) through a
// tuple and a dict (tp_call), and f.lowlevelcallable, the callback that
// SciPy calls at C speed.
#include <new>
#include <vector>

#include "extension.h"

namespace funcion_python {

// f(...) from a tuple and a dict, for callers that do not vectorcall.
PyObject *funcion_call(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    const Py_ssize_t posicionales = PyTuple_Size(args);
    const Py_ssize_t con_nombre = kwargs != nullptr ? PyDict_Size(kwargs) : 0;
    std::vector<PyObject *> argumentos;
    try {
        argumentos.resize(static_cast<std::size_t>(posicionales + con_nombre));
    } catch (const std::bad_alloc &) {
        return PyErr_NoMemory();
    }
    for (Py_ssize_t i = 0; i < posicionales; ++i) {
        argumentos[static_cast<std::size_t>(i)] = PyTuple_GetItem(args, i);
    }
    PyObject *nombres = con_nombre > 0 ? PyTuple_New(con_nombre) : nullptr;
    if (con_nombre > 0 && nombres == nullptr) {
        return nullptr;
    }
    Py_ssize_t posicion = 0;
    PyObject *clave = nullptr;
    PyObject *valor = nullptr;
    for (Py_ssize_t i = 0; con_nombre > 0 && PyDict_Next(kwargs, &posicion, &clave, &valor); ++i) {
        Py_INCREF(clave);
        PyTuple_SetItem(nombres, i, clave);
        argumentos[static_cast<std::size_t>(posicionales + i)] = valor;
    }
    PyObject *resultado =
        llama(objeto, argumentos.data(), static_cast<std::size_t>(posicionales), nombres);
    Py_XDECREF(nombres);
    return resultado;
}

namespace {

// The callbacks that SciPy calls, double (double, void *). Their data is a
// program of the callable's own, which the data's capsule owns: the
// callable holds no reference to the Funcion, which may then keep it
// without a cycle. Only where no program could be made is the data the
// Funcion, its tree walked, and the callable made anew at each read.
double corre_programa(double x, void *datos) {
    return function_run(x, static_cast<const funcion_programa *>(datos));
}

void suelta_programa(PyObject *capsula) {
    function_release(static_cast<funcion_programa *>(PyCapsule_GetPointer(capsula, nullptr)));
}

double corre_funcion(double x, void *datos) {
    return valor_en(static_cast<const ObjetoFuncion *>(datos), x);
}

void suelta_funcion(PyObject *capsula) {
    Py_XDECREF(static_cast<PyObject *>(PyCapsule_GetContext(capsula)));
}

// The capsules of the callback and its data, `propias` when the data is a
// program of their own; false with an exception set.
bool capsulas(ObjetoFuncion *funcion, PyObject *&rutina, PyObject *&datos, bool &propias) {
    funcion_programa *programa = function_compile(funcion->arbol);
    propias = programa != nullptr;
    if (propias) {
        rutina = PyCapsule_New(reinterpret_cast<void *>(corre_programa), "double (double, void *)",
                               nullptr);
        datos = rutina != nullptr ? PyCapsule_New(programa, nullptr, suelta_programa) : nullptr;
        if (datos == nullptr) {
            function_release(programa);
        }
        return datos != nullptr;
    }
    auto *objeto = reinterpret_cast<PyObject *>(funcion);
    rutina =
        PyCapsule_New(reinterpret_cast<void *>(corre_funcion), "double (double, void *)", nullptr);
    datos = rutina != nullptr ? PyCapsule_New(objeto, nullptr, suelta_funcion) : nullptr;
    if (datos == nullptr || PyCapsule_SetContext(datos, objeto) != 0) {
        return false;
    }
    Py_INCREF(objeto);
    return true;
}

}  // namespace

// f.lowlevelcallable: scipy.LowLevelCallable over the compiled program,
// SciPy imported only now, made at the first read and kept: quad reads
// it at every call as most write it, quad(f.lowlevelcallable, a, b), and
// making it costs about as much as quad's own set-up.
PyObject *funcion_lowlevelcallable(PyObject *objeto, void *) {
    ObjetoFuncion *funcion = como_funcion(objeto);
    if (!sin_variables(funcion, "lowlevelcallable")) {
        return nullptr;
    }
    if (funcion->llamable != nullptr) {
        Py_INCREF(funcion->llamable);
        return funcion->llamable;
    }
    PyObject *scipy = PyImport_ImportModule("scipy");
    PyObject *clase =
        scipy != nullptr ? PyObject_GetAttrString(scipy, "LowLevelCallable") : nullptr;
    Py_XDECREF(scipy);
    if (clase == nullptr) {
        return nullptr;
    }
    PyObject *rutina = nullptr;
    PyObject *datos = nullptr;
    bool propias = false;
    PyObject *resultado = capsulas(funcion, rutina, datos, propias)
                              ? PyObject_CallFunctionObjArgs(clase, rutina, datos, nullptr)
                              : nullptr;
    Py_XDECREF(rutina);
    Py_XDECREF(datos);
    Py_DECREF(clase);
    // Another thread may have made one meanwhile (the import and the call
    // may let it run): the first kept stays.
    if (resultado != nullptr && propias && funcion->llamable == nullptr) {
        Py_INCREF(resultado);
        funcion->llamable = resultado;
    }
    return resultado;
}

}  // namespace funcion_python
