// grafica's usage: faults reported as consola reports them, bad usage in
// one line with status 2, the options (--size, --math, --define, -o), the
// title, help and version, and output that cannot be written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "funcion.h"
#include "grafica.h"
#include "valores.h"

namespace {

// A faulty expression: consola's reports on standard error, then the hints
// for common mistakes, nothing on standard output, status 255.
TEST(GraficaUso, FaultsAreReportedAsConsolaDoes) {
    const Salida s = corre("GRAFICA -o /dev/null '2 + x'");
    EXPECT_EQ(s.estado, 255);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err,
              "Error:Missing Operator\nf(x)=2 + x\n         ^\n"
              "Error:Unknow Function\nf(x)=2 + x\n        ^\n"
              "Error:Missing Argument\nf(x)=2 + x\n        ^\n"
              "Error:Unknow Function\nf(x)=2 + x\n      ^\n"
              "Error:Missing Operator\nf(x)=2 + x\n      ^\n"
              "Error:Missing Argument\nf(x)=2 + x\n      ^\n"
              "hint: blanks are not part of the language; write 2+x\n");
    // A sound text whose parentheses do not balance is plotted, with a warning.
    const Salida abierto = corre("GRAFICA -o /dev/null 'sin(x'");
    EXPECT_EQ(abierto.estado, 0);
    EXPECT_EQ(abierto.err,
              "hint: the parentheses do not balance (1 opening, 0 closing); write sin(x)\n");
    const Salida vacio = corre("GRAFICA --data ''");
    EXPECT_EQ(vacio.estado, 255);
    EXPECT_EQ(vacio.out, "");
    EXPECT_EQ(vacio.err, "Error:Bad Tree\nf(x)=\n     ^\n");
}

TEST(GraficaUso, BadUsageIsOneLineAndStatus2) {
    const char *const ordenes[] = {
        "GRAFICA",
        "GRAFICA --frm 1 x",
        "GRAFICA --from 2 --to 1 x",
        "GRAFICA --from 1 --to 1 x",
        "GRAFICA --from abc x",
        "GRAFICA --from inf x",
        "GRAFICA --to",
        "GRAFICA --ymin 1 x",
        "GRAFICA --ymax 1 x",
        "GRAFICA --from 1abc x",
        "GRAFICA --to 2x x",
        "GRAFICA --ymin 0 --ymax '1 ' x",
        "GRAFICA --ymin 2 --ymax 1 x",
        "GRAFICA --size 10x10 x",
        "GRAFICA --size big x",
        "GRAFICA --size 199x150 x",
        "GRAFICA --size 200x149 x",
        "GRAFICA --size 20001x500 x",
        "GRAFICA --size 800x20001 x",
        "GRAFICA --size 800x500junk x",
        "GRAFICA --size '800x500 ' x",
        "GRAFICA --size 1e3x500 x",
        "GRAFICA --size 800X500 x",
        "GRAFICA --size 800x x",
        "GRAFICA --size x500 x",
        "GRAFICA --size 99999999999999999999x500 x",
        "GRAFICA --size 800x4294967796 x",
        "GRAFICA x x x x x x x x x^2",
        "GRAFICA -o",
        "GRAFICA --from -1e308 --to 1e308 x",
        "GRAFICA --ymin -1e308 --ymax 1e308 x",
        "GRAFICA --log-y --ymin 0 --ymax 1 x",
        "GRAFICA --log-y --ymin -1 --ymax 1 x",
        "GRAFICA --log-y=1 x",
        "GRAFICA --math=1 x",
        "GRAFICA --define",
        "GRAFICA --define g x",
        "GRAFICA --define g= x",
        "GRAFICA --define g=abc x",
        "GRAFICA --define g=inf x",
        "GRAFICA --define =1 x",
        "GRAFICA --define 1g=1 x",
        "GRAFICA --define x=1 x",
        "GRAFICA --define Sin=1 x",
        "GRAFICA --define g-h=1 x",
        "GRAFICA --define g=1 --define g=2 x",
        "GRAFICA --math --define pi=3 x",
    };
    for (const char *orden : ordenes) {
        SCOPED_TRACE(orden);
        const Salida s = corre(orden);
        EXPECT_EQ(s.estado, 2);
        EXPECT_EQ(s.out, "");
        EXPECT_EQ(s.err.rfind("grafica: ", 0), 0u) << s.err;
        EXPECT_EQ(s.err.find('\n'), s.err.size() - 1) << s.err;
    }
    const Salida largo = corre("GRAFICA " + std::string(1024, 'x'));
    EXPECT_EQ(largo.estado, 2);
}

