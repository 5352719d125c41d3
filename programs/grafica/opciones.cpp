// Reads grafica's command line into its options, checking each value; the
// help, the version and bad usage end the run here.
#include "opciones.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "funcion.h"
#include "grafico.h"
#include "medidas.h"

#ifndef FUNCION_VERSION
// Used in the --version reply when the build gives no version of its own.
#define FUNCION_VERSION "unknown"
#endif

namespace {

// Printed before kAyuda by --help. Bad usage prints only one line and refers the user to --help
// instead.
const char *const kUso =
    "usage: grafica [--from A] [--to B] [--ymin C --ymax D] [--log-y] [--data | --gnuplot]\n"
    "               [--points] [--area A B] [-o FILE] [--size WxH] [--math]\n"
    "               [--define NAME=VALUE]... EXPR [EXPR]...\n";

const char *const kAyuda =
    "Plots f(x) for the expression EXPR (the language of consola: x, numbers,\n"
    "+ - * / ^, parentheses, sqrt abs log log10 exp sin cos tan sinh cosh tanh).\n"
    "Up to 8 EXPRs are plotted in one window, each in its colour, with a legend;\n"
    "every option applies to all of them.\n"
    "\n"
    "  --from A, --to B     the interval of x (default -10 to 10)\n"
    "  --ymin C --ymax D    the interval of y (default: chosen from the values)\n"
    "  --log-y              a logarithmic y axis; y <= 0 is a break in the curve\n"
    "  --data               write the sampled points instead of a picture:\n"
    "                       '# view X0 X1 Y0 Y1' (' log-y' after it on such an\n"
    "                       axis), '# hole X Y' and '# point X Y' lines for open\n"
    "                       circles and lone dots, '# band X0 X1 Y0 Y1' lines\n"
    "                       for boxes where f lies somewhere inside, then 'x y'\n"
    "                       lines, an empty line between pieces; of several\n"
    "                       EXPRs, a block for each headed '# function N EXPR',\n"
    "                       two empty lines between blocks\n"
    "  --gnuplot            write a gnuplot script that plots the same points in\n"
    "                       the same window: grafica --gnuplot EXPR | gnuplot -p\n"
    "  --points             mark the proven roots, maxima and minima in the window,\n"
    "                       its greatest and least values, and the proven poles\n"
    "                       ('# root X', '# max X Y', '# min X Y',\n"
    "                       '# greatest X Y', '# least X Y', '# pole X' in the\n"
    "                       data); of several EXPRs, also where two cross\n"
    "                       ('# cross X Y N M' for EXPRs N, M)\n"
    "  --area A B           shade the area between the curve and the x axis over\n"
    "                       [A, B] and write its integral, proven to ten digits\n"
    "                       ('# area A B LO HI' in the data; 'not proven' where\n"
    "                       f is undefined or unbounded there); of several\n"
    "                       EXPRs, the first one's\n"
    "  -o FILE              write to FILE (an SVG picture, the data or the script)\n"
    "  --size WxH           picture size in pixels (default 800x500)\n"
    "  --math               more names in EXPR: asin acos atan asinh acosh atanh\n"
    "                       cbrt floor ceil round trunc erf erfc log2 exp2 expm1\n"
    "                       log1p, min max atan2 hypot fmod (max(x,0)),\n"
    "                       where(c,a,b) (a where c > 0, else b), pi and e\n"
    "  --define NAME=VALUE  the constant NAME in EXPR (repeatable): a letter, then\n"
    "                       letters, digits or _, neither x nor a name of EXPR's\n"
    "                       language or of --math\n"
    "  --help, --version\n"
    "\n"
    "Without -o: a text plot when standard output is a terminal, an SVG\n"
    "picture otherwise. Exit status: 0 plotted; 255 a fault in EXPR (reported\n"
    "on standard error); 2 bad usage; 1 the output could not be written.\n";

// Bad usage: one line that names the problem, status 2.
[[noreturn]] void mal_uso(const std::string &problema) {
    std::fprintf(stderr, "grafica: %s (grafica --help tells the usage)\n", problema.c_str());
    std::exit(2);
}

// The help or the version: printed, and the program ends.
[[noreturn]] void responde(const std::string &texto) {
    std::fputs(texto.c_str(), stdout);
    // Stdout is buffered, so a failed write may only show at the flush. Testing both the flush and
    // the stream's error flag catches a failure from either. Status 1 matches "the output could
    // not be written" in the help.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "grafica: cannot write standard output: %s\n", std::strerror(errno));
        std::exit(1);
    }
    std::exit(0);
}

