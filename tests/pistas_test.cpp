// The hints for common mistakes: which ones a text draws, and the repaired
// text offered, which the check must pass.
#include "pistas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "funcion.h"

// The hints ask the module to read names and repaired texts; the test is
// linked with --wrap=function_parse and --wrap=function_parse_with, so
// that every such read passes here and the characters offered to the
// module can be counted.
std::size_t caracteres_leidos = 0;
extern "C" funcion_arbol *__real_function_parse(const char *texto, size_t largo, int *error);
extern "C" funcion_arbol *__wrap_function_parse(const char *texto, size_t largo, int *error) {
    caracteres_leidos += largo;
    return __real_function_parse(texto, largo, error);
}
extern "C" funcion_arbol *__real_function_parse_with(const char *texto, size_t largo,
                                                     const funcion_nombres *nombres, int *error);
extern "C" funcion_arbol *__wrap_function_parse_with(const char *texto, size_t largo,
                                                     const funcion_nombres *nombres, int *error) {
    caracteres_leidos += largo;
    return __real_function_parse_with(texto, largo, nombres, error);
}

namespace {

struct Caso {
    const char *texto;
    std::vector<std::string> pistas;
};

const std::string kBlancos = "hint: blanks are not part of the language";
const std::string kProducto = "hint: a product needs its *";
const std::string kSigno = "hint: a sign right after an operator needs parentheses";
const std::string kPi = "hint: there is no pi in the language: use 3.141592653589793";
const std::string kE =
    "hint: there is no constant e in the language: use exp(1), and exp(x) for e^x";
const std::string kArgumento = "hint: a routine takes its argument in parentheses";
const std::string kPotencia = "hint: a power is written ^";
const std::string kLn = "hint: there is no ln in the language: log is the natural logarithm";
// How grafica offers the extra names, which its hints name.
constexpr const char *kGrafica = "grafica --math";
std::string mas(const char *nombre) {
    return std::string("hint: grafica --math provides ") + nombre;
}

TEST(Pistas, OnePerMistakeWithTheRepairedText) {
    const Caso casos[] = {
        // Sound texts draw none.
        {"x^2+3*sin(x)", {}},
        {"2* -3", {}},
        {"log10(x)", {}},
        {"", {}},
        // Faulty ones that no hint covers draw none either.
        {"*x", {}},
        {"foo(x)", {}},
        {"2 + x", {kBlancos + "; write 2+x"}},
        // A blank before a signed number is part of the number and stays.
        {"2* -3 + x", {kBlancos + "; write 2* -3+x"}},
        {"\tx +1", {kBlancos + "; write x+1"}},
        {"2x", {kProducto + "; write 2*x"}},
        {"2sin(x)", {kProducto + "; write 2*sin(x)"}},
        {"2exp(x)", {kProducto + "; write 2*exp(x)"}},
        {"x(x+1)", {kProducto + "; write x*(x+1)"}},
        {"xx", {kProducto + "; write x*x"}},
        {"(x+1)(x-1)", {kProducto + "; write (x+1)*(x-1)"}},
        {"2 x", {kBlancos + "; write 2*x"}},
        {"3x^2 + 2x - 1", {kBlancos + "; write 3*x^2+2*x-1", kProducto + "; write 3*x^2+2*x-1"}},
        {"pi*x", {kPi + "; write 3.141592653589793*x", mas("pi")}},
        {"2pi", {kPi + "; write 2*3.141592653589793", mas("pi")}},
        {"e^x", {kE + "; write exp(x)", mas("e")}},
        {"e^(x+1)", {kE + "; write exp(x+1)", mas("e")}},
        {"3*e^-x", {kE + "; write 3*exp(-x)", kSigno + "; write 3*exp(-x)", mas("e")}},
        // A number before a name with digits in it, and a name after ")".
        {"2log10(x)", {kProducto + "; write 2*log10(x)"}},
        {"(x+1)pi", {kPi + "; write (x+1)*3.141592653589793", mas("pi")}},
        // The module's extra names, each once, where to find them.
        {"asin(x)+floor(x)/asin(2)", {mas("asin"), mas("floor")}},
        {"2log2(x)", {kProducto, mas("log2")}},
        {"pie", {}},
        {"sin(pi*x",
         {kPi + "; write sin(3.141592653589793*x)", mas("pi"),
          "hint: the parentheses do not balance (1 opening, 0 closing); write "
          "sin(3.141592653589793*x)"}},
        {"2e", {}},
        {"ln(x)", {kLn + "; write log(x)"}},
        {"LN(x)", {kLn + "; write log(x)"}},
        {"2^-1", {kSigno + "; write 2^(-1)"}},
        {"x*-sin(x)", {kSigno + "; write x*(-sin(x))"}},
        {"x--(x+1)", {kSigno + "; write x-(-(x+1))"}},
        // A routine's argument without parentheses, with or without a blank.
        {"sinx", {kArgumento + "; write sin(x)"}},
        {"sin x", {kBlancos + "; write sin(x)", kArgumento + "; write sin(x)"}},
        {"sin2x+cosx",
         {kArgumento + "; write sin(2*x)+cos(x)", kProducto + "; write sin(2*x)+cos(x)"}},
        {"sinxcosx", {kArgumento + "; write sin(x)*cos(x)", kProducto + "; write sin(x)*cos(x)"}},
        // Other languages' ways: **, X, a decimal comma, bars.
        {"x**2", {kPotencia + "; write x^2"}},
        {"X^2+2X", {"hint: the variable is a lower-case x; write x^2+2*x"}},
        {"EXP(x)", {}},
        {"3,5*x", {"hint: the decimal point is a point; write 3.5*x"}},
        {"2,5", {"hint: the decimal point is a point; write 2.5"}},
        {"|x|+|x-1|", {"hint: |...| is written abs(...); write abs(x)+abs(x-1)"}},
        {"|x", {}},
        // x2 is x^2 only where nothing can go on after the digit.
        {"x2", {kPotencia + "; write x^2"}},
        {"x3-x", {kPotencia + "; write x^3-x"}},
        {"x10", {}},
        {"x2y", {}},
        {"2x2", {kProducto}},
        // Characters from outside the language, as typed or pasted.
        {"\xCF\x80*x",
         {"hint: \xCF\x80 is written 3.141592653589793 (or pi, with grafica --math); write "
          "3.141592653589793*x"}},
        {"x\xC2\xB2+x\xC2\xB3", {kPotencia + "; write x^2+x^3"}},
        {"2\xC3\x97x-x\xC2\xB7x", {"hint: a product is written *; write 2*x-x*x"}},
        {"\xE2\x88\x92x", {"hint: the minus sign is written -; write -x"}},
        {"\xEF\xBB\xBFx+1",
         {"hint: the text begins with a byte-order mark, an invisible character; write x+1"}},
        {"x\xC2\xB2 + 3,5\xC2\xB7sinx",
         {"hint: a product is written *; write x^2+3.5*sin(x)",
          kPotencia + "; write x^2+3.5*sin(x)",
          "hint: the decimal point is a point; write x^2+3.5*sin(x)",
          kBlancos + "; write x^2+3.5*sin(x)", kArgumento + "; write x^2+3.5*sin(x)"}},
        // No repair that the check passes: the hint alone.
        {"sin x y", {kBlancos, kArgumento}},
        // Unbalanced parentheses: a warning, sound or not.
        {"sin(x", {"hint: the parentheses do not balance (1 opening, 0 closing); write sin(x)"}},
        {"x)+1", {"hint: the parentheses do not balance (0 opening, 1 closing); write x+1"}},
        {"2(x",
         {kProducto + "; write 2*(x)",
          "hint: the parentheses do not balance (1 opening, 0 closing); write 2*(x)"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(pistas(c.texto, std::strlen(c.texto), nullptr, kGrafica), c.pistas);
    }
}

// Read with a table of names, as grafica's --math and --define read: its
// names are no mistakes, and those it lacks still draw their hints.
TEST(Pistas, ATableOfNamesIsReadAsTheProgramReadsIt) {
    funcion_nombres *math = function_names_create();
    funcion_nombres *g = function_names_create();
    ASSERT_EQ(function_names_math(math), FUNCION_OK);
    ASSERT_EQ(function_names_constant(g, "g", 9.81), FUNCION_OK);
    struct ConTabla {
        const char *texto;
        const funcion_nombres *nombres;
        std::vector<std::string> pistas;
    };
    const ConTabla casos[] = {
        {"pi*x+asin(e)", math, {}},
        {"2\xCF\x80", math, {"hint: \xCF\x80 is written pi; write 2*pi"}},
        {"2asin(x)", math, {kProducto + "; write 2*asin(x)"}},
        {"2 + pi", math, {kBlancos + "; write 2+pi"}},
        {"g*asin(x)", g, {mas("asin")}},
        {"g + x", g, {kBlancos + "; write g+x"}},
        {"pi*g", g, {kPi + "; write 3.141592653589793*g", mas("pi")}},
        {"\xCF\x80*g",
         g,
         {"hint: \xCF\x80 is written 3.141592653589793 (or pi, with grafica --math); write "
          "3.141592653589793*g"}},
    };
    for (const ConTabla &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(pistas(c.texto, std::strlen(c.texto), c.nombres, kGrafica), c.pistas);
    }
    function_names_destroy(g);
    function_names_destroy(math);
}

// Each door names its own way to the extra names; one that has none (consola)
// names none.
TEST(Pistas, TheDoorSaysHowToGetTheExtraNames) {
    const char *texto = "asin(x)*pi";
    EXPECT_EQ(pistas(texto, std::strlen(texto), nullptr, "math=True"),
              (std::vector<std::string>{kPi, "hint: math=True provides asin",
                                        "hint: math=True provides pi"}));
    EXPECT_EQ(pistas(texto, std::strlen(texto)), std::vector<std::string>{kPi});
}

// A host's name may hold '_' and digits: the hints read it whole, as the
// module does, and a product before it gets its *.
TEST(Pistas, AHostsNameWithAnUnderscoreIsReadWhole) {
    funcion_nombres *nombres = function_names_create();
    ASSERT_EQ(function_names_routine(nombres, "f_2", [](double v) { return v; }), FUNCION_OK);
    ASSERT_EQ(function_names_constant(nombres, "pi_2", 1.57), FUNCION_OK);
    const char *texto = "2f_2(x)*pi_2";
    EXPECT_EQ(pistas(texto, std::strlen(texto), nombres, kGrafica),
              std::vector<std::string>{kProducto + "; write 2*f_2(x)*pi_2"});
    function_names_destroy(nombres);
}

// The longest text of letters, which a pasted word makes: each place of it
// is offered to the module as a name, a few characters long. (Every prefix
// of the rest of the run once was: 3.5 * 10^8 characters read, 16 s.)
TEST(Pistas, TheLongestRunOfLettersIsReadInLinearTime) {
    const std::string letras = std::string(FUNCION_MAX_TEXTO - 5, 'a') + "2x";
    caracteres_leidos = 0;
    EXPECT_EQ(pistas(letras.data(), letras.size()), std::vector<std::string>{kProducto});
    EXPECT_GT(caracteres_leidos, letras.size());
    EXPECT_LT(caracteres_leidos, 2000 * letras.size());
}

TEST(Pistas, NoneForATextTheModuleDoesNotRead) {
    const std::string largo(FUNCION_MAX_TEXTO + 1, 'x');
    EXPECT_TRUE(pistas(largo.data(), largo.size()).empty());
    EXPECT_TRUE(pistas("2 \0x", 4).empty());
}

}  // namespace
