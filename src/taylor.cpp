// Taylor coefficients over a tree: each node's series from its children's
// by the usual recurrences of automatic differentiation (a product is a
// convolution, exp(u)' = exp(u) u', and so on), each coefficient an
// enclosure kept as a midpoint and a radius that also holds the rounding of
// every operation. A routine's value comes from the interval walk's own
// enclosure of it (its row's error bound included); its higher
// coefficients from its derivative's rule. The walk refuses, rather than
// bound, any place where a routine or operation is not smooth.
#include "taylor.h"

#include <cmath>
#include <cstring>

#include "intervalo.h"
#include "redondeo_dirigido.h"
#include "reglas.h"
#include "rutinas.h"

namespace funcion_interno {

namespace {

using namespace serie;

// A sum of products of coefficients: the midpoints' sum, the magnitudes'
// (for the rounding of that sum) and the radii's.
struct Suma {
    double m = 0;
    double s = 0;
    double r = 0;
};

inline void anade(Suma &t, Coeficiente a, Coeficiente b) {
    const double p = a.m * b.m;
    t.m += p;
    t.s += std::fabs(p);
    t.r += std::fabs(a.m) * b.r + a.r * (std::fabs(b.m) + b.r);
}

// w * a * b for a small positive integer w.
inline void anade(Suma &t, Coeficiente a, Coeficiente b, int w) { anade(t, {w * a.m, w * a.r}, b); }

// The sum of at most kGradoMaximo + 2 products, each rounded once or twice,
// errs by less than 2^-45 of the magnitudes' sum.
inline Coeficiente cierra(const Suma &t) { return {t.m, sube(t.r + t.s * 0x1p-45)}; }

// ------------------------------------------------------------ the series

// c = a * b.
void producto_s(const Coeficiente *a, const Coeficiente *b, Coeficiente *c, int n) {
    for (int k = 0; k <= n; ++k) {
        Suma t;
        for (int i = 0; i <= k; ++i) {
            anade(t, a[i], b[k - i]);
        }
        c[k] = cierra(t);
    }
}

// q = a / b.
bool cociente_s(const Coeficiente *a, const Coeficiente *b, Coeficiente *q, int n) {
    for (int k = 0; k <= n; ++k) {
        Suma t;
        for (int j = 1; j <= k; ++j) {
            anade(t, b[j], q[k - j]);
        }
        if (!cociente_c(suma_c(a[k], opuesto_c(cierra(t))), b[0], q[k])) {
            return false;
        }
    }
    return true;
}

// v' = u' * g, v[0] given: v_k = (1/k) sum_{j=1..k} j u_j g_{k-j}. With g
// = v, the exponential.
void pendiente_s(const Coeficiente *u, const Coeficiente *g, Coeficiente *v, int n) {
    for (int k = 1; k <= n; ++k) {
        Suma t;
        for (int j = 1; j <= k; ++j) {
            anade(t, u[j], g[k - j], j);
        }
        v[k] = entre(cierra(t), k);
    }
}

// v = log(u) but v[0]: v_k = (u_k - (1/k) sum_{j=1..k-1} j v_j u_{k-j}) / u_0.
bool logaritmo_s(const Coeficiente *u, Coeficiente *v, int n) {
    for (int k = 1; k <= n; ++k) {
        Suma t;
        for (int j = 1; j < k; ++j) {
            anade(t, v[j], u[k - j], j);
        }
        if (!cociente_c(suma_c(u[k], opuesto_c(entre(cierra(t), k))), u[0], v[k])) {
            return false;
        }
    }
    return true;
}

// v = sqrt(u), v[0] given: v_k = (u_k - sum_{j=1..k-1} v_j v_{k-j}) / (2 v_0).
bool raiz_s(const Coeficiente *u, Coeficiente *v, int n) {
    const Coeficiente doble = {2 * v[0].m, 2 * v[0].r};
    for (int k = 1; k <= n; ++k) {
        Suma t;
        for (int j = 1; j < k; ++j) {
            anade(t, v[j], v[k - j]);
        }
        if (!cociente_c(suma_c(u[k], opuesto_c(cierra(t))), doble, v[k])) {
            return false;
        }
    }
    return true;
}

// s = sin(u), c = cos(u) (signo -1), or sinh and cosh (signo +1); s[0] and c[0] given.
void senos_s(const Coeficiente *u, Coeficiente *s, Coeficiente *c, int signo, int n) {
    for (int k = 1; k <= n; ++k) {
        Suma ts;
        Suma tc;
        for (int j = 1; j <= k; ++j) {
            anade(ts, u[j], c[k - j], j);
            anade(tc, u[j], s[k - j], j);
        }
        s[k] = entre(cierra(ts), k);
        c[k] = entre(cierra(tc), k);
        if (signo < 0) {
            c[k] = opuesto_c(c[k]);
        }
    }
}

// v = tan(u) (signo +1: v' = (1 + v^2) u') or tanh(u) (signo -1: v' = (1 -
// v^2) u'), v[0] given; w holds 1 + signo v^2.
void tangente_s(const Coeficiente *u, Coeficiente *v, Coeficiente *w, int signo, int n) {
    const Coeficiente cuadrado = producto_c(v[0], v[0]);
    w[0] = suma_c(punto(1.0), signo > 0 ? cuadrado : opuesto_c(cuadrado));
    for (int k = 1; k <= n; ++k) {
        Suma t;
        for (int j = 1; j <= k; ++j) {
            anade(t, u[j], w[k - j], j);
        }
        v[k] = entre(cierra(t), k);
        Suma c;
        for (int i = 0; i <= k; ++i) {
            anade(c, v[i], v[k - i]);
        }
        w[k] = signo > 0 ? cierra(c) : opuesto_c(cierra(c));
    }
}

void escala_s(const Coeficiente *a, Coeficiente c, Coeficiente *b, int n) {
    for (int k = 0; k <= n; ++k) {
        b[k] = producto_c(a[k], c);
    }
}

void copia_s(const Coeficiente *a, Coeficiente *b, int n) {
    for (int k = 0; k <= n; ++k) {
        b[k] = a[k];
    }
}

void constante_s(Coeficiente v, Coeficiente *b, int n) {
    b[0] = v;
    for (int k = 1; k <= n; ++k) {
        b[k] = punto(0.0);
    }
}

// The value of a routine of the table over u_0's enclosure, when the real
// routine is defined and continuous there with finite values.
bool valor_rutina(const FilaRutina *fila, Coeficiente u0, Coeficiente &v) {
    const double lo = lo_de(u0);
    const double hi = hi_de(u0);
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi)) {
        return false;
    }
    const Intervalo e = aplica_rutina(fila, intervalo_x(lo, hi));
    if (e.decoracion < FUNCION_DAC || !std::isfinite(e.lo) || !std::isfinite(e.hi)) {
        return false;
    }
    v = de_intervalo(e.lo, e.hi);
    return true;
}

