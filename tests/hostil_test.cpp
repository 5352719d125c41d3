// The console program on hostile input: endless, huge, binary or missing
// input and unwritable output. It never crashes, keeps its documented exit
// status and its memory stays small whatever the input size.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "ejecuta.h"

namespace {

// Peak memory is only meaningful for the plain build run directly: the
// sanitizers keep shadow memory of their own.
void memoria_acotada(const Ejecucion &e) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    (void)e;
#else
    if (envoltura() == nullptr) {
        EXPECT_LT(e.memoria, 8 * 1024) << "KiB";
    }
#endif
}

// Feeds `total` bytes of `relleno`, then an end of line, in 1 MiB pieces.
Entrada linea_enorme(std::size_t total, char relleno) {
    Entrada entrada;
    auto enviados = std::make_shared<std::size_t>(0);
    entrada.generador = [=]() -> std::string {
        if (*enviados > total) {
            return "";
        }
        const std::size_t trozo = std::min<std::size_t>(1 << 20, total - *enviados);
        *enviados += trozo == 0 ? 1 : trozo;
        return trozo == 0 ? std::string("\n") : std::string(trozo, relleno);
    };
    return entrada;
}

TEST(Hostil, EndlessAndHugeInputStopAtTheLimit) {
    Entrada cero;
    cero.fichero = "/dev/zero";
    const Ejecucion infinita = ejecuta(cero);
    EXPECT_EQ(infinita.estado, 255);
    EXPECT_EQ(infinita.salida, prompt);
    memoria_acotada(infinita);

    const Ejecucion enorme = ejecuta(linea_enorme(100u << 20, 'x'));
    EXPECT_EQ(enorme.estado, 255);
    EXPECT_EQ(enorme.salida, prompt);
    memoria_acotada(enorme);
}

TEST(Hostil, ClosedInputIsAnEmptyLine) {
    Entrada cerrada;
    cerrada.cerrada = true;
    const Ejecucion e = ejecuta(cerrada);
    EXPECT_EQ(e.estado, 255);
    EXPECT_EQ(e.salida, prompt + informe("Bad Tree", "", 0));
}

TEST(Hostil, UnwritableOutput) {
    Entrada cero;
    cero.fichero = "/dev/zero";
    EXPECT_EQ(ejecuta(cero, "/dev/full").estado, 255);
    EXPECT_EQ(ejecuta("sin(x)\n", "/dev/full").estado, 1);
    EXPECT_EQ(ejecuta("2 + x\n", "/dev/full").estado, 255);
}

TEST(Hostil, DeepTextsAtTheLimit) {
    const std::string abiertos(1023, '(');
    Ejecucion e = ejecuta(abiertos + "\n");
    EXPECT_EQ(e.estado, 255);
    EXPECT_EQ(e.salida, prompt + informe("Bad Tree", abiertos, 1023));
    memoria_acotada(e);

    // Each "-" takes the one before as its left operand and lacks a right one.
    const std::string menos(1023, '-');
    std::string esperado = prompt;
    for (int posicion = 1022; posicion >= 0; --posicion) {
        esperado += informe("Missing Second Operator", menos, posicion);
    }
    e = ejecuta(menos + "\n");
    EXPECT_EQ(e.estado, 255);
    EXPECT_EQ(e.salida, esperado);
    memoria_acotada(e);

    // (((x^x)^x)...)^x, 511 powers: 1 at x = 0 and 1, overflow beyond.
    std::string potencias;
    for (int i = 0; i < 511; ++i) {
        potencias += "x^";
    }
    potencias += "x";
    esperado = prompt + "f(x)=" + potencias + "\n";
    const char *valores[] = {"1.00000000000000", "1.00000000000000", "Inf", "Inf", "Inf"};
    for (int i = 0; i < 5; ++i) {
        esperado += "x=" + std::to_string(i) + ".00000000000000\nf(x)=" + valores[i] + "\n";
    }
    e = ejecuta(potencias + "\n");
    EXPECT_EQ(e.estado, 0);
    EXPECT_EQ(e.salida, esperado);
    memoria_acotada(e);
}

// Random bytes: a report or the values, never anything else.
TEST(Hostil, RandomBytes) {
    std::mt19937 azar(1212);
    for (int i = 0; i < 60; ++i) {
        std::string entrada(azar() % 1100, '\0');
        for (char &c : entrada) {
            c = static_cast<char>(azar() % 256);
        }
        SCOPED_TRACE("case " + std::to_string(i));
        const Ejecucion e = ejecuta(entrada);
        ASSERT_TRUE(e.estado == 0 || e.estado == 255) << e.estado;
        ASSERT_EQ(e.salida.compare(0, prompt.size(), prompt), 0);
        const std::string resto = e.salida.substr(prompt.size());
        if (e.estado == 0) {
            EXPECT_EQ(resto.compare(0, 5, "f(x)="), 0);
        } else {
            EXPECT_TRUE(resto.empty() || resto.compare(0, 6, "Error:") == 0);
        }
        memoria_acotada(e);
    }
}

}  // namespace
