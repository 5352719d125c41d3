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
 * that evaluates; a routine may itself evaluate trees. An internal fault
 * ends the whole process, whichever thread meets it.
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
    VACIO = 0,    /* root of a tree into which nothing was inserted */
    NUMERO = 1,   /* numeric constant in `valor` */
    VARIABLE = 2, /* the variable x */
    OPERADOR = 3, /* "+", "-", "*", "/" or "^" in `operador` */
    FUNCION = 4   /* call of `rutina`; null `rutina` is an unrecognised character */
};

/* The longest text that function_create accepts, in bytes. */
#define FUNCION_MAX_TEXTO 1023

/* A math routine of a function node (sqrt, sin, ...). */
typedef double (*funcion_rutina)(double);

/* The caller's reporter: a fixed message and a 0-based byte offset into the text. */
typedef void (*funcion_reporter)(const char *message, int position);

/*
 * One node of an expression tree. Each node is its own allocation and the
 * tree owns them all. Fields that the node's kind does not use carry no
 * meaning.
 */
typedef struct arbol {
    int32_t tipo;            /* VACIO .. FUNCION */
    char operador;           /* OPERADOR: '+', '-', '*', '/' or '^' */
    int32_t prioridad;       /* binding level; lower binds tighter */
    double valor;            /* NUMERO: the constant */
    char variable;           /* VARIABLE: 'x' */
    funcion_rutina rutina;   /* FUNCION: the routine, or null */
    struct arbol *izquierdo; /* left child (left operand), or null */
    struct arbol *derecho;   /* right child (right operand, argument), or null */
    int32_t posicion;        /* offset of the token that made the node */
} arbol;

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
FUNCION_API arbol *function_create(const char *text);

/*
 * Checks the tree's structure and calls `reporter` once for every fault, in
 * the order met, with one of the messages "Bad Tree", "Missing Operator",
 * "Missing Second Operator", "Missing First Operator", "Unknow Function",
 * "Missing Argument" and the offset of the offending token ("Bad Tree": the
 * end of the tree's own text). Prints nothing and leaves the tree unchanged.
 * A tree is sound when the reporter was not called.
 */
FUNCION_API void function_syntax_check(const arbol *handle, funcion_reporter reporter);

/*
 * The value of the tree at `x`. Meant for a tree that passed the check:
 * an empty tree, an operator without its operands or a function without its
 * routine or argument ends the process with status 255 (output flushed
 * first) when evaluation reaches it. Division by zero and domain errors of
 * the routines give infinities and NaNs, not errors.
 */
FUNCION_API double function_calculate(double x, const arbol *handle);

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
 */
FUNCION_API void function_calculate_many(const double *xs, double *ys, size_t n,
                                         const arbol *handle);

/* Releases every node of the tree; `handle` is invalid afterwards. Null is ignored. */
FUNCION_API void function_destroy(arbol *handle);

#ifdef __cplusplus
}
#endif

#endif /* FUNCION_H */
