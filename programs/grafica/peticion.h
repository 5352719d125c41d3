// What grafica is to write, and the sampling request that it calls for:
// the interval and window of the options at the resolution of that output.
#ifndef FUNCION_PETICION_H
#define FUNCION_PETICION_H

#include "muestreo.h"
#include "opciones.h"
#include "terminal.h"

enum class Formato {
    svg,       // a picture of the options' size
    terminal,  // a text plot filling the terminal
    datos,     // the points, at a density of their own
    gnuplot,   // the points and their window as a gnuplot script
};

struct Destino {
    Formato formato;
    Resolucion resolucion;  // what the curve is sampled at
    Pantalla pantalla;      // the text plot's layout, for Formato::terminal
};

// The output the options ask for: the data with --data, the script with
// --gnuplot; else, without -o
// and with standard output a terminal, a text plot the size of the
// terminal; else a picture.
Destino elige_destino(const Opciones &o);

PeticionMuestreo peticion(const Opciones &o, const Destino &destino);

#endif
