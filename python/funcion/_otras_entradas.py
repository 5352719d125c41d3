"""The inputs that the extension hands back to Python: NumPy's masked
arrays, which give a masked result with the inputs' masks, and Dask
arrays, which give a Dask array evaluated block by block; and evaluate's
cache information."""
from typing import NamedTuple


class CacheInfo(NamedTuple):
    """funcion.cache_info(): evaluate's cache of compiled texts."""

    hits: int     # calls that found their text compiled
    reads: int    # texts read (and compiled)
    size: int     # texts kept now
    maxsize: int  # the most kept: the oldest goes first


def _es_dask(objeto):
    return type(objeto).__module__.startswith("dask.")


def evalua(f, entradas, out, threads):
    """f's values at the inputs (x first, None for an x the text lacks,
    then f's variables in order), some of them masked or Dask arrays."""
    import numpy as np
    if any(_es_dask(e) for e in entradas):
        import dask.array as da
        if out is not None:
            raise TypeError("out cannot take a Dask array's values: compute them, or use "
                            "dask.array.store")
        # Each block goes through evaluate, and so through the cache of the
        # process that runs it: a cluster's worker reads the text once.
        _, (texto, constantes, matematicas, variables) = f.__reduce__()
        nombres = ("x",) + tuple(variables)
        presentes = [(n, e) for n, e in zip(nombres, entradas) if e is not None]
        bloque = _Bloque(texto, constantes, matematicas, tuple(n for n, _ in presentes))
        return da.core.elemwise(bloque, *(e for _, e in presentes), dtype=np.float64)
    mascaras = [np.ma.getmaskarray(e) for e in entradas if isinstance(e, np.ma.MaskedArray)]
    datos = [np.ma.getdata(e) if isinstance(e, np.ma.MaskedArray) else e for e in entradas]
    valores = f(*datos, out=out, threads=threads)
    mascara = np.logical_or.reduce(np.broadcast_arrays(*mascaras, valores)[:-1]) \
        if len(mascaras) > 1 else np.broadcast_to(mascaras[0], np.shape(valores))
    return np.ma.MaskedArray(valores, mask=np.array(mascara, dtype=bool))


class _Bloque:
    """The function of a Dask array's blocks: evaluate of the text with
    the blocks as the inputs named, on one thread (Dask's workers hold a
    thread a core already)."""

    def __init__(self, texto, constantes, matematicas, nombres):
        self.texto = texto
        self.constantes = constantes
        self.matematicas = matematicas
        self.nombres = nombres

    def __call__(self, *bloques):
        from . import evaluate
        return evaluate(self.texto, dict(zip(self.nombres, bloques)), math=self.matematicas,
                        constants=self.constantes, threads=1)
