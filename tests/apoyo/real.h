// The real value of a tree at a double, enclosed in many-bit intervals
// (MPFI over MPFR), to hold the module's enclosures against: a reference
// that shares no rounding with the module. It reads the tree's shape with
// the module's rules (reglas.h) and names each routine by its row
// (rutinas.h), and computes everything else itself.
//
// Each value is an MPFI interval whose ends are the real value rounded
// down and up at the working precision when it comes from one operation on
// exact operands, and a few roundings wider after several. The real value
// is known to be undefined where a routine's argument lies wholly outside
// its domain (or is exactly on a pole); where the enclosure of an argument
// straddles a domain's edge, the reference cannot tell, and says so.
#ifndef FUNCION_APOYO_REAL_H
#define FUNCION_APOYO_REAL_H

#include <mpfi.h>
#include <mpfr.h>

#include <cmath>
#include <cstring>

#include "funcion.h"
#include "reglas.h"
#include "rutinas.h"

namespace real {

enum class Estado { definido, indefinido, desconocido };

// An MPFI interval with its lifetime.
class Intervalo {
  public:
    explicit Intervalo(mpfr_prec_t bits) { mpfi_init2(v_, bits); }
    ~Intervalo() { mpfi_clear(v_); }
    Intervalo(const Intervalo &) = delete;
    Intervalo &operator=(const Intervalo &) = delete;
    mpfi_ptr get() { return v_; }
    mpfi_srcptr get() const { return v_; }

  private:
    mpfi_t v_;
};

// Whether an enclosure reaches past 2^2048 in size, or is not a number.
inline bool enorme(mpfi_srcptr v) {
    mpfr_t m;
    mpfr_init2(m, 64);
    mpfi_mag(m, v);
    const bool r = !mpfr_number_p(m) || (!mpfr_zero_p(m) && mpfr_get_exp(m) > 2048);
    mpfr_clear(m);
    return r;
}

class Referencia {
  public:
    explicit Referencia(mpfr_prec_t bits = 256) : bits_(bits) {}

    // The real value of `raiz` at x = t into `out`.
    Estado valor(const funcion_arbol *raiz, double t, mpfi_ptr out) const {
        return nodo(raiz, t, out);
    }

  private:
    mpfr_prec_t bits_;

    Estado nodo(const funcion_arbol *n, double t, mpfi_ptr out) const {
        using namespace funcion_interno;
        switch (forma_de(n)) {
            case FORMA_NUMERO:
                mpfi_set_d(out, n->valor);
                return Estado::definido;
            case FORMA_VARIABLE:
                if (n->tipo != FUNCION_NODO_VARIABLE) {
                    return Estado::desconocido;  // a host's variable
                }
                mpfi_set_d(out, t);
                return Estado::definido;
            case FORMA_UNARIA: {
                const Estado e = nodo(n->derecho, t, out);
                if (e == Estado::definido && n->operador == '-') {
                    mpfi_neg(out, out);
                }
                return e;
            }
            case FORMA_BINARIA: {
                Intervalo r(bits_);
                const Estado el = nodo(n->izquierdo, t, out);
                const Estado er = nodo(n->derecho, t, r.get());
                if (el != Estado::definido || er != Estado::definido) {
                    return el == Estado::desconocido || er == Estado::desconocido
                               ? Estado::desconocido
                               : Estado::indefinido;
                }
                return opera(n->operador, out, r.get());
            }
            case FORMA_LLAMADA: {
                if (n->variable != 0 && aridad_de(n) != 1) {
                    return Estado::desconocido;
                }
                const char *nombre = nombre_de_rutina(n->rutina);
                const Estado e = nodo(n->derecho, t, out);
                if (e != Estado::definido || nombre == nullptr) {
                    return nombre == nullptr ? Estado::desconocido : e;
                }
                return rutina(nombre, out);
            }
            case FORMA_INVALIDA:
                break;
        }
        return Estado::desconocido;
    }