bool finita(const Coeficiente *a, int n) {
    for (int k = 0; k <= n; ++k) {
        if (!std::isfinite(a[k].m) || !std::isfinite(a[k].r)) {
            return false;
        }
    }
    return true;
}

// atan2(y, x) over y's and x's enclosures where x may be 0 or below,
// off the cut (y = 0, x <= 0): atan(y / x) + pi or - pi for x < 0 (by y's
// sign), pi/2 - atan(x / y) or -pi/2 - atan(x / y) over y of one sign.
// The interval walk gives only [-pi, pi] there. False on the cut.
bool angulo(Coeficiente y, Coeficiente x, double lo_y, double hi_x, Coeficiente &v) {
    static const FilaRutina *const fila_atan = fila_rutina(arcotangente);
    const Coeficiente pi = {3.141592653589793, 0x1p-51};  // holds pi
    const double hi_y = hi_de(y);
    Coeficiente q{};
    Coeficiente t{};
    if (hi_x < 0 && (lo_y >= 0 || hi_y < 0)) {
        if (!cociente_c(y, x, q) || !valor_rutina(fila_atan, q, t)) {
            return false;
        }
        v = suma_c(t, lo_y >= 0 ? pi : opuesto_c(pi));
        return true;
    }
    if (lo_y > 0 || hi_y < 0) {
        if (!cociente_c(x, y, q) || !valor_rutina(fila_atan, q, t)) {
            return false;
        }
        const Coeficiente medio = {pi.m / 2, pi.r};
        v = suma_c(lo_y > 0 ? medio : opuesto_c(medio), opuesto_c(t));
        return true;
    }
    return false;
}

