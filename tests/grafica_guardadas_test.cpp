// grafica's outputs for a few hard cases against copies saved in
// tests/guardadas/, byte for byte: the window chosen for a pole off centre,
// the samples around poles, the points of interest at their cap and on the
// window's edge, a root mark at an end of the picture, and the poles' lines. A change that
// is meant rewrites the copies: FUNCION_GUARDA=1 ctest -R GraficaGuardadas,
// and the difference is read in the commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "grafica.h"

namespace {

struct Guardada {
    const char *nombre;  // the file in tests/guardadas/
    const char *orden;   // grafica's arguments
};

const Guardada kGuardadas[] = {
    // The window of a pole off the interval's centre: the same height both
    // ways, from the side that reaches further.
    {"inversa_descentrada.data", "--data --from -10 --to 4.2 '1/x'"},
    // The passes over the samples and the search by enclosures around a
    // double pole and around a pole at every multiple of pi.
    {"polo_doble.data", "--data '1/x^2'"},
    {"cosecante.data", "--data '1/sin(x)'"},
    // Exactly as many points of interest as the cap lets through, all
    // listed.
    {"seno_200_puntos.data", "--data --points --from 0.5 --to 314.5 'sin(x)'"},
    // A root on the window's lower edge is listed.
    {"raiz_en_el_borde.data", "--data --points --ymin 0 --ymax 1 --from -1 --to 1.5 'x-0.5'"},
    // The root at the picture's right end keeps its mark.
    {"raiz_al_final.svg", "--points --from -1 --to 0 'sqrt(x)'"},
    // The proven poles after the other points, and a dashed line each.
    {"polos_tangente.data", "--data --points --from -5 --to 5 'tan(x)'"},
    {"polos_tangente.svg", "--points --from -5 --to 5 'tan(x)'"},
};

TEST(GraficaGuardadas, OutputsAsSaved) {
    const bool guarda = std::getenv("FUNCION_GUARDA") != nullptr;
    for (const Guardada &g : kGuardadas) {
        SCOPED_TRACE(g.orden);
        const std::string fichero = std::string(FUNCION_GUARDADAS) + "/" + g.nombre;
        const Salida s = corre(std::string("GRAFICA ") + g.orden);
        ASSERT_EQ(s.estado, 0) << s.err;
        if (guarda) {
            std::ofstream(fichero, std::ios::binary) << s.out;
            continue;
        }
        const std::string esperado = lee(fichero);
        ASSERT_FALSE(esperado.empty()) << fichero << " is missing: FUNCION_GUARDA=1 writes it";
        EXPECT_TRUE(s.out == esperado) << g.nombre << " differs from the saved copy";
    }
}

}  // namespace
