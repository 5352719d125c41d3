// Each common mistake is a repair of the text: a hint is given when its
// repair changes the text, and a repaired text is offered when the module
// finds it sound (all the repairs together, else the hint's own). The
// scans here only look for the mistakes; the module itself reads the names
// and checks every text that is offered.
#include "pistas.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "escaneo.h"
#include "funcion.h"

namespace {

using escaneo::es_de_nombre;
using escaneo::es_digito;
using escaneo::es_letra;
using escaneo::es_operador;
using escaneo::es_sano;
using escaneo::faltas_de;
using escaneo::fin_grupo;
using escaneo::fin_numero;
using escaneo::fin_operando;
using escaneo::nombre_en;

// ------------------------------------------------------------ the repairs

// Blanks and tabs removed, but for those between an operator and a signed
// number: there a blank makes the sign part of the number (2* -3 is 2*(-3)).
std::string sin_blancos(const std::string &texto) {
    std::string salida;
    std::size_t i = 0;
    while (i < texto.size()) {
        if (texto[i] != ' ' && texto[i] != '\t') {
            salida += texto[i++];
            continue;
        }
        std::size_t fin = i;
        while (fin < texto.size() && (texto[fin] == ' ' || texto[fin] == '\t')) {
            ++fin;
        }
        const char antes = salida.empty() ? '\0' : salida.back();
        const bool tras_operador = es_operador(antes);
        const bool signo = fin < texto.size() && (texto[fin] == '+' || texto[fin] == '-');
        if (tras_operador && signo && fin_numero(texto, fin + 1) > fin + 1) {
            salida.append(texto, i, fin - i);
        }
        i = fin;
    }
    return salida;
}

// A "*" between an operand's end (a number, x, ")") and an operand's start
// (x, a function name, "("): 2x, 2sin(x), x(x+1), (x+1)(x-1).
std::string con_productos(const std::string &texto, const funcion_nombres *nombres) {
    std::string salida;
    bool tras_operando = false;
    std::size_t i = 0;
    while (i < texto.size()) {
        std::size_t fin = fin_numero(texto, i);
        const std::size_t nombre = nombre_en(texto, i, nombres);
        const bool empieza = texto[i] == 'x' || texto[i] == '(' || nombre > 0;
        if (tras_operando && empieza) {
            salida += '*';
        }
        if (fin > i) {
            tras_operando = true;
        } else if (nombre > 0) {
            fin = i + nombre;
            tras_operando = false;
        } else {
            fin = i + 1;
            tras_operando = texto[i] == 'x' || texto[i] == ')';
        }
        salida.append(texto, i, fin - i);
        i = fin;
    }
    return salida;
}

// What a name that the language lacks stands for: pi, the constant e, ln.
struct Ajeno {
    std::string_view nombres[3];
    const char *sustituto;
    const char *explicacion;
    bool exponente;  // right after a number it may be an exponent's letter
};

constexpr Ajeno kAjenos[] = {
    // clang-format off
    {{"pi", "Pi", "PI"}, "3.141592653589793",
     "there is no pi in the language: use 3.141592653589793", false},
    {{"e", "E"}, "exp(1)",
     "there is no constant e in the language: use exp(1), and exp(x) for e^x", true},
    {{"ln", "Ln", "LN"}, "log",
     "there is no ln in the language: log is the natural logarithm", false},
    // clang-format on
};

// Each run of letters that is one of the names of `ajeno` replaced by what
// it stands for, after a "*" where an operand comes before it. An e just
// after a number is left alone: it may be meant as an exponent. A '_' joins
// the run, as it joins a host's name (pi_2 is no pi).
std::string sin_ajeno(const std::string &texto, const Ajeno &ajeno,
                      const funcion_nombres *nombres) {
    std::string salida;
    std::size_t i = 0;
    while (i < texto.size()) {
        if (!es_letra(texto[i])) {
            salida += texto[i++];
            continue;
        }
        std::size_t fin = i;
        while (fin < texto.size() && (es_letra(texto[fin]) || texto[fin] == '_')) {
            ++fin;
        }
        const std::string_view corrida(texto.data() + i, fin - i);
        const char antes = i > 0 ? texto[i - 1] : '\0';
        bool es = false;
        for (const std::string_view nombre : ajeno.nombres) {
            es = es || (!nombre.empty() && corrida == nombre);
        }
        if (es && ajeno.exponente && (es_digito(antes) || antes == '.')) {
            es = false;
        }
        if (es && (es_digito(antes) || antes == '.' || antes == 'x' || antes == ')')) {
            salida += '*';
        }
        // A power of e is exp of its exponent: e^x is exp(x), e^-x exp(-x),
        // e^(x+1) exp(x+1).
        if (es && ajeno.exponente && fin < texto.size() && texto[fin] == '^') {
            const bool con_signo =
                fin + 1 < texto.size() && (texto[fin + 1] == '-' || texto[fin + 1] == '+');
            const std::size_t inicio = fin + 1 + (con_signo ? 1 : 0);
            const std::size_t final = fin_operando(texto, inicio, nombres);
            if (final > inicio) {
                const bool grupo = !con_signo && texto[inicio] == '(';
                salida += grupo ? "exp" : "exp(";
                salida.append(texto, fin + 1, final - fin - 1);
                salida += grupo ? "" : ")";
                i = final;
                continue;
            }
        }
        salida += es ? std::string(ajeno.sustituto) : std::string(corrida);
        i = fin;
    }
    return salida;
}

// Whether `nombre` reads as one name alone (a constant or a routine) with
// `nombres`.
bool lee_nombre(std::string_view nombre, const funcion_nombres *nombres) {
    funcion_arbol *pieza = function_parse_with(nombre.data(), nombre.size(), nombres, nullptr);
    const bool solo = pieza != nullptr && pieza->izquierdo == nullptr &&
                      pieza->derecho == nullptr &&
                      (pieza->tipo == FUNCION_NODO_NUMERO ||
                       (pieza->tipo == FUNCION_NODO_FUNCION && pieza->rutina != nullptr));
    function_destroy(pieza);
    return solo;
}

// Whether the table `nombres` gives a meaning to a name of `ajeno`: then it
// is no mistake.
bool definido(const Ajeno &ajeno, const funcion_nombres *nombres) {
    bool es = false;
    for (const std::string_view nombre : ajeno.nombres) {
        es = es || (!nombre.empty() && lee_nombre(nombre, nombres));
    }
    return es;
}

// The runs of a name's characters in `texto` that name one of the module's
// extra names (function_names_math) which `nombres` lacks, each once, in
// the order met.
std::vector<std::string> extras_ausentes(const std::string &texto, const funcion_nombres *nombres) {
    std::vector<std::string> salida;
    funcion_nombres *extras = function_names_create();
    if (extras == nullptr || function_names_math(extras) != FUNCION_OK) {
        function_names_destroy(extras);
        return salida;
    }
    std::size_t i = 0;
    while (i < texto.size()) {
        if (!es_letra(texto[i])) {
            ++i;
            continue;
        }
        std::size_t fin = i;
        while (fin < texto.size() && es_de_nombre(texto[fin])) {
            ++fin;
        }
        const std::string corrida = texto.substr(i, fin - i);
        // An e right after a number may be meant as an exponent.
        const char antes = i > 0 ? texto[i - 1] : '\0';
        bool nuevo = !((es_digito(antes) || antes == '.') && (texto[i] == 'e' || texto[i] == 'E'));
        for (const std::string &visto : salida) {
            nuevo = nuevo && visto != corrida;
        }
        if (nuevo && fin - i <= FUNCION_MAX_NOMBRE && lee_nombre(corrida, extras) &&
            !lee_nombre(corrida, nombres)) {
            salida.push_back(corrida);
        }
        i = fin;
    }
    function_names_destroy(extras);
    return salida;
}

// A sign right after an operator, with its operand, put in parentheses:
// 2^-1 becomes 2^(-1).
std::string con_signos(const std::string &texto, const funcion_nombres *nombres) {
    std::string salida;
    std::size_t i = 0;
    while (i < texto.size()) {
        const char c = texto[i];
        salida += c;
        ++i;
        const bool operador = es_operador(c);
        if (operador && i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
            const std::size_t fin = fin_operando(texto, i + 1, nombres);
            if (fin > i + 1) {
                salida += '(';
                salida.append(texto, i, fin - i);
                salida += ')';
                i = fin;
            }
        }
    }
    return salida;
}

// The parentheses balanced: a ")" with no "(" before it dropped, the "("
// left open closed at the end.
std::string balanceado(const std::string &texto) {
    std::string salida;
    int abiertos = 0;
    for (const char c : texto) {
        if (c == ')' && abiertos == 0) {
            continue;
        }
        abiertos += c == '(' ? 1 : c == ')' ? -1 : 0;
        salida += c;
    }
    salida.append(static_cast<std::size_t>(abiertos), ')');
    return salida;
}

std::string cuenta_parentesis(const std::string &texto) {
    std::size_t abren = 0;
    std::size_t cierran = 0;
    for (const char c : texto) {
        abren += c == '(' ? 1 : 0;
        cierran += c == ')' ? 1 : 0;
    }
    return "the parentheses do not balance (" + std::to_string(abren) + " opening, " +
           std::to_string(cierran) + " closing)";
}

// ------------------------------------------------------------ as people type

// Characters from outside the language that stand for one of its own, as a
// keyboard, a word processor or a copied formula gives them; each row one
// mistake, its characters (UTF-8) and what the language writes for them.
struct Cambio {
    const char *explicacion;
    std::string_view de[3];
    std::string_view a[3];
};

constexpr Cambio kCambios[] = {
    // clang-format off
    {"the text begins with a byte-order mark, an invisible character",
     {"\xEF\xBB\xBF"}, {""}},
    {"the minus sign is written -", {"\xE2\x88\x92"}, {"-"}},
    {"a product is written *", {"\xC3\x97", "\xC2\xB7", "\xE2\x8B\x85"}, {"*", "*", "*"}},
    {"a power is written ^", {"**", "\xC2\xB2", "\xC2\xB3"}, {"^", "^2", "^3"}},
    // clang-format on
};

// Every occurrence of the characters of `cambio` replaced.
std::string con_cambio(const std::string &texto, const Cambio &cambio) {
    std::string salida;
    std::size_t i = 0;
    while (i < texto.size()) {
        bool cambiado = false;
        for (std::size_t k = 0; k < 3 && !cambiado; ++k) {
            const std::string_view de = cambio.de[k];
            if (!de.empty() && texto.compare(i, de.size(), de) == 0) {
                salida += cambio.a[k];
                i += de.size();
                cambiado = true;
            }
        }
        if (!cambiado) {
            salida += texto[i++];
        }
    }
    return salida;
}

// π as the language writes it: pi where the names provide it, else its
// value; after an operand with a "*" before it.
constexpr std::string_view kLetraPi = "\xCF\x80";

std::string sin_letra_pi(const std::string &texto, const funcion_nombres *nombres) {
    const std::string pi = lee_nombre("pi", nombres) ? "pi" : "3.141592653589793";
    std::string salida;
    std::size_t i = 0;
    while (i < texto.size()) {
        if (texto.compare(i, kLetraPi.size(), kLetraPi) != 0) {
            salida += texto[i++];
            continue;
        }
        const char antes = salida.empty() ? '\0' : salida.back();
        if (es_digito(antes) || antes == '.' || antes == 'x' || antes == ')') {
            salida += '*';
        }
        salida += pi;
        i += kLetraPi.size();
    }
    return salida;
}

// A capital X, alone or after a number, as the variable x: 2X, X^2.
std::string con_x_minuscula(const std::string &texto) {
    std::string salida = texto;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const bool sola = (i == 0 || !es_letra(texto[i - 1])) &&
                          (i + 1 == texto.size() || !es_letra(texto[i + 1]));
        if (texto[i] == 'X' && sola) {
            salida[i] = 'x';
        }
    }
    return salida;
}

