// The token reader: what each text reads as, token by token, with positions.
#include "lector.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "imprime_arbol.h"
#include "locale_coma.h"

namespace {

using funcion_interno::Lector;
using funcion_interno::siguiente_token;

// The reader of the tests below; `tokens` leaves it after the end token.
Lector lector;

// The tokens of `texto` as "token@position" separated by blanks: numbers
// by value, "x", operators and parentheses by their character, names by
// their routine, "?" for an unrecognised character.
std::string tokens(const char *texto) {
    funcion_interno::lector_inicia(lector, texto, std::strlen(texto));
    std::string salida;
    for (;;) {
        const funcion_interno::Token &t = siguiente_token(lector);
        std::string token;
        switch (t.tipo) {
            case VACIO:
                return salida;
            case NUMERO:
                token = numero(t.valor);
                break;
            case VARIABLE:
                token = std::string(1, t.variable);
                break;
            case OPERADOR:
                token = std::string(1, t.operador);
                break;
            case FUNCION:
                token = t.rutina == nullptr ? "?" : nombre_de(t.rutina);
                break;
            default:
                token = "tipo" + std::to_string(t.tipo);
        }
        salida += (salida.empty() ? "" : " ") + token + "@" + std::to_string(t.posicion);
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
    // Past the largest 64-bit integer: the nearest double, no wrap, no cap.
    {"9223372036854775808", "9.2233720368547758e+18@0"},
    {" -9223372036854775809", "-9.2233720368547758e+18@0"},
    {"9999999999999999999", "1e+19@0"},
    {"18446744073709551616", "1.8446744073709552e+19@0"},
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
    const funcion_interno::Token &fin = siguiente_token(lector);
    EXPECT_EQ(fin.tipo, VACIO);
    EXPECT_EQ(fin.posicion, 2);
    EXPECT_EQ(lector.cursor, 2);
}

// Each token carries its kind and the one field that the kind uses; the
// others are zero or null, whatever the token before it held.
TEST(Lector, ATokenCarriesOnlyTheFieldOfItsKind) {
    funcion_interno::lector_inicia(lector, "sin+x7s", 7);
    struct Esperado {
        int32_t tipo;
        double valor;
        char variable;
        char operador;
        bool con_rutina;
    };
    const Esperado esperados[] = {
        {FUNCION, 0, 0, 0, true}, {OPERADOR, 0, 0, '+', false}, {VARIABLE, 0, 'x', 0, false},
        {NUMERO, 7, 0, 0, false}, {FUNCION, 0, 0, 0, false},    {VACIO, 0, 0, 0, false},
    };
    for (const Esperado &e : esperados) {
        const funcion_interno::Token &t = siguiente_token(lector);
        SCOPED_TRACE(t.posicion);
        EXPECT_EQ(t.tipo, e.tipo);
        EXPECT_EQ(t.valor, e.valor);
        EXPECT_EQ(t.variable, e.variable);
        EXPECT_EQ(t.operador, e.operador);
        EXPECT_EQ(t.rutina != nullptr, e.con_rutina);
    }
}

// A program that uses the module may have set a locale whose decimal
// separator is a comma; numbers still read with a point.
TEST(Lector, NumbersIgnoreTheProcessLocale) {
    FUNCION_LOCALE_CON_COMA(guardado);
    funcion_interno::lector_inicia(lector, " 2.25e1", 7);
    const funcion_interno::Token t = siguiente_token(lector);
    std::setlocale(LC_ALL, guardado.c_str());
    EXPECT_EQ(t.tipo, NUMERO);
    EXPECT_EQ(t.valor, 22.5);
    EXPECT_EQ(lector.cursor, 7);
}

TEST(Lector, ReadsTheWholeLongestText) {
    const std::string limite(FUNCION_MAX_TEXTO, '1');
    EXPECT_EQ(tokens(limite.c_str()), numero(std::strtod(limite.c_str(), nullptr)) + "@0");
}

}  // namespace
