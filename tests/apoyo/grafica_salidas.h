// grafica's outputs judged as a reader would take them, for the property
// test and the fuzz target alike: each output of one plot written in
// memory, then checked. Every check returns what is wrong, or "" when all
// is well: an SVG that is well-formed XML with every number finite, a text
// plot of the terminal's size, data and a gnuplot script whose numbers are
// finite and whose points are the module's values, and a curve that spent
// no more than its evaluation budget.
#ifndef FUNCION_TESTS_GRAFICA_SALIDAS_H
#define FUNCION_TESTS_GRAFICA_SALIDAS_H

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "datos.h"
#include "funcion.h"
#include "muestreo.h"
#include "notables.h"
#include "svg.h"
#include "terminal.h"

// What `escribe` writes to a FILE, as a string.
template <typename Escribe>
std::string en_memoria(Escribe escribe) {
    char *datos = nullptr;
    std::size_t largo = 0;
    std::FILE *salida = open_memstream(&datos, &largo);
    if (salida == nullptr) {
        return "";
    }
    escribe(salida);
    std::fclose(salida);
    std::string texto(datos, largo);
    std::free(datos);
    return texto;
}

// A finite number that is the whole of `texto`.
inline bool numero_finito(const std::string &texto) {
    if (texto.empty() || std::isspace(static_cast<unsigned char>(texto[0])) != 0) {
        return false;
    }
    char *fin = nullptr;
    const double v = std::strtod(texto.c_str(), &fin);
    return *fin == '\0' && std::isfinite(v);
}

// Whether a text meant for a reader says "nan" or "inf" in any case.
inline bool dice_no_finito(const std::string &texto) {
    std::string minusculas = texto;
    for (char &c : minusculas) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return minusculas.find("nan") != std::string::npos ||
           minusculas.find("inf") != std::string::npos;
}

// The attribute values of an SVG that must be numbers, and those that are
// lists of them.
inline bool atributo_numerico(const std::string &nombre) {
    for (const char *n : {"x", "y", "x1", "y1", "x2", "y2", "cx", "cy", "r", "width", "height",
                          "font-size", "stroke-width"}) {
        if (nombre == n) {
            return true;
        }
    }
    return false;
}

// The numbers of a path's data or a viewBox: every token but the commands.
inline std::string falta_en_lista(const std::string &valor, const char *comandos) {
    std::string palabra;
    std::istringstream palabras(valor);
    while (palabras >> palabra) {
        while (!palabra.empty() && std::strchr(comandos, palabra[0]) != nullptr) {
            palabra.erase(0, 1);
        }
        if (!palabra.empty() && !numero_finito(palabra)) {
            return "a number that is not finite: '" + palabra + "' in '" + valor.substr(0, 80) +
                   "'";
        }
    }
    return "";
}

