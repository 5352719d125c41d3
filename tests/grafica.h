// What grafica's end-to-end tests share: running the program with its
// outputs and exit status captured, and reading the --data format.
#ifndef FUNCION_TESTS_GRAFICA_H
#define FUNCION_TESTS_GRAFICA_H

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct Salida {
    std::string out;
    std::string err;
    int estado = -1;
};

inline std::string lee(const std::string &fichero) {
    std::ifstream f(fichero, std::ios::binary);
    std::stringstream todo;
    todo << f.rdbuf();
    return todo.str();
}

// Runs the shell command line `orden`, in which GRAFICA stands for the
// program (behind FUNCION_WRAPPER when that is set, e.g. valgrind),
// capturing both outputs and the exit status.
inline Salida corre(const std::string &orden) {
    // The process id in the name: ctest -j runs tests side by side.
    static int contador = 0;
    const std::string base = testing::TempDir() + "grafica_" + std::to_string(getpid()) + "_" +
                             std::to_string(contador++);
    const char *envoltura = std::getenv("FUNCION_WRAPPER");
    const std::string programa =
        (envoltura != nullptr ? std::string(envoltura) + " " : "") + "'" + GRAFICA + "'";
    std::string linea = orden;
    for (std::size_t i = 0; (i = linea.find("GRAFICA", i)) != std::string::npos;
         i += programa.size()) {
        linea.replace(i, 7, programa);
    }
    const int estado = std::system((linea + " >" + base + ".out 2>" + base + ".err").c_str());
    Salida s;
    s.out = lee(base + ".out");
    s.err = lee(base + ".err");
    s.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
    return s;
}

struct Datos {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::vector<std::vector<std::pair<double, double>>> trozos;
    std::vector<std::pair<double, double>> huecos;    // "# hole X Y"
    std::vector<std::pair<double, double>> aislados;  // "# point X Y"
    std::vector<std::vector<double>> bandas;          // "# band X0 X1 Y0 Y1"
};

// Parses the --data format: the view line, "# hole X Y" and "# point X Y"
// lines, "x y" lines, an empty line between pieces.
inline Datos analiza(const std::string &texto) {
    Datos d;
    std::istringstream lineas(texto);
    std::string linea;
    std::getline(lineas, linea);
    EXPECT_EQ(std::sscanf(linea.c_str(), "# view %lf %lf %lf %lf", &d.x0, &d.x1, &d.y0, &d.y1), 4)
        << linea;
    d.trozos.emplace_back();
    while (std::getline(lineas, linea)) {
        if (linea.empty()) {
            d.trozos.emplace_back();
            continue;
        }
        double x = 0;
        double y = 0;
        if (std::sscanf(linea.c_str(), "# hole %lf %lf", &x, &y) == 2) {
            d.huecos.emplace_back(x, y);
            continue;
        }
        if (std::sscanf(linea.c_str(), "# point %lf %lf", &x, &y) == 2) {
            d.aislados.emplace_back(x, y);
            continue;
        }
        std::vector<double> banda(4);
        if (std::sscanf(linea.c_str(), "# band %lf %lf %lf %lf", &banda[0], &banda[1], &banda[2],
                        &banda[3]) == 4) {
            d.bandas.push_back(banda);
            continue;
        }
        EXPECT_EQ(std::sscanf(linea.c_str(), "%lf %lf", &x, &y), 2) << linea;
        d.trozos.back().emplace_back(x, y);
    }
    if (d.trozos.back().empty()) {
        d.trozos.pop_back();
    }
    return d;
}

#endif  // FUNCION_TESTS_GRAFICA_H
