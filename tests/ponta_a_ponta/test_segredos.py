# Nothing secret is written: after sign-ins by every way in, no code and no sign-in address is in
# the program's output or in any file under the test's home (configuration, data and cache
# folders, WebKit's own stores included), nor in the command line of any of its processes.
import os
import secrets
import threading
import time

from caso import PROGRAMA, CasoPontaAPonta, principal
from espera import esperar

# Distinct enough that a hit cannot be a coincidence. The two that the process watcher looks for
# are new on each run: it reads every process of the machine, and another checkout running these
# tests at the same time hands over codes of its own.
NA_PARTIDA = "PartidaQ7v2" + secrets.token_hex(6)
NA_SEGUNDA = "SegundaZ3k8" + secrets.token_hex(6)
PENDENTE = "PendenteH5j2Td8Ys0"
RECUSADO = "invalidoB4n7Fq2Gw9"
DA_PAGINA = "link-da-pagina"  # the hub's /links page carries it
CODIGOS = (NA_PARTIDA, NA_SEGUNDA, PENDENTE, RECUSADO, DA_PAGINA)


def formas(texto):
    """The ways a text can sit in a file without being compressed."""
    return {texto.encode("utf-8"), texto.encode("utf-16-le")}


def ocorrencias(pasta, procurados):
    """(file, text) for every file under `pasta` that holds one of the texts."""
    achados = []
    for raiz, _, arquivos in os.walk(pasta):
        for nome in arquivos:
            caminho = os.path.join(raiz, nome)
            if os.path.islink(caminho) or not os.path.isfile(caminho):
                continue
            try:
                with open(caminho, "rb") as entrada:
                    conteudo = entrada.read()
            except OSError:
                continue
            for texto in procurados:
                if any(forma in conteudo for forma in formas(texto)):
                    achados.append((os.path.relpath(caminho, pasta), texto))
    return achados


def ler_link(caminho):
    try:
        return os.readlink(caminho)
    except OSError:
        return None


class VigiaDeLinhasDeComando(threading.Thread):
    """Reads the command line of every process on the machine, over and over, while codes are
    handed over, and keeps each sighting of a code.

    Any local user can read /proc/<pid>/cmdline. Only the launcher's own, for the moment before
    it blanks the arguments that the desktop gave it, may hold a code: after the launcher's first
    clean reading, and in every other program (the window program it becomes, the web engine's
    processes), a code is a leak. The program file is read before and after the command line, so
    that a reading across the launcher's exec is not taken for either program's."""

    def __init__(self, lancador, procurados):
        super().__init__(name="vigia-de-linhas-de-comando", daemon=True)
        self.lancador = os.path.realpath(lancador)
        self.procurados = [p.encode() for p in procurados]
        self.vazamentos = []
        self.leituras = 0
        self._limpo = set()  # pids whose launcher was seen without a code
        self._parar = threading.Event()

    def run(self):
        while not self._parar.is_set():
            for nome in os.listdir("/proc"):
                if nome.isdigit():
                    self._ler(int(nome))
            self.leituras += 1

    def _ler(self, pid):
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as entrada:
                linha = entrada.read()
        except OSError:
            return
        achado = next((p for p in self.procurados if p in linha), None)
        if achado is None and b"norva" not in linha:
            return
        antes, depois = ler_link("/proc/%d/exe" % pid), None
        # Read again between the two looks at the program file.
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as entrada:
                linha = entrada.read()
        except OSError:
            return
        depois = ler_link("/proc/%d/exe" % pid)
        if antes is None or antes != depois:
            return
        achado = next((p for p in self.procurados if p in linha), None)
        if antes == self.lancador and pid not in self._limpo:
            if achado is None:
                self._limpo.add(pid)
            return
        if achado is not None:
            self.vazamentos.append((pid, antes, achado.decode(), linha.replace(b"\0", b" ")[:200]))

    def parar(self):
        self._parar.set()
        self.join(10)


