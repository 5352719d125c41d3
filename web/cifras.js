// Made by web/medidas/exactitud.mjs: the page's values against the native program's.
export const cifrasExactitud = {"puntos":68675,"expresiones":226,"distintos":923,"cercanos":902,"maxUlp":31,"lineas":1675,"lineasDistintas":2};
