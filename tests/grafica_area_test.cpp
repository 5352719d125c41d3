// grafica --area A B end to end: the data gain exactly one line, the
// integral's enclosure as function_integral gives it; the picture shades
// [A, B] under the curve and writes the value; "not proven" where f has a
// pole; and the usage it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "funcion.h"
#include "grafica.h"

namespace {

std::string con_17(const char *formato, double a, double b) {
    char texto[128];
    std::snprintf(texto, sizeof texto, formato, a, b);
    return texto;
}

// The data with --area are the data without it and the area's line, put
// after the marks, before the points.
TEST(GraficaArea, DataGainTheEnclosureLine) {
    const Salida sin = corre("GRAFICA --data --from -0.5 --to 1.5 'exp(-x^2)'");
    const Salida con = corre("GRAFICA --data --from -0.5 --to 1.5 --area 0 1 'exp(-x^2)'");
    ASSERT_EQ(con.estado, 0);
    EXPECT_EQ(con.err, "");
    funcion_arbol *f = function_parse("exp(-x^2)", 9, nullptr);
    funcion_interval r{};
    ASSERT_EQ(function_integral(0, 1, f, 1e-10, &r), FUNCION_OK);
    function_destroy(f);
    const std::size_t puntos = sin.out.find("\n-0.5 ") + 1;
    ASSERT_NE(puntos, 0u);
    EXPECT_EQ(con.out, sin.out.substr(0, puntos) + con_17("# area 0 1 %.17g %.17g\n", r.lo, r.hi) +
                           sin.out.substr(puntos));

    const Salida polo = corre("GRAFICA --data --from -2 --to 2 --area -1 1 '1/x'");
    EXPECT_EQ(polo.estado, 0);
    EXPECT_NE(polo.out.find("\n# area -1 1 not proven\n"), std::string::npos);
}

// The picture: the label's value inside the enclosure, the shading from A
// to B in the picture's pixels (the plot area, 716 pixels wide from x = 64,
// shows [-0.5, 1.5]), and the gnuplot script's label.
// Of several EXPRs the area is the first one's: its block gains the line,
// the others stay as they are without --area.
TEST(GraficaArea, OfSeveralTheFirstOnes) {
    const Salida sin = corre("GRAFICA --data 'exp(-x^2)' 'cos(x)'");
    const Salida con = corre("GRAFICA --data --area 0 1 'exp(-x^2)' 'cos(x)'");
    ASSERT_EQ(con.estado, 0);
    const std::size_t linea = con.out.find("# area 0 1 ");
    ASSERT_NE(linea, std::string::npos);
    EXPECT_LT(linea, con.out.find("# function 2 "));
    const std::size_t fin = con.out.find('\n', linea) + 1;
    EXPECT_EQ(con.out.substr(0, linea) + con.out.substr(fin), sin.out);
}

TEST(GraficaArea, PictureShadesAndLabels) {
    const Salida s = corre("GRAFICA -o /dev/stdout --from -0.5 --to 1.5 --area 0 1 'exp(-x^2)'");
    ASSERT_EQ(s.estado, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        s.out, m,
        std::regex(
            "<text class=\"area\"[^>]*>\xE2\x88\xAB = ([0-9.]+) \xC2\xB1 ([0-9.e-]+)</text>")));
    const double valor = std::atof(m[1].str().c_str());
    const double radio = std::atof(m[2].str().c_str());
    const double exacto = 0.746824132812427025;
    EXPECT_NEAR(valor, exacto, 1e-12);
    EXPECT_LE(radio, 1e-10);
    EXPECT_LE(std::fabs(valor - exacto), radio + 1e-12);
    ASSERT_TRUE(std::regex_search(s.out, m,
                                  std::regex("<path class=\"area\" d=\"M([0-9.]+) [0-9.]+ L.* "
                                             "L([0-9.]+) ([0-9.]+) Z\"/>")));
    EXPECT_EQ(m[1].str(), "243.00");  // 64 + 716 * 0.5 / 2
    EXPECT_EQ(m[2].str(), "601.00");  // 64 + 716 * 1.5 / 2
    // Under the curve: the shading comes before the curve's path.
    EXPECT_LT(s.out.find("class=\"area\""), s.out.find("stroke-linejoin"));

    const Salida polo = corre("GRAFICA -o /dev/stdout --area -1 1 '1/x'");
    EXPECT_NE(polo.out.find(">\xE2\x88\xAB not proven</text>"), std::string::npos);

    const Salida guion = corre("GRAFICA --gnuplot --area 0 1 'exp(-x^2)'");
    EXPECT_NE(guion.out.find("set label 1 \"\xE2\x88\xAB = 0.746824132812 \xC2\xB1 "),
              std::string::npos);
    EXPECT_NE(guion.out.find("? $2 : 1/0) with filledcurves y1=0"), std::string::npos);
}

TEST(GraficaArea, BadUsageIsStatus2) {
    for (const char *orden : {"GRAFICA --area 1 0 x", "GRAFICA --area 0 x", "GRAFICA --area=0 x",
                              "GRAFICA --area 0 inf x", "GRAFICA --area nan 1 x"}) {
        SCOPED_TRACE(orden);
        const Salida s = corre(orden);
        EXPECT_EQ(s.estado, 2);
        EXPECT_EQ(s.out, "");
        EXPECT_NE(s.err.find("grafica: "), std::string::npos);
    }
}

}  // namespace