constexpr double kLn2 = 0.6931471805599453;
constexpr double kUnoEntreLn10 = 0.4342944819032518;  // log10(e)
constexpr double kUnoEntreLn2 = 1.4426950408889634;   // log2(e)
constexpr double kDosEntreRaizPi = 1.1283791670955126;

}  // namespace

int Taylor::nueva() {
    const int ranura = usado_;
    usado_ += paso_;
    if (memoria_.size() < static_cast<std::size_t>(usado_)) {
        memoria_.resize(static_cast<std::size_t>(usado_) * 2);
        constantes_.resize(memoria_.size() / static_cast<std::size_t>(paso_) + 1);
    }
    return ranura;
}

bool Taylor::coeficientes(double lo, double hi, int grado, Coeficiente *salida) {
    if (grado < 0 || grado > kGradoMaximo || !(lo <= hi) || !std::isfinite(lo) ||
        !std::isfinite(hi)) {
        return false;
    }
    // The room stays from walk to walk; its marks follow the slots' size.
    n_ = grado;
    paso_ = grado + 1;
    constantes_.resize(memoria_.size() / static_cast<std::size_t>(paso_) + 1);
    usado_ = 0;
    lo_ = lo;
    hi_ = hi;
    const int r = serie(f_, 0);
    if (r < 0 || !finita(en(r), n_)) {
        return false;
    }
    copia_s(en(r), salida, n_);
    return true;
}

// The walk: the series of each node, on top of the room in use; -1 where
// the node is not proven smooth. Its frame holds a few words, so that it
// goes as deep as the interval walk does; each operation's work is done
// out of it.
int Taylor::serie(const arbol *nodo, int profundidad) {
    if (profundidad > kProfundidadMaxima) {
        return -1;
    }
    switch (forma_de(nodo)) {
        case FORMA_NUMERO: {
            const int r = nueva();
            if (std::isnan(nodo->valor) || std::isinf(nodo->valor)) {
                return -1;
            }
            constante_s(punto(nodo->valor), en(r), n_);
            marca(r, true);
            return r;
        }
        case FORMA_VARIABLE: {
            if (es_del_anfitrion(nodo)) {
                return -1;  // a host's variable has no value here
            }
            const int r = nueva();
            constante_s(lo_ == hi_ ? punto(lo_) : de_intervalo(lo_, hi_), en(r), n_);
            if (n_ >= 1) {
                en(r)[1] = punto(1.0);
            }
            marca(r, false);
            return r;
        }
        case FORMA_UNARIA: {
            const int a = serie(nodo->derecho, profundidad + 1);
            if (a >= 0 && nodo->operador == '-') {
                Coeficiente *v = en(a);
                for (int k = 0; k <= n_; ++k) {
                    v[k] = opuesto_c(v[k]);
                }
            }
            return a;
        }
        case FORMA_BINARIA: {
            const int l = serie(nodo->izquierdo, profundidad + 1);
            if (l < 0) {
                return -1;
            }
            const int d = serie(nodo->derecho, profundidad + 1);
            return d < 0 ? -1 : binaria(nodo->operador, l, d);
        }
        case FORMA_LLAMADA:
            if (aridad_de(nodo) > 1) {
                return varias(nodo, profundidad);
            }
            {
                const int a = serie(nodo->derecho, profundidad + 1);
                return a < 0 ? -1 : rutina(nodo, a);
            }
        case FORMA_INVALIDA:
            break;
    }
    return -1;
}

