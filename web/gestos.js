// The plot's gestures: the wheel and a touchpad's pinch zoom about the
// pointer, dragging or one finger moving sideways pans, two fingers pinch,
// a tap or the mouse over the plot reads a point, and with the plot focused
// the arrows pan and + and - zoom. They only move the window, through the
// page's own functions; one finger up or down is left to the page's scroll.
export function conectaGestos(lienzo, pagina) {
  const {
    estado, enLamina, xEnLamina, yEnLamina, acerca, mueve, desplaza, muestraPunto, escondeLectura,
  } = pagina;
  // A touch that moves this many pixels decides: sideways it pans the
  // plot, up or down it is the page's scroll.
  const UMBRAL_TOQUE = 8;

  // The wheel, or a pinch on a touchpad (a wheel with ctrlKey), zooms x
  // around the pointer, and y too when its range is given.
  lienzo.addEventListener('wheel', (e) => {
    if (!estado.vigente) return;
    e.preventDefault();
    const unidad = e.deltaMode === 1 ? 0.05 : e.deltaMode === 2 ? 1 : 0.002;
    const factor = Math.exp(Math.max(-1, Math.min(1, e.deltaY * unidad)));
    const { sx, sy } = enLamina(e);
    acerca(factor, xEnLamina(sx), yEnLamina(sy));
  }, { passive: false });

  // Dragging pans x; a touch pans only once it clearly goes sideways, and
  // two fingers pinch.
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
  const activos = () => [...punteros.values()].filter((p) => p.activo);
  // The plot keeps the pointer while it pans, even off its box; a pointer
  // that is no longer down cannot be kept, and needs not be.
  const retiene = (id) => {
    try {
      lienzo.setPointerCapture(id);
    } catch (e) {
      // gone already
    }
  };
  const iniciaArrastre = () => {
    const lista = activos();
    arrastre = lista.length
      ? { desde: estado.desde, hasta: estado.hasta, inicio: lista.map((p) => ({ ...p })) } : null;
  };
  lienzo.addEventListener('pointerdown', (e) => {
    if (!estado.vigente || (e.pointerType === 'mouse' && e.button !== 0)) return;
    const toque = e.pointerType !== 'mouse';
    // A touch waits to see where it goes; a second finger pinches at once.
    const activo = !toque || activos().length > 0 || punteros.size > 0;
    punteros.set(e.pointerId, { x: e.clientX, y: e.clientY, x0: e.clientX, y0: e.clientY, activo });
    if (activo) {
      for (const p of punteros.values()) p.activo = true;
      retiene(e.pointerId);
      lienzo.classList.add('arrastrando');
      iniciaArrastre();
    }
  });
  lienzo.addEventListener('pointermove', (e) => {
    const puntero = punteros.get(e.pointerId);
    if (!puntero) {
      if (e.pointerType === 'mouse') muestraPunto(e);
      return;
    }
    puntero.x = e.clientX;
    puntero.y = e.clientY;
    if (!puntero.activo) {
      const dx = Math.abs(e.clientX - puntero.x0);
      const dy = Math.abs(e.clientY - puntero.y0);
      if (Math.max(dx, dy) < UMBRAL_TOQUE) return;
      if (dy >= dx) {
        // Up or down: the page scrolls; this touch is not the plot's.
        punteros.delete(e.pointerId);
        return;
      }
      puntero.activo = true;
      retiene(e.pointerId);
      lienzo.classList.add('arrastrando');
      iniciaArrastre();
    }
    if (!arrastre || !estado.vigente) return;
    const { escala } = enLamina(e);
    const [, , , , , , w] = estado.marco;
    const ancho = arrastre.hasta - arrastre.desde;
    const ahora = activos();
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
    const puntero = punteros.get(e.pointerId);
    // A tap, which moved nothing, reads the point under it.
    if (puntero && !puntero.activo && e.type === 'pointerup') muestraPunto(e);
    punteros.delete(e.pointerId);
    if (activos().length === 0) {
      arrastre = null;
      lienzo.classList.remove('arrastrando');
    } else {
      iniciaArrastre();
    }
  };
  lienzo.addEventListener('pointerup', suelta);
  lienzo.addEventListener('pointercancel', suelta);
  lienzo.addEventListener('pointerleave', (e) => {
    if (e.pointerType === 'mouse' && !punteros.size) escondeLectura();
  });

  // The keyboard: arrows pan in x and y, + and - zoom.
  lienzo.addEventListener('keydown', (e) => {
    if (!estado.vigente) return;
    const acciones = {
      ArrowLeft: () => desplaza(-0.1, 0),
      ArrowRight: () => desplaza(0.1, 0),
      ArrowUp: () => desplaza(0, 0.1),
      ArrowDown: () => desplaza(0, -0.1),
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
}
