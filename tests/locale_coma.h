// The locale with a decimal comma for the tests that numbers ignore the
// process locale. The build makes it in its own tree (LOCPATH points there);
// where it could not, the tests say so and skip, or fail when
// FUNCION_REQUIRE_LOCALE is set, as in CI.
#ifndef FUNCION_TESTS_LOCALE_COMA_H
#define FUNCION_TESTS_LOCALE_COMA_H

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

// Sets LC_ALL to de_DE.UTF-8 and returns the locale to restore, or the
// empty string when it is not to be had.
inline std::string pon_locale_con_coma() {
    const char *previo = std::setlocale(LC_ALL, nullptr);
    const std::string guardado = previo != nullptr ? previo : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        return "";
    }
    return guardado;
}

#define FUNCION_LOCALE_CON_COMA(guardado)                                                         \
    const std::string guardado = pon_locale_con_coma();                                           \
    if (guardado.empty()) {                                                                       \
        if (std::getenv("FUNCION_REQUIRE_LOCALE") != nullptr) {                                   \
            FAIL() << "locale de_DE.UTF-8 is missing (LOCPATH=" << std::getenv("LOCPATH") << ")"; \
        }                                                                                         \
        GTEST_SKIP() << "locale de_DE.UTF-8 is missing: install the locales package";             \
    }

#endif
