// Python's funcion.evaluate without Python: the broadcasting walk of
// python/recorrido.cpp over inputs laid out in one backing buffer with
// shapes and strides of every kind (contiguous in either order, reversed,
// 0 where an input repeats, sides of 0 and 1), walked in blocks taken in
// reverse order as threads may take them, against function_calculate_with
// at each point of the broadcast shape, bit for bit.
//
// The input: a text (up to a NUL byte), read with the variables a, b, c
// and the extra names; then kCabecera bytes (zeros where the input ends):
// the variables' count (modulo 4), a byte of the output's order (bit 0:
// Fortran's) and of the block's size, and for each of x, a, b, c its
// number of dimensions (modulo 5; 0 a scalar), a shift of its start in
// the buffer, and for each dimension a side and a stride (see paso_de);
// then the bytes of the buffer's values, repeated to fill it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "entrada.h"
#include "funcion.h"
#include "recorrido.h"

namespace {

using funcion_python::Arreglo;

constexpr std::size_t kColumnas = 4;  // x, a, b, c
constexpr int kDimensiones = 4;       // the most an input takes here
constexpr std::size_t kPorColumna = 2 + 2 * kDimensiones;
constexpr std::size_t kCabecera = 2 + kColumnas * kPorColumna;
constexpr std::ptrdiff_t kMaxPuntos = 1 << 14;  // keeps each run short

// A side: mostly 0 to 4; some rows long enough to span the module's blocks.
std::ptrdiff_t lado_de(uint8_t byte) {
    const int corto = byte % 8;
    return corto < 6 ? corto % 5 : 1 + byte / 8;
}

// A stride in elements: the high half says contiguous in C order (0), in
// Fortran's (1), in C order reversed (2); else the low half is a stride
// of -4 to 4 (0 repeats the input along that dimension).
std::ptrdiff_t paso_de(uint8_t byte, int d, int dimensiones, const std::ptrdiff_t *forma) {
    std::ptrdiff_t seguido = 1;
    const int alto = byte >> 4;
    if (alto == 0 || alto == 2) {
        for (int e = d + 1; e < dimensiones; ++e) {
            seguido *= forma[e] > 0 ? forma[e] : 1;
        }
        return alto == 0 ? seguido : -seguido;
    }
    if (alto == 1) {
        for (int e = 0; e < d; ++e) {
            seguido *= forma[e] > 0 ? forma[e] : 1;
        }
        return seguido;
    }
    return (byte & 15) % 9 - 4;
}

// One input: its shape and strides in elements, its start in the buffer.
struct Entrada {
    int dimensiones = 0;
    std::ptrdiff_t forma[kDimensiones] = {};
    std::ptrdiff_t pasos[kDimensiones] = {};
    std::ptrdiff_t inicio = 0;
    std::ptrdiff_t alcance = 1;  // elements from inicio to its last one, plus 1
};

Entrada lee_columna(const uint8_t *bytes) {
    Entrada e;
    e.dimensiones = bytes[0] % (kDimensiones + 1);
    for (int d = 0; d < e.dimensiones; ++d) {
        e.forma[d] = lado_de(bytes[2 + 2 * d]);
    }
    std::ptrdiff_t bajo = 0;
    std::ptrdiff_t alto = 0;
    for (int d = 0; d < e.dimensiones; ++d) {
        e.pasos[d] = paso_de(bytes[3 + 2 * d], d, e.dimensiones, e.forma);
        const std::ptrdiff_t extremo = (e.forma[d] > 0 ? e.forma[d] - 1 : 0) * e.pasos[d];
        (extremo < 0 ? bajo : alto) += extremo;
    }
    e.inicio = -bajo + bytes[1] % 4;
    e.alcance = e.inicio + alto + 1;
    return e;
}

// The value of input e at the broadcast index `indice` (of `dimensiones`).
double valor_en(const Entrada &e, const std::vector<double> &memoria, const std::ptrdiff_t *indice,
                int dimensiones) {
    std::ptrdiff_t lugar = e.inicio;
    for (int d = 0; d < e.dimensiones; ++d) {
        const std::ptrdiff_t i = indice[dimensiones - e.dimensiones + d];
        lugar += (e.forma[d] == 1 ? 0 : i) * e.pasos[d];
    }
    return memoria[static_cast<std::size_t>(lugar)];
}

// An input copied in C order, as the extension copies one whose last
// stride is negative.
void copia_en_c(Arreglo &a, std::vector<double> &copia) {
    std::ptrdiff_t n = 1;
    for (int d = 0; d < a.dimensiones; ++d) {
        n *= a.forma[d];
    }
    copia.resize(static_cast<std::size_t>(n > 0 ? n : 1));
    std::ptrdiff_t indice[funcion_python::kMaxDimensiones] = {};
    for (std::ptrdiff_t j = 0; j < n; ++j) {
        std::ptrdiff_t resto = j;
        const char *lugar = a.base;
        for (int d = a.dimensiones - 1; d >= 0; --d) {
            indice[d] = resto % a.forma[d];
            resto /= a.forma[d];
            lugar += indice[d] * a.pasos[d];
        }
        std::memcpy(&copia[static_cast<std::size_t>(j)], lugar, sizeof(double));
    }
    std::ptrdiff_t paso = sizeof(double);
    for (int d = a.dimensiones - 1; d >= 0; --d) {
        a.pasos[d] = paso;
        paso *= a.forma[d];
    }
    a.base = reinterpret_cast<const char *>(copia.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    EntradaFuzz entrada;
    const auto *fin = static_cast<const uint8_t *>(std::memchr(datos, 0, tamano));
    const std::size_t largo = fin != nullptr ? static_cast<std::size_t>(fin - datos) : tamano;
    if (largo > FUNCION_MAX_TEXTO) {
        return 0;
    }
    std::memcpy(entrada.texto, datos, largo);
    entrada.texto[largo] = '\0';
    uint8_t cabecera[kCabecera] = {};
    const std::size_t tras = fin != nullptr ? tamano - largo - 1 : 0;
    std::memcpy(cabecera, datos + largo + (fin != nullptr ? 1 : 0), std::min(tras, kCabecera));
    std::vector<double> valores;
    if (tras > kCabecera) {
        valores.resize((tras - kCabecera) / sizeof(double));
        if (!valores.empty()) {
            std::memcpy(valores.data(), fin + 1 + kCabecera, valores.size() * sizeof(double));
        }
    }
    if (valores.empty()) {
        using limites = std::numeric_limits<double>;
        valores = {0.5,
                   -0.0,
                   2.0,
                   -3.25,
                   1e300,
                   limites::denorm_min(),
                   limites::infinity(),
                   limites::quiet_NaN()};
    }

    const int variables = cabecera[0] % 4;
    const std::size_t k = 1 + static_cast<std::size_t>(variables);
    funcion_nombres *nombres = tabla_con_variables(variables);
    funcion_arbol *raiz = function_parse_with(entrada.texto, largo, nombres, nullptr);
    function_names_destroy(nombres);
    if (cuenta_faltas(raiz) > 0) {
        function_destroy(raiz);
        return 0;
    }
    if (function_variables(raiz) != static_cast<std::size_t>(variables)) {
        std::abort();
    }

    // The inputs over one buffer, its values repeated to fill it.
    std::vector<Entrada> entradas(k);
    std::ptrdiff_t alcance = 1;
    for (std::size_t i = 0; i < k; ++i) {
        entradas[i] = lee_columna(cabecera + 2 + i * kPorColumna);
        alcance = std::max(alcance, entradas[i].alcance);
    }
    std::vector<double> memoria(static_cast<std::size_t>(alcance));
    for (std::size_t j = 0; j < memoria.size(); ++j) {
        memoria[j] = valores[j % valores.size()];
    }
    std::vector<Arreglo> arreglos(k);
    std::vector<const Arreglo *> punteros(k);
    for (std::size_t i = 0; i < k; ++i) {
        Arreglo &a = arreglos[i];
        const Entrada &e = entradas[i];
        a.base = reinterpret_cast<const char *>(memoria.data() + e.inicio);
        a.dimensiones = e.dimensiones;
        for (int d = 0; d < e.dimensiones; ++d) {
            a.forma[d] = e.forma[d];
            a.pasos[d] = e.pasos[d] * static_cast<std::ptrdiff_t>(sizeof(double));
        }
        punteros[i] = &a;
    }

    // The broadcast shape; where the walk refuses it, some dimension must
    // hold two sides other than 1.
    std::ptrdiff_t forma[funcion_python::kMaxDimensiones];
    int dimensiones = 0;
    if (!funcion_python::forma_difundida(punteros.data(), k, forma, dimensiones)) {
        bool choque = false;
        for (int d = 1; d <= kDimensiones; ++d) {
            std::ptrdiff_t visto = 1;
            for (const Entrada &e : entradas) {
                const std::ptrdiff_t lado = d <= e.dimensiones ? e.forma[e.dimensiones - d] : 1;
                choque = choque || (lado != 1 && visto != 1 && lado != visto);
                visto = lado != 1 ? lado : visto;
            }
        }
        if (!choque) {
            std::abort();
        }
        function_destroy(raiz);
        return 0;
    }
    std::ptrdiff_t n = 1;
    for (int d = 0; d < dimensiones; ++d) {
        n *= forma[d];
    }
    if (n > kMaxPuntos) {
        function_destroy(raiz);
        return 0;
    }

    // The plan, each input with a reversed last stride copied as the
    // extension copies it; then the blocks, the last one first.
    const bool fortran = (cabecera[1] & 1) != 0;
    const std::size_t bloque = 1 + cabecera[1] / 2;
    std::vector<double> ys(static_cast<std::size_t>(n), -7.0);
    funcion_python::Plan plan;
    plan.arbol = raiz;
    plan.ys = ys.data();
    std::vector<std::vector<double>> copias(k);
    std::size_t negativo = 0;
    int intentos = 0;
    while (
        !funcion_python::planea(punteros.data(), k, forma, dimensiones, fortran, plan, negativo)) {
        if (negativo >= k || ++intentos > static_cast<int>(k)) {
            std::abort();  // every input copied, yet refused
        }
        copia_en_c(arreglos[negativo], copias[negativo]);
    }
    const auto total = static_cast<std::size_t>(n);
    for (std::size_t desde = (total == 0 ? 0 : (total - 1) / bloque * bloque) + bloque;
         desde >= bloque;) {
        desde -= bloque;
        if (desde < total) {
            funcion_python::evalua_tramo(&plan, desde, std::min(bloque, total - desde));
        }
    }

    // Each point against the one-point walk, at its place in the output's order.
    std::ptrdiff_t indice[funcion_python::kMaxDimensiones] = {};
    for (std::ptrdiff_t j = 0; j < n; ++j) {
        std::ptrdiff_t resto = j;
        for (int d = 0; d < dimensiones; ++d) {
            const int dd = fortran ? d : dimensiones - 1 - d;
            indice[dd] = resto % forma[dd];
            resto /= forma[dd];
        }
        double punto[kColumnas];
        for (std::size_t i = 0; i < k; ++i) {
            punto[i] = valor_en(entradas[i], memoria, indice, dimensiones);
        }
        const double esperado = function_calculate_with(punto[0], punto + 1, raiz);
        if (!igual(ys[static_cast<std::size_t>(j)], esperado)) {
            std::abort();
        }
    }
    function_destroy(raiz);
    return 0;
}
