#!/usr/bin/env python3
# The local development hub: plays the Norva Hub and a foreign site for development and tests.
"""Local stand-in for the Norva Hub, standard library only.

    python3 tools/hub_local.py [--host 127.0.0.1] [--porta 8796] [--segunda-origem 127.0.0.2]
                               [--porta-de-controle N] [--registro FILE] [--pronto FILE]

The hub answers on HOST:PORTA; the second origin (every foreign site) on SEGUNDA-ORIGEM:PORTA;
the controls on 127.0.0.1:PORTA-DE-CONTROLE. Port 0 picks free ports; the --pronto file gets
{"porta": N, "porta_de_controle": M, ...} once everything listens.
"""

import argparse
import base64
import json
import os
import secrets
import socket
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import hub_paginas
import hub_quadros

COOKIE = "norva_sessao"


class Registro:
    """The request log: in memory for the controls, and as JSON lines in a file when asked."""

    def __init__(self, arquivo=None):
        self._trava = threading.Lock()
        self._entradas = []
        self._arquivo = open(arquivo, "a", encoding="utf-8") if arquivo else None

    def anotar(self, entrada):
        linha = json.dumps(entrada, ensure_ascii=False)
        with self._trava:
            self._entradas.append(entrada)
            if self._arquivo:
                self._arquivo.write(linha + "\n")
                self._arquivo.flush()

    def entradas(self, desde=0):
        with self._trava:
            return list(self._entradas[desde:])

    def limpar(self):
        with self._trava:
            self._entradas.clear()


class Ajustes:
    """Delays and the home page's redirect, set through the controls, read by every request."""

    def __init__(self):
        self.pagina_inicial = None
        self.atraso_da_saude = 0.0
        self.atraso_geral = 0.0


def entrada_do_registro(origem, metodo, caminho, cabecalhos, corpo):
    entrada = {"t": time.time(), "origem": origem, "metodo": metodo, "caminho": caminho,
               "cabecalhos": cabecalhos}
    try:
        entrada["corpo"] = corpo.decode("utf-8")
    except UnicodeDecodeError:
        entrada["corpo"] = ""
        entrada["corpo_base64"] = base64.b64encode(corpo).decode("ascii")
    return entrada


def tem_cookie_de_sessao(cabecalho_cookie):
    for parte in (cabecalho_cookie or "").split(";"):
        nome, _, valor = parte.strip().partition("=")
        if nome == COOKIE and valor:
            return True
    return False


# How long a session request whose code starts with "mudo" is held without an answer.
SILENCIO_DO_MUDO = 90.0


def codigo_mudo(corpo):
    try:
        pedido = json.loads(corpo.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError):
        return False
    return isinstance(pedido, dict) and str(pedido.get("codigo", "")).startswith("mudo")


def responder_sessao(corpo):
    """Answer of POST /app/sessao: (status, headers, body)."""
    try:
        pedido = json.loads(corpo.decode("utf-8"))
        codigo = pedido.get("codigo") if isinstance(pedido, dict) else None
    except (UnicodeDecodeError, json.JSONDecodeError):
        codigo = None
    json_tipo = [("Content-Type", "application/json; charset=utf-8")]
    if not isinstance(codigo, str) or not codigo:
        return 400, json_tipo, json.dumps({"mensagem": "Pedido de sessão inválido."}).encode()
    if codigo.startswith("invalido"):
        mensagem = {"mensagem": "Código inválido ou expirado."}
        return 401, json_tipo, json.dumps(mensagem, ensure_ascii=False).encode("utf-8")
    if codigo.startswith("erro500"):
        return 500, [("Content-Type", "text/html; charset=utf-8")], hub_paginas.pagina_de_erro_500().encode()
    cookie = "%s=%s; Path=/; HttpOnly; SameSite=Lax; Max-Age=86400" % (COOKIE, secrets.token_hex(16))
    return 204, [("Set-Cookie", cookie)], b""


