// Draws the curve for a terminal in braille cells, with its axes, labels
// and title fitted to the columns and rows the terminal has.
#include "terminal.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ejes.h"
#include "rotulo.h"
#include "trazo.h"
#include "utf8.h"

using dibujo::Curva;
using dibujo::Punto;

namespace {

// Around the canvas: the title line above it, the x axis line and the line
// of x values below it; on its left the y values, right-aligned in 9
// columns (a label such as "-1.5e+06" and a blank), and the y axis line.
constexpr int kFilasFuera = 3;
constexpr int kMargenY = 9;
constexpr int kColumnasFuera = kMargenY + 1;

// The least plot: a canvas of ten columns and three rows. The largest,
// whatever size a terminal claims (up to 65535 x 65535 characters): wider
// and taller than any screen's text, and small enough that the canvas and
// its sampling stay within a picture's cost.
constexpr int kMinColumnas = kColumnasFuera + 10;
constexpr int kMinFilas = kFilasFuera + 3;
constexpr int kMaxColumnas = 1000;
constexpr int kMaxFilas = 500;

// About one x tick every 12 columns (a label and a gap), one y tick every
// 3 rows, and never fewer than 2 on an axis.
constexpr int kColumnasPorMarcaX = 12;
constexpr int kFilasPorMarcaY = 3;
constexpr int kMinMarcas = 2;
// The least of the expression that the title line keeps beside the notes.
constexpr int kMinTitulo = 12;

constexpr unsigned kBrailleVacio = 0x2800;  // the braille cell without dots
constexpr unsigned kEjeY = 0x2502;          // │
constexpr unsigned kEjeYMarca = 0x2524;     // ┤
constexpr unsigned kEsquina = 0x2514;       // └
constexpr unsigned kEjeX = 0x2500;          // ─
constexpr unsigned kEjeXMarca = 0x252C;     // ┬
// The characters that stand for the points of interest in their cells: a
// root, a local extremum, the greatest and the least value.
constexpr unsigned kSignoRaiz = 0x25CF;     // ●
constexpr unsigned kSignoExtremo = 0x25C6;  // ◆
constexpr unsigned kSignoMayor = 0x25B2;    // ▲
constexpr unsigned kSignoCruce = 0x2716;    // ✖
constexpr unsigned kSignoMenor = 0x25BC;    // ▼

// Dots of one braille cell: bit of the dot at column c (0, 1), row r (0-3).
constexpr unsigned kPuntoBraille[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

// The row or column, of n, that holds the coordinate u in cells: -1 before
// the first, n after the last (NaN too), so that no value off the canvas
// reaches an integer conversion.
int celda_de(double u, int n) {
    const double c = std::floor(u);
    return c >= -1 && c <= n ? static_cast<int>(c) : c < -1 ? -1 : n;
}

struct Lienzo {
    int columnas;  // characters
    int filas;
    std::vector<unsigned> celdas;
    // A character shown in place of a cell's dots (a point of interest);
    // 0 for none.
    std::vector<unsigned> signos;
    // Of several functions, the one (from 1) whose dots a cell shows in
    // its colour; 0 for none.
    std::vector<unsigned char> colores;

    Lienzo(int c, int f)
        : columnas(c),
          filas(f),
          celdas(static_cast<std::size_t>(c * f), 0),
          signos(static_cast<std::size_t>(c * f), 0),
          colores(static_cast<std::size_t>(c * f), 0) {}

    // Sets the dot whose square holds (x, y), or clears it with encendido
    // false. A point off the canvas (NaN included) is left out before any
    // conversion to an integer.
    void punto(double x, double y, bool encendido = true) {
        if (!(x >= 0 && y >= 0 && x < columnas * 2 && y < filas * 4)) {
            return;
        }
        const auto cx = static_cast<std::size_t>(x);
        const auto cy = static_cast<std::size_t>(y);
        const std::size_t celda = cy / 4 * static_cast<std::size_t>(columnas) + cx / 2;
        const unsigned bit = kPuntoBraille[cx % 2][cy % 4];
        celdas[celda] = encendido ? celdas[celda] | bit : celdas[celda] & ~bit;
    }

    // A segment between two points in dots, one dot per step along the
    // longer side.
    void linea(double xa, double ya, double xb, double yb) {
        const double pasos = std::ceil(std::max(std::fabs(xb - xa), std::fabs(yb - ya)));
        const int n = static_cast<int>(std::max(pasos, 1.0));
        for (int i = 0; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            punto(xa + t * (xb - xa), ya + t * (yb - ya));
        }
    }
};

// The axes, dotted, where the window holds them.
void dibuja_ejes(Lienzo &lienzo, const Escala &puntos) {
    const Ventana &v = puntos.ventana;
    const int ancho = lienzo.columnas * 2;
    const int alto = lienzo.filas * 4;
    if (v.y0 < 0 && v.y1 > 0) {
        const double y = std::floor(puntos.py(0));
        for (int x = 0; x < ancho; x += 2) {
            lienzo.punto(x, y);
        }
    }
    if (v.x0 < 0 && v.x1 > 0) {
        const double x = std::floor(puntos.px(0));
        for (int y = 0; y < alto; y += 2) {
            lienzo.punto(x, y);
        }
    }
}

// The curve's runs, cut to the canvas. A point on its bottom edge goes in
// the last row of dots rather than below it.
void dibuja_curva(Lienzo &lienzo, const Curva &curva, const Escala &puntos) {
    const double fondo = puntos.alto - 0.5;
    for (const std::vector<Punto> &tirada : a_pixeles(curva, puntos, 0)) {
        if (tirada.size() == 1) {
            lienzo.linea(tirada[0].x, tirada[0].y, tirada[0].x, tirada[0].y);
        }
        for (std::size_t i = 0; i + 1 < tirada.size(); ++i) {
            lienzo.linea(tirada[i].x, std::min(tirada[i].y, fondo), tirada[i + 1].x,
                         std::min(tirada[i + 1].y, fondo));
        }
    }
}

// An isolated point as a block of 2 x 2 dots; a hole as a ring of dots
// around an empty one, the curve's dots there cleared.
void dibuja_marcas(Lienzo &lienzo, const Curva &curva, const Escala &puntos) {
    for (const Punto &p : marcas_en(curva.aislados, puntos, 0)) {
        const double x = std::floor(p.x);
        const double y = std::floor(std::min(p.y, puntos.alto - 0.5));
        for (const double dx : {0.0, 1.0}) {
            for (const double dy : {0.0, 1.0}) {
                lienzo.punto(x + dx, y + dy);
            }
        }
    }
    for (const Punto &p : marcas_en(curva.huecos, puntos, 0)) {
        const double x = std::floor(p.x);
        const double y = std::floor(std::min(p.y, puntos.alto - 0.5));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                lienzo.punto(x + dx, y + dy, dx != 0 || dy != 0);
            }
        }
    }
}

