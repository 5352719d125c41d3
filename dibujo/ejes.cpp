// The axes' ticks and labels: round steps on a linear axis, decades on a
// logarithmic one, and the estimated widths by which labels are laid out.
#include "ejes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "utf8.h"

double paso_redondo(double desde, double hasta, int objetivo) {
    const double bruto = (hasta - desde) / std::max(objetivo, 1);
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    const double relativo = bruto / potencia;
    const double redondo = relativo < 1.5 ? 1 : relativo < 3.5 ? 2 : relativo < 7.5 ? 5 : 10;
    return redondo * potencia;
}

std::vector<double> marcas(double desde, double hasta, int objetivo, double &paso) {
    paso = paso_redondo(desde, hasta, objetivo);
    if (!(paso > 0) || !std::isfinite(paso)) {
        // An interval of a few subnormal doubles: its ends alone.
        paso = hasta - desde;
        return {desde, hasta};
    }
    // k * paso may miss an end that is a multiple of paso by a rounding
    // residue (3 * 0.1 is above 0.3): within this of an end is at it.
    const double holgura = paso * 1e-9;
    std::vector<double> valores;
    // Where k + 1 is k (k beyond 2^53), or k * paso repeats a value, the
    // count of rounds still ends the loop.
    const double primero = std::ceil((desde - holgura) / paso);
    for (int j = 0; j <= 1000 && (primero + j) * paso <= hasta + holgura; ++j) {
        const double k = primero + j;
        const double v = std::clamp(k * paso, desde, hasta);
        // -0 and a rounding residue print as 0.
        const double redondeado = std::fabs(v) < holgura ? 0.0 : v;
        if (valores.empty() || redondeado > valores.back()) {
            valores.push_back(redondeado);
        }
    }
    return valores;
}

namespace {

// Labels with more digits than these, before or after the point, or more
// significant digits in all, are long: an offset or a power of ten is
// taken out of them.
constexpr int kMaxEnteras = 6;
constexpr int kMaxDecimales = 4;
constexpr int kMaxCifras = 6;
// The decades whose ticks a logarithmic axis writes as plain numbers.
constexpr int kMinDecadaLlana = -1;
constexpr int kMaxDecadaLlana = 2;

// The decade of v: floor(log10(|v|)).
int decada(double v) { return static_cast<int>(std::floor(std::log10(std::fabs(v)) + 1e-9)); }

// v times 10^e, in two steps, so that neither power leaves the doubles.
double escala(double v, int e) {
    const int mitad = e / 2;
    return v * std::pow(10.0, mitad) * std::pow(10.0, e - mitad);
}

std::string con_decimales(double v, int decimales) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.*f", std::clamp(decimales, 0, 20), v);
    return texto;
}

// The exact digits of an offset that is a multiple of 10^q, without
// trailing zeros after the point.
std::string desplazamiento(double v, int q) {
    char texto[400];
    if (std::fabs(v) < 1e17) {
        std::snprintf(texto, sizeof texto, "%.*f", std::clamp(-q, 0, 340), v);
        std::string t = texto;
        if (t.find('.') != std::string::npos) {
            t.erase(t.find_last_not_of('0') + 1);
            if (t.back() == '.') {
                t.pop_back();
            }
        }
        return t;
    }
    std::snprintf(texto, sizeof texto, "%.*e", std::clamp(decada(v) - q, 0, 16), v);
    return texto;
}

Eje eje_lineal(double desde, double hasta, int objetivo) {
    Eje e;
    double paso = 0;
    e.valores = marcas(desde, hasta, objetivo, paso);
    const int decada_paso = decada(paso);
    // The offset: a round value amid the ticks that leaves them few digits.
    double base = 0;
    const double mayor = std::max(std::fabs(desde), std::fabs(hasta));
    if (mayor > 0 && decada(mayor) - decada_paso >= kMaxCifras) {
        const int q = decada(hasta - desde) + 1;
        const double medio = desde + (hasta - desde) / 2;
        base = escala(std::round(escala(medio, -q)), q);
        if (!std::isfinite(base) || std::fabs(base - medio) > hasta - desde + std::pow(10.0, q)) {
            base = 0;  // the rounding went astray: no offset
        } else {
            e.nota = desplazamiento(base, q) + " + \u2026";
        }
    }
    double mayor_resto = 0;
    for (const double v : e.valores) {
        mayor_resto = std::max(mayor_resto, std::fabs(v - base));
    }
    const bool llano =
        mayor_resto == 0 || (decada(mayor_resto) < kMaxEnteras && decada_paso >= -kMaxDecimales &&
                             decada(mayor_resto) - decada_paso < kMaxCifras);
    int potencia = 0;
    if (!llano) {
        potencia = decada(mayor_resto);
        e.nota +=
            (e.nota.empty() ? "\u2026" : "") + std::string("\u00d710^") + std::to_string(potencia);
    }
    const int decimales = std::max(0, potencia - decada_paso);
    const double cero = 0.5 * std::pow(10.0, -decimales);
    for (const double v : e.valores) {
        const double resto = escala(v - base, -potencia);
        e.textos.push_back(v == base || std::fabs(resto) < cero ? "0"
                                                                : con_decimales(resto, decimales));
        // Where the step is below the spacing of doubles, a tick falls
        // beside its multiple of the step, and its label would not say it.
        const double leido = std::strtod(e.textos.back().c_str(), nullptr);
        e.exacto = e.exacto && std::fabs(leido - resto) <= escala(paso, -potencia) * 1e-3;
    }
    return e;
}

