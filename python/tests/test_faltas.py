"""Faults: check and compile report what the C library's check reports, and
FaultError prints what the console prints."""
import pickle
import random
import subprocess

import pytest

import funcion
from conftest import NOMBRES, textos_sanos

# The README's table: a text, and the first fault the check reports.
PRIMERAS = [
    ("", "Bad Tree", 0),
    ("()", "Bad Tree", 2),
    ("2x", "Missing Operator", 1),
    ("2sin(x)", "Missing Operator", 1),
    ("2*-3", "Missing Second Operator", 1),
    ("2^-1", "Missing Second Operator", 1),
    ("*x", "Missing First Operator", 0),
    ("foo(x)", "Unknow Function", 2),
    ("sin", "Missing Argument", 0),
    ("x+", "Missing Second Operator", 1),
]


@pytest.mark.parametrize("texto, mensaje, posicion", PRIMERAS)
def test_the_first_fault_and_its_position(texto, mensaje, posicion):
    faltas = funcion.check(texto)
    assert faltas[0] == funcion.Fault(mensaje, posicion)
    assert (faltas[0].message, faltas[0].position) == (mensaje, posicion)
    with pytest.raises(funcion.FaultError) as error:
        funcion.compile(texto)
    assert error.value.faults == faltas
    assert error.value.text == texto
    assert isinstance(error.value, ValueError)


def _textos_faltos():
    """Sound texts with one edit: a character dropped, doubled or put in, a blank."""
    azar = random.Random(7)
    textos = []
    for texto in textos_sanos(150, semilla=11, largo_maximo=80):
        i = azar.randrange(len(texto) + 1)
        textos.append(texto[:i] + azar.choice(["", " ", "x", "(", ")", "*", "^", "-", "2",
                                               "@", "é", azar.choice(NOMBRES)])
                      + texto[i + azar.randint(0, 1):])
    return textos


FALTOS = _textos_faltos()


@pytest.mark.parametrize("texto", FALTOS, ids=range(len(FALTOS)))
def test_every_fault_as_the_c_library_reports_it(biblioteca_c, texto):
    esperadas = [funcion.Fault(m, p) for m, p in biblioteca_c.faltas(texto.encode())]
    assert funcion.check(texto) == esperadas
    assert funcion.check(texto.encode()) == esperadas
    if esperadas:
        with pytest.raises(funcion.FaultError) as error:
            funcion.compile(texto)
        assert error.value.faults == esperadas
    else:
        assert funcion.compile(texto).text == texto


@pytest.mark.parametrize("texto", ["2 + x", "2x", "sin x", "x^2)", "é+x", "()", "sinx*cos x",
                                   "+".join(["x"] * 511) + "(", b"\xff+x"], ids=repr)
def test_the_report_is_the_consoles(consola, texto):
    bytes_ = texto if isinstance(texto, bytes) else texto.encode()
    salida = subprocess.run([consola], input=bytes_ + b"\n", capture_output=True, check=False)
    faltas = funcion.check(texto)
    if not faltas:
        assert salida.returncode == 0
        return
    assert salida.returncode == 255
    with pytest.raises(funcion.FaultError) as error:
        funcion.compile(texto)
    informe = salida.stdout.split(b"\n", 1)[1]  # after the prompt's line
    pistas = salida.stderr.decode().splitlines()
    assert error.value.hints == pistas
    esperado = (informe + "".join(p + "\n" for p in pistas).encode()).rstrip(b"\n")
    if texto.isascii():
        assert str(error.value) == esperado.decode()
        return
    # Shown as str, bytes that are not UTF-8 are U+FFFD, and the carets
    # stand under characters where consola's stand under bytes.
    lineas = esperado.decode("utf-8", "replace").split("\n")
    obtenidas = str(error.value).split("\n")
    assert len(obtenidas) == len(lineas)
    assert [l for i, l in enumerate(obtenidas) if i % 3 != 2 or i >= 3 * len(faltas)] == [
        l for i, l in enumerate(lineas) if i % 3 != 2 or i >= 3 * len(faltas)]


