"""Builds the extension with the project's CMake, so that pip and CMake
compile the module with the same flags. The source tree is the folder
above this one; the build needs cmake, a C++17 compiler and Python's
headers (Debian: cmake g++ python3-dev), not NumPy: the extension is built
on Python's stable ABI for 3.11 and later (_funcion.abi3.so, a cp311-abi3
wheel) and reaches NumPy at run time only.

    pip install --no-build-isolation ./python
"""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

RAIZ = Path(__file__).resolve().parent.parent


def version():
    proyecto = (RAIZ / "CMakeLists.txt").read_text()
    return re.search(r"project\(funcion VERSION ([0-9.]+)", proyecto).group(1)


class ConCMake(build_ext):
    def build_extension(self, ext):
        temporal = Path(self.build_temp).resolve() / "cmake"
        construido = temporal / "python" / "funcion"
        subprocess.run(
            ["cmake", "-S", str(RAIZ), "-B", str(temporal), "-DCMAKE_BUILD_TYPE=Release",
             "-DFUNCION_PYTHON=ON", "-DFUNCION_TESTS=OFF", "-DFUNCION_PROGRAMS=OFF",
             "-DFUNCION_INSTALL=OFF", f"-DPython3_EXECUTABLE={sys.executable}"],
            check=True)
        subprocess.run(["cmake", "--build", str(temporal), "--target", "funcion_python",
                        "-j", str(os.cpu_count() or 1)], check=True)
        nombre = Path(self.get_ext_filename(ext.name)).name
        destino = Path(self.get_ext_fullpath(ext.name))
        destino.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(construido / nombre, destino)


setup(version=version(),
      ext_modules=[Extension("funcion._funcion", sources=[], py_limited_api=True)],
      cmdclass={"build_ext": ConCMake}, options={"bdist_wheel": {"py_limited_api": "cp311"}})
