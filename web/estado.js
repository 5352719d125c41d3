// The page's state and the elements it works on: the fields of the window,
// the plot, the rows of functions and the sliders, and what the plot shown
// was drawn from. Every other part of the page reads them from here.

export const $ = (id) => document.getElementById(id);
export const entrada = $('expr'); // the first function's field
export const campoDesde = $('from');
export const campoExtra = $('extra');
export const campoHasta = $('to');
export const campoYmin = $('ymin');
export const campoYmax = $('ymax');
export const campoLogy = $('logy');
export const campoPuntos = $('points');
export const lienzo = $('plot');

export const INICIAL = { texto: 'x^2+3*sin(x)', desde: '-10', hasta: '10' };

// The functions' names, in the order the rows take them, and the most rows.
export const NOMBRES = ['f', 'g', 'h', 'p', 'q', 'r', 's', 'u'];

// Each slot's colour in the pictures the module writes, the light theme's
// (pagina.css's --curva-0 to 7): a saved SVG keeps them, and the plot
// shown takes the theme's in their place.
export const COLORES = ['#1f5fbf', '#b3261e', '#1b7a3a', '#8a3fb3', '#a85d00', '#00788a', '#b0226e', '#4f5a68'];

export const estado = {
  // The rows, in order: {nombre, ranura (the module's slot), campo, fila,
  // visible, r (the last check), sano, texto (of its plot), marco, puntos,
  // trozos, notables, clave (what its curve was sampled for)}.
  funciones: [],
  activa: null,  // the row last typed in: the report is its
  variables: [], // the sliders' names, in the order the texts bring them
  deslizadores: new Map(), // name -> {valor, min, max, paso}
  sano: false,   // some visible row is sound
  textoSano: '', // the text of the plot shown
  desde: -10,
  hasta: 10,
  svg: '',
  marco: null,  // [x0, x1, y0, y1, left, top, width, height, pieces, evaluations, exhausted, log y]
  puntos: null, // the first drawn function's points, x and y in turn
  notables: [], // the points of interest shown: {clase, x, y, funcion}
  generacion: 0, // counts the plots drawn, so that a late search knows it is stale
  ancho: 0,
  alto: 0,
};
