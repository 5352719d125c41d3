// function_integral's cost in point values of the same tree, measured side
// by side: for each line "TEXT<TAB>LO<TAB>HI" of standard input (the text
// read with the module's extra names), rounds in which one integral and
// 2^16 point values over [LO, HI] take turns; prints "TEXT LO HI ELO EHI
// DECORATION POINTS" tab-separated, POINTS the median over the rounds of
// an integral's time over a point's. Run by bench/integral.py.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "funcion.h"

namespace {

using Reloj = std::chrono::steady_clock;

double segundos_desde(Reloj::time_point desde) {
    return std::chrono::duration<double>(Reloj::now() - desde).count();
}

}  // namespace

int main(int argc, char **argv) {
    const int rondas = argc > 1 ? std::atoi(argv[1]) : 7;
    funcion_nombres *tabla = function_names_create();
    function_names_math(tabla);
    std::string linea;
    while (std::getline(std::cin, linea)) {
        std::istringstream campos(linea);
        std::string texto;
        std::string lo_texto;
        std::string hi_texto;
        std::getline(campos, texto, '\t');
        std::getline(campos, lo_texto, '\t');
        std::getline(campos, hi_texto, '\t');
        const double lo = std::strtod(lo_texto.c_str(), nullptr);
        const double hi = std::strtod(hi_texto.c_str(), nullptr);
        funcion_arbol *f = function_parse_with(texto.data(), texto.size(), tabla, nullptr);
        funcion_interval r{};
        std::vector<double> razones;
        for (int ronda = 0; ronda < rondas; ++ronda) {
            auto desde = Reloj::now();
            int veces = 0;
            do {
                function_integral(lo, hi, f, 1e-10, &r);
                ++veces;
            } while (segundos_desde(desde) < 0.02);
            const double integral = segundos_desde(desde) / veces;
            constexpr int kPuntos = 1 << 16;
            volatile double suma = 0;
            desde = Reloj::now();
            for (int i = 0; i < kPuntos; ++i) {
                suma = suma + function_calculate(lo + (hi - lo) * ((i + 0.5) / kPuntos), f);
            }
            const double punto = segundos_desde(desde) / kPuntos;
            razones.push_back(integral / punto);
        }
        std::sort(razones.begin(), razones.end());
        std::printf("%s\t%.17g\t%.17g\t%.17g\t%.17g\t%d\t%.0f\n", texto.c_str(), lo, hi, r.lo, r.hi,
                    r.decoration, razones[razones.size() / 2]);
        std::fflush(stdout);
        function_destroy(f);
    }
    function_names_destroy(tabla);
    return 0;
}
