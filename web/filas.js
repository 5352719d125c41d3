// The rows of functions: f, g, h... each with its field over the copy that
// marks its faults, its colour, a switch that shows or hides it, a button
// that removes it and its one-line summary. Rows are added by the button
// or Shift+Enter in a field, and removed by their button or Backspace in
// an empty field; the first row's field keeps the id "expr".

import { $, NOMBRES, estado } from './estado.js';

const lista = $('functions');
const botonAnade = $('add-function');

// The row's parts, found once.
function partes(fila) {
  return {
    campo: fila.querySelector('input.expr'),
    marcas: fila.querySelector('.marcas'),
    visible: fila.querySelector('input.visible'),
    quita: fila.querySelector('button.quita'),
    resumen: fila.querySelector('.resumen-fila'),
  };
}

// The first name no row holds, in order.
function nombreLibre() {
  return NOMBRES.find((n) => !estado.funciones.some((f) => f.nombre === n));
}

function nombraFila(f) {
  const { campo, visible, quita } = f;
  f.fila.dataset.name = f.nombre;
  f.fila.style.setProperty('--color', `var(--curva-${f.ranura})`);
  f.fila.querySelector('label').textContent = `${f.nombre}(x) =`;
  visible.setAttribute('aria-label', `show ${f.nombre}`);
  quita.setAttribute('aria-label', `Remove ${f.nombre}`);
}

function registra(fila, ranura, nombre) {
  const f = {
    nombre, ranura, fila, ...partes(fila), r: null, sano: false, clave: '', notables: [], marco: null,
  };
  return f;
}

// The first row, as the page holds it.
export function filaInicial() {
  const fila = lista.querySelector('.function');
  const f = registra(fila, 0, 'f');
  estado.funciones = [f];
  estado.activa = f;
  return f;
}

// A new row after `despues` (at the end when not given), with `texto`,
// named `nombre` or else the first name free; null when the page holds as
// many as it may.
export function anadeFila(texto = '', despues = null, nombre = nombreLibre()) {
  if (!nombre) return null;
  const usadas = new Set(estado.funciones.map((f) => f.ranura));
  let ranura = 0;
  while (usadas.has(ranura)) ++ranura;
  const fila = lista.querySelector('.function').cloneNode(true);
  const campo = fila.querySelector('input.expr');
  campo.removeAttribute('id');
  campo.value = texto;
  campo.setAttribute('aria-invalid', 'false');
  campo.removeAttribute('placeholder');
  const marcas = fila.querySelector('.marcas');
  marcas.removeAttribute('id');
  marcas.replaceChildren();
  const etiqueta = fila.querySelector('label');
  const id = `expr-${nombre}`;
  campo.id = id;
  etiqueta.htmlFor = id;
  fila.querySelector('input.visible').checked = true;
  fila.querySelector('.resumen-fila').textContent = '';
  const f = registra(fila, ranura, nombre);
  const i = despues ? estado.funciones.indexOf(despues) + 1 : estado.funciones.length;
  const siguiente = estado.funciones[i];
  lista.insertBefore(fila, siguiente ? siguiente.fila : null);
  estado.funciones.splice(i, 0, f);
  nombraFila(f);
  actualizaBotones();
  return f;
}

// Removes row `f` (never the last one left).
export function quitaFila(f) {
  if (estado.funciones.length <= 1) return false;
  const i = estado.funciones.indexOf(f);
  estado.funciones.splice(i, 1);
  f.fila.remove();
  if (estado.activa === f) estado.activa = estado.funciones[Math.max(0, i - 1)];
  // The first row keeps the ids the page's hooks name.
  const primera = estado.funciones[0];
  if (primera.campo.id !== 'expr') {
    const viejo = $('expr');
    if (viejo) viejo.id = '';
    primera.campo.id = 'expr';
    primera.fila.querySelector('label').htmlFor = 'expr';
    primera.marcas.id = 'marcas';
    primera.campo.setAttribute('aria-describedby', 'summary');
  }
  actualizaBotones();
  return true;
}

// Every row but a lone one may be removed; no row is added past the most.
function actualizaBotones() {
  for (const f of estado.funciones) f.quita.hidden = estado.funciones.length <= 1;
  botonAnade.disabled = estado.funciones.length >= NOMBRES.length;
}

// One row left, named `nombre`: the address and the page open with one.
export function dejaUna(nombre = 'f') {
  while (estado.funciones.length > 1) quitaFila(estado.funciones[estado.funciones.length - 1]);
  const f = estado.funciones[0];
  f.nombre = nombre;
  nombraFila(f);
}

export { nombraFila };