def responder_pagina_do_hub(metodo, caminho_com_query, cabecalhos, externo):
    """Answer of a hub page: (status, headers, body)."""
    partes = urllib.parse.urlsplit(caminho_com_query)
    caminho = partes.path
    query = urllib.parse.parse_qs(partes.query)
    html_tipo = [("Content-Type", "text/html; charset=utf-8")]
    if caminho == "/":
        return 200, html_tipo, hub_paginas.pagina_inicial(tem_cookie_de_sessao(cabecalhos.get("Cookie")))
    if caminho in ("/entrar", "/entrar/", "/app/entrar") or caminho.startswith("/entrar/"):
        erro = query.get("erro", [""])[0]
        saiu = "saiu=1" in partes.query
        return 200, html_tipo, hub_paginas.pagina_de_entrada("Entrar · Norva", erro, saiu)
    titulo = hub_paginas.PAGINAS_DO_HUB.get(caminho.rstrip("/"))
    if titulo:
        return 200, html_tipo, hub_paginas.pagina_de_modulo(titulo, caminho)
    if caminho == "/links":
        return 200, html_tipo, hub_paginas.pagina_de_links(externo)
    if caminho == "/iframe":
        return 200, html_tipo, hub_paginas.pagina_com_quadro(externo)
    if caminho == "/estatica":
        return 200, html_tipo, hub_paginas.pagina_estatica()
    if caminho == "/medidas":
        return 200, html_tipo, hub_paginas.pagina_de_medidas()
    if caminho == "/notificacoes":
        return 200, html_tipo, hub_paginas.pagina_de_notificacoes(externo)
    if caminho == "/hostil":
        de = query.get("de", ["pagina"])[0]
        return 200, html_tipo, hub_paginas.pagina_hostil(externo, "janela" if de == "janela" else "pagina")
    if caminho == "/hostil-quadro":
        return 200, html_tipo, hub_paginas.pagina_hostil_do_quadro("quadro-mesma-origem")
    if caminho == "/hostil-partida":
        return 200, html_tipo, hub_paginas.pagina_hostil_de_partida("norva-app://norva.localhost/index.html")
    if caminho.startswith("/hub/"):
        return 200, html_tipo, hub_paginas.pagina_de_modulo("Norva Hub", caminho)
    da_ponte = hub_paginas.paginas_da_ponte_no_hub(caminho, externo)
    if da_ponte is not None:
        return 200, html_tipo, da_ponte
    return 404, html_tipo, hub_paginas.pagina_nao_encontrada(caminho)


