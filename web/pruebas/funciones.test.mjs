// The page with several functions and sliders, in Debian's Chromium: the
// rows and their hooks, one window over all, the sliders by keyboard and in
// the address, the proven crossings and poles, the description and the
// audio trace against grafica --points --data, the theme switch, the page
// offline, axe-core's audit, and the fixes of the points' list, the phone's
// width, the NUL byte and the address's ASCII.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  abreNavegador, abrePagina, carpetaCapturas, carpetaPagina, grafica, sirve,
} from './navegador.mjs';

const require = createRequire(import.meta.url);
const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let servidor;
let navegador;

before(async () => {
  servidor = await sirve();
  navegador = await abreNavegador();
  fs.mkdirSync(carpetaCapturas, { recursive: true });
});

after(async () => {
  await navegador.cierra();
  await servidor.cierra();
});

const abre = (hash = '', vista) => abrePagina(navegador.contexto, `${servidor.origen}/index.html${hash}`, vista);

// The points of interest once found: kind, function and text of each.
async function puntos(pagina) {
  await pagina.waitForFunction(() => document.getElementById('cuenta-notables').textContent !== '' &&
    !document.getElementById('notables').hasAttribute('aria-busy'));
  return pagina.evaluate(() => [...document.querySelectorAll('#notables li')]
    .map((li) => [li.dataset.kind, li.dataset.function, li.textContent]));
}

