/*
 * funcion: build an expression tree from a text in x, check its structure,
 * evaluate it at one x or at many, release it.
 *
 * Threads: the module's one shared mutable state, the register of the
 * variables' names of trees read with variables, is behind a lock (see
 * function_names_variable); evaluation never reads it. Every operation may run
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
 * go on. A table of names is read, never changed, by function_parse_with:
 * any number of threads may parse with one table at once, but adding a
 * name to a table while another thread parses with it, or destroying it
 * then, is the host's fault (a data race). Trees keep nothing of the table.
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
    FUNCION_NODO_FUNCION = 4,  /* call of `rutina`; null `rutina` is an unrecognised character */
    FUNCION_NODO_ANFITRION = 5 /* a host's variable, number `valor` (function_names_variable) */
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

/*
 * The deepest tree, in levels from the root, that the compiled programs and
 * the analysis entry points take: they walk a tree recursively, and a
 * deeper one (which only a caller's own tree can be: a text of
 * FUNCION_MAX_TEXTO bytes makes trees at most 1023 deep) is refused with
 * FUNCION_TOO_DEEP, or null, rather than overflowing the stack. The checks
 * and function_destroy take a tree of any depth; function_calculate and
 * function_calculate_many recurse as deep as the tree.
 */
#define FUNCION_MAX_PROFUNDIDAD 2048

/* A math routine of a function node (sqrt, sin, ...). */
typedef double (*funcion_rutina)(double);

/* The caller's reporter: a fixed message and a 0-based byte offset into the text. */
typedef void (*funcion_reporter)(const char *message, int position);

/* A reporter with the caller's context pointer, as function_syntax_check_with passes it. */
typedef void (*funcion_reporter_with)(void *context, const char *message, int position);

/* Why function_parse returned no tree. */
typedef enum funcion_error {
    FUNCION_OK = 0,            /* a tree was built */
    FUNCION_TOO_LONG = 1,      /* the text is longer than FUNCION_MAX_TEXTO bytes */
    FUNCION_NUL_BYTE = 2,      /* the text holds a NUL byte within its length */
    FUNCION_NO_MEMORY = 3,     /* memory ran out while building */
    FUNCION_FAULTY = 4,        /* a null handle, or a tree that the check reports */
    FUNCION_BAD_INTERVAL = 5,  /* an interval with lo > hi or a NaN end */
    FUNCION_BAD_NAME = 6,      /* a name refused by a names table */
    FUNCION_NO_DERIVATIVE = 7, /* a routine whose derivative the module does not know */
    FUNCION_TOO_DEEP = 8       /* a caller's tree deeper than FUNCION_MAX_PROFUNDIDAD levels */
} funcion_error;

/*
 * One node of an expression tree. Each node is its own allocation and the
 * tree owns them all. Fields that the node's kind does not use carry no
 * meaning; the trees that the module builds hold zero or null in them.
 * Its tag is `arbol`, or `funcion_arbol` with FUNCION_NO_SHORT_NAMES; the
 * type is `funcion_arbol` always, and `arbol` too unless that is defined.
 */