RELATORIO_PDF = (b"%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                 b"2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n")


def responder_no_hub(metodo, caminho_com_query, cabecalhos, corpo, externo, tokens=()):
    caminho = urllib.parse.urlsplit(caminho_com_query).path
    if caminho in ("/__carregou", "/__medidas", "/__permissao", "/__hostil", "/__ponte"):
        return 204, [], b""
    if caminho == "/__ponte/tokens":
        return 200, [("Content-Type", "application/json")], json.dumps(list(tokens)).encode()
    if caminho == "/v1/saude":
        return 200, [("Content-Type", "application/json")], b'{"ok":true}'
    if caminho == "/app/sessao":
        if metodo != "POST":
            return 405, [("Allow", "POST")], b""
        return responder_sessao(corpo)
    if caminho == "/downloads/relatorio.pdf":
        return 200, [("Content-Type", "application/pdf"),
                     ("Content-Disposition", 'attachment; filename="relatorio.pdf"')], RELATORIO_PDF
    status, cabecalhos_resposta, pagina = responder_pagina_do_hub(metodo, caminho_com_query, cabecalhos, externo)
    return status, cabecalhos_resposta, pagina.encode("utf-8")


def responder_na_segunda_origem(metodo, caminho_com_query):
    caminho = urllib.parse.urlsplit(caminho_com_query).path
    html_tipo = [("Content-Type", "text/html; charset=utf-8")]
    if caminho in ("/__carregou", "/__permissao", "/__hostil", "/__ponte"):
        return 204, [], b""
    da_ponte = hub_paginas.paginas_da_ponte_na_segunda_origem(caminho)
    if da_ponte is not None:
        return 200, html_tipo, da_ponte.encode("utf-8")
    if caminho == "/hostil-quadro":
        return 200, html_tipo, hub_paginas.pagina_hostil_do_quadro("quadro-outra-origem").encode("utf-8")
    if caminho == "/notificacoes-quadro":
        return 200, html_tipo, hub_paginas.pagina_de_notificacoes_do_quadro().encode("utf-8")
    if caminho == "/quadro":
        return 200, html_tipo, hub_paginas.pagina_do_quadro().encode("utf-8")
    if caminho == "/externo":
        return 200, html_tipo, hub_paginas.pagina_externa(metodo, caminho_com_query).encode("utf-8")
    return 404, html_tipo, hub_paginas.pagina_nao_encontrada(caminho).encode("utf-8")


# Attachments sent in parts: /downloads/lento.bin takes a few seconds (?partes=N&ms=M);
# /downloads/falha.bin promises more bytes than it sends and then drops the connection.
DOWNLOADS_EM_PARTES = {"/downloads/lento.bin": False, "/downloads/falha.bin": True}
TAMANHO_DA_PARTE = 32 * 1024


def enviar_em_partes(manipulador, caminho_com_query, cortar):
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(caminho_com_query).query)
    texto = query.get("partes", ["24"])[0]
    partes = min(int(texto), 1000) if texto.isdigit() and int(texto) > 0 else 24
    intervalo = milissegundos(query) if "ms" in query else 0.25
    nome = caminho_com_query.split("?")[0].rsplit("/", 1)[-1]
    manipulador.send_response(200)
    manipulador.send_header("Content-Type", "application/octet-stream")
    manipulador.send_header("Content-Disposition", 'attachment; filename="%s"' % nome)
    manipulador.send_header("Content-Length", str(partes * TAMANHO_DA_PARTE))
    manipulador.send_header("Cache-Control", "no-store")
    manipulador.end_headers()
    for numero in range(partes):
        if cortar and numero == partes // 2:
            manipulador.close_connection = True
            manipulador.wfile.flush()
            manipulador.connection.shutdown(socket.SHUT_RDWR)
            return
        manipulador.wfile.write(bytes([numero % 256]) * TAMANHO_DA_PARTE)
        manipulador.wfile.flush()
        time.sleep(intervalo)


class Servidor(ThreadingHTTPServer):
    """One listening socket; keeps its open connections so going down really refuses them."""

    daemon_threads = True

    def __init__(self, endereco, manipulador, hub):
        self.hub = hub
        self.conexoes = set()
        self.trava_conexoes = threading.Lock()
        super().__init__(endereco, manipulador)

    def get_request(self):
        conexao, endereco = super().get_request()
        with self.trava_conexoes:
            self.conexoes.add(conexao)
        return conexao, endereco

    def shutdown_request(self, request):
        with self.trava_conexoes:
            self.conexoes.discard(request)
        super().shutdown_request(request)

    def handle_error(self, request, client_address):
        # A client that went away (or the hub going down mid-answer) is not an error here.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError, OSError)):
            super().handle_error(request, client_address)

    def derrubar(self):
        self.shutdown()
        self.server_close()
        with self.trava_conexoes:
            abertas = list(self.conexoes)
        for conexao in abertas:
            try:
                conexao.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


