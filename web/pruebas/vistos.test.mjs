// What a user sees where a fault once slipped past the other tests: the
// readout stays in the plot box, the fault marks sit under the characters
// at fault (outside the BMP too), every key of the plot moves it its way, and no
// point of interest of an older text is ever read.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { abreNavegador, abrePagina, escribe, piezas, sirve } from './navegador.mjs';

let servidor;
let navegador;

before(async () => {
  servidor = await sirve();
  navegador = await abreNavegador();
});

after(async () => {
  await navegador.cierra();
  await servidor.cierra();
});

const abre = (hash = '') => abrePagina(navegador.contexto, `${servidor.origen}/index.html${hash}`);

// The pointer moved (as a mouse) to each of `puntos`, in the picture's
// units, and what the readout and its mark show then: the readout's text
// and box, and the mark's centre in the picture's units.
function apunta(pagina, puntos) {
  return pagina.evaluate((lista) => {
    const lienzo = document.getElementById('plot');
    const svg = lienzo.querySelector('svg');
    const caja = svg.getBoundingClientRect();
    const escala = caja.width / Number(svg.getAttribute('viewBox').split(' ')[2]);
    return lista.map(([sx, sy]) => {
      lienzo.dispatchEvent(new PointerEvent('pointermove', {
        pointerType: 'mouse', bubbles: true, clientX: caja.left + sx * escala, clientY: caja.top + sy * escala,
      }));
      const lectura = document.getElementById('lectura');
      const marca = svg.querySelector('.marca');
      const r = lectura.getBoundingClientRect();
      return {
        texto: lectura.hidden ? '' : lectura.textContent,
        caja: [(r.left - caja.left) / escala, (r.top - caja.top) / escala,
          (r.right - caja.left) / escala, (r.bottom - caja.top) / escala],
        marca: marca ? [Number(marca.getAttribute('cx')), Number(marca.getAttribute('cy'))] : null,
      };
    });
  }, puntos);
}

test('the readout and its mark never leave the plot box: a point above the y range is not read; the curve\'s ends are', async () => {
  const pagina = await abre('#f=x^2&from=-3&to=3&ymin=0&ymax=4&points=0');
  const { area: [ax, ay, aw, ah] } = await piezas(pagina);
  const columna = (x) => ax + ((x + 3) / 6) * aw;
  // The box's top edge over x = -2.5 and 2.5 (the curve is at 6.25 there,
  // above the box), a little above it, its top corners, and its bottom
  // edge over x = 0.
  const puntos = [[columna(-2.5), ay], [columna(-2.5), ay - 3], [columna(2.5), ay], [ax, ay], [ax + aw, ay],
    [columna(0), ay + ah]];
  const holgura = 0.5;
  for (const [i, { texto, caja, marca }] of (await apunta(pagina, puntos)).entries()) {
    const [, x, y] = texto.match(/^x = (\S+), f\(x\) = (\S+)$/) || [];
    assert.ok(Number(y) >= 0 && Number(y) <= 4 && Math.abs(Number(x) ** 2 - Number(y)) < 1e-8, `${puntos[i]}: ${texto}`);
    assert.ok(marca[0] >= ax - holgura && marca[0] <= ax + aw + holgura &&
      marca[1] >= ay - holgura && marca[1] <= ay + ah + holgura, `${puntos[i]}: the mark at ${marca}`);
    assert.ok(caja[0] >= ax - holgura && caja[2] <= ax + aw + holgura &&
      caja[1] >= ay - holgura && caja[3] <= ay + ah + holgura, `${puntos[i]}: the readout at ${caja}`);
  }
  assert.deepEqual(pagina.errores, []);
  // Pointing at the drawn curve's ends reads them: the readout has every
  // point of the plot's data.
  await pagina.close();
  const recta = await abre('#f=x&from=-1&to=1&points=0');
  const camino = (await piezas(recta)).trozos[0].puntos;
  const extremos = await apunta(recta, [camino[0], camino[camino.length - 1]]);
  assert.deepEqual(extremos.map((l) => l.texto), ['x = -1, f(x) = -1', 'x = 1, f(x) = 1']);
  await recta.close();
});

