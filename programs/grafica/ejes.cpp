#include "ejes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::vector<double> marcas(double desde, double hasta, int objetivo, double &paso) {
    const double bruto = (hasta - desde) / std::max(objetivo, 1);
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    const double relativo = bruto / potencia;
    const double redondo = relativo < 1.5 ? 1 : relativo < 3.5 ? 2 : relativo < 7.5 ? 5 : 10;
    paso = redondo * potencia;
    // k * paso may miss an end that is a multiple of paso by a rounding
    // residue (3 * 0.1 is above 0.3): within this of an end is at it.
    const double holgura = paso * 1e-9;
    std::vector<double> valores;
    for (double k = std::ceil((desde - holgura) / paso); k * paso <= hasta + holgura; k += 1) {
        const double v = std::clamp(k * paso, desde, hasta);
        // -0 and a rounding residue print as 0.
        valores.push_back(std::fabs(v) < holgura ? 0.0 : v);
        if (valores.size() > 1000) {
            break;
        }
    }
    return valores;
}

std::string etiqueta(double valor, double paso) {
    char texto[40];
    const double mayor = std::fabs(valor);
    if (valor == 0) {
        return "0";
    }
    if (mayor >= 1e6 || mayor < 1e-4) {
        // As many significant digits as the step needs.
        const int cifras = std::max(1, static_cast<int>(std::ceil(std::log10(mayor / paso))) + 1);
        std::snprintf(texto, sizeof texto, "%.*g", std::min(cifras, 15), valor);
    } else {
        const int decimales = std::max(0, -static_cast<int>(std::floor(std::log10(paso) + 1e-9)));
        std::snprintf(texto, sizeof texto, "%.*f", std::min(decimales, 15), valor);
    }
    return texto;
}