// A decimal comma between digits as the point: 3,5 is 3.5.
std::string con_punto_decimal(const std::string &texto) {
    std::string salida = texto;
    for (std::size_t i = 1; i + 1 < texto.size(); ++i) {
        if (texto[i] == ',' && es_digito(texto[i - 1]) && es_digito(texto[i + 1])) {
            salida[i] = '.';
        }
    }
    return salida;
}

// Bars in pairs as abs: |x| is abs(x), |x-1|*|x+1| abs(x-1)*abs(x+1); bars
// that do not pair are left alone.
std::string sin_barras(const std::string &texto) {
    if (std::count(texto.begin(), texto.end(), '|') % 2 != 0) {
        return texto;
    }
    std::string salida;
    bool abierta = false;
    for (const char c : texto) {
        if (c == '|') {
            salida += abierta ? ")" : "abs(";
            abierta = !abierta;
        } else {
            salida += c;
        }
    }
    return salida;
}

// A routine's argument without its parentheses put in them: sinx and
// sin x are sin(x), sin2x is sin(2x), sinxcosx is sin(x)cos(x). Only a
// simple operand is taken (x, a number, a number and x); the blanks
// between go.
std::string con_argumentos(const std::string &texto, const funcion_nombres *nombres) {
    std::string salida;
    std::size_t i = 0;
    std::size_t tras_argumento = 0;  // where the last argument put in parentheses ended
    while (i < texto.size()) {
        const bool inicio =
            i == 0 || i == tras_argumento || !(es_letra(texto[i - 1]) || es_digito(texto[i - 1]));
        const std::size_t nombre = inicio ? nombre_en(texto, i, nombres) : 0;
        if (nombre == 0) {
            salida += texto[i++];
            continue;
        }
        std::size_t j = i + nombre;
        while (j < texto.size() && (texto[j] == ' ' || texto[j] == '\t')) {
            ++j;
        }
        std::size_t fin = j < texto.size() && texto[j] != '(' ? fin_operando(texto, j, nombres) : j;
        if (fin > j && es_digito(texto[j]) && fin < texto.size() && texto[fin] == 'x') {
            ++fin;
        }
        salida.append(texto, i, nombre);
        if (fin > j) {
            salida += '(';
            salida.append(texto, j, fin - j);
            salida += ')';
            i = fin;
            tras_argumento = fin;
        } else {
            i += nombre;
        }
    }
    return salida;
}

