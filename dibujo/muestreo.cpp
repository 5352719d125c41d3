// The sampler's order of work: the columns' enclosures, the start, the y
// window, the passes, the search of the columns at the window's final
// scale, and the pieces. pasadas.h samples the points, columnas.h searches
// the columns of pixels, trozos.h turns the samples into pieces.
#include "muestreo.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "columnas.h"
#include "pasadas.h"
#include "trozos.h"

using dibujo::Curva;

using namespace muestreo;

namespace {

// Narrowest interval, relative to the whole: below it a chord that is still
// not faithful is a pole or a jump, and a defined point next to an
// undefined one is a domain end. Far below a pixel, far above the spacing
// of doubles.
constexpr double kAnchoMinimo = 0x1p-40;

// The heights at the ends of the pieces that the refinement found (domain
// ends, the sides of poles), appended to `hs`.
void extremos_de_trozos(const std::vector<Muestra> &puntos, const std::vector<Tramo> &estados,
                        std::vector<double> &hs) {
    for (std::size_t i = 0; i + 1 < puntos.size(); ++i) {
        const bool fin = finito(puntos[i].h) && (estados[i] == CORTE || !finito(puntos[i + 1].h));
        const bool inicio =
            finito(puntos[i + 1].h) && (estados[i] == CORTE || !finito(puntos[i].h));
        if (fin) {
            hs.push_back(puntos[i].h);
        }
        if (inicio) {
            hs.push_back(puntos[i + 1].h);
        }
    }
}

// The y window from the heights of the start (in order along x) and of the
// ends of the pieces.
void elige_ventana(const Muestreo &m, const std::vector<double> &en_orden,
                   const std::vector<unsigned char> &marcas, const std::vector<double> &otros) {
    Ventana &v = m.curva.ventana;
    double h0 = 0;
    double h1 = 0;
    ventana_y(en_orden, marcas, otros, h0, h1);
    if (m.log_y) {
        h0 = std::clamp(h0, kMinDecada, kMaxDecada - 1);
        h1 = std::clamp(h1, h0 + kMinAltoLog, kMaxDecada);
        v.y0 = std::pow(10.0, h0);
        v.y1 = std::pow(10.0, h1);
    } else {
        v.y0 = h0;
        v.y1 = h1;
    }
}

}  // namespace

Curva muestrea(const arbol *f, const PeticionMuestreo &peticion) {
    Curva curva{};
    const double rango = peticion.hasta - peticion.desde;
    int error = 0;
    const std::unique_ptr<arbol, void (*)(arbol *)> df(function_derivative(f, &error),
                                                       function_destroy);
    const Muestreo m{f,     peticion.log_y, rango * kAnchoMinimo, peticion.resolucion.alto,
                     curva, df.get()};
    const Columnas columnas{peticion.desde, peticion.hasta,
                            std::clamp(peticion.resolucion.ancho, 1, kMaxColumnas)};
    std::vector<Encierro> encierros = encierros_de(m, columnas);

    std::vector<Muestra> puntos;
    m.evalua(rejilla_inicial(peticion.desde, peticion.hasta, peticion.resolucion.ancho), puntos);
    std::vector<Tramo> estados(puntos.size() - 1, PENDIENTE);
    // The heights the window is chosen from, in order along x, and marks:
    // which may lie next to a pole (in or beside a column where f is not
    // proven bounded), and which a search found.
    std::vector<double> hs;
    std::vector<unsigned char> marcas;
    const auto polar = [&](double x) { return cerca_de_polo(encierros, columnas.de(x)); };
    const auto alturas_de = [&](const std::vector<Muestra> &halladas) {
        hs.clear();
        marcas.clear();
        std::size_t k = 0;
        for (const Muestra &p : puntos) {
            for (; k < halladas.size() && halladas[k].x < p.x; ++k) {
                hs.push_back(halladas[k].h);
                marcas.push_back(
                    static_cast<unsigned char>(kHallada | (polar(halladas[k].x) ? kPolar : 0)));
            }
            hs.push_back(p.h);
            marcas.push_back(polar(p.x) ? kPolar : 0);
        }
    };
    alturas_de({});

    Ventana &ventana = curva.ventana;
    ventana.x0 = peticion.desde;
    ventana.x1 = peticion.hasta;
    ventana.log_y = peticion.log_y;
    if (peticion.y_fija) {
        ventana.y0 = peticion.ymin;
        ventana.y1 = peticion.ymax;
        if (peticion.log_y) {
            alto_log_minimo(ventana.y0, ventana.y1);
        }
    } else {
        // A finite peak or well that the start steps over belongs in the
        // window: the columns where f is bounded are searched for it first,
        // to a pixel of the window the start calls for.
        elige_ventana(m, hs, marcas, {});
        const std::vector<Muestra> halladas =
            busca_en_columnas(m, columnas, encierros, puntos, estados, true);
        alturas_de(halladas);
        inserta(puntos, estados, halladas);
        elige_ventana(m, hs, marcas, {});
    }
    refina(m, puntos, estados);
    if (!peticion.y_fija && !curva.agotada) {
        // The ends of the pieces join the values the window is chosen from:
        // a curve that comes down to 0 at a domain end shows it. If the
        // window changes, the chords are judged again at its scale.
        std::vector<double> extremos;
        extremos_de_trozos(puntos, estados, extremos);
        const Ventana antes = ventana;
        elige_ventana(m, hs, marcas, extremos);
        if (ventana.y0 != antes.y0 || ventana.y1 != antes.y1) {
            std::replace(estados.begin(), estados.end(), HECHO, PENDIENTE);
            refina(m, puntos, estados);
        }
    }
    // At the window's final scale, every column covers what f reaches there
    // to a pixel, or is a band.
    const std::vector<Muestra> nuevas =
        busca_en_columnas(m, columnas, encierros, puntos, estados, false);
    if (!nuevas.empty()) {
        inserta(puntos, estados, nuevas);
        refina(m, puntos, estados);
    }
    busca_huecos(m, puntos, estados, rango);
    trozos_de(puntos, estados, curva);
    return curva;
}
