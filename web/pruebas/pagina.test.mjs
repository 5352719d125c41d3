// The page in Debian's Chromium: typing, consola's report byte for byte,
// a layout that stays still while the text has faults, the plot's pieces
// at known breaks, the points of interest, the y range and log y, the values' table, zoom, pan and
// the readout, the address, the keyboard, touch, a phone's width, the dark
// theme, file://, and no request to any other host.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import {
  abreNavegador, abrePagina, carpetaCapturas, carpetaPagina, escribe, grafica, piezas, salidaConsola, sirve,
} from './navegador.mjs';

let servidor;
let navegador;

before(async () => {
  servidor = await sirve();
  navegador = await abreNavegador();
  fs.mkdirSync(carpetaCapturas, { recursive: true });
});

after(async () => {
  // Every request went to the page's own server, or to the data the
  // page made itself.
  const ajenas = navegador.peticiones.filter((u) => !u.startsWith(servidor.origen + '/') &&
    !u.startsWith('file://') && !u.startsWith('data:') && !u.startsWith('blob:'));
  await navegador.cierra();
  await servidor.cierra();
  assert.deepEqual(ajenas, [], 'requests to other hosts');
});

const abre = (hash = '', vista) => abrePagina(navegador.contexto, `${servidor.origen}/index.html${hash}`, vista);

// Once the search for points of interest that follows a plot has ended,
// and the marks are on the picture.
function notablesHallados(pagina) {
  return pagina.waitForFunction(() => document.getElementById('cuenta-notables').textContent !== '' &&
    !document.getElementById('notables').hasAttribute('aria-busy'));
}

// 1 and then "+1" up to `largo` bytes.
function sumaDeUnos(largo) {
  let t = '1';
  while (t.length < largo) t += '+1';
  return t;
}

// The line that consola reads of its input: up to the first end of line,
// without one carriage return before it.
function lineaLeida(entrada) {
  let linea = entrada.split('\n')[0];
  if (linea.endsWith('\r')) linea = linea.slice(0, -1);
  return linea;
}

