// The points of interest: looked for once the texts, the window and the
// sliders have been still a moment, marked on the plot shown (grafica's
// picture drawn again with them, and the poles) and listed
// under it, by function: each function's proven roots, maxima, minima and
// poles, and the proven crossings of each two drawn functions. The list
// belongs to the plot shown: a new plot empties it until its own search.

import { $, campoExtra, campoPuntos, estado, lienzo } from './estado.js';
import { describe, callaDescripcion } from './descripcion.js';
import {
  columnaDe, escondeLectura, filaDe, muestraLectura, textoNotable,
} from './lectura.js';
import { pintaLamina } from './lamina.js';
import { buscaNotables, cruces, svgDe } from './modulo.js';

// The points of interest are looked for once the text and the window
// have been still this long (ms): they cost more than the plot, and a
// keystroke or a pan in between makes them stale.
const ESPERA_NOTABLES = 150;

let esperaNotables = 0; // the timer of the coming search for points of interest

// Where a point's mark stands: a pole, which has no value, halfway up.
function filaMarca(p) {
  if (Number.isFinite(p.y)) return filaDe(p.y);
  const [, , , , , arriba, , h] = estado.marco;
  return arriba + h / 2;
}

// The list under the plot, one button a point, which shows its point on
// the plot when focused or pointed at; null when they are not asked for.
function muestraNotables(notables, cuenta) {
  const lista = $('notables');
  lista.removeAttribute('aria-busy');
  $('cuenta-notables').textContent = cuenta !== undefined ? cuenta : notables === null ? ''
    : notables.length === 0 ? 'No root, maximum or minimum is proven in this window.'
      : `Proven in this window (${notables.length}):`;
  lista.replaceChildren(...(notables || []).map((p) => {
    const boton = document.createElement('button');
    boton.type = 'button';
    boton.className = `notable ${p.clase}`;
    boton.textContent = textoNotable(p);
    boton.title = boton.textContent;
    const senala = () => estado.vigente && muestraLectura(columnaDe(p.x), filaMarca(p), textoNotable(p));
    boton.addEventListener('focus', senala);
    boton.addEventListener('mouseenter', senala);
    boton.addEventListener('blur', escondeLectura);
    boton.addEventListener('mouseleave', escondeLectura);
    const item = document.createElement('li');
    item.dataset.kind = p.clase;
    item.dataset.function = p.funcion;
    item.style.setProperty('--color', `var(--curva-${p.ranura})`);
    item.append(boton);
    return item;
  }));
}

const SVG = 'http://www.w3.org/2000/svg';

// The poles: a dashed line each, as grafica --points draws them, titled with
// what it is, on the picture of the points of interest.
function anadePolos(polos) {
  const svg = lienzo.querySelector('svg');
  if (!svg) return;
  const propio = document.createElementNS(SVG, 'g');
  propio.setAttribute('class', 'marcas-extra');
  const [, , , , , arriba, , h] = estado.marco;
  for (const p of polos) {
    const cx = columnaDe(p.x).toFixed(2);
    const l = document.createElementNS(SVG, 'line');
    l.setAttribute('class', 'pole');
    l.dataset.function = p.funcion;
    l.setAttribute('x1', cx);
    l.setAttribute('x2', cx);
    l.setAttribute('y1', arriba);
    l.setAttribute('y2', arriba + h);
    const t = document.createElementNS(SVG, 'title');
    t.textContent = textoNotable(p);
    l.append(t);
    propio.append(l);
  }
  svg.insertBefore(propio, svg.querySelector('.marca'));
}

// Every point of interest of the plot shown, function by function, then
// the crossings, each list in increasing x.
export function buscaTodos() {
  const datos = estado.dibujo || [];
  const extra = campoExtra.checked ? 1 : 0;
  const todos = [];
  const enSvg = [];
  for (const [f] of datos) {
    const propios = buscaNotables(f.ranura)
      .map((p) => ({ ...p, funcion: f.nombre, ranura: f.ranura }))
      .sort((a, b) => a.x - b.x);
    f.notables = propios;
    todos.push(...propios);
  }
  for (let i = 0; i < datos.length; ++i) {
    for (let j = i + 1; j < datos.length; ++j) {
      const [f] = datos[i];
      const [g] = datos[j];
      for (const c of cruces(f.ranura, g.ranura, extra, estado.variables)) {
        todos.push({ clase: 'cross', x: c.x, y: c.y, funcion: f.nombre, otra: g.nombre, ranura: f.ranura });
        enSvg.push({ ...c, i, j });
      }
    }
  }
  // The picture again, with every function's marks and the crossings.
  const filas = datos.map(([f]) => f);
  const svg = svgDe(filas, true, enSvg.sort((a, b) => a.x - b.x));
  return { svg, todos };
}

// Looks for the points of interest of the plot just drawn once things
// have been still for a moment, and draws their marks on it.
export function programaNotables() {
  clearTimeout(esperaNotables);
  estado.notables = [];
  callaDescripcion();
  if (!campoPuntos.checked) {
    muestraNotables(null);
    return;
  }
  // The list of the plot before is no longer this one's.
  muestraNotables([], 'Looking for the points of interest…');
  $('notables').setAttribute('aria-busy', 'true');
  const generacion = estado.generacion;
  esperaNotables = setTimeout(() => {
    if (!estado.vigente || generacion !== estado.generacion) return;
    const inicio = performance.now();
    const { svg, todos } = buscaTodos();
    performance.measure('funcion:notables', { start: inicio });
    if (svg) {
      estado.svg = svg;
      pintaLamina(svg, true);
    }
    estado.notables = todos;
    anadePolos(todos.filter((p) => p.clase === 'pole'));
    muestraNotables(todos.length > 200 ? [] : todos);
    describe();
  }, ESPERA_NOTABLES);
}

// No search to come: the plot shown is no longer sound, and the list is
// not its.
export function paraNotables() {
  clearTimeout(esperaNotables);
  const lista = $('notables');
  if (lista.hasAttribute('aria-busy')) {
    muestraNotables([], 'Not looked for: the text changed.');
  }
  lista.removeAttribute('aria-busy');
}
