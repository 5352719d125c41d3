// The extension funcion._funcion: the C interface of include/funcion.h for
// Python and NumPy. It converts arguments and errors and calls the module;
// reading, checking and evaluating are the module's alone. Texts come in
// through function_parse and function_syntax_check_with, which never end
// the process, and a tree is evaluated only after a check without faults.
// The fault report and the hints are the front end's (frente/).
#define PY_SSIZE_T_CLEAN
#include <Python.h>
// clang-format off
#include <structmember.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL funcion_python_numpy
#include <numpy/arrayobject.h>
// clang-format on

#include "extension.h"

namespace funcion_python {

PyObject *clase_fault = nullptr;
PyObject *clase_fault_error = nullptr;
PyObject *tipo_funcion = nullptr;
unsigned long hilo_principal = 0;

}  // namespace funcion_python

using namespace funcion_python;

namespace {

// ------------------------------------------------------------ Funcion

// Reads a text from Python and checks it, without the hints; false with a
// Python exception set when it is not a text or the module does not read it.
bool lee_y_revisa(PyObject *original, Texto &texto, Revision &revision) {
    return texto.lee(original) && lee_y_comprueba(texto, revision, Pistas::sin);
}

// Builds the Funcion of a text, or raises.
PyObject *compila(PyTypeObject *tipo, PyObject *original) {
    Texto texto;
    Revision revision;
    if (!lee_y_revisa(original, texto, revision)) {
        return nullptr;
    }
    if (!revision.sana()) {
        // The hints only for the exception: a sound text need not pay them.
        if (lee_y_comprueba(texto, revision, Pistas::con)) {
            lanza_fault_error(original, revision);
        }
        return nullptr;
    }
    // A sound text is ASCII; the text kept is a str whatever came in.
    PyObject *como_str =
        PyUnicode_Check(original)
            ? (Py_INCREF(original), original)
            : PyUnicode_DecodeUTF8(texto.datos, static_cast<Py_ssize_t>(texto.largo),
                                   "surrogateescape");
    if (como_str == nullptr) {
        return nullptr;
    }
    auto *funcion = reinterpret_cast<ObjetoFuncion *>(tipo->tp_alloc(tipo, 0));
    if (funcion == nullptr) {
        Py_DECREF(como_str);
        return nullptr;
    }
    funcion->arbol = revision.suelta();
    funcion->texto = como_str;
    funcion->llamada = llama;
    return reinterpret_cast<PyObject *>(funcion);
}

PyObject *funcion_new(PyTypeObject *tipo, PyObject *args, PyObject *kwargs) {
    static const char *claves[] = {"text", nullptr};
    PyObject *texto = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "O:Funcion", const_cast<char **>(claves),
                                     &texto)) {
        return nullptr;
    }
    return compila(tipo, texto);
}

void funcion_dealloc(PyObject *objeto) {
    ObjetoFuncion *funcion = como_funcion(objeto);
    PyTypeObject *tipo = Py_TYPE(objeto);
    function_destroy(funcion->arbol);
    Py_XDECREF(funcion->texto);
    tipo->tp_free(objeto);
    Py_DECREF(tipo);
}

PyObject *funcion_repr(PyObject *objeto) {
    return PyUnicode_FromFormat("Funcion(%R)", como_funcion(objeto)->texto);
}

PyObject *funcion_text(PyObject *objeto, void *) {
    PyObject *texto = como_funcion(objeto)->texto;
    Py_INCREF(texto);
    return texto;
}

// Equal when their texts are.
PyObject *funcion_compara(PyObject *a, PyObject *b, int operacion) {
    if (Py_TYPE(b) != Py_TYPE(a) || (operacion != Py_EQ && operacion != Py_NE)) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    return PyObject_RichCompare(como_funcion(a)->texto, como_funcion(b)->texto, operacion);
}

Py_hash_t funcion_hash(PyObject *objeto) { return PyObject_Hash(como_funcion(objeto)->texto); }

// Pickled as its text: unpickling compiles it again.
PyObject *funcion_reduce(PyObject *objeto, PyObject *) {
    return Py_BuildValue("O(O)", reinterpret_cast<PyObject *>(Py_TYPE(objeto)),
                         como_funcion(objeto)->texto);
}

// Immutable: a copy is the same object.
PyObject *funcion_copy(PyObject *objeto, PyObject *) {
    Py_INCREF(objeto);
    return objeto;
}

