#!/usr/bin/env python3
# A throw-away desktop: X server, window manager, session bus and a home with its XDG folders.
"""The one desktop that the end-to-end tests, the benchmarks, the headless run and the Windows
stage start. From Python, `AreaDeTrabalho(...).iniciar()`, then `env` for every program of the
desktop and `encerrar()`, which ends whatever it started, in reverse order. From a shell:

    python3 scripts/area_de_trabalho.py [--tela 1600x1000] [--display-desde N]
        [--sem-barramento] [--casa-do-usuario] [--registros PASTA] -- COMANDO [ARGUMENTO...]

runs COMANDO inside a new desktop and ends with its status once the desktop is gone.
"""
import argparse
import os
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

# The session's own variables: inherited ones would point at another desktop.
PREFIXOS_DA_SESSAO = ("DISPLAY", "WAYLAND_", "DBUS_")
PRAZO_PARA_INICIAR = 20


def falta_programa(*nomes):
    """The first of the named tools that is not installed, or None."""
    for nome in nomes:
        if shutil.which(nome) is None:
            return nome
    return None


def encerrar_processo(processo, prazo=5):
    if processo.poll() is not None:
        return
    processo.terminate()
    try:
        processo.wait(prazo)
    except subprocess.TimeoutExpired:
        processo.kill()
        processo.wait(prazo)


def _ler_linha(descritor, prazo):
    """One line from a pipe within `prazo` seconds; empty when the writer ended or took longer."""
    limite = time.monotonic() + prazo
    lido = b""
    with os.fdopen(descritor, "rb", buffering=0) as canal:
        while not lido.endswith(b"\n"):
            resta = limite - time.monotonic()
            if resta <= 0 or not select.select([canal], [], [], resta)[0]:
                return ""
            parte = canal.read(1)
            if not parte:
                return ""
            lido += parte
    return lido.decode().strip()


def _display_ocupado(numero):
    return os.path.exists("/tmp/.X11-unix/X%d" % numero) or os.path.exists("/tmp/.X%d-lock" % numero)


