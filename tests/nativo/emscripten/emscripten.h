// Emscripten's header as a native build of the page's glue needs it: the
// mark that keeps an entry point in the WebAssembly means nothing here.
#ifndef FUNCION_TESTS_NATIVO_EMSCRIPTEN_H
#define FUNCION_TESTS_NATIVO_EMSCRIPTEN_H

#define EMSCRIPTEN_KEEPALIVE

#endif
