// The audio trace: with it on (its switch, or T on the plot), the arrows
// move a point along one drawn function, the row last typed in or focused
// when it is drawn, else the first; the up and down arrows take it to the
// next or the previous drawn function, and it says which it traces. Its
// pitch follows y (low
// at the window's bottom, high at its top), its place between the ears
// follows x, and it is silent where f is not defined. Passing a proven
// root, maximum, minimum, crossing or pole plays a short sound of its own.
// Every tone scheduled is also kept in window.funcionTonos (the last 200),
// which the tests read.

import { $, estado, lienzo } from './estado.js';
import { columnaDe, escondeLectura, filaDe, muestraLectura } from './lectura.js';
import { numeroCorto } from './texto.js';

const GRAVE = 220; // Hz at the window's bottom
const AGUDO = 880; // and at its top
const PASOS = 100; // steps across the window
// The marks' sounds: a waveform, a pitch and its end, a length (s).
const MARCAS = {
  root: { onda: 'sine', f0: 1320, f1: 1320, t: 0.08 },
  max: { onda: 'triangle', f0: 660, f1: 1320, t: 0.12 },
  min: { onda: 'triangle', f0: 1320, f1: 660, t: 0.12 },
  cross: { onda: 'square', f0: 990, f1: 990, t: 0.1 },
  pole: { onda: 'sawtooth', f0: 110, f1: 110, t: 0.15 },
};

const traza = {
  activa: false, paso: 0, funcion: '', ctx: null, osc: null, gan: null, pan: null,
};
window.funcionTonos = [];

function anota(tono) {
  window.funcionTonos.push(tono);
  if (window.funcionTonos.length > 200) window.funcionTonos.shift();
}

function contexto() {
  if (traza.ctx) return traza.ctx;
  const Ctx = window.AudioContext || window.webkitAudioContext;
  if (!Ctx) return null;
  const ctx = new Ctx();
  traza.osc = ctx.createOscillator();
  traza.gan = ctx.createGain();
  traza.pan = ctx.createStereoPanner();
  traza.gan.gain.value = 0;
  traza.osc.connect(traza.gan).connect(traza.pan).connect(ctx.destination);
  traza.osc.start();
  traza.ctx = ctx;
  return ctx;
}

// The function traced, of those drawn: the one chosen while it is drawn,
// else the first.
function trazada() {
  const dibujo = estado.dibujo || [];
  return dibujo.find(([f]) => f.nombre === traza.funcion) || dibujo[0];
}

// The traced function's value at x: the sampled point nearest x within a
// step, or none where the curve has none (f undefined there).
function valorEn(x) {
  const datos = trazada();
  if (!datos) return null;
  const [, d] = datos;
  const paso = (estado.hasta - estado.desde) / PASOS;
  let mejor = null;
  let distancia = paso / 2;
  for (let i = 0; i < d.puntos.length; i += 2) {
    const dd = Math.abs(d.puntos[i] - x);
    if (dd <= distancia) {
      distancia = dd;
      mejor = d.puntos[i + 1];
    }
  }
  return mejor;
}

function marca(clase, cuando, pan) {
  const m = MARCAS[clase];
  anota({ tipo: clase, frecuencia: m.f0, pan, t: cuando });
  const ctx = traza.ctx;
  if (!ctx) return;
  const o = ctx.createOscillator();
  const g = ctx.createGain();
  const p = ctx.createStereoPanner();
  o.type = m.onda;
  o.frequency.setValueAtTime(m.f0, cuando);
  o.frequency.linearRampToValueAtTime(m.f1, cuando + m.t);
  g.gain.setValueAtTime(0.25, cuando);
  g.gain.linearRampToValueAtTime(0, cuando + m.t);
  p.pan.value = pan;
  o.connect(g).connect(p).connect(ctx.destination);
  o.start(cuando);
  o.stop(cuando + m.t + 0.02);
}

