// The page's way into the module and the shared layers, compiled to
// WebAssembly: the front end's check with consola's report, hints and
// values, and the plot engine's sampler, points of interest and SVG writer.
// JavaScript passes
// texts in UTF-8 and reads back terminated strings and arrays of doubles
// in the module's memory; each result stays valid until the next call of
// the same function.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "funcion.h"
#include "muestreo.h"
#include "notables.h"
#include "revisa.h"
#include "svg.h"
#include "trazo.h"

namespace {

// The text last checked, and its tree when it is sound.
struct Pagina {
    std::string texto;
    arbol *sano = nullptr;
    std::string revision;   // the last check's result, as JSON
    std::string svg;        // the last plot
    dibujo::Curva curva{};  // the last plot's curve
    int ancho = 0;          // and its size in pixels
    int alto = 0;
    std::vector<double> puntos;    // the last curve's points, x and y in turn, by piece
    std::vector<int> trozos;       // the number of points in each piece
    std::vector<double> notables;  // the last plot's points of interest, see web_notables
    double marco[12] = {};         // the last plot's window and plot area, see web_marco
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

void suelta_arbol() {
    function_destroy(estado.sano);
    estado.sano = nullptr;
}

// The module's extra names (asin, pi...), made on first use and kept for
// the page's life: the "more routines" switch reads texts with them.
const funcion_nombres *nombres_extra() {
    static funcion_nombres *const tabla = [] {
        funcion_nombres *nueva = function_names_create();
        if (nueva != nullptr && function_names_math(nueva) != FUNCION_OK) {
            function_names_destroy(nueva);
            nueva = nullptr;
        }
        return nueva;
    }();
    return tabla;
}

}  // namespace

extern "C" {

// Checks the `largo` bytes at `texto`, read as consola reads its line (the
// text ends at a NUL byte), with the module's extra names beside the
// language's when `extra` is not 0, and keeps the tree when it is sound.
// Returns JSON: {"sano", "informe" (consola's output after its prompt line),
// "faltas" ([position, message] each), "pistas", "valores" (f at x = 0 to
// 4 for a sound text), "aviso" (why nothing was read, for a text longer
// than the module takes)}.
EMSCRIPTEN_KEEPALIVE const char *web_revisa(const char *texto, int largo, int extra) {
    suelta_arbol();
    std::string leido(texto, static_cast<std::size_t>(largo));
    leido.resize(std::strlen(leido.c_str()));
    estado.texto = leido;

    std::string &json = estado.revision;
    json = "{";
    if (leido.size() > FUNCION_MAX_TEXTO) {
        // consola reads nothing of such a line: no report, no values.
        json += "\"sano\":false,\"informe\":\"\",\"faltas\":[],\"pistas\":[],\"aviso\":";
        json_texto(json, "the text is longer than " + std::to_string(FUNCION_MAX_TEXTO) +
                             " bytes, the most an expression has");
        json += "}";
        return json.c_str();
    }
    frente::Revision revision =
        revisa(leido.data(), leido.size(), frente::Pistas::con,
               extra != 0 ? nombres_extra() : nullptr, "the \"more routines\" switch");
    if (revision.lectura != frente::Lectura::leida) {
        json += "\"sano\":false,\"informe\":\"\",\"faltas\":[],\"pistas\":[],\"aviso\":";
        json_texto(json, "out of memory");
        json += "}";
        return json.c_str();
    }
    json += revision.sana() ? "\"sano\":true" : "\"sano\":false";
    // What consola prints after its prompt line: the reports, or the echo
    // and the values.
    json += ",\"informe\":";
    json_texto(json, revision.sana() ? valores(leido, revision.sano) : revision.informe);
    json += ",\"faltas\":[";
    for (std::size_t i = 0; i < revision.faltas.size(); ++i) {
        json += (i > 0 ? ",[" : "[") + std::to_string(revision.faltas[i].posicion) + ",";
        json_texto(json, revision.faltas[i].mensaje);
        json += "]";
    }
    json += "],\"pistas\":[";
    for (std::size_t i = 0; i < revision.pistas.size(); ++i) {
        if (i > 0) {
            json += ",";
        }
        json_texto(json, revision.pistas[i]);
    }
    json += "],\"valores\":[";
    // The values at x = 0 to 4 in full, for the page's table: a JSON number
    // when finite, else the name consola prints for it.
    for (int i = 0; revision.sana() && i <= 4; ++i) {
        const double y = function_calculate(i, revision.sano);
        char numero[40];
        if (std::isfinite(y)) {
            std::snprintf(numero, sizeof numero, "%.17g", y);
        } else {
            std::snprintf(numero, sizeof numero, "\"%s\"",
                          std::isnan(y) ? "NaN"
                          : y > 0       ? "Inf"
                                        : "-Inf");
        }
        json += (i > 0 ? "," : "");
        json += numero;
    }
    json += "],\"aviso\":\"\"}";
    estado.sano = revision.suelta();
    return json.c_str();
}

// Samples the sound text last checked over [desde, hasta] for a picture of
// ancho x alto pixels and returns grafica's SVG of it, each path of the
// curve marked with the class "piece"; the empty string when the last text
// was not sound or the interval is empty. The y window is [ymin, ymax] when
// ymin < ymax, else chosen from the values, as grafica chooses it without
// --ymin and --ymax; log_y not 0 is grafica's --log-y (then 0 < ymin for a
// given window).
EMSCRIPTEN_KEEPALIVE const char *web_grafica(double desde, double hasta, int ancho, int alto,
                                             double ymin, double ymax, int log_y) {
    estado.svg.clear();
    estado.curva = dibujo::Curva{};
    estado.puntos.clear();
    estado.trozos.clear();
    estado.notables.clear();
    if (estado.sano == nullptr || !(desde < hasta) || ancho <= kSvgIzquierda + kSvgDerecha ||
        alto <= kSvgArriba + kSvgAbajo) {
        return estado.svg.c_str();
    }
    PeticionMuestreo peticion{};
    peticion.desde = desde;
    peticion.hasta = hasta;
    peticion.resolucion = resolucion_svg(ancho, alto);
    peticion.y_fija = ymin < ymax && std::isfinite(ymax - ymin) && (log_y == 0 || ymin > 0);
    peticion.ymin = ymin;
    peticion.ymax = ymax;
    peticion.log_y = log_y != 0;
    estado.curva = muestrea(estado.sano, peticion);
    estado.ancho = ancho;
    estado.alto = alto;
    const dibujo::Curva &curva = estado.curva;

    estado.svg = svg(curva, estado.texto.c_str(), ancho, alto, "piece");

    for (const std::vector<dibujo::Punto> &trozo : curva.trozos) {
        estado.trozos.push_back(static_cast<int>(trozo.size()));
        for (const dibujo::Punto &punto : trozo) {
            estado.puntos.push_back(punto.x);
            estado.puntos.push_back(punto.y);
        }
    }
    const Ventana &v = curva.ventana;
    const Resolucion area = resolucion_svg(ancho, alto);
    const double marco[12] = {v.x0,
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
                              v.log_y ? 1.0 : 0.0};
    std::memcpy(estado.marco, marco, sizeof marco);
    return estado.svg.c_str();
}

// The last plot's window (x0, x1, y0, y1), its plot area in the picture
// (left, top, width, height), its number of pieces, the evaluations spent,
// 1 when the budget ran out before the curve was followed everywhere, and
// 1 on a logarithmic y axis (then y0 and y1 are values, placed by their
// logarithms).
EMSCRIPTEN_KEEPALIVE const double *web_marco() { return estado.marco; }

// Finds the points of interest of the last plot (grafica's --points: the
// proven roots, maxima and minima in its window), which the page asks for
// once the text and the window have settled, as they cost more than the
// plot. Returns the plot's SVG again, with their marks; the empty string
// when there is no plot. web_notables then holds kind (0 root, 1 maximum,
// 2 minimum), x and y of each, in increasing x, web_numero_notables their
// number.
EMSCRIPTEN_KEEPALIVE const char *web_busca_notables() {
    estado.notables.clear();
    if (estado.sano == nullptr || estado.svg.empty()) {
        return estado.svg.c_str();
    }
    estado.curva.notables = puntos_notables(estado.sano, estado.curva.ventana);
    for (const dibujo::PuntoNotable &p : estado.curva.notables) {
        estado.notables.push_back(static_cast<double>(p.clase));
        estado.notables.push_back(p.x);
        estado.notables.push_back(p.y);
    }
    estado.svg = svg(estado.curva, estado.texto.c_str(), estado.ancho, estado.alto, "piece");
    return estado.svg.c_str();
}

EMSCRIPTEN_KEEPALIVE const double *web_notables() { return estado.notables.data(); }
EMSCRIPTEN_KEEPALIVE int web_numero_notables() {
    return static_cast<int>(estado.notables.size() / 3);
}

// The last curve's points, x and y in turn, piece after piece.
EMSCRIPTEN_KEEPALIVE const double *web_puntos() { return estado.puntos.data(); }
EMSCRIPTEN_KEEPALIVE int web_numero_puntos() { return static_cast<int>(estado.puntos.size() / 2); }

// The number of points of each piece, in order.
EMSCRIPTEN_KEEPALIVE const int *web_trozos() { return estado.trozos.data(); }
}