    // Which side of 0 an enclosure lies on: -1, +1, 0 for exactly zero, 2
    // when it holds 0 and more.
    static int signo(mpfi_srcptr v) {
        if (mpfi_is_zero(v) > 0) {
            return 0;
        }
        if (mpfi_is_strictly_pos(v) > 0) {
            return 1;
        }
        if (mpfi_is_strictly_neg(v) > 0) {
            return -1;
        }
        return 2;
    }

    Estado opera(char operador, mpfi_ptr l, mpfi_srcptr r) const {
        switch (operador) {
            case '+':
                mpfi_add(l, l, r);
                return Estado::definido;
            case '-':
                mpfi_sub(l, l, r);
                return Estado::definido;
            case '*':
                mpfi_mul(l, l, r);
                return Estado::definido;
            case '/':
                if (signo(r) == 0) {
                    return Estado::indefinido;
                }
                if (signo(r) == 2) {
                    return Estado::desconocido;
                }
                mpfi_div(l, l, r);
                return Estado::definido;
            case '^':
                return potencia(l, r);
            default:
                return Estado::desconocido;
        }
    }

    // u^v: defined for u > 0, for u = 0 with v > 0, and for u < 0 with v an
    // integer. Over a box on one side of 0, each of u and v moves the value
    // one way, so its ends are among the four corners'.
    Estado potencia(mpfi_ptr u, mpfi_srcptr v) const {
        const int su = signo(u);
        if (su == 0) {
            const int sv = signo(v);
            if (sv == 2) {
                return Estado::desconocido;
            }
            if (sv <= 0) {
                return Estado::indefinido;
            }
            mpfi_set_d(u, 0.0);
            return Estado::definido;
        }
        if (su == 2) {
            return Estado::desconocido;
        }
        mpfr_t a[2], b[2], abajo, arriba, p;
        for (auto &m : a) {
            mpfr_init2(m, bits_);
        }
        for (auto &m : b) {
            mpfr_init2(m, bits_);
        }
        mpfr_inits2(bits_, abajo, arriba, p, static_cast<mpfr_ptr>(nullptr));
        mpfi_get_left(a[0], u);
        mpfi_get_right(a[1], u);
        mpfi_get_left(b[0], v);
        mpfi_get_right(b[1], v);
        Estado e = Estado::definido;
        if (su < 0 && (mpfr_cmp(b[0], b[1]) != 0 || !mpfr_integer_p(b[0]))) {
            // A negative base with an exponent that is not one integer.
            e = mpfr_cmp(b[0], b[1]) == 0 ? Estado::indefinido : Estado::desconocido;
        } else {
            mpfr_set_inf(abajo, 1);
            mpfr_set_inf(arriba, -1);
            for (auto &ua : a) {
                for (auto &vb : b) {
                    mpfr_pow(p, ua, vb, MPFR_RNDD);
                    mpfr_min(abajo, abajo, p, MPFR_RNDD);
                    mpfr_pow(p, ua, vb, MPFR_RNDU);
                    mpfr_max(arriba, arriba, p, MPFR_RNDU);
                }
            }
            mpfi_interv_fr(u, abajo, arriba);
        }
        for (auto &m : a) {
            mpfr_clear(m);
        }
        for (auto &m : b) {
            mpfr_clear(m);
        }
        mpfr_clears(abajo, arriba, p, static_cast<mpfr_ptr>(nullptr));
        return e;
    }

    // Whether v lies in the domain from lo to hi (definido), outside it
    // (indefinido), or on both sides of an edge (desconocido); the edges
    // belong to it unless `abierto`.
    Estado dentro(mpfi_srcptr v, double lo, double hi, bool abierto) const {
        mpfr_t a, b;
        mpfr_inits2(bits_, a, b, static_cast<mpfr_ptr>(nullptr));
        mpfi_get_left(a, v);
        mpfi_get_right(b, v);
        const int al = mpfr_cmp_d(a, lo), ah = mpfr_cmp_d(a, hi);
        const int bl = mpfr_cmp_d(b, lo), bh = mpfr_cmp_d(b, hi);
        mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
        const bool fuera = abierto ? (bl <= 0 || ah >= 0) : (bl < 0 || ah > 0);
        const bool todo = abierto ? (al > 0 && bh < 0) : (al >= 0 && bh <= 0);
        return fuera ? Estado::indefinido : (todo ? Estado::definido : Estado::desconocido);
    }