// A logarithmic axis: 1, 2, 5 times each power of ten, or every power of
// ten, or every `cada` of them, whichever first has about objetivo ticks.
Eje eje_logaritmico(double desde, double hasta, int objetivo) {
    const double d0 = std::log10(desde);
    const double d1 = std::log10(hasta);
    Eje e;
    const double decadas = d1 - d0;
    const auto guarda = [&](double v) {
        if (v >= desde * (1 - 1e-12) && v <= hasta * (1 + 1e-12)) {
            e.valores.push_back(std::clamp(v, desde, hasta));
        }
    };
    const int k0 = static_cast<int>(std::floor(d0));
    const int k1 = static_cast<int>(std::ceil(d1));
    if (3 * decadas <= objetivo) {
        for (int k = k0; k <= k1; ++k) {
            for (const double m : {1.0, 2.0, 5.0}) {
                guarda(m * std::pow(10.0, k));
            }
        }
    } else {
        int cada = 1;
        for (const int c : {1, 2, 5, 10, 20, 50, 100}) {
            cada = c;
            if (decadas / c <= std::max(objetivo, 1)) {
                break;
            }
        }
        for (int k = k0 - (k0 % cada + cada) % cada; k <= k1; k += cada) {
            guarda(std::pow(10.0, k));
        }
    }
    if (e.valores.size() < 2 && std::floor(d1) > std::ceil(d0)) {
        // Every `cada` powers left one or none inside: the first and the
        // last power of ten inside, the sparsest axis that still tells the
        // scale.
        e.valores.clear();
        guarda(std::pow(10.0, std::ceil(d0)));
        guarda(std::pow(10.0, std::floor(d1)));
    }
    if (e.valores.size() < 2) {
        // Less than two decades: a linear axis, whose ticks all lie above
        // desde / 10 > 0.
        return eje_lineal(desde, hasta, objetivo);
    }
    // 0.1, 1, 10 and 100 as they are (and 2, 5 times them); past them a
    // power of ten, "10^3" ("2×10^-5"), which a writer raises.
    for (const double v : e.valores) {
        const int d = decada(v);
        char texto[48];
        if (d >= kMinDecadaLlana && d <= kMaxDecadaLlana) {
            std::snprintf(texto, sizeof texto, "%.*f", std::max(0, -d), v);
        } else {
            const double cifra = std::round(escala(v, -d));
            if (cifra == 1) {
                std::snprintf(texto, sizeof texto, "10^%d", d);
            } else {
                std::snprintf(texto, sizeof texto, "%g\u00d710^%d", cifra, d);
            }
        }
        e.textos.emplace_back(texto);
    }
    return e;
}

// The advance of one character in em: DejaVu Sans's, the widest of the
// common sans-serif fonts, rounded up.
double avance(unsigned codigo) {
    if (codigo >= '0' && codigo <= '9') {
        return 0.64;
    }
    switch (codigo) {
        case '.':
        case ',':
        case ' ':
        case ':':
        case 'i':
        case 'l':
        case 'j':
        case '\'':
        case '|':
            return 0.33;
        case '-':
        case '(':
        case ')':
        case '/':
        case 'f':
        case 't':
        case 'r':
            return 0.45;
        case '+':
        case '*':
        case '^':
        case '<':
        case '>':
        case '=':
        case '~':
            return 0.84;
        case 'm':
        case 'w':
        case 'M':
        case 'W':
        case '@':
            return 1.0;
        default:
            break;
    }
    if (codigo >= 'A' && codigo <= 'Z') {
        return 0.8;
    }
    if (codigo < 0x80) {
        return 0.64;
    }
    return 1.0;  // "…", "×" and anything else
}

}  // namespace

Eje eje(double desde, double hasta, bool log, int objetivo) {
    return log && desde > 0 ? eje_logaritmico(desde, hasta, objetivo)
                            : eje_lineal(desde, hasta, objetivo);
}

double ancho_texto(const std::string &texto, double tamano) {
    double em = 0;
    for (std::size_t i = 0; i < texto.size();) {
        const auto c = static_cast<unsigned char>(texto[i]);
        const std::size_t largo = largo_secuencia(c);
        em += avance(largo == 1 ? c : 0x100);
        i += largo;
    }
    return em * tamano;
}

std::string acorta(const std::string &texto, double tamano, double ancho) {
    if (ancho_texto(texto, tamano) <= ancho) {
        return texto;
    }
    const std::string puntos = "\u2026";
    std::string corto;
    for (std::size_t i = 0; i < texto.size();) {
        const std::size_t largo = largo_secuencia(static_cast<unsigned char>(texto[i]));
        const std::string siguiente = corto + texto.substr(i, largo);
        if (ancho_texto(siguiente + puntos, tamano) > ancho) {
            break;
        }
        corto = siguiente;
        i += largo;
    }
    return corto + puntos;
}
