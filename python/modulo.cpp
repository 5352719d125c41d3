// The extension funcion._funcion: the C interface of include/funcion.h for
// Python and NumPy. It converts arguments and errors and calls the module;
// reading, checking and evaluating are the module's alone. Texts come in
// through function_parse and function_syntax_check_with, which never end
// the process, and a tree is evaluated only after a check without faults.
// The fault report and the hints are the front end's (frente/), the
// pictures the plot engine's (dibujo/).
#include "extension.h"
// clang-format off
#include <structmember.h>
// clang-format on

#include <new>
#include <vector>

namespace funcion_python {

// Set by inicia from funcion._errores before the module is made, and held for the life of the
// process.
PyObject *clase_fault = nullptr;
PyObject *clase_fault_error = nullptr;
// The Funcion type, made by inicia; modulo_compile builds every compiled Funcion with it.
PyObject *tipo_funcion = nullptr;
// reparte compares this with the calling thread's identifier, so that only the main thread takes
// the GIL back during a long evaluation to run pending signal handlers.
unsigned long hilo_principal = 0;

}  // namespace funcion_python

using namespace funcion_python;

// Takes ownership of sano on every path: it ends in the new object, or is destroyed when the
// object cannot be made. texto is borrowed and a reference of its own is taken. variables, when
// given, is borrowed and increfed; otherwise an empty tuple is made.
PyObject *funcion_python::funcion_de_arbol(PyTypeObject *tipo, funcion_arbol *sano, PyObject *texto,
                                           PyObject *constantes, int matematicas,
                                           PyObject *variables) {
    // The constants are kept as a copy, so that the caller's dict may change.
    PyObject *copia = constantes != nullptr ? PyDict_Copy(constantes) : nullptr;
    // The default tp_alloc zeroes the object, so llamable starts null. For a heap type it also
    // increfs the type, which funcion_dealloc releases.
    auto reserva = reinterpret_cast<allocfunc>(PyType_GetSlot(tipo, Py_tp_alloc));
    // Allocation is skipped when a given dict could not be copied. Null constants need no copy.
    auto *funcion = constantes == nullptr || copia != nullptr
                        ? reinterpret_cast<ObjetoFuncion *>(reserva(tipo, 0))
                        : nullptr;
    // No object will own the tree here, so it is destroyed now; the copy, if made, is released.
    if (funcion == nullptr) {
        function_destroy(sano);
        Py_XDECREF(copia);
        return nullptr;
    }
    funcion->arbol = sano;
    // Single points run the compiled program; without one (memory ran
    // out) they walk the tree, with the same values.
    funcion->programa = function_compile(sano);
    Py_INCREF(texto);
    funcion->texto = texto;
    funcion->constantes = copia;
    funcion->matematicas = matematicas;
    // The vectorcall pointer that __vectorcalloffset__ points Python at, so f(...) reaches llama
    // directly.
    funcion->llamada = llama;
    // Without variables the field still holds a tuple, an empty one, so repr, the getter and
    // argumentos_de always have one. Either the new reference or the incref below makes it the
    // object's own.
    funcion->variables = variables != nullptr ? variables : PyTuple_New(0);
    if (variables != nullptr) {
        Py_INCREF(variables);
    }
    funcion->n_variables = function_variables(sano);
    funcion->usa_x = posicion_de(sano, -1) >= 0 ? 1 : 0;
    // Only a failed PyTuple_New leaves this null. The object already owns the tree, program, text
    // and constants, so dropping it releases them through funcion_dealloc, whose Py_XDECREF takes
    // the null variables.
    if (funcion->variables == nullptr) {
        Py_DECREF(reinterpret_cast<PyObject *>(funcion));
        return nullptr;
    }
    return reinterpret_cast<PyObject *>(funcion);
}

// Sets excepcion to antes followed by the type name of objeto; for threads="4" the message reads
// "threads must be an int or None, not str". If the name cannot be read, the error from
// PyType_GetName is the one left set.
void funcion_python::error_de_tipo(PyObject *excepcion, const char *antes, PyObject *objeto) {
    PyObject *tipo = PyObject_Type(objeto);
    PyObject *nombre = PyType_GetName(reinterpret_cast<PyTypeObject *>(tipo));
    Py_DECREF(tipo);
    if (nombre != nullptr) {
        PyErr_Format(excepcion, "%s%U", antes, nombre);
        Py_DECREF(nombre);
    }
}

