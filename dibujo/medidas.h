// The geometry of grafica's pictures: the default size, the plot area's
// margins and the resolution a curve is sampled at. Numbers alone, so that
// whoever needs a size (the options, the data writer, the page) reads it
// here without including a writer.
#ifndef FUNCION_MEDIDAS_H
#define FUNCION_MEDIDAS_H

// The plot area that the curve is drawn on, in its smallest units (pixels,
// braille dots): the sampler's resolution.
struct Resolucion {
    int ancho;
    int alto;
};

// The picture's size when none is asked for.
constexpr int kSvgAnchoPorDefecto = 800;
constexpr int kSvgAltoPorDefecto = 500;

// The sizes a picture may take, in pixels: each door (grafica's --size,
// Python's size=) checks a size by this one rule.
constexpr int kMinAncho = 200;
constexpr int kMinAlto = 150;
constexpr int kMaxLado = 20000;
constexpr bool tamano_valido(long ancho, long alto) {
    return ancho >= kMinAncho && ancho <= kMaxLado && alto >= kMinAlto && alto <= kMaxLado;
}

// Margins of the plot area inside a picture of ancho x alto pixels: room
// for the y values on the left, the title above, the x values below.
constexpr int kSvgIzquierda = 64;
constexpr int kSvgDerecha = 20;
constexpr int kSvgArriba = 36;
constexpr int kSvgAbajo = 36;

// The plot area of a picture of ancho x alto pixels: the resolution its
// curve is sampled at.
constexpr Resolucion resolucion_svg(int ancho, int alto) {
    return {ancho - kSvgIzquierda - kSvgDerecha, alto - kSvgArriba - kSvgAbajo};
}

// The data's own density, whatever the size of a picture: that of the
// default picture's plot area.
constexpr Resolucion kResolucionDatos = resolucion_svg(kSvgAnchoPorDefecto, kSvgAltoPorDefecto);

#endif
