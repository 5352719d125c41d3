// Axis ticks for grafica's pictures: round values (1, 2 or 5 times a power
// of ten, or powers of ten on a logarithmic axis), their labels in one
// number format per axis, and the estimated width of a text.
#ifndef FUNCION_EJES_H
#define FUNCION_EJES_H

#include <limits>
#include <string>
#include <utility>
#include <vector>

// The round step (1, 2 or 5 times a power of ten) nearest (hasta - desde)
// / objetivo.
double paso_redondo(double desde, double hasta, int objetivo);

// About `objetivo` round values from desde to hasta (desde < hasta), in
// increasing order, and in `paso` the distance between two of them.
std::vector<double> marcas(double desde, double hasta, int objetivo, double &paso);

// The ticks of one axis and their labels, all in one format: a common
// offset or power of ten, when the digits would not fit, is left out of the
// labels and told once in the note ("1000 + …", "…×10^6",
// "1000 + …×10^-4").
struct Eje {
    std::vector<double> valores;
    std::vector<std::string> textos;
    std::string nota;
    bool exacto = true;  // each label is its tick's value to a thousandth of the step
};

// The axis of about `objetivo` ticks from desde to hasta; on a logarithmic
// axis (0 < desde) the ticks are 1, 2 and 5 times powers of ten, or powers
// of ten alone, or every few of them, as the range calls for.
Eje eje(double desde, double hasta, bool log, int objetivo);

// The axis with the most ticks (two at least), up to about max_marcas,
// whose labels are exact and `cabe` accepts; else the sparsest that `cabe`
// accepts. `cabe` is called last with the axis returned. On a linear axis
// the round step alone makes the axis, and most counts share one: each
// step is tried once, so that a picture 20000 px wide lays out a few axes
// rather than hundreds.
template <typename Cabe>
Eje elige_eje(double desde, double hasta, bool log, int max_marcas, Cabe cabe) {
    Eje reserva;  // the sparsest with a tick that fits, exact or not
    bool hay_reserva = false;
    double paso_anterior = std::numeric_limits<double>::quiet_NaN();
    for (int objetivo = max_marcas > 2 ? max_marcas : 2; objetivo >= 1; --objetivo) {
        if (!log) {
            const double paso = paso_redondo(desde, hasta, objetivo);
            if (paso == paso_anterior) {
                continue;  // the axis just tried
            }
            paso_anterior = paso;
        }
        Eje e = eje(desde, hasta, log, objetivo);
        const bool cabe_e = !e.valores.empty() && cabe(e);
        if (cabe_e && e.exacto && e.valores.size() >= 2) {
            return e;
        }
        if (cabe_e || !hay_reserva) {
            hay_reserva = hay_reserva || cabe_e;
            reserva = std::move(e);
        }
    }
    cabe(reserva);  // the caller's layout is of the axis returned
    return reserva;
}

// The estimated advance width, in pixels, of UTF-8 text in the sans-serif
// font at `tamano` pixels: at least what common sans-serif fonts take.
double ancho_texto(const std::string &texto, double tamano);

// The text cut to `ancho` pixels at `tamano`, its end replaced by "…"
// when it is cut (never inside a UTF-8 sequence).
std::string acorta(const std::string &texto, double tamano, double ancho);

#endif
