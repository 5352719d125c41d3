// The page: reads the inputs and the address, hands the text to the module
// (check, consola's report and hints, values) and the interval to grafica's
// sampler, points of interest and SVG writer, and shows what they give.
// Nothing here evaluates f: the zoom, the pan and the readout (gestos.js)
// only move the window and read the sampled points. While the text has
// faults the last sound plot stays, dimmed, so that nothing moves as one
// types. The text and numbers as people type them are texto.js's, the
// address direccion.js's.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const entrada = $('expr');
  const campoDesde = $('from');
  const campoExtra = $('extra');
  const campoHasta = $('to');
  const campoYmin = $('ymin');
  const campoYmax = $('ymax');
  const campoLogy = $('logy');
  const campoPuntos = $('points');
  const lienzo = $('plot');
  const {
    MAX_ABS, marcaFaltas, resumen, valorCorto, numeroCorto, leeNumero, redondea, acota,
  } = textoPagina;

  const INICIAL = { texto: 'x^2+3*sin(x)', desde: '-10', hasta: '10' };
  // The points of interest are looked for once the text and the window
  // have been still this long (ms): they cost more than the plot, and a
  // keystroke or a pan in between makes them stale.
  const ESPERA_NOTABLES = 150;
  const CLASES_NOTABLES = ['root', 'max', 'min'];
  const NOMBRES_NOTABLES = { root: 'root', max: 'maximum', min: 'minimum' };

  let modulo = null;
  let esperaNotables = 0; // the timer of the coming search for points of interest
  const estado = {
    sano: false,
    textoSano: '', // the text of the plot shown
    desde: -10,
    hasta: 10,
    svg: '',
    marco: null,  // [x0, x1, y0, y1, left, top, width, height, pieces, evaluations, exhausted, log y]
    puntos: null, // x and y in turn
    notables: [], // the points of interest shown: {clase, x, y}
    generacion: 0, // counts the plots drawn, so that a late search knows it is stale
    ancho: 0,
    alto: 0,
  };

  // ------------------------------------------------------------ the module

  function conTexto(texto, llamada) {
    const largo = modulo.lengthBytesUTF8(texto);
    const p = modulo._malloc(largo + 1);
    modulo.stringToUTF8(texto, p, largo + 1);
    try {
      return llamada(p, largo);
    } finally {
      modulo._free(p);
    }
  }

  function revisa(texto) {
    const extra = campoExtra.checked ? 1 : 0;
    return JSON.parse(conTexto(texto, (p, largo) => modulo.UTF8ToString(modulo._web_revisa(p, largo, extra))));
  }

  function grafica(desde, hasta, ancho, alto, y) {
    const svg = modulo.UTF8ToString(modulo._web_grafica(desde, hasta, ancho, alto,
      y.fija ? y.ymin : 0, y.fija ? y.ymax : 0, y.log ? 1 : 0));
    const m = modulo._web_marco() >> 3;
    const n = modulo._web_numero_puntos();
    const p = modulo._web_puntos() >> 3;
    return {
      svg,
      marco: Array.from(modulo.HEAPF64.subarray(m, m + 12)),
      puntos: modulo.HEAPF64.slice(p, p + 2 * n),
    };
  }

  // The points of interest of the last plot, and its SVG with their marks.
  function buscaNotables() {
    const svg = modulo.UTF8ToString(modulo._web_busca_notables());
    const n = modulo._web_numero_notables();
    const p = modulo._web_notables() >> 3;
    const datos = modulo.HEAPF64.subarray(p, p + 3 * n);
    const notables = [];
    for (let i = 0; i < 3 * n; i += 3) {
      notables.push({ clase: CLASES_NOTABLES[datos[i]], x: datos[i + 1], y: datos[i + 2] });
    }
    return { svg, notables };
  }

  // ------------------------------------------------------------ the text

  // The table keeps its five rows, empty while the text has no values, so
  // that what follows it stays where it is.
  function muestraValores(valores) {
    const tabla = $('values');
    tabla.classList.toggle('vacia', valores.length === 0);
    tabla.tBodies[0].replaceChildren(...[0, 1, 2, 3, 4].map((x) => {
      const fila = document.createElement('tr');
      for (const texto of [String(x), x < valores.length ? valorCorto(valores[x]) : '–']) {
        const celda = document.createElement('td');
        celda.textContent = texto;
        fila.append(celda);
      }
      return fila;
    }));
  }

  function muestraRevision(texto, r) {
    const vacio = texto === '';
    // consola's exact text for any text typed; for none, an invitation.
    $('report').textContent = vacio ? '' : r.informe;
    const sumario = $('summary');
    sumario.textContent = resumen(texto, r);
    sumario.title = sumario.textContent;
    sumario.classList.toggle('mal', !vacio && !r.sano);
    entrada.setAttribute('aria-invalid', !vacio && !r.sano ? 'true' : 'false');
    marcaFaltas($('marcas'), entrada, texto, vacio ? [] : r.faltas);
    muestraValores(r.sano ? r.valores : []);
    $('hints').replaceChildren(...r.pistas.map((pista) => {
      const p = document.createElement('p');
      p.textContent = pista;
      return p;
    }));
  }

  // ------------------------------------------------------------ the interval

  // The window of the inputs, or a reason why there is none: x from desde
  // to hasta, y given or chosen from the values, linear or logarithmic.
  function leeIntervalo() {
    const desde = leeNumero(campoDesde.value);
    const hasta = leeNumero(campoHasta.value);
    const sinYmin = campoYmin.value.trim() === '';
    const sinYmax = campoYmax.value.trim() === '';
    const ymin = leeNumero(campoYmin.value);
    const ymax = leeNumero(campoYmax.value);
    const log = campoLogy.checked;
    const fuera = (v) => !Number.isFinite(v) || Math.abs(v) > MAX_ABS;
    const malos = new Set();
    let aviso = '';
    if (fuera(desde) || fuera(hasta)) {
      aviso = Number.isFinite(desde) && Number.isFinite(hasta)
        ? 'x from and to must lie within ±1e15' : 'x from and to must be numbers, such as -10 or 2.5e3';
      if (fuera(desde)) malos.add(campoDesde);
      if (fuera(hasta)) malos.add(campoHasta);
    } else if (!(desde < hasta)) {
      aviso = 'x from must be less than x to';
      malos.add(campoHasta);
    } else if (sinYmin !== sinYmax) {
      aviso = 'y from and to go together: both, or neither for a y range chosen from the values';
      malos.add(sinYmin ? campoYmin : campoYmax);
    } else if (!sinYmin && (!Number.isFinite(ymin) || !Number.isFinite(ymax))) {
      aviso = 'y from and to must be numbers, such as -1 or 2.5e3';
      if (!Number.isFinite(ymin)) malos.add(campoYmin);
      if (!Number.isFinite(ymax)) malos.add(campoYmax);
    } else if (!sinYmin && !(ymin < ymax && Number.isFinite(ymax - ymin))) {
      aviso = 'y from must be less than y to';
      malos.add(campoYmax);
    } else if (!sinYmin && log && !(ymin > 0)) {
      aviso = 'a logarithmic y axis takes a y range above 0: y from must be above 0';
      malos.add(campoYmin);
    }
    for (const campo of [campoDesde, campoHasta, campoYmin, campoYmax]) {
      campo.setAttribute('aria-invalid', malos.has(campo) ? 'true' : 'false');
    }
    $('aviso-intervalo').textContent = aviso;
    return aviso ? null : { desde, hasta, y: { fija: !sinYmin, ymin, ymax, log } };
  }

  // Moves the view to x in [desde, hasta], and y to [y0, y1] when given.
  function mueve(desde, hasta, y0, y1) {
    const [d, h, ancho] = acota(desde, hasta);
    campoDesde.value = redondea(d, ancho);
    campoHasta.value = redondea(h, ancho);
    if (y0 !== undefined) {
      if (campoLogy.checked) {
        // On a logarithmic axis the window moves in decades.
        const [l0, l1] = acota(Math.log10(y0), Math.log10(y1));
        campoYmin.value = String(Number((10 ** l0).toPrecision(6)));
        campoYmax.value = String(Number((10 ** l1).toPrecision(6)));
      } else {
        const [a, b, alto] = acota(y0, y1);
        campoYmin.value = redondea(a, alto);
        campoYmax.value = redondea(b, alto);
      }
    }
    actualizaGrafica();
    guardaDireccion();
  }

  // The y window shown, as values, and the same moved: a share of its
  // height (on a logarithmic axis, of its decades) and scaled about a
  // height by a factor.
  function ventanaY() {
    return [estado.marco[2], estado.marco[3]];
  }
  function transformaY(fraccion, factor, yFijo) {
    const [y0, y1] = ventanaY();
    const log = estado.marco[11] === 1;
    const h = (v) => (log ? Math.log10(v) : v);
    const v = (t) => (log ? 10 ** t : t);
    const h0 = h(y0);
    const h1 = h(y1);
    const alto = h1 - h0;
    const c = yFijo === undefined ? (h0 + h1) / 2 : h(yFijo);
    return [v(c - (c - h0) * factor + fraccion * alto), v(c + (h1 - c) * factor + fraccion * alto)];
  }

  // Zooms about x (the middle when not given) and, when the y range is
  // given, about y too.
  function acerca(factor, xFijo, yFijo) {
    const { desde, hasta } = estado;
    const x = xFijo === undefined ? (desde + hasta) / 2 : xFijo;
    const conY = campoYmin.value.trim() !== '';
    const [y0, y1] = conY ? transformaY(0, factor, yFijo) : [];
    mueve(x - (x - desde) * factor, x + (hasta - x) * factor, y0, y1);
  }

  // Pans by a share of the window in x and in y; a pan in y fixes the y
  // range where it was.
  function desplaza(fraccionX, fraccionY) {
    const ancho = estado.hasta - estado.desde;
    const [y0, y1] = fraccionY ? transformaY(fraccionY, 1) : [];
    mueve(estado.desde + fraccionX * ancho, estado.hasta + fraccionX * ancho, y0, y1);
  }

  // ------------------------------------------------------------ the plot

  function tamanoLamina() {
    const ancho = Math.max(300, Math.round(lienzo.clientWidth || 800));
    const alto = Math.round(Math.min(520, Math.max(260, ancho * 0.62)));
    return { ancho, alto };
  }

  // The last sound plot kept, dimmed, with a word on why; or none yet.
  function atenua(motivo) {
    escondeLectura();
    lienzo.classList.add('atenuado');
    const velo = $('velo');
    velo.hidden = false;
    if (estado.svg) {
      velo.textContent = `${motivo} The plot is the last sound one, of ${estado.textoSano}.`;
    } else {
      velo.textContent = motivo;
    }
    $('guardar').disabled = true;
    $('nota').textContent = '';
    clearTimeout(esperaNotables);
    $('notables').removeAttribute('aria-busy');
    $('puntos').classList.add('atenuado');
  }

  function actualizaGrafica() {
    const { ancho, alto } = tamanoLamina();
    lienzo.style.aspectRatio = `${ancho} / ${alto}`;
    const intervalo = leeIntervalo();
    if (!estado.sano || !intervalo) {
      if (entrada.value === '') {
        atenua('Type f(x) above to plot it.');
      } else {
        atenua(!estado.sano ? 'f(x) has faults (see the report).' : 'The window is not valid (see above).');
      }
      estado.vigente = false;
      return;
    }
    estado.desde = intervalo.desde;
    estado.hasta = intervalo.hasta;
    const g = grafica(intervalo.desde, intervalo.hasta, ancho, alto, intervalo.y);
    estado.svg = g.svg;
    estado.textoSano = entrada.value;
    estado.marco = g.marco;
    estado.puntos = g.puntos;
    estado.ancho = ancho;
    estado.alto = alto;
    estado.vigente = true;
    ++estado.generacion;
    pintaLamina(g.svg);
    lienzo.classList.remove('atenuado');
    $('puntos').classList.remove('atenuado');
    $('velo').hidden = true;
    $('guardar').disabled = false;
    $('nota').textContent = g.marco[10] === 1
      ? 'The curve changes faster than the pixels can follow here: it shows as a band.' : '';
    programaNotables();
  }

  // The picture, for the eye alone: the readout and the list speak for it.
  function pintaLamina(texto) {
    escondeLectura();
    lienzo.innerHTML = texto;
    const svg = lienzo.querySelector('svg');
    if (svg) {
      svg.setAttribute('aria-hidden', 'true');
      svg.setAttribute('focusable', 'false');
    }
  }

  // Where the picture puts y: its height, linear or logarithmic.
  function filaDe(y) {
    const [, , y0, y1, , arriba, , h, , , , log] = estado.marco;
    const a = (v) => (log === 1 ? Math.log10(v) : v);
    return arriba + ((a(y1) - a(y)) / (a(y1) - a(y0))) * h;
  }

  // The point of the curve nearest to (sx, sy), in the picture's units,
  // among those inside the plot area.
  function masCercano(sx, sy) {
    const [, , , , , arriba, , h] = estado.marco;
    const pts = estado.puntos;
    let mejor = -1;
    let distancia = Infinity;
    for (let i = 0; i < pts.length; i += 2) {
      const px = columnaDe(pts[i]);
      const py = filaDe(pts[i + 1]);
      if (!(py >= arriba && py <= arriba + h)) continue;
      const d = (px - sx) * (px - sx) + (py - sy) * (py - sy);
      if (d < distancia) {
        distancia = d;
        mejor = i;
      }
    }
    if (mejor < 0) return null;
    return {
      x: pts[mejor],
      y: pts[mejor + 1],
      px: columnaDe(pts[mejor]),
      py: filaDe(pts[mejor + 1]),
    };
  }

  // The picture's units under a pointer.
  function enLamina(evento) {
    const svg = lienzo.querySelector('svg');
    const caja = svg.getBoundingClientRect();
    const escala = estado.ancho / caja.width;
    return { sx: (evento.clientX - caja.left) * escala, sy: (evento.clientY - caja.top) * escala, escala };
  }

  function xEnLamina(sx) {
    const [x0, x1, , , izquierda, , w] = estado.marco;
    return x0 + ((sx - izquierda) / w) * (x1 - x0);
  }

  function yEnLamina(sy) {
    const [, , y0, y1, , arriba, , h, , , , log] = estado.marco;
    const a = (v) => (log === 1 ? Math.log10(v) : v);
    const altura = a(y1) - ((sy - arriba) / h) * (a(y1) - a(y0));
    return log === 1 ? 10 ** altura : altura;
  }

  function escondeLectura() {
    $('lectura').hidden = true;
    const marca = lienzo.querySelector('.marca');
    if (marca) marca.remove();
  }

  // Where the picture puts x.
  function columnaDe(x) {
    const [x0, x1, , , izquierda, , w] = estado.marco;
    return izquierda + ((x - x0) / (x1 - x0)) * w;
  }

  // A mark on the plot at (px, py), in the picture's units, and `texto`
  // beside it, on the side with room, inside the plot's box.
  function muestraLectura(px, py, texto) {
    const svg = lienzo.querySelector('svg');
    if (!svg) return;
    let marca = svg.querySelector('.marca');
    if (!marca) {
      marca = document.createElementNS('http://www.w3.org/2000/svg', 'circle');
      marca.setAttribute('class', 'marca');
      marca.setAttribute('r', '4');
      svg.append(marca);
    }
    marca.setAttribute('cx', px.toFixed(2));
    marca.setAttribute('cy', py.toFixed(2));
    const lectura = $('lectura');
    lectura.textContent = texto;
    lectura.hidden = false;
    const escala = estado.ancho / svg.getBoundingClientRect().width;
    const caja = lienzo.clientWidth;
    const cx = px / escala;
    const cy = py / escala;
    let izquierda = cx + 12;
    if (izquierda + lectura.offsetWidth > caja) izquierda = cx - 12 - lectura.offsetWidth;
    let arriba = cy - 12 - lectura.offsetHeight;
    if (arriba < 0) arriba = cy + 12;
    lectura.style.left = `${Math.max(0, izquierda)}px`;
    lectura.style.top = `${arriba}px`;
  }

  // What a point of interest is, in words.
  function textoNotable(p) {
    const donde = `x = ${numeroCorto(p.x)}`;
    return p.clase === 'root' ? `root at ${donde}`
      : `${NOMBRES_NOTABLES[p.clase]} at ${donde}, f(x) = ${numeroCorto(p.y)}`;
  }

  // The point of interest within a few pixels of (sx, sy), if any.
  function notableCercano(sx, sy, escala) {
    let mejor = null;
    let distancia = (10 * escala) ** 2;
    for (const p of estado.notables) {
      const d = (columnaDe(p.x) - sx) ** 2 + (filaDe(p.y) - sy) ** 2;
      if (d <= distancia) {
        distancia = d;
        mejor = p;
      }
    }
    return mejor;
  }

  // The point under the pointer, marked, and its x and f(x) beside it: a
  // point of interest when one is near, else the nearest sampled point.
  function muestraPunto(evento) {
    if (!estado.vigente || !estado.puntos.length) return;
    const { sx, sy, escala } = enLamina(evento);
    const notable = notableCercano(sx, sy, escala);
    if (notable) {
      muestraLectura(columnaDe(notable.x), filaDe(notable.y), textoNotable(notable));
      return;
    }
    const p = masCercano(sx, sy);
    if (!p) {
      escondeLectura();
      return;
    }
    muestraLectura(p.px, p.py, `x = ${numeroCorto(p.x)}, f(x) = ${numeroCorto(p.y)}`);
  }

  // ------------------------------------------------------------ the points of interest

  // The list under the plot, one button a point, which shows its point on
  // the plot when focused or pointed at; null when they are not asked for.
  function muestraNotables(notables) {
    const lista = $('notables');
    lista.removeAttribute('aria-busy');
    $('cuenta-notables').textContent = notables === null ? ''
      : notables.length === 0 ? 'No root, maximum or minimum is proven in this window.'
        : `Proven in this window (${notables.length}):`;
    lista.replaceChildren(...(notables || []).map((p) => {
      const boton = document.createElement('button');
      boton.type = 'button';
      boton.className = `notable ${p.clase}`;
      boton.textContent = textoNotable(p);
      const senala = () => estado.vigente && muestraLectura(columnaDe(p.x), filaDe(p.y), textoNotable(p));
      boton.addEventListener('focus', senala);
      boton.addEventListener('mouseenter', senala);
      boton.addEventListener('blur', escondeLectura);
      boton.addEventListener('mouseleave', escondeLectura);
      const item = document.createElement('li');
      item.append(boton);
      return item;
    }));
  }

  // The marks of the points of interest, as the SVG writer draws them in
  // `texto`, added to the picture shown, which stays as it is otherwise.
  function anadeMarcas(texto) {
    const grupo = new DOMParser().parseFromString(texto, 'image/svg+xml')
      .querySelector('rect.root, rect.max, rect.min')?.parentNode;
    const svg = lienzo.querySelector('svg');
    if (!grupo || !svg) return;
    svg.insertBefore(document.importNode(grupo, true), svg.querySelector('.marca'));
  }

  // Looks for the points of interest of the plot just drawn once things
  // have been still for a moment, and draws the plot again with them.
  function programaNotables() {
    clearTimeout(esperaNotables);
    estado.notables = [];
    if (!campoPuntos.checked) {
      muestraNotables(null);
      return;
    }
    $('notables').setAttribute('aria-busy', 'true');
    const generacion = estado.generacion;
    esperaNotables = setTimeout(() => {
      if (!estado.vigente || generacion !== estado.generacion) return;
      const inicio = performance.now();
      const { svg, notables } = buscaNotables();
      performance.measure('funcion:notables', { start: inicio });
      estado.svg = svg;
      estado.notables = notables;
      anadeMarcas(svg);
      muestraNotables(notables);
    }, ESPERA_NOTABLES);
  }

  // ------------------------------------------------------------ the address

  const direccion = creaDireccion({
    entrada, campoDesde, campoHasta, campoYmin, campoYmax, campoLogy, campoExtra, campoPuntos,
  }, INICIAL);

  function guardaDireccion() {
    const hash = direccion.escribe();
    if (location.hash !== hash) history.replaceState(null, '', hash);
  }

  function cargaDireccion() {
    direccion.lee();
    actualizaTodo();
  }

  // ------------------------------------------------------------ events

  // A keystroke in the expression: check, values, plot, address.
  function actualizaTodo() {
    const texto = entrada.value;
    const r = revisa(texto);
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
      if (location.hash !== direccion.escribe()) cargaDireccion();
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
    modulo = m;
    conecta();
    cargaDireccion();
    document.body.dataset.ready = '1';
  }, (error) => {
    $('summary').textContent = `The module did not load: ${error}`;
  });
})();
