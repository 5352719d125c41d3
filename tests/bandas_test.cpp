// grafica's bands where f is smooth at the window's scale: none, once the
// column search narrows its enclosures by the mean value form; and still
// one wherever f truly varies more than a pixel inside an unresolved column.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The "# band" lines of grafica --data for f on its default window.
int bandas(const std::string &f) {
    const std::string orden = std::string("'") + GRAFICA + "' --data '" + f + "'";
    FILE *salida = popen(orden.c_str(), "r");
    EXPECT_NE(salida, nullptr);
    int cuantas = 0;
    std::string linea;
    for (int c = 0; salida != nullptr && (c = std::fgetc(salida)) != EOF;) {
        if (c != '\n') {
            linea += static_cast<char>(c);
            continue;
        }
        cuantas += linea.rfind("# band ", 0) == 0 ? 1 : 0;
        linea.clear();
    }
    EXPECT_EQ(salida != nullptr ? pclose(salida) : -1, 0);
    return cuantas;
}

TEST(Bandas, NoneWhereTheFunctionIsSmooth) {
    // The first 20 odd terms of a square wave's series.
    std::string serie = "sin(x)/1";
    for (int k = 3; k <= 39; k += 2) {
        serie += "+sin(" + std::to_string(k) + "*x)/" + std::to_string(k);
    }
    // Before the tighter enclosures: 716, 629, 196 and 676 bands.
    for (const std::string &f : {std::string("x-x"), std::string("sin(x)^2+cos(x)^2"),
                                 std::string("abs(x)/x"), serie, std::string("(x+1)^2-x^2-2*x")}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(bandas(f), 0);
    }
}

TEST(Bandas, StayWhereTheFunctionVariesWithinAPixel) { EXPECT_GT(bandas("sin(1e300*x)"), 100); }

}  // namespace
