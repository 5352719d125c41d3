// The page: reads the inputs and the address, hands the text to the module
// (check, consola's report and hints, values) and the interval to grafica's
// sampler, points of interest and SVG writer, and shows what they give.
// Nothing here evaluates f: the zoom, the pan and the readout (gestos.js)
// only move the window and read the sampled points. While the text has
// faults the last sound plot stays, dimmed, so that nothing moves as one
// types. Its parts are modules: the elements and the state (estado.js),
// the module's calls (modulo.js), the text's report (revision.js), the
// window of the fields (intervalo.js), the plot (lamina.js), its readout
// (lectura.js), its points of interest (notables.js), the moves of the
// view (vista.js) and its gestures (gestos.js), the address
// (direccion.js), the text and numbers as people type them (texto.js).
// This one ties them to the page's events and loads the module.

import { cifrasExactitud } from './cifras.js';
import { escribeDireccion, guardaDireccion, leeDireccion } from './direccion.js';
import {
  $, INICIAL, campoDesde, campoExtra, campoHasta, campoLogy, campoPuntos, campoYmax, campoYmin,
  entrada, estado, lienzo,
} from './estado.js';
import { conectaGestos } from './gestos.js';
import { actualizaGrafica } from './lamina.js';
import {
  enLamina, escondeLectura, muestraPunto, xEnLamina, yEnLamina,
} from './lectura.js';
import { revisa, usaModulo } from './modulo.js';
import { muestraRevision } from './revision.js';
import { acerca, desplaza, mueve } from './vista.js';

function cargaDireccion() {
  leeDireccion();
  actualizaTodo();
}

// A keystroke in the expression: check, values, plot, address.
function actualizaTodo() {
  const texto = entrada.value;
  const r = revisa(texto, campoExtra.checked ? 1 : 0);
  estado.sano = r.sano;
  muestraRevision(texto, r);
  actualizaGrafica();
  guardaDireccion();
}

function conecta() {
  entrada.addEventListener('input', actualizaTodo);
  entrada.addEventListener('scroll', () => { $('marcas').scrollLeft = entrada.scrollLeft; });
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
  campoExtra.addEventListener('change', actualizaTodo);
  $('entrada').addEventListener('submit', (e) => e.preventDefault());

  // Enter moves on, field after field, to the plot.
  const orden = [entrada, campoDesde, campoHasta, campoYmin, campoYmax, lienzo];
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

cargaFuncion().then((m) => {
  usaModulo(m);
  conecta();
  cargaDireccion();
  document.body.dataset.ready = '1';
}, (error) => {
  $('summary').textContent = `The module did not load: ${error}`;
});
