// Proven poles. A pole of f is a zero of its reciprocal, but the tree
// 1/(f) is undefined at f's poles, so no enclosure of it is continuous
// there and no zero of it is proven. So the reciprocal is built as a tree
// R of its own, by rules that keep it defined through the poles of the
// parts of f: R(u/v) = v*R(u), R(u*w) = R(u)*R(w), R(-u) = -R(u),
// R(u+w) = R(u)/(1+w*R(u)), R(u^c) = R(u)^c for a constant c > 0 and u^-c
// for c < 0, R(tan(u)) = cos(u)/sin(u), R(sqrt(u)) = sqrt(R(u)),
// R(abs(u)) = abs(R(u)), and 1/(u) for anything else (exp(u) among them:
// 1/exp(u) is defined where u is, and never 0, as exp(-u) would be). Each
// rule keeps one fact, by induction over the tree, at every real x:
//
//   where R is defined and not 0, f is defined there and f = 1/R.
//
// (The quotient: v*R(u) != 0 means v != 0 and R(u) != 0, so u is defined,
// u = 1/R(u), and u/v = 1/(v*R(u)). The sum: R(u)/(1+w*R(u)) != 0 means
// R(u) != 0 and w defined, so u + w = 1/R(u) + w = (1+w*R(u))/R(u). The
// power with c > 0 not an integer: R(u)^c != 0 means R(u) > 0, so u > 0 and
// u^c = 1/R(u)^c. The others alike.)
//
// So where R is continuous over a neighbourhood of a zero p of R, and not
// 0 at the neighbourhood's ends, f is defined at points as near p as one
// likes and |f| = 1/|R| grows without bound there: p is a pole. The zeros
// of R come from function_roots over R's kernel (nucleo: the same zeros,
// of odd order); a root interval is taken where the enclosures over a
// neighbourhood of it are continuous (FUNCION_DAC or more), the kernel is
// proven away from 0 at that neighbourhood's ends, and the zero is proven:
// by function_roots (unique), by a change of sign across the
// neighbourhood, or by a point where the kernel's enclosure is exactly 0.
//
// A sum's pole may lie in either operand, and R(u+w) keeps only u's (w is
// bounded near u's poles, and where w has a pole R is undefined). So R is
// built in variants, each sum followed down one side or the other, and the
// poles of all the variants are joined. Every node is its own allocation;
// no constant is folded, so that R's real function is exactly the one the
// rules give; a builder that fails releases what it was given.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

#include "intervalo.h"
#include "reglas.h"
#include "rutinas.h"

