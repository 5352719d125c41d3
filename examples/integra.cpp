// Reads expressions of x, one a line; collects the faults of each, or
// integrates it over [0, 1] with Simpson's rule on 1000 intervals: one tree,
// built once, evaluated at its 1001 points in one call.
#include <funcion.h>

#include <cstddef>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The reporter is a plain function: the reports go to this list.
std::vector<std::pair<std::string, int>> *informes = nullptr;

void anota(const char *message, int position) { informes->emplace_back(message, position); }

double integra(const arbol *f, int intervalos) {
    const double h = 1.0 / intervalos;
    std::vector<double> y(static_cast<std::size_t>(intervalos) + 1);
    for (int i = 1; i < intervalos; ++i) {
        y[static_cast<std::size_t>(i)] = i * h;
    }
    y.back() = 1.0;
    function_calculate_many(y.data(), y.data(), y.size(), f);  // in place: y[i] = f(x[i])
    double suma = y.front() + y.back();
    for (int i = 1; i < intervalos; ++i) {
        suma += (i % 2 == 1 ? 4 : 2) * y[static_cast<std::size_t>(i)];
    }
    return suma * h / 3;
}

}  // namespace

int main() {
    std::string linea;
    while (std::getline(std::cin, linea)) {
        if (linea.size() > FUNCION_MAX_TEXTO) {
            std::cout << linea.substr(0, 20) << "...: longer than the module takes\n";
            continue;
        }
        std::vector<std::pair<std::string, int>> faltas;
        informes = &faltas;
        arbol *f = function_create(linea.c_str());
        function_syntax_check(f, anota);
        if (faltas.empty()) {
            char valor[64];
            std::snprintf(valor, sizeof valor, "%.10f", integra(f, 1000));
            std::cout << "integral of " << linea << " over [0, 1] = " << valor << '\n';
        } else {
            std::cout << linea << ": " << faltas.size() << " fault(s)\n";
            for (const auto &[mensaje, posicion] : faltas) {
                std::cout << "  " << mensaje << " at " << posicion << '\n';
            }
        }
        function_destroy(f);
    }
    return 0;
}