    Estado rutina(const char *nombre, mpfi_ptr v) const {
        const double inf = HUGE_VAL;
        auto es = [nombre](const char *n) { return std::strcmp(nombre, n) == 0; };
        Estado e = Estado::definido;
        if (es("sqrt")) {
            e = mpfi_is_nonneg(v) > 0
                    ? Estado::definido
                    : (mpfi_is_strictly_neg(v) > 0 ? Estado::indefinido : Estado::desconocido);
            if (e == Estado::definido) {
                mpfi_sqrt(v, v);
            }
        } else if (es("log") || es("log10")) {
            e = dentro(v, 0, inf, true);
            if (e == Estado::definido) {
                es("log") ? mpfi_log(v, v) : mpfi_log10(v, v);
            }
        } else if (es("asin") || es("acos")) {
            e = dentro(v, -1, 1, false);
            if (e == Estado::definido) {
                es("asin") ? mpfi_asin(v, v) : mpfi_acos(v, v);
            }
        } else if (es("abs")) {
            mpfi_abs(v, v);
        } else if (es("exp")) {
            mpfi_exp(v, v);
        } else if ((es("sin") || es("cos") || es("tan")) && enorme(v)) {
            // They reduce the argument by pi/2 at a cost that grows with its
            // size: past 2^2048, far beyond the doubles, unknown.
            e = Estado::desconocido;
        } else if (es("sin")) {
            mpfi_sin(v, v);
        } else if (es("cos")) {
            mpfi_cos(v, v);
        } else if (es("tan")) {
            mpfi_tan(v, v);
            // Over a pole MPFI gives the whole line: the argument's
            // enclosure may hold it, or the real argument may be on it.
            e = mpfi_bounded_p(v) > 0 ? Estado::definido : Estado::desconocido;
        } else if (es("sinh")) {
            mpfi_sinh(v, v);
        } else if (es("cosh")) {
            mpfi_cosh(v, v);
        } else if (es("tanh")) {
            mpfi_tanh(v, v);
        } else if (es("atan")) {
            mpfi_atan(v, v);
        } else {
            e = Estado::desconocido;
        }
        return e;
    }
};

// Whether [lo, hi] holds every real number of `v`: the exact test when `v`
// is the rounding of one operation's value outward; after several, a wider
// `v` may make it refuse an enclosure that holds the real value.
inline bool contiene(double lo, double hi, mpfi_srcptr v) {
    mpfr_t a, b;
    mpfr_inits2(mpfi_get_prec(v), a, b, static_cast<mpfr_ptr>(nullptr));
    mpfi_get_left(a, v);
    mpfi_get_right(b, v);
    const bool si = mpfr_cmp_d(a, lo) >= 0 && mpfr_cmp_d(b, hi) <= 0;
    mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
    return si;
}

// Whether [lo, hi] and `v` share a point: the test that holds however wide
// `v` has grown.
inline bool toca(double lo, double hi, mpfi_srcptr v) {
    mpfr_t a, b;
    mpfr_inits2(mpfi_get_prec(v), a, b, static_cast<mpfr_ptr>(nullptr));
    mpfi_get_left(a, v);
    mpfi_get_right(b, v);
    const bool si = mpfr_cmp_d(b, lo) >= 0 && mpfr_cmp_d(a, hi) <= 0;
    mpfr_clears(a, b, static_cast<mpfr_ptr>(nullptr));
    return si;
}

}  // namespace real

#endif