// Well-formed XML as grafica writes it (a declaration, elements, attributes
// in double quotes, the five entities), every coordinate finite, and no
// label that reads "nan" or "inf".
inline std::string falta_svg(const std::string &svg) {
    std::vector<std::string> abiertos;
    std::size_t i = 0;
    const auto nombre_en = [&](std::size_t &p) {
        const std::size_t inicio = p;
        while (p < svg.size() && (std::isalnum(static_cast<unsigned char>(svg[p])) != 0 ||
                                  svg[p] == '-' || svg[p] == ':' || svg[p] == '_')) {
            ++p;
        }
        return svg.substr(inicio, p - inicio);
    };
    const auto texto_bien = [](const std::string &t) {
        for (std::size_t k = 0; k < t.size(); ++k) {
            if (t[k] == '<') {
                return false;
            }
            if (t[k] == '&') {
                const std::size_t fin = t.find(';', k);
                const std::string entidad =
                    fin == std::string::npos ? "" : t.substr(k, fin - k + 1);
                if (entidad != "&amp;" && entidad != "&lt;" && entidad != "&gt;" &&
                    entidad != "&quot;" && entidad != "&apos;") {
                    return false;
                }
            }
        }
        return true;
    };
    if (svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0) != 0) {
        return "no XML declaration";
    }
    i = svg.find('\n') + 1;
    bool raiz_cerrada = false;
    std::string texto_actual;
    while (i < svg.size()) {
        const std::size_t menor = svg.find('<', i);
        const std::string texto =
            svg.substr(i, menor == std::string::npos ? std::string::npos : menor - i);
        if (!texto_bien(texto)) {
            return "ill-formed character data: " + texto.substr(0, 80);
        }
        if (!abiertos.empty() && abiertos.back() == "text" && dice_no_finito(texto)) {
            return "a label that is not a number: " + texto;
        }
        if (menor == std::string::npos) {
            if (texto.find_first_not_of(" \n") != std::string::npos) {
                return "text after the root";
            }
            break;
        }
        if (raiz_cerrada) {
            return "an element after the root";
        }
        i = menor + 1;
        if (svg[i] == '/') {
            ++i;
            const std::string nombre = nombre_en(i);
            if (abiertos.empty() || abiertos.back() != nombre || svg[i] != '>') {
                return "a closing tag that closes nothing: </" + nombre;
            }
            abiertos.pop_back();
            raiz_cerrada = abiertos.empty();
            ++i;
            continue;
        }
        const std::string nombre = nombre_en(i);
        if (nombre.empty()) {
            return "a tag without a name";
        }
        for (;;) {
            while (i < svg.size() && (svg[i] == ' ' || svg[i] == '\n')) {
                ++i;
            }
            if (svg.compare(i, 2, "/>") == 0) {
                i += 2;
                raiz_cerrada = abiertos.empty();
                break;
            }
            if (svg.compare(i, 1, ">") == 0) {
                ++i;
                abiertos.push_back(nombre);
                break;
            }
            const std::string atributo = nombre_en(i);
            if (atributo.empty() || svg.compare(i, 2, "=\"") != 0) {
                return "an ill-formed attribute in <" + nombre;
            }
            i += 2;
            const std::size_t fin = svg.find('"', i);
            if (fin == std::string::npos) {
                return "an attribute without its end in <" + nombre;
            }
            const std::string valor = svg.substr(i, fin - i);
            i = fin + 1;
            if (!texto_bien(valor)) {
                return "an ill-formed attribute value: " + valor.substr(0, 80);
            }
            std::string falta;
            if (atributo_numerico(atributo) && !numero_finito(valor)) {
                falta = "<" + nombre + " " + atributo + "=\"" + valor + "\">";
            } else if (atributo == "d") {
                falta = falta_en_lista(valor, "MLHVhvZz");
            } else if (atributo == "viewBox") {
                falta = falta_en_lista(valor, "");
            }
            if (!falta.empty()) {
                return "not finite: " + falta;
            }
        }
    }
    if (!abiertos.empty() || !raiz_cerrada) {
        return "elements left open";
    }
    return "";
}

