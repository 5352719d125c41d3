// The theme switch: light, dark, or the system's, kept in the browser's
// local storage and set on the page's root before anything is drawn.

import { $ } from './estado.js';

const CLAVE = 'funcion-tema';

function lee() {
  try {
    return localStorage.getItem(CLAVE) || 'system';
  } catch (e) {
    return 'system';
  }
}

function aplica(tema) {
  if (tema === 'light' || tema === 'dark') document.documentElement.dataset.theme = tema;
  else delete document.documentElement.dataset.theme;
}

export function conectaTema() {
  const campo = $('theme');
  const tema = lee();
  campo.value = ['light', 'dark'].includes(tema) ? tema : 'system';
  aplica(campo.value);
  campo.addEventListener('change', () => {
    aplica(campo.value);
    try {
      localStorage.setItem(CLAVE, campo.value);
    } catch (e) {
      // No storage (a private window): the switch holds for this visit.
    }
  });
}
