// The enclosure of a Taylor model: f over [lo, hi] as the polynomial of its
// coefficients at the middle c, to degree n - 1, plus the degree-n
// coefficient's enclosure over the whole of [lo, hi] times (x - c)^n. The
// polynomial's linear and quadratic part is bounded exactly (a parabola's
// least value over a stretch), the higher terms by their magnitudes. Near
// a smooth extremum the parabola is nearly all of f, so the bound errs by
// the cube of the width where the mean value form errs by its square; and
// terms that cancel in f (tanh(x)*sinh(x)-cosh(x)) cancel in the
// coefficients at c too, which a natural enclosure cannot do.
#include <cmath>

#include "taylor.h"

namespace funcion_interno {

namespace {

using namespace serie;

// An upper bound of the magnitude of a coefficient's values.
double magnitud(Coeficiente a) { return sube(std::fabs(a.m) + a.r); }

// An upper bound of -min over s in [0, S] of p*s + w*s^2 (the min is at
// most 0, at s = 0): the part of the polynomial below its value at c on
// one side of c, with p and w lower bounds of the signed coefficients.
double caida(double p, double w, double S) {
    if (!(S > 0)) {
        return 0.0;
    }
    if (p >= 0 && w >= 0) {
        return 0.0;  // rises from c
    }
    // The stretch's end, where a falling line or a parabola open below is least.
    double cae = (p < 0 ? sube(-p * S) : 0.0) + (w < 0 ? sube(sube(-w * S) * S) : 0.0);
    cae = sube(cae);
    if (p < 0 && w > 0x1p-500) {
        // A parabola open above: no lower than its vertex, -p^2 / (4w).
        const double vertice = sube(sube(p * p) / (4 * w * (1 - 0x1p-50)));
        return vertice < cae ? vertice : cae;
    }
    return cae;
}

// A lower bound of signo * f over c + [-S_izq, S_der], from the
// coefficients a[0..n-1] at c and r (the degree n) over the stretch; for
// n = 2, a[2] is r itself, and the parabola takes it whole.
double cota_baja(const Coeficiente *a, Coeficiente r, int n, int signo, double s_izq,
                 double s_der) {
    const auto con_signo = [signo](Coeficiente c) { return signo > 0 ? c : opuesto_c(c); };
    const double a0 = lo_de(con_signo(a[0]));
    const Coeficiente a1 = con_signo(a[1]);
    const Coeficiente a2 = con_signo(a[2]);
    // p*t + w*t^2: for t = s >= 0, the lowest p and w; for t = -s, the
    // line's slope turns, so the highest a1 gives the lowest -a1*s.
    const double w = lo_de(a2);
    const double der = caida(lo_de(a1), w, s_der);
    const double izq = caida(-hi_de(a1), w, s_izq);
    double baja = der > izq ? der : izq;
    const double s = s_der > s_izq ? s_der : s_izq;
    // The higher terms, each within its magnitude times s^k; the last over
    // the whole stretch. An even power of a coefficient known positive adds.
    double potencia = sube(s * s);
    for (int k = 3; k <= n; ++k) {
        potencia = sube(potencia * s);
        const Coeficiente c = k == n ? con_signo(r) : con_signo(a[k]);
        if (k % 2 == 0 && lo_de(c) >= 0) {
            continue;
        }
        baja = sube(baja + sube(magnitud(c) * potencia));
    }
    return cotas::abajo(cotas::suma_r(a0, -baja));
}

}  // namespace

bool modelo_taylor(Taylor &t, double lo, double hi, int n, Coeficiente *trabajo,
                   ModeloTaylor &modelo) {
#ifdef FUNCION_POR_TAMANO
    // A build for size (the page) leaves the models out: the searches then
    // narrow by the mean value form alone, slower, as soundly.
    return false;
#endif
    if (n < 2 || n > kGradoMaximo || !(lo < hi) || !std::isfinite(lo) || !std::isfinite(hi)) {
        return false;
    }
    Coeficiente *en_c = trabajo;
    Coeficiente *sobre = trabajo + kGradoMaximo + 1;
    double c = lo / 2 + hi / 2;
    c = c < lo ? lo : (c > hi ? hi : c);
    if (!t.coeficientes(lo, hi, n, sobre) || !t.coeficientes(c, c, n - 1, en_c)) {
        return false;
    }
    if (n == 2) {
        en_c[2] = sobre[2];
    }
    const double s_izq = cotas::arriba(cotas::suma_r(c, -lo));
    const double s_der = cotas::arriba(cotas::suma_r(hi, -c));
    modelo.lo = cota_baja(en_c, sobre[n], n, 1, s_izq, s_der);
    modelo.hi = -cota_baja(en_c, sobre[n], n, -1, s_izq, s_der);
    if (n > kGradoBajo) {
        // The lower degree's model from the same coefficients: tighter
        // where the stretch reaches past where the series at c converges.
        modelo.lo =
            std::fmax(modelo.lo, cota_baja(en_c, sobre[kGradoBajo], kGradoBajo, 1, s_izq, s_der));
        modelo.hi =
            std::fmin(modelo.hi, -cota_baja(en_c, sobre[kGradoBajo], kGradoBajo, -1, s_izq, s_der));
    }
    modelo.c = c;
    modelo.pendiente = en_c[1].m;
    modelo.curva = n > 2 ? en_c[2].m : sobre[2].m;
    // f' and f''/2 over [lo, hi]: the coefficients over it, cut by the
    // model's own derivatives, a_j(c) plus the higher terms' magnitudes,
    // which keep what the walk over [lo, hi] loses to dependency.
    const double s = s_izq > s_der ? s_izq : s_der;
    const auto derivada = [&](int j, double &baja, double &alta) {
        baja = lo_de(sobre[j]);
        alta = hi_de(sobre[j]);
        if (j >= n) {
            return;
        }
        // d^j/dt^j of a_k t^k over j!: C(k, j) a_k t^(k-j).
        double margen = 0;
        double potencia = 1;
        double binomio = 1;
        for (int k = j + 1; k <= n; ++k) {
            binomio = binomio * k / (k - j);
            potencia = sube(potencia * s);
            margen =
                sube(margen + sube(binomio * magnitud(k == n ? sobre[n] : en_c[k]) * potencia));
        }
        baja = std::fmax(baja, cotas::abajo(cotas::suma_r(lo_de(en_c[j]), -margen)));
        alta = std::fmin(alta, cotas::arriba(cotas::suma_r(hi_de(en_c[j]), margen)));
    };
    derivada(1, modelo.pendiente_lo, modelo.pendiente_hi);
    derivada(2, modelo.curva_lo, modelo.curva_hi);
    // How much of the width is the remainder's.
    double resto = magnitud(sobre[n]);
    for (int k = 0; k < n; ++k) {
        resto = sube(resto * s);
    }
    modelo.resto = resto;
    return std::isfinite(modelo.lo) && std::isfinite(modelo.hi) && modelo.lo <= modelo.hi;
}

bool modelo_adaptado(Taylor &t, double lo, double hi, double bastante, Coeficiente *trabajo,
                     ModeloTaylor &modelo) {
    if (!modelo_taylor(t, lo, hi, kGradoBajo, trabajo, modelo)) {
        return false;
    }
    const double s = std::fmax(modelo.c - lo, hi - modelo.c);
    ModeloTaylor alto{};
    if (modelo.hi - modelo.lo > bastante &&
        modelo.resto > (std::fabs(modelo.pendiente) + std::fabs(modelo.curva) * s) * s &&
        modelo_taylor(t, lo, hi, kGradoAlto, trabajo, alto)) {
        alto.lo = std::fmax(modelo.lo, alto.lo);
        alto.hi = std::fmin(modelo.hi, alto.hi);
        modelo = alto;
    }
    return true;
}

bool tangente_convexa(Taylor &t, double lo, double hi, int signo, double v, Coeficiente *trabajo,
                      double &cota, double &donde) {
#ifdef FUNCION_POR_TAMANO
    return false;
#endif
    if (!(lo <= v && v <= hi)) {
        return false;
    }
    // Newton's steps on f' from v: each squares the distance to the point
    // where f' vanishes, a few reach the doubles' resolution.
    for (int paso = 0; paso < 2; ++paso) {
        if (!t.coeficientes(v, v, 2, trabajo) || !(trabajo[2].m != 0)) {
            break;
        }
        double siguiente = v - trabajo[1].m / (2 * trabajo[2].m);
        siguiente = siguiente < lo ? lo : (siguiente > hi ? hi : siguiente);
        if (!(siguiente != v)) {
            break;
        }
        v = siguiente;
    }
    if (!t.coeficientes(v, v, 1, trabajo)) {
        return false;
    }
    // Convex over [lo, hi]: above its tangent at v.
    const Coeficiente g0 = signo > 0 ? trabajo[0] : opuesto_c(trabajo[0]);
    const Coeficiente g1 = signo > 0 ? trabajo[1] : opuesto_c(trabajo[1]);
    const double s_izq = cotas::arriba(cotas::suma_r(v, -lo));
    const double s_der = cotas::arriba(cotas::suma_r(hi, -v));
    const double der = caida(lo_de(g1), 0.0, s_der);
    const double izq = caida(-hi_de(g1), 0.0, s_izq);
    cota = cotas::abajo(cotas::suma_r(lo_de(g0), -(der > izq ? der : izq)));
    donde = v;
    return std::isfinite(cota);
}

}  // namespace funcion_interno
