// The moves of the view: zoom and pan, by the buttons, the keys and the
// gestures, written into the fields, and the plot drawn again.

import {
  campoDesde, campoHasta, campoLogy, campoYmax, campoYmin, estado,
} from './estado.js';
import { guardaDireccion } from './direccion.js';
import { actualizaGrafica } from './lamina.js';
import { acota, redondea } from './texto.js';

// Moves the view to x in [desde, hasta], and y to [y0, y1] when given.
export function mueve(desde, hasta, y0, y1) {
  const [d, h, ancho] = acota(desde, hasta);
  campoDesde.value = redondea(d, ancho);
  campoHasta.value = redondea(h, ancho);
  if (y0 !== undefined) {
    if (campoLogy.checked) {
      // On a logarithmic axis the window moves in decades.
      const [l0, l1] = acota(Math.log10(y0), Math.log10(y1));
      campoYmin.value = String(Number((10 ** l0).toPrecision(6)));
      campoYmax.value = String(Number((10 ** l1).toPrecision(6)));
    } else {
      const [a, b, alto] = acota(y0, y1);
      campoYmin.value = redondea(a, alto);
      campoYmax.value = redondea(b, alto);
    }
  }
  actualizaGrafica();
  guardaDireccion();
}

// The y window shown, as values, and the same moved: a share of its
// height (on a logarithmic axis, of its decades) and scaled about a
// height by a factor.
function ventanaY() {
  return [estado.marco[2], estado.marco[3]];
}

function transformaY(fraccion, factor, yFijo) {
  const [y0, y1] = ventanaY();
  const log = estado.marco[11] === 1;
  const h = (v) => (log ? Math.log10(v) : v);
  const v = (t) => (log ? 10 ** t : t);
  const h0 = h(y0);
  const h1 = h(y1);
  const alto = h1 - h0;
  const c = yFijo === undefined ? (h0 + h1) / 2 : h(yFijo);
  return [v(c - (c - h0) * factor + fraccion * alto), v(c + (h1 - c) * factor + fraccion * alto)];
}

// Zooms about x (the middle when not given) and, when the y range is
// given, about y too.
export function acerca(factor, xFijo, yFijo) {
  const { desde, hasta } = estado;
  const x = xFijo === undefined ? (desde + hasta) / 2 : xFijo;
  const conY = campoYmin.value.trim() !== '';
  const [y0, y1] = conY ? transformaY(0, factor, yFijo) : [];
  mueve(x - (x - desde) * factor, x + (hasta - x) * factor, y0, y1);
}

// Pans by a share of the window in x and in y; a pan in y fixes the y
// range where it was.
export function desplaza(fraccionX, fraccionY) {
  const ancho = estado.hasta - estado.desde;
  const [y0, y1] = fraccionY ? transformaY(fraccionY, 1) : [];
  mueve(estado.desde + fraccionX * ancho, estado.hasta + fraccionX * ancho, y0, y1);
}