test('the fault marks sit under the characters at fault, outside the BMP too, in a copy equal to the text', async () => {
  const pagina = await abre();
  // Each text with the characters it marks, by their place in the text
  // (in characters), as consola places its faults.
  for (const [texto, marcados] of [
    ['𝑥*𝑥+*1', [[0, '𝑥'], [2, '𝑥'], [4, '*']]],
    ['𝑥𝑥+*1', [[1, '𝑥'], [3, '*']]],
    ['1+𝑥*2+', [[2, '𝑥'], [5, '+']]],
    ['€+*𝑥', [[0, '€'], [2, '*'], [3, '𝑥']]],
    // A fault at the end marks a blank after the text.
    ['((', [[2, ' ']]],
  ]) {
    await escribe(pagina, texto);
    const { copia, trozos, resumen } = await pagina.evaluate(() => {
      const marcas = document.getElementById('marcas');
      return {
        resumen: document.getElementById('summary').textContent,
        copia: marcas.textContent,
        trozos: [...marcas.childNodes].map((n) => [n.nodeType === 1 && n.classList.contains('falta'), n.textContent]),
      };
    });
    // The copy under the field is the text (and a blank for a fault at
    // its end), with no piece that splits a character.
    assert.equal(copia.replace(/ $/, ''), texto, texto);
    assert.ok(trozos.every(([, t]) => t.isWellFormed()), `${texto}: a lone surrogate in ${JSON.stringify(trozos)}`);
    const vistos = [];
    let caracter = 0;
    for (const [falta, t] of trozos) {
      if (falta) vistos.push([caracter, t]);
      caracter += [...t].length;
    }
    assert.deepEqual(vistos, marcados, texto);
    // The summary places its faults on those characters too, counting
    // from 1.
    const lugares = [...resumen.matchAll(/at character (\d+)/g)].map((m) => Number(m[1]) - 1);
    assert.ok(lugares.length && lugares.every((l) => marcados.some(([c]) => c === l)), `${texto}: ${resumen}`);
  }
  await pagina.close();
});

test('every key of the plot: + and = (the + key without Shift) zoom in, - and _ zoom out, the arrows pan, in x and in a given y', async () => {
  const pagina = await abre('#f=x&from=-8&to=8&ymin=-4&ymax=4&points=0');
  // Each axis's middle and width, from the fields.
  const ventana = () => pagina.evaluate(() => {
    const v = (id) => Number(document.getElementById(id).value);
    return [[(v('from') + v('to')) / 2, v('to') - v('from')], [(v('ymin') + v('ymax')) / 2, v('ymax') - v('ymin')]];
  });
  await pagina.focus('#plot');
  // The key, the factor of the widths, and the share of them each middle moves.
  for (const [tecla, factor, dx, dy] of [['+', 0.5, 0, 0], ['=', 0.5, 0, 0], ['-', 2, 0, 0], ['_', 2, 0, 0],
    ['ArrowLeft', 1, -0.1, 0], ['ArrowRight', 1, 0.1, 0], ['ArrowUp', 1, 0, 0.1], ['ArrowDown', 1, 0, -0.1]]) {
    const antes = await ventana();
    await pagina.keyboard.press(tecla);
    const despues = await ventana();
    const esperada = antes.map(([c, w], eje) => [c + [dx, dy][eje] * w, w * factor]);
    const cerca = despues.every(([c, w], eje) =>
      Math.abs(c - esperada[eje][0]) < 1e-6 * w && Math.abs(w / esperada[eje][1] - 1) < 1e-9);
    assert.ok(cerca, `${tecla}: ${JSON.stringify(antes)} to ${JSON.stringify(despues)}`);
  }
  await pagina.close();
});

test('with the points of interest off, nothing of an older text is read: no root of x^3-2*x on x^2+1', async () => {
  const pagina = await abre('#f=x^3-2*x&from=-3&to=3');
  await pagina.waitForFunction(() => document.querySelectorAll('#notables li').length === 5);
  await pagina.uncheck('#points');
  await escribe(pagina, 'x^2+1');
  await pagina.waitForTimeout(400);
  // The pointer over every row of the picture at the old points' columns.
  const { area: [ax, ay, aw, ah] } = await piezas(pagina);
  const [, , ancho, alto] = (await pagina.getAttribute('#plot svg', 'viewBox')).split(' ').map(Number);
  const puntos = [];
  for (const x of [-1.414, -0.8165, 0, 0.8165, 1.414]) {
    for (let sy = 0; sy <= alto; sy += 1) puntos.push([ax + ((x + 3) / 6) * aw, sy]);
  }
  const lecturas = new Set((await apunta(pagina, puntos)).map((l) => l.texto));
  const ajenas = [...lecturas].filter((t) => !/^(x = \S+, f\(x\) = \S+)?$/.test(t));
  assert.deepEqual(ajenas, []);
  assert.ok(ah > 0 && ancho > 0);
  assert.doesNotMatch(await pagina.evaluate(() => document.body.innerText), /(root|maximum|minimum) at x =/);
  assert.deepEqual(pagina.errores, []);
  await pagina.close();
});