// The colours of several functions on a terminal (ANSI), in the order of
// the pictures' colours; and the return to the terminal's own.
constexpr const char *kSinColor = "\x1b[0m";
std::string color_ansi(std::size_t i) {
    static const int codigos[dibujo::kMaxFunciones] = {34, 33, 32, 35, 31, 36, 95, 90};
    return "\x1b[" + std::to_string(codigos[i % dibujo::kMaxFunciones]) + "m";
}

// The text with each "^" exponent written in superscript characters
// ("10^-3" as "10⁻³").
std::string con_superindices(const std::string &texto) {
    static const unsigned cifras[10] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074,
                                        0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
    std::string salida;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (!dibujo::es_exponente(texto, i)) {
            salida += texto[i];
            continue;
        }
        std::size_t k = i + 1;
        if (texto[k] == '-') {
            anade_utf8(salida, 0x207B);
            ++k;
        }
        for (; k < texto.size() && texto[k] >= '0' && texto[k] <= '9'; ++k) {
            anade_utf8(salida, cifras[static_cast<std::size_t>(texto[k] - '0')]);
        }
        i = k - 1;
    }
    return salida;
}

// The axis with its labels and note in superscripts.
Eje legible(Eje e) {
    for (std::string &t : e.textos) {
        t = con_superindices(t);
    }
    e.nota = con_superindices(e.nota);
    return e;
}

