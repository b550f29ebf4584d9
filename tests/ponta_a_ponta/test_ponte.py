# What a hostile hub page or frame can do to the shell's own controls: a busy frame does not hold
# the title bar back, no frame can bring up a print dialog and an open one blocks nothing, no
# document but the view's own embedded page can run a command with a token it found, and a page
# cannot read a handed-over sign-in code.
import json
import os
import re
import time
import urllib.parse

from caso import CasoPontaAPonta, principal
from espera import esperar, esperar_estavel


def descendentes(pid):
    """Every process below `pid`."""
    filhos = {}
    for nome in os.listdir("/proc"):
        if not nome.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % nome, encoding="utf-8", errors="replace") as entrada:
                pai = int(entrada.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        filhos.setdefault(pai, []).append(int(nome))
    achados, fila = [], [pid]
    while fila:
        for filho in filhos.get(fila.pop(), []):
            achados.append(filho)
            fila.append(filho)
    return achados


def processos_web(pid):
    def comando(p):
        try:
            with open("/proc/%d/cmdline" % p, "rb") as entrada:
                return entrada.read()
        except OSError:
            return b""
    return [p for p in descendentes(pid) if b"WebKitWebProcess" in comando(p)]


TOKEN = re.compile(rb"(?<![0-9a-f])[0-9a-f]{64}(?![0-9a-f])")


def tokens_na_memoria(pids, maximo=400):
    """The 64-hex-digit strings in the writable anonymous memory of the processes: what a page
    that can read its renderer's memory would find, the bridge's tokens among them."""
    achados = []
    for pid in pids:
        try:
            with open("/proc/%d/maps" % pid, encoding="utf-8") as mapas:
                regioes = [linha.split() for linha in mapas]
            memoria = open("/proc/%d/mem" % pid, "rb", 0)
        except OSError:
            continue
        with memoria:
            for campos in regioes:
                inicio, fim = (int(x, 16) for x in campos[0].split("-"))
                if not campos[1].startswith("rw") or len(campos) > 5 or fim - inicio > (64 << 20):
                    continue
                try:
                    memoria.seek(inicio)
                    dados = memoria.read(fim - inicio)
                except (OSError, ValueError, OverflowError):
                    continue
                for achado in TOKEN.findall(dados):
                    texto = achado.decode()
                    if texto not in achados and len(set(texto)) > 4:
                        achados.append(texto)
    return achados[:maximo]


class PonteEImpressao(CasoPontaAPonta):
    def relatos(self, de, desde=0.0, origem=None):
        return [json.loads(p["corpo"]) for p in self.hub.pedidos("/__ponte", "POST", origem, desde)
                if urllib.parse.parse_qs(urllib.parse.urlsplit(p["caminho"]).query).get("de") == [de]]

    def esperar_relato(self, de, desde=0.0, origem=None, prazo=20, aceitar=bool):
        return esperar(lambda: self.relatos(de, desde, origem), prazo, "relato %s" % de, aceitar=aceitar)

    def janelas(self):
        return sorted(self.x.janelas_do_programa())

    def test_quadro_ocupado_nao_segura_a_barra(self):
        self.iniciar_programa(hub_url=self.hub.url + "/ponte/ocupado")
        self.hub.esperar_carga("/ponte/ocupado")
        # The foreign frame has started its 40-second loop in the content view's web process.
        self.esperar_relato("ocupado", origem=self.hub.externo.split("//", 1)[1])
        time.sleep(1.0)
        self.capturar("quadro-ocupado")
        self.clicar_na_barra("b-min")
        esperar(lambda: "HIDDEN" in self.x.estado(self.janela), 10, "janela minimizada pela barra")

    def test_quadros_nao_imprimem_e_o_dialogo_nao_trava_nada(self):
        self.iniciar_programa(hub_url=self.hub.url + "/ponte/imprimir")
        self.hub.esperar_carga("/ponte/imprimir")
        externo = self.hub.externo.split("//", 1)[1]
        for nivel in ("1", "2"):
            relato = self.esperar_relato("impressao-" + nivel, origem=externo)[0]
            with self.subTest(nivel=nivel):
                # The frame's calls ran (print is there and answers), and none of them printed.
                self.assertEqual(relato.get("propria"), "chamada", relato)
                self.assertEqual(relato.get("filho_append"), "chamada", relato)
        principal = self.janelas()
        self.assertEqual(esperar_estavel(self.janelas, 15, "janelas do programa", duracao=3.0), principal,
                         "um quadro abriu uma janela (o diálogo de impressão)")
        self.capturar("sem-dialogo")

        # The top-level document does print: the dialog opens, and with it open a handed-over
        # code is still posted and the desktop's Quit still ends the program.
        self.clicar_na_pagina("b-ponte-imprimir")
        dialogo = esperar(lambda: [j for j in self.janelas() if j not in principal], 15, "diálogo de impressão")
        self.capturar("dialogo-aberto")
        desde = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=com-dialogo"), 0)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde, prazo=15)
        self.assertEqual(json.loads(post["corpo"])["codigo"], "com-dialogo")
        self.assertTrue(set(dialogo) <= set(self.janelas()), "o diálogo fechou sozinho")
        self.assertEqual(self.encerrar_programa(prazo=10), 0)

    def test_popup_vazio_e_referencia_antiga_nao_executam_comandos(self):
        self.iniciar_programa(hub_url=self.hub.url + "/ponte/popup")
        self.hub.esperar_carga("/ponte/popup")
        self.esperar_titulo_estavel()
        # What a page that can read its renderer's memory would hold: every token-like string.
        tokens = tokens_na_memoria(processos_web(self.programa.pid))
        self.hub.controlar("/ponte-tokens?t=" + ",".join(tokens))
        desde = time.time()
        self.clicar_na_pagina("b-ponte-popup")
        abertura = self.esperar_relato("abertura", desde)[0]
        self.assertEqual((abertura["aberto"], abertura["tokens"]), (True, len(tokens)), abertura)
        # The view shows the start page; the popup's first document calls with every token.
        self.esperar_titulo("Norva · Sem conexão")
        popup = esperar(lambda: [j for j in self.x.janelas_do_programa() if j != self.janela], 15, "popup")[0]
        def relato():
            achado = re.match(r"ponte: (\d+)/(\d+) servidas:(\d+) sem_manipulador:(\d+)$", self.x.titulo(popup) or "")
            return tuple(int(g) for g in achado.groups()) if achado else None
        acabadas, feitas, servidas, sem = esperar(lambda: relato(), 30, "chamadas do popup",
                                                  aceitar=lambda r: r is not None and (r[0] == r[1] or r[2] > 0))
        self.capturar("depois-do-popup")
        self.assertEqual(servidas, 0, "comandos atendidos (%d tokens achados na memória)" % len(tokens))
        self.assertEqual(feitas + sem, 2 * 2 * len(tokens))
        self.assertNotIn("HIDDEN", self.x.estado(self.janela))
        self.assertNotIn("Ponte hostil", self.titulo())

    def test_pagina_que_embrulha_fetch_nao_le_o_codigo(self):
        self.iniciar_programa(hub_url=self.hub.url + "/ponte/espia")
        self.hub.esperar_carga("/ponte/espia")
        desde = time.time()
        codigo = "segredo-que-a-pagina-nao-le"
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=" + codigo), 0)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        self.assertEqual(json.loads(post["corpo"])["codigo"], codigo)
        self.hub.esperar_carga("/", desde=post["t"])
        espiado = [r for r in self.relatos("espia", desde) if codigo in json.dumps(r)]
        self.assertEqual(espiado, [], "a página leu o código")


if __name__ == "__main__":
    principal()