// The whole text must be one number: "" and "3x" leave `fin` short of the end, and "inf", "nan" or
// an overflowing "1e400" (HUGE_VAL) fail isfinite. `opcion` only names the option in the message.
double numero(const char *opcion, const std::string &texto) {
    char *fin = nullptr;
    errno = 0;
    const double v = std::strtod(texto.c_str(), &fin);
    if (fin == texto.c_str() || *fin != '\0' || !std::isfinite(v)) {
        mal_uso(std::string(opcion) + " takes a finite number, not '" + texto + "'");
    }
    return v;
}

// One side of WxH at p, a decimal integer (after blanks and a sign, as
// strtol reads it); p is left after it.
bool lado(const char *&p, long &valor) {
    char *fin = nullptr;
    errno = 0;
    // strtol skips leading blanks and takes a sign, so "-5" is read here and left for
    // tamano_valido to refuse. Overflow is caught through ERANGE.
    valor = std::strtol(p, &fin, 10);
    // `p` moves to where strtol stopped even on failure. The caller's short-circuit then reads no
    // further.
    const bool bien = fin != p && errno != ERANGE;
    p = fin;
    return bien;
}

// WxH, within the sizes the plot engine takes (tamano_valido).
void tamano(const std::string &texto, int &ancho, int &alto) {
    const char *p = texto.c_str();
    long w = 0;
    long h = 0;
    // The chain runs left to right and stops at the first failure. For "800x500", lado reads 800
    // and stops at 'x', `*p++` consumes the 'x', and lado reads 500 and ends at '\0'. "800X500" or
    // "800x500px" fail.
    const bool bien = lado(p, w) && *p++ == 'x' && lado(p, h) && *p == '\0' && tamano_valido(w, h);
    if (!bien) {
        mal_uso("--size takes WxH, 200x150 to 20000x20000, not '" + texto + "'");
    }
    // The casts are reached only after tamano_valido has accepted w and h.
    ancho = static_cast<int>(w);
    alto = static_cast<int>(h);
}

// A constant of --define NAME=VALUE, appended to `constantes`.
void define(const std::string &texto, std::vector<std::pair<std::string, double>> &constantes) {
    // The name ends at the first '='. In "a=b=1" the value "b=1" goes to numero, which refuses it.
    // The name itself is checked only later, by tabla_de_nombres.
    const std::size_t igual = texto.find('=');
    if (igual == std::string::npos) {
        mal_uso("--define takes NAME=VALUE, not '" + texto + "'");
    }
    const std::string nombre = texto.substr(0, igual);
    // The label names the constant, so the message reads e.g. "--define k takes a finite number,
    // not 'abc'".
    const double v = numero(("--define " + nombre).c_str(), texto.substr(igual + 1));
    constantes.emplace_back(nombre, v);
}

// Whether the names of --math hold `nombre`.
bool de_matematicas(const std::string &nombre) {
    // A scratch table holding only the --math names is offered `nombre` as a constant. rechazo
    // calls this only after the name passed function_valid_name, so a BAD_NAME refusal here is
    // taken as a clash with a --math name. A table that cannot be made counts as no clash.
    funcion_nombres *prueba = function_names_create();
    const bool tiene = prueba != nullptr && function_names_math(prueba) == FUNCION_OK &&
                       function_names_constant(prueba, nombre.c_str(), 0) == FUNCION_BAD_NAME;
    function_names_destroy(prueba);
    return tiene;
}

// Why the table refuses a constant of --define that the module refused.
std::string rechazo(const std::string &nombre, bool matematicas) {
    // Causes are tried in order: the name's form, then a clash with --math (only when --math is
    // on). Any other refusal of a well-formed name is reported as a repeat.
    if (function_valid_name(nombre.c_str()) == 0) {
        return "--define takes a NAME of a letter, then letters, digits or _ (" +
               std::to_string(FUNCION_MAX_NOMBRE) +
               " at most), neither x nor a name of the language, not '" + nombre + "'";
    }
    return matematicas && de_matematicas(nombre)
               ? "--define cannot give '" + nombre + "', a name of --math"
               : "--define gives '" + nombre + "' twice";
}