namespace funcion_interno {

namespace {

// At most this many variants of R: the search runs once for each.
constexpr int kVariantes = 16;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The variants of the reciprocal of one subtree; each tree is owned.
struct Variantes {
    arbol *t[kVariantes] = {};
    int n = 0;
};

void libera(Variantes &v) {
    for (int i = 0; i < v.n; ++i) {
        function_destroy(v.t[i]);
        v.t[i] = nullptr;
    }
    v.n = 0;
}

// What a build carries: whether memory ran out.
struct Obra {
    bool sin_memoria = false;
};

arbol *nodo_nuevo(Obra &o) {
    arbol *nodo = new (std::nothrow) arbol();
    if (nodo == nullptr) {
        o.sin_memoria = true;
    }
    return nodo;
}

// A copy of the subtree, node by node; null (nothing left) when memory
// runs out.
arbol *copia(Obra &o, const arbol *nodo) {
    if (nodo == nullptr) {
        return nullptr;
    }
    arbol *izquierdo = copia(o, nodo->izquierdo);
    arbol *derecho = copia(o, nodo->derecho);
    arbol *nuevo = nullptr;
    if ((izquierdo != nullptr) == (nodo->izquierdo != nullptr) &&
        (derecho != nullptr) == (nodo->derecho != nullptr)) {
        nuevo = nodo_nuevo(o);
    }
    if (nuevo == nullptr) {
        function_destroy(izquierdo);
        function_destroy(derecho);
        return nullptr;
    }
    *nuevo = *nodo;
    nuevo->izquierdo = izquierdo;
    nuevo->derecho = derecho;
    return nuevo;
}

arbol *numero(Obra &o, double v) {
    arbol *nodo = nodo_nuevo(o);
    if (nodo != nullptr) {
        nodo->tipo = NUMERO;
        nodo->valor = v;
    }
    return nodo;
}

// An operator node over its operands, which it takes (`l` null: unary);
// null, and both released, when an operand is null or memory runs out.
arbol *une(Obra &o, char operador, arbol *l, arbol *r, bool unario = false) {
    arbol *nodo = (unario || l != nullptr) && r != nullptr ? nodo_nuevo(o) : nullptr;
    if (nodo == nullptr) {
        function_destroy(l);
        function_destroy(r);
        return nullptr;
    }
    nodo->tipo = OPERADOR;
    nodo->operador = operador;
    const FilaOperador *fila = fila_operador(operador);
    nodo->prioridad = fila != nullptr ? fila->prioridad : 0;
    nodo->izquierdo = l;
    nodo->derecho = r;
    return nodo;
}

arbol *menos(Obra &o, arbol *a) { return une(o, '-', nullptr, a, true); }

arbol *llamada(Obra &o, funcion_rutina rutina, arbol *argumento) {
    arbol *nodo = argumento != nullptr ? nodo_nuevo(o) : nullptr;
    if (nodo == nullptr) {
        function_destroy(argumento);
        return nullptr;
    }
    nodo->tipo = FUNCION;
    nodo->rutina = rutina;
    nodo->derecho = argumento;
    return nodo;
}

// Adds a tree to the variants (none when it is null); past the room, it is
// released.
void agrega(Obra &o, Variantes &v, arbol *t) {
    if (t == nullptr) {
        o.sin_memoria = true;
    } else if (v.n < kVariantes) {
        v.t[v.n++] = t;
    } else {
        function_destroy(t);
    }
}

// Whether the subtree holds a variable, x or a host's.
bool depende(const arbol *nodo) {
    if (nodo == nullptr) {
        return false;
    }
    if (nodo->tipo == VARIABLE || es_del_anfitrion(nodo)) {
        return true;
    }
    return depende(nodo->izquierdo) || depende(nodo->derecho);
}

void reciproco(Obra &o, const arbol *nodo, Variantes &v);

// Whether the subtree is a number under unary signs alone, and its value.
bool numero_con_signos(const arbol *nodo, double &valor) {
    if (forma_de(nodo) == FORMA_NUMERO) {
        valor = nodo->valor;
        return true;
    }
    if (forma_de(nodo) == FORMA_UNARIA && numero_con_signos(nodo->derecho, valor)) {
        valor = nodo->operador == '-' ? -valor : valor;
        return true;
    }
    return false;
}

// The plain 1/(u): right wherever u is defined and not 0, and no help at
// u's poles.
void plano(Obra &o, const arbol *nodo, Variantes &v) {
    agrega(o, v, une(o, COCIENTE, numero(o, 1.0), copia(o, nodo)));
}

// What each variant r of R(u) becomes in the rule of the node over u.
enum class Envoltura { por, sobre_suma, sobre_suma_negada, potencia, llamada, menos };
struct Regla {
    Envoltura forma;
    const arbol *otro = nullptr;  // the other operand, or the exponent
    char signo = SUMA;            // the sum's operation
    funcion_rutina rutina = nullptr;
    bool es_numero = false;  // the exponent as the number `valor`
    double valor = 0;
};

// r (which it takes) in the rule `g`: w*r, r/(1 +- w*r), -r/(1 - w*r),
// r^c, f(r) or -r.
arbol *envuelve(Obra &o, const Regla &g, arbol *r) {
    switch (g.forma) {
        case Envoltura::por:
            return une(o, PRODUCTO, copia(o, g.otro), r);
        case Envoltura::sobre_suma:
        case Envoltura::sobre_suma_negada: {
            arbol *otra = copia(o, r);
            arbol *arriba = g.forma == Envoltura::sobre_suma ? r : menos(o, r);
            return une(o, COCIENTE, arriba,
                       une(o, g.signo, numero(o, 1.0), une(o, PRODUCTO, copia(o, g.otro), otra)));
        }
        case Envoltura::potencia:
            return une(o, POTENCIA, r, g.es_numero ? numero(o, g.valor) : copia(o, g.otro));
        case Envoltura::llamada:
            return llamada(o, g.rutina, r);
        default:
            return menos(o, r);
    }
}

// Each variant of R(u) in the rule `g`, into `v`.
void por_cada(Obra &o, const arbol *u, Variantes &v, const Regla &g) {
    Variantes r;
    reciproco(o, u, r);
    for (int i = 0; i < r.n; ++i) {
        agrega(o, v, envuelve(o, g, r.t[i]));
        r.t[i] = nullptr;
    }
}

// The sign of a constant exponent as its enclosure proves it (its real
// value's): 1, -1, or 0 where it holds a variable or is not proven.
int signo_exponente(const arbol *w) {
    funcion_interval c;
    if (depende(w) || function_calculate_interval(0, 0, w, &c) != FUNCION_OK ||
        c.decoration < FUNCION_COM) {
        return 0;
    }
    return c.lo > 0 ? 1 : c.hi < 0 ? -1 : 0;
}

// Whether R of the subtree may have a zero: whether a rule of R reaches a
// divisor, a tangent or a negative power that depends on a variable. The
// plain 1/(u) is never 0; a subtree without such a part
// has no pole to prove, and its R is the plain one.
bool puede_polo(const arbol *nodo) {
    switch (forma_de(nodo)) {
        case FORMA_UNARIA:
            return puede_polo(nodo->derecho);
        case FORMA_BINARIA: {
            const arbol *u = nodo->izquierdo;
            const arbol *w = nodo->derecho;
            switch (nodo->operador) {
                case SUMA:
                case RESTA:
                case PRODUCTO:
                    return puede_polo(u) || puede_polo(w);
                case COCIENTE:
                    return depende(w) || puede_polo(u);
                case POTENCIA: {
                    const int signo = signo_exponente(w);
                    return signo > 0 ? puede_polo(u) : signo < 0 && depende(u);
                }
                default:
                    return false;
            }
        }
        case FORMA_LLAMADA: {
            const funcion_rutina r = nodo->rutina;
            return aridad_de(nodo) == 1 &&
                   ((r == rutina_c(&::tan) && depende(nodo->derecho)) ||
                    ((r == raiz_cuadrada || r == absoluto) && puede_polo(nodo->derecho)));
        }
        default:
            return false;
    }
}

void reciproco_binario(Obra &o, const arbol *nodo, Variantes &v) {
    const arbol *u = nodo->izquierdo;
    const arbol *w = nodo->derecho;
    switch (nodo->operador) {
        case PRODUCTO: {
            // R(u)*R(w): each variant of one side times the first of the other.
            Variantes ru;
            Variantes rw;
            reciproco(o, u, ru);
            reciproco(o, w, rw);
            if (ru.n > 0 && rw.n > 0) {
                for (int i = 0; i < ru.n; ++i) {
                    agrega(o, v, une(o, PRODUCTO, copia(o, ru.t[i]), copia(o, rw.t[0])));
                }
                for (int j = 1; j < rw.n; ++j) {
                    agrega(o, v, une(o, PRODUCTO, copia(o, ru.t[0]), copia(o, rw.t[j])));
                }
            }
            libera(ru);
            libera(rw);
            return;
        }
        case COCIENTE:
            if (!puede_polo(u)) {
                agrega(o, v, une(o, COCIENTE, copia(o, w), copia(o, u)));
                return;
            }
            // v*R(u): the zeros of the divisor, and the poles of u.
            por_cada(o, u, v, {Envoltura::por, w});
            return;
        case SUMA:
        case RESTA: {
            // Near a pole of u: u + w = (1 + w*R(u))/R(u), w bounded there.
            // Near a pole of w: u + w = (1 + u*R(w))/R(w), and u - w the same
            // with -R(w) for R(-w).
            // Only a side that may have a pole is followed.
            const char signo = nodo->operador == SUMA ? SUMA : RESTA;
            const int antes = v.n;
            if (puede_polo(u)) {
                por_cada(o, u, v, {Envoltura::sobre_suma, w, signo});
            }
            if (puede_polo(w)) {
                por_cada(o, w, v,
                         {signo == SUMA ? Envoltura::sobre_suma : Envoltura::sobre_suma_negada, u,
                          signo});
            }
            if (v.n > antes) {
                return;
            }
            break;
        }
        case POTENCIA: {
            const int signo = signo_exponente(w);
            // A number with its signs becomes one number, which the power's
            // enclosure reads as such (an integer lets a negative base through).
            double numero_w = 0;
            const bool es_numero = numero_con_signos(w, numero_w);
            if (signo > 0) {
                // R(u)^c: where u^c is defined and not 0, so is R(u)^c.
                por_cada(o, u, v, {Envoltura::potencia, w, SUMA, nullptr, es_numero, numero_w});
                return;
            }
            if (signo < 0) {
                // u^-c, the exponent negated exactly.
                agrega(o, v,
                       une(o, POTENCIA, copia(o, u),
                           es_numero ? numero(o, -numero_w) : menos(o, copia(o, w))));
                return;
            }
            break;
        }
        default:
            break;
    }
    plano(o, nodo, v);
}

void reciproco_llamada(Obra &o, const arbol *nodo, Variantes &v) {
    const arbol *u = nodo->derecho;
    const funcion_rutina r = nodo->rutina;
    if (r == rutina_c(&::tan)) {
        agrega(o, v,
               une(o, COCIENTE, llamada(o, rutina_c(&::cos), copia(o, u)),
                   llamada(o, rutina_c(&::sin), copia(o, u))));
    } else if (r == raiz_cuadrada || r == absoluto) {
        por_cada(o, u, v, {Envoltura::llamada, nullptr, SUMA, r});
    } else {
        plano(o, nodo, v);
    }
}

// The variants of R for the subtree, at least one unless memory runs out.
void reciproco(Obra &o, const arbol *nodo, Variantes &v) {
    if (!puede_polo(nodo)) {
        plano(o, nodo, v);
        return;
    }
    switch (forma_de(nodo)) {
        case FORMA_UNARIA:
            if (nodo->operador == '-') {
                por_cada(o, nodo->derecho, v, {Envoltura::menos});
            } else {
                reciproco(o, nodo->derecho, v);
            }
            return;
        case FORMA_BINARIA:
            reciproco_binario(o, nodo, v);
            return;
        default:
            reciproco_llamada(o, nodo, v);
            return;
    }
}

// The kernel K of R, for the search of its zeros: R with each factor P^n
// (n a positive integer number) as P, through products, quotients' upper
// operands and minus signs. K has R's domain (P^n is defined where P is)
// and R's zeros (P^n = 0 where P = 0), but a zero of even order in R is of
// odd order in K, where its sign changes: 1/x^2's R, x^2/1, has the kernel
// x/1, whose zero at 0 is simple. Null when memory runs out.
arbol *nucleo(Obra &o, const arbol *r) {
    if (forma_de(r) == FORMA_UNARIA && r->operador == '-') {
        return menos(o, nucleo(o, r->derecho));
    }
    if (forma_de(r) == FORMA_BINARIA) {
        const arbol *l = r->izquierdo;
        const arbol *d = r->derecho;
        switch (r->operador) {
            case PRODUCTO:
                return une(o, PRODUCTO, nucleo(o, l), nucleo(o, d));
            case COCIENTE:
                return une(o, COCIENTE, nucleo(o, l), copia(o, d));
            case POTENCIA:
                if (forma_de(d) == FORMA_NUMERO && d->valor >= 1 && d->valor < 0x1p53 &&
                    d->valor == std::floor(d->valor)) {
                    return nucleo(o, l);
                }
                break;
            default:
                break;
        }
    }
    return copia(o, r);
}

// -1, 0 or +1: the sign of R at t where its enclosure proves it, 0 where it
// holds 0 or R is not proven defined there.
int signo_en(const arbol *r, double t) {
    funcion_interval e;
    if (function_calculate_interval(t, t, r, &e) != FUNCION_OK || e.decoration < FUNCION_DEF) {
        return 0;
    }
    return e.lo > 0 ? 1 : e.hi < 0 ? -1 : 0;
}

bool cero_en(const arbol *r, double t) {
    funcion_interval e;
    return function_calculate_interval(t, t, r, &e) == FUNCION_OK && e.decoration >= FUNCION_DEF &&
           e.lo == 0 && e.hi == 0;
}

bool continuo(const arbol *r, double a, double b) {
    funcion_interval e;
    return function_calculate_interval(a, b, r, &e) == FUNCION_OK && e.decoration >= FUNCION_DAC;
}

// Whether the root interval [a, b] of the kernel K holds a pole of f, and
// where, into `polo`. First a neighbourhood E of [a, b] whose ends K is
// proven away from 0 at (so R is defined and not 0 there), with R and K
// continuous over it: [a, b] itself, a double wider, or wider by a
// distance that grows 64 times at each try, from the interval's width (or
// the spacing of doubles there) up to 2^-20 of max(1, |a|, |b|). Then a
// zero of K (so of R): proven alone in [a, b] by function_roots, which is
// the pole, alone; or, with E inside [lo, hi], a change of sign of K across
// E, or a point of [a, b] where K is exactly 0. Then the zeros of R in E
// are a closed set away from E's ends, and the least of them is a place
// where f, defined beside it to the left, is unbounded: `polo` is E.
bool es_polo(const arbol *r, const arbol *k, const funcion_root &raiz, double lo, double hi,
             funcion_root &polo) {
    const double a = raiz.lo;
    const double b = raiz.hi;
    if (!std::isfinite(a) || !std::isfinite(b)) {
        return false;
    }
    const double escala = std::max({1.0, std::fabs(a), std::fabs(b)});
    // The spacing of doubles beside the interval, at least the least double.
    const double cerca = std::min(std::fabs(a), std::fabs(b));
    double margen =
        std::max({b - a, std::ldexp(cerca, -52), std::numeric_limits<double>::denorm_min()});
    double ea = a;
    double eb = b;
    for (int intento = 0; signo_en(k, ea) == 0 || signo_en(k, eb) == 0; ++intento) {
        if (intento == 0) {
            ea = std::nextafter(a, -kInf);
            eb = std::nextafter(b, kInf);
            continue;
        }
        if (!(margen <= std::ldexp(escala, -20))) {
            return false;
        }
        ea = a - margen;
        eb = b + margen;
        margen *= 64;
    }
    if (!continuo(r, ea, eb) || !continuo(k, ea, eb)) {
        return false;
    }
    if (raiz.unique == 1) {
        polo = raiz;
        return true;
    }
    const double medio = a + (b - a) / 2;
    polo = {ea, eb, 0};
    return lo <= ea && eb <= hi &&
           (signo_en(k, ea) * signo_en(k, eb) < 0 || cero_en(k, medio) ||
            (a <= 0 && 0 <= b && cero_en(k, 0.0)));
}

// Where the poles found are kept, growing as they come.
struct Polos {
    funcion_root *datos = nullptr;
    std::size_t cuantos = 0;
    std::size_t sitio = 0;
    bool sin_memoria = false;

