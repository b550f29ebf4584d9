# Runs the local development hub for one test and reads its request log.
import json
import os
import subprocess
import sys
import urllib.parse
import urllib.request

from espera import esperar

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(RAIZ, "tools"))
import hub_paginas  # noqa: E402  (positions of the clickable elements of the hub's pages)


class Hub:
    def __init__(self, ambiente):
        self.ambiente = ambiente
        pronto = os.path.join(ambiente.raiz, "hub-pronto.json")
        self.arquivo_registro = os.path.join(ambiente.artefatos, "hub-registro.jsonl")
        os.makedirs(ambiente.artefatos, exist_ok=True)
        saida = open(os.path.join(ambiente.artefatos, "hub.log"), "ab")
        self.processo = ambiente.registrar_processo(subprocess.Popen(
            ["/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable,
             os.path.join(RAIZ, "tools", "hub_local.py"), "--porta", "0", "--pronto", pronto,
             "--registro", self.arquivo_registro], stdout=saida, stderr=saida))
        saida.close()
        dados = esperar(lambda: self._ler_pronto(pronto), 15, "hub local pronto")
        self.porta, self.porta_de_controle = dados["porta"], dados["porta_de_controle"]
        self.url = "http://127.0.0.1:%d" % self.porta
        self.externo = "http://127.0.0.2:%d" % self.porta
        self.origem = "127.0.0.1:%d" % self.porta

    def _ler_pronto(self, caminho):
        if self.processo.poll() is not None:
            raise RuntimeError("o hub local terminou ao iniciar (veja hub.log)")
        try:
            with open(caminho, encoding="utf-8") as entrada:
                return json.load(entrada)
        except FileNotFoundError:
            return None

    def controlar(self, caminho):
        pedido = urllib.request.Request("http://127.0.0.1:%d%s" % (self.porta_de_controle, caminho),
                                        data=b"", method="POST")
        with urllib.request.urlopen(pedido, timeout=10) as resposta:
            return json.loads(resposta.read())

    def cair(self):
        return self.controlar("/cair")

    def voltar(self):
        return self.controlar("/voltar")

    def abrir_em(self, pagina):
        """Makes the hub's home page send the view on to `pagina` (a path with its query)."""
        return self.controlar("/pagina-inicial?p=%s" % urllib.parse.quote(pagina, safe=""))

    def atrasar_saude(self, ms):
        return self.controlar("/atrasar-saude?ms=%d" % ms)

    def registro(self):
        with urllib.request.urlopen("http://127.0.0.1:%d/registro" % self.porta_de_controle, timeout=10) as r:
            return json.loads(r.read())

    def pedidos(self, caminho=None, metodo=None, origem=None, desde=0.0):
        """Log entries, optionally only those of a path (query ignored), method and origin."""
        achados = []
        for entrada in self.registro():
            if entrada["t"] < desde:
                continue
            if caminho is not None and urllib.parse.urlsplit(entrada["caminho"]).path != caminho:
                continue
            if metodo is not None and entrada["metodo"] != metodo:
                continue
            if origem is not None and entrada["origem"] != origem:
                continue
            achados.append(entrada)
        return achados

    def cargas(self, desde=0.0, origem=None):
        """Pages that reported their load event, as path-with-query texts, in order."""
        return [urllib.parse.parse_qs(urllib.parse.urlsplit(e["caminho"]).query).get("p", [""])[0]
                for e in self.pedidos("/__carregou", origem=origem or self.origem, desde=desde)]

    def esperar_carga(self, pagina, desde=0.0, prazo=20):
        """Waits until the page (path with query) reports its load; returns the log so far."""
        return esperar(lambda: self.cargas(desde), prazo, "carga de %s no hub" % pagina,
                       aceitar=lambda cargas: pagina in cargas)

    def esperar_pedido(self, caminho, metodo=None, desde=0.0, prazo=20, origem=None):
        return esperar(lambda: self.pedidos(caminho, metodo, origem or self.origem, desde), prazo,
                       "pedido %s %s ao hub" % (metodo or "", caminho))[0]

    def posicao(self, ident):
        return hub_paginas.posicao_do_elemento(ident, self.externo)
