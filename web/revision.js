// The text's side of the page: consola's report, the one-line summary,
// the faults marked under the text, the hints and the table of values.

import { $, entrada } from './estado.js';
import { marcaFaltas, resumen, valorCorto } from './texto.js';

// The table keeps its five rows, empty while the text has no values, so
// that what follows it stays where it is.
function muestraValores(valores) {
  const tabla = $('values');
  tabla.classList.toggle('vacia', valores.length === 0);
  tabla.tBodies[0].replaceChildren(...[0, 1, 2, 3, 4].map((x) => {
    const fila = document.createElement('tr');
    for (const texto of [String(x), x < valores.length ? valorCorto(valores[x]) : '–']) {
      const celda = document.createElement('td');
      celda.textContent = texto;
      fila.append(celda);
    }
    return fila;
  }));
}

export function muestraRevision(texto, r) {
  const vacio = texto === '';
  // consola's exact text for any text typed; for none, an invitation.
  $('report').textContent = vacio ? '' : r.informe;
  const sumario = $('summary');
  sumario.textContent = resumen(texto, r);
  sumario.title = sumario.textContent;
  sumario.classList.toggle('mal', !vacio && !r.sano);
  entrada.setAttribute('aria-invalid', !vacio && !r.sano ? 'true' : 'false');
  marcaFaltas($('marcas'), entrada, texto, vacio ? [] : r.faltas);
  muestraValores(r.sano ? r.valores : []);
  $('hints').replaceChildren(...r.pistas.map((pista) => {
    const p = document.createElement('p');
    p.textContent = pista;
    return p;
  }));
}