// grafica's points of interest of `texto` on [desde, hasta]: [kind, x].
function nativos(texto, desde, hasta) {
  const r = spawnSync(grafica, ['--points', '--data', '--from', String(desde), '--to', String(hasta), texto],
    { encoding: 'utf8' });
  return r.stdout.split('\n').filter((l) => /^# (root|max|min) /.test(l))
    .map((l) => { const [, clase, x] = l.split(' '); return [clase, Number(x)]; });
}

describe('several functions', () => {
  test('rows f, g, h by button and keys, each coloured, shown or hidden, with its faults, in one window and the address', async () => {
    const pagina = await abre('#f=x&from=-1&to=1');
    await pagina.click('#add-function');
    await pagina.keyboard.type('10*x');
    await pagina.keyboard.press('Shift+Enter');
    await pagina.keyboard.type('2x');
    const filas = await pagina.evaluate(() => [...document.querySelectorAll('#functions .function')].map((f) => ({
      nombre: f.dataset.name, texto: f.querySelector('input.expr').value, id: f.querySelector('input.expr').id,
      marcas: [...f.querySelectorAll('.marcas .falta')].map((m) => m.textContent),
      resumen: f.querySelector('.resumen-fila').textContent,
      color: getComputedStyle(f.querySelector('.muestra')).backgroundColor,
    })));
    assert.deepEqual(filas.map((f) => [f.nombre, f.texto]), [['f', 'x'], ['g', '10*x'], ['h', '2x']]);
    assert.equal(filas[0].id, 'expr');
    assert.deepEqual(filas[2].marcas, ['x']);
    assert.equal(filas[2].resumen, '1 fault: missing operator at character 2');
    assert.equal(new Set(filas.map((f) => f.color)).size, 3);
    // h has faults: the plot stays dimmed while it is typed; repaired, all
    // three in one window, which holds g's ±10.
    assert.equal(await pagina.locator('#plot.atenuado').count(), 1);
    await pagina.keyboard.press('ArrowLeft');
    await pagina.keyboard.type('*');
    assert.equal(await pagina.locator('#plot.atenuado').count(), 0);
    const y = await pagina.evaluate(() => [...document.querySelectorAll('#plot svg g[fill="#303030"] text')]
      .map((t) => Number(t.textContent.replace('−', '-'))).filter(Number.isFinite));
    assert.ok(Math.max(...y) >= 10 && Math.min(...y) <= -10, `y labels ${y}`);
    assert.equal(await pagina.locator('#plot svg .legend line').count(), 3);
    assert.deepEqual(await pagina.evaluate(() => [...document.querySelectorAll('#values thead th')].map((t) => t.textContent)),
      ['x', 'f(x)', 'g(x)', 'h(x)']);
    assert.deepEqual(await pagina.evaluate(() => [...document.querySelectorAll('#values tbody tr:nth-child(2) td')]
      .map((t) => t.textContent)), ['1', '1', '10', '2']);
    // Hidden, g leaves the plot; the address keeps the rows and the switch.
    await pagina.uncheck('.function[data-name="g"] input.visible');
    assert.equal(await pagina.locator('#plot svg .legend line').count(), 2);
    const direccion = await pagina.evaluate(() => location.hash);
    assert.match(direccion, /^#f=x&g=10\*x&h=2\*x&hide=g&from=-1&to=1$/);
    const otra = await abre(direccion);
    assert.deepEqual(await otra.evaluate(() => [...document.querySelectorAll('.function')].map((f) =>
      [f.dataset.name, f.querySelector('input.expr').value, f.querySelector('input.visible').checked])),
    [['f', 'x', true], ['g', '10*x', false], ['h', '2*x', true]]);
    await otra.close();
    // Backspace in an empty row removes it, and the focus goes up.
    await pagina.fill('.function[data-name="h"] input.expr', '');
    await pagina.focus('.function[data-name="h"] input.expr');
    await pagina.keyboard.press('Backspace');
    assert.equal(await pagina.locator('.function').count(), 2);
    assert.equal(await pagina.evaluate(() => document.activeElement.closest('.function').dataset.name), 'g');
    // No more than eight.
    for (let i = 0; i < 7; ++i) await pagina.click('#add-function').catch(() => {});
    assert.equal(await pagina.locator('.function').count(), 8);
    assert.equal(await pagina.isDisabled('#add-function'), true);
    assert.deepEqual(pagina.errores, []);
    await pagina.close();
  });

  test('crossings are the proven roots of f − g, marked and listed, as grafica finds the roots of the difference', async () => {
    const pagina = await abre('#f=x^2&g=2-x&from=-3&to=3');
    const lista = await puntos(pagina);
    const cruces = lista.filter(([clase]) => clase === 'cross');
    assert.deepEqual(cruces.map(([, f, texto]) => [f, texto]), [['f', 'f and g cross at x = -2, y = 4'],
      ['f', 'f and g cross at x = 1, y = 1']]);
    const raices = nativos('x^2-(2-x)', -3, 3).filter(([c]) => c === 'root').map(([, x]) => x);
    assert.deepEqual(raices, [-2, 1]);
    assert.equal(await pagina.locator('#plot svg path.cross').count(), 2);
    assert.deepEqual(lista.filter(([, f]) => f === 'g').map(([c]) => c), ['root']);
    await pagina.close();
  });
});

describe('several functions drawn', () => {
  // Each slot's colour in the page's pictures, and grafica's in its place.
  const colores = [['#b3261e', '#d9730d'], ['#1b7a3a', '#2e8b57']];

  test('every function\'s holes and lone points in its colour, and the SVG saved is grafica\'s of them all', async () => {
    const textos = ['x/2', '(x^2-1)/(x-1)', 'sqrt(x)+sqrt(-x)'];
    const [f, g, h] = textos.map(encodeURIComponent);
    const pagina = await abre(`#f=${f}&g=${g}&h=${h}&from=-2&to=2&points=0`);
    // g's hole: an open circle in g's colour; h's lone point: a dot in h's.
    const vistos = await pagina.evaluate(() => {
      const color = (n) => getComputedStyle(document.querySelector(`.function[data-name="${n}"] .muestra`)).backgroundColor;
      const circulos = [...document.querySelectorAll('#plot svg circle')].map((c) => ({
        borde: getComputedStyle(c).stroke, relleno: getComputedStyle(c).fill,
      }));
      return { g: color('g'), h: color('h'), circulos };
    });
    assert.equal(vistos.circulos.length, 2, JSON.stringify(vistos));
    assert.ok(vistos.circulos.some((c) => c.borde === vistos.g && c.relleno !== vistos.g), JSON.stringify(vistos));
    assert.ok(vistos.circulos.some((c) => c.relleno === vistos.h), JSON.stringify(vistos));
    // Saved: grafica's picture of the three, with its legend, but for the
    // rows' colours.
    const [ancho, alto] = (await pagina.getAttribute('#plot svg', 'viewBox')).split(' ').slice(2);
    const [descarga] = await Promise.all([pagina.waitForEvent('download'), pagina.click('#guardar')]);
    let guardada = fs.readFileSync(await descarga.path(), 'utf8').replaceAll(' class="piece"', '');
    for (const [suyo, de_grafica] of colores) guardada = guardada.replaceAll(suyo, de_grafica);
    const delPrograma = spawnSync(grafica, ['--from', '-2', '--to', '2', '--size', `${ancho}x${alto}`, ...textos],
      { encoding: 'utf8' }).stdout;
    assert.match(guardada, /g\(x\)=\(x\^2-1\)\/\(x-1\)/);
    assert.equal(guardada, delPrograma);
    assert.deepEqual(pagina.errores, []);
    await pagina.close();
  });

  test('hidden, a function leaves the legend, and the others keep their names and colours', async () => {
    const pagina = await abre('#f=x&g=x^2&h=x^3&hide=g&from=-1&to=1&points=0');
    const leyenda = await pagina.evaluate(() => [...document.querySelectorAll('#plot svg .legend line')]
      .map((l) => getComputedStyle(l).stroke));
    const filas = await pagina.evaluate(() => ['f', 'h'].map((n) =>
      getComputedStyle(document.querySelector(`.function[data-name="${n}"] .muestra`)).backgroundColor));
    assert.deepEqual(leyenda, filas);
    assert.match(await pagina.evaluate(() => document.querySelector('#plot svg .legend').textContent), /f\(x\)=x.*h\(x\)=x\^3/s);
    await pagina.close();
  });
});

describe('sliders', () => {
  test('a name becomes a slider: the keyboard moves it, the plot follows, the points once it rests, the address keeps it', async () => {
    const pagina = await abre('#f=a*sin(b*x)&from=-4&to=4');
    assert.deepEqual(await pagina.evaluate(() => [...document.querySelectorAll('input[type=range][data-name]')]
      .map((r) => r.dataset.name)), ['a', 'b']);
    assert.match(await pagina.textContent('#summary'), /^f\(x\) is sound, with the sliders a, b/);
    assert.deepEqual((await puntos(pagina)).filter(([c]) => c === 'root').map(([, , t]) => t),
      ['root at x = -3.141592654', 'root at x = 0', 'root at x = 3.141592654']);
    const camino = () => pagina.evaluate(() => document.querySelector('#plot .piece').getAttribute('d'));
    const antes = await camino();
    // b from 1 to 2 by ten steps of the arrow: the curve follows each step.
    await pagina.focus('input[type=range][data-name="b"]');
    const caminos = new Set([antes]);
    for (let i = 0; i < 10; ++i) {
      await pagina.keyboard.press('ArrowRight');
      caminos.add(await camino());
    }
    assert.equal(caminos.size, 11);
    assert.equal(await pagina.textContent('.slider[data-name="b"] output'), 'b = 2');
    assert.deepEqual((await puntos(pagina)).filter(([c]) => c === 'root').map(([, , t]) => t),
      ['root at x = -3.141592654', 'root at x = -1.570796327', 'root at x = 0', 'root at x = 1.570796327',
        'root at x = 3.141592654']);
    // The values' table reads the sliders' values: f(1) = a sin(b).
    assert.equal(await pagina.textContent('#values tbody tr:nth-child(2) td:nth-child(2)'), String(Number(Math.sin(2).toPrecision(10))));
    await pagina.keyboard.press('End');
    assert.equal(await pagina.textContent('.slider[data-name="b"] output'), 'b = 5');
    await pagina.fill('.slider[data-name="a"] [data-setting="max"]', '10');
    await pagina.fill('.slider[data-name="a"] [data-setting="paso"]', '0.5');
    await pagina.focus('input[type=range][data-name="a"]');
    await pagina.keyboard.press('PageUp');
    await pagina.waitForFunction(() => /var\.a=/.test(location.hash) && !/var\.a=1,/.test(location.hash));
    const hash = await pagina.evaluate(() => location.hash);
    assert.match(hash, /&var\.a=[\d.]+,-5,10,0\.5&var\.b=5,-5,5,0\.1&/);
    const otra = await abre(hash);
    assert.equal(await otra.getAttribute('input[type=range][data-name="b"]', 'max'), '5');
    assert.equal(await otra.textContent('.slider[data-name="b"] output'), 'b = 5');
    assert.equal(await otra.getAttribute('input[type=range][data-name="a"]', 'step'), '0.5');
    await otra.close();
    // Play sweeps it; the language's and the extra names are no sliders.
    await pagina.click('.slider[data-name="a"] button.juega');
    const v0 = await pagina.textContent('.slider[data-name="a"] output');
    await pagina.waitForTimeout(300);
    assert.notEqual(await pagina.textContent('.slider[data-name="a"] output'), v0);
    await pagina.click('.slider[data-name="a"] button.juega');
    await pagina.fill('#expr', 'pi*sinx+foo(x)');
    await pagina.waitForTimeout(500);
    assert.equal(await pagina.locator('input[type=range]').count(), 0);
    assert.deepEqual(pagina.errores, []);
    await pagina.close();
  });

  test('a slider\'s curve is, path for path, that of its text with the values written as numbers', async () => {
    const caminos = async (hash) => {
      const pagina = await abre(`${hash}&from=-7&to=7&points=0`);
      const d = await pagina.evaluate(() => [...document.querySelectorAll('#plot .piece')].map((p) => p.getAttribute('d')));
      await pagina.close();
      return d;
    };
    for (const [con, sin] of [
      ['#f=a*sin(b*x)%2Bc/x&var.a=2,-5,5,0.1&var.b=1.5,-5,5,0.1&var.c=-0.3,-5,5,0.1', '#f=2*sin(1.5*x)%2B(-0.3)/x'],
      ['#f=sqrt(a-x*x)&var.a=9,-10,10,1', '#f=sqrt(9-x*x)'],
    ]) {
      const suyos = await caminos(con);
      assert.ok(suyos.length >= 1);
      assert.deepEqual(suyos, await caminos(sin), con);
    }
  });

  test('a finger drags a slider, and the plot follows', async () => {
    const pagina = await abre('#f=a*sin(b*x)&g=x^2/a-b&from=-10&to=10', { width: 360, height: 740 });
    const cdp = await navegador.contexto.newCDPSession(pagina);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const caja = await pagina.locator('input[type=range][data-name="a"]').boundingBox();
    const camino = () => pagina.evaluate(() => document.querySelector('#plot .piece').getAttribute('d'));
    const antes = await camino();
    // From the thumb (a = 1 of -5..5) to the right.
    const y = caja.y + caja.height / 2;
    const x0 = caja.x + caja.width * 0.6;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: x0, y }] });
    for (let i = 1; i <= 10; ++i) {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x0 + i * caja.width * 0.03, y }] });
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    const valor = Number((await pagina.textContent('.slider[data-name="a"] output')).split('= ')[1]);
    assert.ok(valor > 2, `a = ${valor}`);
    assert.notEqual(await camino(), antes);
    assert.deepEqual(pagina.errores, []);
    await pagina.close();
  });
});

