// The machine code generator for x86-64: each operation of the program
// becomes one or two SSE2 scalar instructions, straight-line code with no
// branch, so that a point costs what its operations cost and a call. Slot
// s lives in register xmm s and, when a routine is called while it holds
// a value still to be used, in the frame too (every xmm register is the
// callee's to clobber); x lives in xmm15 until the first call, and in the
// frame throughout. The host's variables are read through the values'
// pointer, which comes in rdi and is kept in the frame across calls. Operands
// that are x, a variable, a constant or a slot in the frame are read from
// memory by the instruction itself. The code and its
// constants are written to pages of their own (memoria_ejecutable.h) that are then
// made executable and no longer writable. Elsewhere, with the generator
// off, or where the system refuses executable memory, there is no machine
// code and the interpreter serves.
#include "programa.h"

#if defined(__x86_64__) && defined(__unix__) && !defined(FUNCION_SIN_GENERADOR)
#define FUNCION_GENERADOR 1
#include <cstring>
#include <new>

#include "memoria_ejecutable.h"
#endif

namespace funcion_interno {

#ifdef FUNCION_GENERADOR

namespace {

// What every ^ calls: the operation as the walk computes it.
double potencia(double l, double r) { return opera<POTENCIA>(l, r); }

// Slots live in xmm0..xmm13; xmm14 holds an operand on its way, xmm15 x.
constexpr int kRegistrosRanura = 14;
constexpr int kTemporal = 14;
constexpr int kRegistroX = 15;
// Bytes of the longest operation: a store for every slot kept across a
// call, the operands moved (a reload of the values' pointer among them),
// the call and the result moved.
constexpr std::size_t kMaxBytesInstruccion = kRegistrosRanura * 10 + 80;

// The constants after the code: the sign mask for unary minus and the mask
// of everything else for the absolute value (16 bytes each, as the packed
// instructions read them), then one double per operand that is a constant.
constexpr uint32_t kPozoSigno = 0;
constexpr uint32_t kPozoValorAbsoluto = 16;
constexpr uint32_t kPozoConstantes = 32;

// Where an operand is: a register, a frame offset, or a place in the pool.
struct Lugar {
    enum Tipo : uint8_t { REGISTRO, PILA, POZO, VALORES } tipo;
    // The register, or the offset from the frame, the pool or the values.
    uint32_t sitio;
};

// Opcode bytes after 0x0F of the instructions used, with their prefix.
enum Prefijo : uint8_t { DOBLE = 0xF2, EMPAQUETADO = 0x66 };
constexpr uint8_t kCarga = 0x10;       // movsd xmm, xmm/m64
constexpr uint8_t kGuarda = 0x11;      // movsd m64, xmm
constexpr uint8_t kMueve = 0x28;       // movapd xmm, xmm
constexpr uint8_t kRaiz = 0x51;        // sqrtsd
constexpr uint8_t kY = 0x54;           // andpd
constexpr uint8_t kOExclusivo = 0x57;  // xorpd
constexpr uint8_t kSuma = 0x58;        // addsd
constexpr uint8_t kProducto = 0x59;    // mulsd
constexpr uint8_t kResta = 0x5C;       // subsd
constexpr uint8_t kCociente = 0x5E;    // divsd

struct Emisor {
    uint8_t *codigo;
    std::size_t largo;
    // Where each constant's displacement goes, to be fixed once the pool's
    // place is known, and the constants themselves.
    uint32_t *arreglos;
    uint32_t *destinos;
    std::size_t cuantos_arreglos;
    double *constantes;
    std::size_t cuantas_constantes;

    void byte(unsigned valor) { codigo[largo++] = static_cast<uint8_t>(valor); }
    void entero32(uint32_t valor) {
        std::memcpy(codigo + largo, &valor, sizeof valor);
        largo += sizeof valor;
    }
    void entero64(uint64_t valor) {
        std::memcpy(codigo + largo, &valor, sizeof valor);
        largo += sizeof valor;
    }

