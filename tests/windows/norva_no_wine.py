"""norva.exe under Wine with the views' test double, driven and observed from outside.

The end-to-end tests of the Win32 layer share this: a copy of the test executable (the
program's sources with the views' double instead of WebView2's: two child windows stand in for
the web views and record what they are asked, to the file that NORVA_VISOES_DE_TESTE names) as
norva.exe in a folder of its own, the Windows-side controller norva_controle, and the X side
through xdotool and wmctrl. Runs inside the desktop that scripts/testar-windows prepares
(DISPLAY, WINEPREFIX, a running wineserver, 144 DPI); paths come from CTest: NORVA_EXE (the
shipped program), NORVA_EXE_DE_TESTE, NORVA_CONTROLE, NORVA_EMULADOR, NORVA_ARTEFATOS.
"""
import getpass
import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

# At the desktop's 144 DPI: logical pixels times 1.5.
ESCALA = 1.5
BARRA = 60


def caminho(variavel):
    valor = os.environ.get(variavel)
    if not valor:
        raise SystemExit(f"{variavel} não definido: este teste roda pelo CTest do build-windows")
    return valor


def para_windows(caminho_linux):
    return "Z:" + caminho_linux.replace("/", "\\")


def esperar(condicao, segundos, passo=0.1):
    prazo = time.monotonic() + segundos
    while True:
        resultado = condicao()
        if resultado or time.monotonic() >= prazo:
            return resultado
        time.sleep(passo)


def cor(foto, x, y):
    feito = subprocess.run(["convert", foto, "-format", f"%[pixel:p{{{x},{y}}}]", "info:"],
                           capture_output=True, text=True, timeout=30)
    return feito.stdout.strip()


def wine(*argumentos, **opcoes):
    return subprocess.run([caminho("NORVA_EMULADOR"), *argumentos], capture_output=True,
                          timeout=opcoes.pop("timeout", 60), **opcoes)


def controle(*argumentos):
    feito = wine(caminho("NORVA_CONTROLE"), *argumentos)
    return feito.returncode, feito.stdout.decode("utf-8")


def janela(segundos=0):
    """The main window as Windows reports it, or None when there is none."""
    codigo, texto = controle("janela", str(segundos))
    if codigo != 0:
        return None
    campos = dict(linha.split("=", 1) for linha in texto.splitlines() if "=" in linha)
    return {nome: (valor if nome == "titulo" else int(valor)) for nome, valor in campos.items()}


def visoes():
    """Each view double's rectangle in the main window's client area, by label."""
    codigo, texto = controle("visoes")
    if codigo != 0:
        return {}
    return {partes[0]: tuple(int(n) for n in partes[1:])
            for partes in (linha.split() for linha in texto.splitlines()) if len(partes) == 5}


def ponte(rotulo, chamada):
    """A bridge call from the page of the view labelled `rotulo`."""
    codigo, _ = controle("ponte", rotulo, json.dumps(chamada))
    return codigo == 0


def icone_da_bandeja():
    """The centre of the program's icon in Wine's notification area window, or None."""
    codigo, texto = controle("bandeja")
    icones = [linha.split() for linha in texto.splitlines() if linha.strip()] if codigo == 0 else []
    if not icones:
        return None
    _, x, y, largura, altura = icones[-1]
    return int(x) + int(largura) // 2, int(y) + int(altura) // 2


def xdotool(*argumentos):
    return subprocess.run(["xdotool", *argumentos], capture_output=True, text=True,
                          timeout=30).stdout.strip()


def caminho_do_estado():
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", "users", getpass.getuser(),
                        "AppData", "Roaming", "br.com.norva.app", ".window-state.json")


def ler_estado():
    with open(caminho_do_estado(), encoding="utf-8") as arquivo:
        return json.load(arquivo)


def escrever_estado(texto):
    os.makedirs(os.path.dirname(caminho_do_estado()), exist_ok=True)
    with open(caminho_do_estado(), "w", encoding="utf-8") as arquivo:
        arquivo.write(texto)


def apagar_estado():
    if os.path.exists(caminho_do_estado()):
        os.remove(caminho_do_estado())


def fotografar(nome):
    pasta = os.environ.get("NORVA_ARTEFATOS", tempfile.gettempdir())
    os.makedirs(pasta, exist_ok=True)
    subprocess.run(["import", "-window", "root", os.path.join(pasta, f"{nome}.png")],
                   check=False, timeout=30)
    return os.path.join(pasta, f"{nome}.png")


class CasoNoWine(unittest.TestCase):
    """Each test gets its own copy of the test executable, its own record and no saved geometry."""

    def setUp(self):
        self.pasta = tempfile.mkdtemp(prefix="norva-win32-")
        self.addCleanup(shutil.rmtree, self.pasta, True)
        self.programa = self.instalar("norva")
        self.registro = os.path.join(self.pasta, "visoes.txt")
        self.processos = []
        apagar_estado()
        # Whatever a test leaves running would make the next start a second one.
        self.addCleanup(self.terminar_todos)

    def instalar(self, nome, executavel="NORVA_EXE_DE_TESTE"):
        """A copy named norva.exe of the test executable, or of the shipped one (NORVA_EXE)."""
        pasta = os.path.join(self.pasta, nome)
        os.makedirs(pasta)
        destino = os.path.join(pasta, "norva.exe")
        shutil.copy(caminho(executavel), destino)
        return destino

    def iniciar(self, *argumentos, programa=None, ambiente=None):
        """A start of the program with the views' double; its standard error goes to a file
        (erro<n>.txt in the test's folder, n counting the starts from 0)."""
        erro = open(os.path.join(self.pasta, f"erro{len(self.processos)}.txt"), "w+b")
        self.addCleanup(erro.close)
        env = dict(os.environ, NORVA_HUB_URL="http://127.0.0.1:8796",
                   NORVA_VISOES_DE_TESTE=para_windows(self.registro), **(ambiente or {}))
        # Files, not pipes: a Wine process started on the way must not hold the test open.
        processo = subprocess.Popen([caminho("NORVA_EMULADOR"), programa or self.programa,
                                     *argumentos], env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=erro)
        self.processos.append(processo)
        return processo

    def iniciar_e_esperar(self, *argumentos, programa=None, ambiente=None):
        processo = self.iniciar(*argumentos, programa=programa, ambiente=ambiente)
        vista = esperar(lambda: (janela() or {}).get("visivel") == 1, 30)
        self.assertTrue(vista, "a janela principal não apareceu")
        return processo

    def linhas(self):
        if not os.path.exists(self.registro):
            return []
        with open(self.registro, encoding="utf-8") as arquivo:
            return arquivo.read().splitlines()

    def esperar_linha(self, linha, segundos=10, depois_de=0):
        achou = esperar(lambda: linha in self.linhas()[depois_de:], segundos)
        self.assertTrue(achou, f"o registro das visões não tem {linha!r}: {self.linhas()[-12:]}")

    def sair(self, processo):
        """The quit request as the installer sends it; the exit status."""
        controle("sair")
        return processo.wait(timeout=30)

    def terminar_todos(self):
        for processo in self.processos:
            if processo.poll() is None:
                controle("sair")
                try:
                    processo.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    # The emulator is a script: the program is its child, ended by Windows.
                    wine("taskkill", "/f", "/im", "norva.exe")
                    processo.kill()
                    processo.wait()