describe('in words and in sound', () => {
  test('the description says the proven facts, as grafica --points finds them', async () => {
    const casos = [
      ['#f=tan(x)&from=-5&to=5', 'f(x) = tan(x) on [-5, 5]: poles at -4.712, -1.571, 1.571, 4.712; roots at -3.142, 0, 3.142; increasing between the poles.'],
      ['#f=x^3-2*x&from=-3&to=3', 'f(x) = x^3-2*x on [-3, 3]: roots at -1.414, 0, 1.414; a maximum at (-0.8165, 1.089); a minimum at (0.8165, -1.089); increasing on [-3, -0.8165], decreasing on [-0.8165, 0.8165], increasing on [0.8165, 3].'],
      ['#f=a*x^2%2Bc&var.a=0.5,-5,5,0.1&var.c=-2,-5,5,0.1&from=-4&to=4', 'f(x) = a*x^2+c with a = 0.5, c = -2 on [-4, 4]: roots at -2, 2; a minimum at (0, -2); decreasing on [-4, 0], increasing on [0, 4].'],
    ];
    for (const [hash, texto] of casos) {
      const pagina = await abre(hash);
      await puntos(pagina);
      assert.equal(await pagina.textContent('#description'), texto);
      assert.equal(await pagina.getAttribute('#description', 'aria-live'), 'polite');
      await pagina.close();
    }
    // Each root and extremum named agrees with grafica's.
    for (const [texto, desde, hasta] of [['x^3-2*x', -3, 3], ['sin(x)', -7, 7], ['x^4-3*x^2+1', -2, 2]]) {
      const pagina = await abre(`#f=${encodeURIComponent(texto)}&from=${desde}&to=${hasta}`);
      const pagina_ = (await puntos(pagina)).filter(([c]) => c !== 'pole')
        .map(([c, , t]) => [c, Number(t.match(/x = (\S+?),?( |$)/)[1])]);
      const suyos = nativos(texto, desde, hasta);
      assert.equal(pagina_.length, suyos.length, texto);
      for (const [i, [c, x]] of pagina_.entries()) {
        assert.equal(c, suyos[i][0]);
        assert.ok(Math.abs(x - suyos[i][1]) <= 1e-9 * Math.max(1, Math.abs(x)), `${texto}: ${x} ${suyos[i][1]}`);
      }
      await pagina.close();
    }
  });

  test('the poles listed and described are those grafica --points proves, a slider\'s value bound', async () => {
    const casos = [
      ['tan(x)', -5, 5, '', []],
      ['1/(x^2-4)', -5, 5, '', []],
      ['x/sin(x)', -7, 7, '', []], // ±π and ±2π, not the hole at 0
      ['sin(x)/x', -7, 7, '', []], // none
      ['1/(x-a)+a', -4, 4, '&var.a=1.5,-5,5,0.1', ['--define', 'a=1.5']],
    ];
    for (const [texto, desde, hasta, deslizador, definicion] of casos) {
      const pagina = await abre(`#f=${encodeURIComponent(texto)}${deslizador}&from=${desde}&to=${hasta}`);
      const propios = (await puntos(pagina)).filter(([c]) => c === 'pole')
        .map(([, , t]) => Number(t.match(/x = (\S+?),?( |$)/)[1]));
      const r = spawnSync(grafica, [...definicion, '--points', '--data', '--from', String(desde), '--to', String(hasta), texto],
        { encoding: 'utf8' });
      assert.equal(r.status, 0, r.stderr);
      const suyos = r.stdout.split('\n').filter((l) => l.startsWith('# pole ')).map((l) => Number(l.split(' ')[2]));
      assert.equal(propios.length, suyos.length, texto);
      assert.equal(suyos.length === 0, texto === 'sin(x)/x', texto);
      for (const [i, x] of propios.entries()) {
        assert.ok(Math.abs(x - suyos[i]) <= 1e-9 * Math.max(1, Math.abs(x)), `${texto}: ${x} ${suyos[i]}`);
      }
      const descripcion = await pagina.textContent('#description');
      assert.equal(/\bpoles? at\b/.test(descripcion), suyos.length > 0, descripcion);
      await pagina.close();
    }
  });

  test('the audio trace: pitch follows y, stereo x, a sound at each proven point passed, silence where f is undefined', async () => {
    const pagina = await abre('#f=sqrt(x)*(x-1)*(x-2)&from=-1&to=3');
    await puntos(pagina);
    await pagina.focus('#plot');
    await pagina.keyboard.press('t');
    assert.equal(await pagina.getAttribute('#audio-trace', 'aria-pressed'), 'true');
    await pagina.keyboard.press('Home');
    await pagina.evaluate(() => { window.funcionTonos.length = 0; });
    for (let i = 0; i < 100; ++i) await pagina.keyboard.press('ArrowRight');
    const tonos = await pagina.evaluate(() => window.funcionTonos);
    const pasos = tonos.filter((t) => t.tipo === 'tono' || t.tipo === 'silencio');
    // x < 0: silent; from 0 on, sounding.
    assert.ok(pasos.filter((t) => t.x < -0.05).every((t) => t.tipo === 'silencio'));
    assert.ok(pasos.filter((t) => t.x > 0.05).every((t) => t.tipo === 'tono'));
    // The pan goes from left to right; the pitch follows y.
    assert.ok(pasos.every((t, i) => i === 0 || t.pan >= pasos[i - 1].pan));
    const sonando = pasos.filter((t) => t.tipo === 'tono');
    for (let i = 1; i < sonando.length; ++i) {
      assert.equal(Math.sign(sonando[i].frecuencia - sonando[i - 1].frecuencia), Math.sign(sonando[i].y - sonando[i - 1].y) || 0);
    }
    // Its marks: the proven points of the list, in order, each once.
    const marcas = tonos.filter((t) => !['tono', 'silencio'].includes(t.tipo)).map((t) => t.tipo);
    const lista = (await puntos(pagina)).map(([c]) => c);
    assert.deepEqual(marcas, lista);
    assert.deepEqual(marcas, ['max', 'root', 'min', 'root']);
    await pagina.click('#audio-trace');
    assert.equal(await pagina.getAttribute('#audio-trace', 'aria-pressed'), 'false');
    assert.deepEqual(pagina.errores, []);
    await pagina.close();
  });
});

