// The text's side of the page: consola's report of the row last typed in,
// the one-line summary, each row's faults marked under its text and its
// own summary, the hints and the table of values, one column a function.

import { $, estado } from './estado.js';
import { columna } from './modulo.js';
import { marcaFaltas, resumen, valorCorto } from './texto.js';

// The table keeps its five rows, empty while no text has values, so that
// what follows it stays where it is.
export function muestraValores() {
  const tabla = $('values');
  const filas = estado.funciones.filter((f) => f.campo.value !== '' || f === estado.funciones[0]);
  const valores = filas.map((f) => (f.sano ? (estado.variables.length && f.r.valores.length === 0
    ? columna(f.ranura).map((v) => (Number.isFinite(v) ? v : Number.isNaN(v) ? 'NaN' : v > 0 ? 'Inf' : '-Inf'))
    : f.r.valores) : []));
  tabla.classList.toggle('vacia', valores.every((v) => v.length === 0));
  const cabeza = document.createElement('tr');
  for (const texto of ['x', ...filas.map((f) => `${f.nombre}(x)`)]) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = texto;
    cabeza.append(th);
  }
  tabla.tHead.replaceChildren(cabeza);
  tabla.tBodies[0].replaceChildren(...[0, 1, 2, 3, 4].map((x) => {
    const fila = document.createElement('tr');
    for (const texto of [String(x), ...valores.map((v) => (x < v.length ? valorCorto(v[x]) : '–'))]) {
      const celda = document.createElement('td');
      celda.textContent = texto;
      fila.append(celda);
    }
    return fila;
  }));
}

// Row f's check shown: its marks and summary, and, as it is the row last
// typed in, the report, the page's summary and the hints.
export function muestraRevision(f) {
  const texto = f.campo.value;
  const r = f.r;
  const vacio = texto === '';
  const linea = resumen(texto, r, f.nombre, estado.variables);
  f.resumen.textContent = vacio ? '' : linea;
  f.resumen.classList.toggle('mal', !vacio && !r.sano);
  f.campo.setAttribute('aria-invalid', !vacio && !r.sano ? 'true' : 'false');
  marcaFaltas(f.marcas, f.campo, texto, vacio ? [] : r.faltas);
  if (f !== estado.activa) return;
  // consola's exact text for any text typed; for none, an invitation.
  $('report').textContent = vacio ? '' : r.informe;
  const sumario = $('summary');
  sumario.textContent = linea;
  sumario.title = sumario.textContent;
  sumario.classList.toggle('mal', !vacio && !r.sano);
  $('hints').replaceChildren(...r.pistas.map((pista) => {
    const p = document.createElement('p');
    p.textContent = pista;
    return p;
  }));
}