// The table of --math and --define, or null without either; a name that
// the module refuses is bad usage, with its reason.
funcion_nombres *tabla_de_nombres(const Opciones &o) {
    // A null table means EXPR is read with the language's own names only.
    if (!o.matematicas && o.constantes.empty()) {
        return nullptr;
    }
    funcion_nombres *nombres = function_names_create();
    // `motivo` holds the first failure, whether the table could not be made or the --math names
    // could not be added.
    int motivo = nombres == nullptr ? FUNCION_NO_MEMORY : FUNCION_OK;
    if (motivo == FUNCION_OK && o.matematicas) {
        motivo = function_names_math(nombres);
    }
    std::string problema = motivo == FUNCION_OK ? "" : "memory ran out";
    // Constants go in command-line order, after the --math names, so a constant named like a
    // --math name is refused by the table. Only the first refusal is reported; the loop stops as
    // soon as `problema` is set.
    for (const auto &[nombre, v] : o.constantes) {
        if (!problema.empty()) {
            break;
        }
        motivo = function_names_constant(nombres, nombre.c_str(), v);
        if (motivo == FUNCION_BAD_NAME) {
            problema = rechazo(nombre, o.matematicas);
        } else if (motivo != FUNCION_OK) {
            problema = "memory ran out";
        }
    }
    if (!problema.empty()) {
        // Released first: the program ends with nothing left allocated.
        function_names_destroy(nombres);
        mal_uso(problema);
    }
    return nombres;
}

// The arguments, one at a time.
class Argumentos {
  public:
    // `i_` starts at argv[0], the program's name, which siguiente's pre-increment never returns.
    Argumentos(int argc, char **argv) : argc_(argc), argv_(argv) {}

    // True while at least one argument has not been read.
    bool quedan() const { return i_ + 1 < argc_; }
    // The next argument, as given.
    const char *siguiente() { return argv_[++i_]; }
    // The argument last returned by siguiente.
    const char *actual() const { return argv_[i_]; }

  private:
    int argc_;
    char **argv_;
    int i_ = 0;
};

// An argument as an option: its name and, after "=", its value. Only a
// long option ("--name") takes "=".
struct Opcion {
    // The whole argument, or for a long option with "=" only the part before it.
    std::string nombre;
    std::string valor;
    bool con_igual = false;
    bool larga = false;
};

// After "--", nothing is a long option, so "--x" becomes an expression. The size test keeps "--"
// itself from being long. For example, "--from=-3" gives nombre "--from", valor "-3" and
// con_igual; "-o=f" and "x=1" stay whole.
Opcion separa(const char *argumento, bool solo_expresion) {
    Opcion op;
    op.nombre = argumento;
    op.larga = !solo_expresion && op.nombre.size() > 2 && op.nombre.compare(0, 2, "--") == 0;
    const std::size_t igual = op.nombre.find('=');
    if (op.larga && igual != std::string::npos) {
        op.valor = op.nombre.substr(igual + 1);
        op.nombre.erase(igual);
        op.con_igual = true;
    }
    return op;
}

// The value of an option: after its "=", or the next argument.
std::string valor(const Opcion &op, Argumentos &args) {
    // The next argument is taken whatever it looks like, so "--from -5" and "-o -" read "-5" and
    // "-" as values.
    if (op.con_igual) {
        return op.valor;
    }
    if (!args.quedan()) {
        mal_uso(op.nombre + " needs a value");
    }
    return args.siguiente();
}

// Reads the long option `op` (a value may follow in `args`) into `o`;
// false when there is no such option.
bool lee_larga(const Opcion &op, Argumentos &args, Opciones &o) {
    if (op.nombre == "--version") {
        responde(std::string("grafica (funcion) ") + FUNCION_VERSION + "\n");
    } else if (op.nombre == "--from") {
        o.desde = numero("--from", valor(op, args));
    } else if (op.nombre == "--to") {
        o.hasta = numero("--to", valor(op, args));
    } else if (op.nombre == "--ymin") {
        o.ymin = numero("--ymin", valor(op, args));
        o.con_ymin = true;
    } else if (op.nombre == "--ymax") {
        o.ymax = numero("--ymax", valor(op, args));
        o.con_ymax = true;
    } else if (op.nombre == "--log-y" && !op.con_igual) {
        o.log_y = true;
    } else if (op.nombre == "--data" && !op.con_igual) {
        o.datos = true;
    } else if (op.nombre == "--gnuplot" && !op.con_igual) {
        o.gnuplot = true;
    } else if (op.nombre == "--points" && !op.con_igual) {
        o.puntos = true;
    } else if (op.nombre == "--area" && !op.con_igual) {
        // "--area=…" is refused, so A and B always come from the next two arguments, as in "--area
        // 0 1".
        o.area = true;
        o.area_desde = numero("--area", valor(op, args));
        o.area_hasta = numero("--area", valor(op, args));
    } else if (op.nombre == "--size") {
        tamano(valor(op, args), o.ancho, o.alto);
    } else if (op.nombre == "--math" && !op.con_igual) {
        o.matematicas = true;
    } else if (op.nombre == "--define") {
        // A repeated --define is kept twice here. The table refuses the second one later.
        define(valor(op, args), o.constantes);
    } else {
        return false;
    }
    return true;
}

