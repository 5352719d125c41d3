"""Threads: Python threads sharing a Funcion or holding their own get the
one-thread values; the GIL is free during an evaluation; Ctrl-C stops one."""
import os
import signal
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import funcion
from conftest import mismos_bits, textos_sanos

pytestmark = pytest.mark.threads

TEXTOS = textos_sanos(8, semilla=4, largo_maximo=200)


def test_python_threads_sharing_and_owning_funcions():
    compartida = funcion.compile(TEXTOS[0])
    azar = np.random.default_rng(9)
    entradas = [azar.uniform(-50, 50, 100_000 + 977 * i) for i in range(8)]
    esperado_compartida = [compartida(xs, threads=1) for xs in entradas]
    esperado_propias = [funcion.compile(TEXTOS[i])(xs, threads=1) for i, xs in enumerate(entradas)]
    resultados = {}
    barrera = threading.Barrier(8)

    def trabajo(i):
        propia = funcion.compile(TEXTOS[i])
        barrera.wait()
        for vuelta in range(5):
            hilos = (None, 1, 2)[vuelta % 3]
            resultados[i, "compartida", vuelta] = compartida(entradas[i], threads=hilos)
            resultados[i, "propia", vuelta] = propia(entradas[i], threads=hilos)
            resultados[i, "escalar", vuelta] = compartida(float(entradas[i][vuelta]))

    hilos = [threading.Thread(target=trabajo, args=(i,)) for i in range(8)]
    for h in hilos:
        h.start()
    for h in hilos:
        h.join()
    for i in range(8):
        for vuelta in range(5):
            mismos_bits(resultados[i, "compartida", vuelta], esperado_compartida[i])
            mismos_bits(resultados[i, "propia", vuelta], esperado_propias[i])
            mismos_bits(resultados[i, "escalar", vuelta], esperado_compartida[i][vuelta])


def test_pictures_and_roots_on_threads_sharing_a_funcion():
    # plot, pieces and roots release the GIL while the plot engine and the
    # analysis walk the one tree.
    f = funcion.compile("sin(3*x)*x-1/(x^2-4)")
    esperado = (f.plot(points=True).svg, f.pieces(-5, 5), list(f.roots(-6, 6)))
    vistos = []
    barrera = threading.Barrier(4)

    def trabajo():
        barrera.wait()
        for _ in range(2):
            vistos.append((f.plot(points=True).svg, f.pieces(-5, 5), list(f.roots(-6, 6))))

    hilos = [threading.Thread(target=trabajo) for _ in range(4)]
    for h in hilos:
        h.start()
    for h in hilos:
        h.join()
    assert len(vistos) == 8
    for svg, (xs, ys), raices in vistos:
        assert svg == esperado[0] and raices == esperado[2]
        mismos_bits(xs, esperado[1][0])
        mismos_bits(ys, esperado[1][1])


def test_the_gil_is_free_while_an_array_is_evaluated():
    # The main thread notes times while another evaluates: a time strictly
    # within the call shows Python code ran meanwhile, which the GIL, held,
    # would not allow.
    f = funcion.compile("+".join(["sin(x)*exp(cos(x))"] * 10))
    xs = np.linspace(-1, 1, 2_000_000)
    llamada = {}
    empezando = threading.Event()

    def evalua():
        empezando.set()
        llamada["inicio"] = time.perf_counter()
        f(xs, threads=1)
        llamada["fin"] = time.perf_counter()

    hilo = threading.Thread(target=evalua)
    hilo.start()
    empezando.wait()
    vistos = []
    while hilo.is_alive():
        vistos.append(time.perf_counter())
    hilo.join()
    assert any(llamada["inicio"] < t < llamada["fin"] for t in vistos)


INTERRUMPIDO = r"""
import signal, sys, numpy as np, funcion
# Ctrl-C's usual meaning, even where this process was started with SIGINT
# ignored (a shell's background job), which Python then leaves ignored.
signal.signal(signal.SIGINT, signal.default_int_handler)
f = funcion.compile("+".join(["sin(x)*exp(cos(x))/cosh(x)"] * 30))
xs = np.linspace(-1, 1, 20_000_000)
try:
    print("start", flush=True)
    f(xs, out=xs, threads=int(sys.argv[1]))
    print("finished", flush=True)
except KeyboardInterrupt:
    # The last block is evaluated last: still x when the evaluation stopped early.
    print("interrupted", "early" if xs[-1] == 1.0 else "late", flush=True)
"""


def test_ctrl_c_stops_a_long_evaluation():
    for hilos in (1, 2):
        proceso = subprocess.Popen([sys.executable, "-c", INTERRUMPIDO, str(hilos)],
                                   stdout=subprocess.PIPE, text=True, env=os.environ.copy())
        assert proceso.stdout.readline().strip() == "start"
        time.sleep(0.3)
        proceso.send_signal(signal.SIGINT)
        salida, _ = proceso.communicate(timeout=300)
        assert salida.split() == ["interrupted", "early"], (hilos, salida)


# The threads that share out a call's points are kept between calls; a
# forked child has none of them and must start its own. A child stuck
# waiting for the parent's threads is killed after 10 s.
_FORK_TRAS_HILOS = r"""
import os, sys, time
import numpy as np
import funcion

xs = np.linspace(-5, 5, 300_000)
f = funcion.compile("sin(x)*exp(-x*x)")
antes = f(xs, threads=2)
hijo = os.fork()
if hijo == 0:
    iguales = np.array_equal(f(xs, threads=2).view(np.uint64), antes.view(np.uint64))
    os._exit(0 if iguales else 3)
limite = time.monotonic() + 10
while (fin := os.waitpid(hijo, os.WNOHANG)) == (0, 0) and time.monotonic() < limite:
    time.sleep(0.01)
if fin == (0, 0):
    os.kill(hijo, 9)
    os.waitpid(hijo, 0)
sys.exit(0 if fin != (0, 0) and fin[1] == 0 else 1)
"""


@pytest.mark.skipif("libtsan" in os.environ.get("LD_PRELOAD", ""),
                    reason="ThreadSanitizer cannot start threads after a multi-threaded fork")
def test_a_forked_child_shares_out_its_points_on_threads_of_its_own():
    hecho = subprocess.run([sys.executable, "-c", _FORK_TRAS_HILOS], timeout=120,
                           capture_output=True, text=True, env=dict(os.environ))
    assert hecho.returncode == 0, hecho.stderr
