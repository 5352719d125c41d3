// The tables of the vector forms of sin and cos (seno_avx2.cpp), written by
// genera_tabla_seno.py.
#ifndef FUNCION_SENO_AVX2_H
#define FUNCION_SENO_AVX2_H

namespace funcion_interno {

// Row j + 51 for j in [-51, 51]: sin(j/64) and cos(j/64), each as a double
// and the rest of the real value (the pair within 2^-106 of it); row j +
// 154: cos(j/64) and -sin(j/64) so.
extern const double tabla_seno[8 * 103];
// The form of eight lanes' table: sin(j/32), its rest, cos(j/32) and its
// rest for j in [0, 32), as four columns of 32.
extern const double tabla_seno_32[4 * 32];
// pi/2 as P1 + P2 + P3 within 2^-119: P1 and P2 of 33 significant bits, so
// that k P1 and k P2 are exact for |k| < 2^20.
extern const double medio_pi_en_tres[3];

}  // namespace funcion_interno

#endif
