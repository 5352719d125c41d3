// The console program end to end: standard input in, standard output byte
// for byte and the exit status out.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ejecuta.h"

namespace {

// The output of a sound expression: the echo and the five values.
std::string valores(const std::string &eco, const char *const (&f)[5]) {
    std::string texto = prompt + "f(x)=" + eco + "\n";
    for (int i = 0; i < 5; ++i) {
        texto += "x=" + std::to_string(i) + ".00000000000000\nf(x)=" + f[i] + "\n";
    }
    return texto;
}

struct Caso {
    std::string nombre;
    std::string entrada;
    std::string salida;
    int estado;
};

// 1 and then "+1" up to `largo` bytes (odd): the sum is (largo + 1) / 2.
std::string suma_de_unos(std::size_t largo) {
    std::string texto = "1";
    while (texto.size() < largo) {
        texto += "+1";
    }
    return texto;
}

// Runs consola on each case's input: its output byte for byte, and its
// exit status.
void corre(const std::vector<Caso> &casos) {
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const Ejecucion e = ejecuta(c.entrada);
        EXPECT_EQ(e.salida, c.salida);
        EXPECT_EQ(e.estado, c.estado);
    }
}

// The dialogue of a sound text and of a faulty one, byte for byte.
TEST(Consola, TheWorkedExamples) {
    corre({
        {"x^2 verbatim", "x^2\n",
         "Introduce f(x): \nf(x)=x^2\n"
         "x=0.00000000000000\nf(x)=0.00000000000000\n"
         "x=1.00000000000000\nf(x)=1.00000000000000\n"
         "x=2.00000000000000\nf(x)=4.00000000000000\n"
         "x=3.00000000000000\nf(x)=9.00000000000000\n"
         "x=4.00000000000000\nf(x)=16.00000000000000\n",
         0},
        {"2x verbatim", "2x\n", "Introduce f(x): \nError:Missing Operator\nf(x)=2x\n      ^\n",
         255},
        {"polynomial", "x^2+3*x-1\n",
         valores("x^2+3*x-1", {"-1.00000000000000", "3.00000000000000", "9.00000000000000",
                               "17.00000000000000", "27.00000000000000"}),
         0},
        {"unary minus", "-x\n",
         valores("-x", {"0.00000000000000", "-1.00000000000000", "-2.00000000000000",
                        "-3.00000000000000", "-4.00000000000000"}),
         0},
    });
}

// The values in the number format: the sign of what prints as zero, ties
// to even, infinities and NaN.
TEST(Consola, NumberFormat) {
    corre({
        {"tiny negative prints as zero", "x-1e-20\n",
         valores("x-1e-20", {"0.00000000000000", "1.00000000000000", "2.00000000000000",
                             "3.00000000000000", "4.00000000000000"}),
         0},
        {"small negative keeps its sign", "x-6e-15\n",
         valores("x-6e-15", {"-0.00000000000001", "0.99999999999999", "1.99999999999999",
                             "2.99999999999999", "3.99999999999999"}),
         0},
        {"ties to even", "x*2^(-15)\n",
         valores("x*2^(-15)", {"0.00000000000000", "0.00003051757812", "0.00006103515625",
                               "0.00009155273438", "0.00012207031250"}),
         0},
        {"infinity", "1/x\n",
         valores("1/x", {"Inf", "1.00000000000000", "0.50000000000000", "0.33333333333333",
                         "0.25000000000000"}),
         0},
        {"minus infinity", "log(x)\n",
         valores("log(x)", {"-Inf", "0.00000000000000", "0.69314718055995", "1.09861228866811",
                            "1.38629436111989"}),
         0},
        {"NaN", "sqrt(x-2)\n",
         valores("sqrt(x-2)",
                 {"NaN", "NaN", "0.00000000000000", "1.00000000000000", "1.41421356237310"}),
         0},
        {"negative NaN", "-(0/x)+x-x\n",
         valores("-(0/x)+x-x", {"NaN", "0.00000000000000", "0.00000000000000", "0.00000000000000",
                                "0.00000000000000"}),
         0},
    });
}

// Every fault reported, three lines each, in the order met.
TEST(Consola, FaultReports) {
    corre({
        {"empty line", "\n", prompt + informe("Bad Tree", "", 0), 255},
        {"no input at all", "", prompt + informe("Bad Tree", "", 0), 255},
        {"parentheses only", "()\n", prompt + informe("Bad Tree", "()", 2), 255},
        {"blanks around an operator", "2 + x\n",
         prompt + informe("Missing Operator", "2 + x", 4) + informe("Unknow Function", "2 + x", 3) +
             informe("Missing Argument", "2 + x", 3) + informe("Unknow Function", "2 + x", 1) +
             informe("Missing Operator", "2 + x", 1) + informe("Missing Argument", "2 + x", 1),
         255},
        {"unknown function", "Sinh(x)\n",
         prompt + informe("Unknow Function", "Sinh(x)", 3) +
             informe("Missing Operator", "Sinh(x)", 3),
         255},
        {"missing first operator", "*x\n", prompt + informe("Missing First Operator", "*x", 0),
         255},
    });
}

