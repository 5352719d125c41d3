// Turns grafica's options into where the plot goes (its format and size)
// and the request that the sampler takes.
#include "peticion.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "datos.h"

namespace {

// The terminal's size in characters, one line short for the prompt after;
// 80 x 23 when it cannot be told.
void tamano_terminal(int &columnas, int &filas) {
    winsize tam{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &tam) == 0 && tam.ws_col > 0 && tam.ws_row > 0) {
        columnas = tam.ws_col;
        filas = tam.ws_row - 1;
        return;
    }
    columnas = 80;
    filas = 23;
}

}  // namespace

Destino elige_destino(const Opciones &o) {
    Destino d{};
    if (o.datos || o.gnuplot) {
        d.formato = o.datos ? Formato::datos : Formato::gnuplot;
        d.resolucion = kResolucionDatos;
    } else if (o.fichero == nullptr && isatty(STDOUT_FILENO) != 0) {
        int columnas = 0;
        int filas = 0;
        tamano_terminal(columnas, filas);
        d.formato = Formato::terminal;
        d.pantalla = pantalla_terminal(columnas, filas);
        d.resolucion = d.pantalla.puntos();
    } else {
        d.formato = Formato::svg;
        d.resolucion = resolucion_svg(o.ancho, o.alto);
    }
    return d;
}

PeticionMuestreo peticion(const Opciones &o, const Destino &destino) {
    PeticionMuestreo p{};
    p.desde = o.desde;
    p.hasta = o.hasta;
    p.resolucion = destino.resolucion;
    p.y_fija = o.con_ymin;
    p.ymin = o.ymin;
    p.ymax = o.ymax;
    p.log_y = o.log_y;
    return p;
}
