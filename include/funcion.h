/*
 * funcion: build an expression tree from a text in x, check its structure,
 * evaluate it at one x or at many, release it.
 *
 * Threads: the module has no shared mutable state. Every operation may run
 * on any number of threads at once, each on its own trees; several threads
 * may also check and evaluate the same tree at the same time, since those
 * operations only read it. Only function_destroy needs the tree to itself:
 * no other call may use that tree while it runs, or after. A reporter is
 * called on the thread that runs the check, and a routine on the thread
 * that evaluates; a routine may itself evaluate trees. In function_create,
 * function_calculate and function_calculate_many an internal fault (a text
 * too long, a tree that does not evaluate, no memory) ends the whole
 * process, whichever thread meets it; function_parse, the checks and the
 * compiled programs never end it, and are the ways in for a host that must
 * go on.
 * This header compiles as C and as C++.
 */
#ifndef FUNCION_H
#define FUNCION_H

#include <stddef.h>
#include <stdint.h>

/* Marks the public operations: a shared build exports these alone. */
#if defined(__GNUC__) || defined(__clang__)
#define FUNCION_API __attribute__((visibility("default")))
#else
#define FUNCION_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Node kinds; the reader's token kinds use the same numbers. */
enum {
    FUNCION_NODO_VACIO = 0,    /* root of a tree into which nothing was inserted */
    FUNCION_NODO_NUMERO = 1,   /* numeric constant in `valor` */
    FUNCION_NODO_VARIABLE = 2, /* the variable x */
    FUNCION_NODO_OPERADOR = 3, /* "+", "-", "*", "/" or "^" in `operador` */
    FUNCION_NODO_FUNCION = 4   /* call of `rutina`; null `rutina` is an unrecognised character */
};

/*
 * The short names of the kinds and of the node type, as first published.
 * A caller whose own names clash with them defines FUNCION_NO_SHORT_NAMES
 * before including this header, and uses the prefixed names alone.
 */
#ifndef FUNCION_NO_SHORT_NAMES
enum {
    VACIO = FUNCION_NODO_VACIO,
    NUMERO = FUNCION_NODO_NUMERO,
    VARIABLE = FUNCION_NODO_VARIABLE,
    OPERADOR = FUNCION_NODO_OPERADOR,
    FUNCION = FUNCION_NODO_FUNCION
};
#define FUNCION_ETIQUETA_ARBOL arbol
#else
#define FUNCION_ETIQUETA_ARBOL funcion_arbol
#endif

/* The longest text that function_create accepts, in bytes. */
#define FUNCION_MAX_TEXTO 1023

/* A math routine of a function node (sqrt, sin, ...). */
typedef double (*funcion_rutina)(double);

/* The caller's reporter: a fixed message and a 0-based byte offset into the text. */
typedef void (*funcion_reporter)(const char *message, int position);

/* A reporter with the caller's context pointer, as function_syntax_check_with passes it. */
typedef void (*funcion_reporter_with)(void *context, const char *message, int position);

/* Why function_parse returned no tree. */
typedef enum funcion_error {
    FUNCION_OK = 0,       /* a tree was built */
    FUNCION_TOO_LONG = 1, /* the text is longer than FUNCION_MAX_TEXTO bytes */
    FUNCION_NUL_BYTE = 2, /* the text holds a NUL byte within its length */
    FUNCION_NO_MEMORY = 3 /* memory ran out while building */
} funcion_error;

/*
 * One node of an expression tree. Each node is its own allocation and the
 * tree owns them all. Fields that the node's kind does not use carry no
 * meaning; the trees that the module builds hold zero or null in them.
 * Its tag is `arbol`, or `funcion_arbol` with FUNCION_NO_SHORT_NAMES; the
 * type is `funcion_arbol` always, and `arbol` too unless that is defined.
 */
typedef struct FUNCION_ETIQUETA_ARBOL {
    int32_t tipo;                             /* FUNCION_NODO_VACIO .. FUNCION_NODO_FUNCION */
    char operador;                            /* OPERADOR: '+', '-', '*', '/' or '^' */
    int32_t prioridad;                        /* binding level; lower binds tighter */
    double valor;                             /* NUMERO: the constant */
    char variable;                            /* VARIABLE: 'x' */
    funcion_rutina rutina;                    /* FUNCION: the routine, or null */
    struct FUNCION_ETIQUETA_ARBOL *izquierdo; /* left child (left operand), or null */
    struct FUNCION_ETIQUETA_ARBOL *derecho;   /* right child (right operand, argument), or null */
    int32_t posicion;                         /* offset of the token that made the node */
} funcion_arbol;

#ifndef FUNCION_NO_SHORT_NAMES
typedef funcion_arbol arbol;
#endif
#undef FUNCION_ETIQUETA_ARBOL

/*
 * Builds the tree of `text`, a terminated string of at most FUNCION_MAX_TEXTO
 * bytes (null reads as the empty text); the text is copied and not
 * referenced after the call. Always returns a tree, also for an empty or
 * malformed text: faults are found afterwards by function_syntax_check. The
 * caller owns the returned root and releases it with function_destroy; the
 * root's address never changes. An empty tree's root holds the length of
 * its text in `posicion`.
 * A longer text ends the process with status 255 (output flushed first).
 */
FUNCION_API funcion_arbol *function_create(const char *text);

/*
 * Checks the tree's structure and calls `reporter` once for every fault, in
 * the order met, with one of the messages "Bad Tree", "Missing Operator",
 * "Missing Second Operator", "Missing First Operator", "Unknow Function",
 * "Missing Argument" and the offset of the offending token ("Bad Tree": the
 * end of the tree's own text). Prints nothing and leaves the tree unchanged.
 * A tree is sound when the reporter was not called.
 */
