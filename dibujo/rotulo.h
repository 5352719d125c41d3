// The texts of a picture and their estimated boxes, by which every label
// (the axes', the legend's, the points of interest's) is laid out so that
// none overlaps another.
#ifndef FUNCION_ROTULO_H
#define FUNCION_ROTULO_H

#include <string>

#include "ejes.h"

// The labels' font size, in pixels.
constexpr double kTamanoLetra = 12;

namespace dibujo {

enum class Ancla { inicio, medio, fin };

// A box in the picture's pixels, y growing downwards.
struct Caja {
    double izquierda;
    double derecha;
    double arriba;
    double abajo;

    bool solapa(const Caja &o) const {
        return izquierda < o.derecha && o.izquierda < derecha && arriba < o.abajo &&
               o.arriba < abajo;
    }
    bool dentro_de(const Caja &o) const {
        return izquierda >= o.izquierda && derecha <= o.derecha && arriba >= o.arriba &&
               abajo <= o.abajo;
    }
};

// A text of the picture: its baseline at (x, y), anchored there at its
// start, middle or end, `tamano` pixels high, and its estimated box. With
// `potencias`, each "^" followed by an exponent is written as that
// exponent raised (a tick label "10^3", a note "…×10^6").
struct Rotulo {
    std::string texto;  // UTF-8, not yet escaped
    double x;
    double y;
    Ancla ancla;
    double tamano;
    Caja caja;
    bool potencias = false;
};

// The part of the font size above the baseline and below it.
constexpr double kAscenso = 0.76;
constexpr double kDescenso = 0.24;
// A raised exponent's size, relative to the text's.
constexpr double kTamanoExponente = 0.75;

// Where an exponent begins in `texto` after position i: a "^" followed by
// a digit, or by "-" and a digit.
inline bool es_exponente(const std::string &texto, std::size_t i) {
    const auto cifra = [&](std::size_t k) {
        return k < texto.size() && texto[k] >= '0' && texto[k] <= '9';
    };
    return texto[i] == '^' &&
           (cifra(i + 1) || (i + 1 < texto.size() && texto[i + 1] == '-' && cifra(i + 2)));
}

// The estimated width of a text whose exponents are raised: each
// exponent at kTamanoExponente of the size, its "^" not shown.
inline double ancho_con_potencias(const std::string &texto, double tamano) {
    double ancho = 0;
    std::size_t desde = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (!es_exponente(texto, i)) {
            continue;
        }
        ancho += ancho_texto(texto.substr(desde, i - desde), tamano);
        std::size_t fin = i + 2;
        while (fin < texto.size() && texto[fin] >= '0' && texto[fin] <= '9') {
            ++fin;
        }
        ancho += ancho_texto(texto.substr(i + 1, fin - i - 1), tamano * kTamanoExponente);
        desde = fin;
        i = fin - 1;
    }
    return ancho + ancho_texto(texto.substr(desde), tamano);
}

// A text placed at (x, y), its baseline, with its estimated box.
inline Rotulo rotulo(const std::string &texto, double x, double y, Ancla ancla, double tamano,
                     bool potencias = false) {
    Rotulo r{texto, x, y, ancla, tamano, {}, potencias};
    const double w = potencias ? ancho_con_potencias(texto, tamano) : ancho_texto(texto, tamano);
    const double izquierda = ancla == Ancla::inicio ? x : ancla == Ancla::medio ? x - w / 2 : x - w;
    // A raised exponent reaches above the text's own height.
    const double arriba = potencias && texto.find('^') != std::string::npos ? 1.0 : kAscenso;
    r.caja = {izquierda, izquierda + w, y - arriba * tamano, y + kDescenso * tamano};
    return r;
}

}  // namespace dibujo

#endif
