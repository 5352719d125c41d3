// Lays out the labels of the marks: groups the marks that lie too close
// to tell apart, then places each group's label at the first of a few
// places around its mark that stays inside the plot area and clear of the
// marks and labels already there, the global extremes and crossings first.
#include "marcas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "medidas.h"
#include "notables.h"
#include "trazo.h"

namespace dibujo {

namespace {

// A mark's half size in pixels (the largest, a global extreme's
// triangle), and the distance below which two marks form one group.
constexpr double kMedioMarca = 5;
constexpr double kJunta = 2 * kMedioMarca;
// The gap between a mark and its label.
constexpr double kHueco = 3;

struct Marca {
    double px;  // in the picture's pixels
    double py;
    std::size_t funcion;  // kMaxFunciones for a crossing
    std::size_t indice;   // in its function's points, or in the crossings
    int rango;            // the order in which labels are placed
    std::string texto;
    std::string clase;
};

std::string numero(double v) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.4g", v == 0 ? 0.0 : v);
    return texto;
}

std::string coordenadas(double x, double y) { return "(" + numero(x) + ", " + numero(y) + ")"; }

int rango_de(Notable clase) {
    switch (clase) {
        case Notable::mayor:
        case Notable::menor:
            return 0;
        case Notable::maximo:
        case Notable::minimo:
            return 2;
        case Notable::raiz:
            return 3;
    }
    return 3;
}

// A group's label: one mark's own; the kinds of marks at one place and
// their coordinates ("max, greatest (1.571, 1)"); else the kinds and
// where the first lies ("root, max near (0, 0)").
std::string texto_de_grupo(const std::vector<const Marca *> &grupo) {
    if (grupo.size() == 1) {
        return grupo.front()->texto;
    }
    std::string clases;
    bool juntas = true;
    const std::string &primera = grupo.front()->texto;
    const std::string sitio = primera.substr(primera.find(' ') + 1);
    for (const Marca *m : grupo) {
        if (clases.find(m->clase) == std::string::npos) {
            clases += (clases.empty() ? "" : ", ") + m->clase;
        }
        juntas = juntas && m->texto.substr(m->texto.find(' ') + 1) == sitio;
    }
    if (grupo.front()->clase == "root") {
        // A root's label tells x alone.
        return clases + " near " + sitio;
    }
    return clases + (juntas ? " " : " near ") + sitio;
}

}  // namespace

std::string texto_notable(const PuntoNotable &p) {
    if (p.clase == Notable::raiz) {
        return std::string("root ") + numero(p.x);
    }
    return std::string(nombre_notable(p.clase)) + " " + coordenadas(p.x, p.y);
}

