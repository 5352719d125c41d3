// The structure check: every report, in order, with its position.
#include <gtest/gtest.h>

#include <string>

#include "imprime_arbol.h"

namespace {

std::string informes;

void anota(const char *mensaje, int posicion) {
    informes +=
        (informes.empty() ? "" : ", ") + std::string(mensaje) + "@" + std::to_string(posicion);
}

void anota_en(void *contexto, const char *mensaje, int posicion) {
    auto &en = *static_cast<std::string *>(contexto);
    en += (en.empty() ? "" : ", ") + std::string(mensaje) + "@" + std::to_string(posicion);
}

// The reports of the check of `texto`, as "message@position, ...". The
// check with a context must report the same.
std::string comprueba(const char *texto) {
    informes.clear();
    arbol *raiz = function_create(texto);
    const std::string antes = dibuja(raiz, true);
    function_syntax_check(raiz, anota);
    std::string con_contexto;
    function_syntax_check_with(raiz, anota_en, &con_contexto);
    EXPECT_EQ(con_contexto, informes);
    EXPECT_EQ(dibuja(raiz, true), antes) << "the check changed the tree";
    function_destroy(raiz);
    return informes;
}

struct Caso {
    const char *texto;
    const char *informes;
};

TEST(Comprueba, Reports) {
    const Caso casos[] = {
        // Sound expressions draw no report.
        {"x^2+3*x-1", ""},
        {"-x", ""},
        {"+x", ""},
        {"-(-(x))", ""},
        {"2*sin(x+1)", ""},
        {"2^(-1)", ""},
        {"2* -3", ""},
        {"SQRT(ABS(x))", ""},
        {"x)+1", ""},
        {"(x", ""},
        // Empty trees: the position is where the reader stopped.
        {"", "Bad Tree@0"},
        {"()", "Bad Tree@2"},
        {"(( ))", "Unknow Function@2, Missing Argument@2"},
        {"((()))", "Bad Tree@6"},
        // Operands side by side.
        {"2x", "Missing Operator@1"},
        {"2(x)", "Missing Operator@0"},
        {"x2", "Missing Operator@1"},
        {"2(x)(3)", "Missing Operator@0, Missing Operator@5"},
        // Missing operands.
        {"2*-3", "Missing Second Operator@1"},
        {"--x", "Missing Second Operator@0"},
        {"2+", "Missing Second Operator@1"},
        {"*x", "Missing First Operator@0"},
        {"/", "Missing Second Operator@0, Missing First Operator@0"},
        {"2^-1", "Missing Second Operator@1"},
        {"x*(/2)", "Missing First Operator@3"},
        // Functions.
        {"sin", "Missing Argument@0"},
        {"sin()", "Missing Argument@0"},
        {"2sin(x)", "Missing Operator@1"},
        {"2xsin(x)", "Missing Operator@2"},  // the left subtree is not looked into
        {"sin(x)cos(x)", "Missing Operator@6"},
        {"Sinh(x)", "Unknow Function@3, Missing Operator@3"},
        {"foo(x)", "Unknow Function@2, Missing Operator@2"},
        {"X", "Unknow Function@0, Missing Argument@0"},
        {"(2*)sin(x)", "Missing Operator@4"},
        {"2 + x",
         "Missing Operator@4, Unknow Function@3, Missing Argument@3, Unknow Function@1, "
         "Missing Operator@1, Missing Argument@1"},
        {"1,5", "Missing Operator@2, Unknow Function@1, Missing Operator@1, Missing Argument@1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(comprueba(c.texto), c.informes);
    }
}

// The reporter is stored per check: a second check reports to its own.
TEST(Comprueba, EachCheckUsesItsReporter) {
    arbol *raiz = function_create("2x");
    informes.clear();
    function_syntax_check(raiz, anota);
    EXPECT_EQ(informes, "Missing Operator@1");
    static int llamadas = 0;
    function_syntax_check(raiz, [](const char *, int) { ++llamadas; });
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(informes, "Missing Operator@1");
    function_destroy(raiz);
}

// An empty tree reports the end of its own text, whatever was built since:
// the offset belongs to the tree.
TEST(Comprueba, BadTreeIsAtTheEndOfTheTreesOwnText) {
    arbol *vacio = function_create("((()))");
    arbol *otro = function_create("x+1");
    arbol *sin_texto = function_create(nullptr);
    informes.clear();
    function_syntax_check(vacio, anota);
    EXPECT_EQ(informes, "Bad Tree@6");
    informes.clear();
    function_syntax_check(sin_texto, anota);
    EXPECT_EQ(informes, "Bad Tree@0");
    function_destroy(sin_texto);
    function_destroy(otro);
    function_destroy(vacio);
}

}  // namespace