// Several functions' curves: each drawn alone, then its dots added to the
// canvas, each cell in the colour of the last function with dots there.
void dibuja_curvas(Lienzo &lienzo, const dibujo::Grafico &g, const Escala &puntos) {
    for (std::size_t i = 0; i < g.funciones.size(); ++i) {
        Lienzo propio(lienzo.columnas, lienzo.filas);
        dibuja_curva(propio, *g.funciones[i].curva, puntos);
        dibuja_marcas(propio, *g.funciones[i].curva, puntos);
        for (std::size_t k = 0; k < propio.celdas.size(); ++k) {
            if (propio.celdas[k] != 0) {
                lienzo.celdas[k] |= propio.celdas[k];
                lienzo.colores[k] = g.varias() ? static_cast<unsigned char>(i + 1) : 0;
            }
        }
    }
}

// The points of interest, each as a character in the cell that holds it;
// where several share a cell, the global extremes before the local ones,
// and those before a root.
void dibuja_notables(Lienzo &lienzo, const Curva &curva, const Escala &celdas) {
    const auto rango = [](unsigned signo) {
        return signo == kSignoMayor || signo == kSignoMenor ? 3 : signo == kSignoExtremo ? 2 : 1;
    };
    for (const dibujo::PuntoNotable &p : curva.notables) {
        // A point on the right or bottom edge lies in the last cell.
        const int c =
            std::min(celda_de(celdas.px(p.x), lienzo.columnas + 1),
                     celdas.px(p.x) <= lienzo.columnas ? lienzo.columnas - 1 : lienzo.columnas);
        const int f = std::min(celda_de(celdas.py(p.y), lienzo.filas + 1),
                               celdas.py(p.y) <= lienzo.filas ? lienzo.filas - 1 : lienzo.filas);
        if (c < 0 || c >= lienzo.columnas || f < 0 || f >= lienzo.filas) {
            continue;
        }
        const unsigned signo = p.clase == dibujo::Notable::raiz    ? kSignoRaiz
                               : p.clase == dibujo::Notable::mayor ? kSignoMayor
                               : p.clase == dibujo::Notable::menor ? kSignoMenor
                                                                   : kSignoExtremo;
        unsigned &celda =
            lienzo.signos[static_cast<std::size_t>(f) * static_cast<std::size_t>(lienzo.columnas) +
                          static_cast<std::size_t>(c)];
        if (celda == 0 || rango(signo) > rango(celda)) {
            celda = signo;
        }
    }
}

// The crossings of several functions, each as a character in its cell.
void dibuja_cruces(Lienzo &lienzo, const dibujo::Grafico &g, const Escala &celdas) {
    for (const dibujo::Cruce &c : g.cruces) {
        const int columna = celda_de(celdas.px(c.x), lienzo.columnas);
        const int fila = celda_de(celdas.py(c.y), lienzo.filas);
        if (columna >= 0 && columna < lienzo.columnas && fila >= 0 && fila < lienzo.filas) {
            const std::size_t k =
                static_cast<std::size_t>(fila) * static_cast<std::size_t>(lienzo.columnas) +
                static_cast<std::size_t>(columna);
            lienzo.signos[k] = kSignoCruce;
            lienzo.colores[k] = 0;
        }
    }
}

// The title line: the expression, cut to the width with "..." where it is
// longer (bytes that are not printable ASCII show as "?"), and after it
// the notes of the axes' offsets or powers of ten.
std::string titulo(const dibujo::Grafico &g, int columnas, const Eje &x, const Eje &y) {
    std::string notas;
    if (!x.nota.empty()) {
        notas += "  x: " + x.nota;
    }
    if (!y.nota.empty()) {
        notas += "  y: " + y.nota;
    }
    const int libres = std::max(columnas - columnas_de(notas), kMinTitulo);
    // Of several functions, each named as in the legend, its name in its
    // colour.
    std::string linea;
    std::vector<std::size_t> nombres;  // where each name begins
    for (std::size_t i = 0; i < g.funciones.size(); ++i) {
        if (g.varias()) {
            linea += i > 0 ? "  " : "";
            nombres.push_back(linea.size());
        }
        linea += std::string(1, g.nombre(i)) + "(x)=" + g.funciones[i].texto;
    }
    for (char &c : linea) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            c = '?';
        }
    }
    if (linea.size() > static_cast<std::size_t>(libres)) {
        linea.resize(static_cast<std::size_t>(libres - 3));
        linea += "...";
    }
    if (columnas_de(linea + notas) > columnas) {
        notas.clear();  // a terminal too narrow for them
    }
    for (std::size_t k = nombres.size(); k-- > 0;) {
        if (nombres[k] + 1 < linea.size()) {
            linea.insert(nombres[k] + 1, kSinColor);
            linea.insert(nombres[k], color_ansi(k));
        }
    }
    return linea + notas + "\n";
}

