// Hints for the common mistakes in an expression's text, for a newcomer who
// meets the fault reports: blanks, a missing "*", names the language lacks,
// a routine's argument without parentheses, a sign right after an operator,
// parentheses that do not balance, and what other languages, keyboards and
// pasted formulas bring (**, X, 3,5, |x|, x2, pi, e^x, the characters ²,
// ³, ×, ·, −, a byte-order mark). They come after the reports and never
// replace them.
#ifndef FUNCION_PISTAS_H
#define FUNCION_PISTAS_H

#include <cstddef>
#include <string>
#include <vector>

#include "funcion.h"

// The hints for the `largo` bytes at `texto`, one line each ("hint: ...",
// no end of line), in plain words and with the corrected text where one
// that the check passes can be given. A sound text gets a hint only when
// its parentheses do not balance. No hint for a text the module does not
// read (longer than FUNCION_MAX_TEXTO, or holding a NUL byte). The text is
// read with the host's names `nombres` (none when null), as the program
// reads it. `mas_nombres` is how the caller's door offers the module's extra
// names (function_names_math), in its user's words ("grafica --math",
// "math=True"): a name of them that the text uses and `nombres` lacks
// draws a hint that says so. Null for a door that offers none.
std::vector<std::string> pistas(const char *texto, std::size_t largo,
                                const funcion_nombres *nombres = nullptr,
                                const char *mas_nombres = nullptr);

#endif