PyGetSetDef funcion_getset[] = {
    {"text", funcion_text, nullptr, PyDoc_STR("The text the Funcion was compiled from (a str)."),
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef funcion_metodos[] = {
    {"__reduce__", funcion_reduce, METH_NOARGS, PyDoc_STR("Pickles the Funcion as its text.")},
    {"__copy__", funcion_copy, METH_NOARGS, PyDoc_STR("The Funcion itself: it is immutable.")},
    {"__deepcopy__", funcion_copy, METH_O, PyDoc_STR("The Funcion itself: it is immutable.")},
    {nullptr, nullptr, 0, nullptr},
};

PyMemberDef funcion_miembros[] = {
    {"__vectorcalloffset__", T_PYSSIZET, offsetof(ObjetoFuncion, llamada), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

const char funcion_doc[] =
    "Funcion(text)\n"
    "--\n"
    "\n"
    "A compiled, sound expression in x; funcion.compile(text) builds one.\n"
    "\n"
    "Calling it, f(x, *, out=None, threads=None):\n"
    "\n"
    "- x a Python or NumPy real scalar (int, float, bool, numpy.float32, ...):\n"
    "  the value as a float, bit for bit the C library's.\n"
    "- x array-like (an ndarray of any shape, 0-d included, any layout, or a\n"
    "  list): a float64 ndarray of its shape. Booleans and integers are\n"
    "  converted as x.astype(numpy.float64) would; complex numbers, strings\n"
    "  and objects raise TypeError.\n"
    "- out: a writable float64 ndarray of x's shape, written and returned;\n"
    "  it may be x itself.\n"
    "- threads: None picks a count by the size (one thread below 2**18\n"
    "  points); an int N >= 1 splits the points among N threads. The values\n"
    "  are the same bits either way.\n"
    "\n"
    "The GIL is released while an array is evaluated, and Ctrl-C stops a\n"
    "long evaluation (KeyboardInterrupt). Division by zero and domain errors\n"
    "give infinities and NaN, with no warning.\n"
    "\n"
    "A Funcion is immutable and may be shared by threads; it pickles as its\n"
    "text, and equals another Funcion of the same text.";

PyType_Slot funcion_ranuras[] = {
    {Py_tp_doc, const_cast<char *>(funcion_doc)},
    {Py_tp_new, reinterpret_cast<void *>(funcion_new)},
    {Py_tp_dealloc, reinterpret_cast<void *>(funcion_dealloc)},
    {Py_tp_repr, reinterpret_cast<void *>(funcion_repr)},
    {Py_tp_call, reinterpret_cast<void *>(PyVectorcall_Call)},
    {Py_tp_richcompare, reinterpret_cast<void *>(funcion_compara)},
    {Py_tp_hash, reinterpret_cast<void *>(funcion_hash)},
    {Py_tp_getset, funcion_getset},
    {Py_tp_methods, funcion_metodos},
    {Py_tp_members, funcion_miembros},
    {0, nullptr},
};

PyType_Spec funcion_spec = {
    "funcion.Funcion",
    static_cast<int>(sizeof(ObjetoFuncion)),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_HAVE_VECTORCALL,
    funcion_ranuras,
};

// ------------------------------------------------------------ the module's functions

PyObject *modulo_compile(PyObject *, PyObject *texto) {
    return compila(reinterpret_cast<PyTypeObject *>(tipo_funcion), texto);
}

PyObject *modulo_check(PyObject *, PyObject *original) {
    Texto texto;
    Revision revision;
    return lee_y_revisa(original, texto, revision) ? lista_de_faltas(revision) : nullptr;
}

PyMethodDef modulo_metodos[] = {
    {"compile", modulo_compile, METH_O,
     PyDoc_STR("compile(text, /)\n--\n\n"
               "Compiles an expression in x into a Funcion.\n"
               "\n"
               "text is a str (read as UTF-8) or bytes of at most 1023 bytes.\n"
               "Raises FaultError, with every fault of the text, when the check finds\n"
               "any; ValueError for a longer text or one holding a NUL byte;\n"
               "TypeError when text is neither str nor bytes.")},
    {"check", modulo_check, METH_O,
     PyDoc_STR("check(text, /)\n--\n\n"
               "The faults of an expression in x, as a list of Fault(message, position)\n"
               "in the order met; empty when the text is sound.\n"
               "\n"
               "Positions are byte offsets into the text's UTF-8. Raises ValueError\n"
               "for a text over 1023 bytes or holding a NUL byte, TypeError when text\n"
               "is neither str nor bytes.")},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef modulo = {
    PyModuleDef_HEAD_INIT,
    "funcion._funcion",
    PyDoc_STR("The compiled part of the package funcion; use the package itself."),
    -1,
    modulo_metodos,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// The main thread's identifier, as threading.main_thread().ident.
bool lee_hilo_principal() {
    PyObject *threading = PyImport_ImportModule("threading");
    if (threading == nullptr) {
        return false;
    }
    PyObject *principal = PyObject_CallMethod(threading, "main_thread", nullptr);
    Py_DECREF(threading);
    if (principal == nullptr) {
        return false;
    }
    PyObject *ident = PyObject_GetAttrString(principal, "ident");
    Py_DECREF(principal);
    if (ident == nullptr) {
        return false;
    }
    hilo_principal = PyLong_AsUnsignedLong(ident);
    Py_DECREF(ident);
    return !PyErr_Occurred();
}

PyObject *inicia() {
    import_array();
    PyObject *errores = PyImport_ImportModule("funcion._errores");
    if (errores == nullptr) {
        return nullptr;
    }
    clase_fault = PyObject_GetAttrString(errores, "Fault");
    clase_fault_error = PyObject_GetAttrString(errores, "FaultError");
    Py_DECREF(errores);
    if (clase_fault == nullptr || clase_fault_error == nullptr || !lee_hilo_principal()) {
        return nullptr;
    }
    PyObject *m = PyModule_Create(&modulo);
    if (m == nullptr) {
        return nullptr;
    }
    tipo_funcion = PyType_FromSpec(&funcion_spec);
    if (tipo_funcion == nullptr || PyModule_AddObjectRef(m, "Funcion", tipo_funcion) < 0) {
        Py_DECREF(m);
        return nullptr;
    }
    return m;
}

}  // namespace

PyMODINIT_FUNC PyInit__funcion(void) { return inicia(); }
