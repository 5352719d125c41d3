// UTF-8 for the plot engine's writers: the length of a sequence, well
// formed or as its first byte announces it, a code point appended, and the
// characters a text holds.
#ifndef FUNCION_UTF8_H
#define FUNCION_UTF8_H

#include <cstddef>
#include <string>

// The length of the well-formed UTF-8 sequence at p (the rows of the
// Unicode table of well-formed byte sequences), 0 when none begins there.
inline int largo_utf8(const unsigned char *p) {
    const unsigned c = p[0];
    int largo = 0;
    unsigned min = 0x80;  // the range of the second byte
    unsigned max = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        largo = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        largo = 3;
        min = c == 0xE0 ? 0xA0 : 0x80;  // no overlong form
        max = c == 0xED ? 0x9F : 0xBF;  // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
        largo = 4;
        min = c == 0xF0 ? 0x90 : 0x80;  // no overlong form
        max = c == 0xF4 ? 0x8F : 0xBF;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (p[1] < min || p[1] > max) {
        return 0;
    }
    // The terminating zero fails this test, so nothing past it is read.
    for (int i = 2; i < largo; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return largo;
}

// The length of the UTF-8 sequence that begins with byte c (1 for a byte
// that begins none).
inline std::size_t largo_secuencia(unsigned char c) {
    return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
}

// Appends the UTF-8 of the code point `codigo` (below U+10000).
inline void anade_utf8(std::string &salida, unsigned codigo) {
    if (codigo < 0x80) {
        salida += static_cast<char>(codigo);
    } else if (codigo < 0x800) {
        salida += static_cast<char>(0xC0 | (codigo >> 6));
        salida += static_cast<char>(0x80 | (codigo & 0x3F));
    } else {
        salida += static_cast<char>(0xE0 | (codigo >> 12));
        salida += static_cast<char>(0x80 | ((codigo >> 6) & 0x3F));
        salida += static_cast<char>(0x80 | (codigo & 0x3F));
    }
}

// The columns that UTF-8 text takes: one a character.
inline int columnas_de(const std::string &texto) {
    int n = 0;
    for (const char c : texto) {
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

#endif
