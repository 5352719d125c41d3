// The benchmark's rows of variables given at each evaluation.
#ifndef FUNCION_BENCH_VARIABLES_H
#define FUNCION_BENCH_VARIABLES_H

// Whether the module with variables, with constants and native code agree
// at the points measured.
bool comprueba_variables();

// Registers the rows.
void registra_variables();

#endif
