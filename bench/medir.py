#!/usr/bin/env python3
"""Measures what the shell costs beyond the page it shows, beside the bare engine.

    bench/medir [--rodadas 5] [--sem-chromium]

Under one Xvfb display with openbox and a private session bus, it starts in turn, alternating,
the shell (build/norva), the baseline (one window, one web view loading the hub directly) and,
when installed, `chromium --app`, each with a fresh HOME, against the local development hub.
Per run it reads: exec to the hub page's first request and to its `load` beacon (from the hub's
request log), the PSS of the whole process tree once loaded, its CPU time over 10 idle seconds,
and, for the shell, a second start's hand-over time. It prints the medians and the ratios
against the goals.
"""
import argparse
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(RAIZ, "build")
TEMPO_LIMITE = 30.0
IDLE = 10.0


def esperar(condicao, limite=TEMPO_LIMITE, passo=0.02):
    fim = time.monotonic() + limite
    while time.monotonic() < fim:
        valor = condicao()
        if valor:
            return valor
        time.sleep(passo)
    return None


class Ambiente:
    """Xvfb, openbox, a session bus and the local hub, shared by every run."""

    def __init__(self):
        self.pasta = tempfile.mkdtemp(prefix="norva-bench-")
        self.processos = []
        leitor, escritor = os.pipe()
        self.iniciar(["Xvfb", "-displayfd", str(escritor), "-screen", "0", "1600x1000x24",
                      "-nolisten", "tcp"], pass_fds=(escritor,))
        os.close(escritor)
        with os.fdopen(leitor) as saida:
            self.display = ":" + saida.readline().strip()
        saida_dbus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                                     "--print-pid=1"], capture_output=True, text=True, check=True)
        endereco, pid = saida_dbus.stdout.split()[:2]
        self.pid_dbus = int(pid)
        self.env = dict(os.environ, DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=endereco,
                        GDK_BACKEND="x11", NO_AT_BRIDGE="1")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.iniciar(["openbox"], env=self.env)
        pronto = os.path.join(self.pasta, "hub.json")
        self.iniciar([sys.executable, os.path.join(RAIZ, "tools", "hub_local.py"), "--porta", "0",
                      "--pronto", pronto])
        dados = esperar(lambda: os.path.exists(pronto) and json.load(open(pronto)))
        self.porta = dados["porta"]
        self.controle = dados["porta_de_controle"]
        self.hub = f"http://127.0.0.1:{self.porta}"

    def iniciar(self, comando, **opcoes):
        processo = subprocess.Popen(comando, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    **opcoes)
        self.processos.append(processo)
        return processo

    def controlar(self, caminho, metodo="POST"):
        pedido = urllib.request.Request(f"http://127.0.0.1:{self.controle}{caminho}",
                                        method=metodo, data=b"" if metodo == "POST" else None)
        with urllib.request.urlopen(pedido, timeout=5) as resposta:
            return json.load(resposta)

    def registro(self):
        return self.controlar("/registro", "GET")

    def encerrar(self):
        for processo in reversed(self.processos):
            processo.terminate()
        for processo in self.processos:
            try:
                processo.wait(5)
            except subprocess.TimeoutExpired:
                processo.kill()
        os.kill(self.pid_dbus, signal.SIGTERM)
        shutil.rmtree(self.pasta, ignore_errors=True)


def arvore(pid):
    """The pid and every descendant, from /proc."""
    filhos = {}
    for nome in os.listdir("/proc"):
        if nome.isdigit():
            try:
                with open(f"/proc/{nome}/stat") as arquivo:
                    campos = arquivo.read().rsplit(")", 1)[1].split()
                filhos.setdefault(int(campos[1]), []).append(int(nome))
            except (OSError, IndexError):
                pass
    todos, pendentes = [], [pid]
    while pendentes:
        atual = pendentes.pop()
        todos.append(atual)
        pendentes.extend(filhos.get(atual, []))
    return todos


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as arquivo:
                for linha in arquivo:
                    if linha.startswith("Pss:"):
                        total += int(linha.split()[1])
        except OSError:
            pass
    return total


def cpu_segundos(pids):
    tiques = os.sysconf("SC_CLK_TCK")
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as arquivo:
                campos = arquivo.read().rsplit(")", 1)[1].split()
            total += int(campos[11]) + int(campos[12])
        except (OSError, IndexError):
            pass
    return total / tiques


def comando_do_programa(nome, ambiente, casa):
    if nome == "casca":
        return [os.path.join(BUILD, "norva")]
    if nome == "base":
        return [os.path.join(BUILD, "bench", "norva_linha_de_base"), ambiente.hub + "/"]
    comando = [shutil.which("chromium"), f"--app={ambiente.hub}/", f"--user-data-dir={casa}/cr",
               "--no-first-run", "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--disable-gpu", "--disable-quic", "--password-store=basic"]
    if os.geteuid() == 0:
        comando.append("--no-sandbox")
    return comando


