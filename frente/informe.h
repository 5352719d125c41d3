// The report of one fault in an expression, as consola prints it: three
// lines that echo the text with a caret under the offending character.
#ifndef FUNCION_INFORME_H
#define FUNCION_INFORME_H

#include <string>
#include <string_view>

// Appends three lines to `salida`: "Error:" and the message; "f(x)=" and the
// text; five blanks, one more per unit of `posicion`, and a caret, which
// so stands under the offending character of the echoed text.
void escribe_informe(std::string &salida, const char *mensaje, std::string_view texto,
                     int posicion);

#endif