test('the audio trace follows the function chosen: the row focused, then the up and down arrows, and says which', async () => {
  const pagina = await abre('#f=x^2-1&g=2-x&h=-x&from=-3&to=3');
  await puntos(pagina);
  // g's row focused: the trace starts on g.
  await pagina.focus('.function[data-name="g"] input.expr');
  await pagina.click('#audio-trace');
  assert.match(await pagina.getAttribute('#plot', 'aria-valuetext'), /^Tracing g\(x\) = 2-x\. x = 0, g\(x\) = 2$/);
  assert.equal(await pagina.getAttribute('#audio-trace', 'data-function'), 'g');
  // Its marks are g's: its crossings with f, then its root.
  const marcas = async () => {
    await pagina.keyboard.press('Home');
    await pagina.evaluate(() => { window.funcionTonos.length = 0; });
    for (let i = 0; i < 100; ++i) await pagina.keyboard.press('ArrowRight');
    return pagina.evaluate(() => window.funcionTonos.filter((t) => !['tono', 'silencio'].includes(t.tipo)).map((t) => t.tipo));
  };
  assert.deepEqual(await marcas(), ['cross', 'cross', 'root']);
  // Down: h, whose falling y the pitch now follows; up twice: f.
  await pagina.keyboard.press('ArrowDown');
  assert.match(await pagina.getAttribute('#plot', 'aria-valuetext'), /^Tracing h\(x\) = -x\. x = 3, h\(x\) = -3$/);
  assert.deepEqual(await marcas(), ['cross', 'root', 'cross']);
  const tonos = await pagina.evaluate(() => window.funcionTonos.filter((t) => t.tipo === 'tono'));
  assert.ok(tonos.length > 90 && tonos.every((t, i) => i === 0 || t.frecuencia < tonos[i - 1].frecuencia));
  await pagina.keyboard.press('ArrowUp');
  await pagina.keyboard.press('ArrowUp');
  assert.match(await pagina.getAttribute('#plot', 'aria-valuetext'), /^Tracing f\(x\) = x\^2-1\. /);
  assert.deepEqual(await marcas(), ['cross', 'cross', 'root', 'min', 'cross', 'root', 'cross']);
  assert.deepEqual(pagina.errores, []);
  await pagina.close();
});

