# The desktop that every measured run shares: Xvfb, openbox, a session bus and the local hub.
"""Bench environment and the readings taken from /proc.

Every wait is bounded; `encerrar` ends what `Ambiente` started, whatever state it is in.
"""
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPO_LIMITE = 30.0


def esperar(condicao, limite=TEMPO_LIMITE, passo=0.01):
    fim = time.monotonic() + limite
    while True:
        valor = condicao()
        if valor or time.monotonic() >= fim:
            return valor
        time.sleep(passo)


class Ambiente:
    """Xvfb, openbox, a private session bus and the local hub, started once for all runs."""

    def __init__(self, latencia_ms=0):
        self.latencia_ms = latencia_ms
        self.pasta = tempfile.mkdtemp(prefix="norva-bench-")
        self.processos = []
        self.pid_dbus = None
        try:
            self._iniciar_tela()
            self._iniciar_barramento()
            self.iniciar(["openbox"], env=self.env)
            self._iniciar_hub()
        except BaseException:
            self.encerrar()
            raise

    def _iniciar_tela(self):
        leitor, escritor = os.pipe()
        self.xvfb = self.iniciar(["Xvfb", "-displayfd", str(escritor), "-screen", "0",
                                  "1600x1000x24", "-nolisten", "tcp"], pass_fds=(escritor,))
        os.close(escritor)
        with os.fdopen(leitor) as saida:
            if not select.select([saida], [], [], 10)[0]:
                raise RuntimeError("o Xvfb não abriu uma tela em 10 s")
            numero = saida.readline().strip()
        if not numero:
            raise RuntimeError("o Xvfb terminou sem abrir uma tela")
        self.display = ":" + numero

    def _iniciar_barramento(self):
        saida = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                                "--print-pid=1"], capture_output=True, text=True, check=True,
                               timeout=10)
        endereco, pid = saida.stdout.split()[:2]
        self.pid_dbus = int(pid)
        self.env = dict(os.environ, DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=endereco,
                        GDK_BACKEND="x11", NO_AT_BRIDGE="1")
        for nome in ("WAYLAND_DISPLAY", "NORVA_HUB_URL", "LOCALAPPDATA"):
            self.env.pop(nome, None)

    def _iniciar_hub(self):
        pronto = os.path.join(self.pasta, "hub.json")
        self.arquivo_do_registro = os.path.join(self.pasta, "registro.jsonl")
        self.iniciar(["/usr/bin/python3", os.path.join(RAIZ, "tools", "hub_local.py"),
                      "--porta", "0", "--pronto", pronto, "--registro", self.arquivo_do_registro,
                      "--latencia", str(self.latencia_ms)])
        dados = esperar(lambda: os.path.exists(pronto) and json.load(open(pronto)), 10)
        if not dados:
            raise RuntimeError("o hub local não ficou pronto em 10 s")
        self.hub = f"http://127.0.0.1:{dados['porta']}"

    def iniciar(self, comando, **opcoes):
        processo = subprocess.Popen(comando, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    **opcoes)
        self.processos.append(processo)
        return processo

    def posicao_do_registro(self):
        return os.path.getsize(self.arquivo_do_registro)

    def registro_desde(self, posicao):
        """The hub's log entries written after `posicao` (whole lines only)."""
        with open(self.arquivo_do_registro, "rb") as arquivo:
            arquivo.seek(posicao)
            texto = arquivo.read()
        linhas = texto[:texto.rfind(b"\n") + 1].splitlines()
        return [json.loads(linha) for linha in linhas if linha.strip()]

    def encerrar(self):
        for processo in reversed(self.processos):
            if processo.poll() is None:
                processo.terminate()
        for processo in self.processos:
            try:
                processo.wait(5)
            except subprocess.TimeoutExpired:
                processo.kill()
                processo.wait(5)
        if self.pid_dbus:
            try:
                os.kill(self.pid_dbus, signal.SIGTERM)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.pasta, ignore_errors=True)


def _campos_de_stat(pid):
    with open(f"/proc/{pid}/stat") as arquivo:
        return arquivo.read().rsplit(")", 1)[1].split()


def arvore(pid):
    """The pid and every descendant, from the parent links in /proc."""
    filhos = {}
    for nome in os.listdir("/proc"):
        if nome.isdigit():
            try:
                filhos.setdefault(int(_campos_de_stat(nome)[1]), []).append(int(nome))
            except (OSError, IndexError, ValueError):
                pass
    todos, pendentes = [], [pid]
    while pendentes:
        atual = pendentes.pop()
        todos.append(atual)
        pendentes.extend(filhos.get(atual, []))
    return todos


def linha_de_comando(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as arquivo:
            return arquivo.read().replace(b"\0", b" ").decode(errors="replace")
    except OSError:
        return ""


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as arquivo:
            for linha in arquivo:
                if linha.startswith("Pss:"):
                    return int(linha.split()[1])
    except OSError:
        pass
    return 0


def cpu_tiques(pid):
    """User plus system time of one process, in clock ticks; 0 once it is gone."""
    try:
        campos = _campos_de_stat(pid)
        return int(campos[11]) + int(campos[12])
    except (OSError, IndexError, ValueError):
        return 0


def tiques_para_segundos(tiques):
    # Counted in whole ticks and divided once, so sums stay exact at the counters' resolution.
    return tiques / os.sysconf("SC_CLK_TCK")


def identidades(pids):
    """(pid, start time) of each live pid, so that a reused pid is never signalled."""
    return {(pid, inicio) for pid in pids if (inicio := _inicio(pid)) is not None}


def terminar_arvore(processo, conhecidos):
    """SIGTERM to the run's process group, then SIGKILL to whatever of its tree remains.

    `conhecidos` holds identidades() taken while the run was alive: a child that left the
    group or lost its parent is still found through them."""
    try:
        os.killpg(processo.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    try:
        processo.wait(5)
    except subprocess.TimeoutExpired:
        pass
    todos = set(conhecidos) | identidades(arvore(processo.pid))
    restantes = [(pid, inicio) for pid, inicio in todos if _inicio(pid) == inicio]
    for pid, _ in restantes:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    if processo.poll() is None:
        processo.kill()
    processo.wait(5)
    esperar(lambda: not any(_inicio(pid) == inicio for pid, inicio in restantes), 5)


def _inicio(pid):
    """The process's start time in clock ticks; None once it is gone or a zombie."""
    try:
        campos = _campos_de_stat(pid)
        return None if campos[0] in ("Z", "X") else int(campos[19])
    except (OSError, IndexError, ValueError):
        return None


if __name__ == "__main__":
    sys.exit("use bench/medir")