def uma_rodada(nome, ambiente):
    casa = tempfile.mkdtemp(prefix="casa-", dir=ambiente.pasta)
    env = dict(ambiente.env, HOME=casa, XDG_CONFIG_HOME=f"{casa}/.config",
               XDG_DATA_HOME=f"{casa}/.local/share", XDG_CACHE_HOME=f"{casa}/.cache",
               NORVA_HUB_URL=ambiente.hub)
    runtime = os.path.join(casa, "run")
    os.makedirs(runtime, mode=0o700)
    env["XDG_RUNTIME_DIR"] = runtime
    ambiente.controlar("/limpar-registro")
    inicio = time.time()
    processo = subprocess.Popen(comando_do_programa(nome, ambiente, casa), env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                start_new_session=True)
    resultado = {}
    try:
        def achar(caminho, metodos=("GET",), query=None):
            for entrada in ambiente.registro():
                partes = urllib.parse.urlsplit(entrada["caminho"])
                if entrada["metodo"] in metodos and partes.path == caminho and (
                        query is None or urllib.parse.parse_qs(partes.query) == query):
                    return entrada
            return None
        pedido = esperar(lambda: achar("/"))
        carga = esperar(lambda: achar("/__carregou", ("GET", "POST"), {"p": ["/"]}))
        if not pedido or not carga:
            raise RuntimeError(f"{nome}: a página do hub não carregou em {TEMPO_LIMITE:.0f} s")
        resultado["pedido"] = pedido["t"] - inicio
        resultado["carga"] = carga["t"] - inicio
        time.sleep(1.0)
        pids = arvore(processo.pid)
        resultado["pss"] = pss_kib(pids) / 1024
        antes = cpu_segundos(pids)
        time.sleep(IDLE)
        resultado["ocioso"] = cpu_segundos(arvore(processo.pid)) - antes
        if nome == "casca":
            segundo = time.time()
            saida = subprocess.run([os.path.join(BUILD, "norva"),
                                    "norva://sessao?codigo=bench" + str(int(segundo))],
                                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   timeout=TEMPO_LIMITE)
            resultado["entrega"] = time.time() - segundo
            if saida.returncode != 0:
                raise RuntimeError(f"a segunda partida terminou com {saida.returncode}")
    finally:
        try:
            os.killpg(processo.pid, signal.SIGTERM)
            processo.wait(5)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            os.killpg(processo.pid, signal.SIGKILL)
    return resultado


def mediana(rodadas, chave):
    valores = [r[chave] for r in rodadas if chave in r]
    return statistics.median(valores) if valores else float("nan")


def main():
    argumentos = argparse.ArgumentParser()
    argumentos.add_argument("--rodadas", type=int, default=5)
    argumentos.add_argument("--sem-chromium", action="store_true")
    opcoes = argumentos.parse_args()
    programas = ["casca", "base"]
    if not opcoes.sem_chromium and shutil.which("chromium"):
        programas.append("chromium")
    ambiente = Ambiente()
    medidas = {nome: [] for nome in programas}
    try:
        for rodada in range(opcoes.rodadas):
            ordem = programas if rodada % 2 == 0 else list(reversed(programas))
            for nome in ordem:
                medidas[nome].append(uma_rodada(nome, ambiente))
                print(f"rodada {rodada + 1} {nome}: {medidas[nome][-1]}", file=sys.stderr)
    finally:
        ambiente.encerrar()
    imprimir(medidas)


def imprimir(medidas):
    casca, base = medidas["casca"], medidas["base"]
    linhas = [
        ("início → 1º pedido da página do hub (s)", "pedido", "≤ 1,25 × base", 1.25, 0),
        ("início → evento load da página (s)", "carga", "≤ 1,25 × base", 1.25, 0),
        ("memória PSS da árvore (MiB)", "pss", "≤ 1,3 × base", 1.3, 0),
        ("CPU em 10 s ociosos (s)", "ocioso", "≤ 1,1 × base + 0,05 s", 1.1, 0.05),
    ]
    cabecalho = f"{'medida':42} {'casca':>9} {'base':>9} {'chromium':>9} {'razão':>7}  meta"
    print(cabecalho)
    print("-" * len(cabecalho) + "-" * 14)
    for rotulo, chave, meta, fator, folga in linhas:
        m_casca, m_base = mediana(casca, chave), mediana(base, chave)
        m_chromium = mediana(medidas.get("chromium", []), chave)
        razao = m_casca / m_base if m_base else float("nan")
        ok = m_casca <= fator * m_base + folga
        print(f"{rotulo:42} {m_casca:9.3f} {m_base:9.3f} {m_chromium:9.3f} {razao:7.2f}  "
              f"{meta} {'ok' if ok else 'NÃO'}")
    entrega, pedido = mediana(casca, "entrega"), mediana(casca, "pedido")
    print(f"{'segunda partida: entrega até sair (s)':42} {entrega:9.3f} {'':9} {'':9} "
          f"{entrega / pedido:7.2f}  ≤ 0,1 × início→pedido {'ok' if entrega <= 0.1 * pedido else 'NÃO'}")


if __name__ == "__main__":
    main()
