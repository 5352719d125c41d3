// The page's state in its address (index.html#f=exp(x)&from=-2&to=3...):
// written after every change, read when the page opens or the address
// changes, so that a link reproduces a plot.

import {
  INICIAL, campoDesde, campoExtra, campoHasta, campoLogy, campoPuntos, campoYmax, campoYmin, entrada,
} from './estado.js';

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

// The page's state as an address: the text, x's interval, y's when
// given, the logarithmic axis and the extra names when on, the points of
// interest when off.
export function escribeDireccion() {
  const ymin = campoYmin.value.trim();
  const ymax = campoYmax.value.trim();
  return `#f=${encodeURIComponent(entrada.value)}` +
    `&from=${encodeURIComponent(campoDesde.value.trim())}` +
    `&to=${encodeURIComponent(campoHasta.value.trim())}` +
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
  entrada.value = v.f !== undefined ? v.f : INICIAL.texto;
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
