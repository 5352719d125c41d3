// The page's way into the module and the shared layers, compiled to
// WebAssembly: the front end's check with consola's report, hints and
// values, and the plot engine's sampler, points of interest and SVG writer,
// for each of the page's functions (f, g, h... in slots 0 to 7). The
// page's sliders are the variables of one table shared by every slot, so
// that one array of values serves every function and their differences.
// JavaScript passes texts in UTF-8 and reads back terminated strings and
// arrays of doubles in the module's memory; each result stays valid until
// the next call of the same function.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "funcion.h"
#include "grafico.h"
#include "muestreo.h"
#include "notables.h"
#include "revisa.h"
#include "svg.h"
#include "trazo.h"

namespace {

constexpr int kRanuras = 8;

// The kinds of points of interest as the page numbers them.
constexpr double kRaiz = 0;
constexpr double kMaximo = 1;
constexpr double kMinimo = 2;
constexpr double kPolo = 3;
constexpr double kCruce = 4;

// One function of the page: its text, its tree when sound (with the
// sliders' variables), the same with the sliders' values bound, and its
// last plot.
struct Ranura {
    std::string texto;
    arbol *sano = nullptr;
    arbol *atado = nullptr;  // `sano` with the values bound; `sano` itself without variables
    dibujo::Curva curva{};
    std::vector<double> puntos;    // the last curve's points, x and y in turn, by piece
    std::vector<int> trozos;       // the number of points in each piece
    std::vector<double> notables;  // kind, x and y of each point of interest
    double marco[16] = {};
};

struct Pagina {
    Ranura ranuras[kRanuras];
    std::vector<double> valores;  // the sliders' values, one per variable
    std::string revision;         // the last check's result, as JSON
    std::string svg;              // the last picture
    std::vector<double> cruces;   // the last crossings: x and y in turn
    std::vector<double> columna;  // the values at x = 0 to 4
    int ancho = 0;
    int alto = 0;
};

Pagina estado;

// The bytes of `texto` as the body of a JSON string. Bytes from 0x80 up
// pass as they are: the text came in as UTF-8.
void json_texto(std::string &salida, const std::string &texto) {
    salida += '"';
    for (const char c : texto) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            salida += '\\';
            salida += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            salida += escape;
        } else {
            salida += c;
        }
    }
    salida += '"';
}

// An address in the module's memory as JavaScript reads it, a number.
double direccion(const void *p) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(p)); }

void suelta_atado(Ranura &r) {
    if (r.atado != r.sano) {
        function_destroy(r.atado);
    }
    r.atado = nullptr;
}

void suelta_arboles(Ranura &r) {
    suelta_atado(r);
    function_destroy(r.sano);
    r.sano = nullptr;
}

// A table with the module's extra names when `extra`, and the variables
// named in `variables` (separated by commas); null when memory runs out.
funcion_nombres *tabla_de(bool extra, const char *variables) {
    funcion_nombres *tabla = function_names_create();
    if (tabla == nullptr) {
        return nullptr;
    }
    bool bien = !extra || function_names_math(tabla) == FUNCION_OK;
    std::string nombre;
    for (const char *c = variables;; ++c) {
        if (*c == ',' || *c == '\0') {
            // A name the table refuses is no variable: the text's check
            // then says what it is.
            if (!nombre.empty()) {
                const int r = function_names_variable(tabla, nombre.c_str());
                bien = bien && r != FUNCION_NO_MEMORY;
            }
            nombre.clear();
            if (*c == '\0') {
                break;
            }
        } else {
            nombre += *c;
        }
    }
    if (!bien) {
        function_names_destroy(tabla);
        return nullptr;
    }
    return tabla;
}

// The extra names and the last variables, kept while they stay the same.
funcion_nombres *tabla_actual(bool extra, const char *variables) {
    static funcion_nombres *tabla = nullptr;
    static std::string clave = "\x01";
    const std::string nueva = std::string(extra ? "1:" : "0:") + variables;
    if (nueva != clave) {
        function_names_destroy(tabla);
        tabla = tabla_de(extra, variables);
        clave = tabla != nullptr ? nueva : "\x01";
    }
    return tabla;
}

