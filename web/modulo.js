// The WebAssembly module's calls, each taking and giving JavaScript
// values: the text checked, the plot sampled and drawn, the points of
// interest of the last plot. Nothing here evaluates f.

const CLASES_NOTABLES = ['root', 'max', 'min'];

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

// The text checked, with the extra names when `extra` is 1: the module's
// report, hints and values, as JSON.
export function revisa(texto, extra) {
  return JSON.parse(conTexto(texto, (p, largo) => modulo.UTF8ToString(modulo._web_revisa(p, largo, extra))));
}

export function grafica(desde, hasta, ancho, alto, y) {
  const svg = modulo.UTF8ToString(modulo._web_grafica(desde, hasta, ancho, alto,
    y.fija ? y.ymin : 0, y.fija ? y.ymax : 0, y.log ? 1 : 0));
  const m = modulo._web_marco() >> 3;
  const n = modulo._web_numero_puntos();
  const p = modulo._web_puntos() >> 3;
  return {
    svg,
    marco: Array.from(modulo.HEAPF64.subarray(m, m + 12)),
    puntos: modulo.HEAPF64.slice(p, p + 2 * n),
  };
}

// The points of interest of the last plot, and its SVG with their marks.
export function buscaNotables() {
  const svg = modulo.UTF8ToString(modulo._web_busca_notables());
  const n = modulo._web_numero_notables();
  const p = modulo._web_notables() >> 3;
  const datos = modulo.HEAPF64.subarray(p, p + 3 * n);
  const notables = [];
  for (let i = 0; i < 3 * n; i += 3) {
    notables.push({ clase: CLASES_NOTABLES[datos[i]], x: datos[i + 1], y: datos[i + 2] });
  }
  return { svg, notables };
}
