# The start page's content policy and hubs it does not expect: outside its connection sources the
# probe never leaves the page; every attempt ends in the error state either way.
import socket
import threading
import time

from caso import ALTURA_DA_BARRA, TITULO_SEM_CONEXAO, CasoPontaAPonta, principal
from espera import esperar

COR_DO_BOTAO_PRIMARIO = (0x24, 0x21, 0x2B)


def centro_do_botao(x11, captura, regiao, cor=COR_DO_BOTAO_PRIMARIO, tolerancia=6, corrida=80):
    """Centre, in screen pixels, of the solid block of `cor` inside `regiao`: the rows that hold
    a run of at least `corrida` pixels of it. Text of a similar colour has no such runs."""
    rx, ry, largura, altura = regiao
    rgb = x11.pixels(captura, rx, ry, largura, altura)
    linhas = []
    for y in range(altura):
        inicio = None
        for x in range(largura + 1):
            i = (y * largura + x) * 3
            igual = x < largura and all(abs(rgb[i + c] - cor[c]) <= tolerancia for c in range(3))
            if igual and inicio is None:
                inicio = x
            elif not igual and inicio is not None:
                if x - inicio >= corrida:
                    linhas.append((y, inicio, x))
                inicio = None
    if len(linhas) < 10:
        return None
    ys = [y for y, _, _ in linhas]
    xs = [x for _, a, b in linhas for x in (a, b)]
    return (rx + (min(xs) + max(xs)) // 2, ry + (min(ys) + max(ys)) // 2)


def botao_tentar_de_novo(caso, nome):
    """Waits for the error card's retry button on screen; its centre in window coordinates."""
    largura, altura = caso.geometria()[2:]
    caso.x.mover_ponteiro(caso.janela, 30, altura - 100)  # a hovered button changes colour
    def procurar():
        x, y, largura, altura = caso.geometria()
        regiao = (x, y + ALTURA_DA_BARRA, largura, altura - ALTURA_DA_BARRA)
        return centro_do_botao(caso.x, caso.capturar(nome, pintada=False), regiao)
    cx, cy = esperar(procurar, 15, "botão \"Tentar de novo\" na tela")
    x, y = caso.geometria()[:2]
    return (cx - x, cy - y)


class Escuta:
    """A listening socket that only counts the connections made to it."""

    def __init__(self, host):
        self.soquete = socket.socket()
        self.soquete.bind((host, 0))
        self.soquete.listen(16)
        self.soquete.settimeout(0.2)
        self.porta = self.soquete.getsockname()[1]
        self.conexoes = 0
        self._parar = threading.Event()
        self._linha = threading.Thread(target=self._aceitar, daemon=True)
        self._linha.start()

    def _aceitar(self):
        while not self._parar.is_set():
            try:
                conexao, _ = self.soquete.accept()
            except (socket.timeout, OSError):
                continue
            self.conexoes += 1
            conexao.close()

    def fechar(self):
        self._parar.set()
        self._linha.join(2)
        self.soquete.close()


class PoliticaDeConteudo(CasoPontaAPonta):
    def botao_tentar_de_novo(self, nome):
        return botao_tentar_de_novo(self, nome)

    # (name, host the hub address names, whether the policy lets the probe connect). The policy's
    # "http://127.0.0.1:*" also admits https there (a source's http matches https), so that
    # hub is reached and fails its TLS handshake; 127.0.0.3 is loopback but not a source.
    CASOS = [("loopback_por_endereco_em_https", "127.0.0.1", True),
             ("loopback_fora_das_fontes", "127.0.0.3", False)]

    def test_hub_que_a_pagina_nao_alcanca_fica_sempre_no_erro(self):
        for nome, host, conecta in self.CASOS:
            with self.subTest(nome):
                escuta = Escuta(host)
                self.addCleanup(escuta.fechar)
                self.iniciar_programa(hub_url="https://%s:%d" % (host, escuta.porta))
                self.esperar_titulo(TITULO_SEM_CONEXAO)
                self.assertEqual(self.esperar_titulo_estavel(duracao=1.5), TITULO_SEM_CONEXAO)
                for tentativa in (1, 2):
                    self.x.clicar(self.janela, *self.botao_tentar_de_novo("%s-antes-da-%d" % (nome, tentativa)))
                    time.sleep(0.5)  # the card shows "connecting" before the probe settles
                    self.assertEqual(self.esperar_titulo_estavel(prazo=15, duracao=1.5), TITULO_SEM_CONEXAO)
                    self.botao_tentar_de_novo("%s-erro-depois-da-%d" % (nome, tentativa))
                self.capturar(nome + "-erro-final")
                if conecta:
                    self.assertGreaterEqual(escuta.conexoes, 3, "uma sonda por tentativa")
                else:
                    self.assertEqual(escuta.conexoes, 0, "a sonda saiu da página apesar da política")
                self.assertEqual(self.hub.registro(), [])
                self.assertEqual(self.encerrar_programa(), 0)


if __name__ == "__main__":
    principal()
