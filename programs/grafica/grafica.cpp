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
#include <vector>

#include "cruces.h"
#include "datos.h"
#include "funcion.h"
#include "globales.h"
#include "muestreo.h"
#include "notables.h"
#include "opciones.h"
#include "peticion.h"
#include "revisa.h"
#include "svg.h"
#include "terminal.h"
#include "varias.h"

namespace {

// The tree of a sound expression, read with the names of --math and
// --define; nullptr, with the faults reported (after `cabecera`), for a
// faulty one. The hints
// for common mistakes follow the reports (and a sound text whose
// parentheses do not balance gets its warning).
arbol *arbol_sano(const char *texto, const funcion_nombres *nombres, const std::string &cabecera) {
    frente::Revision revision =
        revisa(texto, std::strlen(texto), frente::Pistas::con, nombres, "grafica --math");
    if (revision.lectura != frente::Lectura::leida) {
        // The options refuse a longer text; memory ran out: the run ends
        // as the module ends it.
        std::fflush(nullptr);
        std::exit(255);
    }
    if (revision.sano == nullptr) {
        std::fputs(cabecera.c_str(), stderr);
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

void escribe(std::FILE *salida, const dibujo::Grafico &g, const Destino &destino,
             const Opciones &o) {
    switch (destino.formato) {
        case Formato::datos:
            escribe_datos(salida, g);
            break;
        case Formato::gnuplot:
            escribe_gnuplot(salida, g);
            break;
        case Formato::terminal:
            escribe_terminal(salida, g, destino.pantalla);
            break;
        case Formato::svg:
            escribe_svg(salida, g, o.ancho, o.alto);
            break;
    }
}

// The trees of the expressions, or none when one is faulty (each faulty
// one's reports written, after a line that names it when there are
// several).
std::vector<arbol *> arboles_sanos(const Opciones &o) {
    std::vector<arbol *> arboles;
    bool fallo = false;
    for (std::size_t i = 0; i < o.expresiones.size(); ++i) {
        // The reports of a faulty one of several are told apart.
        const std::string cabecera =
            o.expresiones.size() > 1
                ? "grafica: EXPR " + std::to_string(i + 1) + ", " + o.expresiones[i] + ":\n"
                : "";
        arbol *f = arbol_sano(o.expresiones[i], o.nombres, cabecera);
        fallo = fallo || f == nullptr;
        arboles.push_back(f);
    }
    if (fallo) {
        for (arbol *f : arboles) {
            function_destroy(f);
        }
        arboles.clear();
    }
    return arboles;
}

// Whether all of the output reached its file; when it did not, standard
// error says which file and why.
bool cierra_salida(std::FILE *salida, const Opciones &o) {
    bool escrito = std::fflush(salida) == 0 && std::ferror(salida) == 0;
    int motivo = escrito ? 0 : errno;
    if (o.fichero != nullptr && std::fclose(salida) != 0 && escrito) {
        escrito = false;
        motivo = errno;
    }
    if (!escrito) {
        std::fprintf(stderr, "grafica: cannot write %s: %s\n",
                     o.fichero != nullptr ? o.fichero : "standard output", std::strerror(motivo));
    }
    return escrito;
}

}  // namespace

int main(int argc, char **argv) {
    const Opciones o = lee_opciones(argc, argv);
    std::vector<arbol *> arboles = arboles_sanos(o);
    if (arboles.empty()) {
        function_names_destroy(o.nombres);
        std::fflush(stderr);
        return 255;
    }
    const auto suelta = [&arboles, &o] {
        for (arbol *f : arboles) {
            function_destroy(f);
        }
        function_names_destroy(o.nombres);
    };
    std::FILE *salida = abre_salida(o);
    if (salida == nullptr) {
        suelta();
        return 1;
    }
    const Destino destino = elige_destino(o);
    const PeticionMuestreo p = peticion(o, destino);
    std::vector<dibujo::Curva> curvas = muestrea_varias({arboles.begin(), arboles.end()}, p);
    dibujo::Grafico g;
    for (std::size_t i = 0; i < curvas.size(); ++i) {
        if (o.puntos) {
            curvas[i].notables = notables_y_extremos(arboles[i], curvas[i].ventana);
            curvas[i].polos = polos_probados(arboles[i], curvas[i].ventana);
        }
        g.funciones.push_back({&curvas[i], o.expresiones[i]});
    }
    if (o.area) {
        // The area under the first function, as --area asks.
        curvas.front().area = dibujo::area_bajo(arboles.front(), o.area_desde, o.area_hasta);
    }
    if (o.puntos && g.varias()) {
        // The differences are read with the same names as the functions.
        g.cruces = cruces_de({arboles.begin(), arboles.end()}, o.nombres, g.ventana());
    }
    suelta();
    escribe(salida, g, destino, o);
    return cierra_salida(salida, o) ? 0 : 1;
}
