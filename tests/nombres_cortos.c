/* A C caller whose own names are the header's short ones: with
 * FUNCION_NO_SHORT_NAMES it uses the prefixed names alone. Built as C and
 * as C++ (nombres_cortos.cpp); exits 0 when every use gives what it should. */
#define FUNCION_NO_SHORT_NAMES
#include <string.h>

#include "funcion.h"

enum { VACIO = 10, NUMERO = 7, VARIABLE, OPERADOR, FUNCION };
typedef int arbol;

static int faltas;

static void cuenta(void *contexto, const char *message, int position) {
    (void)message;
    (void)position;
    ++*(int *)contexto;
}

int main(void) {
    const char texto[] = "2*x";
    int error = -1;
    arbol propio = NUMERO;
    funcion_arbol *f = function_parse(texto, strlen(texto), &error);
    struct funcion_arbol *tambien = f;
    if (f == NULL || error != FUNCION_OK || tambien->tipo != FUNCION_NODO_OPERADOR ||
        f->izquierdo->tipo != FUNCION_NODO_NUMERO || f->derecho->tipo != FUNCION_NODO_VARIABLE) {
        return 1;
    }
    function_syntax_check_with(f, cuenta, &faltas);
    if (faltas != 0 || function_calculate(3, f) != 6 || propio != 7 || VACIO != 10) {
        return 2;
    }
    function_destroy(f);
    return 0;
}