namespace {

// ------------------------------------------------------------ Funcion

// A text and the names it is read with, as compile(), check() and
// Funcion() take them.
struct Pedido {
    // Borrowed from the parsed arguments; only propias is owned.
    PyObject *original = nullptr;    // the text, str or bytes
    PyObject *constantes = nullptr;  // a dict, or null for None
    int matematicas = 0;
    PyObject *variables = nullptr;  // a tuple of str, or null for none
    // Set by lee_pedido from PySequence_Tuple. variables points at it, or is nulled when the tuple
    // is empty.
    PyObject *propias = nullptr;    // owned: the variables as a tuple

    // Copying is deleted, since two copies would release propias twice.
    Pedido() = default;
    Pedido(const Pedido &) = delete;
    Pedido &operator=(const Pedido &) = delete;
    ~Pedido() { Py_XDECREF(propias); }
};

// Reads (text, /, constants=None, math=False, variables=()); false with an
// exception set.
bool lee_pedido(PyObject *args, PyObject *kwargs, const char *formato, Pedido &pedido) {
    // The empty first key makes the text positional-only, as the "/" of the signatures says.
    static const char *claves[] = {"", "constants", "math", "variables", nullptr};
    // formato is "O|OpO:..." with the caller's name after the colon, which Python puts in its
    // messages. p reads math as a truth value, so math=[] is false.
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, formato, const_cast<char **>(claves),
                                     &pedido.original, &pedido.constantes, &pedido.matematicas,
                                     &pedido.variables)) {
        return false;
    }
    // constants=None and no constants are treated alike, as null.
    pedido.constantes = pedido.constantes == Py_None ? nullptr : pedido.constantes;
    if (pedido.variables == nullptr || pedido.variables == Py_None) {
        pedido.variables = nullptr;
        return true;
    }
    // A str or bytes is a sequence too, and "ab" would otherwise become the names "a" and "b".
    if (PyUnicode_Check(pedido.variables) || PyBytes_Check(pedido.variables)) {
        PyErr_SetString(PyExc_TypeError,
                        "variables must be a sequence of names, such as (\"a\", \"b\"), not a "
                        "text");
        return false;
    }
    // Any iterable of names becomes a tuple, a list ["a", "b"] giving ("a", "b"). If that fails,
    // propias is null, the loop is skipped and false is returned with PySequence_Tuple's
    // exception.
    pedido.propias = PySequence_Tuple(pedido.variables);
    pedido.variables = pedido.propias;
    for (Py_ssize_t i = 0; pedido.variables != nullptr && i < PyTuple_Size(pedido.variables); ++i) {
        if (!PyUnicode_Check(PyTuple_GetItem(pedido.variables, i))) {
            error_de_tipo(PyExc_TypeError, "a variable's name must be a str, not ",
                          PyTuple_GetItem(pedido.variables, i));
            return false;
        }
    }
    // An empty sequence counts as no variables, as variables=None does; propias still holds it, so
    // true is returned.
    if (pedido.variables != nullptr && PyTuple_Size(pedido.variables) == 0) {
        pedido.variables = nullptr;
    }
    return pedido.propias != nullptr;
}

// The table of names of a request, released with it.
struct TablaPedida {
    // The table lee_nombres fills. Copying is deleted so that it is destroyed once, with the
    // request.
    funcion_nombres *tabla = nullptr;
    TablaPedida() = default;
    TablaPedida(const TablaPedida &) = delete;
    TablaPedida &operator=(const TablaPedida &) = delete;
    ~TablaPedida() { function_names_destroy(tabla); }
};

// Reads the request's text and names and checks the text, without the
// hints; false with a Python exception set when it is not a text, a name
// is refused or the module does not read the text.
bool lee_y_revisa(const Pedido &pedido, Texto &texto, TablaPedida &nombres,
                  frente::Revision &revision) {
    // Each step runs only after the one before it succeeded: the text is read first, then the
    // names, then the text is checked against that table of names.
    return texto.lee(pedido.original) &&
           lee_nombres(pedido.constantes, pedido.matematicas != 0, pedido.variables,
                       nombres.tabla) &&
           lee_y_comprueba(texto, revision, frente::Pistas::sin, nombres.tabla);
}