// The output file of "-o FILE", "--output FILE" or "--output=FILE".
const char *fichero(const Opcion &op, Argumentos &args) {
    if (op.con_igual) {
        // The pointer goes into argv past the prefix, not to op.valor, whose string dies with `op`
        // while Opciones keeps a plain pointer. Only "--output=" has con_igual here, since "-o" is
        // never long.
        return args.actual() + std::strlen("--output=");
    }
    if (!args.quedan()) {
        mal_uso(op.nombre + " needs a file name");
    }
    return args.siguiente();
}

// The combinations that the options alone rule out.
void comprueba_opciones(const Opciones &o) {
    if (o.expresion == nullptr) {
        mal_uso("no expression given");
    }
    // Equal ends, as in "--from 1 --to 1", are refused too.
    if (!(o.desde < o.hasta)) {
        mal_uso("the interval is empty: --from must be below --to");
    }
    // For example, --from -1e308 --to 1e308 gives a difference that overflows to infinity.
    if (!std::isfinite(o.hasta - o.desde)) {
        mal_uso("the interval is too wide: --to minus --from is beyond the largest double");
    }
    if (o.datos && o.gnuplot) {
        mal_uso("--data and --gnuplot are two outputs: choose one");
    }
    // True when exactly one of the two was given.
    if (o.con_ymin != o.con_ymax) {
        mal_uso("--ymin and --ymax go together");
    }
    if (o.con_ymin && !(o.ymin < o.ymax)) {
        mal_uso("--ymin must be below --ymax");
    }
    // Requiring ymin above 0 also makes ymax above 0, since ymin < ymax was already checked.
    if (o.con_ymin && o.log_y && !(o.ymin > 0)) {
        mal_uso("--log-y takes a window above 0: --ymin must be above 0");
    }
    if (o.con_ymin && !std::isfinite(o.ymax - o.ymin)) {
        mal_uso("the window is too tall: --ymax minus --ymin is beyond the largest double");
    }
    if (o.area && !(o.area_desde <= o.area_hasta && std::isfinite(o.area_desde) &&
                    std::isfinite(o.area_hasta))) {
        mal_uso("--area A B takes two finite numbers, A not above B");
    }
    for (const char *expresion : o.expresiones) {
        // The limit counts bytes, as strlen does, not characters.
        if (std::strlen(expresion) > FUNCION_MAX_TEXTO) {
            mal_uso("the expression is longer than " + std::to_string(FUNCION_MAX_TEXTO) +
                    " bytes");
        }
    }
}

}  // namespace

Opciones lee_opciones(int argc, char **argv) {
    Opciones o;
    Argumentos args(argc, argv);
    bool solo_expresion = false;
    // Each pass reads one argument; lee_larga, valor and fichero may consume more.
    while (args.quedan()) {
        const char *argumento = args.siguiente();
        const Opcion op = separa(argumento, solo_expresion);
        // Only the first "--" ends the options; a later one is taken as an expression.
        if (!solo_expresion && op.nombre == "--") {
            solo_expresion = true;
        } else if (!solo_expresion && (op.nombre == "--help" || op.nombre == "-h")) {
            responde(std::string(kUso) + kAyuda);
        } else if (op.larga && lee_larga(op, args, o)) {
            continue;
        } else if (!solo_expresion &&
                   (op.nombre == "-o" || (op.larga && op.nombre == "--output"))) {
            o.fichero = fichero(op, args);
        } else if (!solo_expresion && op.nombre.rfind("-o=", 0) == 0) {
            mal_uso("-o takes its FILE after a blank (-o FILE, or --output=FILE), not '" +
                    op.nombre + "'");
        } else if (op.larga) {
            mal_uso("unknown option '" + std::string(argumento) + "'");
        } else if (o.expresiones.size() == dibujo::kMaxFunciones) {
            mal_uso("at most " + std::to_string(dibujo::kMaxFunciones) +
                    " expressions, but also '" + argumento + "'");
        } else {
            o.expresiones.push_back(argumento);
            // Reassigned on each push, but always to the first EXPR.
            o.expresion = o.expresiones.front();
        }
    }
    // The checks run after every argument is read, so the order of options does not matter. The
    // name table is built last, so a failed check exits before anything is allocated.
    comprueba_opciones(o);
    o.nombres = tabla_de_nombres(o);
    return o;
}