// The sizes --size takes, both bounds included; each number may have
// blanks and a sign before it, as the numbers of the other options.
TEST(GraficaUso, PictureSizes) {
    const struct {
        const char *tamano;
        const char *atributos;
    } casos[] = {
        {"200x150", "width=\"200\" height=\"150\""},
        {"20000x20000", "width=\"20000\" height=\"20000\""},
        {"640x0400", "width=\"640\" height=\"400\""},
        {"' 640x 400'", "width=\"640\" height=\"400\""},
        {"+640x+400", "width=\"640\" height=\"400\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tamano);
        const Salida s = corre(std::string("GRAFICA --size ") + c.tamano + " 'sin(x)'");
        ASSERT_EQ(s.estado, 0) << s.err;
        EXPECT_NE(
            s.out.find(std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + c.atributos),
            std::string::npos);
    }
}

// The title is the expression as typed: a sound one holds blanks and tabs
// (before a number) at most; any other byte is a fault, so nothing is drawn.
TEST(GraficaUso, TitleIsTheSoundExpression) {
    const Salida s = corre("GRAFICA \"$(printf 'x+\\t1+ 2')\"");
    ASSERT_EQ(s.estado, 0) << s.err;
    EXPECT_NE(s.out.find("<title>f(x)=x+\t1+ 2</title>"), std::string::npos);
    const Salida t = corre(
        "script -qec \"stty rows 24 cols 80; GRAFICA \\\"\\$(printf 'x+\\\\t1')\\\"\" /dev/null");
    ASSERT_EQ(t.estado, 0) << t.err;
    EXPECT_EQ(t.out.rfind("f(x)=x+?1", 0), 0u) << t.out.substr(0, 20);
    for (const char *texto : {"x\\303\\251", "x<1", "\\377"}) {
        SCOPED_TRACE(texto);
        const Salida f = corre(std::string("GRAFICA \"$(printf '") + texto + "')\"");
        EXPECT_EQ(f.estado, 255);
        EXPECT_EQ(f.out, "");
    }
}

TEST(GraficaUso, HelpVersionAndExpressionsThatLookLikeOptions) {
    const Salida ayuda = corre("GRAFICA --help");
    EXPECT_EQ(ayuda.estado, 0);
    EXPECT_EQ(ayuda.out.rfind("usage: grafica", 0), 0u);
    EXPECT_NE(ayuda.out.find("  --math "), std::string::npos);
    EXPECT_NE(ayuda.out.find("  --define NAME=VALUE "), std::string::npos);
    const Salida version = corre("GRAFICA --version");
    EXPECT_EQ(version.estado, 0);
    EXPECT_EQ(version.out, "grafica (funcion) " FUNCION_VERSION "\n");
    // "-x" is the expression; after "--" so is anything.
    for (const char *orden : {"GRAFICA --data -x", "GRAFICA --data -- -x"}) {
        const Salida s = corre(orden);
        EXPECT_EQ(s.estado, 0) << orden << ": " << s.err;
        EXPECT_EQ(analiza(s.out).trozos.size(), 1u);
    }
}

// --math adds the module's extra names and --define NAME=VALUE a constant,
// both read in EXPR only where asked for; the hints tell where to find the
// extra names.
TEST(GraficaUso, MathAndDefineAddNames) {
    const Salida con_nombres =
        corre("GRAFICA --data --math --define g=9.81 --define=k_B=-2 'pi*x*g+k_B'");
    const Salida con_numeros = corre("GRAFICA --data '3.141592653589793*x*9.81+ -2'");
    ASSERT_EQ(con_nombres.estado, 0) << con_nombres.err;
    EXPECT_EQ(con_nombres.err, "");
    EXPECT_TRUE(con_nombres.out == con_numeros.out);
    // The extra routines are the C library's, point by point.
    const Salida cbrt = corre("GRAFICA --data --math --from -3 --to 5 'cbrt(x)'");
    ASSERT_EQ(cbrt.estado, 0) << cbrt.err;
    const Datos d = analiza(cbrt.out);
    ASSERT_EQ(d.trozos.size(), 1u);
    EXPECT_GT(d.trozos[0].size(), 100u);
    for (const auto &[x, y] : d.trozos[0]) {
        EXPECT_EQ(y, std::cbrt(x)) << x;
    }
    // Without --math, pi and asin are faults, and the hints say where they are.
    const Salida sin_math = corre("GRAFICA --data --define g=1 'asin(x)*pi*g'");
    EXPECT_EQ(sin_math.estado, 255);
    EXPECT_EQ(sin_math.out, "");
    const std::string mas = "hint: grafica --math provides ";
    EXPECT_NE(sin_math.err.find(mas + "asin\n" + mas + "pi\n"), std::string::npos) << sin_math.err;
    // A bad name says why, on one line.
    EXPECT_EQ(corre("GRAFICA --math --define pi=3 x").err,
              "grafica: --define cannot give 'pi', a name of --math (grafica --help tells the "
              "usage)\n");
    EXPECT_EQ(corre("GRAFICA --define g=1 --define g=2 x").err,
              "grafica: --define gives 'g' twice (grafica --help tells the usage)\n");
}

// Output that cannot be written is a failed run, and standard error names
// what could not be written and why, on one line (a subshell sends it to
// the captured standard output where standard output itself is full).
TEST(GraficaUso, UnwritableOutputIsAFailure) {
    const std::string lleno = "No space left on device\n";
    const struct {
        const char *orden;
        std::string error;
    } casos[] = {
        {"(GRAFICA x 2>&1 >/dev/full)", "grafica: cannot write standard output: " + lleno},
        {"(GRAFICA --help 2>&1 >/dev/full)", "grafica: cannot write standard output: " + lleno},
        {"(GRAFICA --version 2>&1 >/dev/full)", "grafica: cannot write standard output: " + lleno},
        {"GRAFICA --data -o /dev/full x", "grafica: cannot write /dev/full: " + lleno},
        {"GRAFICA -o /nonexistent/dir/f.svg x",
         "grafica: cannot write /nonexistent/dir/f.svg: No such file or directory\n"},
    };
    for (const auto &caso : casos) {
        const Salida s = corre(caso.orden);
        EXPECT_EQ(s.estado, 1) << caso.orden;
        EXPECT_EQ(s.out + s.err, caso.error) << caso.orden;
    }
}

// The output file of each way of naming it.
TEST(GraficaUso, OutputFileAsNamed) {
    const std::string carpeta =
        testing::TempDir() + "grafica_salida_" + std::to_string(getpid()) + "/";
    ASSERT_EQ(std::system(("rm -rf '" + carpeta + "' && mkdir '" + carpeta + "'").c_str()), 0);
    for (const char *opcion : {"-o f.svg", "--output f.svg", "--output=f.svg", "-o=f.svg"}) {
        SCOPED_TRACE(opcion);
        const bool igual_es_nombre = std::string(opcion) == "-o=f.svg";  // -o takes no "="
        const Salida s = corre("cd '" + carpeta + "' && GRAFICA " + opcion + " x");
        EXPECT_EQ(s.estado, igual_es_nombre ? 2 : 0) << s.err;
        const std::string svg = lee(carpeta + "f.svg");
        if (!igual_es_nombre) {
            EXPECT_EQ(s.out, "");
            EXPECT_NE(svg.find("</svg>"), std::string::npos);
        }
        EXPECT_EQ(lee(carpeta + "=f.svg"), "");
        std::remove((carpeta + "f.svg").c_str());
        std::remove((carpeta + "=f.svg").c_str());
    }
    std::remove(carpeta.c_str());
}

}  // namespace
