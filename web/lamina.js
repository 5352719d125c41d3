// The plot: the picture sampled and drawn at the plot's size for the
// window of the fields, or the last sound one kept, dimmed, with a word on
// why.

import { $, entrada, estado, lienzo } from './estado.js';
import { leeIntervalo } from './intervalo.js';
import { escondeLectura } from './lectura.js';
import { grafica } from './modulo.js';
import { paraNotables, programaNotables } from './notables.js';

function tamanoLamina() {
  const ancho = Math.max(300, Math.round(lienzo.clientWidth || 800));
  const alto = Math.round(Math.min(520, Math.max(260, ancho * 0.62)));
  return { ancho, alto };
}

// The last sound plot kept, dimmed, with a word on why; or none yet.
function atenua(motivo) {
  escondeLectura();
  lienzo.classList.add('atenuado');
  const velo = $('velo');
  velo.hidden = false;
  if (estado.svg) {
    velo.textContent = `${motivo} The plot is the last sound one, of ${estado.textoSano}.`;
  } else {
    velo.textContent = motivo;
  }
  $('guardar').disabled = true;
  $('nota').textContent = '';
  paraNotables();
  $('puntos').classList.add('atenuado');
}

export function actualizaGrafica() {
  const { ancho, alto } = tamanoLamina();
  lienzo.style.aspectRatio = `${ancho} / ${alto}`;
  const intervalo = leeIntervalo();
  if (!estado.sano || !intervalo) {
    if (entrada.value === '') {
      atenua('Type f(x) above to plot it.');
    } else {
      atenua(!estado.sano ? 'f(x) has faults (see the report).' : 'The window is not valid (see above).');
    }
    estado.vigente = false;
    return;
  }
  estado.desde = intervalo.desde;
  estado.hasta = intervalo.hasta;
  const g = grafica(intervalo.desde, intervalo.hasta, ancho, alto, intervalo.y);
  estado.svg = g.svg;
  estado.textoSano = entrada.value;
  estado.marco = g.marco;
  estado.puntos = g.puntos;
  estado.ancho = ancho;
  estado.alto = alto;
  estado.vigente = true;
  ++estado.generacion;
  pintaLamina(g.svg);
  lienzo.classList.remove('atenuado');
  $('puntos').classList.remove('atenuado');
  $('velo').hidden = true;
  $('guardar').disabled = false;
  $('nota').textContent = g.marco[10] === 1
    ? 'The curve changes faster than the pixels can follow here: it shows as a band.' : '';
  programaNotables();
}

// The picture, for the eye alone: the readout and the list speak for it.
function pintaLamina(texto) {
  escondeLectura();
  lienzo.innerHTML = texto;
  const svg = lienzo.querySelector('svg');
  if (svg) {
    svg.setAttribute('aria-hidden', 'true');
    svg.setAttribute('focusable', 'false');
  }
}
