// The page: reads the inputs and the address, hands the text to the module
// (check, consola's report and hints, values) and the interval to grafica's
// sampler and SVG writer, and shows what they give. Nothing here evaluates
// f: the zoom, the pan and the hover only move the interval and read the
// sampled points.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const entrada = $('expr');
  const campoDesde = $('from');
  const campoHasta = $('to');
  const lienzo = $('plot');

  const INICIAL = { texto: 'x^2+3*sin(x)', desde: '-10', hasta: '10' };
  // The interval the view may reach: wider than this the values of x lose
  // their meaning, narrower the doubles run out.
  const MAX_ABS = 1e15;
  const ANCHO_MAX = 1e12;
  const ANCHO_MIN_RELATIVO = 1e-10;

  let modulo = null;
  const estado = {
    sano: false,
    desde: -10,
    hasta: 10,
    svg: '',
    marco: null,  // [x0, x1, y0, y1, left, top, width, height, pieces, evaluations, exhausted]
    puntos: null, // x and y in turn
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
    return JSON.parse(conTexto(texto, (p, largo) => modulo.UTF8ToString(modulo._web_revisa(p, largo))));
  }

  function grafica(desde, hasta, ancho, alto) {
    const svg = modulo.UTF8ToString(modulo._web_grafica(desde, hasta, ancho, alto));
    const m = modulo._web_marco() >> 3;
    const n = modulo._web_numero_puntos();
    const p = modulo._web_puntos() >> 3;
    return {
      svg,
      marco: Array.from(modulo.HEAPF64.subarray(m, m + 11)),
      puntos: modulo.HEAPF64.slice(p, p + 2 * n),
    };
  }

  // ------------------------------------------------------------ the text

  // The UTF-16 index in `texto` of the character at UTF-8 byte `byte`.
  function indiceDeByte(texto, byte) {
    let b = 0;
    let i = 0;
    while (i < texto.length && b < byte) {
      const c = texto.codePointAt(i);
      b += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
      i += c >= 0x10000 ? 2 : 1;
    }
    return i;
  }

  // The copy of the text under the input, with every offending character
  // marked; a fault at the end of the text marks a blank after it.
  function marcaFaltas(texto, faltas) {
    const marcas = $('marcas');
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

  function muestraRevision(texto, r) {
    $('report').textContent = r.informe;
    const estadoTexto = $('estado');
    const n = r.faltas.length;
    if (r.aviso) {
      estadoTexto.textContent = r.aviso;
    } else if (r.sano) {
      estadoTexto.textContent = 'Sound: its values at x = 0 to 4';
    } else {
      estadoTexto.textContent = n === 1 ? '1 fault' : `${n} faults`;
    }
    estadoTexto.classList.toggle('mal', !r.sano);
    entrada.setAttribute('aria-invalid', r.sano ? 'false' : 'true');
    marcaFaltas(texto, r.faltas);
    const pistas = $('pistas');
    pistas.replaceChildren(...r.pistas.map((pista) => {
      const p = document.createElement('p');
      p.textContent = pista;
      return p;
    }));
  }

  // ------------------------------------------------------------ the interval

  function leeNumero(texto) {
    const t = texto.trim();
    return t === '' ? NaN : Number(t);
  }

  // The interval of the inputs, or a reason why it is none.
  function leeIntervalo() {
    const desde = leeNumero(campoDesde.value);
    const hasta = leeNumero(campoHasta.value);
    let aviso = '';
    if (!Number.isFinite(desde) || !Number.isFinite(hasta)) {
      aviso = 'from and to must be numbers, such as -10 or 2.5e3';
    } else if (!(desde < hasta)) {
      aviso = 'from must be less than to';
    } else if (Math.abs(desde) > MAX_ABS || Math.abs(hasta) > MAX_ABS) {
      aviso = 'from and to must lie within ±1e15';
    }
    const fuera = (v) => !Number.isFinite(v) || Math.abs(v) > MAX_ABS;
    campoDesde.setAttribute('aria-invalid', aviso && fuera(desde) ? 'true' : 'false');
    campoHasta.setAttribute('aria-invalid', aviso && (fuera(hasta) || !fuera(desde)) ? 'true' : 'false');
    $('aviso-intervalo').textContent = aviso;
    return aviso ? null : { desde, hasta };
  }

  // A short text for an end of the interval that a zoom or a pan moved:
  // enough digits to tell apart a millionth of the interval's width.
  function redondea(valor, ancho) {
    const decimales = Math.min(20, Math.max(0, Math.ceil(-Math.log10(ancho)) + 6));
    const texto = String(Number(valor.toFixed(decimales)));
    return texto === '-0' ? '0' : texto;
  }

  // Moves the view to [desde, hasta], within the reachable ones.
  function mueve(desde, hasta) {
    let ancho = hasta - desde;
    const centro = (desde + hasta) / 2;
    const minimo = ANCHO_MIN_RELATIVO * Math.max(1, Math.abs(centro));
    if (!(ancho >= minimo)) ancho = minimo;
    if (ancho > ANCHO_MAX) ancho = ANCHO_MAX;
    let d = centro - ancho / 2;
    let h = centro + ancho / 2;
    if (d < -MAX_ABS) { h += -MAX_ABS - d; d = -MAX_ABS; }
    if (h > MAX_ABS) { d -= h - MAX_ABS; h = MAX_ABS; }
    campoDesde.value = redondea(d, ancho);
    campoHasta.value = redondea(h, ancho);
    actualizaGrafica();
    guardaDireccion();
  }

  function acerca(factor, xFijo) {
    const { desde, hasta } = estado;
    const x = xFijo === undefined ? (desde + hasta) / 2 : xFijo;
    mueve(x - (x - desde) * factor, x + (hasta - x) * factor);
  }

  function desplaza(fraccion) {
    const ancho = estado.hasta - estado.desde;
    mueve(estado.desde + fraccion * ancho, estado.hasta + fraccion * ancho);
  }

  // ------------------------------------------------------------ the plot

  function tamanoLamina() {
    const ancho = Math.max(300, Math.round(lienzo.clientWidth || 800));
    const alto = Math.round(Math.min(520, Math.max(260, ancho * 0.62)));
    return { ancho, alto };
  }

  function actualizaGrafica() {
    const intervalo = leeIntervalo();
    $('lectura').textContent = '';
    if (!estado.sano || !intervalo) {
      estado.svg = '';
      estado.marco = null;
      estado.puntos = null;
      const p = document.createElement('p');
      p.className = 'vacio';
      p.textContent = !estado.sano ? 'No plot: the expression has faults.' : 'No plot: the interval is not valid.';
      lienzo.replaceChildren(p);
      $('guardar').disabled = true;
      return;
    }
    estado.desde = intervalo.desde;
    estado.hasta = intervalo.hasta;
    const { ancho, alto } = tamanoLamina();
    const g = grafica(intervalo.desde, intervalo.hasta, ancho, alto);
    estado.svg = g.svg;
    estado.marco = g.marco;
    estado.puntos = g.puntos;
    estado.ancho = ancho;
    estado.alto = alto;
    lienzo.innerHTML = g.svg;
    const svg = lienzo.querySelector('svg');
    if (svg) {
      svg.setAttribute('aria-hidden', 'true');
      svg.setAttribute('focusable', 'false');
    }
    $('guardar').disabled = false;
    if (g.marco[10] === 1) {
      $('lectura').textContent =
        'The curve changes faster than the pixels can follow here: it shows as a band.';
    }
  }

  // The point of the curve nearest to (sx, sy), in the picture's units,
  // among those inside the plot area.
  function masCercano(sx, sy) {
    const [x0, x1, y0, y1, izquierda, arriba, w, h] = estado.marco;
    const pts = estado.puntos;
    let mejor = -1;
    let distancia = Infinity;
    for (let i = 0; i < pts.length; i += 2) {
      const px = izquierda + ((pts[i] - x0) / (x1 - x0)) * w;
      const py = arriba + ((y1 - pts[i + 1]) / (y1 - y0)) * h;
      if (py < arriba || py > arriba + h) continue;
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
      px: izquierda + ((pts[mejor] - x0) / (x1 - x0)) * w,
      py: arriba + ((y1 - pts[mejor + 1]) / (y1 - y0)) * h,
    };
  }

  function numeroCorto(v) {
    if (v === 0) return '0';
    const texto = String(Number(v.toPrecision(10)));
    return texto;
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

  function muestraPunto(evento) {
    if (!estado.marco || !estado.puntos.length) return;
    const { sx, sy } = enLamina(evento);
    const p = masCercano(sx, sy);
    const svg = lienzo.querySelector('svg');
    let marca = svg.querySelector('.marca');
    if (!p) {
      if (marca) marca.remove();
      return;
    }
    if (!marca) {
      marca = document.createElementNS('http://www.w3.org/2000/svg', 'circle');
      marca.setAttribute('class', 'marca');
      marca.setAttribute('r', '4');
      svg.append(marca);
    }
    marca.setAttribute('cx', p.px.toFixed(2));
    marca.setAttribute('cy', p.py.toFixed(2));
    $('lectura').textContent = `x = ${numeroCorto(p.x)}, f(x) = ${numeroCorto(p.y)}`;
  }

  // ------------------------------------------------------------ the address

  function leeDireccion() {
    const valores = {};
    for (const parte of location.hash.replace(/^#/, '').split('&')) {
      const igual = parte.indexOf('=');
      if (igual < 0) continue;
      const clave = parte.slice(0, igual);
      let valor = parte.slice(igual + 1);
      try {
        valor = decodeURIComponent(valor);
      } catch (e) {
        // A malformed escape: the text as it stands.
      }
      valores[clave] = valor;
    }
    return valores;
  }

  function guardaDireccion() {
    const hash = `#f=${encodeURIComponent(entrada.value)}` +
      `&from=${encodeURIComponent(campoDesde.value.trim())}` +
      `&to=${encodeURIComponent(campoHasta.value.trim())}`;
    if (location.hash !== hash) history.replaceState(null, '', hash);
  }

  function cargaDireccion() {
    const v = leeDireccion();
    entrada.value = v.f !== undefined ? v.f : INICIAL.texto;
    campoDesde.value = v.from !== undefined ? v.from : INICIAL.desde;
    campoHasta.value = v.to !== undefined ? v.to : INICIAL.hasta;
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
    for (const campo of [campoDesde, campoHasta]) {
      campo.addEventListener('input', () => {
        actualizaGrafica();
        guardaDireccion();
      });
    }
    $('entrada').addEventListener('submit', (e) => e.preventDefault());
    window.addEventListener('hashchange', () => {
      const v = leeDireccion();
      if (v.f !== entrada.value || v.from !== campoDesde.value.trim() || v.to !== campoHasta.value.trim()) {
        cargaDireccion();
      }
    });

    $('acerca').addEventListener('click', () => estado.marco && acerca(0.5));
    $('aleja').addEventListener('click', () => estado.marco && acerca(2));
    $('restablece').addEventListener('click', () => {
      campoDesde.value = INICIAL.desde;
      campoHasta.value = INICIAL.hasta;
      actualizaGrafica();
      guardaDireccion();
    });
    $('guardar').addEventListener('click', () => {
      if (!estado.svg) return;
      const enlace = document.createElement('a');
      enlace.href = URL.createObjectURL(new Blob([estado.svg], { type: 'image/svg+xml' }));
      enlace.download = 'f.svg';
      document.body.append(enlace);
      enlace.click();
      enlace.remove();
      setTimeout(() => URL.revokeObjectURL(enlace.href), 1000);
    });

    // The wheel, or a pinch on a touchpad (a wheel with ctrlKey), zooms x
    // around the pointer.
    lienzo.addEventListener('wheel', (e) => {
      if (!estado.marco) return;
      e.preventDefault();
      const unidad = e.deltaMode === 1 ? 0.05 : e.deltaMode === 2 ? 1 : 0.002;
      const factor = Math.exp(Math.max(-1, Math.min(1, e.deltaY * unidad)));
      acerca(factor, xEnLamina(enLamina(e).sx));
    }, { passive: false });

    // Dragging pans; two fingers pinch.
    const punteros = new Map();
    let arrastre = null;
    let pendiente = null;
    const pinta = () => {
      if (pendiente) {
        const [d, h] = pendiente;
        pendiente = null;
        mueve(d, h);
      }
    };
    const pide = (d, h) => {
      if (!pendiente) requestAnimationFrame(pinta);
      pendiente = [d, h];
    };
    const iniciaArrastre = () => {
      const lista = [...punteros.values()];
      arrastre = { desde: estado.desde, hasta: estado.hasta, inicio: lista.map((p) => ({ ...p })) };
    };
    lienzo.addEventListener('pointerdown', (e) => {
      if (!estado.marco || e.button !== 0) return;
      lienzo.setPointerCapture(e.pointerId);
      punteros.set(e.pointerId, { x: e.clientX, y: e.clientY });
      lienzo.classList.add('arrastrando');
      iniciaArrastre();
    });
    lienzo.addEventListener('pointermove', (e) => {
      if (!punteros.has(e.pointerId)) {
        if (e.pointerType === 'mouse') muestraPunto(e);
        return;
      }
      punteros.set(e.pointerId, { x: e.clientX, y: e.clientY });
      if (!arrastre || !estado.marco) return;
      const { escala } = enLamina(e);
      const [, , , , , , w] = estado.marco;
      const ancho = arrastre.hasta - arrastre.desde;
      const ahora = [...punteros.values()];
      if (ahora.length >= 2 && arrastre.inicio.length >= 2) {
        const antes = Math.abs(arrastre.inicio[0].x - arrastre.inicio[1].x);
        const despues = Math.abs(ahora[0].x - ahora[1].x);
        if (antes < 10 || despues < 10) return;
        const factor = antes / despues;
        const medio = ((arrastre.inicio[0].x + arrastre.inicio[1].x) / 2 - lienzo.querySelector('svg').getBoundingClientRect().left) * escala;
        const xm = arrastre.desde + ((medio - estado.marco[4]) / w) * ancho;
        pide(xm - (xm - arrastre.desde) * factor, xm + (arrastre.hasta - xm) * factor);
      } else {
        const dx = ((e.clientX - arrastre.inicio[0].x) * escala / w) * ancho;
        pide(arrastre.desde - dx, arrastre.hasta - dx);
      }
    });
    const suelta = (e) => {
      punteros.delete(e.pointerId);
      if (punteros.size === 0) {
        arrastre = null;
        lienzo.classList.remove('arrastrando');
      } else {
        iniciaArrastre();
      }
    };
    lienzo.addEventListener('pointerup', suelta);
    lienzo.addEventListener('pointercancel', suelta);
    lienzo.addEventListener('pointerleave', (e) => {
      if (e.pointerType === 'mouse' && !punteros.size) {
        const marca = lienzo.querySelector('.marca');
        if (marca) marca.remove();
      }
    });

    // The keyboard: arrows pan, + and - zoom.
    lienzo.addEventListener('keydown', (e) => {
      if (!estado.marco) return;
      const acciones = {
        ArrowLeft: () => desplaza(-0.1),
        ArrowRight: () => desplaza(0.1),
        '+': () => acerca(0.5),
        '=': () => acerca(0.5),
        '-': () => acerca(2),
        '_': () => acerca(2),
      };
      const accion = acciones[e.key];
      if (accion) {
        e.preventDefault();
        accion();
      }
    });

    // A new width: the picture is drawn again at it.
    let anchoVisto = lienzo.clientWidth;
    new ResizeObserver(() => {
      if (lienzo.clientWidth !== anchoVisto) {
        anchoVisto = lienzo.clientWidth;
        if (estado.sano) actualizaGrafica();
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
    $('estado').textContent = `The module did not load: ${error}`;
  });
})();
