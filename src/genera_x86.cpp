// The machine code generator. None yet: every program runs on the
// interpreter.
#include "funcion_interno.h"

namespace funcion_interno {

CodigoMaquina genera_codigo(const Programa& /*programa*/) { return {nullptr, nullptr, 0}; }

void libera_codigo(CodigoMaquina& /*codigo*/) {}

}  // namespace funcion_interno
