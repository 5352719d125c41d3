// The page's state in its address (index.html#f=exp(x)&g=x&from=-2&to=3...):
// written after every change, read when the page opens or the address
// changes, so that a link reproduces a plot: every row's text (by its
// name) and whether it is hidden, each slider's settings, the window and
// the switches.

import {
  INICIAL, NOMBRES, campoDesde, campoExtra, campoHasta, campoLogy, campoPuntos, campoYmax, campoYmin,
  estado,
} from './estado.js';
import { anadeFila, dejaUna } from './filas.js';
import { AJUSTE_INICIAL } from './deslizadores.js';
import { leeNumero } from './texto.js';

// The address's keys and values, each decoded.
function valores() {
  const pares = {};
  for (const parte of location.hash.replace(/^#/, '').split('&')) {
    const igual = parte.indexOf('=');
    if (igual < 0) continue;
    const clave = parte.slice(0, igual);
    let valor = parte.slice(igual + 1);
    try {
      valor = decodeURIComponent(valor);
    } catch (e) {
      // A malformed escape: the text as it stands.
    }
    pares[clave] = valor;
  }
  return pares;
}

// A number field as the address keeps it: ASCII, the Unicode minus as -.
const ascii = (campo) => campo.value.trim().replace(/\u2212/g, '-');

// The page's state as an address: the texts, the hidden rows, the sliders
// (value, min, max, step), x's interval, y's when given, the logarithmic
// axis and the extra names when on, the points of interest when off.
export function escribeDireccion() {
  const ymin = ascii(campoYmin);
  const ymax = ascii(campoYmax);
  const filas = estado.funciones.map((f) => `${f.nombre}=${encodeURIComponent(f.campo.value)}`).join('&');
  const ocultas = estado.funciones.filter((f) => !f.visible.checked).map((f) => f.nombre);
  const deslizadores = estado.variables.map((n) => {
    const a = estado.deslizadores.get(n) || AJUSTE_INICIAL;
    return `&var.${n}=${[a.valor, a.min, a.max, a.paso].map((v) => encodeURIComponent(String(v))).join(',')}`;
  }).join('');
  return `#${filas}` +
    (ocultas.length ? `&hide=${ocultas.join(',')}` : '') +
    deslizadores +
    `&from=${encodeURIComponent(ascii(campoDesde))}` +
    `&to=${encodeURIComponent(ascii(campoHasta))}` +
    (ymin ? `&ymin=${encodeURIComponent(ymin)}` : '') +
    (ymax ? `&ymax=${encodeURIComponent(ymax)}` : '') +
    (campoLogy.checked ? '&logy=1' : '') +
    (campoExtra.checked ? '&math=1' : '') +
    (campoPuntos.checked ? '' : '&points=0');
}

// The fields as the address gives them, and as the page opens where it
// gives none.
export function leeDireccion() {
  const v = valores();
  // The rows the address names, in the order of the names; f alone, with
  // the page's first text, where it names none.
  const nombres = NOMBRES.filter((n) => v[n] !== undefined);
  dejaUna(nombres.length ? nombres[0] : 'f');
  estado.funciones[0].campo.value = nombres.length ? v[nombres[0]] : INICIAL.texto;
  for (const nombre of nombres.slice(1)) anadeFila(v[nombre], null, nombre);
  const ocultas = (v.hide || '').split(',');
  for (const f of estado.funciones) f.visible.checked = !ocultas.includes(f.nombre);
  for (const [clave, valor] of Object.entries(v)) {
    if (!clave.startsWith('var.')) continue;
    const [valorV, min, max, paso] = valor.split(',').map(leeNumero);
    if ([valorV, min, max, paso].every(Number.isFinite) && min < max && paso > 0) {
      estado.deslizadores.set(clave.slice(4), { valor: valorV, min, max, paso });
    }
  }
  campoDesde.value = v.from !== undefined ? v.from : INICIAL.desde;
  campoHasta.value = v.to !== undefined ? v.to : INICIAL.hasta;
  campoYmin.value = v.ymin !== undefined ? v.ymin : '';
  campoYmax.value = v.ymax !== undefined ? v.ymax : '';
  campoLogy.checked = v.logy === '1';
  campoExtra.checked = v.math === '1';
  campoPuntos.checked = v.points !== '0';
}

// The address brought up to the page's state, with no new entry in the
// history.
export function guardaDireccion() {
  const hash = escribeDireccion();
  if (location.hash !== hash) history.replaceState(null, '', hash);
}
