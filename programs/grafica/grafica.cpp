// grafica: plots a function of x. Reads the options and the expression
// from its arguments, reports the expression's faults as consola does (on
// standard error, with the hints for common mistakes; status 255), samples the curve at the
// resolution of the output, and writes it: an SVG picture, a text plot for a terminal, or the
// points as data.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datos.h"
#include "funcion.h"
#include "muestreo.h"
#include "notables.h"
#include "opciones.h"
#include "peticion.h"
#include "revisa.h"
#include "svg.h"
#include "terminal.h"

namespace {

// The tree of a sound expression, read with the names of --math and
// --define; nullptr, with the faults reported, for a faulty one. The hints
// for common mistakes follow the reports (and a sound text whose
// parentheses do not balance gets its warning).
arbol *arbol_sano(const char *texto, const funcion_nombres *nombres) {
    frente::Revision revision =
        revisa(texto, std::strlen(texto), frente::Pistas::con, nombres, "grafica --math");
    if (revision.lectura != frente::Lectura::leida) {
        // The options refuse a longer text; memory ran out: the run ends
        // as the module ends it.
        std::fflush(nullptr);
        std::exit(255);
    }
    std::fputs(revision.informe.c_str(), stderr);
    for (const std::string &pista : revision.pistas) {
        std::fprintf(stderr, "%s\n", pista.c_str());
    }
    return revision.suelta();
}

// The output file, or standard output; nullptr, with the reason told, when
// the file cannot be written.
std::FILE *abre_salida(const Opciones &o) {
    if (o.fichero == nullptr) {
        return stdout;
    }
    std::FILE *salida = std::fopen(o.fichero, "w");
    if (salida == nullptr) {
        std::fprintf(stderr, "grafica: cannot write %s: %s\n", o.fichero, std::strerror(errno));
    }
    return salida;
}

void escribe(std::FILE *salida, const dibujo::Curva &curva, const Destino &destino,
             const Opciones &o) {
    switch (destino.formato) {
        case Formato::datos:
            escribe_datos(salida, curva);
            break;
        case Formato::gnuplot:
            escribe_gnuplot(salida, curva, o.expresion);
            break;
        case Formato::terminal:
            escribe_terminal(salida, curva, o.expresion, destino.pantalla);
            break;
        case Formato::svg:
            escribe_svg(salida, curva, o.expresion, o.ancho, o.alto);
            break;
    }
}

// Whether all of the output reached its file.
bool cierra_salida(std::FILE *salida, const Opciones &o) {
    const bool escrito = std::fflush(salida) == 0 && std::ferror(salida) == 0;
    const bool cerrado = o.fichero == nullptr || std::fclose(salida) == 0;
    return escrito && cerrado;
}

}  // namespace

int main(int argc, char **argv) {
    const Opciones o = lee_opciones(argc, argv);
    arbol *f = arbol_sano(o.expresion, o.nombres);
    // The tree keeps nothing of the table.
    function_names_destroy(o.nombres);
    if (f == nullptr) {
        std::fflush(stderr);
        return 255;
    }
    std::FILE *salida = abre_salida(o);
    if (salida == nullptr) {
        function_destroy(f);
        return 1;
    }
    const Destino destino = elige_destino(o);
    dibujo::Curva curva = muestrea(f, peticion(o, destino));
    if (o.puntos) {
        curva.notables = puntos_notables(f, curva.ventana);
    }
    if (o.area) {
        curva.area = dibujo::area_bajo(f, o.area_desde, o.area_hasta);
    }
    function_destroy(f);
    escribe(salida, curva, destino, o);
    return cierra_salida(salida, o) ? 0 : 1;
}
