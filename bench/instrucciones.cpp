// The driver of bench/instrucciones.py: a call repeated, for valgrind to
// count the instructions it runs. Counts do not depend on the machine's
// load, as times do, so a search's cost in point values is the same in
// every run.
//   instrucciones MODE TEXT N
// MODE p: N point values at spread x; r: N calls of function_roots on
// [-10, 10]; e: N calls of function_extrema on [-10, 10] at 1e-12; i: N
// enclosures over [x, x + 1e-3] at the same spread x. Prints the roots
// found on standard output.
#include <cstdio>
#include <cstdlib>

#include "funcion.h"

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: instrucciones p|r|e|i TEXT N\n");
        return 2;
    }
    funcion_arbol *f = function_create(argv[2]);
    const int n = std::atoi(argv[3]);
    double suma = 0;
    funcion_root raices[1024];
    size_t halladas = 0;
    funcion_interval encierro{};
    funcion_extremum menor{};
    funcion_extremum mayor{};
    for (int i = 0; i < n; ++i) {
        switch (argv[1][0]) {
            case 'p':
                suma += function_calculate(-10 + 20.0 * (i % 1024) / 1024, f);
                break;
            case 'i': {
                const double x = -10 + 20.0 * (i % 1024) / 1024;
                function_calculate_interval(x, x + 1e-3, f, &encierro);
                suma += encierro.lo;
                break;
            }
            case 'r':
                function_roots(-10, 10, f, raices, 1024, &halladas);
                break;
            default:
                function_extrema(-10, 10, f, 1e-12, &menor, &mayor);
                suma += menor.lo + mayor.hi;
                break;
        }
    }
    std::printf("%zu %g\n", halladas, suma);
    function_destroy(f);
    return 0;
}
