// The constants and tables of the vector forms of sin and cos
// (seno_avx2.cpp, seno_avx512.cpp); the tables are written by
// genera_tabla_seno.py.
#ifndef FUNCION_SENO_AVX2_H
#define FUNCION_SENO_AVX2_H

namespace funcion_interno {

constexpr double kDosSobrePi = 0x1.45f306dc9c883p-1;
// A lane keeps its rounding where the rest lies within this many ulps of
// its double: 0.5 less 0.018 for the C library, 0.002 for the form's error
// and some room.
constexpr double kMargen = 0.475;
// sin t - t = t^3 (S3 + t^2 (S5 + t^2 S7)) within |t| 2^-66 and cos t - 1 =
// t^2 (C2 + t^2 (C4 + t^2 (C6 + t^2 C8))) within 2^-81 for |t| <= 1/64,
// and closer for |t| <= 1/128: Taylor's terms.
constexpr double kS3 = -1.0 / 6;
constexpr double kS5 = 1.0 / 120;
constexpr double kS7 = -1.0 / 5040;
constexpr double kC2 = -0.5;
constexpr double kC4 = 1.0 / 24;
constexpr double kC6 = -1.0 / 720;
constexpr double kC8 = 1.0 / 40320;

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