// l op d, into l's room.
int Taylor::binaria(char operador, int l, int d) {
    const bool fijo = constante(l) && constante(d);
    if (operador == POTENCIA) {
        return potencia(l, d);
    }
    const int t = nueva();
    Coeficiente *a = en(l);
    Coeficiente *b = en(d);
    Coeficiente *c = en(t);
    switch (operador) {
        case SUMA:
        case RESTA:
            for (int k = 0; k <= n_; ++k) {
                a[k] = suma_c(a[k], operador == SUMA ? b[k] : opuesto_c(b[k]));
            }
            break;
        case PRODUCTO:
            if (constante(d)) {
                escala_s(a, b[0], a, n_);
            } else if (constante(l)) {
                escala_s(b, a[0], a, n_);
            } else {
                producto_s(a, b, c, n_);
                copia_s(c, a, n_);
            }
            break;
        case COCIENTE:
            if (!cociente_s(a, b, c, n_)) {
                return -1;
            }
            copia_s(c, a, n_);
            break;
        default:
            return -1;
    }
    if (fijo) {
        constante_s(a[0], a, n_);
    }
    marca(l, fijo);
    libera(l);
    return l;
}

// u^w: an integer constant exponent by repeated products (any base, a
// negative power away from 0); any other as exp(w log u) over u > 0.
int Taylor::potencia(int l, int d) {
    const bool fijo = constante(l) && constante(d);
    const Coeficiente w = en(d)[0];
    const int t = nueva();
    const int p = nueva();
    Coeficiente *u = en(l);
    Coeficiente *b = en(d);
    Coeficiente *c = en(t);
    Coeficiente *q = en(p);
    const bool entero =
        constante(d) && w.r == 0 && w.m == std::floor(w.m) && std::fabs(w.m) <= 1073741824.0;
    if (entero) {
        // q = u^|n| by squares, in c's and q's room; then 1/q for a negative n.
        auto e = static_cast<long>(std::fabs(w.m));
        constante_s(punto(1.0), q, n_);
        copia_s(u, b, n_);  // b: the running square
        bool primero = true;
        while (e > 0) {
            if ((e & 1) != 0) {
                if (primero) {
                    copia_s(b, q, n_);
                    primero = false;
                } else {
                    producto_s(q, b, c, n_);
                    copia_s(c, q, n_);
                }
            }
            e >>= 1;
            if (e > 0) {
                producto_s(b, b, c, n_);
                copia_s(c, b, n_);
            }
        }
        if (w.m < 0) {
            constante_s(punto(1.0), b, n_);
            if (!cociente_s(b, q, c, n_)) {
                return -1;
            }
            copia_s(c, q, n_);
        }
        copia_s(q, u, n_);
    } else {
        // exp(w log u): u > 0 over its enclosure.
        if (!(lo_de(u[0]) > 0)) {
            return -1;
        }
        static const FilaRutina *const fila_log = fila_rutina(&::log);
        static const FilaRutina *const fila_exp = fila_rutina(&::exp);
        if (!valor_rutina(fila_log, u[0], c[0]) || !logaritmo_s(u, c, n_)) {
            return -1;
        }
        producto_s(c, b, q, n_);  // w log u
        if (!valor_rutina(fila_exp, q[0], u[0])) {
            return -1;
        }
        pendiente_s(q, u, u, n_);
    }
    if (fijo) {
        constante_s(u[0], u, n_);
    }
    marca(l, fijo);
    libera(l);
    return l;
}

