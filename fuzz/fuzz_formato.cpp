// Any double through the console's number format: the text follows the
// grammar -?digits.14digits | Inf | -Inf | NaN, reads back within half a unit
// of the 14th decimal, and carries a minus sign exactly when the value is
// negative and a printed digit is not zero.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "formato.h"

namespace {

void exige(bool condicion) {
    if (!condicion) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    if (tamano < sizeof(double)) {
        return 0;
    }
    double valor = 0;
    std::memcpy(&valor, datos, sizeof valor);

    char texto[FORMATO_MAX];
    const std::size_t largo = formatea_numero(valor, texto);
    exige(largo == std::strlen(texto) && largo < FORMATO_MAX);

    if (std::isnan(valor)) {
        exige(std::strcmp(texto, "NaN") == 0);
        return 0;
    }
    if (std::isinf(valor)) {
        exige(std::strcmp(texto, valor > 0 ? "Inf" : "-Inf") == 0);
        return 0;
    }

    const bool menos = texto[0] == '-';
    const char *p = texto + (menos ? 1 : 0);
    const char *punto = std::strchr(p, '.');
    exige(punto != nullptr && punto > p);
    bool algun_digito = false;
    for (const char *q = p; q != texto + largo; ++q) {
        if (q == punto) {
            continue;
        }
        exige(*q >= '0' && *q <= '9');
        algun_digito = algun_digito || *q != '0';
    }
    exige(texto + largo - punto - 1 == 14);
    exige(punto - p == 1 || *p != '0');  // no leading zeros
    exige(menos == (valor < 0 && algun_digito));

    double leido = 0;
    const auto r = std::from_chars(texto, texto + largo, leido);
    exige(r.ec == std::errc() && r.ptr == texto + largo);
    const double tolerancia =
        0.5e-14 * (1 + 1e-9) + std::numeric_limits<double>::epsilon() * std::fabs(valor);
    exige(std::fabs(leido - valor) <= tolerancia);
    return 0;
}
