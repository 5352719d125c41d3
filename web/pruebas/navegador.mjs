// What the browser tests and the measurements share: Debian's Chromium
// started headless with a fresh profile, the built page served from
// 127.0.0.1, every request the page makes recorded, and the native consola
// run on a text (grafica beside it draws the pictures to compare with).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

// The built page and the native consola; the environment may name others.
export const carpetaPagina = path.resolve(process.env.FUNCION_PAGINA || path.join(raiz, 'build-web', 'pagina'));
export const consola = path.resolve(process.env.FUNCION_CONSOLA || path.join(raiz, 'build', 'consola'));
// grafica beside that consola.
export const grafica = path.resolve(process.env.FUNCION_GRAFICA || path.join(path.dirname(consola), 'grafica'));
export const navegador = process.env.FUNCION_CHROMIUM || '/usr/bin/chromium';
// Where the screenshots go.
export const carpetaCapturas = path.resolve(process.env.FUNCION_CAPTURAS || path.join(carpetaPagina, '..', 'capturas'));

const tipos = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};

// Serves the page's folder on 127.0.0.1 at a free port.
export async function sirve() {
  const servidor = http.createServer((peticion, respuesta) => {
    const ruta = decodeURIComponent(new URL(peticion.url, 'http://127.0.0.1').pathname);
    const fichero = path.join(carpetaPagina, ruta === '/' ? 'index.html' : ruta);
    if (!fichero.startsWith(carpetaPagina) || !fs.existsSync(fichero) || fs.statSync(fichero).isDirectory()) {
      respuesta.writeHead(404).end();
      return;
    }
    respuesta.writeHead(200, { 'content-type': tipos[path.extname(fichero)] || 'application/octet-stream' });
    fs.createReadStream(fichero).pipe(respuesta);
  });
  await new Promise((listo) => servidor.listen(0, '127.0.0.1', listo));
  const origen = `http://127.0.0.1:${servidor.address().port}`;
  return { origen, cierra: () => new Promise((listo) => servidor.close(listo)) };
}

// Chromium headless with the flags this machine needs and a profile of its
// own; `trabajadores` false blocks the page's service worker (a measurement
// of the bytes the page loads wants every file from the server).
export async function abreNavegador({ trabajadores = true } = {}) {
  const perfil = fs.mkdtempSync(path.join(os.tmpdir(), 'funcion-chromium-'));
  const contexto = await chromium.launchPersistentContext(perfil, {
    executablePath: navegador,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1280, height: 900 },
    acceptDownloads: true,
    serviceWorkers: trabajadores ? 'allow' : 'block',
  });
  const peticiones = [];
  contexto.on('request', (r) => peticiones.push(r.url()));
  return {
    contexto,
    peticiones,
    cierra: async () => {
      await contexto.close();
      fs.rmSync(perfil, { recursive: true, force: true });
    },
  };
}

// A page at `direccion`, once the module has loaded; errors on it fail the test.
export async function abrePagina(contexto, direccion, vista) {
  const pagina = await contexto.newPage();
  const errores = [];
  pagina.on('pageerror', (e) => errores.push(e.message));
  pagina.on('console', (m) => {
    if (m.type() === 'error') errores.push(m.text());
  });
  if (vista) await pagina.setViewportSize(vista);
  await pagina.goto(direccion);
  await pagina.waitForSelector('body[data-ready="1"]', { timeout: 20000 });
  pagina.errores = errores;
  return pagina;
}

// Sets the expression as if typed in one go (an input event), and returns
// what #report holds then.
export async function escribe(pagina, texto) {
  await pagina.evaluate((t) => {
    const e = document.getElementById('expr');
    e.value = t;
    e.dispatchEvent(new Event('input', { bubbles: true }));
  }, texto);
  return pagina.evaluate(() => document.getElementById('report').textContent);
}

// consola's standard output for `entrada`, after its prompt line.
export function salidaConsola(entrada) {
  const r = spawnSync(consola, [], { input: Buffer.from(entrada, 'utf8'), maxBuffer: 1 << 24 });
  if (r.error) throw r.error;
  const salida = r.stdout.toString('utf8');
  const prompt = 'Introduce f(x): \n';
  if (!salida.startsWith(prompt)) throw new Error(`consola printed no prompt line for ${JSON.stringify(entrada)}`);
  return salida.slice(prompt.length);
}

// The pieces of the plot: each path's points in the picture's units, and
// the plot area from the clip rectangle of grafica's SVG.
export async function piezas(pagina) {
  return pagina.evaluate(() => {
    const svg = document.querySelector('#plot svg');
    const r = svg.querySelector('clipPath rect');
    const area = ['x', 'y', 'width', 'height'].map((a) => Number(r.getAttribute(a)));
    const trozos = [...svg.querySelectorAll('.piece')].map((p) => {
      const puntos = [...p.getAttribute('d').matchAll(/[ML]\s*(-?[\d.]+)[\s,]+(-?[\d.]+)/g)]
        .map((m) => [Number(m[1]), Number(m[2])]);
      return { etiqueta: p.tagName, puntos };
    });
    return { viewBox: svg.getAttribute('viewBox'), area, trozos };
  });
}
