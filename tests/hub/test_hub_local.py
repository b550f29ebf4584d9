# Checks the local development hub that the end-to-end tests and developers rely on.
import http.client
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HUB = os.path.join(RAIZ, "tools", "hub_local.py")


def esperar_arquivo(caminho, processo, prazo=10.0):
    limite = time.monotonic() + prazo
    while time.monotonic() < limite:
        if os.path.exists(caminho):
            with open(caminho, encoding="utf-8") as entrada:
                return json.load(entrada)
        if processo.poll() is not None:
            raise AssertionError("o hub terminou ao iniciar: %s" % processo.stderr.read())
        time.sleep(0.02)
    raise AssertionError("o hub não ficou pronto em %.0f s" % prazo)


class HubLocalTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pasta = tempfile.TemporaryDirectory()
        cls.arquivo_registro = os.path.join(cls.pasta.name, "registro.jsonl")
        pronto = os.path.join(cls.pasta.name, "pronto.json")
        cls.processo = subprocess.Popen(
            [sys.executable, HUB, "--porta", "0", "--registro", cls.arquivo_registro, "--pronto", pronto],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        dados = esperar_arquivo(pronto, cls.processo)
        cls.porta, cls.controle = dados["porta"], dados["porta_de_controle"]

    @classmethod
    def tearDownClass(cls):
        cls.processo.terminate()
        cls.processo.wait(10)
        cls.processo.stderr.close()
        cls.pasta.cleanup()

    def setUp(self):
        self.controlar("/voltar")
        self.controlar("/atrasar-saude?ms=0")
        self.controlar("/lento?ms=0")
        self.controlar("/limpar-registro")

    def pedir(self, metodo, caminho, corpo=None, cabecalhos=None, host="127.0.0.1", timeout=5):
        conexao = http.client.HTTPConnection(host, self.porta, timeout=timeout)
        try:
            conexao.request(metodo, caminho, body=corpo, headers=cabecalhos or {})
            resposta = conexao.getresponse()
            return resposta.status, dict(resposta.getheaders()), resposta.read()
        finally:
            conexao.close()

    def controlar(self, caminho, metodo="POST"):
        conexao = http.client.HTTPConnection("127.0.0.1", self.controle, timeout=5)
        try:
            conexao.request(metodo, caminho)
            resposta = conexao.getresponse()
            self.assertEqual(resposta.status, 200, caminho)
            return json.loads(resposta.read())
        finally:
            conexao.close()

    def test_paginas_respondem_com_status_titulo_e_sem_cache(self):
        casos = [
            ("saude", "/v1/saude", 200, None),
            ("inicio", "/", 200, "<title>Norva Hub</title>"),
            ("entrada", "/entrar", 200, "<title>Entrar · Norva</title>"),
            ("saida", "/entrar?saiu=1", 200, "Você saiu da sua conta."),
            ("modulo", "/hub/modulo/bi", 200, "<title>Norva BI</title>"),
            ("modulo com barra", "/hub/equipe/", 200, "<title>Equipe &amp; RLS · Norva</title>"),
            ("instalador", "/app/instalador", 200, "<title>Downloads · Norva</title>"),
            ("links", "/links", 200, 'id="l-externo-blank"'),
            ("quadro", "/iframe", 200, 'src="http://127.0.0.2:%d/quadro"' % self.porta),
            ("estatica", "/estatica", 200, "<title>"),
            ("sinal de carga", "/__carregou?p=%2F", 204, None),
            ("desconhecida", "/nada/aqui", 404, "Página não encontrada"),
        ]
        for nome, caminho, status, trecho in casos:
            with self.subTest(nome):
                recebido, cabecalhos, corpo = self.pedir("GET", caminho)
                self.assertEqual(recebido, status)
                self.assertEqual(cabecalhos.get("Cache-Control"), "no-store")
                if trecho:
                    self.assertIn(trecho, corpo.decode("utf-8"))
        self.assertEqual(json.loads(self.pedir("GET", "/v1/saude")[2]), {"ok": True})

    def test_paginas_carregadas_avisam_o_hub(self):
        corpo = self.pedir("GET", "/hub/modulo/frete")[2].decode("utf-8")
        self.assertIn("sendBeacon", corpo)
        self.assertIn("/__carregou?p=", corpo)

    def test_entrada_mostra_o_erro_escapado(self):
        erro = "Código <b>inválido</b> & \"expirado\""
        corpo = self.pedir("GET", "/entrar?erro=" + urllib.parse.quote(erro))[2].decode("utf-8")
        self.assertIn('<div id="erro" role="alert">Código &lt;b&gt;inválido&lt;/b&gt; &amp; '
                      "&quot;expirado&quot;</div>", corpo)

    def test_sessao_responde_conforme_o_codigo(self):
        casos = [
            ("aceito", {"codigo": "abc", "verificador_app": None}, 204, True, None),
            ("invalido", {"codigo": "invalido-1", "verificador_app": None}, 401, False,
             "Código inválido ou expirado."),
            ("falha do hub", {"codigo": "erro500x", "verificador_app": None}, 500, False, None),
            ("vazio", {"codigo": "", "verificador_app": None}, 400, False, None),
            ("sem codigo", {"verificador_app": None}, 400, False, None),
            ("nao e objeto", ["abc"], 400, False, None),
        ]
        for nome, pedido, status, com_cookie, mensagem in casos:
            with self.subTest(nome):
                recebido, cabecalhos, corpo = self.pedir(
                    "POST", "/app/sessao", json.dumps(pedido), {"Content-Type": "application/json"})
                self.assertEqual(recebido, status)
                self.assertEqual("Set-Cookie" in cabecalhos, com_cookie)
                if mensagem:
                    self.assertEqual(json.loads(corpo)["mensagem"], mensagem)
        self.assertEqual(self.pedir("POST", "/app/sessao", b"\xff{", {})[0], 400)
        self.assertEqual(self.pedir("GET", "/app/sessao")[0], 405)

    def test_codigo_mudo_fica_sem_resposta(self):
        with self.assertRaises((socket.timeout, TimeoutError)):
            self.pedir("POST", "/app/sessao", json.dumps({"codigo": "mudo-1"}),
                       {"Content-Type": "application/json"}, timeout=1.5)
        self.assertEqual(len([e for e in self.controlar("/registro", "GET") if e["caminho"] == "/app/sessao"]), 1)

    def test_paginas_hostis_respondem_na_sua_origem(self):
        # (path, host that serves it, a text of what it tries)
        casos = [
            ("/quadros/base-desviada", "127.0.0.1", '<base href="http://127.0.0.2:%d/desviado/">' % self.porta),
            ("/quadros/trabalhador", "127.0.0.1", "serviceWorker.register"),
            ("/quadros/trabalhador.js", "127.0.0.1", "/app/sessao"),
            ("/quadros/abre-norva", "127.0.0.1", "http://127.0.0.2:%d/quadros/abre-norva-quadro" % self.porta),
            ("/quadros/abre-norva-quadro", "127.0.0.2", "norva://sessao?codigo=quadro-a"),
            ("/quadros/fugazes", "127.0.0.1", "/quadros/fugazes-quadro"),
            ("/quadros/fugazes-quadro", "127.0.0.2", "f.remove()"),
            ("/quadros/enchente", "127.0.0.1", "/quadros/lento-de-fora"),
            ("/quadros/enchente-quadro", "127.0.0.2", "/quadros/sem-resposta"),
            ("/quadros/topo-mandado?modo=formulario", "127.0.0.1", "manda-no-topo?modo=formulario"),
            ("/quadros/manda-no-topo", "127.0.0.2", "/entrar?saiu=1"),
            ("/quadros/arrastar", "127.0.0.1", 'id="arrastavel"'),
            ("/quadros/rumo-a-demorada", "127.0.0.1", "/quadros/demorada"),
        ]
        for caminho, host, trecho in casos:
            with self.subTest(caminho):
                status, _, corpo = self.pedir("GET", caminho, host=host)
                self.assertEqual(status, 200)
                self.assertIn(trecho, corpo.decode("utf-8"))
        # The hub's own hostile pages are not served by the other origin.
        self.assertEqual(self.pedir("GET", "/quadros/base-desviada", host="127.0.0.2")[0], 404)

    def test_cookie_de_sessao_persistente_e_visivel_na_inicial(self):
        cabecalhos = self.pedir("POST", "/app/sessao", json.dumps({"codigo": "ok"}))[1]
        cookie = cabecalhos["Set-Cookie"]
        self.assertRegex(cookie, r"^norva_sessao=[0-9a-f]{32}; Path=/; HttpOnly; SameSite=Lax; Max-Age=86400$")
        par = cookie.split(";")[0]
        self.assertIn("Sessão ativa", self.pedir("GET", "/", cabecalhos={"Cookie": "x=1; " + par})[2].decode())
        self.assertIn("Sem sessão", self.pedir("GET", "/", cabecalhos={"Cookie": "norva_sessao="})[2].decode())

    def test_anexo_para_baixar(self):
        status, cabecalhos, corpo = self.pedir("GET", "/downloads/relatorio.pdf")
        self.assertEqual(status, 200)
        self.assertEqual(cabecalhos["Content-Disposition"], 'attachment; filename="relatorio.pdf"')
        self.assertTrue(corpo.startswith(b"%PDF-"))

    def test_segunda_origem_faz_o_site_externo(self):
        casos = [("externo", "GET", "/externo?via=link", 200, "Site externo"),
                 ("formulario", "POST", "/externo?via=form", 200, "POST /externo?via=form"),
                 ("quadro", "GET", "/quadro", 200, "Quadro externo"),
                 ("pagina do hub nao existe la", "GET", "/hub/modulo/bi", 404, "")]
        for nome, metodo, caminho, status, trecho in casos:
            with self.subTest(nome):
                recebido, cabecalhos, corpo = self.pedir(metodo, caminho, b"origem=hub" if metodo == "POST" else None,
                                                         host="127.0.0.2")
                self.assertEqual(recebido, status)
                self.assertEqual(cabecalhos.get("Cache-Control"), "no-store")
                self.assertIn(trecho, corpo.decode("utf-8"))
        origens = {e["origem"] for e in self.controlar("/registro", "GET")}
        self.assertEqual(origens, {"127.0.0.2:%d" % self.porta})

    def test_registro_guarda_pedidos_e_corpos(self):
        self.pedir("POST", "/app/sessao?x=1", json.dumps({"codigo": "ção"}).encode(), {"X-Teste": "sim"})
        self.pedir("POST", "/__carregou", b"\xff\xfe\x00")
        entradas = self.controlar("/registro", "GET")
        self.assertEqual([(e["metodo"], e["caminho"]) for e in entradas],
                         [("POST", "/app/sessao?x=1"), ("POST", "/__carregou")])
        self.assertEqual(entradas[0]["origem"], "127.0.0.1:%d" % self.porta)
        self.assertEqual(entradas[0]["cabecalhos"]["X-Teste"], "sim")
        self.assertEqual(json.loads(entradas[0]["corpo"]), {"codigo": "ção"})
        self.assertEqual(entradas[1]["corpo_base64"], "//4A")
        self.assertEqual(len(self.controlar("/registro?desde=1", "GET")), 1)
        with open(self.arquivo_registro, encoding="utf-8") as entrada:
            ultimas = [json.loads(linha) for linha in entrada.read().splitlines()][-2:]
        self.assertEqual([e["caminho"] for e in ultimas], ["/app/sessao?x=1", "/__carregou"])
        self.controlar("/limpar-registro")
        self.assertEqual(self.controlar("/registro", "GET"), [])

    def test_queda_recusa_conexoes_ate_voltar(self):
        aberta = http.client.HTTPConnection("127.0.0.1", self.porta, timeout=5)
        aberta.request("GET", "/v1/saude")
        aberta.getresponse().read()  # a kept-alive connection must not survive the fall either
        self.controlar("/cair")
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.porta), timeout=2).close()
        with self.assertRaises((ConnectionError, http.client.HTTPException, OSError)):
            aberta.request("GET", "/v1/saude")
            aberta.getresponse().read()
        aberta.close()
        self.assertEqual(self.pedir("GET", "/externo", host="127.0.0.2")[0], 200)
        self.controlar("/cair")  # twice is harmless
        self.controlar("/voltar")
        self.assertEqual(self.pedir("GET", "/v1/saude")[0], 200)

    def test_saude_atrasada_e_hub_lento(self):
        self.controlar("/atrasar-saude?ms=1500")
        with self.assertRaises(TimeoutError):
            self.pedir("GET", "/v1/saude", timeout=0.4)
        self.assertEqual(self.pedir("GET", "/", timeout=0.4)[0], 200)  # only the probe waits
        self.controlar("/atrasar-saude?ms=0")
        self.assertEqual(self.pedir("GET", "/v1/saude", timeout=0.4)[0], 200)
        self.controlar("/lento?ms=1500")
        with self.assertRaises(TimeoutError):
            self.pedir("GET", "/", timeout=0.4)
        self.assertEqual(self.pedir("GET", "/externo", host="127.0.0.2", timeout=0.4)[0], 200)
        self.controlar("/lento?ms=0")
        self.assertEqual(self.pedir("GET", "/", timeout=0.4)[0], 200)

    def test_queda_durante_resposta_atrasada_corta_a_conexao(self):
        self.controlar("/atrasar-saude?ms=3000")
        conexao = http.client.HTTPConnection("127.0.0.1", self.porta, timeout=5)
        conexao.request("GET", "/v1/saude")
        limite = time.monotonic() + 5  # the hub must have the request before it falls
        while not self.controlar("/registro", "GET") and time.monotonic() < limite:
            time.sleep(0.02)
        self.controlar("/cair")
        with self.assertRaises((ConnectionError, http.client.HTTPException)):
            conexao.getresponse().read()
        conexao.close()

    def test_tamanho_de_corpo_invalido_tem_resposta_clara(self):
        for tamanho in ("abc", "-5", "1e3"):
            with self.subTest(tamanho=tamanho):
                with socket.create_connection(("127.0.0.1", self.porta), timeout=5) as conexao:
                    conexao.sendall(("POST /app/sessao HTTP/1.1\r\nHost: x\r\nContent-Length: %s\r\n\r\n"
                                     % tamanho).encode())
                    resposta = conexao.recv(4096).decode("latin-1")
                self.assertTrue(resposta.startswith("HTTP/1.1 400 "), resposta)
        self.assertEqual(self.pedir("GET", "/v1/saude")[0], 200)

    def test_controle_desconhecido_responde_404(self):
        conexao = http.client.HTTPConnection("127.0.0.1", self.controle, timeout=5)
        conexao.request("POST", "/explodir")
        self.assertEqual(conexao.getresponse().status, 404)
        conexao.close()


if __name__ == "__main__":
    unittest.main()