// x followed by one digit from 2 to 9 and then by nothing that could go on
// a number or a name, as x2 and x3+1 are written for a square and a cube:
// x^2. Anything else (x10, x2y, 2.x2) is not clearly a power.
std::string con_potencias(const std::string &texto) {
    std::string salida;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        salida += texto[i];
        const bool x_sola =
            texto[i] == 'x' &&
            (i == 0 || !(es_letra(texto[i - 1]) || es_digito(texto[i - 1]) || texto[i - 1] == '.'));
        const bool cifra = i + 1 < texto.size() && texto[i + 1] >= '2' && texto[i + 1] <= '9';
        const bool termina =
            i + 2 >= texto.size() || !(es_letra(texto[i + 2]) || es_digito(texto[i + 2]) ||
                                       texto[i + 2] == '.' || texto[i + 2] == '(');
        if (x_sola && cifra && termina) {
            salida += '^';
        }
    }
    return salida;
}

// ------------------------------------------------------------ the hints

// One repair: what it explains, and the text it makes.
struct Reparacion {
    std::string explicacion;
    std::string reparado;
};

// The repairs in the order in which they apply together, and in `todo`
// the text with all of them applied. A sound text gets only the
// parentheses' repair.
std::vector<Reparacion> reparaciones(const std::string &original, bool sano,
                                     const funcion_nombres *nombres, const char *mas_nombres,
                                     std::string &todo) {
    std::vector<Reparacion> lista;
    todo = original;
    if (!sano) {
        for (const Cambio &cambio : kCambios) {
            lista.push_back({cambio.explicacion, con_cambio(original, cambio)});
            todo = con_cambio(todo, cambio);
        }
        std::string pi = "\xCF\x80 is written pi";
        if (!lee_nombre("pi", nombres)) {
            pi = "\xCF\x80 is written 3.141592653589793";
            pi += mas_nombres != nullptr ? std::string(" (or pi, with ") + mas_nombres + ")" : "";
        }
        lista.push_back({pi, sin_letra_pi(original, nombres)});
        lista.push_back({"the variable is a lower-case x", con_x_minuscula(original)});
        lista.push_back({"the decimal point is a point", con_punto_decimal(original)});
        lista.push_back({"|...| is written abs(...)", sin_barras(original)});
        lista.push_back({"blanks are not part of the language", sin_blancos(original)});
        todo = sin_blancos(
            sin_barras(con_punto_decimal(con_x_minuscula(sin_letra_pi(todo, nombres)))));
        for (const Ajeno &ajeno : kAjenos) {
            if (!definido(ajeno, nombres)) {
                lista.push_back({ajeno.explicacion, sin_ajeno(original, ajeno, nombres)});
                todo = sin_ajeno(todo, ajeno, nombres);
            }
        }
        // Read past the blanks, as sin x is meant; no hint when the blanks
        // were the only thing to repair.
        const std::string juntos = sin_blancos(original);
        const std::string llamadas = con_argumentos(juntos, nombres);
        lista.push_back({"a routine takes its argument in parentheses",
                         llamadas != juntos ? llamadas : original});
        lista.push_back({"a power is written ^", con_potencias(original)});
        lista.push_back(
            {"a sign right after an operator needs parentheses", con_signos(original, nombres)});
        lista.push_back({"a product needs its *", con_productos(original, nombres)});
        todo = con_productos(con_signos(con_potencias(con_argumentos(todo, nombres)), nombres),
                             nombres);
    }
    lista.push_back({cuenta_parentesis(original), balanceado(original)});
    todo = balanceado(todo);
    return lista;
}

