// The console program: asks for f(x), reads one line, prints every fault of
// the expression with a caret under it (then status 255), or the expression
// and its values at x = 0 to 4. The dialogue is on standard input and
// output; what only explains (usage, hints for common mistakes, why a run
// ended) goes to standard error, so that the dialogue stays as it is. The
// report, the values' lines and the hints come from the front end (frente/).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "funcion.h"
#include "revisa.h"

#ifndef FUNCION_VERSION
#define FUNCION_VERSION "unknown"
#endif

namespace {

const char *const kUso = "usage: consola [--help | --version]\n";

const char *const kAyuda =
    "Asks for f(x) on standard input and reads one line: an expression in x\n"
    "(numbers, + - * / ^, parentheses, sqrt abs log log10 exp sin cos tan\n"
    "sinh cosh tanh). Prints every fault of the expression with a caret under\n"
    "it, or the expression and its values at x = 0, 1, 2, 3 and 4.\n"
    "Hints for common mistakes go to standard error.\n"
    "\n"
    "  echo 'x^2+3*sin(x)' | consola\n"
    "\n"
    "Exit status: 0 after the values; 255 after a fault report, or for a line\n"
    "longer than 1023 bytes; 1 when the output could not be written; 2 bad usage.\n";

// ------------------------------------------------------------ arguments

// Whether standard output has taken all that was written to it. The first
// time it has not, standard error says so, with the system's reason, once
// for the run.
bool salida_escrita() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    static bool dicho = false;
    if (!dicho) {
        dicho = true;
        std::fprintf(stderr, "consola: cannot write standard output: %s\n", std::strerror(errno));
    }
    return false;
}

// Standard output written, and the run's status: 0, or 1 when it could not
// be written.
[[noreturn]] void termina_escrito() { std::exit(salida_escrita() ? 0 : 1); }

// consola takes no expression as an argument: --help and --version answer
// and end the run, anything else is bad usage (status 2).
void lee_argumentos(int argc, char **argv) {
    if (argc < 2) {
        return;
    }
    const std::string arg = argv[1];
    if (argc == 2 && (arg == "--help" || arg == "-h")) {
        std::fputs(kUso, stdout);
        std::fputs(kAyuda, stdout);
        termina_escrito();
    }
    if (argc == 2 && arg == "--version") {
        std::fputs("consola (funcion) " FUNCION_VERSION "\n", stdout);
        termina_escrito();
    }
    std::fprintf(stderr,
                 "consola: unexpected argument '%s': the expression is read from standard "
                 "input, as in: echo 'x^2' | consola (consola --help tells the usage)\n",
                 argv[1]);
    std::exit(2);
}

// ------------------------------------------------------------ the dialogue

void escribe(std::string_view texto) { std::fwrite(texto.data(), 1, texto.size(), stdout); }

// A line longer than the module takes: the run ends as the module ends it
// for such a text, after the end of line that follows the reading, and
// standard error says why.
[[noreturn]] void linea_demasiado_larga() {
    escribe("\n");
    salida_escrita();
    std::fprintf(stderr, "consola: the line is longer than %d bytes, the most an expression has\n",
                 FUNCION_MAX_TEXTO);
    std::exit(255);
}

// Reads one line into `texto` and returns its length in bytes, NUL bytes
// included. The end of line, and a carriage return just before it, are not
// part of it; the end of input ends it as well. A line longer than the
// module accepts ends the run with status 255 as soon as it is seen,
// reading no further.
std::size_t lee_linea(char (&texto)[FUNCION_MAX_TEXTO + 1]) {
    // One byte more than the limit, for a carriage return that may follow.
    char linea[FUNCION_MAX_TEXTO + 2];
    std::size_t largo = 0;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n') {
        if (largo == sizeof linea) {
            linea_demasiado_larga();
        }
        linea[largo++] = static_cast<char>(c);
    }
    if (largo > 0 && linea[largo - 1] == '\r') {
        --largo;
    }
    if (largo > FUNCION_MAX_TEXTO) {
        linea_demasiado_larga();
    }
    std::memcpy(texto, linea, largo);
    texto[largo] = '\0';
    return largo;
}

// The expression is the line up to its first NUL byte, as a C string is:
// standard error says where the rest was left.
void avisa_nulo(const char *texto, std::size_t largo) {
    const void *nulo = std::memchr(texto, '\0', largo);
    if (nulo != nullptr) {
        std::fprintf(stderr,
                     "consola: the line holds a NUL byte at offset %zu: the expression ends "
                     "there\n",
                     static_cast<std::size_t>(static_cast<const char *>(nulo) - texto));
    }
}

}  // namespace

int main(int argc, char **argv) {
    lee_argumentos(argc, argv);
    escribe("Introduce f(x): ");
    salida_escrita();  // the prompt shows before the program waits
    // The line read, without its end of line: the expression's text.
    char texto[FUNCION_MAX_TEXTO + 1];
    const std::size_t largo = lee_linea(texto);
    escribe("\n");

    // The reports, three lines each, the last with a caret under the fault;
    // then the hints, on standard error after what standard output holds.
    const frente::Revision revision = revisa(texto, std::strlen(texto));
    if (revision.lectura != frente::Lectura::leida) {
        // Memory ran out: the run ends as the module ends it.
        salida_escrita();
        std::exit(255);
    }
    escribe(revision.informe);
    salida_escrita();
    avisa_nulo(texto, largo);
    for (const std::string &pista : revision.pistas) {
        std::fprintf(stderr, "%s\n", pista.c_str());
    }
    if (!revision.sana()) {
        salida_escrita();
        std::exit(255);
    }
    escribe(valores(texto, revision.sano));

    // Output that could not be written is a failed run, not a success.
    return salida_escrita() ? 0 : 1;
}
