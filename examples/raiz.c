/* Reads expressions of x, one a line, and finds a root of each by the
 * secant method from x = 1 and x = 2. Each step needs the value at the
 * point the last step found, so the points come one at a time: the
 * expression is compiled once and each step runs the program. */
#include <funcion.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

/* A root of f near a and b, or NaN when the steps lead nowhere. */
static double secante(const funcion_programa *f, double a, double b) {
    double fa = function_run(a, f);
    double fb = function_run(b, f);
    if (fa == 0.0) {
        return a;
    }
    for (int paso = 0; paso < 100; ++paso) {
        if (fb == 0.0 || fabs(b - a) <= 1e-15 * fabs(b)) {
            return fabs(fb) < 1e-9 ? b : NAN;
        }
        const double c = b - fb * (b - a) / (fb - fa);
        if (!isfinite(c)) {
            return NAN;
        }
        a = b;
        fa = fb;
        b = c;
        fb = function_run(b, f);
    }
    return NAN;
}

int main(void) {
    char linea[FUNCION_MAX_TEXTO + 2];
    while (fgets(linea, sizeof linea, stdin) != NULL) {
        linea[strcspn(linea, "\n")] = '\0';
        arbol *arbol_f = function_parse(linea, strlen(linea), NULL);
        funcion_programa *f = arbol_f != NULL ? function_compile(arbol_f) : NULL;
        function_destroy(arbol_f); /* the program keeps nothing of the tree */
        if (f == NULL) {
            printf("%s: not an expression to evaluate\n", linea);
            continue;
        }
        const double raiz = secante(f, 1.0, 2.0);
        if (isnan(raiz)) {
            printf("%s: no root found from 1 and 2\n", linea);
        } else {
            printf("%s: root at %.12g\n", linea, raiz);
        }
        function_release(f);
    }
    return 0;
}