// The text plot: as many lines as the layout has rows, none wider than its
// columns, and nothing after the title that reads "nan" or "inf".
inline std::string falta_terminal(const std::string &texto, const Pantalla &p) {
    std::istringstream lineas(texto);
    int filas = 0;
    for (std::string linea; std::getline(lineas, linea);) {
        int columnas = 0;
        for (const char c : linea) {
            columnas += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        if (columnas > p.columnas) {
            return "a line of " + std::to_string(columnas) + " columns: " + linea;
        }
        if (filas > 0 && dice_no_finito(linea)) {
            return "a label that is not a number: " + linea;
        }
        ++filas;
    }
    if (filas != p.filas) {
        return std::to_string(filas) + " lines for " + std::to_string(p.filas) + " rows";
    }
    return "";
}

// The point "x y" of a line of data: both finite, y the module's value at x
// (bit for bit, as %.17g prints it).
inline std::string falta_punto(const std::string &linea, const arbol *f) {
    double x = 0;
    double y = 0;
    char resto = 0;
    if (std::sscanf(linea.c_str(), "%lf %lf %c", &x, &y, &resto) != 2 || !std::isfinite(x) ||
        !std::isfinite(y)) {
        return "not a point of finite numbers: " + linea;
    }
    const double valor = function_calculate(x, f);
    if (!(valor == y) || std::signbit(valor) != std::signbit(y)) {
        return "not the module's value: " + linea;
    }
    return "";
}

// A point of interest of --data: "# root X" where f's enclosure over a few
// ulps about X holds 0; "# max X Y" or "# min X Y" with Y the module's
// value at X and the derivative's enclosure about X holding 0.
inline std::string falta_notable(const std::string &linea, const arbol *f) {
    double x = 0;
    double y = 0;
    char clase[8] = {};
    const bool raiz = std::sscanf(linea.c_str(), "# root %lf", &x) == 1;
    if (!raiz && (std::sscanf(linea.c_str(), "# %7s %lf %lf", clase, &x, &y) != 3 ||
                  (std::strcmp(clase, "max") != 0 && std::strcmp(clase, "min") != 0))) {
        return "an unknown line: " + linea;
    }
    if (!std::isfinite(x) || (!raiz && !std::isfinite(y))) {
        return "a point of interest that is not finite: " + linea;
    }
    if (!raiz && !(function_calculate(x, f) == y)) {
        return "not the module's value: " + linea;
    }
    double lo = x;
    double hi = x;
    for (int i = 0; i < 4; ++i) {
        lo = std::nextafter(lo, -INFINITY);
        hi = std::nextafter(hi, INFINITY);
    }
    int error = 0;
    arbol *d = raiz ? nullptr : function_derivative(f, &error);
    funcion_interval r{};
    const bool hecho = function_calculate_interval(lo, hi, raiz ? f : d, &r) == FUNCION_OK;
    function_destroy(d);
    if (!hecho || !(r.lo <= 0 && 0 <= r.hi)) {
        return raiz ? "a root where f is not 0: " + linea
                    : "an extremum where the derivative is not 0: " + linea;
    }
    return "";
}

// --data: the view line with four finite numbers (X0 < X1, Y0 < Y1), the
// hole, point and band lines finite, each point the module's value.
inline std::string falta_datos(const std::string &texto, const arbol *f) {
    std::istringstream lineas(texto);
    std::string linea;
    std::getline(lineas, linea);
    double v[4] = {};
    char etiqueta[8] = {};
    const int leidos = std::sscanf(linea.c_str(), "# view %lf %lf %lf %lf %7s", &v[0], &v[1], &v[2],
                                   &v[3], etiqueta);
    if (leidos < 4 || !std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]) ||
        !std::isfinite(v[3]) || !(v[0] < v[1]) || !(v[2] < v[3])) {
        return "a view line that is not a finite window: " + linea;
    }
    while (std::getline(lineas, linea)) {
        double x = 0;
        double y = 0;
        if (linea.empty()) {
            continue;
        }
        if (std::sscanf(linea.c_str(), "# hole %lf %lf", &x, &y) == 2 ||
            std::sscanf(linea.c_str(), "# point %lf %lf", &x, &y) == 2) {
            if (!std::isfinite(x) || !std::isfinite(y)) {
                return "a mark that is not finite: " + linea;
            }
            continue;
        }
        double banda[4] = {};
        if (std::sscanf(linea.c_str(), "# band %lf %lf %lf %lf", &banda[0], &banda[1], &banda[2],
                        &banda[3]) == 4) {
            if (!std::isfinite(banda[0]) || !std::isfinite(banda[1]) || !std::isfinite(banda[2]) ||
                !std::isfinite(banda[3]) || !(banda[0] < banda[1]) || !(banda[2] <= banda[3])) {
                return "a band that is not a finite box: " + linea;
            }
            continue;
        }
        char clase[8] = {};
        if (std::sscanf(linea.c_str(), "# root %lf", &x) == 1 ||
            std::sscanf(linea.c_str(), "# %7s %lf %lf", clase, &x, &y) == 3) {
            const std::string falta = falta_notable(linea, f);
            if (!falta.empty()) {
                return falta;
            }
            continue;
        }
        const std::string falta = falta_punto(linea, f);
        if (!falta.empty()) {
            return falta;
        }
    }
    return "";
}

