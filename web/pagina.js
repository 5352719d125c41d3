// The page: reads the rows of functions, the sliders, the inputs and the
// address, hands each text to the module (check, consola's report and
// hints, values), binds the sliders' values, hands the window to grafica's
// sampler, points of interest and SVG writer, and shows what they give.
// Nothing here evaluates f: the zoom, the pan and the readout (gestos.js)
// only move the window and read the sampled points. While the text typed
// has faults the last sound plot stays, dimmed, so that nothing moves as
// one types. Its parts are modules: the elements and the state (estado.js),
// the rows (filas.js), the sliders (deslizadores.js), the module's calls
// (modulo.js), the texts' report (revision.js), the window of the fields
// (intervalo.js), the plot (lamina.js), its readout (lectura.js), its
// points of interest (notables.js), their words (descripcion.js), the
// audio trace (sonido.js), the moves of the view (vista.js) and its
// gestures (gestos.js), the address (direccion.js), the theme (tema.js),
// the text and numbers as people type them (texto.js). This one ties them
// to the page's events and loads the module.

import { cifrasExactitud } from './cifras.js';
import {
  alMoverDeslizador, candidatos, muestraDeslizadores, valoresActuales,
} from './deslizadores.js';
import { escribeDireccion, guardaDireccion, leeDireccion } from './direccion.js';
import {
  $, INICIAL, campoDesde, campoExtra, campoHasta, campoLogy, campoPuntos, campoYmax, campoYmin,
  estado, lienzo,
} from './estado.js';
import { anadeFila, filaInicial, quitaFila } from './filas.js';
import { conectaGestos } from './gestos.js';
import { actualizaGrafica } from './lamina.js';
import {
  enLamina, escondeLectura, muestraPunto, xEnLamina, yEnLamina,
} from './lectura.js';
import { fijaValores, revisa, usaModulo } from './modulo.js';
import { muestraRevision, muestraValores } from './revision.js';
import { conectaSonido } from './sonido.js';
import { conectaTema } from './tema.js';
import { acerca, desplaza, mueve } from './vista.js';

// The sliders' names: those of every row's text, in order; the row being
// typed in (`tecleada`) leaves out the start of a routine's name at its end.
function variablesDe(tecleada) {
  const nombres = [];
  for (const f of estado.funciones) {
    for (const n of candidatos(f.campo.value, f === tecleada)) if (!nombres.includes(n)) nombres.push(n);
  }
  return nombres;
}

// Once the text typed rests, the names at its end count too.
const ESPERA_NOMBRES = 400;
let esperaNombres = 0;

// Row f's text checked with the sliders as they stand.
function revisaFila(f) {
  f.r = revisa(f.ranura, f.campo.value, campoExtra.checked ? 1 : 0, estado.variables);
  f.sano = f.r.sano;
}

// The names of the sliders brought up to the texts: when they change,
// every row is checked again with them.
function actualizaVariables(tecleada = null) {
  const nuevas = variablesDe(tecleada);
  if (nuevas.join(',') === estado.variables.join(',')) return false;
  estado.variables = nuevas;
  muestraDeslizadores(nuevas);
  return true;
}

function cargaDireccion() {
  leeDireccion();
  for (const f of estado.funciones) conectaFila(f);
  estado.activa = estado.funciones[0];
  estado.variables = [];
  revisaTodo();
}

// Every row checked again (the switch of extra names, the sliders' names).
function revisaTodo() {
  actualizaVariables();
  for (const f of estado.funciones) revisaFila(f);
  fijaValores(valoresActuales());
  for (const f of estado.funciones) muestraRevision(f);
  muestraValores();
  actualizaGrafica();
  guardaDireccion();
}

// A keystroke in row f: check, values, plot, address.
function alEscribir(f) {
  estado.activa = f;
  clearTimeout(esperaNombres);
  esperaNombres = setTimeout(() => {
    if (variablesDe(null).join(',') !== estado.variables.join(',')) revisaTodo();
  }, ESPERA_NOMBRES);
  if (actualizaVariables(f)) {
    revisaTodo();
    return;
  }
  revisaFila(f);
  fijaValores(valoresActuales());
  muestraRevision(f);
  muestraValores();
  actualizaGrafica();
  guardaDireccion();
}