// Builds the Funcion of a request, or raises.
PyObject *compila(PyTypeObject *tipo, const Pedido &pedido) {
    // The text, names and revision live until the return, so only the tree handed over by
    // revision.suelta() outlives this call.
    Texto texto;
    TablaPedida nombres;
    frente::Revision revision;
    if (!lee_y_revisa(pedido, texto, nombres, revision)) {
        return nullptr;
    }
    // A text with faults is checked a second time, with hints, and FaultError is raised from that
    // second revision. If the second check itself fails, its own exception is the one left.
    if (!revision.sana()) {
        // The hints only for the exception: a sound text need not pay them.
        if (lee_y_comprueba(texto, revision, frente::Pistas::con, nombres.tabla)) {
            lanza_fault_error(pedido.original, texto, revision);
        }
        return nullptr;
    }
    // A sound text is ASCII; the text kept is a str whatever came in.
    PyObject *como_str =
        PyUnicode_Check(pedido.original)
            ? (Py_INCREF(pedido.original), pedido.original)
            : PyUnicode_DecodeUTF8(texto.datos, static_cast<Py_ssize_t>(texto.largo),
                                   "surrogateescape");
    // A failed decode leaves its exception set, and the revision still holds and frees the tree.
    if (como_str == nullptr) {
        return nullptr;
    }
    // From here funcion_de_arbol owns the tree, even when it fails. It takes its own reference to
    // the text, so this call's reference is dropped.
    PyObject *funcion = funcion_de_arbol(tipo, revision.suelta(), como_str, pedido.constantes,
                                         pedido.matematicas, pedido.variables);
    Py_DECREF(como_str);
    return funcion;
}

// Funcion(...) and compile(...) share lee_pedido and compila; only the name in the format string
// differs.
PyObject *funcion_new(PyTypeObject *tipo, PyObject *args, PyObject *kwargs) {
    Pedido pedido;
    return lee_pedido(args, kwargs, "O|OpO:Funcion", pedido) ? compila(tipo, pedido) : nullptr;
}

// Releases everything funcion_de_arbol and funcion_lowlevelcallable gave the object. The type is
// read before the memory is freed and released after, since a heap type's instances each hold a
// reference to it.
void funcion_dealloc(PyObject *objeto) {
    ObjetoFuncion *funcion = como_funcion(objeto);
    PyTypeObject *tipo = Py_TYPE(objeto);
    function_release(funcion->programa);
    function_destroy(funcion->arbol);
    Py_XDECREF(funcion->texto);
    Py_XDECREF(funcion->constantes);
    Py_XDECREF(funcion->llamable);
    Py_XDECREF(funcion->variables);
    reinterpret_cast<freefunc>(PyType_GetSlot(tipo, Py_tp_free))(objeto);
    Py_DECREF(tipo);
}

// With variables, the repr always names them and shows constants and math only when present; for
// example Funcion('a*x', variables=('a',)). Without variables, one of four forms is chosen by
// whether constants and math are set.
PyObject *funcion_repr(PyObject *objeto) {
    const ObjetoFuncion *funcion = como_funcion(objeto);
    if (funcion->n_variables > 0) {
        PyObject *de_constantes = funcion->constantes != nullptr
                                      ? PyUnicode_FromFormat(", constants=%R", funcion->constantes)
                                      : PyUnicode_FromString("");
        PyObject *texto = de_constantes != nullptr
                              ? PyUnicode_FromFormat("Funcion(%R%U%s, variables=%R)",
                                                     funcion->texto, de_constantes,
                                                     funcion->matematicas != 0 ? ", math=True" : "",
                                                     funcion->variables)
                              : nullptr;
        Py_XDECREF(de_constantes);
        return texto;
    }
    if (funcion->constantes != nullptr && funcion->matematicas != 0) {
        return PyUnicode_FromFormat("Funcion(%R, constants=%R, math=True)", funcion->texto,
                                    funcion->constantes);
    }
    if (funcion->constantes != nullptr) {
        return PyUnicode_FromFormat("Funcion(%R, constants=%R)", funcion->texto,
                                    funcion->constantes);
    }
    if (funcion->matematicas != 0) {
        return PyUnicode_FromFormat("Funcion(%R, math=True)", funcion->texto);
    }
    return PyUnicode_FromFormat("Funcion(%R)", funcion->texto);
}

