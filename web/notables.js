// The points of interest: looked for once the text and the window have
// been still a moment, marked on the plot shown and listed under it.

import { $, campoPuntos, estado, lienzo } from './estado.js';
import {
  columnaDe, escondeLectura, filaDe, muestraLectura, textoNotable,
} from './lectura.js';
import { buscaNotables } from './modulo.js';

// The points of interest are looked for once the text and the window
// have been still this long (ms): they cost more than the plot, and a
// keystroke or a pan in between makes them stale.
const ESPERA_NOTABLES = 150;

let esperaNotables = 0; // the timer of the coming search for points of interest

// The list under the plot, one button a point, which shows its point on
// the plot when focused or pointed at; null when they are not asked for.
function muestraNotables(notables) {
  const lista = $('notables');
  lista.removeAttribute('aria-busy');
  $('cuenta-notables').textContent = notables === null ? ''
    : notables.length === 0 ? 'No root, maximum or minimum is proven in this window.'
      : `Proven in this window (${notables.length}):`;
  lista.replaceChildren(...(notables || []).map((p) => {
    const boton = document.createElement('button');
    boton.type = 'button';
    boton.className = `notable ${p.clase}`;
    boton.textContent = textoNotable(p);
    const senala = () => estado.vigente && muestraLectura(columnaDe(p.x), filaDe(p.y), textoNotable(p));
    boton.addEventListener('focus', senala);
    boton.addEventListener('mouseenter', senala);
    boton.addEventListener('blur', escondeLectura);
    boton.addEventListener('mouseleave', escondeLectura);
    const item = document.createElement('li');
    item.append(boton);
    return item;
  }));
}

// The marks of the points of interest, as the SVG writer draws them in
// `texto`, added to the picture shown, which stays as it is otherwise.
function anadeMarcas(texto) {
  const grupo = new DOMParser().parseFromString(texto, 'image/svg+xml')
    .querySelector('rect.root, rect.max, rect.min')?.parentNode;
  const svg = lienzo.querySelector('svg');
  if (!grupo || !svg) return;
  svg.insertBefore(document.importNode(grupo, true), svg.querySelector('.marca'));
}

// Looks for the points of interest of the plot just drawn once things
// have been still for a moment, and draws the plot again with them.
export function programaNotables() {
  clearTimeout(esperaNotables);
  estado.notables = [];
  if (!campoPuntos.checked) {
    muestraNotables(null);
    return;
  }
  $('notables').setAttribute('aria-busy', 'true');
  const generacion = estado.generacion;
  esperaNotables = setTimeout(() => {
    if (!estado.vigente || generacion !== estado.generacion) return;
    const inicio = performance.now();
    const { svg, notables } = buscaNotables();
    performance.measure('funcion:notables', { start: inicio });
    estado.svg = svg;
    estado.notables = notables;
    anadeMarcas(svg);
    muestraNotables(notables);
  }, ESPERA_NOTABLES);
}

// No search to come: the plot shown is no longer sound.
export function paraNotables() {
  clearTimeout(esperaNotables);
  $('notables').removeAttribute('aria-busy');
}