    Polos() = default;
    Polos(const Polos &) = delete;
    Polos &operator=(const Polos &) = delete;
    ~Polos() { delete[] datos; }

    void agrega(const funcion_root &p) {
        if (cuantos == sitio) {
            const std::size_t nuevo_sitio = sitio == 0 ? 16 : 2 * sitio;
            funcion_root *nuevos = new (std::nothrow) funcion_root[nuevo_sitio];
            if (nuevos == nullptr) {
                sin_memoria = true;
                return;
            }
            std::copy(datos, datos + cuantos, nuevos);
            delete[] datos;
            datos = nuevos;
            sitio = nuevo_sitio;
        }
        datos[cuantos++] = p;
    }
};

// The poles that the zeros of one variant prove, into `p`: those of its
// kernel, searched (or of R itself, where memory runs out).
void polos_de(double lo, double hi, const arbol *r, Polos &p) {
    Obra o;
    arbol *propio = nucleo(o, r);
    const arbol *k = propio != nullptr ? propio : r;
    funcion_root fijas[64];
    funcion_root *raices = fijas;
    std::size_t n = 0;
    // A variant too deep for the search (each sum on its way adds a few
    // levels) proves nothing.
    if (function_roots(lo, hi, k, fijas, 64, &n) != FUNCION_OK) {
        function_destroy(propio);
        return;
    }
    funcion_root *todas = nullptr;
    if (n > 64) {
        todas = new (std::nothrow) funcion_root[n];
        std::size_t m = 0;
        if (todas == nullptr || function_roots(lo, hi, k, todas, n, &m) != FUNCION_OK || m != n) {
            // Without room, the first 64 only.
            p.sin_memoria = p.sin_memoria || todas == nullptr;
            n = 64;
        } else {
            raices = todas;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        funcion_root polo{};
        if (es_polo(r, k, raices[i], lo, hi, polo)) {
            p.agrega(polo);
        }
    }
    delete[] todas;
    function_destroy(propio);
}

// The poles of every variant in increasing order, those that overlap
// joined: where one interval holds another, the narrower stays, and holds
// exactly one pole if either did; else their union, which holds one or
// more.
std::size_t junta(funcion_root *datos, std::size_t n) {
    std::sort(datos, datos + n, [](const funcion_root &x, const funcion_root &y) {
        return x.lo < y.lo || (x.lo == y.lo && x.hi < y.hi);
    });
    std::size_t m = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const funcion_root &q = datos[i];
        if (m > 0 && q.lo <= datos[m - 1].hi) {
            funcion_root &p = datos[m - 1];
            const int unico = p.unique == 1 || q.unique == 1 ? 1 : 0;
            if (q.hi <= p.hi) {
                p = {q.lo, q.hi, unico};  // p holds q
            } else if (q.lo == p.lo) {
                p = {p.lo, p.hi, unico};  // q holds p
            } else {
                p = {p.lo, q.hi, 0};
            }
        } else {
            datos[m++] = q;
        }
    }
    return m;
}

}  // namespace

}  // namespace funcion_interno

extern "C" int function_poles(double lo, double hi, const arbol *handle, funcion_root *poles,
                              size_t capacity, size_t *count) {
    using namespace funcion_interno;
    const int estado = comprueba_busqueda(handle, lo, hi, poles, capacity, count);
    if (estado != FUNCION_OK) {
        return estado;
    }
    Obra o;
    Variantes v;
    if (puede_polo(handle)) {
        reciproco(o, handle, v);
    }
    Polos p;
    for (int i = 0; i < v.n; ++i) {
        polos_de(lo, hi, v.t[i], p);
    }
    libera(v);
    const std::size_t n = junta(p.datos, p.cuantos);
    for (std::size_t i = 0; i < n && i < capacity; ++i) {
        poles[i] = p.datos[i];
    }
    *count = n;
    return FUNCION_OK;
}