// One line is read: where it ends, and what ends it.
TEST(Consola, LineEnds) {
    corre({
        {"CRLF line", "x^2\r\n",
         valores("x^2", {"0.00000000000000", "1.00000000000000", "4.00000000000000",
                         "9.00000000000000", "16.00000000000000"}),
         0},
        {"a lone CR before the end is dropped once", "x\r\r\n",
         prompt + informe("Unknow Function", "x\r", 1) + informe("Missing Operator", "x\r", 1) +
             informe("Missing Argument", "x\r", 1),
         255},
        {"no end of line", "x^2",
         valores("x^2", {"0.00000000000000", "1.00000000000000", "4.00000000000000",
                         "9.00000000000000", "16.00000000000000"}),
         0},
        {"only the first line counts", "x\n2x\n",
         valores("x", {"0.00000000000000", "1.00000000000000", "2.00000000000000",
                       "3.00000000000000", "4.00000000000000"}),
         0},
        {"the text ends at a NUL byte", std::string("x\0+1\n", 5),
         valores("x", {"0.00000000000000", "1.00000000000000", "2.00000000000000",
                       "3.00000000000000", "4.00000000000000"}),
         0},
    });
}

// The longest text, 1023 bytes, is read; a longer one is refused after the
// prompt, unread.
TEST(Consola, TextLength) {
    const std::string largo1023 = suma_de_unos(1023);
    corre({
        {"1023 bytes", largo1023 + "\n",
         valores(largo1023, {"512.00000000000000", "512.00000000000000", "512.00000000000000",
                             "512.00000000000000", "512.00000000000000"}),
         0},
        {"1023 bytes and CRLF", largo1023 + "\r\n",
         valores(largo1023, {"512.00000000000000", "512.00000000000000", "512.00000000000000",
                             "512.00000000000000", "512.00000000000000"}),
         0},
        {"1024 bytes", largo1023 + "+\n", prompt, 255},
        {"1024 bytes without end of line", largo1023 + "+", prompt, 255},
        {"1025 bytes", largo1023 + "+1\n", prompt, 255},
    });
}

// What only explains goes to standard error, so that the dialogue on
// standard output stays as it is: usage, hints, why a run ended.
TEST(Consola, ExplainsOnStandardError) {
    const std::string largo1024 = suma_de_unos(1023) + "+";
    struct Explicacion {
        std::string nombre;
        std::vector<std::string> argumentos;
        std::string entrada;
        std::string salida;  // a prefix of standard output
        std::string error;
        int estado;
    };
    const Explicacion casos[] = {
        {"help", {"--help"}, "x\n", "usage: consola [--help | --version]\n", "", 0},
        {"help, short", {"-h"}, "x\n", "usage: consola [--help | --version]\n", "", 0},
        {"version", {"--version"}, "x\n", "consola (funcion) " FUNCION_VERSION "\n", "", 0},
        {"an expression as argument",
         {"x^2"},
         "x\n",
         "",
         "consola: unexpected argument 'x^2': the expression is read from standard input, as "
         "in: echo 'x^2' | consola (consola --help tells the usage)\n",
         2},
        {"two arguments",
         {"--help", "x"},
         "x\n",
         "",
         "consola: unexpected argument '--help': the expression is read from standard input, as "
         "in: echo 'x^2' | consola (consola --help tells the usage)\n",
         2},
        {"a line too long",
         {},
         largo1024 + "\n",
         prompt,
         "consola: the line is longer than 1023 bytes, the most an expression has\n",
         255},
        {"a hint after the reports",
         {},
         "2x\n",
         prompt + informe("Missing Operator", "2x", 1),
         "hint: a product needs its *; write 2*x\n",
         255},
        {"a sound text with a warning",
         {},
         "sin(x\n",
         prompt + "f(x)=sin(x\n",
         "hint: the parentheses do not balance (1 opening, 0 closing); write sin(x)\n",
         0},
        {"a sound text, nothing to say", {}, "x^2\n", prompt + "f(x)=x^2\n", "", 0},
        {"the text ends at a NUL byte",
         {},
         std::string("x+\0+1\n", 6),
         prompt + informe("Missing Second Operator", "x+", 1),
         "consola: the line holds a NUL byte at offset 2: the expression ends there\n",
         255},
        {"a NUL byte after a sound text",
         {},
         std::string("x\0\0\n", 4),
         prompt + "f(x)=x\n",
         "consola: the line holds a NUL byte at offset 1: the expression ends there\n",
         0},
    };
    for (const Explicacion &c : casos) {
        SCOPED_TRACE(c.nombre);
        Entrada entrada;
        entrada.texto = c.entrada;
        entrada.argumentos = c.argumentos;
        const Ejecucion e = ejecuta(entrada);
        EXPECT_EQ(e.salida.substr(0, c.salida.size()), c.salida);
        if (c.estado == 2 || c.estado == 255) {
            EXPECT_EQ(e.salida, c.salida);
        }
        EXPECT_EQ(e.error, c.error);
        EXPECT_EQ(e.estado, c.estado);
    }
}

