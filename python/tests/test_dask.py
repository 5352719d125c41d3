"""Pickling, and Dask: a Funcion as the function of dask.array.map_blocks,
on threads and on a cluster of worker processes."""
import copy
import pickle

import numpy as np
import pytest

import funcion
from conftest import mismos_bits

TEXTO = "(x^3-2*x^2+sqrt(abs(x-1)))/(1+exp(-x/2))-log(x+3)*(-x)+sin(2*x+1)*cos(x)/(cosh(x/3)+2)"


def test_a_funcion_pickles_as_its_text():
    f = funcion.compile(TEXTO)
    for protocolo in range(pickle.HIGHEST_PROTOCOL + 1):
        copia = pickle.loads(pickle.dumps(f, protocol=protocolo))
        assert type(copia) is funcion.Funcion and copia == f and copia.text == TEXTO
        xs = np.linspace(-5, 5, 1001)
        mismos_bits(copia(xs), f(xs))
    assert funcion.compile(b"x+1") == funcion.compile("x+1")
    assert len({f, funcion.compile(TEXTO), funcion.compile("x")}) == 2
    assert copy.copy(f) is f and copy.deepcopy(f) is f


@pytest.mark.threads
def test_map_blocks_on_threads():
    da = pytest.importorskip("dask.array")
    f = funcion.compile(TEXTO)
    x = da.linspace(-10, 10, 1_000_003, chunks=100_000)
    local = f(x.compute())
    mismos_bits(da.map_blocks(f, x, dtype=np.float64).compute(scheduler="threads"), local)
    # Without a dtype, Dask learns it by calling f on an empty block.
    y = x.map_blocks(f)
    assert y.dtype == np.float64
    mismos_bits(y.compute(scheduler="sync"), local)
    plano = da.from_array(np.arange(-600.0, 600.0).reshape(30, 40), chunks=(7, 9))
    mismos_bits(plano.map_blocks(f).compute(), f(plano.compute()))


def test_a_cluster_of_two_worker_processes():
    da = pytest.importorskip("dask.array")
    distributed = pytest.importorskip("distributed")
    f = funcion.compile(TEXTO)
    x = da.linspace(-100, 100, 10_000_000, chunks=1_000_000)
    local = f(x.compute(scheduler="sync"))
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None,
                                  silence_logs=50) as cluster, \
            distributed.Client(cluster) as cliente:
        y = x.map_blocks(f, dtype=np.float64).persist()
        distributed.wait(y)
        # The blocks were evaluated in both workers, processes of their own.
        procesos = cliente.run(lambda: __import__("os").getpid())
        assert len(set(procesos.values())) == 2
        tenidos = cliente.has_what()
        assert all(any(y.name in str(clave) for clave in claves) for claves in tenidos.values())
        mismos_bits(y.compute(), local)
        # evaluate on Dask arrays: each block through the cache of the worker
        # that runs it, which reads the text once however many blocks it runs.
        z = funcion.evaluate("a*x^2+1", x=x, a=0.5).persist()
        distributed.wait(z)
        mismos_bits(z.compute(), funcion.evaluate("a*x^2+1", x=x.compute(), a=0.5))
        lecturas = cliente.run(lambda: __import__("funcion").cache_info())
        assert all(info[1] == 1 for info in lecturas.values())
        assert sum(info[0] + info[1] for info in lecturas.values()) == x.numblocks[0]
        # A faulty text compiled on a worker comes back as the same error.
        with pytest.raises(funcion.FaultError) as error:
            cliente.submit(funcion.compile, "2 + x").result()
        assert error.value.faults == funcion.check("2 + x")
