"""No leak: compiling, calling and dropping Funcions, and raising
FaultErrors, leaves the process's memory where it was."""
import numpy as np

import funcion


def _residente():
    with open("/proc/self/statm") as estado:
        return int(estado.read().split()[1]) * 4096


def _vueltas(cuantas, xs, out):
    for i in range(cuantas):
        f = funcion.compile("x^2+3*sin(x)-log10(abs(x)+1)/(x+7)")
        f(float(i))
        f(xs)
        f(xs, out=out)
        f(xs[::2], out=out[: xs[::2].size].reshape(-1))
        try:
            funcion.compile("2 + sin x")
        except funcion.FaultError as e:
            str(e)
        funcion.check("2x")
        f.__reduce__()


def test_100000_cycles_keep_memory_flat():
    xs = np.linspace(-3, 3, 64)
    out = np.empty_like(xs)
    _vueltas(10_000, xs, out)  # allocators and caches settle
    antes = _residente()
    _vueltas(100_000, xs, out)
    crecimiento = _residente() - antes
    # One leaked tree or array a cycle would be tens of megabytes.
    assert crecimiento < 2 * 2**20, f"{crecimiento} bytes more after 100000 cycles"