describe('theme, offline and audit', () => {
  test('the theme switch: light, dark or the system\'s, kept for the next visit', async () => {
    const pagina = await abre('#f=x');
    const fondo = () => pagina.evaluate(() => getComputedStyle(document.body).backgroundColor);
    const oscuro = (c) => c.match(/\d+/g).slice(0, 3).reduce((a, b) => a + Number(b), 0) / 3 < 128;
    await pagina.emulateMedia({ colorScheme: 'light' });
    assert.equal(oscuro(await fondo()), false);
    await pagina.selectOption('#theme', 'dark');
    assert.equal(oscuro(await fondo()), true);
    await pagina.reload();
    await pagina.waitForSelector('body[data-ready="1"]');
    assert.equal(await pagina.inputValue('#theme'), 'dark');
    assert.equal(oscuro(await fondo()), true);
    await pagina.selectOption('#theme', 'system');
    await pagina.emulateMedia({ colorScheme: 'dark' });
    assert.equal(oscuro(await fondo()), true);
    await pagina.selectOption('#theme', 'light');
    assert.equal(oscuro(await fondo()), false);
    await pagina.selectOption('#theme', 'system');
    await pagina.close();
  });

  test('once loaded, it reloads and works with the network off', async () => {
    const pagina = await abre('#f=x^2&g=a*x&from=-2&to=2');
    await pagina.evaluate(() => navigator.serviceWorker.ready);
    await pagina.waitForFunction(() => navigator.serviceWorker.controller !== null || location.reload());
    await pagina.waitForSelector('body[data-ready="1"]');
    await pagina.evaluate(() => navigator.serviceWorker.ready);
    await navegador.contexto.setOffline(true);
    try {
      await pagina.reload();
      await pagina.waitForSelector('body[data-ready="1"]', { timeout: 20000 });
      assert.equal(await pagina.locator('#plot .piece').count() >= 2, true);
      assert.equal(await pagina.locator('input[type=range][data-name="a"]').count(), 1);
      assert.equal(await pagina.evaluate(() => document.querySelector('link[rel=manifest]').getAttribute('href')), 'manifest.webmanifest');
    } finally {
      await navegador.contexto.setOffline(false);
    }
    await pagina.close();
  });

  test('axe-core finds nothing, in both themes, at 1280 and 360 px, and screenshots of each', async () => {
    const hash = '#f=x^3-2*x&g=a*sin(b*x)&h=1%2Fx&from=-3&to=3';
    for (const tema of ['light', 'dark']) {
      for (const [nombre, vista] of [['escritorio', { width: 1280, height: 900 }], ['telefono', { width: 360, height: 740 }]]) {
        const pagina = await abre(hash, vista);
        await pagina.emulateMedia({ colorScheme: tema });
        await puntos(pagina);
        await pagina.addScriptTag({ content: axe });
        const r = await pagina.evaluate(() => window.axe.run(document));
        assert.deepEqual(r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), [],
          `${tema} ${nombre}`);
        await pagina.screenshot({ path: path.join(carpetaCapturas, `varias-${nombre}-${tema}.png`), fullPage: true });
        await pagina.close();
      }
    }
  });
});