// What makes a Funcion again: (text, constants or None, math, variables).
PyObject *argumentos_de(const ObjetoFuncion *funcion) {
    // Matches the order of lee_pedido's positional parameters, so calling the type with this tuple
    // builds the same Funcion. An empty variables tuple reads back as no variables.
    return Py_BuildValue("(OOOO)", funcion->texto,
                         funcion->constantes != nullptr ? funcion->constantes : Py_None,
                         funcion->matematicas != 0 ? Py_True : Py_False, funcion->variables);
}

PyObject *funcion_text(PyObject *objeto, void *) {
    PyObject *texto = como_funcion(objeto)->texto;
    Py_INCREF(texto);
    return texto;
}

// Equal when their texts, constants and extra names are.
PyObject *funcion_compara(PyObject *a, PyObject *b, int operacion) {
    // Other types and the ordering operators give NotImplemented, so Python falls back to its own
    // comparison. The math flag is in the tuples too, so the same text with and without math=True
    // compares unequal.
    if (Py_TYPE(b) != Py_TYPE(a) || (operacion != Py_EQ && operacion != Py_NE)) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    PyObject *de_a = argumentos_de(como_funcion(a));
    PyObject *de_b = de_a != nullptr ? argumentos_de(como_funcion(b)) : nullptr;
    PyObject *resultado = de_b != nullptr ? PyObject_RichCompare(de_a, de_b, operacion) : nullptr;
    Py_XDECREF(de_a);
    Py_XDECREF(de_b);
    return resultado;
}

// Only the text is hashed, which is consistent with equality, since equal Funcions have equal
// texts. The constants dict, which is unhashable, never needs hashing.
Py_hash_t funcion_hash(PyObject *objeto) { return PyObject_Hash(como_funcion(objeto)->texto); }

// Pickled as its text and names: unpickling compiles it again.
PyObject *funcion_reduce(PyObject *objeto, PyObject *) {
    // (type, arguments): unpickling calls Funcion(text, constants, math, variables), which reads
    // and checks the text again.
    PyObject *argumentos = argumentos_de(como_funcion(objeto));
    PyObject *resultado =
        argumentos != nullptr
            ? Py_BuildValue("(OO)", reinterpret_cast<PyObject *>(Py_TYPE(objeto)), argumentos)
            : nullptr;
    Py_XDECREF(argumentos);
    return resultado;
}

// with_constants(**values): the same text and extra names, with the
// constants given replacing or joining the Funcion's own.
PyObject *funcion_with_constants(PyObject *objeto, PyObject *args, PyObject *kwargs) {
    // Constants come only as keywords, so any positional argument is refused.
    if (PyTuple_Size(args) != 0) {
        PyErr_SetString(PyExc_TypeError, "with_constants takes keyword arguments only");
        return nullptr;
    }
    const ObjetoFuncion *funcion = como_funcion(objeto);
    // A copy, so that the Funcion's own dict is never changed. Given values win: {"g": 9.8} with
    // g=9.81, k=1 gives {"g": 9.81, "k": 1}.
    PyObject *constantes =
        funcion->constantes != nullptr ? PyDict_Copy(funcion->constantes) : PyDict_New();
    // An update failure, such as kwargs that is not a dict, releases the copy and leaves the
    // exception set.
    if (constantes == nullptr || (kwargs != nullptr && PyDict_Update(constantes, kwargs) < 0)) {
        Py_XDECREF(constantes);
        return nullptr;
    }
    Pedido pedido;
    pedido.original = funcion->texto;
    pedido.constantes = constantes;
    pedido.matematicas = funcion->matematicas;
    // Null for no variables, as lee_pedido gives for an empty tuple.
    pedido.variables = funcion->n_variables > 0 ? funcion->variables : nullptr;
    // The whole read and check runs again, so a new constant that is refused raises as compile
    // would. funcion_de_arbol copies the dict, so this call's reference is dropped afterwards.
    PyObject *nueva = compila(Py_TYPE(objeto), pedido);
    Py_DECREF(constantes);
    return nueva;
}

