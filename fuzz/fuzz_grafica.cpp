// grafica's pipeline: the expression text, then (after a NUL byte) the
// interval, the window and the sizes, from the fuzzer's bytes. A sound text
// is sampled as grafica samples it, and every output written: the SVG must
// be well formed with every number finite, the text plot the terminal's
// size, the data and the gnuplot script finite with the module's values,
// the points of interest (when a flag asks for them) where f is 0 or its
// derivative is, and the plot within its evaluation budget. Any fault
// aborts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "entrada.h"
#include "grafica_salidas.h"

namespace {

// The bytes after the text, read in order; zeros once they run out.
struct Bytes {
    const uint8_t *datos;
    std::size_t tamano;

    template <typename T>
    T lee() {
        T v{};
        const std::size_t n = tamano < sizeof v ? tamano : sizeof v;
        std::memcpy(&v, datos, n);
        datos += n;
        tamano -= n;
        return v;
    }
};

// A side of a picture or a terminal, from minimo to maximo, from two bytes:
// with the high bit clear within 200 of the least, so that most runs are
// fast, else anywhere up to the largest.
int lado(uint16_t bits, int minimo, int maximo) {
    const int tramo = (bits & 0x8000) != 0 ? maximo - minimo : 200;
    return minimo + (bits & 0x7FFF) % (tramo + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, std::size_t tamano) {
    const auto *fin_texto = static_cast<const uint8_t *>(std::memchr(datos, 0, tamano));
    const std::size_t largo =
        fin_texto != nullptr ? static_cast<std::size_t>(fin_texto - datos) : tamano;
    if (largo > FUNCION_MAX_TEXTO) {
        return 0;
    }
    const std::string texto(reinterpret_cast<const char *>(datos), largo);
    arbol *f = function_create(texto.c_str());
    const int faltas = cuenta_faltas(f);
    function_destroy(f);
    if (faltas > 0) {
        return 0;  // grafica reports it and draws nothing
    }
    Bytes b{fin_texto != nullptr ? fin_texto + 1 : datos + tamano,
            fin_texto != nullptr ? tamano - largo - 1 : 0};
    PeticionMuestreo p{};
    p.desde = -10;
    p.hasta = 10;
    const double desde = b.lee<double>();
    const double hasta = b.lee<double>();
    // The interval and the window as grafica's options take them.
    if (desde < hasta && std::isfinite(hasta - desde)) {
        p.desde = desde;
        p.hasta = hasta;
    }
    const uint8_t banderas = b.lee<uint8_t>();
    p.log_y = (banderas & 1) != 0;
    const double ymin = b.lee<double>();
    const double ymax = b.lee<double>();
    p.y_fija =
        (banderas & 2) != 0 && ymin < ymax && std::isfinite(ymax - ymin) && (!p.log_y || ymin > 0);
    p.ymin = ymin;
    p.ymax = ymax;
    const int ancho = lado(b.lee<uint16_t>(), 200, 20000);
    const int alto = lado(b.lee<uint16_t>(), 150, 20000);
    const int columnas = lado(b.lee<uint16_t>(), 0, 65535);
    const Pantalla pantalla = pantalla_terminal(columnas, lado(b.lee<uint16_t>(), 0, 65535));
    p.resolucion = (banderas & 4) != 0 ? pantalla.puntos() : resolucion_svg(ancho, alto);
    const bool puntos = (banderas & 8) != 0;
    const std::string falta = falta_en_grafica(texto.c_str(), p, ancho, alto, pantalla, puntos);
    if (!falta.empty()) {
        std::fprintf(stderr, "%s\n", falta.c_str());
        std::abort();
    }
    return 0;
}