test('the page is at most 330000 bytes: every file it loads, the service worker apart', async () => {
  const pagina = await abre('#f=x');
  const cargados = await pagina.evaluate(() => performance.getEntriesByType('resource').map((r) => new URL(r.name).pathname)
    .concat([location.pathname, '/manifest.webmanifest', '/icono.svg']));
  await pagina.close();
  const ficheros = [...new Set(cargados.map((r) => r.slice(1)).filter((r) => r !== 'sw.js'))];
  assert.deepEqual(ficheros.slice().sort(), ['funcion.js', 'icono.svg', 'index.html', 'manifest.webmanifest', 'pagina.css', 'pagina.js']);
  const bytes = ficheros.reduce((suma, f) => suma + fs.statSync(path.join(carpetaPagina, f)).size, 0);
  assert.ok(bytes <= 330000, `${bytes} bytes`);
});

describe('the fixes', () => {
  test('the points\' list belongs to the plot shown and shows whole rows', async () => {
    const pagina = await abre('#f=sin(x)/x&from=-10&to=10');
    assert.ok((await puntos(pagina)).length > 5);
    await pagina.evaluate(() => {
      const e = document.getElementById('expr');
      for (const t of ['x^2', 'x^2 +']) {
        e.value = t;
        e.dispatchEvent(new Event('input', { bubbles: true }));
      }
    });
    assert.equal(await pagina.locator('#notables li').count(), 0);
    await pagina.waitForTimeout(300);
    assert.equal(await pagina.locator('#notables li').count(), 0);
    const { alto, filas } = await pagina.evaluate(() => {
      const lista = document.getElementById('notables');
      const boton = 32;
      const hueco = parseFloat(getComputedStyle(lista).rowGap);
      return { alto: lista.clientHeight, filas: (lista.clientHeight + hueco) / (boton + hueco) };
    });
    assert.ok(alto > 0 && Number.isInteger(filas), `${alto} px is ${filas} rows`);
    await pagina.close();
  });

  test('at 360 px the readout and the fault notice leave the axes\' labels in sight', async () => {
    const pagina = await abre('#f=x^2&from=-10&to=10', { width: 360, height: 740 });
    await puntos(pagina);
    // The labels' boxes against the readout's and the notice's.
    const cubre = () => pagina.evaluate(() => {
      const rotulos = [...document.querySelectorAll('#plot svg g[fill="#303030"] text')].map((t) => t.getBoundingClientRect());
      return ['lectura', 'velo'].filter((id) => !document.getElementById(id).hidden).some((id) => {
        const c = document.getElementById(id).getBoundingClientRect();
        return rotulos.some((r) => r.left < c.right && c.left < r.right && r.top < c.bottom && c.top < r.bottom);
      });
    });
    const svg = await pagina.locator('#plot svg').boundingBox();
    for (const [fx, fy] of [[0.12, 0.5], [0.5, 0.9], [0.1, 0.92], [0.9, 0.1]]) {
      await pagina.mouse.move(svg.x + svg.width * fx, svg.y + svg.height * fy);
      assert.equal(await cubre(), false, `${fx}, ${fy}`);
    }
    await pagina.fill('#expr', 'x^2+');
    assert.equal(await pagina.isVisible('#velo'), true);
    assert.equal(await cubre(), false);
    await pagina.close();
  });

  test('a NUL byte gets consola\'s word, and the x fields write ASCII into the address', async () => {
    const pagina = await abre('#f=x&from=-10&to=10');
    await pagina.evaluate(() => {
      const e = document.getElementById('expr');
      e.value = 'x\0+1';
      e.dispatchEvent(new Event('input', { bubbles: true }));
    });
    assert.equal(await pagina.textContent('#summary'),
      'f(x) is sound: values at x = 0…4; the text holds a NUL byte at character 2: the expression ends there');
    await pagina.fill('#from', '\u22123');
    await pagina.fill('#to', ' 4 ');
    assert.match(await pagina.evaluate(() => location.hash), /&from=-3&to=4$/);
    await pagina.close();
  });
});
