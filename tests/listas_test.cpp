// Every place outside the module that lists the language's routines or
// operators names each one of the module's tables: the helps of consola and
// grafica, the Python docstring, the page's language line, the page's
// exactness measure, the header's comment and the fuzz dictionary. A
// routine added to the routine table and missed in one of them fails here,
// naming the place.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "escaneo.h"
#include "nombres.h"
#include "reglas.h"
#include "rutinas.h"

namespace {

std::string lee_fichero(const std::string &ruta) {
    std::ifstream fichero(ruta);
    std::ostringstream texto;
    texto << fichero.rdbuf();
    return texto.str();
}

std::string salida_de(const std::string &orden) {
    std::string texto;
    if (std::FILE *tubo = popen(orden.c_str(), "r")) {
        char pieza[4096];
        std::size_t leidos = 0;
        while ((leidos = std::fread(pieza, 1, sizeof pieza, tubo)) > 0) {
            texto.append(pieza, leidos);
        }
        pclose(tubo);
    }
    return texto;
}

bool es_de_nombre(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether `palabra` stands in `texto` as a whole word.
bool nombra(const std::string &texto, std::string_view palabra) {
    for (std::size_t p = texto.find(palabra); p != std::string::npos;
         p = texto.find(palabra, p + 1)) {
        const bool antes = p == 0 || !es_de_nombre(texto[p - 1]);
        const std::size_t fin = p + palabra.size();
        const bool despues = fin == texto.size() || !es_de_nombre(texto[fin]);
        if (antes && despues) {
            return true;
        }
    }
    return false;
}

struct Lugar {
    const char *nombre;
    std::string texto;
};

std::vector<Lugar> lugares() {
    const std::string raiz = FUNCION_FUENTES;
    std::vector<Lugar> lista = {
        {"python/funcion/__init__.py", lee_fichero(raiz + "/python/funcion/__init__.py")},
        {"web/index.html", lee_fichero(raiz + "/web/index.html")},
        {"web/exactitud.cpp", lee_fichero(raiz + "/web/exactitud.cpp")},
        {"fuzz/funcion.dict", lee_fichero(raiz + "/fuzz/funcion.dict")},
        {"docs/language.md", lee_fichero(raiz + "/docs/language.md")},
    };
#ifdef CONSOLA
    lista.push_back({"consola --help", salida_de(std::string(CONSOLA) + " --help")});
    lista.push_back({"grafica --help", salida_de(std::string(GRAFICA) + " --help")});
#endif
    return lista;
}

// The first name of each row of the routine table that `oferta` offers.
std::vector<std::string_view> nombres_de(funcion_interno::Oferta oferta) {
    std::vector<std::string_view> nombres;
    for (const funcion_interno::FilaRutina &fila : funcion_interno::filas_rutinas()) {
        if (fila.oferta == oferta) {
            nombres.push_back(fila.nombres[0]);
        }
    }
    return nombres;
}

TEST(Listas, EveryPlaceNamesEveryRoutineOfTheLanguage) {
    const std::vector<std::string_view> rutinas = nombres_de(funcion_interno::LENGUAJE);
    ASSERT_FALSE(rutinas.empty());
    for (const Lugar &lugar : lugares()) {
        SCOPED_TRACE(lugar.nombre);
        ASSERT_FALSE(lugar.texto.empty());
        for (const std::string_view rutina : rutinas) {
            EXPECT_TRUE(nombra(lugar.texto, rutina)) << rutina << " is missing";
        }
    }
}

// The Python tests' random texts use every form of every name.
TEST(Listas, ThePythonTestsTextsUseEveryFormOfTheLanguagesNames) {
    const std::string conftest =
        lee_fichero(std::string(FUNCION_FUENTES) + "/python/tests/conftest.py");
    ASSERT_FALSE(conftest.empty());
    for (const funcion_interno::FilaRutina &fila : funcion_interno::filas_rutinas()) {
        for (const std::string_view forma : fila.nombres) {
            if (fila.oferta == funcion_interno::LENGUAJE && !forma.empty()) {
                EXPECT_TRUE(nombra(conftest, "\"" + std::string(forma) + "\"")) << forma;
            }
        }
    }
}

// The extra names of function_names_math, wherever they are listed.
TEST(Listas, EveryPlaceNamesEveryExtraName) {
    std::vector<std::string_view> extras = nombres_de(funcion_interno::EXTRA);
    ASSERT_FALSE(extras.empty());
    for (const funcion_interno::ConstanteExtra &constante : funcion_interno::constantes_extra) {
        extras.push_back(constante.nombre);
    }
    const std::string raiz = FUNCION_FUENTES;
    std::vector<Lugar> lista = {
        {"docs/names.md", lee_fichero(raiz + "/docs/names.md")},
        {"web/index.html", lee_fichero(raiz + "/web/index.html")},
        {"python/funcion/__init__.py", lee_fichero(raiz + "/python/funcion/__init__.py")},
        {"include/funcion.h", lee_fichero(raiz + "/include/funcion.h")},
    };
#ifdef GRAFICA
    lista.push_back({"grafica --help", salida_de(std::string(GRAFICA) + " --help")});
#endif
    for (const Lugar &lugar : lista) {
        SCOPED_TRACE(lugar.nombre);
        ASSERT_FALSE(lugar.texto.empty());
        for (const std::string_view nombre : extras) {
            EXPECT_TRUE(nombra(lugar.texto, nombre)) << nombre << " is missing";
        }
    }
}

// The hints' scanner asks escaneo::es_operador; it must agree with the
// module's operator table on every byte.
TEST(Listas, TheHintsAndTheDictionaryKnowEveryOperatorOfTheTable) {
    for (int c = 0; c < 256; ++c) {
        const char caracter = static_cast<char>(c);
        EXPECT_EQ(escaneo::es_operador(caracter),
                  funcion_interno::fila_operador(caracter) != nullptr)
            << c;
    }
    const std::string diccionario =
        lee_fichero(std::string(FUNCION_FUENTES) + "/fuzz/funcion.dict");
    for (const funcion_interno::FilaOperador &fila : funcion_interno::tabla_operadores) {
        const char operador = static_cast<char>(fila.operacion);
        SCOPED_TRACE(operador);
        EXPECT_NE(diccionario.find(std::string("\"") + operador + "\""), std::string::npos);
    }
}

}  // namespace
