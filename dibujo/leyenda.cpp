// Lays out the legend: its rows, its size, and the corner of the plot area
// where the curves cross it the least.
#include "leyenda.h"

#include <algorithm>
#include <string>

#include "medidas.h"
#include "trazo.h"

namespace dibujo {

namespace {

constexpr double kFila = 16;       // a row's height
constexpr double kLinea = 18;      // the line of colour's length
constexpr double kRelleno = 6;     // inside the box, around the rows
constexpr double kSeparacion = 8;  // from the plot area's edges
// A text longer than this part of the plot area's width is shortened.
constexpr double kParteDelAncho = 0.45;

}  // namespace

Leyenda leyenda_de(const Grafico &g, int ancho, int alto) {
    const Resolucion area = resolucion_svg(ancho, alto);
    std::vector<std::string> textos;
    double mas_ancho = 0;
    for (std::size_t i = 0; i < g.funciones.size(); ++i) {
        const std::string texto = std::string(1, g.nombre(i)) + "(x)=" + g.funciones[i].texto;
        textos.push_back(acorta(texto, kTamanoLetra, area.ancho * kParteDelAncho));
        mas_ancho = std::max(mas_ancho, ancho_texto(textos.back(), kTamanoLetra));
    }
    const double w = kRelleno + kLinea + kRelleno + mas_ancho + kRelleno;
    const double h = 2 * kRelleno + kFila * static_cast<double>(textos.size());
    // The corners, top right first; each scored by the curves' points
    // (thinned as drawn) inside it.
    const double izquierda = kSvgIzquierda + kSeparacion;
    const double derecha = kSvgIzquierda + area.ancho - kSeparacion - w;
    const double arriba = kSvgArriba + kSeparacion;
    const double abajo = kSvgArriba + area.alto - kSeparacion - h;
    const Escala escala{g.ventana(), static_cast<double>(area.ancho),
                        static_cast<double>(area.alto)};
    Caja mejor{};
    std::size_t menos = static_cast<std::size_t>(-1);
    for (const auto &[x, y] :
         {std::pair{derecha, arriba}, {izquierda, arriba}, {derecha, abajo}, {izquierda, abajo}}) {
        const Caja caja{x, x + w, y, y + h};
        std::size_t dentro = 0;
        for (const Trazado &t : g.funciones) {
            for (const std::vector<Punto> &tirada : a_pixeles(*t.curva, escala, 0)) {
                for (const Punto &p : tirada) {
                    const double px = kSvgIzquierda + p.x;
                    const double py = kSvgArriba + p.y;
                    dentro += px >= caja.izquierda && px <= caja.derecha && py >= caja.arriba &&
                                      py <= caja.abajo
                                  ? 1
                                  : 0;
                }
            }
        }
        if (dentro < menos) {
            menos = dentro;
            mejor = caja;
        }
    }
    Leyenda l{mejor, {}, {}, mejor.izquierda + kRelleno, mejor.izquierda + kRelleno + kLinea};
    for (std::size_t i = 0; i < textos.size(); ++i) {
        const double medio = mejor.arriba + kRelleno + kFila * (static_cast<double>(i) + 0.5);
        l.lineas.push_back(medio);
        l.textos.push_back(rotulo(textos[i], l.linea_hasta + kRelleno,
                                  medio + (kAscenso - kDescenso) * kTamanoLetra / 2, Ancla::inicio,
                                  kTamanoLetra));
    }
    return l;
}

const char *color_de(std::size_t i) {
    static const char *const colores[kMaxFunciones] = {"#1f5fbf", "#d9730d", "#2e8b57", "#8e44ad",
                                                       "#b03a2e", "#17808f", "#c2185b", "#5d6d7e"};
    return colores[i % kMaxFunciones];
}

char Grafico::nombre(std::size_t i) const {
    return funciones[i].nombre != '\0' ? funciones[i].nombre : nombre_de(i);
}

const char *Grafico::color(std::size_t i) const {
    return funciones[i].color != nullptr ? funciones[i].color : color_de(i);
}

char nombre_de(std::size_t i) {
    static const char nombres[kMaxFunciones + 1] = "fghpqrsu";
    return nombres[i % kMaxFunciones];
}

}  // namespace dibujo