// A routine of the table over its argument's series, in a's room.
int Taylor::rutina(const arbol *nodo, int a) {
    const FilaRutina *fila = fila_rutina(nodo->rutina);
    if (fila == nullptr) {
        return -1;  // a host's routine: nothing known of it
    }
    const bool fijo = constante(a);
    const funcion_rutina r = fila->rutina;
    const int i1 = nueva();
    const int i2 = nueva();
    const int i3 = nueva();
    Coeficiente *u = en(a);
    Coeficiente *v = en(i1);
    Coeficiente *g = en(i2);
    Coeficiente *h = en(i3);
    const int n = n_;
    const double u_lo = lo_de(u[0]);
    const double u_hi = hi_de(u[0]);
    if (!valor_rutina(fila, u[0], v[0])) {
        return -1;
    }
    static const FilaRutina *const fila_raiz = fila_rutina(raiz_cuadrada);
    static const FilaRutina *const fila_exp = fila_rutina(&::exp);
    bool bien = true;
    if (fijo) {
        // Constant: its value alone.
    } else if (r == &::exp) {
        pendiente_s(u, v, v, n);
    } else if (r == &::sin || r == &::cos || r == &::sinh || r == &::cosh) {
        const bool trig = r == &::sin || r == &::cos;
        const bool seno = r == &::sin || r == &::sinh;
        const FilaRutina *otra = fila_rutina(r == &::sin    ? &::cos
                                             : r == &::cos  ? &::sin
                                             : r == &::sinh ? &::cosh
                                                            : &::sinh);
        bien = valor_rutina(otra, u[0], g[0]);
        if (bien) {
            Coeficiente *s = seno ? v : g;
            Coeficiente *c = seno ? g : v;
            senos_s(u, s, c, trig ? -1 : 1, n);
        }
    } else if (r == &::log || r == &::log10 || r == logaritmo2) {
        bien = u_lo > 0 && logaritmo_s(u, v, n);
        if (bien && r != &::log) {
            escala_s(v + 1, redondeada(r == &::log10 ? kUnoEntreLn10 : kUnoEntreLn2), v + 1, n - 1);
        }
    } else if (r == logaritmo_uno_mas) {
        copia_s(u, h, n);
        h[0] = suma_c(h[0], punto(1.0));
        bien = u_lo > -1 && logaritmo_s(h, v, n);
    } else if (r == raiz_cuadrada) {
        bien = u_lo > 0 && raiz_s(u, v, n);
    } else if (r == absoluto) {
        bien = u_lo > 0 || u_hi < 0;
        if (bien) {
            for (int k = 1; k <= n; ++k) {
                v[k] = u_lo > 0 ? u[k] : opuesto_c(u[k]);
            }
        }
    } else if (r == &::tan || r == &::tanh) {
        tangente_s(u, v, g, r == &::tan ? 1 : -1, n);
    } else if (r == exponencial2) {
        escala_s(u, redondeada(kLn2), h, n);
        pendiente_s(h, v, v, n);
    } else if (r == exponencial_menos_uno) {
        bien = valor_rutina(fila_exp, u[0], g[0]);
        if (bien) {
            pendiente_s(u, g, g, n);
            copia_s(g + 1, v + 1, n - 1);
        }
    } else if (r == arcoseno || r == arcocoseno) {
        bien = u_lo > -1 && u_hi < 1;
        if (bien) {
            producto_s(u, u, h, n);
            for (int k = 0; k <= n; ++k) {
                h[k] = opuesto_c(h[k]);
            }
            h[0] = suma_c(h[0], punto(1.0));
            bien = valor_rutina(fila_raiz, h[0], g[0]) && raiz_s(h, g, n);
        }
        if (bien) {
            constante_s(punto(r == arcoseno ? 1.0 : -1.0), h, n);
            const int i4 = nueva();
            Coeficiente *q = en(i4);
            u = en(a);
            v = en(i1);
            g = en(i2);
            h = en(i3);
            bien = cociente_s(h, g, q, n);
            if (bien) {
                pendiente_s(u, q, v, n);
            }
        }
    } else if (r == arcoseno_hiperbolico || r == arcocoseno_hiperbolico) {
        const bool acosh = r == arcocoseno_hiperbolico;
        bien = !acosh || u_lo > 1;
        if (bien) {
            producto_s(u, u, h, n);
            h[0] = suma_c(h[0], punto(acosh ? -1.0 : 1.0));
            bien = valor_rutina(fila_raiz, h[0], g[0]) && lo_de(h[0]) > 0 && raiz_s(h, g, n);
        }
        if (bien) {
            constante_s(punto(1.0), h, n);
            const int i4 = nueva();
            Coeficiente *q = en(i4);
            u = en(a);
            v = en(i1);
            g = en(i2);
            h = en(i3);
            bien = cociente_s(h, g, q, n);
            if (bien) {
                pendiente_s(u, q, v, n);
            }
        }
    } else if (r == arcotangente || r == arcotangente_hiperbolica) {
        const bool atanh = r == arcotangente_hiperbolica;
        bien = !atanh || (u_lo > -1 && u_hi < 1);
        if (bien) {
            producto_s(u, u, h, n);
            if (atanh) {
                for (int k = 0; k <= n; ++k) {
                    h[k] = opuesto_c(h[k]);
                }
            }
            h[0] = suma_c(h[0], punto(1.0));
            constante_s(punto(1.0), g, n);
            const int i4 = nueva();
            Coeficiente *q = en(i4);
            u = en(a);
            v = en(i1);
            g = en(i2);
            h = en(i3);
            bien = cociente_s(g, h, q, n);
            if (bien) {
                pendiente_s(u, q, v, n);
            }
        }
    } else if (r == error_gauss || r == error_gauss_complementario) {
        producto_s(u, u, h, n);
        for (int k = 0; k <= n; ++k) {
            h[k] = opuesto_c(h[k]);
        }
        bien = valor_rutina(fila_exp, h[0], g[0]);
        if (bien) {
            pendiente_s(h, g, g, n);
            const double signo = r == error_gauss ? 1.0 : -1.0;
            escala_s(g, redondeada(signo * kDosEntreRaizPi), g, n);
            pendiente_s(u, g, v, n);
        }
    } else if (r == raiz_cubica) {
        // cbrt(u) = sign(u) exp(log|u| / 3), away from 0.
        bien = u_lo > 0 || u_hi < 0;
        if (bien) {
            for (int k = 0; k <= n; ++k) {
                h[k] = u_lo > 0 ? u[k] : opuesto_c(u[k]);
            }
            static const FilaRutina *const fila_log = fila_rutina(&::log);
            bien = valor_rutina(fila_log, h[0], g[0]) && logaritmo_s(h, g, n);
        }
        if (bien) {
            Coeficiente tercio{};
            cociente_c(punto(1.0), punto(3.0), tercio);
            escala_s(g, tercio, g, n);
            bien = valor_rutina(fila_exp, g[0], h[0]);
            if (bien) {
                pendiente_s(g, h, h, n);
                for (int k = 1; k <= n; ++k) {
                    v[k] = u_lo > 0 ? h[k] : opuesto_c(h[k]);
                }
            }
        }
    } else if (fila->piezas == ESCALON) {
        // A step: smooth only where it keeps one value.
        bien = v[0].r == 0;
        for (int k = 1; k <= n; ++k) {
            v[k] = punto(0.0);
        }
    } else {
        bien = false;
    }
    if (!bien) {
        return -1;
    }
    u = en(a);
    v = en(i1);
    if (fijo) {
        constante_s(v[0], u, n_);
    } else {
        copia_s(v, u, n_);
    }
    marca(a, fijo);
    libera(a);
    return a;
}

