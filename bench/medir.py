#!/usr/bin/env python3
# Measures what the shell costs beyond the page it shows, beside the bare engine, in one table.
"""bench/medir [--rodadas N] [--sem-chromium] [--sem-decisoes] [--etapas] [--latencia MS]
             [--sem-latencia] [--desenho-de-cada-um] [--antes PASTA] [--build PASTA]

Under one Xvfb display with openbox and a private session bus, it starts in turn, in a rotating
order, the shell (norva), the baseline (one window, one web view loading the hub page directly)
and, when installed, `chromium --app`, each with a fresh HOME, against the local development
hub. Every program shows the hub's static page: the shell is given a hub address whose root is
that page, the others load it. After one discarded start of each, per run it reads: exec to the
hub page's first request and to its `load` beacon (from the hub's request log), what the screen
showed and when (bench/pintura watches the display from outside: the window on screen, the
start page's card, the hub page's first paint, any white or black flash), the PSS of the whole
process tree once loaded, its CPU time (and the display server's) over idle seconds, and, for
the shell, a second start's hand-over time. The address decision benchmark runs with
interleaved repetitions. Medians and ratios go into one table.

With --etapas the shell and the baseline also write their start-up marks (NORVA_ETAPAS), and a
second table shows, stage by stage, when each mark came after exec, beside the hub's log and
the screen's.

Every program gets the renderer setting that the shell chooses on this machine (DMA-BUF off
where there is no GPU render node), so that the table compares the same engine work; the table
says which. --desenho-de-cada-um gives the others the environment as it is instead, the
comparison of earlier notes. A second table repeats the start-up over a hub that answers each
request after --latencia milliseconds (40 by default), as a remote hub would: there the shell's
probe costs one round trip that a bare window does not pay.

--antes PASTA adds another build of the shell (a folder holding its `norva` and `norva-janela`,
say a copy taken before a change) to the same rotation, so that a change is measured before
and after under the same load; each table then gets a column for it.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ambiente as amb  # noqa: E402
import quadros  # noqa: E402
import tabela  # noqa: E402

PAGINA = "/estatica"
ASSENTAR = 2.0  # after the load beacon, before memory and idle CPU are read


def caminho_e_query(entrada):
    partes = urllib.parse.urlsplit(entrada["caminho"])
    return partes.path, urllib.parse.parse_qs(partes.query)


def eh_pedido_da_pagina(entrada):
    return entrada["metodo"] == "GET" and caminho_e_query(entrada)[0] == PAGINA


def eh_sinal_de_carga(entrada):
    caminho, query = caminho_e_query(entrada)
    return caminho == "/__carregou" and query.get("p") == [PAGINA]


def eh_casca(nome):
    return nome in ("casca", "antes")


def comando_do_programa(nome, opcoes, hub, casa):
    if nome == "casca":
        return [os.path.join(opcoes.build, "norva")]
    if nome == "antes":
        return [os.path.join(opcoes.antes, "norva")]
    if nome == "base":
        return [os.path.join(opcoes.build, "bench", "norva_linha_de_base"), hub + PAGINA]
    comando = [shutil.which("chromium"), f"--app={hub}{PAGINA}", f"--user-data-dir={casa}/cr",
               "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--password-store=basic"]
    if os.geteuid() == 0:
        comando.append("--no-sandbox")
    return comando


VARIAVEL_DO_DESENHO = "WEBKIT_DISABLE_DMABUF_RENDERER"


def desenho_da_casca():
    """The value the shell gives WEBKIT_DISABLE_DMABUF_RENDERER here (None: left unset), by its
    own rule: a value in the environment stays; without a usable render node it is "1"."""
    if VARIAVEL_DO_DESENHO in os.environ:
        return os.environ[VARIAVEL_DO_DESENHO]
    try:
        nos = [n for n in os.listdir("/dev/dri") if n.startswith("renderD") and len(n) > 7]
    except OSError:
        nos = []
    if any(os.access(os.path.join("/dev/dri", n), os.R_OK | os.W_OK) for n in nos):
        return None
    return "1"


def texto_do_desenho(opcoes):
    valor = desenho_da_casca()
    escolha = (f"{VARIAVEL_DO_DESENHO}={valor}" if valor is not None
               else f"{VARIAVEL_DO_DESENHO} ausente (DMA-BUF ligado)")
    if opcoes.desenho_de_cada_um:
        return f"desenho: a casca com {escolha}; base e chromium com o ambiente como está"
    return f"desenho: {escolha} nos três programas (a escolha da casca nesta máquina)"


def ambiente_da_rodada(ambiente, casa, etapas, nome, opcoes):
    env = dict(ambiente.env, HOME=casa, XDG_CONFIG_HOME=f"{casa}/.config",
               XDG_DATA_HOME=f"{casa}/.local/share", XDG_CACHE_HOME=f"{casa}/.cache",
               XDG_RUNTIME_DIR=f"{casa}/run", NORVA_HUB_URL=ambiente.hub + PAGINA)
    if etapas:
        env["NORVA_ETAPAS"] = "1"
    if not eh_casca(nome) and not opcoes.desenho_de_cada_um:
        valor = desenho_da_casca()
        if valor is None:
            env.pop(VARIAVEL_DO_DESENHO, None)
        else:
            env[VARIAVEL_DO_DESENHO] = valor
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    return env


def ler_etapas(caminho, inicio):
    """{mark: seconds since exec}, each mark's first time; a repeated one gets a number."""
    etapas = {}
    try:
        linhas = open(caminho, errors="replace").read().splitlines()
    except OSError:
        return etapas
    for linha in linhas:
        partes = linha.split(" ", 2)
        if len(partes) < 3 or partes[0] != "norva-etapa":
            continue
        try:
            quando = float(partes[1]) - inicio
        except ValueError:
            continue
        nome, n = partes[2], 2
        while nome in etapas:
            nome, n = f"{partes[2]} ({n}ª)", n + 1
        etapas[nome] = quando
    return etapas


