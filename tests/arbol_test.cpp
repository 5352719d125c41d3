// Tree building: the shapes that binding levels and the right-edge insertion
// give, with levels and positions where they matter.
#include <gtest/gtest.h>

#include <string>

#include "imprime_arbol.h"

namespace {

std::string forma(const char *texto, bool detalle = false) {
    arbol *raiz = function_create(texto);
    std::string dibujo = dibuja(raiz, detalle);
    function_destroy(raiz);
    return dibujo;
}

struct Caso {
    const char *texto;
    const char *arbol;
};

TEST(Arbol, Shapes) {
    const Caso casos[] = {
        {"2+3*4", "(+ 2 (* 3 4))"},
        {"2*3+4", "(+ (* 2 3) 4)"},
        {"(2+3)*4", "(* (+ 2 3) 4)"},
        {"2*(3+4)", "(* 2 (+ 3 4))"},
        {"sin(x)^2", "(^ (sin _ x) 2)"},
        {"2*sin(x+1)", "(* 2 (sin _ (+ x 1)))"},
        {"2^(-1)", "(^ 2 (- _ 1))"},
        {"x^2+3*x-1", "(- (+ (^ x 2) (* 3 x)) 1)"},
        // Equal levels group from the left, "^" included.
        {"8-4-2", "(- (- 8 4) 2)"},
        {"8/4*2", "(* (/ 8 4) 2)"},
        {"x^2^3", "(^ (^ x 2) 3)"},
        {"1+2+3+4", "(+ (+ (+ 1 2) 3) 4)"},
        // Unary operators have no left child.
        {"-x", "(- _ x)"},
        {"+x", "(+ _ x)"},
        {"2*(-3)", "(* 2 (- _ 3))"},
        {"-x^2", "(- _ (^ x 2))"},
        {"--x", "(- - x)"},
        // Faulty texts build trees too.
        {"2x", "(x 2 _)"},
        {"2(x)", "(2 _ x)"},
        {"2^-1", "(- (^ 2 _) 1)"},
        {"sin", "sin"},
        {"2sin(x)", "(sin 2 x)"},
        {"Sinh(x)", "(? sin x)"},
        {"foo(x)", "(? (? ? _) x)"},
        {"2 + x", "(+ (? 2 _) (x ? _))"},
        // Parentheses are not matched.
        {"x)+1", "(+ x 1)"},
        {"(x", "x"},
        {"((x)", "x"},
        {")x(+(1", "(x _ (+ _ 1))"},
        // Nothing inserted: an empty root.
        {"", "VACIO"},
        {"()", "VACIO"},
        {"(())", "VACIO"},
        {")(", "VACIO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(forma(c.texto), c.arbol);
    }
}

// Levels carry the parenthesis offset (-10 a level); positions are those of
// the tokens, counting parentheses and blanks.
TEST(Arbol, LevelsAndPositions) {
    const Caso casos[] = {
        {"2+3*4", "(+[4]@1 2[0]@0 (*[2]@3 3[0]@2 4[0]@4))"},
        {"(2+3)*4", "(*[2]@5 (+[-6]@2 2[-10]@1 3[-10]@3) 4[0]@6)"},
        {"sin(x)^2", "(^[1]@6 (sin[0]@0 _ x[-10]@4) 2[0]@7)"},
        {"2*sin(x+1)", "(*[2]@1 2[0]@0 (sin[0]@2 _ (+[-6]@7 x[-10]@6 1[-10]@8)))"},
        {"2^(-1)", "(^[1]@1 2[0]@0 (-[-6]@3 _ 1[-10]@4))"},
        {"x^2+3*x-1", "(-[4]@7 (+[4]@3 (^[1]@1 x[0]@0 2[0]@2) (*[2]@5 3[0]@4 x[0]@6)) 1[0]@8)"},
        {"((x))", "x[-20]@2"},
        {"2x", "(x[0]@1 2[0]@0 _)"},
        {"  7 *\t-x", "(-[4]@6 (*[2]@4 (?[0]@3 7[0]@0 _) ?[0]@5) x[0]@7)"},
        {"2* \t-7", "(*[2]@1 2[0]@0 -7[0]@2)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(forma(c.texto, true), c.arbol);
    }
}

// Each node carries its token's field, and the fields that its kind does
// not use are zero or null: the x in sqrt(x) holds no routine.
TEST(Arbol, NodesCarryTheirTokens) {
    arbol *raiz = function_create("sqrt(x)/1.5");
    ASSERT_EQ(raiz->tipo, OPERADOR);
    EXPECT_EQ(raiz->operador, '/');
    ASSERT_NE(raiz->izquierdo, nullptr);
    EXPECT_EQ(raiz->izquierdo->tipo, FUNCION);
    EXPECT_EQ(raiz->izquierdo->rutina(16.0), 4.0);
    EXPECT_EQ(raiz->izquierdo->izquierdo, nullptr);
    ASSERT_NE(raiz->izquierdo->derecho, nullptr);
    EXPECT_EQ(raiz->izquierdo->derecho->tipo, VARIABLE);
    EXPECT_EQ(raiz->izquierdo->derecho->variable, 'x');
    EXPECT_EQ(raiz->izquierdo->derecho->rutina, nullptr);
    EXPECT_EQ(raiz->izquierdo->derecho->operador, '\0');
    ASSERT_NE(raiz->derecho, nullptr);
    EXPECT_EQ(raiz->derecho->tipo, NUMERO);
    EXPECT_EQ(raiz->derecho->valor, 1.5);
    EXPECT_EQ(raiz->derecho->operador, '\0');
    EXPECT_EQ(raiz->valor, 0.0);
    EXPECT_EQ(raiz->rutina, nullptr);
    function_destroy(raiz);
}

// When a newcomer goes on top, the root's storage stays and its contents
// move down: the handle keeps pointing at the whole tree.
TEST(Arbol, RootStaysPutWhenDisplaced) {
    arbol *raiz = function_create("2");
    EXPECT_EQ(dibuja(raiz), "2");
    function_destroy(raiz);

    raiz = function_create("2+3");
    EXPECT_EQ(raiz->tipo, OPERADOR);
    EXPECT_EQ(raiz->posicion, 1);
    EXPECT_EQ(dibuja(raiz), "(+ 2 3)");
    function_destroy(raiz);
}

// Each build resets the offset and the reader: trees do not affect each other.
TEST(Arbol, BuildsAreIndependent) {
    arbol *primero = function_create("((1+x");
    arbol *segundo = function_create("2*x+1");
    EXPECT_EQ(dibuja(primero, true), "(+[-16]@3 1[-20]@2 x[-20]@4)");
    EXPECT_EQ(dibuja(segundo, true), "(+[4]@3 (*[2]@1 2[0]@0 x[0]@2) 1[0]@4)");
    function_destroy(primero);
    function_destroy(segundo);
    function_destroy(nullptr);
}

}  // namespace
