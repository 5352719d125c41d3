// The sliders: one for each name in the texts that is neither the
// language's, an extra name, nor a constant, each with its value, min,
// max and step, and a play button that sweeps it from min to max and
// back. A slider moves the plot at once; the points of interest follow
// once it rests.

import { $, estado } from './estado.js';
import { leeNumero } from './texto.js';

const caja = $('sliders');

// Names never made sliders: the extra names (with the switch off they are
// a fault whose hint names the switch) and the language's routines with
// something after them ("sinx" is sin x mistyped).
const EXTRAS = new Set(['asin', 'acos', 'atan', 'asinh', 'acosh', 'atanh', 'cbrt', 'floor', 'ceil',
  'round', 'trunc', 'erf', 'erfc', 'log2', 'exp2', 'expm1', 'log1p', 'min', 'max', 'atan2', 'hypot',
  'fmod', 'where', 'pi', 'e']);
const RUTINAS = /^(sqrt|abs|log|log10|exp|sinh|cosh|tanh|sin|cos|tan)/i;
const NOMBRES_RUTINAS = ['sqrt', 'abs', 'log', 'log10', 'exp', 'sinh', 'cosh', 'tanh', 'sin', 'cos', 'tan',
  ...EXTRAS];

// The names of `texto` that may be sliders: not called as routines, nor,
// while typing, at the end of the text, the start of a routine's name ("s"
// on the way to "sin" makes no slider that would go at the next key; once
// the text rests, it does).
export function candidatos(texto, tecleando = false) {
  const vistos = [];
  const limpio = texto.split('\0')[0];
  for (const m of limpio.matchAll(/[A-Za-z][A-Za-z0-9_]*/g)) {
    const nombre = m[0];
    if (nombre === 'x' || vistos.includes(nombre) || EXTRAS.has(nombre) || RUTINAS.test(nombre)) continue;
    const resto = limpio.slice(m.index + nombre.length);
    if (/^\s*\(/.test(resto)) continue;
    if (tecleando && resto === '' && NOMBRES_RUTINAS.some((r) => r.length > nombre.length && r.startsWith(nombre.toLowerCase()))) continue;
    vistos.push(nombre);
  }
  return vistos;
}

export const AJUSTE_INICIAL = { valor: 1, min: -5, max: 5, paso: 0.1 };

function ajuste(nombre) {
  if (!estado.deslizadores.has(nombre)) estado.deslizadores.set(nombre, { ...AJUSTE_INICIAL });
  return estado.deslizadores.get(nombre);
}

// The sliders' values in the order of the variables.
export function valoresActuales() {
  return estado.variables.map((n) => ajuste(n).valor);
}

let alMover = () => {};
let alReposar = () => {};
const ESPERA_REPOSO = 150;
let esperaReposo = 0;

function movido() {
  alMover();
  clearTimeout(esperaReposo);
  esperaReposo = setTimeout(alReposar, ESPERA_REPOSO);
}

// A field of a slider's setting: a number as the window's fields read them.
function campoNumero(nombre, clave, rotulo, alCambiar) {
  const etiqueta = document.createElement('label');
  etiqueta.className = 'ajuste';
  const texto = document.createElement('span');
  texto.textContent = rotulo;
  const campo = document.createElement('input');
  campo.type = 'text';
  campo.inputMode = 'decimal';
  campo.spellcheck = false;
  campo.dataset.setting = clave;
  campo.value = String(ajuste(nombre)[clave]);
  campo.addEventListener('input', () => {
    const v = leeNumero(campo.value);
    const ok = Number.isFinite(v) && (clave !== 'paso' || v > 0);
    campo.setAttribute('aria-invalid', ok ? 'false' : 'true');
    if (ok) alCambiar(v);
  });
  etiqueta.append(texto, campo);
  return etiqueta;
}

// Sweeps the slider from its value to max, then from min, and on.
const sonando = new Map(); // name -> animation frame
function barre(nombre, boton) {
  if (sonando.has(nombre)) {
    cancelAnimationFrame(sonando.get(nombre));
    sonando.delete(nombre);
    boton.setAttribute('aria-pressed', 'false');
    boton.textContent = '▶';
    return;
  }
  boton.setAttribute('aria-pressed', 'true');
  boton.textContent = '⏸';
  let antes = performance.now();
  const paso = (ahora) => {
    const a = ajuste(nombre);
    // A sweep of the range in four seconds.
    let v = a.valor + ((a.max - a.min) * (ahora - antes)) / 4000;
    antes = ahora;
    if (!(v <= a.max)) v = a.min;
    fija(nombre, v);
    sonando.set(nombre, requestAnimationFrame(paso));
  };
  sonando.set(nombre, requestAnimationFrame(paso));
}

// Sets a slider's value and shows it.
export function fija(nombre, v) {
  const a = ajuste(nombre);
  a.valor = v;
  const fila = caja.querySelector(`.slider[data-name="${nombre}"]`);
  if (fila) {
    fila.querySelector('input[type=range]').value = String(v);
    fila.querySelector('output').textContent = `${nombre} = ${Number(v.toPrecision(6))}`;
  }
  movido();
}

function filaDeslizador(nombre) {
  const a = ajuste(nombre);
  const fila = document.createElement('div');
  fila.className = 'slider';
  fila.dataset.name = nombre;
  const rango = document.createElement('input');
  rango.type = 'range';
  rango.dataset.name = nombre;
  rango.setAttribute('aria-label', nombre);
  const salida = document.createElement('output');
  const pon = () => {
    rango.min = String(a.min);
    rango.max = String(a.max);
    rango.step = String(a.paso);
    rango.value = String(a.valor);
    salida.textContent = `${nombre} = ${Number(a.valor.toPrecision(6))}`;
  };
  pon();
  rango.addEventListener('input', () => fija(nombre, Number(rango.value)));
  const reajusta = (clave) => (v) => {
    a[clave] = v;
    if (a.min < a.max) {
      a.valor = Math.min(a.max, Math.max(a.min, a.valor));
      pon();
      movido();
    }
  };
  const juega = document.createElement('button');
  juega.type = 'button';
  juega.className = 'juega';
  juega.textContent = '▶';
  juega.setAttribute('aria-label', `Play ${nombre}`);
  juega.setAttribute('aria-pressed', 'false');
  juega.addEventListener('click', () => barre(nombre, juega));
  const ajustes = document.createElement('div');
  ajustes.className = 'ajustes';
  ajustes.append(campoNumero(nombre, 'min', 'min', reajusta('min')),
    campoNumero(nombre, 'max', 'max', reajusta('max')),
    campoNumero(nombre, 'paso', 'step', reajusta('paso')));
  fila.append(salida, rango, juega, ajustes);
  return fila;
}

// The sliders for `nombres`, those already there kept as they are.
export function muestraDeslizadores(nombres) {
  for (const fila of [...caja.children]) {
    if (!nombres.includes(fila.dataset.name)) {
      if (sonando.has(fila.dataset.name)) barre(fila.dataset.name, fila.querySelector('.juega'));
      fila.remove();
    }
  }
  let antes = null;
  for (const nombre of nombres) {
    let fila = caja.querySelector(`.slider[data-name="${nombre}"]`);
    if (!fila) {
      fila = filaDeslizador(nombre);
      caja.insertBefore(fila, antes ? antes.nextSibling : caja.firstChild);
    }
    antes = fila;
  }
}

export function alMoverDeslizador(mover, reposar) {
  alMover = mover;
  alReposar = reposar;
}
