#!/usr/bin/env python3
"""Times a whole consola run (read one line, print the twelve lines) against
a minimal C program that reads the line and prints the same bytes. A small
C timer starts the two in turns, each with the input file as standard input
and its output to /dev/null, many times, and takes the median of each:
no shell is started, so nothing but the two programs is measured.

    python3 bench/arranque.py build/consola [expression]
"""
import os
import subprocess
import sys
import tempfile

RUNS = 3000

TIMER = r"""
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double once(char *program, const char *input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char *argv[] = {program, NULL};
    char *envp[] = {NULL};
    struct timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    pid_t pid;
    if (posix_spawn(&pid, program, &actions, NULL, argv, envp) != 0) exit(1);
    int status;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &b);
    posix_spawn_file_actions_destroy(&actions);
    return (b.tv_sec - a.tv_sec) * 1e6 + (b.tv_nsec - a.tv_nsec) / 1e3;
}

static int compare(const void *x, const void *y) {
    double a = *(const double *)x, b = *(const double *)y;
    return (a > b) - (a < b);
}

int main(int argc, char **argv) {
    int runs = atoi(argv[4]);
    double *t[2] = {malloc(runs * sizeof(double)), malloc(runs * sizeof(double))};
    for (int i = 0; i < 100; ++i) {
        once(argv[1], argv[3]);
        once(argv[2], argv[3]);
    }
    for (int i = 0; i < runs; ++i) {
        int first = i % 2;
        t[first][i] = once(argv[1 + first], argv[3]);
        t[1 - first][i] = once(argv[2 - first], argv[3]);
    }
    for (int k = 0; k < 2; ++k) {
        qsort(t[k], runs, sizeof(double), compare);
        printf("%.1f\n", t[k][runs / 2]);
    }
    return 0;
}
"""


def compile_c(tmp, name, source):
    path = os.path.join(tmp, name)
    with open(path + ".c", "w") as f:
        f.write(source)
    subprocess.run(["cc", "-O2", path + ".c", "-o", path], check=True)
    return path


def main():
    consola = os.path.abspath(sys.argv[1])
    expresion = sys.argv[2] if len(sys.argv) > 2 else "x^2+3*sin(x)"
    with tempfile.TemporaryDirectory() as tmp:
        entrada = os.path.join(tmp, "in.txt")
        with open(entrada, "w") as f:
            f.write(expresion + "\n")
        with open(entrada) as f:
            salida = subprocess.run([consola], stdin=f, capture_output=True, check=True).stdout
        texto = "".join(f"\\x{b:02x}" for b in salida)
        minimo = compile_c(tmp, "minimo", "#include <stdio.h>\nint main(void) {\n"
                           f"    static const char t[] = \"{texto}\";\n"
                           "    char l[1100];\n    if (!fgets(l, sizeof l, stdin)) return 1;\n"
                           "    fwrite(t, 1, sizeof t - 1, stdout);\n    return 0;\n}\n")
        cronometro = compile_c(tmp, "cronometro", TIMER)
        medianas = subprocess.run([cronometro, minimo, consola, entrada, str(RUNS)], check=True,
                                  capture_output=True, text=True).stdout.split()
    m_minimo, m_consola = float(medianas[0]), float(medianas[1])
    print(f"minimal C program: median {m_minimo:.0f} µs")
    print(f"consola:           median {m_consola:.0f} µs")
    print(f"ratio: {m_consola / m_minimo:.2f}")


if __name__ == "__main__":
    main()
