// The console program: asks for f(x), reads one line, prints every fault of
// the expression with a caret under it (then status 255), or the expression
// and its values at x = 0 to 4. It reads standard input and writes standard
// output; the report's lines and the number format come from comun/.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formato.h"
#include "funcion.h"
#include "informe.h"

namespace {

// The line read, without its end of line: the expression's text. The
// reporter echoes it under each message.
char texto_funcion[FUNCION_MAX_TEXTO + 1];
// Set by the reporter: the expression has a fault; main reads it after the check.
bool con_faltas = false;

void escribe(const char *texto) { std::fputs(texto, stdout); }

void escribe_numero(double valor) {
    char texto[FORMATO_MAX];
    const std::size_t largo = formatea_numero(valor, texto);
    std::fwrite(texto, 1, largo, stdout);
}

// A line longer than the module takes: the run ends as the module ends it
// for such a text, after the end of line that follows the reading.
[[noreturn]] void linea_demasiado_larga() {
    escribe("\n");
    std::fflush(stdout);
    std::exit(255);
}

// Reads one line into texto_funcion. The end of line, and a carriage return
// just before it, are not part of it; the end of input ends it as well. A
// line longer than the module accepts ends the run with status 255 as soon as
// it is seen, reading no further.
void lee_linea() {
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
    std::memcpy(texto_funcion, linea, largo);
    texto_funcion[largo] = '\0';
}

// The reporter: three lines, the last with a caret under the fault.
void error(const char *message, int position) {
    escribe_informe(stdout, message, texto_funcion, position);
    con_faltas = true;
}

}  // namespace

int main() {
    escribe("Introduce f(x): ");
    std::fflush(stdout);  // the prompt shows before the program waits
    lee_linea();
    escribe("\n");

    arbol *funcion = function_create(texto_funcion);
    function_syntax_check(funcion, error);
    if (con_faltas) {
        function_destroy(funcion);
        std::fflush(stdout);
        std::exit(255);
    }

    escribe("f(x)=");
    escribe(texto_funcion);
    escribe("\n");
    for (int i = 0; i <= 4; ++i) {
        escribe("x=");
        escribe_numero(i);
        escribe("\nf(x)=");
        escribe_numero(function_calculate(i, funcion));
        escribe("\n");
    }
    function_destroy(funcion);

    // Output that could not be written is a failed run, not a success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return 1;
    }
    return 0;
}
