/* Reads expressions of x, one a line, and prints the faults of each or its
 * values at x = -1, -0.5, 0, 0.5 and 1. */
#include <funcion.h>
#include <stdio.h>
#include <string.h>

/* Counts the reports for the current line; the reporter takes no context pointer, so the count
   lives here and is reset before each check. */
static int faltas;

static void reporta(const char *message, int position) {
    printf("  %s at %d\n", message, position);
    ++faltas;
}

int main(void) {
    char linea[FUNCION_MAX_TEXTO + 2];
    while (fgets(linea, sizeof linea, stdin) != NULL) {
        size_t largo = strcspn(linea, "\n");
        /* A line with no newline in the buffer, before end of input, was too long: the rest is
           read away so the next fgets starts on the next line. */
        if (linea[largo] != '\n' && !feof(stdin)) {
            int c;
            while ((c = getchar()) != '\n' && c != EOF) {
            }
            puts("  longer than the module takes");
            continue;
        }
        linea[largo] = '\0';
        printf("%s\n", linea);

        arbol *f = function_create(linea);
        faltas = 0;
        function_syntax_check(f, reporta);
        if (faltas == 0) {
            /* Integer steps give x = i / 2.0 exactly: -1, -0.5, 0, 0.5, 1. */
            for (int i = -2; i <= 2; ++i) {
                printf("  f(%g) = %.6f\n", i / 2.0, function_calculate(i / 2.0, f));
            }
        }
        function_destroy(f);
    }
    return 0;
}
