// The plot: every visible sound function sampled and drawn at the plot's
// size for the window of the fields, in one window chosen over all of them,
// or the last sound plot kept, dimmed, with a word on why. The picture is
// grafica's of them all (its axes, grid, labels and legend; each curve's
// pieces, holes, lone points and bands in its row's colour).

import {
  $, COLORES, campoExtra, estado, lienzo,
} from './estado.js';
import { leeIntervalo } from './intervalo.js';
import { escondeLectura } from './lectura.js';
import { muestrea, svgDe } from './modulo.js';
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
  // Inside the plot area, below the title and right of the y labels: the
  // axes stay in sight.
  const svg = lienzo.querySelector('svg');
  if (svg && estado.marco) {
    const escala = estado.ancho / svg.getBoundingClientRect().width;
    velo.style.top = `${estado.marco[5] / escala + 4}px`;
    velo.style.left = `${estado.marco[4] / escala + 4}px`;
  }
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

// The rows drawn: visible and sound.
export function dibujadas() {
  return estado.funciones.filter((f) => f.visible.checked && f.sano && f.campo.value !== '');
}

// Slot f's curve sampled for `clave` (what it depends on), or the one it
// holds when it was sampled for that already.
function asegura(f, clave, intervalo, ancho, alto, y) {
  if (f.ultima !== clave) {
    f.datos = muestrea(f.ranura, intervalo.desde, intervalo.hasta, ancho, alto, y);
    f.ultima = clave;
  }
  return f.datos;
}

export function actualizaGrafica() {
  const { ancho, alto } = tamanoLamina();
  lienzo.style.aspectRatio = `${ancho} / ${alto}`;
  const intervalo = leeIntervalo();
  const activa = estado.activa;
  const activaMal = activa && activa.campo.value !== '' && !activa.sano && activa.visible.checked;
  const filas = dibujadas();
  if (activaMal || !filas.length || !intervalo) {
    if (!filas.length && estado.funciones.every((f) => f.campo.value === '')) {
      atenua('Type f(x) above to plot it.');
    } else if (!intervalo) {
      atenua('The window is not valid (see above).');
    } else if (activaMal || !filas.length) {
      const nombre = activaMal ? activa.nombre : 'f';
      atenua(filas.length || activaMal ? `${nombre}(x) has faults (see the report).`
        : 'No function is shown: switch one on.');
    }
    estado.vigente = false;
    return;
  }
  estado.desde = intervalo.desde;
  estado.hasta = intervalo.hasta;
  const base = JSON.stringify([intervalo.desde, intervalo.hasta, ancho, alto, intervalo.y.log,
    campoExtra.checked, estado.variables, estado.variables.map((n) => estado.deslizadores.get(n)?.valor)]);
  // Each curve's own window first, then one window over all of them.
  let y = intervalo.y;
  if (!y.fija && filas.length > 1) {
    let y0 = Infinity;
    let y1 = -Infinity;
    for (const f of filas) {
      const clave = `${base}|${f.campo.value}|auto`;
      if (f.autoClave !== clave) {
        const d = asegura(f, clave, intervalo, ancho, alto, y);
        f.autoClave = clave;
        f.autoY = d ? [d.marco[2], d.marco[3]] : null;
      }
      if (f.autoY) {
        y0 = Math.min(y0, f.autoY[0]);
        y1 = Math.max(y1, f.autoY[1]);
      }
    }
    if (y0 < y1) y = { fija: true, ymin: y0, ymax: y1, log: y.log };
  }
  const claveY = y.fija ? `${y.ymin},${y.ymax}` : 'auto';
  const datos = [];
  for (const f of filas) {
    const d = asegura(f, `${base}|${f.campo.value}|${claveY}`, intervalo, ancho, alto, y);
    if (d) datos.push([f, d]);
  }
  if (!datos.length) {
    atenua('Nothing to draw in this window.');
    estado.vigente = false;
    return;
  }
  const [primera, g] = datos[0];
  estado.svg = svgDe(datos.map(([f]) => f), false);
  estado.textoSano = primera.campo.value;
  estado.marco = g.marco;
  estado.puntos = g.puntos;
  estado.dibujo = datos;
  estado.ancho = ancho;
  estado.alto = alto;
  estado.vigente = true;
  ++estado.generacion;
  pintaLamina(estado.svg);
  lienzo.classList.remove('atenuado');
  $('puntos').classList.remove('atenuado');
  $('velo').hidden = true;
  $('guardar').disabled = false;
  $('nota').textContent = datos.some(([, d]) => d.marco[10] === 1)
    ? 'The curve changes faster than the pixels can follow here: it shows as a band.' : '';
  programaNotables();
}

// The picture, for the eye alone: the readout and the list speak for it.
// Each slot's colour that the module wrote is the theme's here. The same
// plot drawn again (`mismo`: with its points of interest) keeps the
// readout where it is.
export function pintaLamina(texto, mismo = false) {
  const marca = mismo && lienzo.querySelector('.marca');
  if (!marca) escondeLectura();
  lienzo.innerHTML = texto;
  const svg = lienzo.querySelector('svg');
  if (!svg) return;
  if (marca) svg.append(marca);
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('focusable', 'false');
  for (const e of svg.querySelectorAll('[stroke^="#"], [fill^="#"]')) {
    for (const a of ['stroke', 'fill']) {
      const i = COLORES.indexOf(e.getAttribute(a));
      if (i >= 0) e.style[a] = `var(--curva-${i})`;
    }
  }
}