describe('the report', () => {
  test('equals consola after its prompt line, byte for byte', async () => {
    const largo1023 = sumaDeUnos(1023);
    // The inputs of consola's end-to-end table, then texts of its own.
    const entradas = [
      'x^2\n', '2x\n', 'x^2+3*x-1\n', '\n', '', '()\n', '-x\n', 'x-1e-20\n', 'x-6e-15\n',
      'x*2^(-15)\n', '1/x\n', 'log(x)\n', 'sqrt(x-2)\n', '-(0/x)+x-x\n', '2 + x\n', 'Sinh(x)\n',
      '*x\n', 'x^2\r\n', 'x\r\r\n', 'x^2', 'x\n2x\n', 'x\0+1\n', `${largo1023}\n`, `${largo1023}\r\n`,
      `${largo1023}+\n`, `${largo1023}+`, `${largo1023}+1\n`,
      'sin(x\n', 'sen(x)*SENH(x)\n', '2^-1\n', 'sinx\n', 'x²+ü\n', '1e400*x\n', '1e-400+x\n',
      '0.1+x/3\n', '123456789012345678901234567890*x\n', 'tan(x)\n', 'exp(x)-cosh(x)\n', '\t-3*x\n',
    ];
    const pagina = await abre();
    const sinRetorno = [];
    for (const entrada of entradas) {
      const texto = lineaLeida(entrada);
      const informe = await escribe(pagina, texto);
      if (texto === '') {
        // No text: an invitation, not consola's fault.
        assert.equal(informe, '');
        assert.match(await pagina.textContent('#summary'), /^Type a function of x/);
        continue;
      }
      const valor = await pagina.inputValue('#expr');
      if (valor !== texto) {
        // A one-line input holds no carriage return: the page reports the
        // text it holds, as consola does for that text.
        assert.match(texto, /\r/, `the input changed ${JSON.stringify(texto)}`);
        sinRetorno.push(texto);
        assert.equal(informe, salidaConsola(`${valor}\n`), JSON.stringify(valor));
        continue;
      }
      assert.equal(informe, salidaConsola(entrada), JSON.stringify(entrada));
    }
    assert.deepEqual(sinRetorno, ['x\r']);
    assert.deepEqual(pagina.errores, []);
    await pagina.close();
  });

  test('typing: every keystroke checks, reports and plots', async () => {
    const pagina = await abre('#f=&from=-10&to=10');
    const campo = pagina.locator('#expr');
    await campo.click();
    const pasos = [];
    for (const tecla of '2x') {
      await pagina.keyboard.type(tecla);
      pasos.push(await pagina.evaluate(() => ({
        informe: document.getElementById('report').textContent,
        invalido: document.getElementById('expr').getAttribute('aria-invalid'),
        marcas: [...document.querySelectorAll('#marcas .falta')].map((m) => m.textContent),
        pistas: document.getElementById('hints').textContent,
        trozos: document.querySelectorAll('#plot .piece').length,
        atenuado: document.getElementById('plot').classList.contains('atenuado'),
        resumen: document.getElementById('summary').textContent,
      })));
    }
    // "2": sound, a constant line; "2x": a fault under the x, with its hint.
    assert.equal(pasos[0].invalido, 'false');
    assert.equal(pasos[0].trozos, 1);
    assert.equal(pasos[0].informe, salidaConsola('2\n'));
    assert.equal(pasos[1].invalido, 'true');
    assert.equal(pasos[1].informe, salidaConsola('2x\n'));
    assert.deepEqual(pasos[1].marcas, ['x']);
    assert.match(pasos[1].pistas, /write 2\*x/);
    // The plot of "2" stays, dimmed, while "2x" has its fault.
    assert.equal(pasos[1].trozos, 1);
    assert.equal(pasos[1].atenuado, true);
    assert.equal(pasos[0].resumen, 'f(x) is sound: values at x = 0…4');
    assert.equal(pasos[1].resumen, '1 fault: missing operator at character 2');

    // Repaired with the keyboard: a * before the x.
    await pagina.keyboard.press('ArrowLeft');
    await pagina.keyboard.type('*');
    assert.equal(await pagina.inputValue('#expr'), '2*x');
    assert.equal(await pagina.locator('#report').textContent(), salidaConsola('2*x\n'));
    assert.equal(await pagina.locator('#marcas .falta').count(), 0);
    assert.equal(await pagina.locator('#plot .piece').count(), 1);
    assert.match(await pagina.evaluate(() => location.hash), /^#f=2\*x&from=-10&to=10$/);

    // An empty text is no fault: nothing marked, an invitation.
    await campo.fill('');
    assert.equal(await pagina.locator('#marcas .falta').count(), 0);
    assert.equal(await pagina.getAttribute('#expr', 'aria-invalid'), 'false');
    assert.match(await pagina.textContent('#summary'), /^Type a function of x/);
    assert.deepEqual(pagina.errores, []);
    await pagina.close();
  });

  test('one live line, and the labels', async () => {
    const pagina = await abre();
    for (const id of ['expr', 'from', 'to', 'ymin', 'ymax', 'logy', 'extra']) {
      assert.equal(await pagina.locator(`label[for="${id}"]`).count(), 1, id);
    }
    // Only the summary is announced; the report and the hints are there to
    // be read, not read out at each keystroke.
    assert.deepEqual(await pagina.evaluate(() => [...document.querySelectorAll('[aria-live], [role="status"]')]
      .map((e) => e.id)), ['aviso-intervalo', 'summary', 'description']);
    await escribe(pagina, '2 + x');
    assert.equal(await pagina.textContent('#summary'),
      '6 faults: unknown name at character 2, missing operator at character 2, missing argument at character 2, …');
    assert.equal(await pagina.locator('#hints > p').count(), 1);
    for (const boton of await pagina.locator('button').all()) {
      assert.ok((await boton.getAttribute('aria-label')) || (await boton.textContent()).trim());
    }
    await pagina.close();
  });
});

// Where the picture puts x, from the plot area of grafica's SVG.
function enPixeles(area, desde, hasta, x) {
  return area[0] + ((x - desde) / (hasta - desde)) * area[2];
}

describe('the plot', () => {
  test('breaks at poles and gaps, and reaches domain ends', async () => {
    const pagina = await abre();
    const casos = [
      // expression, interval, breaks inside it, number of pieces
      { f: 'tan(x)', desde: -5, hasta: 5, cortes: [-3 * Math.PI / 2, -Math.PI / 2, Math.PI / 2, 3 * Math.PI / 2], trozos: 5 },
      { f: '1/x', desde: -10, hasta: 10, cortes: [0], trozos: 2 },
      { f: '1/(x-1)', desde: -3, hasta: 3.7, cortes: [1], trozos: 2 },
      { f: 'abs(x)/x', desde: -2, hasta: 2, cortes: [0], trozos: 2 },
      { f: 'sqrt(4-x*x)', desde: -10, hasta: 10, cortes: [], trozos: 1, extremos: [-2, 2] },
      { f: 'log(x)', desde: -1, hasta: 5, cortes: [], trozos: 1, extremos: [0, 5] },
      { f: 'sqrt(x^2-1)', desde: -3, hasta: 3, cortes: [], trozos: 2, extremos: [-3, -1, 1, 3] },
    ];
    for (const c of casos) {
      await pagina.fill('#from', String(c.desde));
      await pagina.fill('#to', String(c.hasta));
      await escribe(pagina, c.f);
      const { viewBox, area, trozos } = await piezas(pagina);
      assert.match(viewBox, /^0 0 \d+ \d+$/, c.f);
      assert.equal(trozos.length, c.trozos, `${c.f}: pieces`);
      for (const corte of c.cortes) {
        const px = enPixeles(area, c.desde, c.hasta, corte);
        for (const t of trozos) {
          const xs = t.puntos.map(([x]) => x);
          assert.ok(!(Math.min(...xs) < px - 0.01 && Math.max(...xs) > px + 0.01),
            `${c.f}: a piece crosses x = ${corte}`);
        }
      }
      if (c.extremos) {
        // Each end of each piece within a pixel of where f's domain ends.
        const fines = trozos.flatMap((t) => [t.puntos[0][0], t.puntos[t.puntos.length - 1][0]]);
        const esperados = c.extremos.map((x) => enPixeles(area, c.desde, c.hasta, x));
        assert.equal(fines.length, esperados.length, c.f);
        fines.forEach((x, i) => assert.ok(Math.abs(x - esperados[i]) < 1, `${c.f}: end ${x} for ${esperados[i]}`));
      }
    }
    // log runs off the bottom of the plot area toward 0.
    await escribe(pagina, 'log(x)');
    const { area, trozos } = await piezas(pagina);
    assert.ok(trozos[0].puntos[0][1] > area[1] + area[3], 'log(x) runs off the bottom');
    await pagina.close();
  });

  test('the wheel zooms x around the pointer, dragging pans and samples again', async () => {
    const pagina = await abre('#f=sin(x)&from=-10&to=10');
    const svg = pagina.locator('#plot svg');
    const caja = await svg.boundingBox();
    const { area } = await piezas(pagina);
    const escala = caja.width / Number((await svg.getAttribute('viewBox')).split(' ')[2]);
    // The pointer over x = 5.
    const px = caja.x + enPixeles(area, -10, 10, 5) * escala;
    await pagina.mouse.move(px, caja.y + caja.height / 2);
    await pagina.mouse.wheel(0, -300);
    await pagina.waitForFunction(() => document.getElementById('from').value !== '-10');
    const desde = Number(await pagina.inputValue('#from'));
    const hasta = Number(await pagina.inputValue('#to'));
    assert.ok(hasta - desde < 20, 'zoomed in');
    // x = 5 stays under the pointer: its share of the interval is kept.
    assert.ok(Math.abs((5 - desde) / (hasta - desde) - 0.75) < 1e-3, `${desde} ${hasta}`);
    assert.equal(await pagina.evaluate(() => location.hash), `#f=sin(x)&from=${desde}&to=${hasta}`);

    const antes = (await piezas(pagina)).trozos[0].puntos;
    await pagina.mouse.move(px, caja.y + caja.height / 2);
    await pagina.mouse.down();
    await pagina.mouse.move(px - 100 * escala, caja.y + caja.height / 2, { steps: 5 });
    await pagina.mouse.up();
    await pagina.waitForFunction((d) => document.getElementById('from').value !== d, String(desde));
    const desde2 = Number(await pagina.inputValue('#from'));
    const hasta2 = Number(await pagina.inputValue('#to'));
    const ancho = hasta - desde;
    // 100 units of the picture to the left: the interval moves right by
    // 100 / plot width of itself.
    const esperado = (100 / area[2]) * ancho;
    assert.ok(Math.abs(desde2 - desde - esperado) < ancho * 1e-5, `${desde2 - desde} for ${esperado}`);
    assert.ok(Math.abs(hasta2 - desde2 - ancho) < ancho * 1e-5);
    assert.notDeepEqual((await piezas(pagina)).trozos[0].puntos, antes, 'sampled again');

    // The keyboard on the plot: right arrow pans, - zooms out.
    await pagina.focus('#plot');
    await pagina.keyboard.press('ArrowRight');
    assert.ok(Number(await pagina.inputValue('#from')) > desde2);
    await pagina.keyboard.press('-');
    assert.ok(Number(await pagina.inputValue('#to')) - Number(await pagina.inputValue('#from')) > ancho * 1.5);
    assert.deepEqual(pagina.errores, []);
    await pagina.close();
  });

  test('hovering shows the nearest sampled point', async () => {
    const pagina = await abre('#f=x^2&from=-2&to=2');
    const svg = pagina.locator('#plot svg');
    const caja = await svg.boundingBox();
    const { area, trozos } = await piezas(pagina);
    const escala = caja.width / Number((await svg.getAttribute('viewBox')).split(' ')[2]);
    // Over the curve at x = 1 (pixel column of x = 1, row of y = 1 on the path).
    const [qx, qy] = trozos[0].puntos.reduce((m, p) => (Math.abs(p[0] - enPixeles(area, -2, 2, 1)) < Math.abs(m[0] - enPixeles(area, -2, 2, 1)) ? p : m));
    await pagina.mouse.move(caja.x + qx * escala, caja.y + qy * escala);
    const lectura = await pagina.locator('#lectura').textContent();
    const [, x, y] = lectura.match(/^x = (\S+), f\(x\) = (\S+)$/);
    // The samples of a smooth curve lie some pixels apart: x within 8 of them.
    assert.ok(Math.abs(Number(x) - 1) < 0.05, lectura);
    assert.ok(Math.abs(Number(y) - Number(x) ** 2) < 1e-8, lectura);
    assert.equal(await pagina.locator('#plot .marca').count(), 1);
    // The picture drawn again with the points of interest keeps it.
    await pagina.waitForFunction(() => document.querySelector('#plot svg rect.min'));
    assert.equal(await pagina.locator('#plot .marca').count(), 1);
    assert.equal(await pagina.locator('#lectura').textContent(), lectura);
    await pagina.close();
  });

  test('the address reproduces a plot', async () => {
    const hash = `#f=${encodeURIComponent('tan(x)/(x-1)')}&from=-4&to=2.5`;
    const porDireccion = await abre(hash);
    const escrita = await abre('');
    await escrita.fill('#from', '-4');
    await escrita.fill('#to', '2.5');
    await escrita.fill('#expr', 'tan(x)/(x-1)');
    assert.equal(await escrita.evaluate(() => location.hash), hash);
    assert.equal(await porDireccion.inputValue('#expr'), 'tan(x)/(x-1)');
    assert.equal(await porDireccion.inputValue('#from'), '-4');
    assert.equal(await porDireccion.inputValue('#to'), '2.5');
    const svg = async (p) => {
      await notablesHallados(p);
      return p.evaluate(() => document.querySelector('#plot svg').outerHTML);
    };
    assert.equal(await svg(porDireccion), await svg(escrita));
    // A changed address is followed.
    await porDireccion.evaluate(() => { location.hash = '#f=x&from=0&to=1'; });
    await porDireccion.waitForFunction(() => document.getElementById('expr').value === 'x');
    assert.equal(await porDireccion.inputValue('#to'), '1');
    await porDireccion.close();
    await escrita.close();
  });

  test('the "more routines" switch reads the extra names, and the address keeps it', async () => {
    const texto = 'asin(x/2)*pi';
    const pagina = await abre(`#f=${encodeURIComponent(texto)}&from=-1&to=1`);
    // Off, as consola reads it: the same report, and a hint that names the switch.
    assert.equal(await pagina.textContent('#report'), salidaConsola(`${texto}\n`));
    assert.match(await pagina.textContent('#hints'), /"more routines" switch provides/);
    await pagina.check('#extra');
    assert.match(await pagina.evaluate(() => location.hash), /&math=1$/);
    const informe = await pagina.textContent('#report');
    assert.match(informe, /^f\(x\)=asin\(x\/2\)\*pi\n/);
    assert.equal(await pagina.locator('#plot path.piece').count(), 1);
    const otra = await abre(`#f=${encodeURIComponent(texto)}&from=-1&to=1&math=1`);
    assert.equal(await otra.isChecked('#extra'), true);
    assert.equal(await otra.textContent('#report'), informe);
    await otra.close();
    await pagina.close();
  });

  test('the SVG saved is grafica\'s', async () => {
    const pagina = await abre('#f=sqrt(x)&from=-1&to=4');
    const [descarga] = await Promise.all([pagina.waitForEvent('download'), pagina.click('#guardar')]);
    const texto = fs.readFileSync(await descarga.path(), 'utf8');
    assert.match(texto, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg /);
    assert.match(texto, /<title>f\(x\)=sqrt\(x\)<\/title>/);
    assert.equal((texto.match(/class="piece"/g) || []).length, 1);
    await pagina.close();
  });
});

describe('calm typing', () => {
  test('nothing moves while the text has faults: the last sound plot stays, dimmed', async () => {
    for (const vista of [{ width: 1280, height: 900 }, { width: 360, height: 740 }]) {
      const pagina = await abre('#f=&from=-10&to=10', vista);
      const campo = pagina.locator('#expr');
      await campo.click();
      // Where the plot, its buttons and the report stand after each keystroke.
      const cajas = [];
      const estados = [];
      for (const tecla of 'sin(x)*2') {
        await pagina.keyboard.type(tecla);
        cajas.push(await pagina.evaluate(() => ['plot', 'guardar', 'report', 'summary'].map((id) => {
          const r = document.getElementById(id).getBoundingClientRect();
          return id === 'report' ? [r.top] : [r.top, r.height];
        })));
        estados.push(await pagina.evaluate(() => [
          document.getElementById('plot').classList.contains('atenuado'),
          document.querySelectorAll('#plot .piece').length,
        ]));
      }
      for (const caja of cajas) assert.deepEqual(caja, cajas[0], JSON.stringify(vista));
      // s, si, sin, sin( have no plot yet; sin(x (sound, its parenthesis
      // closed by a hint) has one, which stays dimmed through sin(x)*.
      assert.deepEqual(estados.map(([atenuado]) => atenuado),
        [true, true, true, true, false, false, true, false]);
      assert.deepEqual(estados.slice(4).map(([, trozos]) => trozos), [1, 1, 1, 1]);
      assert.match(await pagina.textContent('#summary'), /^f\(x\) is sound/);
      assert.deepEqual(pagina.errores, []);
      await pagina.close();
    }
  });

  test('a fault in a character of several bytes is marked on that character', async () => {
    const pagina = await abre();
    // Characters of 2, 3 and 4 bytes, and faults after them.
    for (const [texto, marcados] of [['€€+*x', ['€', '*']], ['𝑥+*1', ['𝑥', '*']], ['𝑥+', ['𝑥', '+']],
      ['π*x', ['π']], ['x²+ü', ['²', 'ü']], ['2×x', ['×', 'x']]]) {
      await escribe(pagina, texto);
      const marcas = await pagina.evaluate(() =>
        [...document.querySelectorAll('#marcas .falta')].map((m) => m.textContent));
      assert.deepEqual([...new Set(marcas)], marcados, texto);
      assert.equal(await pagina.textContent('#report'), salidaConsola(`${texto}\n`));
    }
    assert.match(await pagina.textContent('#hints'), /a product is written \*; write 2\*x/);
    await pagina.close();
  });
});

describe('points of interest', () => {
  async function lista(pagina) {
    await notablesHallados(pagina);
    return pagina.evaluate(() => [...document.querySelectorAll('#notables button')].map((b) => b.textContent));
  }

  test('roots, maxima and minima proven, marked on the plot and listed under it, as grafica --points finds them', async () => {
    const pagina = await abre('#f=x^3-2*x&from=-3&to=3');
    assert.deepEqual(await lista(pagina), [
      'root at x = -1.414213562', 'maximum at x = -0.8164965809, f(x) = 1.088662108', 'root at x = 0',
      'minimum at x = 0.8164965809, f(x) = -1.088662108', 'root at x = 1.414213562']);
    const marcas = await pagina.evaluate(() =>
      [...document.querySelectorAll('#plot svg rect.root, #plot svg rect.max, #plot svg rect.min')]
        .map((r) => r.querySelector('title').textContent));
    const datos = spawnSync(grafica, ['--points', '--data', '--from', '-3', '--to', '3', 'x^3-2*x'],
      { encoding: 'utf8' }).stdout;
    const nativos = datos.split('\n').filter((l) => /^# (root|max|min) /.test(l));
    assert.equal(marcas.length, nativos.length);
    assert.deepEqual(marcas.map((t) => t.split(' ')[0]), nativos.map((l) => l.split(' ')[1]));

    // Focus on an item, or the pointer on its mark, shows its coordinates.
    await pagina.focus('#notables li:nth-child(3) button');
    assert.equal(await pagina.textContent('#lectura'), 'root at x = 0');
    const caja = await pagina.locator('#plot svg rect.max').boundingBox();
    await pagina.mouse.move(caja.x + caja.width / 2 + 3, caja.y + caja.height / 2 - 2);
    assert.equal(await pagina.textContent('#lectura'), 'maximum at x = -0.8164965809, f(x) = 1.088662108');

    // The search belongs to the plot shown: a new window, a new list.
    await pagina.fill('#to', '0');
    assert.deepEqual(await lista(pagina), ['root at x = -1.414213562',
      'maximum at x = -0.8164965809, f(x) = 1.088662108', 'root at x = 0']);
    assert.deepEqual(pagina.errores, []);
    await pagina.close();
  });

  test('poles as poles, never roots, the top of a spike, and off by the switch and the address', async () => {
    const pagina = await abre('#f=tan(x)&from=-4&to=4');
    assert.deepEqual(await lista(pagina), ['root at x = -3.141592654', 'pole at x = -1.570796327',
      'root at x = 0', 'pole at x = 1.570796327', 'root at x = 3.141592654']);
    await escribe(pagina, '1/x');
    assert.deepEqual(await lista(pagina), ['pole at x = 0']);
    await escribe(pagina, 'exp(x)');
    assert.deepEqual(await lista(pagina), []);
    assert.match(await pagina.textContent('#cuenta-notables'), /^No root, maximum or minimum/);
    await escribe(pagina, 'exp(-1e8*(x-0.3)^2)');
    assert.deepEqual(await lista(pagina), ['maximum at x = 0.3, f(x) = 1']);
    // The list keeps its height as points come and go.
    const alto = () => pagina.evaluate(() => document.getElementById('notables').getBoundingClientRect().height);
    const conUno = await alto();
    await escribe(pagina, 'sin(x)');
    await lista(pagina);
    assert.equal(await alto(), conUno);
    await escribe(pagina, 'exp(-1e8*(x-0.3)^2)');
    await lista(pagina);
    // A fault dims them with the plot they belong to.
    await escribe(pagina, 'exp(-1e8*(x-0.3)^2)*');
    assert.equal(await pagina.locator('#puntos.atenuado #notables li').count(), 1);
    await escribe(pagina, 'exp(-1e8*(x-0.3)^2)');
    await pagina.uncheck('#points');
    assert.equal(await pagina.textContent('#cuenta-notables'), '');
    assert.equal(await pagina.locator('#plot svg rect.max').count(), 0);
    assert.match(pagina.url(), /&points=0$/);
    const otra = await abre(`#f=sin(x)&from=-4&to=4&points=0`);
    assert.equal(await otra.isChecked('#points'), false);
    await otra.close();
    await pagina.close();
  });
});

describe('the controls', () => {
  test('a y range and a logarithmic y axis draw grafica\'s picture, and the address keeps them', async () => {
    const texto = 'exp(x)';
    const pagina = await abre(`#f=${texto}&from=-2&to=3&ymin=0.5&ymax=50&logy=1`);
    assert.equal(await pagina.inputValue('#ymin'), '0.5');
    assert.equal(await pagina.inputValue('#ymax'), '50');
    assert.equal(await pagina.isChecked('#logy'), true);
    const [ancho, alto] = (await pagina.getAttribute('#plot svg', 'viewBox')).split(' ').slice(2);
    const delPrograma = spawnSync(grafica, ['--from', '-2', '--to', '3', '--ymin', '0.5', '--ymax', '50',
      '--log-y', '--size', `${ancho}x${alto}`, texto], { encoding: 'utf8' }).stdout;
    const [descarga] = await Promise.all([pagina.waitForEvent('download'), pagina.click('#guardar')]);
    const guardada = fs.readFileSync(await descarga.path(), 'utf8');
    assert.equal(guardada.replaceAll(' class="piece"', ''), delPrograma);

    // Typed: both ends or neither; on a log axis, above 0; the address follows.
    await pagina.fill('#ymax', '');
    assert.match(await pagina.textContent('#aviso-intervalo'), /y from and to go together/);
    assert.equal(await pagina.getAttribute('#ymax', 'aria-invalid'), 'true');
    assert.equal(await pagina.evaluate(() => document.getElementById('plot').classList.contains('atenuado')), true);
    await pagina.fill('#ymin', '');
    assert.equal(await pagina.textContent('#aviso-intervalo'), '');
    assert.equal(await pagina.evaluate(() => location.hash), `#f=${texto}&from=-2&to=3&logy=1`);
    await pagina.fill('#ymin', '-1');
    await pagina.fill('#ymax', '1');
    assert.match(await pagina.textContent('#aviso-intervalo'), /above 0/);
    await pagina.uncheck('#logy');
    assert.equal(await pagina.textContent('#aviso-intervalo'), '');
    assert.equal(await pagina.evaluate(() => location.hash), `#f=${texto}&from=-2&to=3&ymin=-1&ymax=1`);
    await pagina.close();
  });

  test('the interval reads decimal numbers, with a Unicode minus too', async () => {
    const pagina = await abre('#f=x&from=-1&to=1');
    for (const [desde, hasta, bien] of [['−5', '5', true], ['-1e1', '2.5E1', true], ['.5', '1.', true],
      ['0x10', '20', false], ['Infinity', '1', false], ['1 0', '20', false], ['', '1', false]]) {
      await pagina.fill('#from', desde);
      await pagina.fill('#to', hasta);
      assert.equal(await pagina.textContent('#aviso-intervalo') === '', bien, `${desde} ${hasta}`);
    }
    await pagina.fill('#from', '−5');
    await pagina.fill('#to', '5');
    assert.match(await pagina.getAttribute('#plot svg', 'viewBox'), /^0 0/);
    const { area, trozos } = await piezas(pagina);
    assert.ok(Math.abs(trozos[0].puntos[0][0] - area[0]) < 0.5, 'the curve starts at x = -5');
    await pagina.close();
  });

  test('the values in a table beside consola\'s text', async () => {
    const pagina = await abre();
    const filas = () => pagina.evaluate(() =>
      [...document.querySelectorAll('table#values tbody tr')].map((f) => [...f.cells].map((c) => c.textContent)));
    await escribe(pagina, 'x^2/3');
    assert.deepEqual(await filas(), [['0', '0'], ['1', '0.3333333333'], ['2', '1.333333333'], ['3', '3'], ['4', '5.333333333']]);
    await escribe(pagina, 'log(x)*sqrt(x-2)');
    assert.deepEqual((await filas()).map(([, y]) => y),
      ['undefined', 'undefined', '0', String(Number(Math.log(3).toPrecision(10))), String(Number((Math.log(4) * Math.sqrt(2)).toPrecision(10)))]);
    await escribe(pagina, '1/x');
    assert.equal((await filas())[0][1], '∞');
    await escribe(pagina, '1/');
    assert.deepEqual((await filas()).map(([, y]) => y), ['–', '–', '–', '–', '–']);
    await pagina.close();
  });

  test('Enter moves on; arrows pan in x and y, + and - zoom', async () => {
    const pagina = await abre('#f=x&from=-10&to=10');
    await pagina.focus('#expr');
    const enfocado = () => pagina.evaluate(() => document.activeElement.id);
    const vistos = [];
    for (let i = 0; i < 5; ++i) {
      await pagina.keyboard.press('Enter');
      vistos.push(await enfocado());
    }
    assert.deepEqual(vistos, ['from', 'to', 'ymin', 'ymax', 'plot']);
    const campos = () => pagina.evaluate(() => ['from', 'to', 'ymin', 'ymax'].map((id) => document.getElementById(id).value));
    // Up: the y range, chosen from the values until now, is fixed and moves up.
    const [y0, y1] = await pagina.evaluate(() => {
      const t = [...document.querySelectorAll('#plot svg g[fill="#303030"] text')].map((e) => Number(e.textContent));
      return [Math.min(...t.filter(Number.isFinite)), Math.max(...t.filter(Number.isFinite))];
    });
    await pagina.keyboard.press('ArrowUp');
    const [d, h, ymin, ymax] = (await campos()).map(Number);
    assert.deepEqual([d, h], [-10, 10]);
    assert.ok(ymin > y0 - 10 && ymax > ymin && ymax - ymin < (y1 - y0) * 2, `${ymin} ${ymax}`);
    await pagina.keyboard.press('ArrowDown');
    await pagina.keyboard.press('ArrowDown');
    assert.ok(Number((await campos())[2]) < ymin);
    await pagina.keyboard.press('ArrowLeft');
    assert.ok(Number((await campos())[0]) < -10);
    await pagina.keyboard.press('+');
    const [d2, h2, ymin2, ymax2] = (await campos()).map(Number);
    assert.ok(Math.abs(h2 - d2 - 10) < 1e-9, 'x halved');
    assert.ok(Math.abs(ymax2 - ymin2 - (ymax - ymin) / 2) < 1e-6 * (ymax - ymin), 'y halved');
    assert.match(await pagina.evaluate(() => location.hash), /&ymin=.*&ymax=/);
    await pagina.close();
  });

  test('touch: one finger up or down is the page\'s scroll, sideways it pans, two fingers pinch', async () => {
    const pagina = await abre('#f=sin(x)&from=-10&to=10&points=0', { width: 360, height: 740 });
    // Touches as a touch screen gives them to Chromium, which decides what
    // is the page's scroll and what reaches the page's handlers.
    const cdp = await navegador.contexto.newCDPSession(pagina);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    // Fingers from the middle of the plot, each moved by its [dx, dy] in ten steps.
    const toca = async (movimientos) => {
      const caja = await pagina.locator('#plot').boundingBox();
      const cx = caja.x + caja.width / 2;
      const cy = caja.y + caja.height / 2;
      const dedos = (t) => movimientos.map(([x0, dx, dy], id) => ({ id, x: cx + x0 + dx * t, y: cy + dy * t }));
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: dedos(0) });
      for (let i = 1; i <= 10; ++i) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: dedos(i / 10) });
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      // Until a fling of the page has come to rest: ten frames without a move.
      await pagina.evaluate(() => new Promise((listo) => {
        let quietos = 0;
        let antes = scrollY;
        const mira = () => {
          quietos = scrollY === antes ? quietos + 1 : 0;
          antes = scrollY;
          if (quietos >= 10) listo();
          else requestAnimationFrame(mira);
        };
        requestAnimationFrame(mira);
      }));
      return pagina.evaluate(() => ({
        arriba: scrollY,
        x: [Number(document.getElementById('from').value), Number(document.getElementById('to').value)],
      }));
    };
    const arriba = await pagina.evaluate(() => scrollY);
    const subida = await toca([[0, 0, -150]]);
    assert.ok(subida.arriba > arriba + 50, `the page scrolled: ${subida.arriba}`);
    assert.deepEqual(subida.x, [-10, 10], 'a scroll leaves the plot alone');
    const lado = await toca([[0, -120, 0]]);
    assert.equal(lado.arriba, subida.arriba, 'a sideways touch does not scroll');
    assert.ok(lado.x[0] > -10 && Math.abs(lado.x[1] - lado.x[0] - 20) < 1e-9, `panned to ${lado.x}`);
    // A tap reads the point under it.
    await toca([[0, 0, 0]]);
    assert.match(await pagina.textContent('#lectura'), /^x = \S+, f\(x\) = \S+$/);
    assert.equal(await pagina.isVisible('#lectura'), true);
    const pinza = await toca([[-30, -40, 0], [30, 40, 0]]);
    const ancho = pinza.x[1] - pinza.x[0];
    assert.ok(ancho < 20 * 0.6 && ancho > 20 * 0.3, `pinched to ${pinza.x}`);
    assert.deepEqual(pagina.errores, []);
    await cdp.detach();
    await pagina.close();
  });
});