// The first `n` doubles at `v` as a JSON array, with consola's names for
// what is not finite.
void json_numeros(std::string &json, const double *v, std::size_t n) {
    json += "[";
    for (std::size_t i = 0; i < n; ++i) {
        char numero[40];
        if (std::isfinite(v[i])) {
            std::snprintf(numero, sizeof numero, "%.17g", v[i]);
        } else {
            std::snprintf(numero, sizeof numero, "\"%s\"",
                          std::isnan(v[i]) ? "NaN"
                          : v[i] > 0       ? "Inf"
                                           : "-Inf");
        }
        json += (i > 0 ? "," : "");
        json += numero;
    }
    json += "]";
}

void json_faltas(std::string &json, const frente::Revision &revision) {
    json += "[";
    for (std::size_t i = 0; i < revision.faltas.size(); ++i) {
        json += (i > 0 ? ",[" : "[") + std::to_string(revision.faltas[i].posicion) + ",";
        json_texto(json, revision.faltas[i].mensaje);
        json += "]";
    }
    json += "]";
}

// The unique roots of `f` over the window, each the midpoint of its proven
// interval, with the y of `g` there when it lies in the window's y range.
void raices(const arbol *f, const arbol *g, const Ventana &v, double clase,
            std::vector<double> &salida) {
    std::vector<funcion_root> halladas(256);
    std::size_t n = 0;
    if (f == nullptr ||
        function_roots(v.x0, v.x1, f, halladas.data(), halladas.size(), &n) != FUNCION_OK ||
        n > halladas.size()) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (halladas[i].unique != 1) {
            continue;
        }
        const double x = halladas[i].lo + (halladas[i].hi - halladas[i].lo) / 2;
        const double y = g != nullptr ? function_calculate(x, g) : NAN;
        if (g != nullptr && !(y >= v.y0 && y <= v.y1)) {
            continue;
        }
        salida.push_back(clase);
        salida.push_back(x);
        salida.push_back(y);
    }
}

// The poles of `f` in the window, as grafica --points lists them: each
// interval that function_poles proves, by its midpoint; the y of each is
// NaN.
void polos(const arbol *f, const Ventana &v, std::vector<double> &salida) {
    for (const double x : polos_probados(f, v)) {
        salida.push_back(kPolo);
        salida.push_back(x);
        salida.push_back(NAN);
    }
}

// Whether `f` is proven defined, continuous and of derivative `derivada`
// of sign `signo` (1 or -1) on [a, b]: each piece's enclosures say so,
// the pieces halved where they do not, at most `*presupuesto` of them.
bool monotona(const arbol *f, const arbol *derivada, double a, double b, int signo, int profundidad,
              int *presupuesto) {
    if (--*presupuesto < 0) {
        return false;
    }
    funcion_interval valor{};
    funcion_interval pendiente{};
    if (function_calculate_interval(a, b, f, &valor) != FUNCION_OK ||
        valor.decoration < FUNCION_DAC ||
        function_calculate_interval(a, b, derivada, &pendiente) != FUNCION_OK) {
        return false;
    }
    if (signo > 0 ? pendiente.lo > 0 : pendiente.hi < 0) {
        return true;
    }
    const double medio = a + (b - a) / 2;
    if (profundidad >= 40 || !(medio > a && medio < b) ||
        (signo > 0 ? !(pendiente.hi > 0) : !(pendiente.lo < 0))) {
        return false;
    }
    return monotona(f, derivada, a, medio, signo, profundidad + 1, presupuesto) &&
           monotona(f, derivada, medio, b, signo, profundidad + 1, presupuesto);
}

