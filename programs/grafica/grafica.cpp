// grafica: plots a function of x. Reads the expression from its arguments,
// reports its faults as consola does (on standard error, status 255), and
// writes an SVG picture, a text plot for a terminal, or the sampled points
// as data. All of the program's input and output is here.
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "funcion.h"
#include "informe.h"
#include "muestreo.h"
#include "svg.h"
#include "terminal.h"

#ifndef FUNCION_VERSION
#define FUNCION_VERSION "unknown"
#endif

namespace {

const char *const kUso =
    "usage: grafica [--from A] [--to B] [--ymin C --ymax D] [--data] [-o FILE] [--size WxH] EXPR\n";

const char *const kAyuda =
    "Plots f(x) for the expression EXPR (the language of consola: x, numbers,\n"
    "+ - * / ^, parentheses, sqrt abs log log10 exp sin cos tan sinh cosh tanh).\n"
    "\n"
    "  --from A, --to B     the interval of x (default -10 to 10)\n"
    "  --ymin C --ymax D    the interval of y (default: chosen from the values)\n"
    "  --data               write the sampled points instead of a picture:\n"
    "                       '# view X0 X1 Y0 Y1', then 'x y' lines, an empty line\n"
    "                       between pieces\n"
    "  -o FILE              write to FILE (an SVG picture, or the data)\n"
    "  --size WxH           picture size in pixels (default 800x500)\n"
    "  --help, --version\n"
    "\n"
    "Without -o: a text plot when standard output is a terminal, an SVG\n"
    "picture otherwise. Exit status: 0 plotted; 255 a fault in EXPR (reported\n"
    "on standard error); 2 bad usage; 1 the output could not be written.\n";

struct Opciones {
    double desde = -10;
    double hasta = 10;
    bool con_ymin = false;
    bool con_ymax = false;
    double ymin = 0;
    double ymax = 0;
    bool datos = false;
    const char *fichero = nullptr;
    int ancho = 800;
    int alto = 500;
    const char *expresion = nullptr;
};

// Bad usage: one line that names the problem, status 2.
[[noreturn]] void mal_uso(const std::string &problema) {
    std::fprintf(stderr, "grafica: %s (grafica --help tells the usage)\n", problema.c_str());
    std::exit(2);
}

double numero(const char *opcion, const char *texto) {
    char *fin = nullptr;
    errno = 0;
    const double v = std::strtod(texto, &fin);
    if (fin == texto || *fin != '\0' || !std::isfinite(v)) {
        mal_uso(std::string(opcion) + " takes a finite number, not '" + texto + "'");
    }
    return v;
}

void tamano(const char *texto, int &ancho, int &alto) {
    int w = 0;
    int h = 0;
    char resto = 0;
    if (std::sscanf(texto, "%dx%d%c", &w, &h, &resto) != 2 || w < 200 || h < 150 || w > 20000 ||
        h > 20000) {
        mal_uso(std::string("--size takes WxH, 200x150 to 20000x20000, not '") + texto + "'");
    }
    ancho = w;
    alto = h;
}

// Options begin with "--" (a value after a blank or "="), and "-o" and "-h"
// are options too. Any other argument is the expression, so "-x" and
// "-x^2" need no quoting beyond the shell's; "--" ends the options.
Opciones lee_opciones(int argc, char **argv) {
    Opciones o;
    bool solo_expresion = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string valor;
        bool con_igual = false;
        const bool larga = !solo_expresion && arg.size() > 2 && arg.compare(0, 2, "--") == 0;
        if (larga && arg.find('=') != std::string::npos) {
            valor = arg.substr(arg.find('=') + 1);
            arg.erase(arg.find('='));
            con_igual = true;
        }
        const auto argumento = [&]() -> std::string {
            if (con_igual) {
                return valor;
            }
            if (i + 1 >= argc) {
                mal_uso(arg + " needs a value");
            }
            return argv[++i];
        };
        if (!solo_expresion && arg == "--") {
            solo_expresion = true;
        } else if (!solo_expresion && (arg == "--help" || arg == "-h")) {
            std::fputs(kUso, stdout);
            std::fputs(kAyuda, stdout);
            std::exit(std::fflush(stdout) == 0 ? 0 : 1);
        } else if (larga && arg == "--version") {
            std::printf("grafica (funcion) %s\n", FUNCION_VERSION);
            std::exit(std::fflush(stdout) == 0 ? 0 : 1);
        } else if (larga && arg == "--from") {
            o.desde = numero("--from", argumento().c_str());
        } else if (larga && arg == "--to") {
            o.hasta = numero("--to", argumento().c_str());
        } else if (larga && arg == "--ymin") {
            o.ymin = numero("--ymin", argumento().c_str());
            o.con_ymin = true;
        } else if (larga && arg == "--ymax") {
            o.ymax = numero("--ymax", argumento().c_str());
            o.con_ymax = true;
        } else if (larga && arg == "--data" && !con_igual) {
            o.datos = true;
        } else if (larga && arg == "--size") {
            tamano(argumento().c_str(), o.ancho, o.alto);
        } else if (!solo_expresion && (arg == "-o" || (larga && arg == "--output"))) {
            if (!con_igual && i + 1 >= argc) {
                mal_uso(arg + " needs a file name");
            }
            o.fichero = con_igual ? argv[i] + std::strlen("--output=") : argv[++i];
        } else if (larga) {
            mal_uso("unknown option '" + std::string(argv[i]) + "'");
        } else if (o.expresion != nullptr) {
            mal_uso(std::string("one expression only, but also '") + argv[i] + "'");
        } else {
            o.expresion = argv[i];
        }
    }
    if (o.expresion == nullptr) {
        mal_uso("no expression given");
    }
    if (!(o.desde < o.hasta)) {
        mal_uso("the interval is empty: --from must be below --to");
    }
    if (!std::isfinite(o.hasta - o.desde)) {
        mal_uso("the interval is too wide: --to minus --from is beyond the largest double");
    }
    if (o.con_ymin != o.con_ymax) {
        mal_uso("--ymin and --ymax go together");
    }
    if (o.con_ymin && !(o.ymin < o.ymax)) {
        mal_uso("--ymin must be below --ymax");
    }
    if (o.con_ymin && !std::isfinite(o.ymax - o.ymin)) {
        mal_uso("the window is too tall: --ymax minus --ymin is beyond the largest double");
    }
    if (std::strlen(o.expresion) > FUNCION_MAX_TEXTO) {
        mal_uso("the expression is longer than 1023 bytes");
    }
    return o;
}

