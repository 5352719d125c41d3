// The token reader: cuts a text into numbers, the variable, operators and
// parentheses, function names, and unrecognised characters, one token per
// call, into the current token of the caller's Lector. Builds on different
// threads never meet. It never reports: an unrecognised character is a
// function token without a routine, for the check to report.
#include "lector.h"

#include <math.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <system_error>

#include "nombres.h"
#include "reglas.h"
#include "rutinas.h"

namespace funcion_interno {

namespace {

// ---------------------------------------------------------------- tables

// The names of the language's rows of the routine table, grouped by their
// first character, each group longest first: the search looks only at the
// names that can match, and the first match is the longest (log10 before
// log, sinh before sin). Made on first use (once, whatever the number of
// threads: a function-local static), so that a build from another unit's
// static initialisation finds it ready.
struct Candidato {
    std::string_view nombre;
    funcion_rutina rutina;
};

struct IndiceNombres {
    Candidato candidatos[kMaxFilasRutinas * kMaxFormas];
    // The candidates for first character c are candidatos[desde[c]] up to
    // candidatos[desde[c + 1]].
    uint16_t desde[257];
};

const IndiceNombres &indice_nombres() {
    static const IndiceNombres indice = [] {
        IndiceNombres resultado{};
        std::size_t cuenta = 0;
        for (int c = 0; c < 256; ++c) {
            resultado.desde[c] = static_cast<uint16_t>(cuenta);
            for (const FilaRutina &fila : filas_rutinas()) {
                for (const std::string_view nombre : fila.nombres) {
                    if (fila.oferta != LENGUAJE || nombre.empty() ||
                        static_cast<unsigned char>(nombre[0]) != c) {
                        continue;
                    }
                    // Longest first, in the table's order among names of one
                    // length: each goes after every one at least as long.
                    std::size_t i = cuenta++;
                    while (i > resultado.desde[c] &&
                           resultado.candidatos[i - 1].nombre.size() < nombre.size()) {
                        resultado.candidatos[i] = resultado.candidatos[i - 1];
                        --i;
                    }
                    resultado.candidatos[i] = {nombre, fila.rutina};
                }
            }
        }
        resultado.desde[256] = static_cast<uint16_t>(cuenta);
        return resultado;
    }();
    return indice;
}

// ---------------------------------------------------------------- reader

bool es_digito(char c) { return c >= '0' && c <= '9'; }

// The name test: true when the text at the cursor begins with `nombre`;
// then largo_nombre is its length. The cursor does not move.
bool empieza_por(Lector &lector, std::string_view nombre) {
    const char *texto = lector.copia + lector.cursor;
    // The first character rules out most names without a call.
    const bool coincide = !nombre.empty() && texto[0] == nombre[0] &&
                          std::strncmp(texto, nombre.data(), nombre.size()) == 0;
    if (coincide) {
        lector.largo_nombre = static_cast<int>(nombre.size());
    }
    return coincide;
}

// The length of what the reader's own table reads at the cursor: its first
// match, which its order makes the longest, else the variable, else 0.
std::size_t largo_propio(Lector &lector) {
    const IndiceNombres &indice = indice_nombres();
    const auto inicial = static_cast<unsigned char>(lector.copia[lector.cursor]);
    for (int i = indice.desde[inicial]; i < indice.desde[inicial + 1]; ++i) {
        if (empieza_por(lector, indice.candidatos[i].nombre)) {
            return indice.candidatos[i].nombre.size();
        }
    }
    return lector.copia[lector.cursor] == 'x' ? 1 : 0;
}

// A host's name at the cursor, when it is longer than what the reader's
// own table reads there (both tables together: the longest name wins, and
// a host's name never equals one of the reader's): a constant becomes a
// number token, a routine a function token, a variable a variable token
// with its number. False, with the cursor where
// it was, when the reader's own reading stands.
bool lee_del_anfitrion(Lector &lector, Token &token) {
    const Entrada *entrada = busca_nombre(*lector.nombres, lector.copia + lector.cursor);
    if (entrada == nullptr || entrada->largo <= largo_propio(lector)) {
        return false;
    }
    if (entrada->es_variable) {
        token.tipo = FUNCION_NODO_ANFITRION;
        token.valor = entrada->indice;
    } else if (entrada->rutina == nullptr) {
        token.tipo = NUMERO;
        token.valor = entrada->valor;
    } else {
        token.tipo = FUNCION;
        token.rutina = entrada->rutina;
        token.aridad = entrada->aridad > 1 ? entrada->aridad : 0;
    }
    lector.cursor += entrada->largo;
    return true;
}

#ifndef __EMSCRIPTEN__
// The value of a decimal text that std::from_chars found out of range: its
// order of magnitude decides between infinity and zero.
double fuera_de_rango(const char *inicio, const char *fin) {
    long orden = 0;  // decimal exponent of the first significant digit, plus one
    bool significativo = false;
    bool fraccion = false;
    const char *p = inicio;
    for (; p != fin && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            fraccion = true;
        } else if (significativo) {
            orden += fraccion ? 0 : 1;
        } else if (*p != '0') {
            significativo = true;
            orden += fraccion ? 0 : 1;
        } else if (fraccion) {
            --orden;
        }
    }
    long exponente = 0;
    if (p != fin) {
        ++p;
        const bool negativo = *p == '-';
        if (*p == '+' || *p == '-') {
            ++p;
        }
        for (; p != fin && exponente < 100000; ++p) {  // beyond that the sign alone decides
            exponente = exponente * 10 + (*p - '0');
        }
        exponente = negativo ? -exponente : exponente;
    }
    return orden + exponente > 0 ? HUGE_VAL : 0.0;
}
#endif

// Scans a number at `p`: blanks and tabs, a sign, digits with an optional
// point, and an exponent only when a digit follows. Returns how many
// characters it took (0: no digit, no number, and `valor` untouched); with
// a number, sets `valor`.
std::size_t escanea_numero(const char *p, double &valor) {
    const char *q = p;
    while (*q == ' ' || *q == '\t') {
        ++q;
    }
    bool negativo = false;
    if (*q == '+' || *q == '-') {
        negativo = *q == '-';
        ++q;
    }
    const char *inicio = q;
    std::size_t digitos = 0;
    for (; es_digito(*q); ++q) {
        ++digitos;
    }
    if (*q == '.') {
        ++q;
        for (; es_digito(*q); ++q) {
            ++digitos;
        }
    }
    if (digitos == 0) {
        return 0;
    }
    if (*q == 'e' || *q == 'E') {
        const char *e = q + 1;
        if (*e == '+' || *e == '-') {
            ++e;
        }
        if (es_digito(*e)) {
            for (q = e; es_digito(*q); ++q) {
            }
        }
    }
    double v = 0.0;
    if (q - inicio == static_cast<std::ptrdiff_t>(digitos) && digitos <= 15) {
        // Up to 15 digits alone: an integer below 2^53, exact as a double.
        int64_t entero = 0;
        for (const char *d = inicio; d != q; ++d) {
            entero = entero * 10 + (*d - '0');
        }
        v = static_cast<double>(entero);
    } else {
#ifdef __EMSCRIPTEN__
        // Emscripten's C++ library reads no floating-point from_chars; its C
        // library's strtod rounds correctly as well, gives infinity and zero
        // out of range, and knows no locale but C's.
        char numero[FUNCION_MAX_TEXTO + 1];
        const auto largo = static_cast<std::size_t>(q - inicio);
        std::memcpy(numero, inicio, largo);
        numero[largo] = '\0';
        v = std::strtod(numero, nullptr);
#else
        // from_chars reads the C locale's form whatever locale the program set.
        const auto resultado = std::from_chars(inicio, q, v, std::chars_format::general);
        if (resultado.ec == std::errc::result_out_of_range) {
            v = fuera_de_rango(inicio, q);
        }
#endif
    }
    // The sign goes on the value, so " -0" is negative zero.
    valor = negativo ? -v : v;
    return static_cast<std::size_t>(q - p);
}

}  // namespace

