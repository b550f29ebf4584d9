# The desktop that every measured run shares (scripts/area_de_trabalho.py) and the local hub.
"""Bench environment and the readings taken from /proc.

Every wait is bounded; `encerrar` ends what `Ambiente` started, whatever state it is in.
"""
import json
import os
import signal
import subprocess
import sys
import time

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(RAIZ, "scripts"))
from area_de_trabalho import AreaDeTrabalho  # noqa: E402
TEMPO_LIMITE = 30.0


def esperar(condicao, limite=TEMPO_LIMITE, passo=0.01):
    fim = time.monotonic() + limite
    while True:
        valor = condicao()
        if valor or time.monotonic() >= fim:
            return valor
        time.sleep(passo)


class Ambiente:
    """The desktop of scripts/area_de_trabalho.py and the local hub, started once for all runs."""

    def __init__(self, latencia_ms=0):
        self.latencia_ms = latencia_ms
        self.area = AreaDeTrabalho(prefixo="norva-bench-")
        self.pasta = self.area.raiz
        self.env = self.area.env
        self.env.pop("NORVA_HUB_URL", None)
        self.env.pop("LOCALAPPDATA", None)
        try:
            self.area.iniciar()
            self.xvfb = self.area.xvfb
            self._iniciar_hub()
        except BaseException:
            self.encerrar()
            raise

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
        return self.area.iniciar_processo(comando, **opcoes)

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
        self.area.encerrar()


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