class NadaSecretoEscrito(CasoPontaAPonta):
    def test_codigos_nao_ficam_na_linha_de_comando_de_nenhum_processo(self):
        vigia = VigiaDeLinhasDeComando(PROGRAMA, (NA_PARTIDA, NA_SEGUNDA, "sessao?codigo"))
        vigia.start()
        self.addCleanup(vigia.parar)
        # Watched from before the first start: a reading every few milliseconds.
        esperar(lambda: vigia.leituras, 10, "primeira varredura dos processos")
        self.iniciar_programa("norva://sessao?codigo=" + NA_PARTIDA)
        primeiro = self.hub.esperar_pedido("/app/sessao", "POST")
        self.hub.esperar_carga("/", desde=primeiro["t"])
        desde = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=" + NA_SEGUNDA), 0)
        self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        vigia.parar()
        self.assertGreater(vigia.leituras, 10)
        self.assertEqual(vigia.vazamentos, [])
        self.assertEqual(self.encerrar_programa(), 0)

    def test_codigos_e_enderecos_de_entrada_nao_ficam_em_arquivo_nem_na_saida(self):
        self.iniciar_programa("norva://sessao?codigo=" + NA_PARTIDA)
        primeiro = self.hub.esperar_pedido("/app/sessao", "POST")
        self.hub.esperar_carga("/", desde=primeiro["t"])
        desde = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=" + NA_SEGUNDA), 0)
        self.hub.esperar_carga("/", desde=self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)["t"])
        desde = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=" + RECUSADO), 0)
        self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        esperar(lambda: self.hub.cargas(desde), 20, "página de entrada com o erro",
                aceitar=lambda cargas: any(c.startswith("/entrar?erro=") for c in cargas))
        desde = time.time()
        self.clicar_na_pagina("l-inicio")
        self.hub.esperar_carga("/", desde=desde)
        self.clicar_na_pagina("l-links")
        self.hub.esperar_carga("/links", desde=desde)
        desde = time.time()
        self.clicar_na_pagina("l-norva")
        self.hub.esperar_carga("/", desde=self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)["t"])
        # A code that waits in the shell while the hub is down, delivered once it is back.
        self.hub.cair()
        self.clicar_na_barra("b-inicio")
        self.esperar_titulo("Norva · Sem conexão")
        desde = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=" + PENDENTE), 0)
        self.esperar_titulo_estavel(duracao=2.0)
        self.hub.voltar()
        self.clicar_na_barra("b-recarregar")
        self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        corpos = [p["corpo"] for p in self.hub.pedidos("/app/sessao", "POST")]
        self.assertEqual(len(corpos), len(CODIGOS), corpos)
        for codigo in CODIGOS:
            self.assertTrue(any(codigo in c for c in corpos), "%s não chegou ao hub" % codigo)
        self.capturar("depois-das-entradas")
        self.assertEqual(self.encerrar_programa(), 0)

        procurados = (*CODIGOS, "sessao?codigo", "norva://sessao")
        self.assertEqual(ocorrencias(self.ambiente.casa, procurados), [])
        saidas = [n for n in os.listdir(self.artefatos) if n.startswith(("programa", "segunda-execucao"))]
        for nome in saidas:
            with open(os.path.join(self.artefatos, nome), "rb") as entrada:
                texto = entrada.read()
            for codigo in CODIGOS:
                with self.subTest(saida=nome, codigo=codigo):
                    self.assertNotIn(codigo.encode(), texto.replace(b"norva://sessao?codigo=" + codigo.encode(), b""))
        # What WebKit left behind, for whoever reads this test's artefacts.
        with open(os.path.join(self.artefatos, "arquivos-da-casa.txt"), "w", encoding="utf-8") as saida:
            for raiz, _, arquivos in os.walk(self.ambiente.casa):
                for nome in sorted(arquivos):
                    caminho = os.path.join(raiz, nome)
                    tamanho = os.path.getsize(caminho) if os.path.isfile(caminho) else -1
                    saida.write("%8d %s\n" % (tamanho, os.path.relpath(caminho, self.ambiente.casa)))


if __name__ == "__main__":
    principal()
