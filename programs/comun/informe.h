// The report of one fault in an expression, as the programs print it.
#ifndef FUNCION_INFORME_H
#define FUNCION_INFORME_H

#include <cstdio>

// Writes three lines to `salida`: "Error:" and the message; "f(x)=" and the
// text; five blanks, one more per unit of `posicion`, and a caret, which
// so stands under the offending character of the echoed text.
void escribe_informe(std::FILE *salida, const char *mensaje, const char *texto, int posicion);

// What the programs' reporter needs: where it writes, the text it echoes,
// and how many faults it has written so far.
struct Informe {
    std::FILE *salida;
    const char *texto;
    int faltas;
};

// The reporter for function_syntax_check_with, whose context is an Informe:
// writes each fault's report and counts it.
void informa(void *informe, const char *mensaje, int posicion);

#endif