def etapas_do_registro(entradas, inicio):
    """The hub's side of a start: the probe, the page's request and its load beacon."""
    etapas = {}
    for e in entradas:
        caminho = caminho_e_query(e)[0]
        if caminho.endswith("/v1/saude"):
            nome = "hub: sonda /v1/saude"
        elif eh_pedido_da_pagina(e):
            nome = "hub: 1º pedido da página"
        elif eh_sinal_de_carga(e):
            nome = "hub: evento load da página"
        else:
            continue
        etapas.setdefault(nome, e["t"] - inicio)
    return etapas


def processos_da_rodada(pid):
    """The run's descendants, and whatever left them but kept its session (start_new_session)."""
    pids = set(amb.arvore(pid))
    for nome in os.listdir("/proc"):
        if nome.isdigit() and int(nome) not in pids:
            try:
                if os.getsid(int(nome)) == pid:
                    pids.add(int(nome))
            except OSError:
                pass
    return sorted(pids)


def tipo_de_processo(pid, pid_do_programa):
    linha = amb.linha_de_comando(pid)
    if pid == pid_do_programa:
        return "interface"
    if "WebKitWebProcess" in linha or "--type=renderer" in linha:
        return "web"
    if "WebKitNetworkProcess" in linha or "network.mojom" in linha:
        return "rede"
    return "outros"


def ler_memoria(processo, pids, resultado):
    por_tipo = {"interface": 0, "web": 0, "rede": 0, "outros": 0}
    for pid in pids:
        por_tipo[tipo_de_processo(pid, processo.pid)] += amb.pss_kib(pid)
    resultado["pss"] = sum(por_tipo.values()) / 1024
    for tipo, kib in por_tipo.items():
        resultado["pss_" + tipo] = kib / 1024
    resultado["processos"] = len(pids)


def ler_ocio(processo, pids, ambiente, opcoes, resultado):
    antes = {pid: amb.cpu_tiques(pid) for pid in pids}
    xvfb_antes = amb.cpu_tiques(ambiente.xvfb.pid)
    posicao = ambiente.posicao_do_registro()
    time.sleep(opcoes.ocioso)
    por_tipo = {}
    for pid in processos_da_rodada(processo.pid):
        tipo = tipo_de_processo(pid, processo.pid)
        por_tipo[tipo] = por_tipo.get(tipo, 0) + amb.cpu_tiques(pid) - antes.get(pid, 0)
    resultado["ocioso"] = amb.tiques_para_segundos(sum(por_tipo.values()))
    for tipo, tiques in por_tipo.items():
        resultado["ocioso_" + tipo] = amb.tiques_para_segundos(tiques)
    resultado["xvfb"] = amb.tiques_para_segundos(amb.cpu_tiques(ambiente.xvfb.pid) - xvfb_antes)
    resultado["pedidos_no_ocio"] = len(ambiente.registro_desde(posicao))