// The y axis: its labels on the rows of their ticks, one a row, each within
// the margin.
Eje eje_y(const Escala &celdas, int filas) {
    const Ventana &v = celdas.ventana;
    return elige_eje(v.y0, v.y1, v.log_y, std::max(filas / kFilasPorMarcaY, kMinMarcas),
                     [&](const Eje &e) {
                         int anterior = -1;
                         for (std::size_t i = 0; i < e.valores.size(); ++i) {
                             const int fila = celda_de(celdas.py(e.valores[i]), filas);
                             if (fila == anterior || columnas_de(e.textos[i]) >= kMargenY) {
                                 return false;
                             }
                             anterior = fila;
                         }
                         return true;
                     });
}

// The canvas rows, each after its y value (at the rows of round ticks) and
// the y axis line.
std::string filas_del_lienzo(const Lienzo &lienzo, const Escala &celdas, const Eje &e) {
    std::vector<std::string> etiquetas(static_cast<std::size_t>(lienzo.filas));
    for (std::size_t i = 0; i < e.valores.size(); ++i) {
        const int fila = celda_de(celdas.py(e.valores[i]), lienzo.filas);
        if (fila >= 0 && fila < lienzo.filas) {
            etiquetas[static_cast<std::size_t>(fila)] = e.textos[i];
        }
    }
    std::string texto;
    for (int fila = 0; fila < lienzo.filas; ++fila) {
        const std::string &etiqueta = etiquetas[static_cast<std::size_t>(fila)];
        texto += std::string(
                     static_cast<std::size_t>(std::max(kMargenY - columnas_de(etiqueta), 0)), ' ') +
                 etiqueta;
        anade_utf8(texto, etiqueta.empty() ? kEjeY : kEjeYMarca);
        unsigned char actual = 0;
        for (int c = 0; c < lienzo.columnas; ++c) {
            const auto celda =
                static_cast<std::size_t>(fila) * static_cast<std::size_t>(lienzo.columnas) +
                static_cast<std::size_t>(c);
            const unsigned char color = lienzo.colores[celda];
            if (color != actual) {
                texto += color == 0 ? kSinColor : color_ansi(color - 1U);
                actual = color;
            }
            const unsigned signo = lienzo.signos[celda];
            anade_utf8(texto, signo != 0 ? signo : kBrailleVacio + lienzo.celdas[celda]);
        }
        if (actual != 0) {
            texto += kSinColor;
        }
        texto += "\n";
    }
    return texto;
}

// The column of the x tick at x on the canvas.
int columna(const Escala &celdas, const Pantalla &p, double x) {
    return std::clamp(celda_de(celdas.px(x), p.columnas_lienzo), 0, p.columnas_lienzo - 1);
}

// Where the x labels begin: centred under their ticks, those at the ends
// moved inside the line; -1 for a label left out. With `deja`, a label
// that would touch the one before is left out, or, for the last one, the
// one before it is (so the ends are labelled when there is room); without,
// the first such label makes the layout fail (false).
bool coloca_x(const Eje &e, const Escala &celdas, const Pantalla &p, bool deja,
              std::vector<int> &inicios) {
    inicios.assign(e.valores.size(), -1);
    std::vector<std::size_t> puestas;  // the labels placed, in order
    const auto fin = [&](std::size_t k) {
        return inicios[k] + columnas_de(e.textos[k]) + 1;  // the first free column after it
    };
    for (std::size_t i = 0; i < e.valores.size(); ++i) {
        const int largo = columnas_de(e.textos[i]);
        const int centro = kColumnasFuera + columna(celdas, p, e.valores[i]);
        const int inicio = std::clamp(centro - largo / 2, 0, std::max(p.columnas - largo, 0));
        const bool ultimo = i + 1 == e.valores.size();
        // The last label takes the place of the middle ones it touches.
        while (deja && ultimo && puestas.size() > 1 && inicio < fin(puestas.back())) {
            inicios[puestas.back()] = -1;
            puestas.pop_back();
        }
        if (!puestas.empty() && inicio < fin(puestas.back())) {
            if (!deja) {
                return false;
            }
            continue;
        }
        inicios[i] = inicio;
        puestas.push_back(i);
    }
    return true;
}

