// The console's number format. std::to_chars gives the exact, correctly
// rounded digits whatever the locale; the special values and the sign of a
// value that prints as zero are this format's own.
#include "formato.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

std::size_t formatea_numero(double valor, char *texto) {
    const char *especial = nullptr;
    if (std::isnan(valor)) {
        especial = "NaN";
    } else if (std::isinf(valor)) {
        especial = valor > 0 ? "Inf" : "-Inf";
    }
    if (especial != nullptr) {
        const std::size_t largo = std::strlen(especial);
        std::memcpy(texto, especial, largo + 1);
        return largo;
    }
#ifdef __EMSCRIPTEN__
    // Emscripten's C++ library has no floating-point to_chars; its C
    // library's %.14f is exact and rounds ties to even as well, in any locale.
    std::size_t largo = static_cast<std::size_t>(std::snprintf(texto, FORMATO_MAX, "%.14f", valor));
#else
    const auto fin =
        std::to_chars(texto, texto + FORMATO_MAX - 1, valor, std::chars_format::fixed, 14).ptr;
    *fin = '\0';
    std::size_t largo = static_cast<std::size_t>(fin - texto);
#endif
    // Negative zero, and a negative value that rounds to all zeros, print unsigned.
    if (texto[0] == '-' && std::strspn(texto + 1, "0.") == largo - 1) {
        std::memmove(texto, texto + 1, largo);
        --largo;
    }
    return largo;
}
