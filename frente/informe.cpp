// Writes the report of one fault; what the report holds is consola's
// dialogue, and every door shows it through here.
#include "informe.h"

void escribe_informe(std::string &salida, const char *mensaje, std::string_view texto,
                     int posicion) {
    salida += "Error:";
    salida += mensaje;
    salida += "\nf(x)=";
    salida += texto;
    salida += "\n     ";
    salida.append(static_cast<std::size_t>(posicion > 0 ? posicion : 0), ' ');
    salida += "^\n";
}
