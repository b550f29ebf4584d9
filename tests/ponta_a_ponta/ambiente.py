# A throw-away desktop for one test: temporary home, X server, session bus, window manager.
import os
import shutil
import signal
import stat
import subprocess
import tempfile

from espera import esperar

MIMES_REGISTRADOS = ("x-scheme-handler/http", "x-scheme-handler/https",
                     "x-scheme-handler/mailto", "x-scheme-handler/tel")
REGISTRADOR = "norva-teste-registrador.desktop"


def falta_programa(*nomes):
    """The first of the named tools that is not installed, or None."""
    for nome in nomes:
        if shutil.which(nome) is None:
            return nome
    return None


class Ambiente:
    """Owns every process it starts and ends them all in `encerrar`, whatever happened."""

    def __init__(self, pasta_de_artefatos, largura=1600, altura=1000):
        self.artefatos = pasta_de_artefatos
        self.tamanho = (largura, altura)
        self.processos = []
        self.pid_do_barramento = None
        self.raiz = tempfile.mkdtemp(prefix="norva-e2e-")
        self.casa = os.path.join(self.raiz, "casa")
        self.config = os.path.join(self.casa, ".config")
        self.dados = os.path.join(self.casa, ".local", "share")
        self.cache = os.path.join(self.casa, ".cache")
        self.execucao = os.path.join(self.casa, "execucao")
        self.aberturas = os.path.join(self.raiz, "aberturas.txt")
        for pasta in (self.config, self.dados, self.cache, self.execucao):
            os.makedirs(pasta, exist_ok=True)
        os.chmod(self.execucao, stat.S_IRWXU)
        self.env = self._ambiente_base()

    def _ambiente_base(self):
        env = {chave: valor for chave, valor in os.environ.items()
               if not chave.startswith(("XDG_", "DBUS_", "WAYLAND_", "NORVA_", "GIO_", "LOCALAPPDATA"))}
        env.pop("DISPLAY", None)
        env.update({"HOME": self.casa, "XDG_CONFIG_HOME": self.config, "XDG_DATA_HOME": self.dados,
                    "XDG_CACHE_HOME": self.cache, "XDG_RUNTIME_DIR": self.execucao,
                    "XDG_SESSION_TYPE": "x11", "GDK_BACKEND": "x11", "LANG": "C.UTF-8",
                    "LC_ALL": "C.UTF-8", "NO_AT_BRIDGE": "1"})
        return env

    # -- start-up, in order ------------------------------------------------------------------

    def iniciar(self):
        self.instalar_registrador()
        self.iniciar_x()
        self.iniciar_barramento()
        self.iniciar_gerenciador_de_janelas()
        return self

    def registrar_processo(self, processo):
        self.processos.append(processo)
        return processo

    def _saida(self, nome):
        os.makedirs(self.artefatos, exist_ok=True)
        return open(os.path.join(self.artefatos, nome), "ab")

    def iniciar_x(self):
        leitura, escrita = os.pipe()
        largura, altura = self.tamanho
        with self._saida("xvfb.log") as saida:
            processo = subprocess.Popen(
                ["Xvfb", "-displayfd", str(escrita), "-screen", "0", "%dx%dx24" % (largura, altura),
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(escrita,), stdout=saida, stderr=saida, env=self.env)
        self.registrar_processo(processo)
        os.close(escrita)
        numero = b""
        with os.fdopen(leitura, "rb") as canal:  # Xvfb writes the display number once it is up
            while not numero.endswith(b"\n"):
                parte = canal.read(1)
                if not parte:
                    raise RuntimeError("o Xvfb terminou sem informar o display")
                numero += parte
        self.env["DISPLAY"] = ":" + numero.decode().strip()

    def iniciar_barramento(self):
        saida = subprocess.run(
            ["dbus-daemon", "--session", "--fork", "--nopidfile", "--print-address=1", "--print-pid=1"],
            env=self.env, capture_output=True, text=True, timeout=20, check=True).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"], self.pid_do_barramento = saida[0], int(saida[1])

    def iniciar_gerenciador_de_janelas(self):
        # Openbox with its packaged configuration: click to focus, new windows get the focus.
        with self._saida("openbox.log") as saida:
            self.registrar_processo(subprocess.Popen(
                ["openbox", "--sm-disable"], stdout=saida, stderr=saida, env=self.env))
        esperar(lambda: "window id" in self.executar(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                15, "openbox no ar")

    def instalar_registrador(self):
        """A default handler for web, mail and telephone addresses that only writes them down."""
        script = os.path.join(self.raiz, "registrar-abertura")
        with open(script, "w", encoding="utf-8") as saida:
            saida.write('#!/bin/sh\nfor a in "$@"; do printf \'%%s\\n\' "$a" >> "%s"; done\n' % self.aberturas)
        os.chmod(script, 0o755)
        aplicativos = os.path.join(self.dados, "applications")
        os.makedirs(aplicativos, exist_ok=True)
        with open(os.path.join(aplicativos, REGISTRADOR), "w", encoding="utf-8") as saida:
            saida.write("[Desktop Entry]\nType=Application\nName=Registrador de testes\nNoDisplay=true\n"
                        "Exec=%s %%u\nMimeType=%s;\n" % (script, ";".join(MIMES_REGISTRADOS)))
        with open(os.path.join(self.config, "mimeapps.list"), "w", encoding="utf-8") as saida:
            saida.write("[Default Applications]\n")
            saida.writelines("%s=%s\n" % (mime, REGISTRADOR) for mime in MIMES_REGISTRADOS)

    # -- use ---------------------------------------------------------------------------------

    def executar(self, argumentos, timeout=20, verificar=False):
        """Runs a short tool in this desktop and returns its standard output."""
        resultado = subprocess.run(argumentos, env=self.env, capture_output=True, text=True, timeout=timeout)
        if verificar and resultado.returncode != 0:
            raise RuntimeError("%s falhou (%d): %s" % (argumentos[0], resultado.returncode, resultado.stderr))
        return resultado.stdout

    def enderecos_abertos(self):
        """Every address that the recording default handler was asked to open, in order."""
        try:
            with open(self.aberturas, encoding="utf-8") as entrada:
                return entrada.read().splitlines()
        except FileNotFoundError:
            return []

    # -- teardown ----------------------------------------------------------------------------

    def encerrar(self):
        for processo in reversed(self.processos):
            encerrar_processo(processo)
        self.processos.clear()
        if self.pid_do_barramento:
            try:
                os.kill(self.pid_do_barramento, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self.pid_do_barramento = None
        shutil.rmtree(self.raiz, ignore_errors=True)


def encerrar_processo(processo, prazo=5):
    if processo.poll() is not None:
        return
    processo.terminate()
    try:
        processo.wait(prazo)
    except subprocess.TimeoutExpired:
        processo.kill()
        processo.wait(prazo)