// Immutable: a copy is the same object.
PyObject *funcion_copy(PyObject *objeto, PyObject *) {
    // The same object, with a new reference; as a method with METH_O it also serves __deepcopy__,
    // ignoring its memo.
    Py_INCREF(objeto);
    return objeto;
}

// Getters only: all three attributes are read-only.
PyGetSetDef funcion_getset[] = {
    {"text", funcion_text, nullptr, PyDoc_STR("The text the Funcion was compiled from (a str)."),
     nullptr},
    {"variables", funcion_variables, nullptr,
     PyDoc_STR("The names of f's variables besides x, in order (a tuple of str; empty for\n"
               "a function of x alone)."),
     nullptr},
    {"lowlevelcallable", funcion_lowlevelcallable, nullptr,
     PyDoc_STR("A scipy.LowLevelCallable of signature double (double, void *) that gives\n"
               "f's values at C speed: scipy.integrate.quad(f.lowlevelcallable, a, b).\n"
               "It runs a program of its own, so it outlives the Funcion; made at the\n"
               "first read and kept, it is the same object at every read. SciPy is\n"
               "imported when this is first read."),
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The cast through void (*)() lets a function taking keywords fill the PyCFunction slot without a
// cast warning; METH_KEYWORDS tells Python its real signature.
PyMethodDef funcion_metodos[] = {
    {"__reduce__", funcion_reduce, METH_NOARGS,
     PyDoc_STR("Pickles the Funcion as its text, constants and extra names.")},
    {"with_constants",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(funcion_with_constants)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("with_constants(**values)\n--\n\n"
               "A new Funcion of the same text and extra names, its constants those of\n"
               "this one with the values given replacing or joining them:\n"
               "f.with_constants(g=9.81). Compiling again costs about a microsecond.")},
    {"pieces", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(funcion_pieces)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("pieces(lo=-10, hi=10, *, ymin=None, ymax=None, log_y=False, trim=True)\n--\n\n"
               "The points grafica draws of f over [lo, hi], as a funcion.Pieces that\n"
               "unpacks as (x, y) float64 arrays with a NaN between runs, matplotlib's\n"
               "break in a line: plt.plot(*f.pieces(-5, 5)) draws tan with no line\n"
               "across a pole. The runs are cut to the window grafica chooses\n"
               "(.window), so a pole's climb does not flatten the curve; trim=False\n"
               "gives every sample, as grafica --data writes them. Also .holes,\n"
               ".isolated, .bands and .log_y. Sampled at the density of grafica's\n"
               "--data; ymin and ymax (together) and log_y as grafica's options.\n"
               "Raises ValueError as grafica ends with bad usage (lo not below hi, a\n"
               "NaN end, ymin not below ymax...).")},
    {"plot", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(funcion_plot)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("plot(lo=-10, hi=10, *, ymin=None, ymax=None, log_y=False, size=(800, 500), "
               "points=False, ax=None)\n"
               "--\n\n"
               "grafica's picture of f over [lo, hi], as a funcion.Plot: .svg is the\n"
               "SVG text, .save(path) writes it, and a notebook shows it. The options\n"
               "are grafica's, size=(width, height) in pixels from (200, 150) to\n"
               "(20000, 20000) as --size takes it; points=True marks the proven roots,\n"
               "maxima and minima in the window, as --points does, and lists them in\n"
               ".points as (kind, x, y), kind 'root', 'max' or 'min'.\n"
               "With ax, a matplotlib Axes, f is drawn into it instead: the pieces\n"
               "cut to the window, the window as its limits, holes as open circles,\n"
               "the bands by fill_between and the points of interest; ax comes back.")},
    {"_repr_svg_", funcion_repr_svg, METH_NOARGS,
     PyDoc_STR("grafica's SVG picture of f over [-10, 10], for notebooks.")},
    {"derivative", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(metodo_derivative)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("derivative(name='x')\n--\n\n"
               "The derivative of f with respect to x, or to the variable named, built\n"
               "symbolically, as a Funcion of the same names and variables: its text\n"
               "is the tree's (str() of it), and it evaluates, plots, pickles and\n"
               "derives again like any other.")},
    {"bind", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(metodo_bind)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("bind(**values)\n--\n\n"
               "A Funcion of the same text in which the variables named are constants\n"
               "of the values given (finite reals): f.bind(a=2.0). Bound whole, it is a\n"
               "Funcion of x alone, for roots, interval, extrema, plot, pieces and\n"
               "lowlevelcallable; its values are f's with those values, bit for bit.")},
    {"interval", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(metodo_interval)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("interval(lo, hi)\n--\n\n"
               "(lo, hi, decoration): every value of f over [lo, hi] lies in [lo, hi],\n"
               "the real function's and the C library's alike; the decoration, a\n"
               "funcion.Decoration (EMPTY < TRV < DEF < DAC < COM), says what is true\n"
               "of f on the whole interval, as in IEEE 1788. Infinite ends are allowed;\n"
               "ValueError for lo > hi or a NaN end.")},
    {"roots", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(metodo_roots)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("roots(lo, hi, *, all=False)\n--\n\n"
               "The zeros of f in [lo, hi], proven: a float64 array of the midpoints of\n"
               "the intervals proven to hold exactly one zero each (a few ulps wide).\n"
               "With all=True, every interval found, as a list of\n"
               "funcion.Root(lo, hi, unique): unique False where a bounded amount of\n"
               "work did not resolve it (a multiple root, a cluster, a place where f\n"
               "may be undefined). Every zero lies in one of the intervals; without\n"
               "all=True a RuntimeWarning says how many were left unresolved. ValueError\n"
               "for lo > hi or a NaN end.")},
    {"extrema", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(metodo_extrema)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("extrema(lo, hi, tolerance=1e-12)\n--\n\n"
               "(least, greatest), each a funcion.Extremum(lo, hi, x): [lo, hi] holds the\n"
               "least (greatest) value of f over [lo, hi], the real function's and the\n"
               "computed one's, within tolerance * max(1, |value|) where f is bounded;\n"
               "an unbounded side is infinite; x is a point whose value f(x) lies in\n"
               "[lo, hi]; all NaN where f is defined nowhere. Searched with the GIL\n"
               "released. ValueError for lo > hi, a NaN end or a negative tolerance.")},
    {"integral", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(metodo_integral)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("integral(lo, hi, tolerance=1e-10)\n--\n\n"
               "The integral of f from lo to hi, proven, as a funcion.Integral: [lo, hi]\n"
               "holds the real integral, within tolerance * max(1, |value|) where the\n"
               "work allows; float() of it is its midpoint. Where f is undefined,\n"
               "unbounded or not proven bounded somewhere in [lo, hi], it is not proven:\n"
               "[-inf, inf], Decoration.TRV. Computed with the GIL released. ValueError\n"
               "for lo > hi, an infinite or NaN end, or a negative tolerance.")},
    {"__copy__", funcion_copy, METH_NOARGS, PyDoc_STR("The Funcion itself: it is immutable.")},
    {"__deepcopy__", funcion_copy, METH_O, PyDoc_STR("The Funcion itself: it is immutable.")},
    {nullptr, nullptr, 0, nullptr},
};

// Where the vectorcall pointer lives in each object. Together with Py_TPFLAGS_HAVE_VECTORCALL,
// this is how a type made from a spec takes part in vectorcall.
PyMemberDef funcion_miembros[] = {
    {"__vectorcalloffset__", T_PYSSIZET, offsetof(ObjetoFuncion, llamada), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr},
};

// The first lines, a signature followed by "--" and a blank line, become __text_signature__ for
// inspect; the rest is the docstring.
const char funcion_doc[] =
    "Funcion(text, /, constants=None, math=False, variables=())\n"
    "--\n"
    "\n"
    "A compiled, sound expression in x; funcion.compile(text) builds one.\n"
    "With variables=(\"a\", \"b\") the text may use a and b too, given at\n"
    "each call: f(x, a=..., b=...) or f(x, a_value, b_value); x and the\n"
    "variables broadcast together by NumPy's rules, as funcion.evaluate's\n"
    "inputs do, and f.bind(a=2.0) makes them constants.\n"
    "\n"
    "Calling it, f(x, *, out=None, threads=None):\n"
    "\n"
    "- x a Python or NumPy real scalar (int, float, bool, numpy.float32, ...):\n"
    "  the value as a float, bit for bit the C library's (through the\n"
    "  compiled program).\n"
    "- x array-like (an ndarray of any shape, 0-d included, any layout, a\n"
    "  buffer such as array.array or memoryview, or a list): a float64\n"
    "  ndarray of its shape. A contiguous float64 buffer is read in place;\n"
    "  booleans and integers are converted as x.astype(numpy.float64) would;\n"
    "  complex numbers, strings and objects raise TypeError.\n"
    "- out: a writable float64 ndarray or buffer of x's shape, written and\n"
    "  returned; it may be x itself.\n"
    "- threads: None picks a count by the size (one thread below 2**18\n"
    "  points); an int N >= 1 splits the points among N threads. The values\n"
    "  are the same bits either way.\n"
    "- a masked array gives a masked array with its mask; a Dask array a\n"
    "  Dask array, evaluated block by block.\n"
    "\n"
    "The GIL is released while an array is evaluated, and Ctrl-C stops a\n"
    "long evaluation (KeyboardInterrupt). Division by zero and domain errors\n"
    "give infinities and NaN, with no warning.\n"
    "\n"
    "f.plot() and f.pieces() are grafica's picture and points, and a notebook\n"
    "shows f as its picture over [-10, 10]. f.lowlevelcallable hands f to\n"
    "SciPy at C speed: scipy.integrate.quad(f.lowlevelcallable, a, b).\n"
    "\n"
    "A Funcion is immutable and may be shared by threads; it pickles as its\n"
    "text, and equals another Funcion of the same text.";

// tp_call stays beside vectorcall for callers that go through a tuple and a dict.
PyType_Slot funcion_ranuras[] = {
    {Py_tp_doc, const_cast<char *>(funcion_doc)},
    {Py_tp_new, reinterpret_cast<void *>(funcion_new)},
    {Py_tp_dealloc, reinterpret_cast<void *>(funcion_dealloc)},
    {Py_tp_repr, reinterpret_cast<void *>(funcion_repr)},
    {Py_tp_str, reinterpret_cast<void *>(funcion_str)},
    {Py_tp_call, reinterpret_cast<void *>(funcion_call)},
    {Py_tp_richcompare, reinterpret_cast<void *>(funcion_compara)},
    {Py_tp_hash, reinterpret_cast<void *>(funcion_hash)},
    {Py_tp_getset, funcion_getset},
    {Py_tp_methods, funcion_metodos},
    {Py_tp_members, funcion_miembros},
    {0, nullptr},
};

// Fixed-size objects (item size 0); the type is immutable, so its attributes cannot be set from
// Python.
PyType_Spec funcion_spec = {
    "funcion.Funcion",
    static_cast<int>(sizeof(ObjetoFuncion)),
    0,
    Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE | Py_TPFLAGS_HAVE_VECTORCALL,
    funcion_ranuras,
};

// ------------------------------------------------------------ the module's functions

PyObject *modulo_compile(PyObject *, PyObject *args, PyObject *kwargs) {
    // Builds through tipo_funcion, which inicia has set before any call can come.
    Pedido pedido;
    return lee_pedido(args, kwargs, "O|OpO:compile", pedido)
               ? compila(reinterpret_cast<PyTypeObject *>(tipo_funcion), pedido)
               : nullptr;
}

// The same read and check as compile, without the hints. A text with faults gives a list from
// lista_de_faltas, while a text that cannot be read raises instead.
PyObject *modulo_check(PyObject *, PyObject *args, PyObject *kwargs) {
    Pedido pedido;
    Texto texto;
    TablaPedida nombres;
    frente::Revision revision;
    return lee_pedido(args, kwargs, "O|OpO:check", pedido) &&
                   lee_y_revisa(pedido, texto, nombres, revision)
               ? lista_de_faltas(revision)
               : nullptr;
}

// evaluate alone takes METH_FASTCALL, receiving its arguments as an array with the keyword names
// in a tuple.
PyMethodDef modulo_metodos[] = {
    {"compile", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(modulo_compile)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("compile(text, /, constants=None, math=False, variables=())\n--\n\n"
               "Compiles an expression in x into a Funcion.\n"
               "\n"
               "text is a str (read as UTF-8) or bytes-like (bytes, bytearray,\n"
               "memoryview...) of at most 1023 bytes.\n"
               "constants is a dict of names to floats that the text may use (g,\n"
               "k_B...); math=True adds the extra routines asin acos atan asinh acosh\n"
               "atanh cbrt floor ceil round trunc erf erfc log2 exp2 expm1 log1p and\n"
               "the constants pi and e. variables names inputs given at each call\n"
               "besides x: Funcion(\"a*x+b\", variables=(\"a\", \"b\")) is called as\n"
               "f(x, a=..., b=...). A constant must be a finite real. A name that is\n"
               "not a letter followed by\n"
               "letters, digits or _, longer than 31 bytes, x or one of the\n"
               "language's names raises ValueError with the reason.\n"
               "Raises FaultError, with every fault of the text, when the check finds\n"
               "any; ValueError for a longer text or one holding a NUL byte;\n"
               "TypeError when text is neither str nor bytes-like.")},
    {"check", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(modulo_check)),
     METH_VARARGS | METH_KEYWORDS,
     PyDoc_STR("check(text, /, constants=None, math=False, variables=())\n--\n\n"
               "The faults of an expression in x, as a list of Fault(message, position)\n"
               "in the order met; empty when the text is sound.\n"
               "\n"
               "Positions are byte offsets into the text's UTF-8. Raises ValueError\n"
               "for a text over 1023 bytes or holding a NUL byte, TypeError when text\n"
               "is neither str nor bytes-like.")},
    {"evaluate", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(modulo_evaluate)),
     METH_FASTCALL | METH_KEYWORDS,
     PyDoc_STR("evaluate(text, names=None, /, *, out=None, math=False, constants=None, "
               "threads=None, **inputs)\n--\n\n"
               "The values of a text over arrays, broadcast by NumPy's rules:\n"
               "funcion.evaluate(\"a*b+sin(c)\", a=a, b=b, c=c).\n"
               "\n"
               "Every name of the text other than the language's routines, the\n"
               "constants and (with math=True) the extra names is an input, x included;\n"
               "its value comes from inputs, or from the mapping names (for names that\n"
               "clash with these keywords, or locals()). Inputs the text does not use\n"
               "are ignored. A value is a real scalar, an array or anything\n"
               "numpy.asarray takes; a masked array gives a masked result, and Dask\n"
               "arrays a Dask array. The result is a float for scalar inputs alone,\n"
               "else a float64 array of the broadcast shape; out= is a writable float64\n"
               "array of that shape, written and returned. A name with no input raises\n"
               "FaultError at its position. threads as for a Funcion. The text is read\n"
               "once: compiled texts are kept in a cache of the last 256 (see\n"
               "cache_info).")},
    {"cache_info", modulo_cache_info, METH_NOARGS,
     PyDoc_STR("cache_info()\n--\n\n"
               "evaluate's cache as funcion.CacheInfo(hits, reads, size, maxsize): the\n"
               "calls that found their text compiled, the texts read, those kept now\n"
               "and the most kept (256).")},
    {"cache_clear", modulo_cache_clear, METH_NOARGS,
     PyDoc_STR("cache_clear()\n--\n\nEmpties evaluate's cache and zeroes its counts.")},
    {nullptr, nullptr, 0, nullptr},
};

// m_size -1: the module's state lives in the globals above, not in per-module state.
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
    // Read once, at import, by asking threading for its main thread.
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
    // On overflow PyLong_AsUnsignedLong returns (unsigned long)-1 with an error set, so only
    // PyErr_Occurred tells failure from a real value.
    hilo_principal = PyLong_AsUnsignedLong(ident);
    Py_DECREF(ident);
    return !PyErr_Occurred();
}

// Every global is set before the module exists: the fault classes, then the main thread, then the
// type. A failure at any step makes the import fail with that step's exception.
PyObject *inicia() {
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
    // PyModule_AddObjectRef takes a reference of its own, so tipo_funcion keeps the one from
    // PyType_FromSpec for modulo_compile.
    tipo_funcion = PyType_FromSpec(&funcion_spec);
    if (tipo_funcion == nullptr || PyModule_AddObjectRef(m, "Funcion", tipo_funcion) < 0) {
        Py_DECREF(m);
        return nullptr;
    }
    return m;
}

}  // namespace

// The name after PyInit_ must be the last part of the module's name, _funcion, for the import
// system to find it.
PyMODINIT_FUNC PyInit__funcion(void) { return inicia(); }
