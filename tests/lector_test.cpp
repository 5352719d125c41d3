// The token reader: what each text reads as, token by token, with positions.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "dibujo.h"
#include "funcion_interno.h"
#include "locale_coma.h"

namespace {

using funcion_interno::Lector;
using funcion_interno::parsea;

// The reader of the tests below; `tokens` leaves it after the end token.
Lector lector;

// The tokens of `texto` as "token@position" separated by blanks: numbers
// by value, "x", operators and parentheses by their character, names by
// their routine, "?" for an unrecognised character.
std::string tokens(const char *texto) {
    int32_t tipo = 0;
    double valor = 0;
    char variable = 0;
    char operador = 0;
    funcion_rutina rutina = nullptr;
    std::string salida;
    const char *siguiente = texto;
    for (;;) {
        const int posicion = siguiente != nullptr ? 0 : lector.cursor;
        parsea(lector, siguiente, tipo, valor, variable, operador, rutina);
        siguiente = nullptr;
        std::string token;
        switch (tipo) {
            case 0:
                return salida;
            case 1:
                token = numero(valor);
                break;
            case 2:
                token = std::string(1, variable);
                break;
            case 3:
                token = std::string(1, operador);
                break;
            case 4:
                token = rutina == nullptr ? "?" : nombre_de(rutina);
                break;
            default:
                token = "tipo" + std::to_string(tipo);
        }
        salida += (salida.empty() ? "" : " ") + token + "@" + std::to_string(posicion);
    }
}

struct Caso {
    const char *texto;
    const char *tokens;
};

const Caso casos[] = {
    {"", ""},
    {"2x", "2@0 x@1"},
    {" 7", "7@0"},
    {"2 + x", "2@0 ?@1 +@2 ?@3 x@4"},
    {"x^2+3*x-1", "x@0 ^@1 2@2 +@3 3@4 *@5 x@6 -@7 1@8"},
    {"(2+3)*4", "(@0 2@1 +@2 3@3 )@4 *@5 4@6"},
    // Numbers: point forms, exponents only with a digit after them.
    {"1.5e3", "1500@0"},
    {".5", "0.5@0"},
    {"5.", "5@0"},
    {".", "?@0"},
    {"1.2.3", "1.2@0 0.29999999999999999@3"},
    {"x*2e", "x@0 *@1 2@2 ?@3"},
    {"2e+", "2@0 ?@1 +@2"},
    {"2E-3", "0.002@0"},
    {"2e+3", "2000@0"},
    {"2ex", "2@0 ?@1 x@2"},
    {"2exp(x)", "2@0 exp@1 (@4 x@5 )@6"},
    {"007", "7@0"},
    // A sign is part of a number only after blanks or tabs.
    {"2* -3", "2@0 *@1 -3@2"},
    {"2*-3", "2@0 *@1 -@2 3@3"},
    {"\t+4", "4@0"},
    {" \t -2.5E-1", "-0.25@0"},
    {" +", "?@0 +@1"},
    {" .", "?@0 ?@1"},
    {" -x", "?@0 -@1 x@2"},
    {" -0", "-0@0"},
    {" -0.0", "-0@0"},
    {" -123456789012345", "-123456789012345@0"},
    {"1234567890123456789", "1.2345678901234568e+18@0"},
    {"\n1", "?@0 1@1"},
    // No hexadecimal and no words for infinity or NaN.
    {"0x1", "0@0 x@1 1@2"},
    {"inf", "?@0 ?@1 ?@2"},
    {"nan", "?@0 ?@1 ?@2"},
    // Out of range: infinity above, zero below.
    {"1e400", "inf@0"},
    {" -1e400", "-inf@0"},
    {"1e-400", "0@0"},
    {" -1e-400", "-0@0"},
    {"0.0001e-320", "0@0"},
    {"1000000e-329", "9.8813129168249309e-324@0"},
    {"1e99999999999999999999", "inf@0"},
    {"0e99999999999999999999", "0@0"},
    {"2.4703282292062328e-324", "4.9406564584124654e-324@0"},
    {"1.7976931348623157e308", "1.7976931348623157e+308@0"},
    {"1.7976931348623159e308", "inf@0"},
    // Names match as prefixes, first row first.
    {"sinx", "sin@0 x@3"},
    {"Sinh", "sin@0 ?@3"},
    {"sinh(x)", "sinh@0 (@4 x@5 )@6"},
    {"log10(x)", "log10@0 (@5 x@6 )@7"},
    {"log1(x)", "log@0 1@3 (@4 x@5 )@6"},
    {"Log10", "log10@0"},
    {"LOG10", "log10@0"},
    {"SINe", "sin@0 ?@3"},
    {"sqrtx", "sqrt@0 x@4"},
    {"X", "?@0"},
    {"xx", "x@0 x@1"},
    {"\xc3\xa9", "?@0 ?@1"},
};

TEST(Lector, TextsReadAsTokensAtTheirPositions) {
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(tokens(c.texto), c.tokens);
    }
}

