// Executable memory for machine code, in pages: taken writable, written,
// then made executable, which takes away writing; a page is never writable
// and executable at once. Pages that no program uses any longer are kept,
// a few of them and with no access, for the next program: taking a kept
// page and returning it is a system call each, where a fresh page costs a
// mapping, the fault of its first write and an unmapping. Any thread may
// take and return pages at any time.
#ifndef FUNCION_MEMORIA_EJECUTABLE_H
#define FUNCION_MEMORIA_EJECUTABLE_H

#include <cstddef>

namespace funcion_interno {

// The size of a page, to which every length here is a multiple.
std::size_t tamano_pagina();

// `largo` bytes of writable pages, or null where the system refuses them.
void *toma_paginas(std::size_t largo);

// Makes the pages taken executable and no longer writable; false where the
// system refuses (they are then still the caller's to return).
bool ejecutables(void *paginas, std::size_t largo);

// Gives back pages that no program runs any longer.
void devuelve_paginas(void *paginas, std::size_t largo);

// The store's lock taken and let go, for the tests of a fork while another
// thread holds it; the store is unusable between the two.
void cierra_almacen();
void abre_almacen();

}  // namespace funcion_interno

#endif
