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
        # The blocks go through f itself: it pickles as its text, so a
        # cluster's workers read it once each.
        presentes = [e for e in entradas if e is not None]
        if entradas[0] is None:
            return da.core.elemwise(_sin_x, f, *presentes, dtype=np.float64)
        return da.core.elemwise(f, *presentes, dtype=np.float64)
    mascaras = [np.ma.getmaskarray(e) for e in entradas if isinstance(e, np.ma.MaskedArray)]
    datos = [np.ma.getdata(e) if isinstance(e, np.ma.MaskedArray) else e for e in entradas]
    valores = f(*datos, out=out, threads=threads)
    mascara = np.logical_or.reduce(np.broadcast_arrays(*mascaras, valores)[:-1]) \
        if len(mascaras) > 1 else np.broadcast_to(mascaras[0], np.shape(valores))
    return np.ma.MaskedArray(valores, mask=np.array(mascara, dtype=bool))


def _sin_x(f, *variables):
    return f(None, *variables)
