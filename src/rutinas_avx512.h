// What the forms of eight lanes share (rutinas_avx512.cpp holds exp and
// log, seno_avx512.cpp sin and cos): the vector and mask types and the
// making of constant vectors. Only the files compiled for AVX-512F and DQ
// include it; like rutinas_avx2.h, whose names it leaves free so that a
// file may include both, it defines nothing outside an unnamed namespace.
#ifndef FUNCION_RUTINAS_AVX512_H
#define FUNCION_RUTINAS_AVX512_H

#include <cstdint>

#if defined(__x86_64__) && defined(__AVX512F__) && defined(__AVX512DQ__)
#include <immintrin.h>

// GCC 12 warns inside its own AVX-512 header, whose intrinsics start from an
// undefined vector on purpose (GCC bug 105593): as "may be" in optimised
// builds, as "is" under the sanitizers.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

namespace funcion_interno {

namespace {

using Ocho = __m512d;
using OchoEnteros = __m512i;
using Mascara = __mmask8;

inline Ocho ocho(double v) { return _mm512_set1_pd(v); }
inline OchoEnteros ocho_enteros(uint64_t v) { return _mm512_set1_epi64(static_cast<long long>(v)); }
inline Ocho como_doble8(OchoEnteros v) { return _mm512_castsi512_pd(v); }
inline OchoEnteros como_bits8(Ocho v) { return _mm512_castpd_si512(v); }

}  // namespace

}  // namespace funcion_interno

#endif

#endif
