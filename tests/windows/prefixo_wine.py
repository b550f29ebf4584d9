#!/usr/bin/env python3
# The Windows tests' Wine prefix: made for one run, on the desktop it is started in.
"""python3 tests/windows/prefixo_wine.py --icu ICU_DLL --sonda NORVA_SONDA_EXE -- COMANDO...

Makes a private 64-bit prefix, runs COMANDO (CTest) with WINEPREFIX naming it, and removes it
once Wine's processes in it are ended; the status is COMANDO's. Runs inside a desktop of
scripts/area_de_trabalho.py, whose HOME the prefix's own folders link to.

Wine's own processes (wineserver, services, the desktop) inherit the standard streams of
whoever starts them, and CTest would wait for them to end: they are all started here, with
none, before any test, and the probe's idle window keeps the desktop process up for the whole
run.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile


def _wine64():
    for candidato in ("/usr/lib/wine/wine64", shutil.which("wine64"), shutil.which("wine")):
        if candidato and os.access(candidato, os.X_OK):
            return candidato
    raise SystemExit("prefixo_wine: o Wine não está instalado")


# 64-bit Wine with address randomisation off, as scripts/wine-emulador runs it for CTest; not
# through that script, whose pipe Wine's processes would hold open.
WINE = ["setarch", os.uname().machine, "-R", _wine64()]
# The desktop at 150 %: the window's logical and physical pixels differ, so that the tests see
# every conversion between them (norva_no_wine.ESCALA).
DPI = 144
NADA = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}


def rodar(comando, prazo=120):
    return subprocess.run(comando, timeout=prazo, check=False, **NADA).returncode


def registrar(chave, nome, valor):
    rodar(WINE + ["reg", "add", chave, "/v", nome, "/t", "REG_DWORD", "/d", str(valor), "/f"])


def preparar(prefixo, icu, sonda):
    """The prefix with its settings and a running desktop; returns the idle program."""
    os.makedirs(prefixo)
    rodar(["wineserver", "-p"])
    rodar(WINE + ["wineboot", "-i"], prazo=300)
    # A crash ends the program with a backtrace instead of waiting on winedbg's dialog.
    registrar(r"HKCU\Software\Wine\WineDbg", "ShowCrashDialog", 0)
    # Read when the server starts again.
    registrar(r"HKCU\Control Panel\Desktop", "LogPixels", DPI)
    rodar(["wineserver", "-k"])
    rodar(["wineserver", "-w"])
    rodar(["wineserver", "-p"])
    # Windows 10 ships icu.dll in its system folder, where the program looks for it.
    shutil.copy(icu, os.path.join(prefixo, "drive_c", "windows", "system32", "icu.dll"))
    ocioso = subprocess.Popen(WINE + [sonda, "ocioso"], **NADA)
    # A first program run to its end: the desktop process is up before the first test.
    rodar(WINE + [sonda, "caixa", "", "0"])
    return ocioso


def principal(argumentos):
    leitor = argparse.ArgumentParser(description="Roda um comando num prefixo do Wine feito para ele")
    leitor.add_argument("--icu", required=True, help="o icu.dll de scripts/icu-windows")
    leitor.add_argument("--sonda", required=True, help="norva_sonda.exe do build-windows")
    leitor.add_argument("comando", nargs=argparse.REMAINDER)
    opcoes = leitor.parse_args(argumentos)
    comando = opcoes.comando[1:] if opcoes.comando[:1] == ["--"] else opcoes.comando
    if not comando:
        leitor.error("falta o comando")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    trabalho = tempfile.mkdtemp(prefix="norva-wine-")
    prefixo = os.path.join(trabalho, "prefixo")
    os.environ.update({"WINEPREFIX": prefixo, "WINEARCH": "win64", "WINEDEBUG": "-all",
                       # No Mono and no Gecko: nothing here needs them, and their installers would ask.
                       "WINEDLLOVERRIDES": "mscoree,mshtml="})
    ocioso = None
    try:
        print("Preparando o prefixo do Wine em %s" % prefixo, flush=True)
        ocioso = preparar(prefixo, opcoes.icu, opcoes.sonda)
        return subprocess.run(comando, check=False).returncode
    finally:
        rodar(["wineserver", "-k"])
        if ocioso is not None:
            ocioso.kill()
            ocioso.wait()
        rodar(["wineserver", "-w"])
        shutil.rmtree(trabalho, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(principal(sys.argv[1:]))
