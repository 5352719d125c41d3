/*
 * Reports a fault and counts it: informa reads its opaque context as an Informe, passes that
 * reporter's stream and echoed text to escribe_informe, then increments faltas.
 */
#include "informe.h"

void escribe_informe(std::FILE *salida, const char *mensaje, const char *texto, int posicion) {
    std::fputs("Error:", salida);
    std::fputs(mensaje, salida);
    std::fputs("\nf(x)=", salida);
    std::fputs(texto, salida);
    std::fputs("\n     ", salida);
    for (int i = 0; i < posicion; ++i) {
        std::fputc(' ', salida);
    }
    std::fputs("^\n", salida);
}

void informa(void *informe, const char *mensaje, int posicion) {
    auto &destino = *static_cast<Informe *>(informe);
    escribe_informe(destino.salida, mensaje, destino.texto, posicion);
    ++destino.faltas;
}
