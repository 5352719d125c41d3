// The system refuses executable memory, as a hardened server's may (a
// seccomp filter, SELinux's execmem, PaX's MPROTECT): every request for
// pages that may execute fails with EPERM. Compiled programs still give
// the walk's bits, past the run that would make their machine code. The
// filter goes into a forked child, which reports through its status.
#include <errno.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "funcion.h"

namespace {

#if defined(__x86_64__)

// mmap, mprotect and pkey_mprotect with PROT_EXEC in their third argument
// fail with EPERM; every other call goes through.
bool rechaza_memoria_ejecutable() {
    constexpr unsigned kProtBajo = offsetof(seccomp_data, args) + 2 * sizeof(__u64);
    sock_filter filtro[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_mmap, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_mprotect, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pkey_mprotect, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kProtBajo),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, PROT_EXEC, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog programa{static_cast<unsigned short>(sizeof filtro / sizeof filtro[0]), filtro};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &programa) == 0;
}

// What the child reports through its exit status.
enum Resultado { kBien = 0, kSinFiltro = 2, kFiltroInerte = 3, kSinPrograma = 4, kDistinto = 5 };

int en_el_hijo() {
    if (!rechaza_memoria_ejecutable()) {
        return kSinFiltro;
    }
    // The filter is in place: a page may no longer become executable.
    void *pagina = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pagina == MAP_FAILED || mprotect(pagina, 4096, PROT_READ | PROT_EXEC) == 0 ||
        errno != EPERM) {
        return kFiltroInerte;
    }
    munmap(pagina, 4096);
    const char *textos[] = {"sin(x)+2*x^2", "sqrt(abs(x))/(x-1)", "exp(-x)*log10(x+3)^x"};
    for (const char *texto : textos) {
        funcion_arbol *arbol = function_create(texto);
        funcion_programa *programa = function_compile(arbol);
        if (programa == nullptr) {
            return kSinPrograma;
        }
        // Well past the run that asks for machine code, and the runs after it.
        for (int i = 0; i < 1000; ++i) {
            const double x = -2.0 + 0.01 * i;
            const double a = function_run(x, programa);
            const double b = function_calculate(x, arbol);
            double muchos[4] = {x, x, x, x};
            function_run_many(muchos, muchos, 4, programa);
            if (std::memcmp(&a, &b, sizeof a) != 0 || std::memcmp(&muchos[3], &b, sizeof b) != 0) {
                return kDistinto;
            }
        }
        function_release(programa);
        function_destroy(arbol);
    }
    return kBien;
}

TEST(Rechazo, ProgramsKeepTheirValuesWithoutExecutableMemory) {
    const pid_t hijo = fork();
    ASSERT_NE(hijo, -1);
    if (hijo == 0) {
        _exit(en_el_hijo());
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado)) << estado;
    if (WEXITSTATUS(estado) == kSinFiltro) {
        GTEST_SKIP() << "this system lets no process install a seccomp filter";
    }
    EXPECT_EQ(WEXITSTATUS(estado), kBien);
}

#endif

}  // namespace