typedef struct FUNCION_ETIQUETA_ARBOL {
    int32_t tipo;                             /* FUNCION_NODO_VACIO .. FUNCION_NODO_ANFITRION */
    char operador;                            /* OPERADOR: '+', '-', '*', '/' or '^' */
    int32_t prioridad;                        /* binding level; lower binds tighter */
    double valor;                             /* NUMERO: the constant; ANFITRION: its number */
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
 * time (eight with AVX-512F and DQ) by the same algorithm, operation for
 * operation, which gives the C library's bits. Each such form is checked against the C library's
 * routine at its first use in the process and left aside for good at any
 * difference; it also steps aside while the rounding mode is not to
 * nearest or subnormals are flushed to zero. sin and cos are computed so
 * too, four or eight points at a time (AVX2 and FMA, or AVX-512), by a
 * method of their own: each value is kept only where the C library's
 * published error bound makes its rounding certain to be the same, and the
 * other points (about one in twenty) call the C library; so is x^2, as a
 * product, where that is surely pow's value. FUNCION_NO_VECTOR_MATH in the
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
 * Both checks take a caller's tree of any depth: the walk keeps its place
 * in memory, not on the stack, a few bytes per level of the tree; should
 * that memory run out, "Bad Tree" at the node reached is the last report.
 */
FUNCION_API void function_syntax_check_with(const funcion_arbol *handle,
                                            funcion_reporter_with reporter, void *context);

/*
 * Names a host adds to the language: its own constants (g, k_B) and
 * routines (gamma, a lookup table), and the module's extra routines and
 * constants (function_names_math), in a table that function_parse_with
 * reads beside the language's own names. The language itself, and every
 * other way in, stay as they are.
 */
typedef struct funcion_nombres funcion_nombres;

/* The longest name a host may add to a table, in bytes. */
#define FUNCION_MAX_NOMBRE 31

/*
 * Whether a table of names takes `name` (a terminated string; null is not
 * a name): 1 for an ASCII letter followed by ASCII letters, digits or '_',
 * at most FUNCION_MAX_NOMBRE bytes, that is neither "x" nor one of the
 * language's own names in any of its forms (sin, Sin, SEN, senh, log10...);
 * 0 otherwise. A table that already holds the name still refuses it.
 */
FUNCION_API int function_valid_name(const char *name);

/*
 * A new, empty table of names; the caller owns it and releases it with
 * function_names_destroy. Null when memory runs out.
 */
FUNCION_API funcion_nombres *function_names_create(void);

/*
 * Adds the constant `name` with `value` (any double) to the table, or the
 * routine `name` that calls `routine`. `name` is a terminated string,
 * copied (null reads as the empty one). Returns FUNCION_OK when added;
 * FUNCION_BAD_NAME, adding nothing, for a name that function_valid_name
 * refuses or that the table already holds (constants and routines share
 * one set of names); FUNCION_FAULTY
 * for a null table or routine; FUNCION_NO_MEMORY when memory runs out
 * (the table is unchanged).
 * A routine is taken to depend on its argument alone, as the language's
 * are: a call without x in its argument may be made once for many points,
 * or once when a program is compiled. It is called on the evaluating
 * thread and may itself evaluate trees.
 */
FUNCION_API int function_names_constant(funcion_nombres *names, const char *name, double value);
FUNCION_API int function_names_routine(funcion_nombres *names, const char *name,
                                       double (*routine)(double));

/*
 * Adds a routine of two or three arguments, as function_names_routine adds
 * one of one: a text calls it with its arguments separated by commas,
 * name(a,b) or name(a,b,c). A comma is read as such only there: between the
 * arguments of a call of such a routine, at the level of its parentheses;
 * elsewhere it is the unknown character it is without a table. A call with
 * another number of arguments is a fault at the routine's name, with the
 * message "NAME takes N arguments". In the tree, the call is a function
 * node whose `variable` holds the count (2 or 3) and whose `rutina` is the
 * routine, to be called as its own type again; its argument is a chain of
 * ',' operator nodes, ','(a, b) or ','(','(a, b), c). The analysis knows
 * nothing of a host's routine of several arguments: the whole line with
 * FUNCION_TRV, and no derivative where an argument depends on x. Returns
 * as function_names_routine does.
 */
FUNCION_API int function_names_routine2(funcion_nombres *names, const char *name,
                                        double (*routine)(double, double));
FUNCION_API int function_names_routine3(funcion_nombres *names, const char *name,
                                        double (*routine)(double, double, double));

/*
 * Adds the module's extra names: the routines asin, acos, atan, asinh,
 * acosh, atanh, cbrt, floor, ceil, round, trunc, erf, erfc, log2, exp2,
 * expm1 and log1p, each giving the C library's value; the routines of two
 * arguments min and max (the C library's fmin and fmax: a NaN argument
 * gives the other), atan2, hypot and fmod, and of three where(c, a, b),
 * which is a where c > 0, b where c <= 0 and NaN where c is NaN (a NaN in
 * the argument not taken never shows); and the constants pi
 * (the double nearest to pi) and e (the double nearest to e). Returns
 * FUNCION_OK; FUNCION_BAD_NAME, adding none of them, when the table already
 * holds one of these names; FUNCION_FAULTY for a null table;
 * FUNCION_NO_MEMORY when memory runs out (the table is unchanged).
 */
FUNCION_API int function_names_math(funcion_nombres *names);

/*
 * Releases the table; `names` is invalid afterwards. Trees parsed with it
 * stay valid: they hold the values and routines, not the table. Null is
 * ignored.
 */
FUNCION_API void function_names_destroy(funcion_nombres *names);

/*
 * function_parse, reading the names of the table `names` beside the
 * language's own: at each place, the longest name of either table is read
 * (a host's sinc reads as sinc, sin stays sin; a constant xi is not x
 * followed by i). A constant becomes a number node holding its value, a
 * routine a function node whose `rutina` is the host's routine; so the
 * tree is an ordinary tree, for every other operation. A name that neither
 * table holds is the same fault at the same place as with function_parse.
 * Numbers are read before names: a constant e right after digits, then
 * digits ("2e3"), is an exponent. With `names` null this is exactly
 * function_parse. Errors as for function_parse.
 */
FUNCION_API funcion_arbol *function_parse_with(const char *text, size_t length,
                                               const funcion_nombres *names, int *error);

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
 * evaluate, for a caller's tree deeper than FUNCION_MAX_PROFUNDIDAD levels
 * or of more than INT32_MAX / 2 nodes, and when memory runs out; it never
 * ends the process.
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
 * The environment variable FUNCION_NO_JIT set to anything but "" or "0"
 * turns the machine code off: it is read once per process, at the first
 * function_compile, and a change to it afterwards has no effect.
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

/*
 * Variables: names whose values a host gives at each evaluation, f(x; a, b)
 * with a and b changing at every step, without reading the text again.
 * A table declares them; a tree read with the table remembers their names
 * (not the table, which may be destroyed), in the order declared, and its
 * nodes refer to them by number: a node of kind FUNCION_NODO_ANFITRION is
 * the host's variable number `valor` (0, 1, ...). Every evaluation takes
 * the values as an array, values[i] for variable i, with each call: nothing
 * is read behind the caller's back, so any number of threads may evaluate
 * one tree or one program with values of their own. The names are kept
 * beside the tree in the module's one shared register, behind a lock,
 * which reading and releasing such a tree and asking its names take.
 */

/*
 * Declares the variable `name` in the table: the i-th variable declared is
 * values[i] for every tree read with the table. Returns FUNCION_OK, or as
 * function_names_constant does (FUNCION_BAD_NAME adding nothing, for a name
 * that function_valid_name refuses or that the table holds already;
 * FUNCION_FAULTY for a null table; FUNCION_NO_MEMORY).
 */
FUNCION_API int function_names_variable(funcion_nombres *names, const char *name);

/*
 * The number of variables of a tree: those of the table it was read with
 * (used in its text or not), so one `values` array serves every text read
 * with one table. It is the length of `values` that each evaluation reads.
 * 0 for a null handle, a tree read without variables, and a caller's own
 * tree, which has no names: every evaluation of a caller's tree reads
 * values[valor] for each of its FUNCION_NODO_ANFITRION nodes, and the
 * caller sizes `values` (and the columns) to cover them. x is never one of
 * them.
 */
FUNCION_API size_t function_variables(const funcion_arbol *handle);

/*
 * The name of the tree's variable `i`, a terminated string that lives as
 * long as the tree; null for a null handle or `i` past the last variable.
 */
FUNCION_API const char *function_variable_name(const funcion_arbol *handle, size_t i);

/*
 * The value of the tree at `x` with its variables at `values`
 * (function_variables(handle) of them): bit for bit what function_calculate
 * gives of the same text with the values written as numbers. A tree without
 * variables ignores `values`, which may then be null. Where no values are
 * given (function_calculate, function_run, a null `values`), each variable
 * reads as NaN, and the value is what the text gives with NaN there: NaN
 * for most texts, but 1 for 1^a and 2 for max(a,2), as for those numbers.
 * A null handle gives NaN; other faults as for function_calculate.
 */
FUNCION_API double function_calculate_with(double x, const double *values,
                                           const funcion_arbol *handle);

/*
 * The program's value at `x` with the variables of the tree it was compiled
 * from at `values`: bit for bit what function_calculate_with gives. The
 * program reads the values through the pointer at each run; none is folded
 * in when it is compiled. A null `values` reads every variable as NaN; a
 * null `program` gives NaN.
 */
FUNCION_API double function_run_with(double x, const double *values,
                                     const funcion_programa *program);

/*
 * The values of the tree at n points, into `ys`: column 0 holds x and
 * column 1 + i variable i. strides[k] is the step, in elements, between
 * the values of column k for consecutive points, and 0 gives one value to
 * every point (a scalar, broadcast); a null `strides` is 1 for every
 * column. ys[j] is, bit for bit, function_calculate_with at x =
 * columns[0][j * strides[0]] with value i at columns[1 + i][j * strides[1 +
 * i]]. `ys` does not overlap a column unless it is that column with stride
 * 1 (evaluation in place). With n = 0 nothing is read or written. Without
 * variables this is function_calculate_many with a stride for x. A null
 * handle gives NaN at every point; other faults and the vector forms as for
 * function_calculate_many; it allocates a fixed amount of memory per call,
 * whatever n.
 */
FUNCION_API void function_calculate_columns(const double *const *columns, const size_t *strides,
                                            double *ys, size_t n, const funcion_arbol *handle);

/*
 * A new tree in which each variable is the number values[i]: the ordinary
 * tree of the same text with the values written as numbers, for every call
 * that takes x alone (intervals, roots, the derivative, programs). It has
 * no variables. The caller releases it with function_destroy. Returns null
 * with the reason in `*error` (`error` may be null): a null handle, null
 * `values` where the tree has variables, or a faulty tree (FUNCION_FAULTY),
 * a tree too deep (FUNCION_TOO_DEEP), no memory (FUNCION_NO_MEMORY).
 */
FUNCION_API funcion_arbol *function_bind(const funcion_arbol *handle, const double *values,
                                         int *error);

/*
 * The derivative of the tree with respect to the variable `name`, or to x
 * for "x", as function_derivative builds it (which is this with "x"); the
 * result keeps the tree's variables. Returns null with the reason in
 * `*error`: FUNCION_BAD_NAME for a name that is neither x nor one of the
 * tree's variables, and the reasons of function_derivative.
 */
FUNCION_API funcion_arbol *function_derivative_by(const funcion_arbol *handle, const char *name,
                                                  int *error);

/*
 * What lies between the points: an enclosure of every value over an
 * interval with a decoration, the derivative as a tree, the text of a tree,
 * and the roots, each proven. None of them ends the process; the interval
 * evaluation allocates nothing. Any number of threads may call them at
 * once, on one tree or on several. docs/analysis.md shows their use.
 *
 * Each walks the tree recursively: a tree with a node more than
 * FUNCION_MAX_PROFUNDIDAD levels below its root is refused with
 * FUNCION_TOO_DEEP (function_derivative: null with that reason;
 * function_text: the empty text), rather than overflowing the stack. A
 * text of FUNCION_MAX_TEXTO bytes makes trees at most 1023 deep, and their
 * derivatives at most about twice as deep; a caller's own tree may be
 * deeper.
 */

/* What the interval's decoration promises about the real function on the
 * real points of [lo, hi], the weakest first (as in IEEE 1788). */
enum funcion_decoration {
    FUNCION_EMPTY = 0, /* defined nowhere, and no value at all: lo and hi are NaN */
    FUNCION_TRV = 1,   /* nothing promised beyond containment */
    FUNCION_DEF = 2,   /* defined at every point */
    FUNCION_DAC = 3,   /* defined and continuous at every point */
    FUNCION_COM = 4    /* defined and continuous, and lo and hi both finite */
};

/* An enclosure: lo <= hi (or both NaN) and one of funcion_decoration. */
typedef struct funcion_interval {
    double lo, hi;
    int decoration;
} funcion_interval;

/*
 * Encloses every value of the tree over [lo, hi] in *out, with a decoration.
 * Returns FUNCION_OK; FUNCION_FAULTY for a null handle or a faulty tree,
 * FUNCION_TOO_DEEP for a tree too deep, FUNCION_BAD_INTERVAL for lo > hi
 * or a NaN end (or a null `out`): then *out is left as it was.
 *
 * Containment: for every double t in [lo, hi] (infinite ends allowed)
 * where function_calculate(t) is not NaN, that value lies in
 * [out->lo, out->hi], an infinity too; so does the real function's value
 * at every real point of [lo, hi] where it is defined. The sums,
 * products, quotients and square roots are rounded outward (the C values
 * are rounded to nearest, so the exact result lies within one step); the
 * C library's routines are taken to err by no more than glibc's published
 * bounds for x86-64 (1 ulp for sin, cos, tan, exp, log and pow, 2 for
 * log10, sinh, cosh and tanh; bounds that round up the errors measured,
 * near half an ulp for the first six; 2 to 8 for the extra routines of
 * function_names_math, none for floor, ceil, round and trunc, which are
 * exact), and an enclosure over a range is
 * widened by twice that bound and one step more, so that it holds the C
 * library's values even where they are not monotone.
 * Decoration: where the real function is defined (sqrt for u >= 0, log and
 * log10 for u > 0, u/v for v != 0, tan away from odd multiples of pi/2,
 * u^v for u > 0, for u = 0 with v > 0 and for u < 0 with v an integer) and
 * continuous, over the real points of [lo, hi]. FUNCION_EMPTY only when
 * function_calculate is NaN at every t as well; a decoration of at least
 * FUNCION_DEF with both ends finite also means that function_calculate is
 * not NaN anywhere in [lo, hi] (an infinite end of [lo, hi], or an overflow,
 * that could make one lowers it to FUNCION_TRV). A routine of the caller's
 * own gives the whole line with FUNCION_TRV.
 */
FUNCION_API int function_calculate_interval(double lo, double hi, const funcion_arbol *handle,
                                            funcion_interval *out);

/*
 * function_calculate_interval narrowed by the derivative: its promises, tighter where f is smooth.
 *
 * `derivative` is the tree that function_derivative gave for `handle` (null:
 * the enclosure of function_calculate_interval itself); another tree voids
 * the containment. The natural enclosure is cut by the mean value form
 * f(c) + f'([lo, hi]) * ([lo, hi] - c) and, where the derivative keeps its
 * sign, by f's values at the ends, each widened by a bound on the rounding
 * of function_calculate's values, so that containment and the decoration
 * are those of function_calculate_interval: x-x on [0, 1] gives a few ulps
 * around 0, where the natural enclosure gives [-1, 1]. It costs a few walks
 * of the tree and one of the derivative; it reads each routine's
 * derivative once for the process, and allocates nothing after. Returns as
 * function_calculate_interval does, and FUNCION_FAULTY or FUNCION_TOO_DEEP
 * for a faulty or too deep `derivative` too.
 */
FUNCION_API int function_calculate_interval_tight(double lo, double hi, const funcion_arbol *handle,
                                                  const funcion_arbol *derivative,
                                                  funcion_interval *out);

/*
 * Builds the tree of the derivative of the tree, symbolically, in the
 * language's own nodes; the caller releases it with function_destroy.
 * It is sound under the check, and every entry point takes it. Where the
 * function is differentiable, its value is the derivative up to the
 * rounding of its own evaluation. u^c with c free of x is derived as
 * c*u^(c-1)*u'; x * 1, x + 0, 0 * x and the like are left out, and the
 * subtrees free of x are folded into constants by the walk's own arithmetic.
 * Returns null with the reason in `*error` (`error` may be null): a null
 * handle or a faulty tree (FUNCION_FAULTY), a tree too deep
 * (FUNCION_TOO_DEEP), a routine of the caller's own
 * whose argument depends on x (FUNCION_NO_DERIVATIVE), no memory
 * (FUNCION_NO_MEMORY; then nothing is left allocated). FUNCION_OK after a
 * build.
 */
FUNCION_API funcion_arbol *function_derivative(const funcion_arbol *handle, int *error);

/*
 * Writes the tree in the language, like snprintf: returns the length of the
 * whole text (without its NUL) and writes at most `size` bytes of it into
 * `buffer`, NUL included (nothing when `size` is 0; `buffer` may then be
 * null). function_parse of the text (when it fits in FUNCION_MAX_TEXTO
 * bytes) builds a tree with the same value as this one at every x, bit for
 * bit, NaN for NaN. Parentheses only where the reading needs them;
 * numbers in their shortest form that reads back to the same double; an
 * infinite constant as 1e999, a NaN as (0/0), a negative one with a minus
 * sign. The extra routines of function_names_math are written by their
 * names, so a tree that holds them reads back with function_parse_with and
 * a table that has them; a host's constant is a number in the tree and is
 * written as one. A host's routine is written "?", which reads back as an
 * unknown function. A null handle, a faulty tree or one too deep gives the empty text, 0.
 */
FUNCION_API size_t function_text(const funcion_arbol *handle, char *buffer, size_t size);

/* One interval of function_roots. */
typedef struct funcion_root {
    double lo, hi;
    int unique; /* 1: proven to hold exactly one zero; 0: not resolved */
} funcion_root;

/*
 * Finds every real zero of the tree in [lo, hi]: each lies in one of the
 * intervals written to `roots`, which are disjoint and increasing. An
 * interval with `unique` 1 is proven to hold exactly one zero (by interval
 * Newton with the derivative's enclosure, or a change of sign where the
 * function is monotone), and simple, as narrow as the error bounds of the
 * function's values allow and at most 2^-40 * max(1, |zero|) wide; with
 * `unique` 0 it holds what a bounded amount of work did not resolve: a
 * multiple root or a cluster (one interval for each; two doubles wide
 * where the function is exactly 0 at its middle and proven away from 0
 * beyond it), endless oscillation, a place where the function may be
 * undefined. A pole is not a zero. The work: pieces of [lo, hi] looked at,
 * the widest first, 800 of them and 64 more for each zero proven or known
 * to lie in a piece still to look at (its ends have opposite signs), at
 * most 65536; what is left then comes back unresolved, each piece as
 * narrow as the search had made it. `*count` is the number of intervals
 * found, which may exceed `capacity`: only the first `capacity` are written
 * (`roots` may be null when `capacity` is 0). Returns FUNCION_OK,
 * FUNCION_FAULTY (a null handle or a faulty tree), FUNCION_TOO_DEEP or
 * FUNCION_BAD_INTERVAL (lo > hi, a NaN end, or a null `count`). Allocates
 * while it runs, and keeps nothing; where memory runs out, what is left
 * unresolved is reported with `unique` 0.
 */
FUNCION_API int function_roots(double lo, double hi, const funcion_arbol *handle,
                               funcion_root *roots, size_t capacity, size_t *count);

/*
 * Finds the poles of the tree in [lo, hi] that it can prove: points near which |f| grows without
 * bound.
 *
 * Each interval written to `poles` holds a pole, proven; the intervals are
 * disjoint and increasing, within [lo, hi] (finite ends). With `unique` 1
 * it holds exactly one pole p, and f is defined on both sides near p with
 * |f(x)| -> infinity as x -> p; with `unique` 0 it holds at least one point
 * p where f is defined as near p as one likes and |f(x)| -> infinity as x
 * -> p through those points (the double pole of 1/(x^2-2*x+1), whose
 * reciprocal is 0 only where it is exactly 0, comes so). The list need not
 * be complete: a pole that the module cannot prove is left out. The proof:
 * the zeros, by function_roots, of a reciprocal tree R that equals 1/f
 * wherever it is defined and not 0, and stays continuous through the poles
 * of f's parts (R(u/v) = v*R(u), R(u*w) = R(u)*R(w), R(u+w) =
 * R(u)/(1+w*R(u)) and the same with w's pole, R(u^c) = R(u)^c or u^-c for a
 * constant c, R(tan(u)) = cos(u)/sin(u), sqrt and abs
 * of R(u), and 1/(u) for anything else), searched in R's kernel (each
 * factor P^n, n a positive integer, as P: the same zeros, changing sign at
 * a pole of even order), where R's enclosure is continuous around the zero
 * and away from 0 at the ends of that neighbourhood. So 1/x, tan(x),
 * 1/(x^2-4), 1/x^2, 1/cos(x)^2, x/sin(x) (at k*pi, k != 0; not at 0, a
 * hole) and 1/(exp(x)-2) give their poles, each alone; a hole such as
 * (x^2-1)/(x-1) at 1 is no pole, nor is a one-sided growth (log(x) at 0,
 * exp(1/x) at 0, whose R is undefined on one side). Trees with a host's
 * variables: as function_roots (bind them first with function_bind). The
 * work: none for a tree without a divisor, tangent or negative power of x
 * (a polynomial, exp(x)); else function_roots once for each of at most 16
 * variants of R (a sum's pole may lie in either operand).
 * `*count` is the number of intervals found, which may exceed `capacity`:
 * only the first `capacity` are written (`poles` may be null when
 * `capacity` is 0). Returns FUNCION_OK, FUNCION_FAULTY (a null handle or a
 * faulty tree), FUNCION_TOO_DEEP or FUNCION_BAD_INTERVAL (lo > hi, a NaN
 * end, or a null `count`). Allocates while it runs and keeps nothing; where
 * memory runs out, fewer poles are proven.
 */
FUNCION_API int function_poles(double lo, double hi, const funcion_arbol *handle,
                               funcion_root *poles, size_t capacity, size_t *count);

/* One side of function_extrema: a value's enclosure and where it is taken. */
typedef struct funcion_extremum {
    double lo, hi, x;
} funcion_extremum;

/*
 * The least and greatest values of the tree over [lo, hi], proven, in *min and *max.
 *
 * [min->lo, min->hi] holds the infimum of the real function over the real
 * points of [lo, hi] where it is defined, and also the least value that
 * function_calculate takes at the doubles of [lo, hi] (NaN aside); the same
 * for *max with the supremum and the greatest value. min->x (max->x) is a
 * double of [lo, hi] where function_calculate is not NaN and lies in
 * [min->lo, min->hi] ([max->lo, max->hi]). Width: hi - lo <= tolerance *
 * max(1, |value|) wherever f is bounded and the work allows: branch and
 * bound over [lo, hi] with Taylor models, f's monotone and convex stretches
 * and the mean value form, at most 400 parts split for each side (a pole, a
 * place where f may be undefined with a finite limit, or rounding of f's
 * values wider than the tolerance, leave a wider interval). An unbounded
 * side is infinite there: 1/x on [-1, 1] gives min->lo = -inf and
 * max->hi = +inf. Where f is defined nowhere in [lo, hi] (or no value was
 * found within the work), the six numbers are NaN. Returns FUNCION_OK,
 * FUNCION_FAULTY (a null handle or a faulty tree), FUNCION_TOO_DEEP, or
 * FUNCION_BAD_INTERVAL (lo > hi, a NaN end, a NaN or negative tolerance, a
 * null `min` or `max`: then nothing is written).
 * Allocates while it runs and keeps nothing (but each routine's derivative,
 * read once for the process); any number of threads may call it at once.
 */
FUNCION_API int function_extrema(double lo, double hi, const funcion_arbol *handle,
                                 double tolerance, funcion_extremum *min, funcion_extremum *max);

/*
 * The integral of the tree from lo to hi, proven: an enclosure in *out.
 *
 * Containment: where the real function is proven defined and bounded on
 * [lo, hi] (its enclosures give at least FUNCION_DEF with finite ends on
 * every piece the search cuts), [out->lo, out->hi] holds its integral
 * from lo to hi, and out->decoration is the weakest decoration of those
 * pieces: FUNCION_COM for a continuous function, FUNCION_DEF across a
 * step. Otherwise (the function undefined somewhere in [lo, hi],
 * unbounded, or not proven bounded within the work) *out is [-inf, inf]
 * with FUNCION_TRV, as does an integral beyond the largest double: 1/x on
 * [-1, 1] never gets a finite enclosure, nor does 1/sqrt(x) on [0, 1]. A host's variable or routine
 * is not known here, and gives that too. lo == hi gives [0, 0], FUNCION_COM. Width: out->hi -
 * out->lo <= tolerance * max(1, |integral|) wherever the work allows; otherwise the narrowest
 * enclosure it reached, still sound. The method: [lo, hi] is cut into pieces, the widest enclosure
 * split in two first; a piece's integral is its Taylor model's (the polynomial of degree 19 at its
 * middle, integrated exactly, with the remainder from the enclosure of the 20th Taylor coefficient
 * over the whole piece), or, where f is not proven smooth over it (abs at 0, a step, the end of a
 * domain), the piece's length times f's enclosure. The work: at most 16384
 * pieces looked at, and for a tree of more than 64 nodes at most 2^20
 * divided by its nodes; each costs at most two walks of the tree that
 * carry 20 Taylor coefficients per node, and one interval walk. A piece where f
 * is not proven defined and bounded is split until it is narrower than
 * 2^-30 of max(1, |its ends|); then the search stops unproven. Returns
 * FUNCION_OK, FUNCION_FAULTY (a null handle or a faulty tree),
 * FUNCION_TOO_DEEP, or FUNCION_BAD_INTERVAL (lo > hi, a NaN or infinite
 * end, a NaN or negative tolerance, a null `out`: then nothing is
 * written). Allocates while it runs and keeps nothing (where memory runs
 * out, the result is the unproven one); never ends the process; any
 * number of threads may call it at once.
 */
FUNCION_API int function_integral(double lo, double hi, const funcion_arbol *handle,
                                  double tolerance, funcion_interval *out);

#ifdef __cplusplus
}
#endif

#endif /* FUNCION_H */