class Manipulador(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "NorvaHubLocal/0.1"
    timeout = 30
    # The headers and the body leave in two writes: with Nagle's algorithm the body of a
    # response on a kept-alive connection waits for the client's delayed ACK (40 ms here).
    disable_nagle_algorithm = True

    def log_message(self, formato, *args):
        pass

    def do_GET(self):
        self.atender()

    def do_POST(self):
        self.atender()

    def do_HEAD(self):
        self.atender()

    def ler_corpo(self):
        """The request body, or None when Content-Length is not a length."""
        texto = (self.headers.get("Content-Length") or "0").strip()
        if not texto.isdigit():
            return None
        tamanho = int(texto)
        return self.rfile.read(tamanho) if tamanho > 0 else b""

    def enviar(self, status, cabecalhos, corpo):
        self.send_response(status)
        for nome, valor in cabecalhos:
            self.send_header(nome, valor)
        self.send_header("Cache-Control", "no-store")
        if status not in (204, 304):
            self.send_header("Content-Length", str(len(corpo)))
        self.end_headers()
        if corpo and status not in (204, 304) and self.command != "HEAD":
            self.wfile.write(corpo)

    def atender(self):
        hub, (host, porta) = self.server.hub, self.server.server_address[:2]
        corpo = self.ler_corpo()
        if corpo is None:
            self.close_connection = True
            self.enviar(400, [("Content-Type", "text/plain; charset=utf-8")], "Content-Length inválido".encode())
            return
        cabecalhos = {nome: valor for nome, valor in self.headers.items()}
        origem = "%s:%d" % (host, porta)
        hub.registro.anotar(entrada_do_registro(origem, self.command, self.path, cabecalhos, corpo))
        if hub.latencia > 0:
            time.sleep(hub.latencia)
        hub_url = "http://%s:%d" % (hub.host, porta)
        quadros = hub_quadros.responder(host != hub.segunda_origem, self.path, hub_url, hub.endereco_externo())
        if quadros == hub_quadros.SEM_RESPOSTA:
            time.sleep(1.0)
            self.close_connection = True
            return
        if quadros is not None:
            time.sleep(hub_quadros.ATRASOS.get(urllib.parse.urlsplit(self.path).path, 0))
            self.enviar(*quadros)
            return
        if self.command == "POST" and urllib.parse.urlsplit(self.path).path == "/app/sessao" \
                and codigo_mudo(corpo):
            # Takes the request and never answers: the shell's script must give up by itself.
            time.sleep(SILENCIO_DO_MUDO)
            self.close_connection = True
            return
        if host == hub.segunda_origem:
            self.enviar(*responder_na_segunda_origem(self.command, self.path))
            return
        if urllib.parse.urlsplit(self.path).path == "/" and hub.ajustes.pagina_inicial:
            self.enviar(302, [("Location", hub.ajustes.pagina_inicial)], b"")
            return
        caminho = urllib.parse.urlsplit(self.path).path
        atraso = hub.ajustes.atraso_geral + (hub.ajustes.atraso_da_saude if caminho == "/v1/saude" else 0)
        if atraso > 0:
            time.sleep(atraso)
        if caminho in DOWNLOADS_EM_PARTES and self.command == "GET":
            enviar_em_partes(self, self.path, DOWNLOADS_EM_PARTES[caminho])
            return
        self.enviar(*responder_no_hub(self.command, self.path, cabecalhos, corpo, hub.endereco_externo(),
                                      hub.tokens_da_ponte))


class ManipuladorDeControle(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def log_message(self, formato, *args):
        pass

    def responder(self, status, dados):
        corpo = json.dumps(dados, ensure_ascii=False).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        self.send_header("Cache-Control", "no-store")
        self.send_header("Content-Length", str(len(corpo)))
        self.end_headers()
        self.wfile.write(corpo)

    def do_GET(self):
        partes = urllib.parse.urlsplit(self.path)
        if partes.path == "/registro":
            desde = urllib.parse.parse_qs(partes.query).get("desde", ["0"])[0]
            self.responder(200, self.server.hub.registro.entradas(int(desde) if desde.isdigit() else 0))
        else:
            self.responder(404, {"erro": "controle desconhecido"})

    def do_POST(self):
        texto = (self.headers.get("Content-Length") or "0").strip()
        if texto.isdigit() and int(texto) > 0:
            self.rfile.read(int(texto))
        partes = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(partes.query)
        resposta = self.server.hub.controlar(partes.path, query)
        self.responder(200 if resposta is not None else 404, resposta or {"erro": "controle desconhecido"})


def milissegundos(query):
    texto = query.get("ms", ["0"])[0]
    return max(int(texto), 0) / 1000.0 if texto.isdigit() else 0.0


class HubLocal:
    """The hub, the second origin and the controls, each on its own listening socket."""

    def __init__(self, host, porta, segunda_origem, porta_de_controle, registro, latencia=0.0):
        self.host, self.segunda_origem = host, segunda_origem
        # Seconds before each request of either origin is answered, as a remote hub's round trip.
        self.latencia = latencia
        self.registro, self.ajustes = registro, Ajustes()
        # Tokens that a test found in the web processes' memory, for the hostile pages to try.
        self.tokens_da_ponte = []
        self._trava = threading.Lock()
        self.hub = None
        self.externo = None
        self.porta = self._escutar_nas_duas_origens(porta)
        if porta_de_controle is None:
            porta_de_controle = self.porta + 1 if porta else 0
        self.controle = self._iniciar(Servidor(("127.0.0.1", porta_de_controle), ManipuladorDeControle, self))

    def _iniciar(self, servidor):
        threading.Thread(target=servidor.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
        return servidor

    def _escutar_nas_duas_origens(self, porta):
        # With port 0 the second origin must find the same port free; retry a few picks.
        for _ in range(20):
            hub = Servidor((self.host, porta), Manipulador, self)
            escolhida = hub.server_address[1]
            try:
                externo = Servidor((self.segunda_origem, escolhida), Manipulador, self)
            except OSError:
                hub.server_close()
                if porta:
                    raise
                continue
            self.hub, self.externo = self._iniciar(hub), self._iniciar(externo)
            return escolhida
        raise OSError("nenhuma porta livre nas duas origens")

    def endereco_externo(self):
        return "http://%s:%d" % (self.segunda_origem, self.porta)

    def controlar(self, caminho, query):
        if caminho == "/cair":
            with self._trava:
                if self.hub:
                    self.hub.derrubar()
                    self.hub = None
            return {"ok": True, "no_ar": False}
        if caminho == "/voltar":
            with self._trava:
                if not self.hub:
                    self.hub = self._iniciar(Servidor((self.host, self.porta), Manipulador, self))
            return {"ok": True, "no_ar": True}
        if caminho == "/atrasar-saude":
            self.ajustes.atraso_da_saude = milissegundos(query)
            return {"ok": True, "ms": int(self.ajustes.atraso_da_saude * 1000)}
        if caminho == "/lento":
            self.ajustes.atraso_geral = milissegundos(query)
            return {"ok": True, "ms": int(self.ajustes.atraso_geral * 1000)}
        if caminho == "/ponte-tokens":
            self.tokens_da_ponte = [t for t in query.get("t", [""])[0].split(",") if t]
            return {"ok": True, "tokens": len(self.tokens_da_ponte)}
        if caminho == "/pagina-inicial":
            # The hub's home sends the view on to this page (a test's starting point).
            self.ajustes.pagina_inicial = query.get("p", [""])[0] or None
            return {"ok": True}
        if caminho == "/limpar-registro":
            self.registro.limpar()
            return {"ok": True}
        return None

    def dados_de_pronto(self):
        return {"porta": self.porta, "porta_de_controle": self.controle.server_address[1],
                "host": self.host, "segunda_origem": self.segunda_origem}


def escrever_pronto(arquivo, dados):
    # Written whole, then renamed, so a reader never sees half a file.
    temporario = arquivo + ".tmp"
    with open(temporario, "w", encoding="utf-8") as saida:
        json.dump(dados, saida)
    os.replace(temporario, arquivo)


def ler_argumentos(argv):
    analisador = argparse.ArgumentParser(description="Hub local de desenvolvimento da Norva")
    analisador.add_argument("--host", default="127.0.0.1")
    analisador.add_argument("--porta", type=int, default=8796)
    analisador.add_argument("--segunda-origem", default="127.0.0.2")
    analisador.add_argument("--porta-de-controle", type=int, default=None)
    analisador.add_argument("--registro", default=None)
    analisador.add_argument("--pronto", default=None)
    analisador.add_argument("--latencia", type=float, default=0.0, metavar="MS",
                            help="milissegundos de espera antes de responder cada pedido")
    return analisador.parse_args(argv)


def main(argv=None):
    argumentos = ler_argumentos(argv)
    hub = HubLocal(argumentos.host, argumentos.porta, argumentos.segunda_origem,
                   argumentos.porta_de_controle, Registro(argumentos.registro),
                   argumentos.latencia / 1000)
    dados = hub.dados_de_pronto()
    if argumentos.pronto:
        escrever_pronto(argumentos.pronto, dados)
    print("Hub local em http://%s:%d (controle em 127.0.0.1:%d)" % (
        hub.host, dados["porta"], dados["porta_de_controle"]), flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
