// The report of one fault in an expression, as the programs print it.
#ifndef FUNCION_INFORME_H
#define FUNCION_INFORME_H

#include <cstdio>

// Writes three lines to `salida`: "Error:" and the message; "f(x)=" and the
// text; five blanks, one more per unit of `posicion`, and a caret, which
// so stands under the offending character of the echoed text.
void escribe_informe(std::FILE *salida, const char *mensaje, const char *texto, int posicion);

#endif
