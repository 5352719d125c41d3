// The y window of a plot: the height of a value on a linear or a
// logarithmic axis, and the window that a curve's values call for.
#ifndef FUNCION_VENTANA_H
#define FUNCION_VENTANA_H

#include <vector>

// The plotted window: x from x0 to x1, y from y0 (bottom) to y1 (top), on
// a logarithmic y axis with log_y (then 0 < y0).
struct Ventana {
    double x0;
    double x1;
    double y0;
    double y1;
    bool log_y = false;
};

// The heights of a logarithmic axis that a window may reach: powers of ten
// that are finite doubles above 0.
constexpr double kMinDecada = -323;
constexpr double kMaxDecada = 308;
// The least height of a window on a logarithmic axis, in decades: below a
// few units in the last place of its ends' logarithms, these may coincide
// and leave the window no height at all.
constexpr double kMinAltoLog = 1e-9;

// A window [y0, y1] of a logarithmic axis (0 < y0 < y1) too thin for it,
// as a given one may be, widened about its middle, within the axis's
// decades, until its ends' heights lie kMinAltoLog apart (more among
// subnormal numbers, which are too coarse for that); left as it is
// otherwise.
void alto_log_minimo(double &y0, double &y1);

// The height of y on the y axis: y itself, or on a logarithmic axis its
// base-10 logarithm, NaN for y <= 0 (a break, like an undefined point).
double altura(double y, bool log_y);

// The y window, in heights, for the heights of the start (in order along x)
// and a few others: the bulk of the finite ones, padded, not blown up by a
// few huge values near poles. [-1, 1] when none is finite. `marcas` (as
// long as en_orden, or empty: all kPolar) says of each height whether it
// may lie next to a pole, where f is not proven bounded (a run of huge
// values that holds none of them is a finite peak or a steep end, and the
// window holds it whole), and whether it was found by a search rather than
// taken on the start's even grid (it shows in the window, but does not
// weigh in the bulk).
constexpr unsigned char kPolar = 1;
constexpr unsigned char kHallada = 2;
void ventana_y(const std::vector<double> &en_orden, const std::vector<unsigned char> &marcas,
               const std::vector<double> &otros, double &y0, double &y1);

#endif
