// grafica's command line: the options read and checked, or the program
// ends there (the help, the version, or bad usage with status 2).
#ifndef FUNCION_OPCIONES_H
#define FUNCION_OPCIONES_H

#include <string>
#include <utility>
#include <vector>

#include "funcion.h"
#include "medidas.h"

struct Opciones {
    double desde = -10;
    double hasta = 10;
    bool con_ymin = false;
    bool con_ymax = false;
    double ymin = 0;
    double ymax = 0;
    bool log_y = false;
    bool datos = false;
    bool gnuplot = false;
    bool puntos = false;            // --points: the roots, maxima and minima
    const char *fichero = nullptr;  // nullptr: standard output
    int ancho = kSvgAnchoPorDefecto;
    int alto = kSvgAltoPorDefecto;
    const char *expresion = nullptr;        // the first EXPR
    std::vector<const char *> expresiones;  // every EXPR, in order (one to kMaxFunciones)
    bool matematicas = false;               // --math
    std::vector<std::pair<std::string, double>> constantes;  // --define, in order
    // The names of --math and --define, for reading EXPR; null without
    // either. Made and checked with the options; main releases it.
    funcion_nombres *nombres = nullptr;
};

// Options begin with "--" (a value after a blank or "="), and "-o" and "-h"
// are options too. Any other argument is the expression, so "-x" and
// "-x^2" need no quoting beyond the shell's; "--" ends the options.
Opciones lee_opciones(int argc, char **argv);

#endif