class AreaDeTrabalho:
    """Owns every process it starts and ends them all in `encerrar`, whatever happened.

    `casa_propria`: a fresh HOME with its XDG folders (the runtime one private), so that nothing
    of the user's is read or written; off, the user's own folders stay. `display_desde`: the
    first free display number from there on, instead of the one the X server picks.
    `registros`: a folder for the X server's and the window manager's output."""

    def __init__(self, largura=1600, altura=1000, registros=None, barramento=True,
                 casa_propria=True, display_desde=None, prefixo="norva-area-"):
        self.tamanho = (largura, altura)
        self.registros = registros
        self.com_barramento = barramento
        self.display_desde = display_desde
        self.processos = []
        self.xvfb = None
        self.raiz = tempfile.mkdtemp(prefix=prefixo)
        self.env = {chave: valor for chave, valor in os.environ.items()
                    if not chave.startswith(PREFIXOS_DA_SESSAO)}
        self.casa = self.config = self.dados = self.cache = self.execucao = None
        if casa_propria:
            self._criar_casa()
        self.env.update({"XDG_SESSION_TYPE": "x11", "GDK_BACKEND": "x11", "NO_AT_BRIDGE": "1"})

    def _criar_casa(self):
        self.casa = os.path.join(self.raiz, "casa")
        self.config = os.path.join(self.casa, ".config")
        self.dados = os.path.join(self.casa, ".local", "share")
        self.cache = os.path.join(self.casa, ".cache")
        self.execucao = os.path.join(self.casa, "execucao")
        for pasta in (self.config, self.dados, self.cache, self.execucao):
            os.makedirs(pasta, exist_ok=True)
        os.chmod(self.execucao, stat.S_IRWXU)
        for chave in [chave for chave in self.env if chave.startswith("XDG_")]:
            del self.env[chave]
        self.env.update({"HOME": self.casa, "XDG_CONFIG_HOME": self.config, "XDG_DATA_HOME": self.dados,
                         "XDG_CACHE_HOME": self.cache, "XDG_RUNTIME_DIR": self.execucao})

    # -- start-up, in order ------------------------------------------------------------------

    def iniciar(self):
        try:
            self.iniciar_x()
            if self.com_barramento:
                self.iniciar_barramento()
            self.iniciar_gerenciador_de_janelas()
        except BaseException:
            self.encerrar()
            raise
        return self

    def __enter__(self):
        return self.iniciar()

    def __exit__(self, *_):
        self.encerrar()

    def registrar_processo(self, processo):
        self.processos.append(processo)
        return processo

    def iniciar_processo(self, comando, registro=None, **opcoes):
        """A program of this desktop that runs until `encerrar`; its output goes to `registro`
        in the folder of the logs, or nowhere."""
        opcoes.setdefault("env", self.env)
        opcoes.setdefault("stdin", subprocess.DEVNULL)
        with self._saida(registro) as saida:
            return self.registrar_processo(subprocess.Popen(comando, stdout=saida, stderr=saida, **opcoes))

    def _saida(self, nome):
        if self.registros is None or nome is None:
            return open(os.devnull, "wb")
        os.makedirs(self.registros, exist_ok=True)
        return open(os.path.join(self.registros, nome), "ab")

    def iniciar_x(self):
        if self.display_desde is None:
            numeros = [None]
        else:
            numeros = [n for n in range(self.display_desde, self.display_desde + 110) if not _display_ocupado(n)]
        for numero in numeros:
            # The X server writes its display number once it accepts clients; with a number of
            # ours it ends instead when another server took that number first.
            leitura, escrita = os.pipe()
            largura, altura = self.tamanho
            comando = ["Xvfb"] + ([":%d" % numero] if numero is not None else []) + [
                "-displayfd", str(escrita), "-screen", "0", "%dx%dx24" % (largura, altura),
                "-nolisten", "tcp", "-noreset"]
            processo = self.iniciar_processo(comando, "xvfb.log", pass_fds=(escrita,))
            os.close(escrita)
            lido = _ler_linha(leitura, PRAZO_PARA_INICIAR)
            if lido:
                self.xvfb = processo
                self.env["DISPLAY"] = ":" + lido
                return
            encerrar_processo(processo)
            self.processos.remove(processo)
        raise RuntimeError("o Xvfb não abriu uma tela")

    def iniciar_barramento(self):
        leitura, escrita = os.pipe()
        self.iniciar_processo(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                               "--print-address=%d" % escrita], pass_fds=(escrita,))
        os.close(escrita)
        endereco = _ler_linha(leitura, PRAZO_PARA_INICIAR)
        if not endereco:
            raise RuntimeError("o barramento de sessão não iniciou")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = endereco

    def iniciar_gerenciador_de_janelas(self):
        # Openbox with its packaged configuration: click to focus, new windows get the focus.
        self.iniciar_processo(["openbox", "--sm-disable"], "openbox.log")
        limite = time.monotonic() + PRAZO_PARA_INICIAR
        while "window id" not in self.executar(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]):
            if time.monotonic() >= limite:
                raise RuntimeError("o openbox não assumiu a tela em %d s" % PRAZO_PARA_INICIAR)
            time.sleep(0.05)

    # -- use ---------------------------------------------------------------------------------

    def executar(self, argumentos, timeout=20, verificar=False):
        """Runs a short tool in this desktop and returns its standard output."""
        resultado = subprocess.run(argumentos, env=self.env, capture_output=True, text=True, timeout=timeout)
        if verificar and resultado.returncode != 0:
            raise RuntimeError("%s falhou (%d): %s" % (argumentos[0], resultado.returncode, resultado.stderr))
        return resultado.stdout

    # -- teardown ----------------------------------------------------------------------------

    def encerrar(self):
        for processo in reversed(self.processos):
            encerrar_processo(processo)
        self.processos.clear()
        shutil.rmtree(self.raiz, ignore_errors=True)


def _tamanho(texto):
    largura, _, altura = texto.partition("x")
    return int(largura), int(altura)


def principal(argumentos):
    leitor = argparse.ArgumentParser(description="Roda um comando numa área de trabalho nova")
    leitor.add_argument("--tela", type=_tamanho, default=(1600, 1000), metavar="LARGURAxALTURA")
    leitor.add_argument("--display-desde", type=int, metavar="N")
    leitor.add_argument("--sem-barramento", action="store_true")
    leitor.add_argument("--casa-do-usuario", action="store_true",
                        help="mantém HOME e as pastas XDG de quem chama")
    leitor.add_argument("--registros", metavar="PASTA", help="saída do Xvfb e do openbox")
    leitor.add_argument("comando", nargs=argparse.REMAINDER)
    opcoes = leitor.parse_args(argumentos)
    comando = opcoes.comando[1:] if opcoes.comando[:1] == ["--"] else opcoes.comando
    if not comando:
        leitor.error("falta o comando")
    # A stop asked of this script still ends the desktop it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    area = AreaDeTrabalho(*opcoes.tela, registros=opcoes.registros, barramento=not opcoes.sem_barramento,
                          casa_propria=not opcoes.casa_do_usuario, display_desde=opcoes.display_desde)
    with area:
        processo = subprocess.Popen(comando, env=area.env)
        try:
            status = processo.wait()
        finally:
            encerrar_processo(processo)
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(principal(sys.argv[1:]))
