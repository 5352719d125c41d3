// The series' recurrences: each coefficient a sum of products, closed with
// a bound on its rounding.
#include "series.h"

namespace funcion_interno::serie {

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

bool finita(const Coeficiente *a, int n) {
    for (int k = 0; k <= n; ++k) {
        if (!std::isfinite(a[k].m) || !std::isfinite(a[k].r)) {
            return false;
        }
    }
    return true;
}

}  // namespace funcion_interno::serie