// min, max, where, hypot and atan2 where each is smooth: min and max with
// one argument below the other, where with its condition of one sign,
// hypot and atan2 away from the origin (atan2 off its cut too).
int Taylor::varias(const arbol *nodo, int profundidad) {
    const FilaRutina *fila = fila_rutina(nodo->rutina);
    const arbol *args[3];
    const int k = argumentos(nodo, args);
    if (fila == nullptr || k == 0 || fila->aridad() != k) {
        return -1;
    }
    int r[3] = {-1, -1, -1};
    for (int i = 0; i < k; ++i) {
        r[i] = serie(args[i], profundidad + 1);
        if (r[i] < 0) {
            return -1;
        }
    }
    const int base = r[0];
    bool fijo = true;
    for (int i = 0; i < k; ++i) {
        fijo = fijo && constante(r[i]);
    }
    const Coeficiente *a = en(r[0]);
    const Coeficiente *b = en(r[1]);
    const int n = n_;
    int elegido = -1;
    switch (fila->piezas) {
        case MINIMO_DE:
        case MAXIMO_DE: {
            // One argument below the other; or both the same series (max(x,x)).
            if (std::memcmp(a, b, sizeof(Coeficiente) * static_cast<std::size_t>(n + 1)) == 0) {
                elegido = 0;
                break;
            }
            const bool a_menor = hi_de(a[0]) < lo_de(b[0]);
            const bool b_menor = hi_de(b[0]) < lo_de(a[0]);
            if (!a_menor && !b_menor) {
                return -1;
            }
            elegido = (fila->piezas == MINIMO_DE) == a_menor ? 0 : 1;
            break;
        }
        case DONDE: {
            if (lo_de(a[0]) > 0) {
                elegido = 1;
            } else if (hi_de(a[0]) <= 0) {
                elegido = 2;
            } else {
                return -1;
            }
            break;
        }
        case HIPOTENUSA:
        case ARCOTANGENTE2: {
            // d = a^2 + b^2 > 0.
            const int i1 = nueva();
            const int i2 = nueva();
            const int i3 = nueva();
            const int i4 = nueva();
            a = en(r[0]);
            b = en(r[1]);
            Coeficiente *d = en(i1);
            Coeficiente *t = en(i2);
            Coeficiente *v = en(i3);
            Coeficiente *q = en(i4);
            producto_s(a, a, d, n);
            producto_s(b, b, t, n);
            for (int j = 0; j <= n; ++j) {
                d[j] = suma_c(d[j], t[j]);
            }
            if (!(lo_de(d[0]) > 0)) {
                return -1;
            }
            const double lo_a = lo_de(a[0]);
            const double hi_a = hi_de(a[0]);
            const double lo_b = lo_de(b[0]);
            const double hi_b = hi_de(b[0]);
            Intervalo args_i[2] = {intervalo_x(lo_a, hi_a), intervalo_x(lo_b, hi_b)};
            const Intervalo e = aplica_varias(fila, args_i, 2);
            if (e.decoracion < FUNCION_DAC || !std::isfinite(e.lo) || !std::isfinite(e.hi)) {
                return -1;
            }
            v[0] = de_intervalo(e.lo, e.hi);
            if (fila->piezas == ARCOTANGENTE2 && !(lo_b > 0) &&
                !angulo(a[0], b[0], lo_a, hi_b, v[0])) {
                return -1;
            }
            if (fila->piezas == HIPOTENUSA) {
                if (!raiz_s(d, v, n)) {
                    return -1;
                }
            } else {
                // atan2(y, x)' = (x y' - y x') / (x^2 + y^2): t = x y' - y x' as
                // a series of the derivative, q = t / d, v_{j+1} = q_j / (j + 1).
                for (int j = 0; j < n; ++j) {
                    Suma s;
                    for (int i = 0; i <= j; ++i) {
                        anade(s, b[i], a[j + 1 - i], j + 1 - i);
                        anade(s, opuesto_c(a[i]), b[j + 1 - i], j + 1 - i);
                    }
                    t[j] = cierra(s);
                }
                t[n] = punto(0.0);
                if (!cociente_s(t, d, q, n)) {
                    return -1;
                }
                for (int j = 0; j < n; ++j) {
                    v[j + 1] = entre(q[j], j + 1);
                }
            }
            copia_s(v, en(base), n);
            elegido = 0;
            break;
        }
        case RESTO: {
            // fmod(a, b) = a - trunc(a / b) b, where the quotient's whole
            // part is one number over the enclosure.
            Coeficiente q{};
            if (!cociente_c(a[0], b[0], q)) {
                return -1;
            }
            const double entero = std::trunc(lo_de(q));
            if (entero != std::trunc(hi_de(q)) || !std::isfinite(entero)) {
                return -1;
            }
            Coeficiente *salida = en(base);
            for (int j = 0; j <= n; ++j) {
                salida[j] = suma_c(salida[j], opuesto_c(producto_c(punto(entero), b[j])));
            }
            elegido = 0;
            break;
        }
        default:
            return -1;
    }
    if (elegido > 0) {
        copia_s(en(r[elegido]), en(base), n);
    }
    Coeficiente *salida = en(base);
    if (fijo) {
        constante_s(salida[0], salida, n);
    }
    marca(base, fijo);
    libera(base);
    return base;
}

}  // namespace funcion_interno