// The x axis line with its ticks, and their values below them.
std::string eje_x_texto(const Escala &celdas, const Pantalla &p, const Eje &e) {
    std::vector<int> inicios;
    coloca_x(e, celdas, p, true, inicios);
    std::string valores(static_cast<std::size_t>(p.columnas), ' ');
    std::vector<bool> es_marca(static_cast<std::size_t>(p.columnas_lienzo), false);
    std::string linea;
    int escritas = 0;  // columns of `linea` so far
    for (std::size_t i = 0; i < e.valores.size(); ++i) {
        es_marca[static_cast<std::size_t>(columna(celdas, p, e.valores[i]))] = true;
        if (inicios[i] >= 0) {
            linea +=
                std::string(static_cast<std::size_t>(inicios[i] - escritas), ' ') + e.textos[i];
            escritas = inicios[i] + columnas_de(e.textos[i]);
        }
    }
    std::string texto(kMargenY, ' ');
    anade_utf8(texto, kEsquina);
    for (int c = 0; c < p.columnas_lienzo; ++c) {
        anade_utf8(texto, es_marca[static_cast<std::size_t>(c)] ? kEjeXMarca : kEjeX);
    }
    return texto + "\n" + linea + "\n";
}

Eje eje_x(const Escala &celdas, const Pantalla &p) {
    const Ventana &v = celdas.ventana;
    std::vector<int> inicios;
    return elige_eje(v.x0, v.x1, false,
                     std::max(p.columnas_lienzo / kColumnasPorMarcaX, kMinMarcas),
                     [&](const Eje &e) { return coloca_x(e, celdas, p, false, inicios); });
}

}  // namespace

Pantalla pantalla_terminal(int columnas, int filas) {
    Pantalla p{};
    p.columnas = std::clamp(columnas, kMinColumnas, kMaxColumnas);
    p.filas = std::clamp(filas, kMinFilas, kMaxFilas);
    p.columnas_lienzo = p.columnas - kColumnasFuera;
    p.filas_lienzo = p.filas - kFilasFuera;
    return p;
}

void escribe_terminal(std::FILE *salida, const dibujo::Grafico &g, const Pantalla &pantalla) {
    const Ventana &v = g.ventana();
    const Resolucion r = pantalla.puntos();
    const Escala puntos{v, static_cast<double>(r.ancho), static_cast<double>(r.alto)};
    const Escala celdas{v, static_cast<double>(pantalla.columnas_lienzo),
                        static_cast<double>(pantalla.filas_lienzo)};
    Lienzo lienzo(pantalla.columnas_lienzo, pantalla.filas_lienzo);
    dibuja_ejes(lienzo, puntos);
    if (!g.varias()) {
        dibuja_curva(lienzo, *g.funciones.front().curva, puntos);
        dibuja_marcas(lienzo, *g.funciones.front().curva, puntos);
    } else {
        dibuja_curvas(lienzo, g, puntos);
    }
    for (const dibujo::Trazado &t : g.funciones) {
        dibuja_notables(lienzo, *t.curva, celdas);
    }
    dibuja_cruces(lienzo, g, celdas);
    const Eje x = legible(eje_x(celdas, pantalla));
    const Eje y = legible(eje_y(celdas, pantalla.filas_lienzo));
    const std::string todo = titulo(g, pantalla.columnas, x, y) +
                             filas_del_lienzo(lienzo, celdas, y) + eje_x_texto(celdas, pantalla, x);
    std::fputs(todo.c_str(), salida);
}

void escribe_terminal(std::FILE *salida, const Curva &curva, const char *texto,
                      const Pantalla &pantalla) {
    escribe_terminal(salida, dibujo::Grafico{{{&curva, texto}}, {}}, pantalla);
}