    // An SSE instruction: prefix, REX where a register above 7 appears,
    // 0F, opcode, then the ModRM form of `lugar` with `registro` in its
    // reg field.
    void sse(Prefijo prefijo, uint8_t opcode, int registro, Lugar lugar) {
        byte(prefijo);
        const bool b = lugar.tipo == Lugar::REGISTRO && lugar.sitio >= 8;
        if (registro >= 8 || b) {
            byte(0x40 | (registro >= 8 ? 4 : 0) | (b ? 1 : 0));
        }
        byte(0x0F);
        byte(opcode);
        const unsigned reg = static_cast<unsigned>(registro & 7) << 3;
        switch (lugar.tipo) {
            case Lugar::REGISTRO:
                byte(0xC0 | reg | (lugar.sitio & 7));
                break;
            case Lugar::PILA:  // [rsp + offset]
                if (lugar.sitio < 128) {
                    byte(0x44 | reg);
                    byte(0x24);
                    byte(lugar.sitio);
                } else {
                    byte(0x84 | reg);
                    byte(0x24);
                    entero32(lugar.sitio);
                }
                break;
            case Lugar::POZO:  // [rip + displacement], fixed later
                byte(0x05 | reg);
                arreglos[cuantos_arreglos] = static_cast<uint32_t>(largo);
                destinos[cuantos_arreglos++] = lugar.sitio;
                entero32(0);
                break;
            case Lugar::VALORES:  // [rdi + offset]
                byte(0x87 | reg);
                entero32(lugar.sitio);
                break;
        }
    }

    Lugar constante(double valor) {
        const auto sitio = static_cast<uint32_t>(kPozoConstantes + 8 * cuantas_constantes);
        constantes[cuantas_constantes++] = valor;
        return {Lugar::POZO, sitio};
    }

    void carga(int registro, Lugar lugar) {
        if (lugar.tipo == Lugar::REGISTRO) {
            if (static_cast<int>(lugar.sitio) != registro) {
                sse(EMPAQUETADO, kMueve, registro, lugar);
            }
        } else {
            sse(DOBLE, kCarga, registro, lugar);
        }
    }

    // mov [rsp + sitio], rdi and mov rdi, [rsp + sitio]: the values'
    // pointer into the frame and back.
    void guarda_valores(uint32_t sitio) {
        byte(0x48);
        byte(0x89);
        byte(0xBC);
        byte(0x24);
        entero32(sitio);
    }
    void recupera_valores(uint32_t sitio) {
        byte(0x48);
        byte(0x8B);
        byte(0xBC);
        byte(0x24);
        entero32(sitio);
    }