describe('everyone', () => {
  test('the keyboard reaches every control in order', async () => {
    const pagina = await abre();
    await pagina.focus('#expr');
    const orden = ['expr'];
    for (let i = 0; i < 11; ++i) {
      await pagina.keyboard.press('Tab');
      orden.push(await pagina.evaluate(() => document.activeElement.id || document.activeElement.className));
    }
    assert.deepEqual(orden, ['expr', 'visible', 'add-function', 'from', 'to', 'ymin', 'ymax', 'logy', 'extra', 'points',
      'plot', 'acerca']);
    await pagina.close();
  });

  test('a phone 360 px wide', async () => {
    const pagina = await abre(`#f=${encodeURIComponent('tan(x)')}&from=-5&to=5`, { width: 360, height: 740 });
    const medidas = await pagina.evaluate(() => ({
      documento: document.documentElement.scrollWidth,
      plot: document.querySelector('#plot svg').getBoundingClientRect().right,
      campos: ['expr', 'from', 'to', 'guardar'].map((id) => document.getElementById(id).getBoundingClientRect().right),
    }));
    assert.ok(medidas.documento <= 360, `the page is ${medidas.documento} px wide`);
    assert.ok(medidas.plot <= 360);
    for (const derecha of medidas.campos) assert.ok(derecha <= 360);
    assert.equal((await piezas(pagina)).trozos.length, 5);
    await pagina.screenshot({ path: path.join(carpetaCapturas, 'telefono.png'), fullPage: true });
    await pagina.close();
  });

  test('light and dark, at a desktop\'s and a phone\'s width, and a screenshot of each', async () => {
    for (const tema of ['light', 'dark']) {
      for (const [nombre, vista] of [['escritorio', { width: 1280, height: 900 }], ['telefono', { width: 360, height: 740 }]]) {
        const pagina = await abre(`#f=${encodeURIComponent('tan(x)')}&from=-5&to=5`, vista);
        await pagina.emulateMedia({ colorScheme: tema });
        const colores = await pagina.evaluate(() => ({
          fondo: getComputedStyle(document.body).backgroundColor,
          lamina: getComputedStyle(document.querySelector('#plot svg > rect')).fill,
          curva: getComputedStyle(document.querySelector('#plot .piece')).stroke,
        }));
        const luz = (color) => color.match(/\d+/g).slice(0, 3).reduce((a, b) => a + Number(b), 0) / 3;
        assert.equal(luz(colores.fondo) < 128, tema === 'dark', `${tema}: ${colores.fondo}`);
        assert.equal(luz(colores.lamina) < 128, tema === 'dark', `${tema}: ${colores.lamina}`);
        assert.ok(Math.abs(luz(colores.curva) - luz(colores.lamina)) > 60, `${tema}: the curve stands out`);
        await notablesHallados(pagina);
        await pagina.screenshot({ path: path.join(carpetaCapturas, `${nombre}-${tema}.png`), fullPage: true });
        await escribe(pagina, '2 + sinx');
        await pagina.screenshot({ path: path.join(carpetaCapturas, `${nombre}-${tema}-faltas.png`), fullPage: true });
        assert.deepEqual(pagina.errores, []);
        await pagina.close();
      }
    }
  });

  test('opened from file://, with no server', async () => {
    const direccion = pathToFileURL(path.join(carpetaPagina, 'index.html')).href + '#f=x%5E2&from=0&to=4';
    const pagina = await abrePagina(navegador.contexto, direccion);
    assert.equal(await pagina.locator('#report').textContent(), salidaConsola('x^2\n'));
    assert.equal(await pagina.locator('#plot .piece').count(), 1);
    await pagina.close();
  });
});