// A row's events: typing, its switch, its button, and its keys.
function conectaFila(f) {
  if (f.conectada) return;
  f.conectada = true;
  f.campo.addEventListener('input', () => alEscribir(f));
  f.campo.addEventListener('focus', () => {
    if (estado.activa !== f) {
      estado.activa = f;
      muestraRevision(f);
    }
  });
  f.campo.addEventListener('scroll', () => { f.marcas.scrollLeft = f.campo.scrollLeft; });
  f.visible.addEventListener('change', () => {
    actualizaGrafica();
    guardaDireccion();
  });
  f.quita.addEventListener('click', () => quita(f));
  f.campo.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    if (e.key === 'Enter' && e.shiftKey) {
      e.preventDefault();
      anade(f);
    } else if (e.key === 'Backspace' && f.campo.value === '' && estado.funciones.length > 1) {
      e.preventDefault();
      const i = estado.funciones.indexOf(f);
      quita(f);
      estado.funciones[Math.max(0, i - 1)].campo.focus();
    } else if (e.key === 'Enter') {
      // Enter moves on: to the next row, from the last to the window.
      e.preventDefault();
      const i = estado.funciones.indexOf(f);
      (i + 1 < estado.funciones.length ? estado.funciones[i + 1].campo : campoDesde).focus();
    }
  });
}

function anade(despues) {
  const f = anadeFila('', despues);
  if (!f) return;
  conectaFila(f);
  revisaFila(f);
  muestraRevision(f);
  muestraValores();
  f.campo.focus();
  guardaDireccion();
}

function quita(f) {
  const foco = f.fila.contains(document.activeElement);
  if (!quitaFila(f)) return;
  revisaTodo();
  if (foco) estado.activa.campo.focus();
}

function conecta() {
  $('add-function').addEventListener('click', () => anade(null));
  for (const campo of [campoDesde, campoHasta, campoYmin, campoYmax]) {
    campo.addEventListener('input', () => {
      actualizaGrafica();
      guardaDireccion();
    });
  }
  for (const casilla of [campoLogy, campoPuntos]) {
    casilla.addEventListener('change', () => {
      actualizaGrafica();
      guardaDireccion();
    });
  }
  campoExtra.addEventListener('change', revisaTodo);
  $('entrada').addEventListener('submit', (e) => e.preventDefault());

  // The sliders: the plot follows each step; the points of interest, once
  // they rest (notables.js waits for the plot to be still).
  alMoverDeslizador(() => {
    fijaValores(valoresActuales());
    muestraValores();
    actualizaGrafica();
  }, guardaDireccion);

  // Enter moves on, field after field, to the plot.
  const orden = [campoDesde, campoHasta, campoYmin, campoYmax, lienzo];
  for (let i = 0; i + 1 < orden.length; ++i) {
    orden[i].addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && !e.isComposing) {
        e.preventDefault();
        orden[i + 1].focus();
      }
    });
  }

  window.addEventListener('hashchange', () => {
    if (location.hash !== escribeDireccion()) cargaDireccion();
  });

  $('acerca').addEventListener('click', () => estado.vigente && acerca(0.5));
  $('aleja').addEventListener('click', () => estado.vigente && acerca(2));
  $('restablece').addEventListener('click', () => {
    campoDesde.value = INICIAL.desde;
    campoHasta.value = INICIAL.hasta;
    campoYmin.value = '';
    campoYmax.value = '';
    actualizaGrafica();
    guardaDireccion();
  });
  $('guardar').addEventListener('click', () => {
    if (!estado.svg || !estado.vigente) return;
    const enlace = document.createElement('a');
    enlace.href = URL.createObjectURL(new Blob([estado.svg], { type: 'image/svg+xml' }));
    enlace.download = 'f.svg';
    document.body.append(enlace);
    enlace.click();
    enlace.remove();
    setTimeout(() => URL.revokeObjectURL(enlace.href), 1000);
  });

  conectaGestos(lienzo, {
    estado, enLamina, xEnLamina, yEnLamina, acerca, mueve, desplaza, muestraPunto, escondeLectura,
  });
  conectaSonido();

  // A new width: the picture is drawn again at it.
  let anchoVisto = lienzo.clientWidth;
  new ResizeObserver(() => {
    if (lienzo.clientWidth !== anchoVisto) {
      anchoVisto = lienzo.clientWidth;
      actualizaGrafica();
    }
  }).observe(lienzo);
}

// The exactness figures, as the measurement last made them.
for (const hueco of document.querySelectorAll('[data-cifra]')) {
  hueco.textContent = String(cifrasExactitud[hueco.dataset.cifra]);
}

conectaTema();
filaInicial();

// Once loaded, the page works with no network: a service worker keeps its
// files (not from the disk, where there is none).
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

cargaFuncion().then((m) => {
  usaModulo(m);
  conecta();
  cargaDireccion();
  document.body.dataset.ready = '1';
}, (error) => {
  $('summary').textContent = `The module did not load: ${error}`;
});
