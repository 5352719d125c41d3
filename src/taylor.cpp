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

using namespace serie;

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
        static const FilaRutina *const fila_log = fila_rutina(rutina_c(&::log));
        static const FilaRutina *const fila_exp = fila_rutina(rutina_c(&::exp));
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
}  // namespace funcion_interno
