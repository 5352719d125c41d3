// What a routine does to an enclosure: a routine of one argument by its
// row's domain, pieces, range and error bound; min, max, hypot, atan2, fmod
// and where by their kinds; a host's routine, nothing known.
#include <cmath>

#include "intervalo.h"
#include "intervalo_base.h"
#include "redondeo_dirigido.h"
#include "rutinas.h"

namespace funcion_interno {

using namespace encierro;
using namespace cotas;

Intervalo aplica_rutina(const FilaRutina *fila, const Intervalo &a) {
    if (fila == nullptr) {
        return recta(true);  // a host's routine: nothing known
    }
    if (vacio(a)) {
        return vacio_nan();
    }
    // A stretch inside the domain where the routine is monotone: its ends.
    if (!con_hueco(a)) {
        double lo = 0;
        double hi = 0;
        if (rutina_en_tramo(*fila, a.lo, a.hi, lo, hi)) {
            return crea(lo, hi, menor(a.decoracion, FUNCION_DAC), a.puede_nan);
        }
    }
    const Dominio &d = fila->dominio;
    // The C library's values are NaN outside the closed domain.
    const double lo = a.lo > d.lo ? a.lo : d.lo;
    const double hi = a.hi < d.hi ? a.hi : d.hi;
    if (!(lo <= hi)) {
        return vacio_nan();
    }
    const bool dentro =
        (d.lo_abierto ? a.lo > d.lo : a.lo >= d.lo) && (d.hi_abierto ? a.hi < d.hi : a.hi <= d.hi);
    const Imagen imagen = imagen_rutina(*fila, lo, hi);
    // Over a single point the C value is within the bound of the real one;
    // over a range, the C values may stray by the bound once more.
    const int pasos = lo == hi ? fila->ulps : pasos_rango(fila->ulps);
    // An infinite value is exact at an infinite argument or at an open end
    // of the domain (log(0)); from any other argument it is an overflow.
    const auto exacto_en = [&d](double valor, double argumento) {
        return std::isinf(valor) && (std::isinf(argumento) || (argumento == d.lo && d.lo_abierto) ||
                                     (argumento == d.hi && d.hi_abierto));
    };
    const bool lo_exacto = imagen.lo_exacto || (fila->cero && imagen.lo == 0 && lo == 0) ||
                           exacto_en(imagen.lo, imagen.arg_lo);
    const bool hi_exacto = imagen.hi_exacto || (fila->cero && imagen.hi == 0 && hi == 0) ||
                           exacto_en(imagen.hi, imagen.arg_hi);
    Intervalo r = crea(lo_exacto ? imagen.lo : baja(imagen.lo, pasos),
                       hi_exacto ? imagen.hi : sube(imagen.hi, pasos),
                       menor(a.decoracion, dentro ? imagen.decoracion : FUNCION_TRV),
                       a.puede_nan || imagen.puede_nan || a.lo < d.lo || a.hi > d.hi);
    r.lo = r.lo < fila->rango_lo ? fila->rango_lo : r.lo;
    r.hi = r.hi > fila->rango_hi ? fila->rango_hi : r.hi;
    pon_hueco(r, imagen.hueco_lo, imagen.hueco_hi);
    // A gap maps through a monotone routine, widened inward.
    if (con_hueco(a) && dentro && (fila->piezas == CRECIENTE || fila->piezas == DECRECIENTE)) {
        const double f_lo = fila->rutina(a.hueco_lo);
        const double f_hi = fila->rutina(a.hueco_hi);
        const int ancho = pasos_rango(fila->ulps);
        if (fila->piezas == CRECIENTE) {
            pon_hueco(r, sube(f_lo, ancho), baja(f_hi, ancho));
        } else {
            pon_hueco(r, sube(f_hi, ancho), baja(f_lo, ancho));
        }
    }
    return r;
}

namespace {

// min and max (fmin and fmax): monotone in both arguments; a NaN argument
// gives the other, so one that may be NaN lets the other's values through.
Intervalo minimo_maximo(bool es_minimo, const Intervalo &a, const Intervalo &b) {
    if (vacio(a) || vacio(b)) {
        return vacio(a) && vacio(b) ? vacio_nan() : recta(true);
    }
    const auto elige = [es_minimo](double u, double v) {
        return es_minimo ? (u < v ? u : v) : (u > v ? u : v);
    };
    Intervalo r = crea(elige(a.lo, b.lo), elige(a.hi, b.hi), menor(a.decoracion, b.decoracion),
                       a.puede_nan && b.puede_nan);
    if (a.puede_nan || b.puede_nan) {
        r.lo = a.lo < b.lo ? a.lo : b.lo;
        r.hi = a.hi > b.hi ? a.hi : b.hi;
        r.decoracion = FUNCION_TRV;
    }
    return r;
}

// The least and greatest magnitude of an interval.
double magnitud_menor(const Intervalo &a) { return a.lo > 0 ? a.lo : a.hi < 0 ? -a.hi : 0.0; }
double magnitud_mayor(const Intervalo &a) {
    return std::fabs(a.lo) > std::fabs(a.hi) ? std::fabs(a.lo) : std::fabs(a.hi);
}

// hypot: increasing in each magnitude, within its error bound.
Intervalo hipotenusa_de(const FilaRutina &fila, const Intervalo &a, const Intervalo &b) {
    if (vacio(a) || vacio(b)) {
        return recta(true);  // hypot(inf, NaN) is inf: nothing simple to say
    }
    const int pasos = pasos_rango(fila.ulps);
    const double lo = ::hypot(magnitud_menor(a), magnitud_menor(b));
    const double hi = ::hypot(magnitud_mayor(a), magnitud_mayor(b));
    Intervalo r = crea(lo == 0 ? 0.0 : baja(lo, pasos), std::isinf(hi) ? hi : sube(hi, pasos),
                       menor(a.decoracion, b.decoracion), a.puede_nan || b.puede_nan);
    r.lo = r.lo < 0 ? 0.0 : r.lo;
    if (a.puede_nan || b.puede_nan) {
        r.hi = inf;  // hypot(inf, NaN) is inf
    }
    return r;
}

// atan2(y, x): over x > 0 continuous and monotone in each argument, so its
// extremes lie at the corners; elsewhere [-pi, pi], continuous away from
// the cut y = 0, x <= 0.
Intervalo arcotangente2_de(const FilaRutina &fila, const Intervalo &y, const Intervalo &x) {
    if (vacio(y) || vacio(x)) {
        return vacio_nan();
    }
    const bool puede_nan = y.puede_nan || x.puede_nan;
    const int deco = menor(y.decoracion, x.decoracion);
    if (x.lo > 0 && std::isfinite(x.hi) && std::isfinite(y.lo) && std::isfinite(y.hi)) {
        const double esquinas[4] = {::atan2(y.lo, x.lo), ::atan2(y.lo, x.hi), ::atan2(y.hi, x.lo),
                                    ::atan2(y.hi, x.hi)};
        double lo = esquinas[0];
        double hi = esquinas[0];
        for (const double v : esquinas) {
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        const int pasos = pasos_rango(fila.ulps);
        return crea(baja(lo, pasos), sube(hi, pasos), deco, puede_nan);
    }
    const bool lejos_del_corte = y.lo > 0 || y.hi < 0;
    return crea(fila.rango_lo, fila.rango_hi, lejos_del_corte ? deco : FUNCION_TRV, puede_nan);
}

// fmod(a, b): exact, with the sign of a and below |b| in magnitude; NaN
// where b may be 0 or a infinite. Continuous only between the multiples
// of b, which this does not look for.
Intervalo resto_de(const Intervalo &a, const Intervalo &b) {
    if (vacio(a) || vacio(b)) {
        return vacio_nan();
    }
    const double m = magnitud_mayor(b);
    const bool puede_nan =
        a.puede_nan || b.puede_nan || contiene(b, 0) || std::isinf(a.lo) || std::isinf(a.hi);
    const double lo = a.lo >= 0 ? 0.0 : (a.lo > -m ? a.lo : -m);
    const double hi = a.hi <= 0 ? 0.0 : (a.hi < m ? a.hi : m);
    const int deco =
        contiene(b, 0) ? FUNCION_TRV : menor(FUNCION_DEF, menor(a.decoracion, b.decoracion));
    return crea(lo, hi, deco, puede_nan);
}

// where(c, a, b): a where c > 0, b where c <= 0; across the switch, both,
// defined at best.
Intervalo donde_de(const Intervalo &c, const Intervalo &a, const Intervalo &b) {
    if (vacio(c)) {
        return vacio_nan();
    }
    const auto con_c = [&c](Intervalo r) {
        r.decoracion = menor(r.decoracion, c.decoracion);
        r.puede_nan = r.puede_nan || c.puede_nan;
        return r;
    };
    if (c.lo > 0) {
        return con_c(a);
    }
    if (c.hi <= 0) {
        return con_c(b);
    }
    if (vacio(a) && vacio(b)) {
        return vacio_nan();
    }
    if (vacio(a) || vacio(b)) {
        Intervalo r = con_c(vacio(a) ? b : a);
        r.decoracion = FUNCION_TRV;
        r.puede_nan = true;
        return r;
    }
    Intervalo r =
        crea(a.lo < b.lo ? a.lo : b.lo, a.hi > b.hi ? a.hi : b.hi,
             menor(FUNCION_DEF, menor(a.decoracion, b.decoracion)), a.puede_nan || b.puede_nan);
    return con_c(r);
}

}  // namespace

Intervalo aplica_varias(const FilaRutina *fila, const Intervalo *args, int k) {
    if (fila == nullptr || fila->aridad() != k) {
        return recta(true);  // a host's routine: nothing known
    }
    switch (fila->piezas) {
        case MINIMO_DE:
        case MAXIMO_DE:
            return minimo_maximo(fila->piezas == MINIMO_DE, args[0], args[1]);
        case HIPOTENUSA:
            return hipotenusa_de(*fila, args[0], args[1]);
        case ARCOTANGENTE2:
            return arcotangente2_de(*fila, args[0], args[1]);
        case RESTO:
            return resto_de(args[0], args[1]);
        case DONDE:
            return donde_de(args[0], args[1], args[2]);
        default:
            return recta(true);
    }
}

}  // namespace funcion_interno