// The trace at step `paso`: its tone, the marks between the step before
// and this one, and the readout on the plot, after `antes` (what else
// it says).
function suena(desdePaso, antes = '') {
  const ctx = contexto();
  const cuando = ctx ? ctx.currentTime : 0;
  const ancho = estado.hasta - estado.desde;
  const x = estado.desde + (traza.paso / PASOS) * ancho;
  const pan = (traza.paso / PASOS) * 2 - 1;
  const y = valorEn(x);
  const [, , y0, y1, , , , , , , , log] = estado.marco;
  const a = (v) => (log === 1 ? Math.log10(v) : v);
  const dentro = y !== null && Number.isFinite(y) && y >= y0 && y <= y1;
  const altura = dentro ? (a(y) - a(y0)) / (a(y1) - a(y0)) : 0;
  const frecuencia = GRAVE * (AGUDO / GRAVE) ** altura;
  anota({ tipo: dentro ? 'tono' : 'silencio', frecuencia: dentro ? frecuencia : 0, pan, t: cuando, x, y });
  if (traza.osc) {
    traza.osc.frequency.setTargetAtTime(frecuencia, cuando, 0.01);
    traza.pan.pan.setTargetAtTime(pan, cuando, 0.01);
    traza.gan.gain.setTargetAtTime(dentro ? 0.15 : 0, cuando, 0.01);
  }
  if (desdePaso !== undefined && desdePaso !== traza.paso) {
    const xa = estado.desde + (desdePaso / PASOS) * ancho;
    const [lo, hi] = xa < x ? [xa, x] : [x, xa];
    const nombre = trazada()[0].nombre;
    for (const p of estado.notables) {
      const suya = p.funcion === nombre || (p.clase === 'cross' && p.otra === nombre);
      if (suya && p.x > lo && p.x <= hi) marca(p.clase, cuando + 0.02, pan);
    }
  }
  const nombre = trazada()[0].nombre;
  const texto = dentro ? `x = ${numeroCorto(x)}, ${nombre}(x) = ${numeroCorto(y)}` : `x = ${numeroCorto(x)}: ${nombre} is not defined here`;
  if (dentro) muestraLectura(columnaDe(x), filaDe(y), texto);
  else escondeLectura();
  lienzo.setAttribute('aria-valuetext', antes + texto);
}

// What the trace says of the function it follows: its name and its text.
function dichoDeTraza() {
  const [f] = trazada();
  return `Tracing ${f.nombre}(x) = ${f.campo.value}. `;
}

// The trace on the drawn function `paso` places after the one it traces.
function otraFuncion(paso) {
  const dibujo = estado.dibujo;
  const i = dibujo.indexOf(trazada());
  traza.funcion = dibujo[(i + paso + dibujo.length) % dibujo.length][0].nombre;
  $('audio-trace').dataset.function = traza.funcion;
  suena(undefined, dichoDeTraza());
}

function cambia(activa) {
  traza.activa = activa && !!estado.vigente;
  $('audio-trace').setAttribute('aria-pressed', traza.activa ? 'true' : 'false');
  if (traza.activa) {
    traza.paso = Math.round(PASOS / 2);
    // The row last typed in or focused, when it is drawn.
    traza.funcion = estado.activa ? estado.activa.nombre : '';
    traza.funcion = trazada()[0].nombre;
    $('audio-trace').dataset.function = traza.funcion;
    const ctx = contexto();
    if (ctx && ctx.state === 'suspended') ctx.resume();
    suena(undefined, dichoDeTraza());
  } else {
    if (traza.gan) traza.gan.gain.setTargetAtTime(0, traza.ctx.currentTime, 0.01);
    lienzo.removeAttribute('aria-valuetext');
  }
}

export function conectaSonido() {
  $('audio-trace').addEventListener('click', () => {
    cambia(!traza.activa);
    lienzo.focus();
  });
  // On the plot, T toggles the trace; while it is on, the left and right
  // arrows move it (a step, or a tenth with Page Up and Down), Home and End
  // take it to the window's ends, the down and up arrows to the next and
  // the previous function, Escape ends it.
  lienzo.addEventListener('keydown', (e) => {
    if (e.key === 't' || e.key === 'T') {
      e.preventDefault();
      e.stopImmediatePropagation();
      cambia(!traza.activa);
      return;
    }
    if (!traza.activa) return;
    const movimientos = {
      ArrowLeft: -1, ArrowRight: 1, PageDown: -10, PageUp: 10, Home: -PASOS, End: PASOS,
    };
    if (e.key === 'Escape') {
      cambia(false);
      return;
    }
    if (e.key === 'ArrowUp' || e.key === 'ArrowDown') {
      e.preventDefault();
      e.stopImmediatePropagation();
      otraFuncion(e.key === 'ArrowDown' ? 1 : -1);
      return;
    }
    if (!(e.key in movimientos)) return;
    e.preventDefault();
    e.stopImmediatePropagation();
    const antes = traza.paso;
    traza.paso = Math.min(PASOS, Math.max(0, traza.paso + movimientos[e.key]));
    suena(antes);
  }, { capture: true });
}