// Read from `fd` until `largo` bytes came or `segundos` passed without any.
std::string lee_hasta(int fd, std::size_t largo, int segundos) {
    std::string leido;
    char trozo[256];
    while (leido.size() < largo) {
        pollfd espera{fd, POLLIN, 0};
        if (::poll(&espera, 1, segundos * 1000) <= 0) {
            break;
        }
        const ssize_t n = ::read(fd, trozo, sizeof trozo);
        if (n <= 0) {
            break;
        }
        leido.append(trozo, static_cast<std::size_t>(n));
    }
    return leido;
}

// A program that drives consola through pipes waits for the prompt before
// it writes the expression: the prompt must arrive on its own.
TEST(Consola, PromptArrivesOnAPipeBeforeAnyInput) {
    int entrada[2];
    int salida[2];
    ASSERT_EQ(::pipe(entrada), 0);
    ASSERT_EQ(::pipe(salida), 0);
    std::vector<std::string> palabras = orden({});
    std::vector<char *> argv;
    for (std::string &p : palabras) {
        argv.push_back(p.data());
    }
    argv.push_back(nullptr);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::dup2(entrada[0], 0);
        ::dup2(salida[1], 1);
        ::close(entrada[0]);
        ::close(entrada[1]);
        ::close(salida[0]);
        ::close(salida[1]);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(entrada[0]);
    ::close(salida[1]);
    // Slow wrappers (valgrind) take a while to start.
    EXPECT_EQ(lee_hasta(salida[0], prompt.size() - 1, 60), "Introduce f(x): ");
    auto *anterior = ::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(::write(entrada[1], "x\n", 2), 2);
    ::signal(SIGPIPE, anterior);
    ::close(entrada[1]);
    const std::string resto = lee_hasta(salida[0], 1 << 20, 60);
    ::close(salida[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    EXPECT_EQ(resto.substr(0, 8), "\nf(x)=x\n");
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
}

// A run whose output could not be written does not report success; a
// faulty expression keeps its status.
// Standard error says once what could not be written and why, whatever was
// being written: the values, a report, the help or the version.
TEST(Consola, FullOutputIsAFailure) {
    const std::string dicho = "consola: cannot write standard output: No space left on device\n";
    const struct {
        std::string texto;
        std::string argumento;  // none when empty
        int estado;
        std::string error;
    } casos[] = {
        {"x^2\n", "", 1, dicho},
        {"2x\n", "", 255, dicho + "hint: a product needs its *; write 2*x\n"},
        {"", "--help", 1, dicho},
        {"", "--version", 1, dicho},
    };
    for (const auto &caso : casos) {
        Entrada entrada;
        entrada.texto = caso.texto;
        if (!caso.argumento.empty()) {
            entrada.argumentos = {caso.argumento};
        }
        const Ejecucion e = ejecuta(entrada, "/dev/full");
        EXPECT_EQ(e.estado, caso.estado) << caso.texto << caso.argumento;
        EXPECT_EQ(e.error, caso.error) << caso.texto << caso.argumento;
    }
}

// Both streams into one pipe, as a terminal or `2>&1` shows them: the
// report comes first, then the hint, so each stream must be written out
// before the other is.
TEST(Consola, ReportBeforeHintOnOnePipe) {
    FILE *tuberia = ::popen("printf '2x\\n' | " CONSOLA " 2>&1", "r");
    ASSERT_NE(tuberia, nullptr);
    std::string junto;
    char trozo[256];
    for (std::size_t n; (n = std::fread(trozo, 1, sizeof trozo, tuberia)) > 0;) {
        junto.append(trozo, n);
    }
    const int estado = ::pclose(tuberia);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 255) << estado;
    EXPECT_EQ(junto, prompt + informe("Missing Operator", "2x", 1) +
                         "hint: a product needs its *; write 2*x\n");
}

}  // namespace
