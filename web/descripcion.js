// The plot in words, for everyone and for screen readers above all: each
// drawn function's proven facts in the window (poles, roots, maxima and
// minima, where it rises and falls, where it crosses another) in plain
// sentences, in a live region, once the points of interest are found.

import { $, estado } from './estado.js';
import { monotonia } from './modulo.js';
import { nombreEn, numeroBreve } from './texto.js';

const lista = (v) => v.map((p) => numeroBreve(p.x)).join(', ');

// Where f rises and falls between its poles, maxima and minima, each
// stretch proven by its derivative's sign; the stretches not proven are
// not named.
function sentidos(f, desde, hasta) {
  const cortes = f.notables.filter((p) => p.clase !== 'root').map((p) => p.x);
  const bordes = [desde, ...cortes, hasta];
  const tramos = [];
  for (let i = 0; i + 1 < bordes.length; ++i) {
    const a = bordes[i];
    const b = bordes[i + 1];
    const margen = (b - a) * 1e-6;
    tramos.push({ a, b, s: monotonia(f.ranura, a + margen, b - margen) });
  }
  const polos = f.notables.filter((p) => p.clase === 'pole');
  if (tramos.every((t) => t.s === 1)) return polos.length ? 'increasing between the poles' : 'increasing';
  if (tramos.every((t) => t.s === -1)) return polos.length ? 'decreasing between the poles' : 'decreasing';
  const partes = tramos.filter((t) => t.s !== 0)
    .map((t) => `${t.s > 0 ? 'increasing' : 'decreasing'} on [${numeroBreve(t.a)}, ${numeroBreve(t.b)}]`);
  return partes.join(', ');
}

// One sentence for drawn function f.
export function frase(f, todos) {
  const desde = estado.desde;
  const hasta = estado.hasta;
  const de = (clase) => f.notables.filter((p) => p.clase === clase);
  const partes = [];
  const polos = de('pole');
  const raices = de('root');
  const maximos = de('max');
  const minimos = de('min');
  if (polos.length) partes.push(`${polos.length === 1 ? 'a pole at' : 'poles at'} ${lista(polos)}`);
  if (raices.length) partes.push(`${raices.length === 1 ? 'a root at' : 'roots at'} ${lista(raices)}`);
  if (maximos.length) {
    partes.push(`${maximos.length === 1 ? 'a maximum' : 'maxima'} at ${maximos.map((p) => `(${numeroBreve(p.x)}, ${numeroBreve(p.y)})`).join(', ')}`);
  }
  if (minimos.length) {
    partes.push(`${minimos.length === 1 ? 'a minimum' : 'minima'} at ${minimos.map((p) => `(${numeroBreve(p.x)}, ${numeroBreve(p.y)})`).join(', ')}`);
  }
  if (!polos.length && !raices.length && !maximos.length && !minimos.length) {
    partes.push('no root, pole, maximum or minimum proven');
  }
  const s = sentidos(f, desde, hasta);
  if (s) partes.push(s);
  const cruces = todos.filter((p) => p.clase === 'cross' && p.funcion === f.nombre);
  for (const otra of [...new Set(cruces.map((c) => c.otra))]) {
    partes.push(`crosses ${otra} at ${cruces.filter((c) => c.otra === otra)
      .map((c) => `(${numeroBreve(c.x)}, ${numeroBreve(c.y)})`).join(', ')}`);
  }
  const valores = estado.variables.filter((n) => nombreEn(f.campo.value, n))
    .map((n) => `${n} = ${numeroBreve(estado.deslizadores.get(n).valor)}`);
  const con = valores.length ? ` with ${valores.join(', ')}` : '';
  return `${f.nombre}(x) = ${f.campo.value}${con} on [${numeroBreve(desde)}, ${numeroBreve(hasta)}]: ${partes.join('; ')}.`;
}

export function describe() {
  const datos = estado.dibujo || [];
  $('description').textContent = datos.map(([f]) => frase(f, estado.notables)).join(' ');
}

// The words of a plot that is no longer shown are withdrawn at once.
export function callaDescripcion() {
  $('description').textContent = '';
}
