// Taylor coefficients of a tree by automatic differentiation, each an
// enclosure: about a point, they bound the real function's coefficients
// there; over an interval, every coefficient's values at all of its points
// at once, which bounds the remainder of a Taylor polynomial. The integral
// (integral.cpp) is their one user.
#ifndef FUNCION_TAYLOR_H
#define FUNCION_TAYLOR_H

#include <vector>

#include "funcion.h"
#include "rutinas.h"
#include "series.h"

namespace funcion_interno {

// The Taylor coefficients of one tree, with the room its walk needs: one
// per thread and call; it allocates as the walk goes down (std::bad_alloc
// where memory runs out) and keeps that room for the next walk.
class Taylor {
  public:
    explicit Taylor(const arbol *f) : f_(f) {}

    // The coefficients 0..grado (grado <= kGradoMaximo) of f about [lo, hi]
    // into salida: salida[k] holds f^(k)(t) / k! for every real t in
    // [lo, hi] (lo == hi: a point). False where f is not proven analytic
    // over [lo, hi] by this walk: a routine or operation at or across a
    // point where it is not smooth (abs at 0, a step, a pole, a domain's
    // end), a host's routine or variable, a coefficient not finite.
    bool coeficientes(double lo, double hi, int grado, Coeficiente *salida);

  private:
    int serie(const arbol *nodo, int profundidad);
    int binaria(char operador, int l, int d);
    int potencia(int l, int d);
    int rutina(const arbol *nodo, int a);
    int varias(const arbol *nodo, int profundidad);

    int nueva();
    Coeficiente *en(int ranura) { return &memoria_[static_cast<std::size_t>(ranura)]; }
    bool constante(int ranura) const {
        return constantes_[static_cast<std::size_t>(ranura / paso_)] != 0;
    }
    void marca(int ranura, bool c) {
        constantes_[static_cast<std::size_t>(ranura / paso_)] = c ? 1 : 0;
    }
    void libera(int desde) { usado_ = desde + paso_; }

    const arbol *f_;
    std::vector<Coeficiente> memoria_;
    std::vector<unsigned char> constantes_;
    int usado_ = 0;
    int paso_ = 0;
    int n_ = 0;
    double lo_ = 0;
    double hi_ = 0;
};

// The enclosure of f by its Taylor model over [lo, hi] (lo < hi, finite):
// the coefficients at the middle c to degree n - 1 (2 <= n <= kGradoMaximo)
// and the degree n over [lo, hi] (modelo.cpp). [lo, hi] bounds the real
// function alone, not the C library's values; `pendiente` and `curva` are
// the midpoints of f'(c) and f''(c)/2, for a caller that looks for where f
// is least. False where the walk refuses [lo, hi] (f not proven smooth).
// `trabajo` holds 2 * (kGradoMaximo + 1) coefficients.
struct ModeloTaylor {
    double lo;
    double hi;
    double c;
    double pendiente;
    double curva;
    // f' over [lo, hi]: where it keeps its sign, f is monotone.
    double pendiente_lo;
    double pendiente_hi;
    // f''/2 over [lo, hi]: where it keeps its sign, f is convex or concave.
    double curva_lo;
    double curva_hi;
    // The remainder's part of the width: the degree-n coefficient's
    // magnitude times the stretch's half width to the n.
    double resto;
};
bool modelo_taylor(Taylor &t, double lo, double hi, int n, Coeficiente *trabajo,
                   ModeloTaylor &modelo);

// The degrees of the models that modelo_adaptado takes: the parabola and
// a cubic remainder, which is what a smooth extremum needs; and a higher
// one, whose remainder falls much faster with the width.
constexpr int kGradoBajo = 3;
constexpr int kGradoAlto = 12;

// modelo_taylor of degree kGradoBajo, or kGradoAlto where the first is
// wider than `bastante` and its remainder makes most of the width (a flat
// f such as sin(x)^2+cos(x)^2, or terms that cancel as in
// tanh(x)*sinh(x)-cosh(x)): then its slope and curvature are tight too.
bool modelo_adaptado(Taylor &t, double lo, double hi, double bastante, Coeficiente *trabajo,
                     ModeloTaylor &modelo);

// A lower bound of signo * f over [lo, hi] where signo * f is convex there
// (the caller has proven it): f's tangent at a point near where f' vanishes,
// reached by Newton's steps from v in [lo, hi], which `donde` returns. The
// real function alone, as the model. False where the walk refuses.
bool tangente_convexa(Taylor &t, double lo, double hi, int signo, double v, Coeficiente *trabajo,
                      double &cota, double &donde);

// The value of a routine of the table over u_0's enclosure, when the real
// routine is defined and continuous there with finite values
// (taylor_rutinas.cpp).
bool valor_rutina(const FilaRutina *fila, Coeficiente u0, Coeficiente &v);

}  // namespace funcion_interno

#endif
