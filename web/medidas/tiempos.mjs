// The time from a keystroke to the finished plot, in headless Chromium:
// with one function, then (on a page with several) with three functions and
// two sliders, a keystroke in the third and a step of a slider.
// for each expression, the text set in #expr and its input event
// dispatched, which checks, reports, samples and draws, then a layout of
// the page forced; performance.now() around it all. Then the search for
// the points of interest, which the page makes once the text has been
// still for a moment, apart: the page's own measure of it. Also the page's
// transfer size: the bytes of every response it loads.
//
//   node web/medidas/tiempos.mjs [REPETITIONS]
//
// The page comes from FUNCION_PAGINA (default build-web/pagina).
import zlib from 'node:zlib';

import { abreNavegador, abrePagina, sirve } from '../pruebas/navegador.mjs';

const repeticiones = Number(process.argv[2] || 30);
const expresiones = [
  ['x^2+3*sin(x)', -10, 10],
  ['x^2+3*x-1', -10, 10],
  ['(x^3-2*x^2+sqrt(abs(x-1)))/(1+exp(-x/2))-log(x+3)*(-x)+sin(2*x+1)*cos(x)/(cosh(x/3)+2)', -10, 10],
  ['tan(x)', -10, 10],
  ['sin(1/x)', -1, 1],
  ['1/x', -10, 10],
  ['sqrt(4-x*x)', -3, 3],
  ['log(x)', -1, 10],
  ['abs(x)/x', -2, 2],
  ['x*sin(1/x)', -0.5, 0.5],
  ['exp(x)', -10, 10],
  ['tan(x)^2-1/cos(x)^2', -10, 10],
  ['2x', -10, 10],
];

const servidor = await sirve();
const navegador = await abreNavegador({ trabajadores: false });
const respuestas = new Map();
navegador.contexto.on('response', async (r) => {
  try {
    respuestas.set(r.url(), await r.body());
  } catch {
    // a response without a body
  }
});
const pagina = await abrePagina(navegador.contexto, `${servidor.origen}/index.html`);

const mediana = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const filas = [];
for (const [texto, desde, hasta] of expresiones) {
  const ms = await pagina.evaluate(({ texto, desde, hasta, repeticiones }) => {
    document.getElementById('from').value = String(desde);
    document.getElementById('to').value = String(hasta);
    const campo = document.getElementById('expr');
    const tiempos = [];
    for (let i = 0; i < repeticiones + 2; ++i) {
      // Another text first, so that each run starts from a change.
      campo.value = 'x';
      campo.dispatchEvent(new Event('input', { bubbles: true }));
      const t0 = performance.now();
      campo.value = texto;
      campo.dispatchEvent(new Event('input', { bubbles: true }));
      void document.body.offsetHeight;
      tiempos.push(performance.now() - t0);
    }
    return tiempos.slice(2);
  }, { texto, desde, hasta, repeticiones });
  const piezas = await pagina.locator('#plot .piece').count();
  const busquedas = [];
  for (let i = 0; i < 5; ++i) {
    // Another text each time, the same function: a search of its own.
    const sano = await pagina.evaluate(({ texto, i }) => {
      performance.clearMeasures('funcion:notables');
      const campo = document.getElementById('expr');
      campo.value = i % 2 ? texto : `${texto}+0`;
      campo.dispatchEvent(new Event('input', { bubbles: true }));
      return !document.getElementById('plot').classList.contains('atenuado');
    }, { texto, i });
    if (!sano) break;
    await pagina.waitForFunction(() => performance.getEntriesByName('funcion:notables').length > 0);
    busquedas.push(await pagina.evaluate(() => performance.getEntriesByName('funcion:notables')[0].duration));
  }
  const notables = await pagina.locator('#notables li').count();
  filas.push({ texto, desde, hasta, mediana: mediana(ms), max: Math.max(...ms), piezas, puntos: busquedas.length ? mediana(busquedas) : null, notables });
}

console.log(`| expression | interval | median ms | slowest ms | paths | points of interest ms | points |`);
console.log(`|---|---|---|---|---|---|---|`);
for (const f of filas) {
  console.log(`| \`${f.texto}\` | [${f.desde}, ${f.hasta}] | ${f.mediana.toFixed(2)} | ${f.max.toFixed(2)} | ${f.piezas} | ${f.puntos === null ? '–' : f.puntos.toFixed(1)} | ${f.notables} |`);
}
const medianas = filas.map((f) => f.mediana);
console.log(`median of the medians: ${mediana(medianas).toFixed(2)} ms; slowest median: ${Math.max(...medianas).toFixed(2)} ms; slowest run: ${Math.max(...filas.map((f) => f.max)).toFixed(2)} ms`);

// Three functions and two sliders: a keystroke in h, and a step of the
// slider b, each to the finished plot of all three.
if (await pagina.locator('#add-function').count()) {
  await pagina.goto(`${servidor.origen}/index.html#f=a*sin(b*x)&g=x^2/4-b&h=cos(x)*a&from=-10&to=10`);
  await pagina.waitForSelector('body[data-ready="1"]');
  const varias = await pagina.evaluate((repeticiones) => {
    const campo = document.querySelector('.function[data-name="h"] input.expr');
    const teclas = [];
    for (let i = 0; i < repeticiones + 2; ++i) {
      const t0 = performance.now();
      campo.value = i % 2 ? 'cos(x)*a' : 'cos(x)*a+1';
      campo.dispatchEvent(new Event('input', { bubbles: true }));
      void document.body.offsetHeight;
      teclas.push(performance.now() - t0);
    }
    const rango = document.querySelector('input[type=range][data-name="b"]');
    const pasos = [];
    for (let i = 0; i < repeticiones + 2; ++i) {
      const t0 = performance.now();
      rango.value = String(1 + (i % 20) * 0.1);
      rango.dispatchEvent(new Event('input', { bubbles: true }));
      void document.body.offsetHeight;
      pasos.push(performance.now() - t0);
    }
    return { teclas: teclas.slice(2), pasos: pasos.slice(2) };
  }, repeticiones);
  console.log(`3 functions, 2 sliders: keystroke median ${mediana(varias.teclas).toFixed(2)} ms, slowest ${Math.max(...varias.teclas).toFixed(2)} ms; ` +
    `slider step median ${mediana(varias.pasos).toFixed(2)} ms, slowest ${Math.max(...varias.pasos).toFixed(2)} ms`);
}

let total = 0;
let comprimido = 0;
for (const [url, cuerpo] of respuestas) {
  total += cuerpo.length;
  comprimido += zlib.gzipSync(cuerpo, { level: 9 }).length;
  console.log(`${url.replace(servidor.origen, '')}: ${cuerpo.length} bytes`);
}
console.log(`transfer: ${total} bytes (${(total / 1024).toFixed(1)} KiB) in ${respuestas.size} responses; gzip -9: ${comprimido} bytes`);
console.log(`browser: ${navegador.contexto.browser()?.version() ?? 'Chromium'}`);
await navegador.cierra();
await servidor.cierra();
