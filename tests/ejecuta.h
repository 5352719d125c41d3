// Runs the built console program with a given standard input and captures
// its standard output and exit status.
#ifndef FUNCION_TESTS_EJECUTA_H
#define FUNCION_TESTS_EJECUTA_H

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct Ejecucion {
    std::string salida;
    int estado = -1;  // exit status, or -1 when the program did not exit normally
};

// `redireccion` replaces the capture of standard output (e.g. "> /dev/full");
// `entrada_shell` replaces the input file (e.g. "<&-" for a closed stdin).
inline Ejecucion ejecuta(const std::string &entrada, const std::string &redireccion = "",
                         const std::string &entrada_shell = "") {
    static int contador = 0;
    const std::string base = testing::TempDir() + "consola_" + std::to_string(::getpid()) + "_" +
                             std::to_string(contador++);
    const std::string fichero_entrada = base + ".in";
    const std::string fichero_salida = base + ".out";
    std::ofstream(fichero_entrada, std::ios::binary) << entrada;
    const std::string orden =
        "'" CONSOLA "' " + (entrada_shell.empty() ? "< '" + fichero_entrada + "'" : entrada_shell) +
        " " + (redireccion.empty() ? "> '" + fichero_salida + "'" : redireccion);
    const int estado = std::system(orden.c_str());
    Ejecucion resultado;
    resultado.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    std::ifstream leido(fichero_salida, std::ios::binary);
    std::stringstream todo;
    todo << leido.rdbuf();
    resultado.salida = todo.str();
    std::remove(fichero_entrada.c_str());
    std::remove(fichero_salida.c_str());
    return resultado;
}

#endif