// --gnuplot: finite ranges, and every line of the data blocks a point of
// finite numbers (the curve's are the module's values).
inline std::string falta_gnuplot(const std::string &texto, const arbol *f) {
    std::istringstream lineas(texto);
    std::string linea;
    std::string bloque;  // the data block being read, "" outside them
    int rangos = 0;
    while (std::getline(lineas, linea)) {
        if (!bloque.empty()) {
            if (linea == "EOD") {
                bloque.clear();
            } else if (!linea.empty()) {
                // The points of interest carry their label after x and y.
                const std::string numeros =
                    bloque == "$notables" ? linea.substr(0, linea.find('"')) : linea;
                const std::string falta =
                    bloque == "$curva" ? falta_punto(linea, f) : falta_en_lista(numeros, "");
                if (!falta.empty()) {
                    return bloque + ": " + falta;
                }
            }
            continue;
        }
        if (linea.size() > 6 && linea.compare(linea.size() - 6, 6, "<< EOD") == 0) {
            bloque = linea.substr(0, linea.find(' '));
            continue;
        }
        double a = 0;
        double b = 0;
        if (std::sscanf(linea.c_str(), "set xrange [%lf:%lf]", &a, &b) == 2 ||
            std::sscanf(linea.c_str(), "set yrange [%lf:%lf]", &a, &b) == 2) {
            ++rangos;
            if (!std::isfinite(a) || !std::isfinite(b) || !(a < b)) {
                return "a range that is not finite: " + linea;
            }
        }
    }
    return rangos == 2 ? "" : "the ranges are missing";
}

// The curve itself: a finite window, finite points, and no more
// evaluations than the budget.
inline std::string falta_curva(const dibujo::Curva &c) {
    const Ventana &v = c.ventana;
    if (!std::isfinite(v.x0) || !std::isfinite(v.x1) || !std::isfinite(v.y0) ||
        !std::isfinite(v.y1) || !(v.x0 < v.x1) || !(v.y0 < v.y1)) {
        char texto[160];
        std::snprintf(texto, sizeof texto, "the window is not finite: %g %g %g %g", v.x0, v.x1,
                      v.y0, v.y1);
        return texto;
    }
    if (c.evaluaciones > dibujo::kMaxEvaluaciones) {
        return std::to_string(c.evaluaciones) + " evaluations, beyond the budget";
    }
    for (const std::vector<dibujo::Punto> *puntos : {&c.huecos, &c.aislados}) {
        for (const dibujo::Punto &p : *puntos) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                return "a mark that is not finite";
            }
        }
    }
    for (const dibujo::Banda &b : c.bandas) {
        if (!std::isfinite(b.x0) || !std::isfinite(b.x1) || !std::isfinite(b.y0) ||
            !std::isfinite(b.y1) || !(b.x0 < b.x1) || !(b.y0 <= b.y1)) {
            return "a band that is not a finite box";
        }
    }
    return "";
}

// One plot of the sound `texto` through the whole pipeline: sampled at the
// request's resolution, with its points of interest when `puntos`, then
// written as an SVG of ancho x alto, as a text plot of the layout
// `pantalla`, as data and as a gnuplot script; what the first check finds
// wrong, or "". The data's points of interest are checked against f.
inline std::string falta_en_grafica(const char *texto, const PeticionMuestreo &peticion, int ancho,
                                    int alto, const Pantalla &pantalla, bool puntos = false) {
    arbol *f = function_create(texto);
    dibujo::Curva curva = muestrea(f, peticion);
    if (puntos) {
        curva.notables = puntos_notables(f, curva.ventana);
    }
    std::string falta = falta_curva(curva);
    if (falta.empty()) {
        falta =
            falta_svg(en_memoria([&](std::FILE *s) { escribe_svg(s, curva, texto, ancho, alto); }));
        falta = falta.empty() ? falta : "SVG: " + falta;
    }
    if (falta.empty()) {
        falta = falta_terminal(
            en_memoria([&](std::FILE *s) { escribe_terminal(s, curva, texto, pantalla); }),
            pantalla);
        falta = falta.empty() ? falta : "terminal: " + falta;
    }
    if (falta.empty()) {
        falta = falta_datos(en_memoria([&](std::FILE *s) { escribe_datos(s, curva); }), f);
        falta = falta.empty() ? falta : "data: " + falta;
    }
    if (falta.empty()) {
        falta =
            falta_gnuplot(en_memoria([&](std::FILE *s) { escribe_gnuplot(s, curva, texto); }), f);
        falta = falta.empty() ? falta : "gnuplot: " + falta;
    }
    function_destroy(f);
    return falta;
}

#endif