def segunda_partida(env, ambiente, programa, resultado):
    posicao = ambiente.posicao_do_registro()
    codigo = f"bench{time.time_ns()}"
    inicio = time.monotonic()
    saida = subprocess.run([programa, f"norva://sessao?codigo={codigo}"],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=amb.TEMPO_LIMITE)
    resultado["entrega"] = time.monotonic() - inicio
    if saida.returncode != 0:
        raise RuntimeError(f"a segunda partida terminou com {saida.returncode}")
    # The hand-over counts only if the running shell posted the code to the hub.
    postado = amb.esperar(lambda: any(
        e["metodo"] == "POST" and caminho_e_query(e)[0] == "/app/sessao" and codigo in e["corpo"]
        for e in ambiente.registro_desde(posicao)), 10)
    if not postado:
        raise RuntimeError("a segunda partida saiu, mas o código não chegou ao hub")


def uma_rodada(nome, ambiente, opcoes, completa=True):
    """One start; `completa` also reads memory, idle CPU and the second start."""
    casa = tempfile.mkdtemp(prefix=f"casa-{nome}-", dir=ambiente.pasta)
    etapas = opcoes.etapas and nome != "chromium"
    env = ambiente_da_rodada(ambiente, casa, etapas, nome, opcoes)
    posicao = ambiente.posicao_do_registro()
    resultado = {}
    conhecidos = set()
    vigia = quadros.Vigia(os.path.join(opcoes.build, "bench", "norva_pintura"), ambiente.env,
                          casa)
    marcas = os.path.join(casa, "etapas.txt")
    inicio = time.time()
    processo = subprocess.Popen(comando_do_programa(nome, opcoes, ambiente.hub, casa), env=env,
                                stdout=subprocess.DEVNULL,
                                stderr=open(marcas, "w") if etapas else subprocess.DEVNULL,
                                start_new_session=True)
    try:
        def achar(teste):
            return next((e for e in ambiente.registro_desde(posicao) if teste(e)), None)

        pedido = amb.esperar(lambda: achar(eh_pedido_da_pagina))
        carga = pedido and amb.esperar(lambda: achar(eh_sinal_de_carga))
        if not carga:
            raise RuntimeError(f"a página do hub não carregou em {amb.TEMPO_LIMITE:.0f} s")
        resultado["pedido"] = pedido["t"] - inicio
        resultado["carga"] = carga["t"] - inicio
        time.sleep(ASSENTAR)
        resultado.update(quadros.tempos(vigia.encerrar(), inicio, eh_casca(nome)))
        if etapas:
            resultado["etapas"] = {**ler_etapas(marcas, inicio),
                                   **etapas_do_registro(ambiente.registro_desde(posicao), inicio),
                                   **{f"tela: {chave}": resultado[chave]
                                      for chave in ("janela", "cartao", "hub") if chave in resultado}}
        pids = processos_da_rodada(processo.pid)
        conhecidos |= amb.identidades(pids)
        ler_memoria(processo, pids, resultado)
        if not completa:
            return resultado
        ler_ocio(processo, pids, ambiente, opcoes, resultado)
        conhecidos |= amb.identidades(processos_da_rodada(processo.pid))
        if eh_casca(nome):
            programa = comando_do_programa(nome, opcoes, ambiente.hub, casa)[0]
            segunda_partida(env, ambiente, programa, resultado)
    finally:
        vigia.encerrar()
        amb.terminar_arvore(processo, conhecidos)
        shutil.rmtree(casa, ignore_errors=True)
    return resultado


def medir_decisoes(opcoes):
    """Medians of interleaved repetitions of the decision benchmark, in ns per address."""
    programa = os.path.join(opcoes.build, "bench", "norva_bench_decisoes")
    with tempfile.NamedTemporaryFile(suffix=".json") as saida:
        subprocess.run([programa, "--benchmark_repetitions=9",
                        "--benchmark_enable_random_interleaving=true",
                        "--benchmark_min_time=0.2", f"--benchmark_out={saida.name}",
                        "--benchmark_out_format=json"], check=True, stdout=sys.stderr,
                       timeout=600)
        dados = json.load(open(saida.name))
    return {b["run_name"]: 1e9 / b["items_per_second"] for b in dados["benchmarks"]
            if b.get("aggregate_name") == "median" and b.get("items_per_second")}


