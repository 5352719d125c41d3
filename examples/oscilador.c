/* oscilador.c: a damped oscillation whose frequency w and damping d change
 * at every step of a loop, read and compiled once. */
#include <funcion.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    funcion_nombres *names = function_names_create();
    if (names == NULL || function_names_variable(names, "w") != FUNCION_OK ||
        function_names_variable(names, "d") != FUNCION_OK) {
        fprintf(stderr, "cannot make the table of names\n");
        return 1;
    }
    const char *text = "exp(-d*x)*cos(w*x)";
    int error = 0;
    funcion_arbol *tree = function_parse_with(text, strlen(text), names, &error);
    function_names_destroy(names); /* the tree keeps the variables' names */
    funcion_programa *f = tree != NULL ? function_compile(tree) : NULL;
    if (f == NULL) {
        fprintf(stderr, "%s is not read or is faulty\n", text);
        function_destroy(tree);
        return 1;
    }
    /* values[i] is the i-th variable declared: w, then d. */
    printf("%s with %s and %s\n", text, function_variable_name(tree, 0),
           function_variable_name(tree, 1));
    double values[2];
    for (int step = 0; step < 3; ++step) {
        values[0] = 1.0 + step; /* w */
        values[1] = 0.5 * step; /* d */
        printf("w=%g d=%g: f(1) = %.17g\n", values[0], values[1],
               function_run_with(1.0, values, f));
    }
    function_release(f);
    function_destroy(tree);
    return 0;
}