FUNCION_API void function_syntax_check(const funcion_arbol *handle, funcion_reporter reporter);

/*
 * The value of the tree at `x`. Meant for a tree that passed the check:
 * an empty tree, an operator without its operands or a function without its
 * routine or argument ends the process with status 255 (output flushed
 * first) when evaluation reaches it. Division by zero and domain errors of
 * the routines give infinities and NaNs, not errors.
 */
FUNCION_API double function_calculate(double x, const funcion_arbol *handle);

/*
 * The values of the tree at the n points of `xs`, into `ys`: ys[i] is, bit
 * for bit, what function_calculate(xs[i], handle) returns (a NaN where that
 * is a NaN: which of two NaN operands an operation passes on is the
 * processor's choice). `xs` and `ys`
 * are the same array (evaluation in place) or do not overlap; with n = 0
 * neither is read nor written, and both may be null. Faults as for
 * function_calculate: a tree that it cannot evaluate ends the process with
 * status 255 (output flushed first), and ys is then not to be relied on.
 * The routines of function nodes are taken to depend on their argument
 * alone: one without x may be called once for all points, and the order of
 * the calls is not that of the points. Allocates a fixed amount of memory
 * per call, whatever n, and keeps nothing after it returns.
 *
 * Where the processor has AVX2 and FMA (and so the C library runs its
 * variant of exp, log and pow built for them), the C library's exp and log
 * are not called at each point: the module computes them four points at a
 * time by the same algorithm, operation for operation, which gives the C
 * library's bits. Each such form is checked against the C library's
 * routine at its first use in the process and left aside for good at any
 * difference; it also steps aside while the rounding mode is not to
 * nearest or subnormals are flushed to zero. FUNCION_NO_VECTOR_MATH in the
 * environment, holding anything but "" or "0" when first read, turns them
 * off: the C library's routines are then called at each point. The same
 * holds for function_run_many.
 */
FUNCION_API void function_calculate_many(const double *xs, double *ys, size_t n,
                                         const funcion_arbol *handle);

/* Releases every node of the tree; `handle` is invalid afterwards. Null is ignored. */
FUNCION_API void function_destroy(funcion_arbol *handle);

/*
 * The ways in for a host that must never be ended: a server, an editor, an
 * interpreter. Neither ends the process, whatever its input.
 */

/*
 * Builds the tree of the `length` bytes at `text` (which need no
 * terminator; null reads as the empty text) and returns it, the same tree
 * that function_create builds of the same text; the caller owns it and
 * releases it with function_destroy. Returns null, with the reason in
 * `*error`, for a text longer than FUNCION_MAX_TEXTO bytes
 * (FUNCION_TOO_LONG), one holding a NUL byte within its length
 * (FUNCION_NUL_BYTE), or when memory runs out (FUNCION_NO_MEMORY); then
 * nothing is left allocated. `*error` is FUNCION_OK after a build. `error`
 * may be null.
 * A tree it returns may still be faulty: check it before evaluating it,
 * since function_calculate ends the process on a shape it cannot evaluate.
 */
FUNCION_API funcion_arbol *function_parse(const char *text, size_t length, int *error);

/*
 * function_syntax_check with a context: calls reporter(context, message,
 * position) for exactly the faults that function_syntax_check reports, in
 * the same order. The context is passed on untouched and may be null.
 */
FUNCION_API void function_syntax_check_with(const funcion_arbol *handle,
                                            funcion_reporter_with reporter, void *context);

/*
 * Compiled programs, for a tree evaluated at many single points one after
 * another (a root finder, an ODE solver, an optimiser): compiled once, a
 * program gives each value for a fraction of function_calculate's cost.
 * A program is apart from its tree. Any number of threads may run one
 * program at once; only function_release needs it to itself.
 */
typedef struct funcion_programa funcion_programa;

/*
 * Compiles the tree once into a program and returns it; the caller owns it
 * and releases it with function_release. The program keeps nothing of the
 * tree: the tree may be changed or destroyed afterwards. Subtrees without
 * x are computed here, once. Returns null for a null handle, for a tree on
 * which function_syntax_check would report anything or that does not
 * evaluate, and when memory runs out; it never ends the process.
 */
FUNCION_API funcion_programa *function_compile(const funcion_arbol *handle);

/*
 * The program's value at `x`: bit for bit what function_calculate(x, tree)
 * returns for the tree compiled (a NaN where that is a NaN: which of two
 * NaN operands an operation passes on is the processor's choice). The
 * routines of function nodes are taken to depend on their argument alone:
 * those without x were called once by function_compile. A routine may
 * itself run programs. `program` must not be null.
 *
 * The first runs of a program are interpreted; where the processor and
 * the system allow, one of them (the 256th) then makes machine code, which
 * the runs after it use, on any thread: a program run a few times never
 * pays for the code, one run for long pays for it once. That run takes a
 * few microseconds more and may allocate; where memory or executable pages
 * are refused, the program stays interpreted, with the same values.
 */
FUNCION_API double function_run(double x, const funcion_programa *program);

/*
 * The program's values at the n points of `xs`, into `ys`: ys[i] is, bit
 * for bit, what function_run(xs[i], program) returns (a NaN where that is
 * a NaN). `xs` and `ys` are the same array (in place) or do not overlap;
 * with n = 0 neither is read nor written, and both may be null. Routines
 * are called once per point, not in the order of the points. Allocates a
 * fixed amount of memory per call, whatever n, and keeps nothing after it
 * returns.
 */
FUNCION_API void function_run_many(const double *xs, double *ys, size_t n,
                                   const funcion_programa *program);

/* Releases the program; `program` is invalid afterwards. Null is ignored. */
FUNCION_API void function_release(funcion_programa *program);

#ifdef __cplusplus
}
#endif

#endif /* FUNCION_H */
