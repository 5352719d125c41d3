// The picture's geometry and its readout: where the picture puts x and y
// and back, the sampled point or point of interest nearest the pointer,
// and the mark and the words beside it.

import { $, estado, lienzo } from './estado.js';
import { numeroCorto } from './texto.js';

const NOMBRES_NOTABLES = {
  root: 'root', max: 'maximum', min: 'minimum', pole: 'pole', cross: 'crossing',
};

// Where the picture puts y: its height, linear or logarithmic.
export function filaDe(y) {
  const [, , y0, y1, , arriba, , h, , , , log] = estado.marco;
  const a = (v) => (log === 1 ? Math.log10(v) : v);
  return arriba + ((a(y1) - a(y)) / (a(y1) - a(y0))) * h;
}

// Where the picture puts x.
export function columnaDe(x) {
  const [x0, x1, , , izquierda, , w] = estado.marco;
  return izquierda + ((x - x0) / (x1 - x0)) * w;
}

// The point of the drawn curves nearest to (sx, sy), in the picture's
// units, among those inside the plot area, with the name of its function.
function masCercano(sx, sy) {
  const [, , , , , arriba, , h] = estado.marco;
  let mejor = null;
  let distancia = Infinity;
  for (const [f, d] of estado.dibujo || []) {
    const pts = d.puntos;
    for (let i = 0; i < pts.length; i += 2) {
      const px = columnaDe(pts[i]);
      const py = filaDe(pts[i + 1]);
      if (!(py >= arriba && py <= arriba + h)) continue;
      const dd = (px - sx) * (px - sx) + (py - sy) * (py - sy);
      if (dd < distancia) {
        distancia = dd;
        mejor = { x: pts[i], y: pts[i + 1], px, py, nombre: f.nombre };
      }
    }
  }
  return mejor;
}

// The picture's units under a pointer.
export function enLamina(evento) {
  const svg = lienzo.querySelector('svg');
  const caja = svg.getBoundingClientRect();
  const escala = estado.ancho / caja.width;
  return { sx: (evento.clientX - caja.left) * escala, sy: (evento.clientY - caja.top) * escala, escala };
}

export function xEnLamina(sx) {
  const [x0, x1, , , izquierda, , w] = estado.marco;
  return x0 + ((sx - izquierda) / w) * (x1 - x0);
}

export function yEnLamina(sy) {
  const [, , y0, y1, , arriba, , h, , , , log] = estado.marco;
  const a = (v) => (log === 1 ? Math.log10(v) : v);
  const altura = a(y1) - ((sy - arriba) / h) * (a(y1) - a(y0));
  return log === 1 ? 10 ** altura : altura;
}

export function escondeLectura() {
  $('lectura').hidden = true;
  const marca = lienzo.querySelector('.marca');
  if (marca) marca.remove();
}

// A mark on the plot at (px, py), in the picture's units, and `texto`
// beside it, on the side with room, inside the plot's box.
export function muestraLectura(px, py, texto) {
  const svg = lienzo.querySelector('svg');
  if (!svg) return;
  let marca = svg.querySelector('.marca');
  if (!marca) {
    marca = document.createElementNS('http://www.w3.org/2000/svg', 'circle');
    marca.setAttribute('class', 'marca');
    marca.setAttribute('r', '4');
    svg.append(marca);
  }
  marca.setAttribute('cx', px.toFixed(2));
  marca.setAttribute('cy', py.toFixed(2));
  const lectura = $('lectura');
  lectura.textContent = texto;
  lectura.hidden = false;
  // Beside the point, on the side with room, inside the plot area: the
  // labels of the axes stay in sight.
  const escala = estado.ancho / svg.getBoundingClientRect().width;
  const [, , , , area0, area1, areaW, areaH] = estado.marco;
  const minX = area0 / escala;
  const maxX = (area0 + areaW) / escala;
  const minY = area1 / escala;
  const maxY = (area1 + areaH) / escala;
  const cx = px / escala;
  const cy = py / escala;
  let izquierda = cx + 12;
  if (izquierda + lectura.offsetWidth > maxX) izquierda = cx - 12 - lectura.offsetWidth;
  let arriba = cy - 12 - lectura.offsetHeight;
  if (arriba < minY) arriba = cy + 12;
  izquierda = Math.min(Math.max(minX, izquierda), Math.max(minX, maxX - lectura.offsetWidth));
  arriba = Math.min(Math.max(minY, arriba), Math.max(minY, maxY - lectura.offsetHeight));
  lectura.style.left = `${izquierda}px`;
  lectura.style.top = `${arriba}px`;
}

// What a point of interest is, in words.
// Of the first function, as it always read; of the others, with their name.
export function textoNotable(p) {
  const donde = `x = ${numeroCorto(p.x)}`;
  const nombre = p.funcion || 'f';
  const de = nombre === 'f' ? '' : `${nombre}: `;
  if (p.clase === 'root' || p.clase === 'pole') return `${de}${NOMBRES_NOTABLES[p.clase]} at ${donde}`;
  if (p.clase === 'cross') return `${p.funcion} and ${p.otra} cross at ${donde}, y = ${numeroCorto(p.y)}`;
  return `${NOMBRES_NOTABLES[p.clase]} at ${donde}, ${nombre}(x) = ${numeroCorto(p.y)}`;
}

// The point of interest within a few pixels of (sx, sy), if any.
function notableCercano(sx, sy, escala) {
  let mejor = null;
  let distancia = (10 * escala) ** 2;
  for (const p of estado.notables) {
    if (!Number.isFinite(p.y)) continue;
    const d = (columnaDe(p.x) - sx) ** 2 + (filaDe(p.y) - sy) ** 2;
    if (d <= distancia) {
      distancia = d;
      mejor = p;
    }
  }
  return mejor;
}

// The point under the pointer, marked, and its x and f(x) beside it: a
// point of interest when one is near, else the nearest sampled point.
export function muestraPunto(evento) {
  if (!estado.vigente) return;
  const { sx, sy, escala } = enLamina(evento);
  const notable = notableCercano(sx, sy, escala);
  if (notable) {
    muestraLectura(columnaDe(notable.x), filaDe(notable.y), textoNotable(notable));
    return;
  }
  const p = masCercano(sx, sy);
  if (!p) {
    escondeLectura();
    return;
  }
  muestraLectura(p.px, p.py, `x = ${numeroCorto(p.x)}, ${p.nombre}(x) = ${numeroCorto(p.y)}`);
}
