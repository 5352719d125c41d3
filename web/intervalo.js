// The window the fields ask for, or why they ask for none.

import {
  $, campoDesde, campoHasta, campoLogy, campoYmax, campoYmin,
} from './estado.js';
import { MAX_ABS, leeNumero } from './texto.js';

// The window of the inputs, or a reason why there is none: x from desde
// to hasta, y given or chosen from the values, linear or logarithmic.
export function leeIntervalo() {
  const desde = leeNumero(campoDesde.value);
  const hasta = leeNumero(campoHasta.value);
  const sinYmin = campoYmin.value.trim() === '';
  const sinYmax = campoYmax.value.trim() === '';
  const ymin = leeNumero(campoYmin.value);
  const ymax = leeNumero(campoYmax.value);
  const log = campoLogy.checked;
  const fuera = (v) => !Number.isFinite(v) || Math.abs(v) > MAX_ABS;
  const malos = new Set();
  let aviso = '';
  if (fuera(desde) || fuera(hasta)) {
    aviso = Number.isFinite(desde) && Number.isFinite(hasta)
      ? 'x from and to must lie within ±1e15' : 'x from and to must be numbers, such as -10 or 2.5e3';
    if (fuera(desde)) malos.add(campoDesde);
    if (fuera(hasta)) malos.add(campoHasta);
  } else if (!(desde < hasta)) {
    aviso = 'x from must be less than x to';
    malos.add(campoHasta);
  } else if (sinYmin !== sinYmax) {
    aviso = 'y from and to go together: both, or neither for a y range chosen from the values';
    malos.add(sinYmin ? campoYmin : campoYmax);
  } else if (!sinYmin && (!Number.isFinite(ymin) || !Number.isFinite(ymax))) {
    aviso = 'y from and to must be numbers, such as -1 or 2.5e3';
    if (!Number.isFinite(ymin)) malos.add(campoYmin);
    if (!Number.isFinite(ymax)) malos.add(campoYmax);
  } else if (!sinYmin && !(ymin < ymax && Number.isFinite(ymax - ymin))) {
    aviso = 'y from must be less than y to';
    malos.add(campoYmax);
  } else if (!sinYmin && log && !(ymin > 0)) {
    aviso = 'a logarithmic y axis takes a y range above 0: y from must be above 0';
    malos.add(campoYmin);
  }
  for (const campo of [campoDesde, campoHasta, campoYmin, campoYmax]) {
    campo.setAttribute('aria-invalid', malos.has(campo) ? 'true' : 'false');
  }
  $('aviso-intervalo').textContent = aviso;
  return aviso ? null : { desde, hasta, y: { fija: !sinYmin, ymin, ymax, log } };
}