// The expression's text, for the reporter.
const char *texto_expresion = nullptr;
int faltas = 0;

void reporta(const char *mensaje, int posicion) {
    escribe_informe(stderr, mensaje, texto_expresion, posicion);
    ++faltas;
}

// The terminal's size in characters, one line short for the prompt after.
bool tamano_terminal(int &columnas, int &filas) {
    winsize tam{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &tam) == 0 && tam.ws_col > 0 && tam.ws_row > 0) {
        columnas = tam.ws_col;
        filas = tam.ws_row - 1;
        return true;
    }
    columnas = 80;
    filas = 23;
    return false;
}

void escribe_datos(std::FILE *salida, const Curva &curva) {
    const Ventana &v = curva.ventana;
    std::fprintf(salida, "# view %.17g %.17g %.17g %.17g\n", v.x0, v.x1, v.y0, v.y1);
    for (std::size_t t = 0; t < curva.trozos.size(); ++t) {
        if (t > 0) {
            std::fputs("\n", salida);
        }
        for (const Punto &p : curva.trozos[t]) {
            std::fprintf(salida, "%.17g %.17g\n", p.x, p.y);
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    const Opciones o = lee_opciones(argc, argv);
    texto_expresion = o.expresion;
    arbol *f = function_create(o.expresion);
    function_syntax_check(f, reporta);
    if (faltas > 0) {
        function_destroy(f);
        std::fflush(stderr);
        return 255;
    }

    PeticionMuestreo peticion{};
    peticion.desde = o.desde;
    peticion.hasta = o.hasta;
    peticion.y_fija = o.con_ymin;
    peticion.ymin = o.ymin;
    peticion.ymax = o.ymax;
    peticion.ancho = o.ancho - kSvgIzquierda - kSvgDerecha;
    peticion.alto = o.alto - kSvgArriba - kSvgAbajo;

    std::FILE *salida = stdout;
    if (o.fichero != nullptr) {
        salida = std::fopen(o.fichero, "w");
        if (salida == nullptr) {
            std::fprintf(stderr, "grafica: cannot write %s: %s\n", o.fichero, std::strerror(errno));
            function_destroy(f);
            return 1;
        }
    }
    if (o.datos) {
        escribe_datos(salida, muestrea(f, peticion));
    } else if (o.fichero == nullptr && isatty(STDOUT_FILENO) != 0) {
        int columnas = 0;
        int filas = 0;
        tamano_terminal(columnas, filas);
        escribe_terminal(salida, f, peticion, o.expresion, columnas, filas);
    } else {
        escribe_svg(salida, muestrea(f, peticion), o.expresion, o.ancho, o.alto);
    }
    function_destroy(f);
    const bool escrito = std::fflush(salida) == 0 && std::ferror(salida) == 0;
    if (o.fichero != nullptr && std::fclose(salida) != 0) {
        return 1;
    }
    return escrito ? 0 : 1;
}