    // mov rax, rutina; call rax
    void llama(const void *rutina) {
        uint64_t direccion = 0;
        std::memcpy(&direccion, &rutina, sizeof rutina);
        byte(0x48);
        byte(0xB8);
        entero64(direccion);
        byte(0xFF);
        byte(0xD0);
    }
};

Lugar registro(int r) { return {Lugar::REGISTRO, static_cast<uint32_t>(r)}; }
Lugar en_pila(int ranura) { return {Lugar::PILA, static_cast<uint32_t>(8 + 8 * ranura)}; }

// Where each slot's value is while the code is written: every operation
// is straight-line, so this is known for each instruction.
struct Ranuras {
    bool vivo[kRegistrosRanura];         // holds a value still to be used
    bool en_registro[kRegistrosRanura];  // ... in its register
    bool en_memoria[kRegistrosRanura];   // ... in its frame slot
    bool x_en_registro;
    bool valores_en_rdi;     // the values' pointer is in rdi (not since a call)
    uint32_t sitio_valores;  // its place in the frame
};

Lugar lugar_de(const Operando &o, Emisor &emisor, Ranuras &estado) {
    switch (o.origen) {
        case DE_X:
            return estado.x_en_registro ? registro(kRegistroX) : Lugar{Lugar::PILA, 0};
        case DE_RANURA:
            return estado.en_registro[o.ranura] ? registro(o.ranura) : en_pila(o.ranura);
        case DE_VARIABLE:
            if (!estado.valores_en_rdi) {
                emisor.recupera_valores(estado.sitio_valores);
                estado.valores_en_rdi = true;
            }
            return {Lugar::VALORES, 8 * o.variable};
        case CONSTANTE:
            break;
    }
    return emisor.constante(o.constante);
}

// Before a call: every value still to be used that is only in its
// register goes to the frame. After it, no register holds anything.
void guarda_vivos(Emisor &emisor, Ranuras &estado) {
    for (int s = 0; s < kRegistrosRanura; ++s) {
        if (estado.vivo[s] && estado.en_registro[s] && !estado.en_memoria[s]) {
            emisor.sse(DOBLE, kGuarda, s, en_pila(s));
            estado.en_memoria[s] = true;
        }
    }
}

void tras_llamada(Ranuras &estado) {
    for (bool &r : estado.en_registro) {
        r = false;
    }
    estado.x_en_registro = false;
    estado.valores_en_rdi = false;
}

uint8_t opcode_de(Operacion operacion) {
    switch (operacion) {
        case SUMA:
            return kSuma;
        case RESTA:
            return kResta;
        case PRODUCTO:
            return kProducto;
        default:
            return kCociente;
    }
}

void emite_instruccion(const Instruccion &in, Emisor &emisor, Ranuras &estado) {
    const int d = in.destino;
    const bool binaria = in.codigo == BINARIA;
    Lugar a = binaria ? lugar_de(in.a, emisor, estado) : Lugar{};
    Lugar b = lugar_de(in.b, emisor, estado);
    // The operands are used here for the last time.
    if (binaria && in.a.origen == DE_RANURA) {
        estado.vivo[in.a.ranura] = false;
    }
    if (in.b.origen == DE_RANURA) {
        estado.vivo[in.b.ranura] = false;
    }
    bool llamada = false;
    switch (in.codigo) {
        case VARIAS:  // never here: genera_codigo leaves such programs alone
            break;
        case OPUESTO:
            emisor.carga(d, b);
            emisor.sse(EMPAQUETADO, kOExclusivo, d, {Lugar::POZO, kPozoSigno});
            break;
        case ABSOLUTO:
            emisor.carga(d, b);
            emisor.sse(EMPAQUETADO, kY, d, {Lugar::POZO, kPozoValorAbsoluto});
            break;
        case RAIZ:
            emisor.sse(DOBLE, kRaiz, d, b);
            break;
        case RUTINA:
            guarda_vivos(emisor, estado);
            emisor.carga(0, b);
            emisor.llama(reinterpret_cast<const void *>(in.rutina));
            llamada = true;
            break;
        case BINARIA:
            if (in.operacion == POTENCIA) {
                guarda_vivos(emisor, estado);
                if (b.tipo == Lugar::REGISTRO && b.sitio == 0) {
                    emisor.carga(kTemporal, b);
                    b = registro(kTemporal);
                }
                emisor.carga(0, a);
                emisor.carga(1, b);
                emisor.llama(reinterpret_cast<const void *>(&potencia));
                llamada = true;
                break;
            }
            {
                const uint8_t opcode = opcode_de(in.operacion);
                if (a.tipo == Lugar::REGISTRO && static_cast<int>(a.sitio) == d) {
                    emisor.sse(DOBLE, opcode, d, b);
                } else if (b.tipo == Lugar::REGISTRO && static_cast<int>(b.sitio) == d) {
                    // The right operand came first and holds the destination.
                    if (in.operacion == SUMA || in.operacion == PRODUCTO) {
                        // The same value either way round (two NaN operands
                        // aside, whose choice is the processor's anyway).
                        emisor.sse(DOBLE, opcode, d, a);
                    } else {
                        emisor.carga(kTemporal, a);
                        emisor.sse(DOBLE, opcode, kTemporal, b);
                        emisor.carga(d, registro(kTemporal));
                    }
                } else {
                    emisor.carga(d, a);
                    emisor.sse(DOBLE, opcode, d, b);
                }
            }
            break;
    }
    if (llamada) {
        tras_llamada(estado);
        emisor.carga(d, registro(0));
    }
    estado.vivo[d] = true;
    estado.en_registro[d] = true;
    estado.en_memoria[d] = false;
}

// Whether every variable the program reads lies within a 32-bit
// displacement of the values' pointer.
bool numeros_cortos(const Programa &programa) {
    const auto corto = [](const Operando &o) {
        return o.origen != DE_VARIABLE || o.variable < (UINT32_C(1) << 28);
    };
    for (int k = 0; k < programa.cuantas; ++k) {
        if (!corto(programa.instrucciones[k].a) || !corto(programa.instrucciones[k].b)) {
            return false;
        }
    }
    return corto(programa.resultado);
}

bool llama_varias(const Programa &programa) {
    for (int k = 0; k < programa.cuantas; ++k) {
        if (programa.instrucciones[k].codigo == VARIAS) {
            return true;
        }
    }
    return false;
}

bool llama_rutinas(const Programa &programa) {
    for (int k = 0; k < programa.cuantas; ++k) {
        const Instruccion &in = programa.instrucciones[k];
        if (in.codigo == RUTINA || (in.codigo == BINARIA && in.operacion == POTENCIA)) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// Writes the program's code into `emisor`: the frame (x, then one double
// per slot, then the values' pointer; rsp stays a multiple of 16 at each
// call), each operation, the result into xmm0 and the return.
void escribe_codigo(const Programa &programa, Emisor &emisor) {
    const bool marco = llama_rutinas(programa);
    Ranuras estado{};
    estado.sitio_valores = static_cast<uint32_t>(8 + 8 * programa.ranuras);
    uint32_t tamano_marco = estado.sitio_valores + 8;
    tamano_marco += tamano_marco % 16 == 8 ? 0 : 8;
    if (marco) {
        emisor.byte(0x48);  // sub rsp, imm32
        emisor.byte(0x81);
        emisor.byte(0xEC);
        emisor.entero32(tamano_marco);
        emisor.sse(DOBLE, kGuarda, 0, {Lugar::PILA, 0});
        if (programa.lee_variables) {
            emisor.guarda_valores(estado.sitio_valores);
        }
    }
    emisor.carga(kRegistroX, registro(0));
    estado.x_en_registro = true;
    estado.valores_en_rdi = true;
    for (int k = 0; k < programa.cuantas; ++k) {
        emite_instruccion(programa.instrucciones[k], emisor, estado);
    }
    emisor.carga(0, lugar_de(programa.resultado, emisor, estado));
    if (marco) {
        emisor.byte(0x48);  // add rsp, imm32
        emisor.byte(0x81);
        emisor.byte(0xC4);
        emisor.entero32(tamano_marco);
    }
    emisor.byte(0xC3);  // ret
}

// The written code and its pool of constants in pages of their own, made
// executable and no longer writable; none where the system refuses them.
CodigoMaquina en_paginas(Emisor &emisor) {
    // The pool at the next multiple of 16 after the code.
    const std::size_t pozo = (emisor.largo + 15) / 16 * 16;
    const std::size_t largo = pozo + kPozoConstantes + 8 * emisor.cuantas_constantes;
    const std::size_t pagina = tamano_pagina();
    const std::size_t paginas = (largo + pagina - 1) / pagina * pagina;
    void *memoria = toma_paginas(paginas);
    if (memoria == nullptr) {
        return {nullptr, nullptr, 0};
    }
    auto *destino = static_cast<uint8_t *>(memoria);
    for (std::size_t i = 0; i < emisor.cuantos_arreglos; ++i) {
        const std::size_t donde = emisor.arreglos[i];
        const auto desplazamiento = static_cast<uint32_t>(pozo + emisor.destinos[i] - (donde + 4));
        std::memcpy(emisor.codigo + donde, &desplazamiento, sizeof desplazamiento);
    }
    std::memcpy(destino, emisor.codigo, emisor.largo);
    std::memset(destino + emisor.largo, 0xCC, pozo - emisor.largo);  // int3
    const uint64_t mascaras[4] = {UINT64_C(0x8000000000000000), 0, UINT64_C(0x7FFFFFFFFFFFFFFF), 0};
    std::memcpy(destino + pozo, mascaras, sizeof mascaras);
    std::memcpy(destino + pozo + kPozoConstantes, emisor.constantes, 8 * emisor.cuantas_constantes);
    // A kept page still holds an earlier program past this one.
    std::memset(destino + largo, 0xCC, paginas - largo);
    if (!ejecutables(memoria, paginas)) {
        devuelve_paginas(memoria, paginas);
        return {nullptr, nullptr, 0};
    }
    FuncionMaquina funcion = nullptr;
    std::memcpy(&funcion, &memoria, sizeof memoria);
    return {funcion, memoria, paginas};
}

}  // namespace

CodigoMaquina genera_codigo(const Programa &programa) {
    // A variable's offset from rdi is a 32-bit displacement. A routine of
    // several arguments is left to the interpreter.
    if (programa.ranuras > kRegistrosRanura || programa.cuantas <= 0 || !numeros_cortos(programa) ||
        llama_varias(programa)) {
        return {nullptr, nullptr, 0};
    }
    const auto cuantas = static_cast<std::size_t>(programa.cuantas);
    const std::size_t maximo = cuantas * kMaxBytesInstruccion + 64;
    auto *codigo = new (std::nothrow) uint8_t[maximo];
    auto *arreglos = new (std::nothrow) uint32_t[4 * cuantas + 4];
    auto *constantes = new (std::nothrow) double[2 * cuantas + 2];
    CodigoMaquina hecho{nullptr, nullptr, 0};
    if (codigo != nullptr && arreglos != nullptr && constantes != nullptr) {
        Emisor emisor{codigo, 0, arreglos, arreglos + 2 * cuantas + 2, 0, constantes, 0};
        escribe_codigo(programa, emisor);
        hecho = en_paginas(emisor);
    }
    delete[] codigo;
    delete[] arreglos;
    delete[] constantes;
    return hecho;
}

void libera_codigo(CodigoMaquina &codigo) {
    if (codigo.paginas != nullptr) {
        devuelve_paginas(codigo.paginas, codigo.largo);
    }
    codigo = {nullptr, nullptr, 0};
}

#else

CodigoMaquina genera_codigo(const Programa& /*programa*/) { return {nullptr, nullptr, 0}; }

void libera_codigo(CodigoMaquina& /*codigo*/) {}

#endif

}  // namespace funcion_interno
