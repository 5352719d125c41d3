// The page's texts and numbers as people type and read them: byte offsets
// of the module placed by character, the faults marked under the text, the
// one-line summary, short numbers, the interval fields read as grafica
// reads its options, and the ends of a moved view rounded and bounded.
// Nothing here touches the module or the page's state.

// The interval the view may reach: wider than this the values of x lose
// their meaning, narrower the doubles run out. y alike.
export const MAX_ABS = 1e15;
const ANCHO_MAX = 1e12;
const ANCHO_MIN_RELATIVO = 1e-10;

// The UTF-16 index in `texto` of the character that holds UTF-8 byte
// `byte` (the module counts positions in bytes; a fault may point into
// the middle of a character of two or more); texto.length past its end.
export function indiceDeByte(texto, byte) {
  let b = 0;
  let i = 0;
  while (i < texto.length) {
    const c = texto.codePointAt(i);
    const largo = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    if (byte < b + largo) return i;
    b += largo;
    i += c >= 0x10000 ? 2 : 1;
  }
  return i;
}

// The copy of the text under the input, with every offending character
// marked; a fault at the end of the text marks a blank after it.
export function marcaFaltas(marcas, entrada, texto, faltas) {
  const en = new Set(faltas.map(([posicion]) => indiceDeByte(texto, posicion)));
  marcas.replaceChildren();
  let tramo = '';
  const cierra = () => {
    if (tramo) marcas.append(tramo);
    tramo = '';
  };
  for (let i = 0; i < texto.length; ++i) {
    if (en.has(i)) {
      cierra();
      const span = document.createElement('span');
      span.className = 'falta';
      const c = texto.codePointAt(i);
      span.textContent = String.fromCodePoint(c);
      if (c >= 0x10000) ++i;
      marcas.append(span);
    } else {
      tramo += texto[i];
    }
  }
  cierra();
  if (en.has(texto.length)) {
    const span = document.createElement('span');
    span.className = 'falta';
    span.textContent = ' ';
    marcas.append(span);
  }
  marcas.scrollLeft = entrada.scrollLeft;
}

// The module's messages in plain words, for the one-line summary; the
// report keeps the module's own.
const PALABRAS = {
  'Bad Tree': 'nothing to read',
  'Missing Operator': 'missing operator',
  'Missing First Operator': 'nothing before an operator',
  'Missing Second Operator': 'nothing after an operator',
  'Unknow Function': 'unknown name',
  'Missing Argument': 'missing argument',
};

// One line for the status and for screen readers: what the text of
// function `nombre` is, and where its first faults are, by character, in
// the order they stand in the text. A NUL byte ends the text, as consola
// reads it, and says so.
export function resumen(texto, r, nombre = 'f', variables = []) {
  if (texto === '') return `Type a function of x, such as x^2+3*sin(x).`;
  if (r.aviso) return r.aviso;
  const nul = texto.indexOf('\0');
  const finNul = nul >= 0
    ? `; the text holds a NUL byte at character ${[...texto.slice(0, nul)].length + 1}: the expression ends there` : '';
  if (r.sano) {
    const usadas = variables.filter((v) => nombreEn(texto, v));
    return usadas.length
      ? `${nombre}(x) is sound, with the slider${usadas.length > 1 ? 's' : ''} ${usadas.join(', ')}: values at x = 0…4${finNul}`
      : `${nombre}(x) is sound: values at x = 0…4${finNul}`;
  }
  const n = r.faltas.length;
  const primeras = [...r.faltas].sort((a, b) => a[0] - b[0]).slice(0, 3).map(([posicion, mensaje]) =>
    `${PALABRAS[mensaje] || mensaje} at character ${[...texto.slice(0, indiceDeByte(texto, posicion))].length + 1}`);
  return `${n === 1 ? '1 fault' : `${n} faults`}: ${primeras.join(', ')}${n > 3 ? ', …' : ''}${finNul}`;
}

// The names in a text that may be sliders: ASCII names that are not x, in
// the order they first stand (the module decides which of them are).
export function nombresEn(texto) {
  const vistos = [];
  for (const m of texto.split('\0')[0].matchAll(/[A-Za-z][A-Za-z0-9_]*/g)) {
    if (m[0] !== 'x' && !vistos.includes(m[0])) vistos.push(m[0]);
  }
  return vistos;
}

export function nombreEn(texto, nombre) {
  return nombresEn(texto).includes(nombre);
}

// A value of f for the table: ten significant digits, and words for
// what is not a number.
export function valorCorto(v) {
  if (v === 'Inf') return '∞';
  if (v === '-Inf') return '−∞';
  if (v === 'NaN') return 'undefined';
  return numeroCorto(v);
}

// A number for the description: four significant digits.
export function numeroBreve(v) {
  if (v === 0 || Math.abs(v) < 1e-12) return '0';
  return String(Number(v.toPrecision(4)));
}

// A number for people: ten significant digits.
export function numeroCorto(v) {
  if (v === 0) return '0';
  const texto = String(Number(v.toPrecision(10)));
  return texto;
}

// A number as grafica's options read one: decimal, with an optional sign
// (the Unicode minus too) and exponent; no hexadecimal, no infinity, no
// blanks inside. NaN for anything else.
export function leeNumero(texto) {
  const t = texto.trim().replace(/\u2212/g, '-');
  return /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(t) ? Number(t) : NaN;
}

// A short text for an end of the interval that a zoom or a pan moved:
// enough digits to tell apart a millionth of the interval's width.
export function redondea(valor, ancho) {
  const decimales = Math.min(20, Math.max(0, Math.ceil(-Math.log10(ancho)) + 6));
  const texto = String(Number(valor.toFixed(decimales)));
  return texto === '-0' ? '0' : texto;
}

// [desde, hasta] within the reachable ones, at least as wide as the
// doubles allow about its middle.
export function acota(desde, hasta) {
  let ancho = hasta - desde;
  const centro = (desde + hasta) / 2;
  const minimo = ANCHO_MIN_RELATIVO * Math.max(1, Math.abs(centro));
  if (!(ancho >= minimo)) ancho = minimo;
  if (ancho > ANCHO_MAX) ancho = ANCHO_MAX;
  let d = centro - ancho / 2;
  let h = centro + ancho / 2;
  if (d < -MAX_ABS) { h += -MAX_ABS - d; d = -MAX_ABS; }
  if (h > MAX_ABS) { d -= h - MAX_ABS; h = MAX_ABS; }
  return [d, h, ancho];
}
