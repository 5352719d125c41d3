// The WebAssembly module's calls, each taking and giving JavaScript
// values: a function's text checked in its slot, the sliders' values
// bound, a slot's curve sampled and drawn, its points of interest, the
// crossings of two. Nothing here evaluates f.

import { COLORES } from './estado.js';

const CLASES_NOTABLES = ['root', 'max', 'min', 'pole'];

let modulo = null; // the loaded module (cargaFuncion's), set once by usaModulo

export function usaModulo(m) {
  modulo = m;
}

function conTexto(texto, llamada) {
  const largo = modulo.lengthBytesUTF8(texto);
  const p = modulo._malloc(largo + 1);
  modulo.stringToUTF8(texto, p, largo + 1);
  try {
    return llamada(p, largo);
  } finally {
    modulo._free(p);
  }
}

// The text of slot `ranura` checked, with the extra names when `extra` is
// 1 and the sliders' names: the module's report, hints and values, as JSON.
export function revisa(ranura, texto, extra, variables) {
  return conTexto(variables.join(','), (v) => JSON.parse(conTexto(texto, (p, largo) =>
    modulo.UTF8ToString(modulo._web_revisa(ranura, p, largo, extra, v)))));
}

// The sliders' values, bound into every sound slot.
export function fijaValores(valores) {
  const p = modulo._malloc(8 * Math.max(1, valores.length));
  modulo.HEAPF64.set(valores, p >> 3);
  modulo._web_valores(p, valores.length);
  modulo._free(p);
}

// Slot `ranura`'s values at x = 0 to 4 with the sliders' values.
export function columna(ranura) {
  const p = modulo._web_columna(ranura) >> 3;
  return Array.from(modulo.HEAPF64.subarray(p, p + 5));
}

// Slot `ranura` sampled; its frame, points and pieces, or null.
export function muestrea(ranura, desde, hasta, ancho, alto, y) {
  const m = modulo._web_muestrea(ranura, desde, hasta, ancho, alto,
    y.fija ? y.ymin : 0, y.fija ? y.ymax : 0, y.log ? 1 : 0) >> 3;
  if (m === 0) return null;
  // After the frame, where the points and the pieces' lengths lie.
  const [p, n, t, k] = modulo.HEAPF64.subarray(m + 12, m + 16);
  return {
    marco: Array.from(modulo.HEAPF64.subarray(m, m + 12)),
    puntos: modulo.HEAPF64.slice(p / 8, p / 8 + 2 * n),
    trozos: Array.from(modulo.HEAP32.subarray(t / 4, t / 4 + k)),
  };
}

// grafica's picture of the rows `filas`' last curves, in one window, each
// named and coloured as its row, with their points of interest when asked
// and they were looked for, and the crossings `cruces` ({x, y, i, j}: i
// and j the places in `filas` of the two functions).
export function svgDe(filas, conNotables, cruces = []) {
  const r = modulo._malloc(4 * filas.length + 32 * cruces.length + 8);
  modulo.HEAP32.set(filas.map((f) => f.ranura), r >> 2);
  const c = (r + 4 * filas.length + 7) & ~7;
  modulo.HEAPF64.set(cruces.flatMap((k) => [k.x, k.y, k.i, k.j]), c >> 3);
  try {
    return conTexto(filas.map((f) => f.nombre).join(''), (n) => conTexto(COLORES.join(''), (k) =>
      modulo.UTF8ToString(modulo._web_svg(r, filas.length, n, k, conNotables ? 1 : 0, c, cruces.length))));
  } finally {
    modulo._free(r);
  }
}

// The points of interest of slot `ranura`'s last curve.
export function buscaNotables(ranura) {
  const n = modulo._web_busca_notables(ranura);
  const p = modulo._web_notables(ranura) >> 3;
  const datos = modulo.HEAPF64.subarray(p, p + 3 * n);
  const notables = [];
  for (let i = 0; i < 3 * n; i += 3) {
    notables.push({ clase: CLASES_NOTABLES[datos[i]], x: datos[i + 1], y: datos[i + 2] });
  }
  return notables;
}

// The proven crossings of slots a and b in a's window.
export function cruces(a, b, extra, variables) {
  return conTexto(variables.join(','), (v) => {
    const n = modulo._web_cruces(a, b, extra, v);
    const p = modulo._web_cruces_datos() >> 3;
    const datos = modulo.HEAPF64.subarray(p, p + 2 * n);
    const lista = [];
    for (let i = 0; i < 2 * n; i += 2) lista.push({ x: datos[i], y: datos[i + 1] });
    return lista;
  });
}

// 1 where slot `ranura` is proven increasing on [a, b], -1 decreasing, else 0.
export function monotonia(ranura, a, b) {
  return modulo._web_monotonia(ranura, a, b);
}
