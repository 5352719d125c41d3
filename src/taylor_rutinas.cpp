// The routines over Taylor series: each one's value from the interval
// walk's enclosure of it, its higher coefficients from its derivative's
// rule, and where it is not smooth (abs at 0, a step, a domain's end,
// min and max at their switch, atan2 on its cut), a refusal.
#include <cmath>
#include <cstring>

#include "intervalo.h"
#include "reglas.h"
#include "rutinas.h"
#include "taylor.h"

namespace funcion_interno {

using namespace serie;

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

namespace {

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
    // The inverse routines: v with v' = u' * num / den, num and den the
    // series in those slots. The quotient takes a slot more, and the slots
    // may move when one is added, so each pointer is taken again.
    const auto por_cociente = [&](int numerador, int denominador) {
        const int i4 = nueva();
        Coeficiente *q = en(i4);
        u = en(a);
        v = en(i1);
        g = en(i2);
        h = en(i3);
        if (!cociente_s(en(numerador), en(denominador), q, n)) {
            return false;
        }
        pendiente_s(u, q, v, n);
        return true;
    };
    static const FilaRutina *const fila_raiz = fila_rutina(raiz_cuadrada);
    static const FilaRutina *const fila_exp = fila_rutina(rutina_c(&::exp));
    bool bien = true;
    if (fijo) {
        // Constant: its value alone.
    } else if (r == rutina_c(&::exp)) {
        pendiente_s(u, v, v, n);
    } else if (r == rutina_c(&::sin) || r == rutina_c(&::cos) || r == rutina_c(&::sinh) ||
               r == rutina_c(&::cosh)) {
        const bool trig = r == rutina_c(&::sin) || r == rutina_c(&::cos);
        const bool seno = r == rutina_c(&::sin) || r == rutina_c(&::sinh);
        const FilaRutina *otra = fila_rutina(r == rutina_c(&::sin)    ? rutina_c(&::cos)
                                             : r == rutina_c(&::cos)  ? rutina_c(&::sin)
                                             : r == rutina_c(&::sinh) ? rutina_c(&::cosh)
                                                                      : rutina_c(&::sinh));
        bien = valor_rutina(otra, u[0], g[0]);
        if (bien) {
            Coeficiente *s = seno ? v : g;
            Coeficiente *c = seno ? g : v;
            senos_s(u, s, c, trig ? -1 : 1, n);
        }
    } else if (r == rutina_c(&::log) || r == rutina_c(&::log10) || r == logaritmo2) {
        bien = u_lo > 0 && logaritmo_s(u, v, n);
        if (bien && r != rutina_c(&::log)) {
            escala_s(v + 1, redondeada(r == rutina_c(&::log10) ? kUnoEntreLn10 : kUnoEntreLn2),
                     v + 1, n - 1);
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
    } else if (r == rutina_c(&::tan) || r == rutina_c(&::tanh)) {
        tangente_s(u, v, g, r == rutina_c(&::tan) ? 1 : -1, n);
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
            bien = por_cociente(i3, i2);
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
            bien = por_cociente(i3, i2);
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
            bien = por_cociente(i2, i3);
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
            static const FilaRutina *const fila_log = fila_rutina(rutina_c(&::log));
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