// The hint of one repair, with the text to write where the module finds
// one sound (all the repairs together first, else the repair's own); empty
// when the repair changes nothing or its hint was given.
std::string pista_de(const Reparacion &r, const std::string &original, const std::string &todo,
                     bool todo_sano, const std::vector<std::string> &dichas,
                     const funcion_nombres *nombres) {
    const std::string dicha = "hint: " + r.explicacion;
    const bool ya_dicha = std::any_of(dichas.begin(), dichas.end(), [&](const std::string &p) {
        return p.compare(0, dicha.size(), dicha) == 0;
    });
    if (r.reparado == original || ya_dicha) {
        return "";
    }
    if (todo_sano) {
        return dicha + "; write " + todo;
    }
    return es_sano(r.reparado, nombres) ? dicha + "; write " + r.reparado : dicha;
}

// The hints for calls with the wrong count of arguments: the check's
// message "NAME takes N arguments", once each, with the call's form.
std::vector<std::string> aridades(const std::string &texto, const funcion_nombres *nombres) {
    std::vector<std::string> mensajes;
    funcion_arbol *arbol_texto = function_parse_with(texto.data(), texto.size(), nombres, nullptr);
    function_syntax_check_with(
        arbol_texto,
        [](void *lista, const char *mensaje, int) {
            auto &vistos = *static_cast<std::vector<std::string> *>(lista);
            const std::string_view m = mensaje;
            const std::size_t toma = m.find(" takes ");
            if (toma != std::string_view::npos && m.size() > toma + 8 &&
                std::find(vistos.begin(), vistos.end(), mensaje) == vistos.end()) {
                vistos.emplace_back(mensaje);
            }
        },
        &mensajes);
    function_destroy(arbol_texto);
    std::vector<std::string> salida;
    for (const std::string &m : mensajes) {
        const std::string nombre = m.substr(0, m.find(" takes "));
        const bool tres = m.find(" 3 ") != std::string::npos;
        std::string pista = "hint: ";
        pista += m;
        pista += ", separated by commas: ";
        pista += nombre;
        pista += tres ? "(a,b,c)" : "(a,b)";
        salida.push_back(std::move(pista));
    }
    return salida;
}

}  // namespace