// `texto` read with the sliders' table as it stands and their values
// bound: a new tree, or null.
arbol *lee_atado(const std::string &texto, int extra, const char *variables) {
    int error = 0;
    arbol *leido = function_parse_with(texto.data(), texto.size(),
                                       tabla_actual(extra != 0, variables), &error);
    if (leido == nullptr) {
        return nullptr;
    }
    if (function_variables(leido) == 0) {
        return leido;
    }
    arbol *atado = function_variables(leido) <= estado.valores.size()
                       ? function_bind(leido, estado.valores.data(), nullptr)
                       : nullptr;
    function_destroy(leido);
    return atado;
}

}  // namespace

extern "C" {

// Checks the `largo` bytes at `texto` for slot `ranura`, read as consola
// reads its line (the text ends at a NUL byte), with the module's extra
// names beside the language's when `extra` is not 0, and keeps the tree
// when it is sound. `variables` names the sliders, separated by commas
// (the empty string for none): consola's report is of the text without
// them, the faults, hints and soundness with them. Returns JSON: {"sano",
// "informe" (consola's output after its prompt line), "consola" (whether
// consola reads it as sound), "faltas" ([position, message] each),
// "pistas", "valores" (f at x = 0 to 4 for a sound text without
// variables), "aviso" (why nothing was read, for a text longer than the
// module takes), "nul" (1 when the text held a NUL byte)}.
EMSCRIPTEN_KEEPALIVE const char *web_revisa(int ranura, const char *texto, int largo, int extra,
                                            const char *variables) {
    std::string &json = estado.revision;
    json = "{";
    if (ranura < 0 || ranura >= kRanuras) {
        json += "\"sano\":false,\"informe\":\"\",\"faltas\":[],\"pistas\":[],\"aviso\":\"\"}";
        return json.c_str();
    }
    Ranura &r = estado.ranuras[ranura];
    suelta_arboles(r);
    std::string leido(texto, static_cast<std::size_t>(largo));
    const bool nul = std::strlen(leido.c_str()) != leido.size();
    leido.resize(std::strlen(leido.c_str()));
    r.texto = leido;
    json += nul ? "\"nul\":1" : "\"nul\":0";

    if (leido.size() > FUNCION_MAX_TEXTO) {
        // consola reads nothing of such a line: no report, no values.
        json += ",\"sano\":false,\"informe\":\"\",\"faltas\":[],\"pistas\":[],\"aviso\":";
        json_texto(json, "the text is longer than " + std::to_string(FUNCION_MAX_TEXTO) +
                             " bytes, the most an expression has");
        json += "}";
        return json.c_str();
    }
    const funcion_nombres *extras = nullptr;
    if (extra != 0) {
        extras = tabla_actual(true, "");
    }
    frente::Revision revision = revisa(leido.data(), leido.size(), frente::Pistas::con, extras,
                                       "the \"more routines\" switch");
    if (revision.lectura != frente::Lectura::leida) {
        json += ",\"sano\":false,\"informe\":\"\",\"faltas\":[],\"pistas\":[],\"aviso\":";
        json_texto(json, "out of memory");
        json += "}";
        return json.c_str();
    }
    // consola's report: the text as it reads it, without the sliders.
    json += ",\"informe\":";
    json_texto(json, revision.sana() ? valores(leido, revision.sano) : revision.informe);
    json += revision.sana() ? ",\"consola\":true" : ",\"consola\":false";
    if (!revision.sana() && variables[0] != '\0') {
        frente::Revision con =
            revisa(leido.data(), leido.size(), frente::Pistas::con,
                   tabla_actual(extra != 0, variables), "the \"more routines\" switch");
        if (con.lectura == frente::Lectura::leida) {
            revision = std::move(con);
        }
    }
    json += revision.sana() ? ",\"sano\":true" : ",\"sano\":false";
    json += ",\"faltas\":";
    json_faltas(json, revision);
    json += ",\"pistas\":[";
    for (std::size_t i = 0; i < revision.pistas.size(); ++i) {
        if (i > 0) {
            json += ",";
        }
        json_texto(json, revision.pistas[i]);
    }
    json += "],\"valores\":";
    double ys[5] = {};
    std::size_t n = 0;
    if (revision.sana() && function_variables(revision.sano) == 0) {
        for (; n < 5; ++n) {
            ys[n] = function_calculate(static_cast<double>(n), revision.sano);
        }
    }
    json_numeros(json, ys, n);
    json += ",\"aviso\":\"\"}";
    r.sano = revision.suelta();
    return json.c_str();
}

// The sliders' values: `n` doubles at `valores`, one per variable in the
// order named to web_revisa. The sampler's points read them at each
// evaluation; they are also bound into every sound slot's tree, for the
// sampler's enclosures, the points of interest and the crossings, which
// take x alone.
EMSCRIPTEN_KEEPALIVE void web_valores(const double *valores, int n) {
    estado.valores.assign(valores, valores + (n > 0 ? n : 0));
    for (Ranura &r : estado.ranuras) {
        suelta_atado(r);
        if (r.sano == nullptr) {
            continue;
        }
        if (function_variables(r.sano) == 0) {
            r.atado = r.sano;
        } else if (function_variables(r.sano) <= estado.valores.size()) {
            r.atado = function_bind(r.sano, estado.valores.data(), nullptr);
        }
    }
}

// The values of slot `ranura` at x = 0 to 4 with the sliders' values, by
// function_calculate_columns: x a column, each variable a scalar.
EMSCRIPTEN_KEEPALIVE const double *web_columna(int ranura) {
    estado.columna.assign(5, NAN);
    if (ranura < 0 || ranura >= kRanuras || estado.ranuras[ranura].sano == nullptr) {
        return estado.columna.data();
    }
    const arbol *f = estado.ranuras[ranura].sano;
    const std::size_t m = function_variables(f);
    if (m > estado.valores.size()) {
        return estado.columna.data();
    }
    for (std::size_t i = 0; i < 5; ++i) {
        estado.columna[i] =
            function_calculate_with(static_cast<double>(i), estado.valores.data(), f);
    }
    return estado.columna.data();
}

// Samples slot `ranura` with the sliders' values over [desde, hasta] for a
// picture of ancho x alto pixels. The y window is [ymin, ymax] when ymin <
// ymax, else chosen from the values, as grafica chooses it without --ymin
// and --ymax; log_y not 0 is grafica's --log-y (then 0 < ymin for a given
// window). Returns its frame, or null when the slot is not sound or the
// picture or the interval is empty: the window (x0, x1, y0, y1), the plot
// area (left, top, width, height), the number of pieces, the evaluations
// spent, 1 when the budget ran out, 1 for a log y axis; then where the
// curve's points lie (x and y in turn, piece after piece) and how many,
// and where the number of points of each piece lies and how many pieces.
EMSCRIPTEN_KEEPALIVE const double *web_muestrea(int ranura, double desde, double hasta, int ancho,
                                                int alto, double ymin, double ymax, int log_y) {
    if (ranura < 0 || ranura >= kRanuras) {
        return nullptr;
    }
    Ranura &r = estado.ranuras[ranura];
    r.curva = dibujo::Curva{};
    r.puntos.clear();
    r.trozos.clear();
    r.notables.clear();
    if (r.atado == nullptr || !(desde < hasta) || ancho <= kSvgIzquierda + kSvgDerecha ||
        alto <= kSvgArriba + kSvgAbajo) {
        return nullptr;
    }
    PeticionMuestreo peticion{};
    peticion.desde = desde;
    peticion.hasta = hasta;
    peticion.resolucion = resolucion_svg(ancho, alto);
    peticion.y_fija = ymin < ymax && std::isfinite(ymax - ymin) && (log_y == 0 || ymin > 0);
    peticion.ymin = ymin;
    peticion.ymax = ymax;
    peticion.log_y = log_y != 0;
    // With sliders, the points read their values at each evaluation; the
    // enclosures are the bound tree's.
    r.curva = r.atado != r.sano ? muestrea(r.atado, peticion, r.sano, estado.valores.data())
                                : muestrea(r.atado, peticion);
    estado.ancho = ancho;
    estado.alto = alto;
    const dibujo::Curva &curva = r.curva;
    for (const std::vector<dibujo::Punto> &trozo : curva.trozos) {
        r.trozos.push_back(static_cast<int>(trozo.size()));
        for (const dibujo::Punto &punto : trozo) {
            r.puntos.push_back(punto.x);
            r.puntos.push_back(punto.y);
        }
    }
    const Ventana &v = curva.ventana;
    const Resolucion area = resolucion_svg(ancho, alto);
    const double marco[16] = {v.x0,
                              v.x1,
                              v.y0,
                              v.y1,
                              kSvgIzquierda,
                              kSvgArriba,
                              static_cast<double>(area.ancho),
                              static_cast<double>(area.alto),
                              static_cast<double>(curva.trozos.size()),
                              static_cast<double>(curva.evaluaciones),
                              curva.agotada ? 1.0 : 0.0,
                              v.log_y ? 1.0 : 0.0,
                              direccion(r.puntos.data()),
                              static_cast<double>(r.puntos.size() / 2),
                              direccion(r.trozos.data()),
                              static_cast<double>(r.trozos.size())};
    std::memcpy(r.marco, marco, sizeof marco);
    return r.marco;
}

// grafica's SVG of the last curves of the `n` slots at `ranuras`, in that
// order, in the window of the first (the page samples them all in one):
// each named by its byte of `nombres` and drawn in its colour, the seven
// bytes ("#rrggbb") of `colores` at its slot's place, with a legend when
// there are several. With their points of interest when `con_notables` is
// not 0 and they were looked for, and the `m` crossings at `cruces` (x, y
// and the places in `ranuras` of the two functions, each). Each path of
// the curves of class "piece"; the empty string when a slot is not sound.
EMSCRIPTEN_KEEPALIVE const char *web_svg(const int *ranuras, int n, const char *nombres,
                                         const char *colores, int con_notables,
                                         const double *cruces, int m) {
    estado.svg.clear();
    if (n < 1 || n > kRanuras || estado.ancho <= 0 ||
        std::strlen(nombres) < static_cast<std::size_t>(n) ||
        std::strlen(colores) < 7 * static_cast<std::size_t>(kRanuras)) {
        return estado.svg.c_str();
    }
    std::string color[kRanuras];
    dibujo::Grafico g;
    for (int i = 0; i < n; ++i) {
        if (ranuras[i] < 0 || ranuras[i] >= kRanuras ||
            estado.ranuras[ranuras[i]].atado == nullptr) {
            return estado.svg.c_str();
        }
        Ranura &r = estado.ranuras[ranuras[i]];
        color[i].assign(colores + 7 * ranuras[i], 7);
        g.funciones.push_back({&r.curva, r.texto.c_str(), nombres[i], color[i].c_str()});
    }
    for (int k = 0; con_notables != 0 && k < m; ++k) {
        const double *c = cruces + 4 * k;
        if (c[2] >= 0 && c[2] < n && c[3] >= 0 && c[3] < n) {
            g.cruces.push_back(
                {c[0], c[1], static_cast<std::size_t>(c[2]), static_cast<std::size_t>(c[3])});
        }
    }
    // Without the points of interest, each curve's are set aside a moment.
    std::vector<dibujo::PuntoNotable> apartados[kRanuras];
    if (con_notables == 0) {
        for (int i = 0; i < n; ++i) {
            apartados[i].swap(estado.ranuras[ranuras[i]].curva.notables);
        }
    }
    estado.svg = svg(g, estado.ancho, estado.alto, "piece");
    if (con_notables == 0) {
        for (int i = 0; i < n; ++i) {
            apartados[i].swap(estado.ranuras[ranuras[i]].curva.notables);
        }
    }
    return estado.svg.c_str();
}

// Finds the points of interest of slot `ranura` in its last curve's window,
// as grafica's --points finds them: the proven roots, maxima and minima,
// and the proven poles (function_poles, the midpoint of each interval, y
// NaN). Returns their number; web_notables then holds kind (0 root, 1
// maximum, 2 minimum, 3 pole), x and y of each, in increasing x for each
// kind.
EMSCRIPTEN_KEEPALIVE int web_busca_notables(int ranura) {
    if (ranura < 0 || ranura >= kRanuras) {
        return 0;
    }
    Ranura &r = estado.ranuras[ranura];
    r.notables.clear();
    if (r.atado == nullptr || r.curva.trozos.empty()) {
        return 0;
    }
    r.curva.notables = puntos_notables(r.atado, r.curva.ventana);
    for (const dibujo::PuntoNotable &p : r.curva.notables) {
        // The roots and the local extrema; a window's least and greatest
        // values are not the page's points.
        double clase = kRaiz;
        if (p.clase == dibujo::Notable::maximo) {
            clase = kMaximo;
        } else if (p.clase == dibujo::Notable::minimo) {
            clase = kMinimo;
        } else if (p.clase != dibujo::Notable::raiz) {
            continue;
        }
        r.notables.push_back(clase);
        r.notables.push_back(p.x);
        r.notables.push_back(p.y);
    }
    polos(r.atado, r.curva.ventana, r.notables);
    return static_cast<int>(r.notables.size() / 3);
}

EMSCRIPTEN_KEEPALIVE const double *web_notables(int ranura) {
    return estado.ranuras[ranura].notables.data();
}

// The crossings of slots `a` and `b` in slot a's last window: the proven
// roots of f - g with the sliders' values bound, where f's value lies in
// the window. Returns their number; web_cruces_datos holds x and y of each.
EMSCRIPTEN_KEEPALIVE int web_cruces(int a, int b, int extra, const char *variables) {
    estado.cruces.clear();
    if (a < 0 || a >= kRanuras || b < 0 || b >= kRanuras) {
        return 0;
    }
    const Ranura &f = estado.ranuras[a];
    const Ranura &g = estado.ranuras[b];
    if (f.atado == nullptr || g.atado == nullptr || f.curva.trozos.empty()) {
        return 0;
    }
    arbol *diferencia = lee_atado("(" + f.texto + ")-(" + g.texto + ")", extra, variables);
    std::vector<double> hallados;
    raices(diferencia, f.atado, f.curva.ventana, kCruce, hallados);
    function_destroy(diferencia);
    for (std::size_t i = 0; i < hallados.size(); i += 3) {
        estado.cruces.push_back(hallados[i + 1]);
        estado.cruces.push_back(hallados[i + 2]);
    }
    return static_cast<int>(estado.cruces.size() / 2);
}

EMSCRIPTEN_KEEPALIVE const double *web_cruces_datos() { return estado.cruces.data(); }

// Whether slot `ranura` is proven increasing (1) or decreasing (-1) on
// [a, b]: defined and continuous there, its derivative of one sign, by
// enclosures over pieces of [a, b]; 0 when neither is proven.
EMSCRIPTEN_KEEPALIVE int web_monotonia(int ranura, double a, double b) {
    if (ranura < 0 || ranura >= kRanuras || estado.ranuras[ranura].atado == nullptr || !(a < b)) {
        return 0;
    }
    const arbol *f = estado.ranuras[ranura].atado;
    int error = 0;
    arbol *derivada = function_derivative(f, &error);
    if (derivada == nullptr) {
        return 0;
    }
    int sentido = 0;
    for (const int signo : {1, -1}) {
        int presupuesto = 2000;
        if (monotona(f, derivada, a, b, signo, 0, &presupuesto)) {
            sentido = signo;
            break;
        }
    }
    function_destroy(derivada);
    return sentido;
}
}