# A text, which fault, its byte offset, and the character its caret stands under.
@pytest.mark.parametrize("texto, cual, posicion, bajo_el_caret", [
    ("sin(x)·2", 0, 8, "2"),
    ("sin(x)·2", 1, 7, "·"),  # reported at the second byte of ·
    ("é+2 + x", 0, 7, "x"),
    ("é+2 + x", 8, 1, "é"),
    ("x·é·x", 1, 6, "·"),
    (b"x\xff", 0, 1, "\ufffd"),
    (b"\xff\xfe+sen x", 4, 1, "\ufffd"),
    (b"\xb7\xb7x", 1, 1, "\ufffd"),  # a stray continuation byte: a character
], ids=repr)
def test_the_report_prints_and_its_caret_stands_under_the_character(texto, cual, posicion,
                                                                     bajo_el_caret):
    with pytest.raises(funcion.FaultError) as error:
        funcion.compile(texto)
    informe = str(error.value)
    informe.encode("utf-8")  # print() in a UTF-8 terminal: no lone surrogate
    lineas = informe.split("\n")
    assert error.value.faults[cual].position == posicion
    caret = lineas[3 * cual + 2]
    assert caret.strip() == "^"
    assert lineas[3 * cual + 1][caret.index("^")] == bajo_el_caret
    assert error.value.text == texto


def test_the_report_its_hints_and_positions_in_bytes():
    with pytest.raises(funcion.FaultError) as error:
        funcion.compile("é+2 + x")
    e = error.value
    # é is two bytes of UTF-8: the blank at character 3 is byte 4.
    assert funcion.Fault("Unknow Function", 4) in e.faults
    assert str(e).startswith("Error:Missing Operator\nf(x)=é+2 + x\n")
    assert e.hints and all(p.startswith("hint: ") for p in e.hints)
    assert str(e).endswith("\n" + "\n".join(e.hints))
    lineas = str(e).split("\n")
    assert len(lineas) == 3 * len(e.faults) + len(e.hints)


def test_fault_error_pickles_whole():
    with pytest.raises(funcion.FaultError) as error:
        funcion.compile(b"2 + x")
    copia = pickle.loads(pickle.dumps(error.value))
    assert type(copia) is funcion.FaultError
    assert (copia.text, copia.faults, copia.hints, str(copia)) == (
        b"2 + x", error.value.faults, error.value.hints, str(error.value))


@pytest.mark.parametrize("texto, mensaje", [
    ("x" * 1024, "1024 bytes long; at most 1023"),
    ("é" * 512, "1024 bytes long"),
    ("x\0+1", "NUL byte at offset 1"),
    (b"\0", "NUL byte at offset 0"),
])
@pytest.mark.parametrize("operacion", [funcion.compile, funcion.check, funcion.Funcion])
def test_texts_the_module_does_not_read_raise_value_error(operacion, texto, mensaje):
    with pytest.raises(ValueError, match=mensaje) as error:
        operacion(texto)
    assert not isinstance(error.value, funcion.FaultError)


def test_the_longest_text_is_read():
    assert funcion.compile("+".join(["x"] * 512))(1.0) == 512.0


@pytest.mark.parametrize("texto", [None, 1, 2.0, ["x"]], ids=repr)
@pytest.mark.parametrize("operacion", [funcion.compile, funcion.check, funcion.Funcion])
def test_a_text_must_be_str_or_bytes(operacion, texto):
    with pytest.raises(TypeError, match="str or bytes-like, not " + type(texto).__name__):
        operacion(texto)


@pytest.mark.parametrize("como", [bytearray, memoryview, lambda b: memoryview(bytes(c for c in b for _ in ".."))[::2]],
                         ids=["bytearray", "memoryview", "strided memoryview"])
def test_a_text_may_be_any_bytes_like_object(como):
    assert funcion.compile(como(b"x^2+sin(x)"))(2.0) == funcion.compile("x^2+sin(x)")(2.0)
    assert funcion.check(como(b"2x")) == funcion.check(b"2x")
    with pytest.raises(funcion.FaultError):
        funcion.compile(como(b"2x"))


def test_a_str_that_utf8_cannot_hold_is_refused():
    with pytest.raises(UnicodeEncodeError):
        funcion.check("x+\ud800")


def test_the_public_names_live_in_funcion():
    for clase in (funcion.Fault, funcion.FaultError, funcion.Funcion):
        assert clase.__module__ == "funcion"
    assert pickle.loads(pickle.dumps(funcion.Fault("Bad Tree", 0))) == ("Bad Tree", 0)