std::vector<std::string> pistas(const char *texto, std::size_t largo,
                                const funcion_nombres *nombres, const char *mas_nombres) {
    std::vector<std::string> salida;
    const std::string original = texto != nullptr ? std::string(texto, largo) : std::string();
    const int faltas = faltas_de(original, nombres);
    if (faltas < 0) {
        return salida;
    }
    const bool sano = faltas == 0;
    std::string todo;
    const std::vector<Reparacion> lista = reparaciones(original, sano, nombres, mas_nombres, todo);
    const bool todo_sano = todo != original && es_sano(todo, nombres);
    for (std::size_t i = 0; i < lista.size(); ++i) {
        // The extra names the text uses come before the last hint, that of
        // the parentheses: next to the hints about names. A door that
        // offers no extra names gives no such hint.
        if (i + 1 == lista.size() && !sano && mas_nombres != nullptr) {
            for (const std::string &nombre : extras_ausentes(original, nombres)) {
                salida.push_back(std::string("hint: ") + mas_nombres + " provides " + nombre);
            }
        }
        if (i + 1 == lista.size() && !sano && nombres != nullptr) {
            for (std::string &pista : aridades(original, nombres)) {
                salida.push_back(std::move(pista));
            }
        }
        std::string pista = pista_de(lista[i], original, todo, todo_sano, salida, nombres);
        if (!pista.empty()) {
            salida.push_back(std::move(pista));
        }
    }
    return salida;
}
