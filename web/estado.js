// The page's state and the elements it works on: the fields of the text
// and the window, the plot, and what the plot shown was drawn from. Every
// other part of the page reads them from here.

export const $ = (id) => document.getElementById(id);
export const entrada = $('expr');
export const campoDesde = $('from');
export const campoExtra = $('extra');
export const campoHasta = $('to');
export const campoYmin = $('ymin');
export const campoYmax = $('ymax');
export const campoLogy = $('logy');
export const campoPuntos = $('points');
export const lienzo = $('plot');

export const INICIAL = { texto: 'x^2+3*sin(x)', desde: '-10', hasta: '10' };

export const estado = {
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