void lector_inicia(Lector &lector, const char *texto, std::size_t largo) {
    if (largo > 0) {
        std::memcpy(lector.copia, texto, largo);
    }
    lector.copia[largo] = '\0';
    lector.cursor = 0;
    lector.largo_nombre = 0;
    lector.token = Token{};
    lector.nombres = nullptr;
}

// The characters read as operator tokens: the parentheses and the
// operations of the operator table, marked once at compile time, so that
// the reader asks one question per character.
constexpr std::array<bool, 256> es_operador = [] {
    std::array<bool, 256> marcas{};
    marcas[static_cast<unsigned char>('(')] = true;
    marcas[static_cast<unsigned char>(')')] = true;
    for (const FilaOperador &fila : tabla_operadores) {
        marcas[static_cast<unsigned char>(fila.operacion)] = true;
    }
    return marcas;
}();

Token &siguiente_token(Lector &lector) {
    Token &token = lector.token;
    token = Token{};
    token.posicion = lector.cursor;
    const char c = lector.copia[lector.cursor];
    if (c == '\0') {
        token.tipo = VACIO;
        return token;
    }
    if (es_operador[static_cast<unsigned char>(c)]) {
        token.tipo = OPERADOR;
        token.operador = c;
        ++lector.cursor;
        return token;
    }
    const std::size_t tomados = escanea_numero(lector.copia + lector.cursor, token.valor);
    if (tomados > 0) {
        token.tipo = NUMERO;
        lector.cursor += static_cast<int>(tomados);
        return token;
    }
    // A host's name, one of the reader's, the variable, or else an
    // unrecognised character: a function token without a routine, for the
    // check to report. Without a host's table the test costs one branch.
    if (lector.nombres != nullptr && lee_del_anfitrion(lector, token)) {
        return token;
    }
    token.tipo = FUNCION;
    const IndiceNombres &indice = indice_nombres();
    const auto inicial = static_cast<unsigned char>(c);
    for (int i = indice.desde[inicial]; i < indice.desde[inicial + 1]; ++i) {
        if (empieza_por(lector, indice.candidatos[i].nombre)) {
            token.rutina = indice.candidatos[i].rutina;
            lector.cursor += lector.largo_nombre;
            return token;
        }
    }
    if (empieza_por(lector, "x")) {
        token.tipo = VARIABLE;
        token.variable = 'x';
        lector.cursor += lector.largo_nombre;
        return token;
    }
    ++lector.cursor;
    return token;
}

}  // namespace funcion_interno
