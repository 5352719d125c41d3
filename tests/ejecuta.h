// Runs the built console program with a given standard input and captures
// its standard output, exit status and peak memory.
//
// FUNCION_WRAPPER, when set, is a command put before the program (for
// instance valgrind with its options); it is split at blanks.
#ifndef FUNCION_TESTS_EJECUTA_H
#define FUNCION_TESTS_EJECUTA_H

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

struct Ejecucion {
    std::string salida;
    std::string error;  // standard error
    int estado = -1;    // exit status, or -1 when the program did not exit normally
    long memoria = 0;   // peak resident memory, KiB
};

struct Entrada {
    std::string texto;     // written to a file that becomes stdin
    std::string fichero;   // or: this file is stdin (e.g. /dev/zero)
    bool cerrada = false;  // or: stdin is closed
    // or: a generator writes stdin through a pipe, in pieces, until it
    // returns an empty piece or the program stops reading.
    std::function<std::string()> generador;
    // The program's arguments.
    std::vector<std::string> argumentos;
};

// Writes the generator's pieces to `fd` until it gives an empty piece or the
// reader goes away.
inline void escribe_todo(int fd, const std::function<std::string()> &generador) {
    for (std::string trozo = generador(); !trozo.empty(); trozo = generador()) {
        const char *p = trozo.data();
        std::size_t queda = trozo.size();
        while (queda > 0) {
            const ssize_t escrito = ::write(fd, p, queda);
            if (escrito < 0 && errno == EINTR) {
                continue;
            }
            if (escrito <= 0) {
                return;
            }
            p += escrito;
            queda -= static_cast<std::size_t>(escrito);
        }
    }
}

// What every run prints first: the prompt and the end of line after the
// line read.
inline const std::string prompt = "Introduce f(x): \n";

// One fault report: message, echo, and the caret under `posicion`.
inline std::string informe(const std::string &mensaje, const std::string &eco, int posicion) {
    return "Error:" + mensaje + "\nf(x)=" + eco + "\n     " + std::string(posicion, ' ') + "^\n";
}

inline const char *envoltura() {
    const char *valor = std::getenv("FUNCION_WRAPPER");
    return valor != nullptr && *valor != '\0' ? valor : nullptr;
}

// The command line that runs consola with `argumentos`: the wrapper's
// words, if any, then the program.
inline std::vector<std::string> orden(const std::vector<std::string> &argumentos) {
    std::vector<std::string> palabras;
    if (const char *env = envoltura()) {
        std::istringstream partes(env);
        for (std::string palabra; partes >> palabra;) {
            palabras.push_back(palabra);
        }
    }
    palabras.push_back(CONSOLA);
    palabras.insert(palabras.end(), argumentos.begin(), argumentos.end());
    return palabras;
}

// `salida`: a file for stdout (e.g. /dev/full); empty captures stdout.
inline Ejecucion ejecuta(const Entrada &entrada, const std::string &salida = "") {
    static int contador = 0;
    const std::string base = testing::TempDir() + "consola_" + std::to_string(::getpid()) + "_" +
                             std::to_string(contador++);
    const std::string fichero_entrada = base + ".in";
    const std::string fichero_salida = salida.empty() ? base + ".out" : salida;
    const std::string fichero_error = base + ".err";
    std::string origen = entrada.fichero;
    if (origen.empty() && !entrada.cerrada && !entrada.generador) {
        std::ofstream(fichero_entrada, std::ios::binary) << entrada.texto;
        origen = fichero_entrada;
    }

    std::vector<std::string> palabras = orden(entrada.argumentos);
    std::vector<char *> argv;
    for (std::string &p : palabras) {
        argv.push_back(p.data());
    }
    argv.push_back(nullptr);

    int tubo[2] = {-1, -1};
    if (entrada.generador && ::pipe(tubo) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        int in = -1;
        if (entrada.generador) {
            ::close(tubo[1]);
            in = tubo[0];
        } else if (!entrada.cerrada) {
            in = ::open(origen.c_str(), O_RDONLY);
        }
        if (in >= 0) {
            ::dup2(in, 0);
            ::close(in);
        } else {
            ::close(0);
        }
        const int out = ::open(fichero_salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::close(out);
        const int err = ::open(fichero_error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        ::close(err);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    if (entrada.generador) {
        ::close(tubo[0]);
        // The program may stop reading at any time: a closed pipe ends the writing.
        auto *anterior = ::signal(SIGPIPE, SIG_IGN);
        escribe_todo(tubo[1], entrada.generador);
        ::close(tubo[1]);
        ::signal(SIGPIPE, anterior);
    }
    int estado = 0;
    struct rusage uso {};
    ::wait4(hijo, &estado, 0, &uso);

    Ejecucion resultado;
    resultado.estado = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    resultado.memoria = uso.ru_maxrss;
    if (salida.empty()) {
        std::ifstream leido(fichero_salida, std::ios::binary);
        std::stringstream todo;
        todo << leido.rdbuf();
        resultado.salida = todo.str();
        std::remove(fichero_salida.c_str());
    }
    std::ifstream leido_error(fichero_error, std::ios::binary);
    std::stringstream todo_error;
    todo_error << leido_error.rdbuf();
    resultado.error = todo_error.str();
    std::remove(fichero_error.c_str());
    std::remove(fichero_entrada.c_str());
    return resultado;
}

inline Ejecucion ejecuta(const std::string &texto, const std::string &salida = "") {
    Entrada entrada;
    entrada.texto = texto;
    return ejecuta(entrada, salida);
}

#endif