Marcas marcas_de(const Grafico &g, int ancho, int alto, const Caja *ocupada) {
    Marcas r;
    const Resolucion area = resolucion_svg(ancho, alto);
    const Escala escala{g.ventana(), static_cast<double>(area.ancho),
                        static_cast<double>(area.alto)};
    const Caja lamina{kSvgIzquierda + 1.0, kSvgIzquierda + area.ancho - 1.0, kSvgArriba + 1.0,
                      kSvgArriba + area.alto - 1.0};
    std::vector<Marca> marcas;
    r.de_notables.resize(g.funciones.size());
    for (std::size_t i = 0; i < g.funciones.size(); ++i) {
        const std::vector<PuntoNotable> &notables = g.funciones[i].curva->notables;
        r.de_notables[i].assign(notables.size(), "");
        for (std::size_t k = 0; k < notables.size(); ++k) {
            const PuntoNotable &p = notables[k];
            const Punto en = escala.en({p.x, p.y});
            marcas.push_back({kSvgIzquierda + en.x, kSvgArriba + en.y, i, k, rango_de(p.clase),
                              texto_notable(p), nombre_notable(p.clase)});
        }
    }
    r.de_cruces.assign(g.cruces.size(), "");
    for (std::size_t k = 0; k < g.cruces.size(); ++k) {
        const Cruce &c = g.cruces[k];
        const Punto en = escala.en({c.x, c.y});
        marcas.push_back({kSvgIzquierda + en.x, kSvgArriba + en.y, kMaxFunciones, k, 1,
                          "cross " + coordenadas(c.x, c.y), "cross"});
    }
    // Only the marks inside the plot area are drawn.
    marcas.erase(std::remove_if(marcas.begin(), marcas.end(),
                                [&](const Marca &m) {
                                    return !(m.px >= lamina.izquierda - 1 &&
                                             m.px <= lamina.derecha + 1 &&
                                             m.py >= lamina.arriba - 1 && m.py <= lamina.abajo + 1);
                                }),
                 marcas.end());
    // The groups: in the order of placing, each mark joins the first group
    // whose first mark lies within kJunta of it.
    // By rank, then x; marks of one rank and x keep their order. An
    // insertion sort: the marks are few, and its code is a tenth of a
    // stable sort's, which the page pays for in bytes.
    const auto antes = [](const Marca &a, const Marca &b) {
        return a.rango != b.rango ? a.rango < b.rango : a.px < b.px;
    };
    for (std::size_t i = 1; i < marcas.size(); ++i) {
        Marca m = std::move(marcas[i]);
        std::size_t j = i;
        for (; j > 0 && antes(m, marcas[j - 1]); --j) {
            marcas[j] = std::move(marcas[j - 1]);
        }
        marcas[j] = std::move(m);
    }
    std::vector<std::vector<const Marca *>> grupos;
    for (const Marca &m : marcas) {
        const auto cerca = [&](const std::vector<const Marca *> &gr) {
            return std::fabs(gr.front()->px - m.px) < kJunta &&
                   std::fabs(gr.front()->py - m.py) < kJunta;
        };
        const auto grupo = std::find_if(grupos.begin(), grupos.end(), cerca);
        if (grupo != grupos.end()) {
            grupo->push_back(&m);
        } else {
            grupos.push_back({&m});
        }
    }
    // What a label must stay clear of: every mark, the legend, the labels
    // placed before it.
    std::vector<Caja> ocupadas;
    ocupadas.reserve(marcas.size() + 1);
    for (const Marca &m : marcas) {
        ocupadas.push_back(
            {m.px - kMedioMarca, m.px + kMedioMarca, m.py - kMedioMarca, m.py + kMedioMarca});
    }
    if (ocupada != nullptr) {
        ocupadas.push_back(*ocupada);
    }
    const double alto_texto = (kAscenso + kDescenso) * kTamanoMarca;
    for (const std::vector<const Marca *> &grupo : grupos) {
        const Marca &m = *grupo.front();
        const std::string texto = texto_de_grupo(grupo);
        const double lado = kMedioMarca + kHueco;
        const double arriba = m.py - lado - kDescenso * kTamanoMarca;
        const double abajo = m.py + lado + kAscenso * kTamanoMarca;
        const double medio = m.py + (kAscenso - kDescenso) * kTamanoMarca / 2;
        // The places tried, nearest first: above and below to either side,
        // straight above and below, beside, then a line further out.
        struct Sitio {
            double x;
            double y;
            Ancla ancla;
        };
        std::vector<Sitio> sitios;
        for (const double mas : {0.0, alto_texto}) {
            sitios.push_back({m.px + kHueco, arriba - mas, Ancla::inicio});
            sitios.push_back({m.px - kHueco, arriba - mas, Ancla::fin});
            sitios.push_back({m.px + kHueco, abajo + mas, Ancla::inicio});
            sitios.push_back({m.px - kHueco, abajo + mas, Ancla::fin});
            sitios.push_back({m.px, arriba - mas, Ancla::medio});
            sitios.push_back({m.px, abajo + mas, Ancla::medio});
        }
        sitios.push_back({m.px + lado, medio, Ancla::inicio});
        sitios.push_back({m.px - lado, medio, Ancla::fin});
        for (const Sitio &s : sitios) {
            const Rotulo candidato = rotulo(texto, s.x, s.y, s.ancla, kTamanoMarca);
            const bool libre = std::none_of(ocupadas.begin(), ocupadas.end(), [&](const Caja &c) {
                return c.solapa(candidato.caja);
            });
            if (candidato.caja.dentro_de(lamina) && libre) {
                r.rotulos.push_back(candidato);
                r.de_funcion.push_back(m.funcion);
                ocupadas.push_back(candidato.caja);
                (m.funcion == kMaxFunciones ? r.de_cruces[m.indice]
                                            : r.de_notables[m.funcion][m.indice]) = texto;
                break;
            }
        }
    }
    return r;
}

}  // namespace dibujo
