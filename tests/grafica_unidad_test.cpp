// grafica's stages one by one, through its library: the axis ticks and
// their labels, the cut of the curve to the band around the plot area, the
// thinning of a run's points, and the escaping of the title for XML.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ejes.h"
#include "muestreo.h"
#include "svg.h"
#include "trazo.h"

namespace {

using dibujo::Caja;
using dibujo::Curva;
using dibujo::Disposicion;
using dibujo::Punto;

struct CasoMarcas {
    double desde;
    double hasta;
    int objetivo;
    double paso;
    std::vector<std::string> etiquetas;  // of the ticks, in order
    std::string nota = "";               // the offset or power of ten they leave out
};

// Each interval with the step a reader expects: 1, 2 or 5 times a power of
// ten near (hasta - desde) / objetivo, and every multiple of it in the
// interval, both ends included, labelled with the digits the step needs.
TEST(Marcas, RoundStepsAndTheirLabels) {
    const CasoMarcas casos[] = {
        // The default interval on the default picture: whole numbers.
        {-10, 10, 8, 2, {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8", "10"}},
        // A step of 0.1 lands on 0.30000000000000004: still the last tick.
        {0, 0.3, 3, 0.1, {"0", "0.1", "0.2", "0.3"}},
        // Every label with the step's decimals, the whole one too.
        {0, 1, 5, 0.2, {"0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        // -0 and the residue of -3 * 0.1 + 3 * 0.1 are "0".
        {-0.3, 0.3, 6, 0.1, {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
        {-0.003, 0.007, 5, 0.002, {"-0.002", "0", "0.002", "0.004", "0.006"}},
        // The ends need not be ticks.
        {0.5, 9.5, 4, 2, {"2", "4", "6", "8"}},
        // Up to 3.5 times the power the step is 2, up to 7.5 times 5, then 10.
        {0,
         70,
         10,
         5,
         {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55", "60", "65", "70"}},
        {0, 80, 10, 10, {"0", "10", "20", "30", "40", "50", "60", "70", "80"}},
        // A step far below the values: the common offset and power of ten
        // go in the note, the labels keep the digits that tell them apart.
        {1, 1.000001, 5, 2e-7, {"0", "0.2", "0.4", "0.6", "0.8", "1.0"}, "1 + \u2026\u00d710^-6"},
        {1000,
         1000.001,
         5,
         2e-4,
         {"0", "0.0002", "0.0004", "0.0006", "0.0008", "0.0010"},
         "1000 + \u2026"},
        {-1000.001,
         -1000,
         5,
         2e-4,
         {"-0.0010", "-0.0008", "-0.0006", "-0.0004", "-0.0002", "0"},
         "-1000 + \u2026"},
        // Large and small values: one power of ten for the axis.
        {0, 2e6, 2, 1e6, {"0", "1", "2"}, "\u2026\u00d710^6"},
        {0, 1.5e6, 3, 5e5, {"0", "0.5", "1.0", "1.5"}, "\u2026\u00d710^6"},
        {0, 1234567, 6, 2e5, {"0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2"}, "\u2026\u00d710^6"},
        {0, 1e-5, 4, 2e-6, {"0", "0.2", "0.4", "0.6", "0.8", "1.0"}, "\u2026\u00d710^-5"},
        {-1e300, 1e300, 2, 1e300, {"-1", "0", "1"}, "\u2026\u00d710^300"},
    };
    for (const CasoMarcas &c : casos) {
        SCOPED_TRACE(std::to_string(c.desde) + " to " + std::to_string(c.hasta));
        double paso = 0;
        const std::vector<double> valores = marcas(c.desde, c.hasta, c.objetivo, paso);
        EXPECT_DOUBLE_EQ(paso, c.paso);
        for (const double v : valores) {
            EXPECT_GE(v, c.desde);
            EXPECT_LE(v, c.hasta + paso * 1e-9);
        }
        const Eje e = eje(c.desde, c.hasta, false, c.objetivo);
        EXPECT_EQ(e.valores, valores);
        EXPECT_EQ(e.textos, c.etiquetas);
        EXPECT_EQ(e.nota, c.nota);
        EXPECT_TRUE(e.exacto);
    }
}

// The window [0, 10] x [0, 10] on a plot area of 100 x 100: one unit of x
// or y is 10 pixels, y grows downwards.
Curva curva_de(std::vector<std::vector<Punto>> trozos) {
    Curva c{};
    c.ventana = {0, 10, 0, 10};
    c.trozos = std::move(trozos);
    return c;
}

struct CasoRecorte {
    const char *nombre;
    std::vector<std::vector<Punto>> trozos;
    double margen;
    std::vector<std::vector<Punto>> tiradas;  // in pixels
};

TEST(APixeles, SegmentsAreCutToTheBandWithTheirSlope) {
    const Escala escala{{0, 10, 0, 10}, 100, 100};
    const CasoRecorte casos[] = {
        {"inside: one run, the points mapped",
         {{{0, 0}, {5, 10}, {10, 5}}},
         0,
         {{{0, 100}, {50, 0}, {100, 50}}}},
        {"leaving at the top: cut where it crosses y = 10, at x = 5",
         {{{0, 5}, {10, 15}}},
         0,
         {{{0, 50}, {50, 0}}}},
        {"crossing the whole band: cut at both edges",
         {{{0, -5}, {10, 15}}},
         0,
         {{{25, 100}, {75, 0}}}},
        {"the band reaches margen beyond the area",
         {{{0, -5}, {10, 15}}},
         50,
         {{{0, 150}, {100, -50}}}},
        {"out and back in: two runs, the part outside dropped",
         {{{0, 5}, {2, 15}, {4, 15}, {6, 5}}},
         0,
         {{{0, 50}, {10, 0}}, {{50, 0}, {60, 50}}}},
        {"a lone point inside is a run; one outside is dropped",
         {{{5, 5}}, {{5, 12}}},
         0,
         {{{50, 50}}}},
        {"wholly outside: nothing", {{{0, 11}, {10, 20}}, {{0, -1}, {10, -1}}}, 0, {}},
        {"each piece its own runs",
         {{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}},
         0,
         {{{0, 100}, {10, 90}}, {{20, 80}, {30, 70}}}},
    };
    for (const CasoRecorte &c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::vector<std::vector<Punto>> tiradas =
            a_pixeles(curva_de(c.trozos), escala, c.margen);
        ASSERT_EQ(tiradas.size(), c.tiradas.size());
        for (std::size_t t = 0; t < tiradas.size(); ++t) {
            ASSERT_EQ(tiradas[t].size(), c.tiradas[t].size()) << "run " << t;
            for (std::size_t i = 0; i < tiradas[t].size(); ++i) {
                EXPECT_DOUBLE_EQ(tiradas[t][i].x, c.tiradas[t][i].x)
                    << "run " << t << " point " << i;
                EXPECT_DOUBLE_EQ(tiradas[t][i].y, c.tiradas[t][i].y)
                    << "run " << t << " point " << i;
            }
        }
    }
}

// A pole: the values run to 1e300 next to it; the pixels stay near the band
// and the cut keeps the steep slope.
TEST(APixeles, HugeValuesGiveNoHugeCoordinates) {
    const Escala escala{{0, 10, 0, 10}, 100, 100};
    const auto tiradas = a_pixeles(curva_de({{{4, 5}, {5, 1e300}}}), escala, 100);
    ASSERT_EQ(tiradas.size(), 1u);
    ASSERT_EQ(tiradas[0].size(), 2u);
    EXPECT_DOUBLE_EQ(tiradas[0][1].y, -100);
    EXPECT_DOUBLE_EQ(tiradas[0][1].x, 40);  // the step of 10 px in x is 1e301 px tall
}

// A segment from 1e295 px above the area to 1e295 below it crosses the
// area within an ulp of its length: its cut points lie exactly on the band's
// edges, where computed ones missed them by an ulp of 1e295 (a dot 1e279
// rows off a text plot's canvas).
TEST(APixeles, CutsLieExactlyOnTheEdges) {
    const Escala escala{{0, 1, -16, 0}, 1, 16};  // py(y) = -y
    const auto tiradas = a_pixeles(
        curva_de({{{0.25, 0x1.d3d4bffb13a41p+979}, {0.5, -0x1.2d037cd6072b8p+979}}}), escala, 0);
    ASSERT_EQ(tiradas.size(), 1u);
    ASSERT_EQ(tiradas[0].size(), 2u);
    EXPECT_EQ(tiradas[0][0].y, 0);
    EXPECT_EQ(tiradas[0][1].y, 16);
}

struct CasoSimplifica {
    const char *nombre;
    std::vector<Punto> tirada;
    std::vector<Punto> esperada;
};

TEST(Simplifica, DropsOnlyWhatNoRendererShows) {
    const CasoSimplifica casos[] = {
        {"a straight run: its ends", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}, {3, 3}}},
        {"0.04 px off the chord: dropped", {{0, 0}, {5, 0.04}, {10, 0}}, {{0, 0}, {10, 0}}},
        {"0.06 px off: kept", {{0, 0}, {5, 0.06}, {10, 0}}, {{0, 0}, {5, 0.06}, {10, 0}}},
        {"a turn back along the same line: kept",
         {{0, 0}, {10, 0}, {5, 0}},
         {{0, 0}, {10, 0}, {5, 0}}},
        {"a corner", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}, {{0, 0}, {10, 0}, {10, 10}}},
        {"two points", {{0, 0}, {1, 5}}, {{0, 0}, {1, 5}}},
        {"a lone point", {{3, 4}}, {{3, 4}}},
    };
    for (const CasoSimplifica &c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::vector<Punto> salida = simplifica(c.tirada);
        ASSERT_EQ(salida.size(), c.esperada.size());
        for (std::size_t i = 0; i < salida.size(); ++i) {
            EXPECT_EQ(salida[i].x, c.esperada[i].x) << i;
            EXPECT_EQ(salida[i].y, c.esperada[i].y) << i;
        }
    }
}

// However long a straight run, its points are dropped in bounded runs:
// every kept point is one of the run's, and some are kept in between.
TEST(Simplifica, LongStraightRunKeepsFewOfItsPoints) {
    std::vector<Punto> tirada(1000);
    for (std::size_t i = 0; i < tirada.size(); ++i) {
        tirada[i] = {static_cast<double>(i), 2.0 * static_cast<double>(i)};
    }
    const std::vector<Punto> salida = simplifica(tirada);
    EXPECT_GT(salida.size(), 2u);
    EXPECT_LT(salida.size(), 40u);
    EXPECT_EQ(salida.front().x, 0);
    EXPECT_EQ(salida.back().x, 999);
}

const std::string kFffd = "\xEF\xBF\xBD";

std::string fffd(int veces) {
    std::string s;
    for (int i = 0; i < veces; ++i) {
        s += kFffd;
    }
    return s;
}

struct CasoXml {
    const char *nombre;
    std::string texto;
    std::string esperado;
};

// XML's reserved characters escaped; well-formed UTF-8 as it is, each byte
// that no well-formed sequence takes replaced by U+FFFD, and the characters
// that XML does not allow too.
TEST(EscapaXml, ReservedCharactersAndWellFormedUtf8Only) {
    const CasoXml casos[] = {
        {"a sound expression", "x^2+3*sin(x)", "x^2+3*sin(x)"},
        {"the reserved five", "a<b&c>'\"", "a&lt;b&amp;c&gt;&apos;&quot;"},
        {"a tab stays", "x+\t1", "x+\t1"},
        {"other control characters", "a\nb\rc\x01\x1f", "a" + kFffd + "b" + kFffd + "c" + fffd(2)},
        // Well-formed: the first and last of each row of the table.
        {"2 bytes", "\xC2\x80\xDF\xBF", "\xC2\x80\xDF\xBF"},
        {"3 bytes after E0", "\xE0\xA0\x80\xE0\xBF\xBF", "\xE0\xA0\x80\xE0\xBF\xBF"},
        {"3 bytes", "\xE1\x80\x80\xEC\xBF\xBF\xEE\x80\x80", "\xE1\x80\x80\xEC\xBF\xBF\xEE\x80\x80"},
        {"below the surrogates", "\xED\x80\x80\xED\x9F\xBF", "\xED\x80\x80\xED\x9F\xBF"},
        {"4 bytes after F0", "\xF0\x90\x80\x80\xF0\xBF\xBF\xBF",
         "\xF0\x90\x80\x80\xF0\xBF\xBF\xBF"},
        {"4 bytes", "\xF1\x80\x80\x80\xF3\xBF\xBF\xBF", "\xF1\x80\x80\x80\xF3\xBF\xBF\xBF"},
        {"up to U+10FFFF", "\xF4\x80\x80\x80\xF4\x8F\xBF\xBF", "\xF4\x80\x80\x80\xF4\x8F\xBF\xBF"},
        {"text around", "f\xC3\xA9 \xE2\x82\xAC", "f\xC3\xA9 \xE2\x82\xAC"},
        // Ill-formed: one U+FFFD a byte.
        {"overlong 2 bytes", "\xC0\x80\xC1\xBF", fffd(4)},
        {"overlong 3 bytes", "\xE0\x80\x80\xE0\x9F\xBF", fffd(6)},
        {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", fffd(6)},
        {"overlong 4 bytes", "\xF0\x80\x80\x80\xF0\x8F\xBF\xBF", fffd(8)},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd(4)},
        {"lead bytes F5 to FF", "\xF5\x80\x80\x80\xF8\x80\x80\x80\x80\xFF", fffd(10)},
        {"a lone continuation byte", "a\x80z", "a" + kFffd + "z"},
        {"cut short before text", "\xE2\x82x\xF0\x9D\x91y", fffd(2) + "x" + fffd(3) + "y"},
        {"cut short at the end", "x\xE2\x82", "x" + fffd(2)},
        {"a lead byte before a reserved one", "\xC3<", kFffd + "&lt;"},
        // Well-formed, but no character of XML.
        {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", fffd(3)},
    };
    for (const CasoXml &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(escapa_xml(c.texto.c_str()), c.esperado);
    }
}

}  // namespace

namespace {

bool se_solapan(const Caja &a, const Caja &b) {
    return a.izquierda < b.derecha && b.izquierda < a.derecha && a.arriba < b.abajo &&
           b.arriba < a.abajo;
}

// Over intervals from a few doubles wide to 1e300 wide, at offsets up to
// 1e15 either side of 0, on pictures from the smallest up: every text of
// the picture lies wholly inside it, by its estimated extent, no two
// overlap, and each axis has a tick.
TEST(Disposicion, TextsInsideThePictureAndApart) {
    const double centros[] = {0, 1, -1, 1000, -7.5e5, 123456.789, 1e9, -3e12, 1e15, -1e15};
    const double anchos[] = {0, 1e-300, 1e-12, 1e-3, 1, 37, 1e6, 1e100, 1e300};
    const struct {
        int ancho, alto;
    } tamanos[] = {{200, 150}, {233, 171}, {800, 500}, {1920, 1080}, {4000, 300}};
    const std::string largo(300, 'x');
    int casos = 0;
    for (const double centro : centros) {
        for (const double ancho : anchos) {
            // At least a few doubles wide.
            const double paso = std::nextafter(std::fabs(centro), HUGE_VAL) - std::fabs(centro);
            const double medio = std::max(ancho / 2, 3 * paso);
            const Ventana v{centro - medio, centro + medio, -centro - 2 * medio, -centro + medio};
            if (!std::isfinite(v.x1 - v.x0) || !(v.x0 < v.x1) || !(v.y0 < v.y1)) {
                continue;
            }
            for (const auto &t : tamanos) {
                for (const char *texto : {"x", largo.c_str()}) {
                    SCOPED_TRACE(std::to_string(centro) + " " + std::to_string(ancho) + " " +
                                 std::to_string(t.ancho) + "x" + std::to_string(t.alto));
                    ++casos;
                    const Disposicion d = disposicion_svg(v, texto, t.ancho, t.alto);
                    EXPECT_FALSE(d.x.valores.empty());
                    EXPECT_FALSE(d.y.valores.empty());
                    for (std::size_t i = 0; i < d.rotulos.size(); ++i) {
                        const Caja &c = d.rotulos[i].caja;
                        ASSERT_GE(c.izquierda, 0) << d.rotulos[i].texto;
                        ASSERT_LE(c.derecha, t.ancho) << d.rotulos[i].texto;
                        ASSERT_GE(c.arriba, 0) << d.rotulos[i].texto;
                        ASSERT_LE(c.abajo, t.alto) << d.rotulos[i].texto;
                        for (std::size_t j = 0; j < i; ++j) {
                            ASSERT_FALSE(se_solapan(c, d.rotulos[j].caja))
                                << d.rotulos[i].texto << " / " << d.rotulos[j].texto;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(casos, 500);
}

}  // namespace
