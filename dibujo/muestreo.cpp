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

// One plot's sampling as it goes: the columns of pixels and f's
// enclosure over each, the samples in order along x and what is known of
// the stretch after each, and the heights the window is chosen from (in
// order along x) with their marks: which may lie next to a pole (in or
// beside a column where f is not proven bounded), and which a search
// found.
struct Trabajo {
    const Muestreo &m;
    const Columnas &columnas;
    std::vector<Encierro> encierros;
    std::vector<Muestra> puntos;
    std::vector<Tramo> estados;
    std::vector<double> hs;
    std::vector<unsigned char> marcas;
};

// The heights of the samples, with those of `halladas` (found by a search,
// in order along x) among them, and their marks.
void anota_alturas(Trabajo &t, const std::vector<Muestra> &halladas) {
    const auto polar = [&](double x) { return cerca_de_polo(t.encierros, t.columnas.de(x)); };
    t.hs.clear();
    t.marcas.clear();
    std::size_t k = 0;
    for (const Muestra &p : t.puntos) {
        for (; k < halladas.size() && halladas[k].x < p.x; ++k) {
            t.hs.push_back(halladas[k].h);
            t.marcas.push_back(
                static_cast<unsigned char>(kHallada | (polar(halladas[k].x) ? kPolar : 0)));
        }
        t.hs.push_back(p.h);
        t.marcas.push_back(polar(p.x) ? kPolar : 0);
    }
}

// The window as asked for, or chosen from the start. A finite peak or
// well that the start steps over belongs in a chosen window: the columns
// where f is bounded are searched for it first, to a pixel of the window
// the start calls for.
void ventana_inicial(Trabajo &t, const PeticionMuestreo &peticion) {
    Ventana &ventana = t.m.curva.ventana;
    ventana.x0 = peticion.desde;
    ventana.x1 = peticion.hasta;
    ventana.log_y = peticion.log_y;
    if (peticion.y_fija) {
        ventana.y0 = peticion.ymin;
        ventana.y1 = peticion.ymax;
        if (peticion.log_y) {
            alto_log_minimo(ventana.y0, ventana.y1);
        }
        return;
    }
    elige_ventana(t.m, t.hs, t.marcas, {});
    const std::vector<Muestra> halladas =
        busca_en_columnas(t.m, t.columnas, t.encierros, t.puntos, t.estados, true);
    anota_alturas(t, halladas);
    inserta(t.puntos, t.estados, halladas);
    elige_ventana(t.m, t.hs, t.marcas, {});
}

// The ends of the pieces join the values the window is chosen from: a
// curve that comes down to 0 at a domain end shows it. If the window
// changes, the chords are judged again at its scale.
void ventana_con_extremos(Trabajo &t) {
    const Ventana &ventana = t.m.curva.ventana;
    std::vector<double> extremos;
    extremos_de_trozos(t.puntos, t.estados, extremos);
    const Ventana antes = ventana;
    elige_ventana(t.m, t.hs, t.marcas, extremos);
    if (ventana.y0 != antes.y0 || ventana.y1 != antes.y1) {
        std::replace(t.estados.begin(), t.estados.end(), HECHO, PENDIENTE);
        refina(t.m, t.puntos, t.estados);
    }
}

// At the window's final scale, every column covers what f reaches there
// to a pixel, or is a band.
void cubre_columnas(Trabajo &t) {
    const std::vector<Muestra> nuevas =
        busca_en_columnas(t.m, t.columnas, t.encierros, t.puntos, t.estados, false);
    if (!nuevas.empty()) {
        inserta(t.puntos, t.estados, nuevas);
        refina(t.m, t.puntos, t.estados);
    }
}

}  // namespace

Curva muestrea(const arbol *f, const PeticionMuestreo &peticion) {
    return muestrea(f, peticion, nullptr, nullptr);
}

Curva muestrea(const arbol *f, const PeticionMuestreo &peticion, const arbol *con_variables,
               const double *valores) {
    Curva curva{};
    const double rango = peticion.hasta - peticion.desde;
    int error = 0;
    const std::unique_ptr<arbol, void (*)(arbol *)> df(function_derivative(f, &error),
                                                       function_destroy);
    const Muestreo m{f,     peticion.log_y, rango * kAnchoMinimo, peticion.resolucion.alto,
                     curva, df.get(),       con_variables,        valores};
    const Columnas columnas{peticion.desde, peticion.hasta,
                            std::clamp(peticion.resolucion.ancho, 1, kMaxColumnas)};
    Trabajo t{m, columnas, encierros_de(m, columnas), {}, {}, {}, {}};

    m.evalua(rejilla_inicial(peticion.desde, peticion.hasta, peticion.resolucion.ancho), t.puntos);
    t.estados.assign(t.puntos.size() - 1, PENDIENTE);
    anota_alturas(t, {});
    ventana_inicial(t, peticion);
    refina(m, t.puntos, t.estados);
    if (!peticion.y_fija && !curva.agotada) {
        ventana_con_extremos(t);
    }
    cubre_columnas(t);
    busca_huecos(m, t.puntos, t.estados, rango);
    trozos_de(t.puntos, t.estados, curva);
    return curva;
}