def main():
    argumentos = argparse.ArgumentParser(description="Custo da casca além da página que mostra")
    argumentos.add_argument("--rodadas", type=int, default=5)
    argumentos.add_argument("--ocioso", type=float, default=10.0, help="segundos de ócio medidos")
    argumentos.add_argument("--sem-chromium", action="store_true")
    argumentos.add_argument("--sem-decisoes", action="store_true")
    argumentos.add_argument("--etapas", action="store_true",
                            help="marcas de início da casca e da base, etapa por etapa")
    argumentos.add_argument("--latencia", type=float, default=40.0, metavar="MS",
                            help="latência do hub da segunda tabela, em ms")
    argumentos.add_argument("--sem-latencia", action="store_true",
                            help="sem a segunda tabela, sobre o hub com latência")
    argumentos.add_argument("--desenho-de-cada-um", action="store_true",
                            help="base e chromium sem o ajuste de desenho da casca")
    argumentos.add_argument("--antes", metavar="PASTA",
                            help="outra compilação da casca, medida na mesma rotação")
    argumentos.add_argument("--build", default=os.environ.get("NORVA_BUILD",
                                                              os.path.join(amb.RAIZ, "build")))
    opcoes = argumentos.parse_args()
    programas = ["casca", "base"]
    if opcoes.antes:
        opcoes.antes = os.path.abspath(opcoes.antes)
        programas.insert(0, "antes")
    if not opcoes.sem_chromium and shutil.which("chromium"):
        programas.append("chromium")
    decisoes = {} if opcoes.sem_decisoes else medir_decisoes(opcoes)
    medidas, falhas = rodar(programas, opcoes, 0, True)
    if not opcoes.sem_latencia:
        com_latencia, falhas_com_latencia = rodar(programas, opcoes, opcoes.latencia, False)
    print(texto_do_desenho(opcoes))
    tabela.imprimir(medidas, falhas, decisoes, opcoes.ocioso)
    tabela.imprimir_antes_e_depois(medidas)
    if opcoes.etapas:
        tabela.imprimir_etapas(medidas)
    if opcoes.sem_latencia:
        return 0 if not any(falhas.values()) else 1
    print()
    print(f"com latência: o hub responde a cada pedido depois de {opcoes.latencia:g} ms")
    tabela.imprimir_com_latencia(com_latencia, falhas_com_latencia, opcoes.latencia / 1000)
    tabela.imprimir_antes_e_depois(com_latencia)
    if opcoes.etapas:
        tabela.imprimir_etapas(com_latencia)
    return 0 if not any(falhas.values()) and not any(falhas_com_latencia.values()) else 1


def rodar(programas, opcoes, latencia_ms, completa):
    """Every round of every program under one desktop and one hub."""
    medidas = {nome: [] for nome in programas}
    falhas = {nome: 0 for nome in programas}
    rotulo = f" (latência {latencia_ms:g} ms)" if latencia_ms else ""
    ambiente = amb.Ambiente(latencia_ms)
    try:
        # One discarded start of each: the first start on a fresh bus also activates the
        # desktop portals, and the first read of each program's files fills the page cache.
        for nome in programas:
            try:
                uma_rodada(nome, ambiente, opcoes, completa)
            except (RuntimeError, subprocess.SubprocessError) as erro:
                print(f"aquecimento {nome}{rotulo}: falhou: {erro}", file=sys.stderr, flush=True)
        for rodada in range(opcoes.rodadas):
            # Each program takes each place in the order in turn, so drift spreads evenly.
            deslocamento = rodada % len(programas)
            for nome in programas[deslocamento:] + programas[:deslocamento]:
                try:
                    medidas[nome].append(uma_rodada(nome, ambiente, opcoes, completa))
                    print(f"rodada {rodada + 1} {nome}{rotulo}: {formatar(medidas[nome][-1])}",
                          file=sys.stderr, flush=True)
                except (RuntimeError, subprocess.SubprocessError) as erro:
                    falhas[nome] += 1
                    print(f"rodada {rodada + 1} {nome}{rotulo}: falhou: {erro}", file=sys.stderr,
                          flush=True)
    finally:
        ambiente.encerrar()
    return medidas, falhas


def formatar(resultado):
    return " ".join(f"{chave}={valor:.3f}" if isinstance(valor, float) else f"{chave}={valor}"
                    for chave, valor in resultado.items() if chave != "etapas")


if __name__ == "__main__":
    sys.exit(main())