TEST(Lector, EveryNameFormReadsItsRoutine) {
    const Caso nombres[] = {
        {"sqrt", "sqrt"},   {"Sqrt", "sqrt"}, {"SQRT", "sqrt"},   {"abs", "abs"},
        {"Abs", "abs"},     {"ABS", "abs"},   {"log10", "log10"}, {"Log10", "log10"},
        {"LOG10", "log10"}, {"log", "log"},   {"Log", "log"},     {"LOG", "log"},
        {"exp", "exp"},     {"Exp", "exp"},   {"EXP", "exp"},     {"sinh", "sinh"},
        {"SinH", "sinh"},   {"SINH", "sinh"}, {"senh", "sinh"},   {"SenH", "sinh"},
        {"SENH", "sinh"},   {"cosh", "cosh"}, {"CosH", "cosh"},   {"COSH", "cosh"},
        {"tanh", "tanh"},   {"TanH", "tanh"}, {"TANH", "tanh"},   {"sin", "sin"},
        {"Sin", "sin"},     {"SIN", "sin"},   {"sen", "sin"},     {"Sen", "sin"},
        {"SEN", "sin"},     {"cos", "cos"},   {"Cos", "cos"},     {"COS", "cos"},
        {"tan", "tan"},     {"Tan", "tan"},   {"TAN", "tan"},
    };
    for (const Caso &c : nombres) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(tokens(c.texto), std::string(c.tokens) + "@0");
    }
    // Forms outside the table are read a character at a time.
    EXPECT_EQ(tokens("sQRT"), "?@0 ?@1 ?@2 ?@3");
    EXPECT_EQ(tokens("COSh"), "cos@0 ?@3");
}

TEST(Lector, CursorEndsAtTheLengthAndEndRepeats) {
    EXPECT_EQ(tokens(" 7"), "7@0");
    EXPECT_EQ(lector.cursor, 2);
    int32_t tipo = 9;
    double valor = 0;
    char variable = 0;
    char operador = 0;
    funcion_rutina rutina = nullptr;
    parsea(lector, nullptr, tipo, valor, variable, operador, rutina);
    EXPECT_EQ(tipo, 0);
    EXPECT_EQ(lector.cursor, 2);
}

// A token writes its kind and only the variables it concerns.
TEST(Lector, WritesOnlyTheVariablesOfTheToken) {
    int32_t tipo = -1;
    double valor = 42;
    char variable = '#';
    char operador = '#';
    funcion_rutina rutina = nullptr;

    parsea(lector, "+x7s?", tipo, valor, variable, operador, rutina);  // "+"
    EXPECT_EQ(tipo, 3);
    EXPECT_EQ(operador, '+');
    EXPECT_EQ(valor, 42);
    EXPECT_EQ(variable, '#');

    parsea(lector, nullptr, tipo, valor, variable, operador, rutina);  // "x"
    EXPECT_EQ(tipo, 2);
    EXPECT_EQ(variable, 'x');
    EXPECT_EQ(valor, 0);
    EXPECT_EQ(operador, '+');

    parsea(lector, nullptr, tipo, valor, variable, operador, rutina);  // "7"
    EXPECT_EQ(tipo, 1);
    EXPECT_EQ(valor, 7);
    EXPECT_EQ(rutina, nullptr);

    rutina = [](double v) { return v; };
    parsea(lector, nullptr, tipo, valor, variable, operador, rutina);  // "s": unrecognised
    EXPECT_EQ(tipo, 4);
    EXPECT_EQ(rutina, nullptr);
    EXPECT_EQ(valor, 0);
    EXPECT_EQ(variable, 'x');
    EXPECT_EQ(operador, '+');
}

// A program that uses the module may have set a locale whose decimal
// separator is a comma; numbers still read with a point.
TEST(Lector, NumbersIgnoreTheProcessLocale) {
    FUNCION_LOCALE_CON_COMA(guardado);
    int32_t tipo = 0;
    double valor = 0;
    char variable = 0;
    char operador = 0;
    funcion_rutina rutina = nullptr;
    parsea(lector, " 2.25e1", tipo, valor, variable, operador, rutina);
    std::setlocale(LC_ALL, guardado.c_str());
    EXPECT_EQ(tipo, 1);
    EXPECT_EQ(valor, 22.5);
    EXPECT_EQ(lector.cursor, 7);
}

TEST(Lector, TextLimit) {
    const std::string limite(FUNCION_MAX_TEXTO, '1');
    EXPECT_EQ(tokens(limite.c_str()), numero(std::strtod(limite.c_str(), nullptr)) + "@0");
    const std::string largo(FUNCION_MAX_TEXTO + 1, '1');
    EXPECT_EXIT(tokens(largo.c_str()), testing::ExitedWithCode(255), "");
}

}  // namespace
