// The module's token reader, open to the module's own tests. Programs use
// funcion.h only.
#ifndef FUNCION_INTERNO_H
#define FUNCION_INTERNO_H

#include <cstdint>

#include "funcion.h"

namespace funcion_interno {

// Reads the next token. A non-null `texto` starts a new text (longer than
// FUNCION_MAX_TEXTO: the process ends with status 255); null continues with
// the last one. Writes `tipo` and only the variables the token concerns.
void parsea(const char *texto, int32_t &tipo, double &valor, char &variable, char &operador,
            funcion_rutina &rutina);

// The reader's position: offset of the next character to read.
int cursor_del_lector();

}  // namespace funcion_interno

#endif
