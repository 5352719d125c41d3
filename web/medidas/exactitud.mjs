// Exactness and speed of the WebAssembly build against the native one:
// compiles web/exactitud.cpp natively against a native build's libraries,
// runs it and build-web's exactitud.js under Node.js, and counts the points
// whose value differs in any bit and the 14-decimal lines that differ;
// with --time, the cost of a point of function_calculate_many in each.
//
//   node web/medidas/exactitud.mjs [--time] [BUILD_WEB] [NATIVE_BUILD]
//
// BUILD_WEB defaults to build-web, NATIVE_BUILD to build (any native build
// with the programs: its src/libfuncion.a and programs/libfuncion_comun.a).
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const argumentos = process.argv.slice(2);
const tiempos = argumentos[0] === '--time';
if (tiempos) argumentos.shift();
const web = path.resolve(argumentos[0] || path.join(raiz, 'build-web'));
const nativo = path.resolve(argumentos[1] || path.join(raiz, 'build'));

const programa = path.join(web, 'exactitud-nativo');
execFileSync(process.env.CXX || 'c++', [
  '-O2', '-std=c++17', `-I${raiz}/include`, `-I${raiz}/frente`, path.join(raiz, 'web', 'exactitud.cpp'),
  path.join(nativo, 'frente', 'libfuncion_frente.a'), path.join(nativo, 'src', 'libfuncion.a'), '-o', programa,
]);
const opciones = tiempos ? ['--time'] : [];
const lineas = (salida) => salida.toString().trimEnd().split('\n');
const deNativo = lineas(execFileSync(programa, opciones, { maxBuffer: 1 << 26 }));
const deWeb = lineas(execFileSync(process.execPath, [path.join(web, 'exactitud.js'), ...opciones], { maxBuffer: 1 << 26 }));
if (deNativo.length !== deWeb.length) throw new Error('the two runs gave different numbers of lines');

const cuenta = { v: [0, 0], l: [0, 0] };
// How far apart two values are, in units in the last place, from their
// bits in hexadecimal: the doubles in order as integers. NaN is left out.
const enOrden = (hex) => {
  const b = BigInt(`0x${hex}`);
  return b >> 63n ? -(b & 0x7fffffffffffffffn) : b;
};
const esNaN = (hex) => (BigInt(`0x${hex}`) & 0x7fffffffffffffffn) > 0x7ff0000000000000n;
let cercanos = 0; // values that differ by 1 or 2 units
let maxUlp = 0n;
const expresiones = new Set();
const conDiferencia = new Set();
const porRutina = new Map();
const ejemplos = [];
const ns = [];
for (let i = 0; i < deNativo.length; ++i) {
  const a = deNativo[i].split(' ');
  const b = deWeb[i].split(' ');
  const [tipo, texto] = a;
  if (tipo === 't') {
    ns.push([texto, Number(a[2]), Number(b[2])]);
    continue;
  }
  if (b[1] !== texto || b[2] !== a[2]) throw new Error(`the runs went apart at line ${i + 1}`);
  const distinto = deNativo[i] !== deWeb[i];
  cuenta[tipo][0] += 1;
  cuenta[tipo][1] += distinto ? 1 : 0;
  if (tipo === 'v') {
    expresiones.add(texto);
    if (/^[a-z0-9]+\(x\)$|^x\^3\.7$|^2\.5\^x$/.test(texto)) {
      const r = porRutina.get(texto) || [0, 0];
      r[0] += 1;
      r[1] += distinto ? 1 : 0;
      porRutina.set(texto, r);
    }
    if (distinto) {
      conDiferencia.add(texto);
      if (!esNaN(a[3]) && !esNaN(b[3])) {
        const d = enOrden(a[3]) > enOrden(b[3]) ? enOrden(a[3]) - enOrden(b[3]) : enOrden(b[3]) - enOrden(a[3]);
        cercanos += d <= 2n ? 1 : 0;
        maxUlp = d > maxUlp ? d : maxUlp;
      }
    }
  } else if (distinto) {
    ejemplos.push(`${texto} at x = ${a[2]}: native ${a[3]}, WebAssembly ${b[3]}`);
  }
}
console.log(`values: ${cuenta.v[1]} of ${cuenta.v[0]} points differ in some bit ` +
  `(${(100 * cuenta.v[1] / cuenta.v[0]).toFixed(2)} %), in ${conDiferencia.size} of ${expresiones.size} expressions`);
console.log(`  ${cercanos} of them by 1 or 2 units in the last place, at most ${maxUlp}`);
console.log(`14-decimal lines at x = 0..4: ${cuenta.l[1]} of ${cuenta.l[0]} differ`);

// The figures the page's footnote shows, in the one file it reads them
// from; CI makes it again and fails when it changed.
if (!tiempos) {
  const cifras = {
    puntos: cuenta.v[0], expresiones: expresiones.size, distintos: cuenta.v[1], cercanos,
    maxUlp: Number(maxUlp), lineas: cuenta.l[0], lineasDistintas: cuenta.l[1],
  };
  writeFileSync(path.join(raiz, 'web', 'cifras.js'),
    '// Made by web/medidas/exactitud.mjs: the page\'s values against the native program\'s.\n' +
    `export const cifrasExactitud = ${JSON.stringify(cifras)};\n`);
}
for (const e of ejemplos) console.log(`  ${e}`);
console.log('each routine alone (points that differ / points):');
for (const [texto, [n, d]] of porRutina) console.log(`  ${texto}: ${d} / ${n}`);
if (ns.length) {
  console.log('function_calculate_many, ns a point (native, WebAssembly, ratio):');
  let producto = 1;
  for (const [texto, a, b] of ns) {
    console.log(`  ${texto}: ${a.toFixed(2)} ${b.toFixed(2)} ${(b / a).toFixed(2)}`);
    producto *= b / a;
  }
  console.log(`  geometric mean of the ratios: ${(producto ** (1 / ns.length)).toFixed(2)}`);
}
