# Sign-in hand-off as the hub sees it: which session requests arrive, when, and where the view goes.
import json
import os
import subprocess
import time
import urllib.parse

from caso import PROGRAMA, CasoPontaAPonta, principal
from espera import esperar, esperar_estavel


def corpo_esperado(codigo):
    return json.dumps({"codigo": codigo, "verificador_app": None}, separators=(",", ":"), ensure_ascii=False)


class Entrada(CasoPontaAPonta):
    def posts(self, desde=0.0):
        return self.hub.pedidos("/app/sessao", "POST", desde=desde)

    def posts_estaveis(self, desde=0.0, duracao=2.5):
        """The session requests once none has arrived for `duracao` seconds."""
        return esperar_estavel(lambda: [p["corpo"] for p in self.posts(desde)], 20, "pedidos de sessão",
                               duracao=duracao)

    def erro_da_entrada(self, desde):
        """The `erro` text of the first sign-in page loaded since `desde`."""
        cargas = esperar(lambda: [c for c in self.hub.cargas(desde) if c.startswith("/entrar?erro=")], 20,
                         "página de entrada com erro")
        return urllib.parse.parse_qs(urllib.parse.urlsplit(cargas[0]).query)["erro"][0]

    def test_segunda_execucao_com_pagina_do_hub_posta_uma_vez(self):
        self.iniciar_programa()
        self.abrir_no_hub("/hub/modulo/bi")
        desde = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=X1"), 0)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        self.assertEqual(post["corpo"], corpo_esperado("X1"))
        self.assertEqual(post["cabecalhos"].get("Content-Type"), "application/json")
        self.hub.esperar_carga("/", desde=post["t"])
        self.esperar_titulo("Norva Hub")
        self.assertEqual(self.posts_estaveis(desde), [corpo_esperado("X1")])
        self.capturar("depois-da-entrada")
        repetido = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=X1"), 0)
        self.assertEqual(self.posts_estaveis(repetido), [], "o mesmo código foi postado outra vez")

    def test_codigos_com_caracteres_especiais_chegam_intactos(self):
        casos = [("aspas e barra", "a%22b%5Cc", 'a"b\\c'), ("mais e espaço", "+x%20y+", "x y"),
                 ("acentos", "%C3%A7%C3%A3o", "ção"), ("sinais de script", "%3C%2Fscript%3E%27", "</script>'")]
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        for nome, no_endereco, codigo in casos:
            with self.subTest(nome):
                desde = time.time()
                self.assertEqual(self.segunda_execucao("norva://sessao?codigo=" + no_endereco), 0)
                post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
                self.assertEqual(json.loads(post["corpo"]), {"codigo": codigo, "verificador_app": None})
                self.hub.esperar_carga("/", desde=post["t"])

    def test_respostas_de_erro_aparecem_na_pagina_de_entrada(self):
        casos = [("invalido-1", "Código inválido ou expirado."),
                 ("erro500-1", "Não foi possível concluir a entrada no aplicativo.")]
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        for codigo, mensagem in casos:
            with self.subTest(codigo):
                desde = time.time()
                self.assertEqual(self.segunda_execucao("norva://sessao?codigo=" + codigo), 0)
                self.assertEqual(self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)["corpo"],
                                 corpo_esperado(codigo))
                self.assertEqual(self.erro_da_entrada(desde), mensagem)
                self.esperar_titulo("Entrar · Norva")
                self.capturar("erro-" + codigo)

    def test_codigo_com_a_pagina_inicial_retida_espera_a_entrada(self):
        self.hub.atrasar_saude(3000)  # the start page keeps waiting for the probe
        self.iniciar_programa()
        self.hub.esperar_pedido("/v1/saude")
        desde = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=retido"), 0)
        self.hub.esperar_carga("/entrar", desde=desde)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        entrada = self.hub.pedidos("/entrar", "GET", desde=desde)[0]
        self.assertGreater(post["t"], entrada["t"], "o código foi postado antes de /entrar abrir")
        antes_do_post = [e for e in self.hub.pedidos("/", "GET") if e["t"] < post["t"]]
        self.assertEqual(antes_do_post, [], "a página inicial abriu o hub apesar do código")
        self.assertEqual(post["corpo"], corpo_esperado("retido"))
        self.hub.esperar_carga("/", desde=post["t"])
        self.assertEqual(self.posts_estaveis(desde), [corpo_esperado("retido")])

    def test_codigo_enquanto_a_primeira_pagina_do_hub_demora_espera_por_ela(self):
        # The start page has asked for the hub, whose first page is slow to come: the view still
        # shows the start page, so the code waits for a hub page instead of running in it.
        self.hub.atrasar_saude(1500)  # holds the probe while the hub is made slow
        self.iniciar_programa()
        self.hub.esperar_pedido("/v1/saude")
        self.hub.controlar("/lento?ms=3000")
        self.hub.esperar_pedido("/", "GET")
        desde = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=D1"), 0)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        self.assertEqual(post["corpo"], corpo_esperado("D1"))
        self.assertEqual(self.posts_estaveis(desde), [corpo_esperado("D1")])

    def test_primeira_execucao_com_endereco_de_entrada(self):
        self.iniciar_programa("norva://sessao?codigo=Y1")
        # Any local user can read a process's arguments; the code does not stay there.
        with open("/proc/%d/cmdline" % self.programa.pid, "rb") as argumentos:
            linha = argumentos.read()
        self.assertIn(b"norva", linha)
        self.assertNotIn(b"codigo=", linha)
        post = self.hub.esperar_pedido("/app/sessao", "POST")
        primeira_pagina = self.hub.pedidos("/", "GET")[0]
        self.assertLess(primeira_pagina["t"], post["t"], "postou antes de uma página do hub abrir")
        self.assertEqual(post["corpo"], corpo_esperado("Y1"))
        self.hub.esperar_carga("/", desde=post["t"])
        self.assertEqual(self.posts_estaveis(), [corpo_esperado("Y1")])

    def test_primeira_execucao_com_endereco_em_outra_forma(self):
        # Forms that the URL-scheme facility records although they do not begin with "norva://".
        for endereco, codigo in (("NORVA://sessao?codigo=M1", "M1"), ("norva:sessao?codigo=S1", "S1")):
            with self.subTest(endereco=endereco):
                desde = time.time()
                self.iniciar_programa(endereco)
                try:
                    post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
                    self.assertEqual(post["corpo"], corpo_esperado(codigo))
                    self.hub.esperar_carga("/", desde=post["t"])
                finally:
                    # Also after a failed case, so that the next start is a first one.
                    status = self.encerrar_programa()
                self.assertEqual(status, 0)

    def test_gio_open_chega_a_instancia_em_execucao(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        registro = os.path.join(self.ambiente.dados, "applications", "br.com.norva.app.url-handler.desktop")
        esperar(lambda: os.path.exists(registro), 10, "registro do esquema norva")
        # The handler is the launcher that the test started, not the window program it became.
        with open(registro, encoding="utf-8") as entrada:
            execucao = next(linha for linha in entrada.read().splitlines() if linha.startswith("Exec="))
        self.assertEqual(execucao, 'Exec="%s" %%u' % os.path.realpath(PROGRAMA))
        desde = time.time()
        self.ambiente.executar(["gio", "open", "norva://sessao?codigo=G1"], timeout=30)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        self.assertEqual(post["corpo"], corpo_esperado("G1"))
        self.assertEqual(len(self.x.janelas_do_programa()), 1)

    def test_segunda_partida_entrega_sem_carregar_o_motor_web(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        desde = time.time()
        # The dynamic loader names every library it loads.
        segunda = subprocess.run([PROGRAMA, "norva://sessao?codigo=L1"], capture_output=True, text=True,
                                 env=dict(self.ambiente_do_programa(), LD_DEBUG="libs"), timeout=30)
        self.assertEqual(segunda.returncode, 0, segunda.stderr[-2000:])
        self.assertIn("libgio-2.0.so", segunda.stderr)
        for biblioteca in ("libwebkit2gtk", "libgtk-3.so", "libjavascriptcoregtk"):
            self.assertNotIn(biblioteca, segunda.stderr)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        self.assertEqual(post["corpo"], corpo_esperado("L1"))
        self.assertEqual(len(self.x.janelas_do_programa()), 1)

    def test_duas_primeiras_partidas_juntas_dao_uma_janela_e_o_codigo_chega(self):
        # Neither launcher finds an instance, so both may become window programs: the bus gives
        # the name to one, and the other hands its command line over to it.
        partidas = []
        for numero, argumentos in enumerate(([], ["norva://sessao?codigo=J1"])):
            with open(os.path.join(self.artefatos, "partida-%d.log" % numero), "ab") as saida:
                partidas.append(self.ambiente.registrar_processo(subprocess.Popen(
                    [PROGRAMA, *argumentos], env=self.ambiente_do_programa(), cwd=self.ambiente.casa,
                    stdout=saida, stderr=saida)))
        entregue = esperar(lambda: next((p for p in partidas if p.poll() is not None), None), 30,
                           "uma das partidas entregou e saiu")
        self.assertEqual(entregue.returncode, 0)
        self.programa = next(p for p in partidas if p is not entregue)
        self.janela = self.esperar_janela_principal()
        post = self.hub.esperar_pedido("/app/sessao", "POST")
        self.assertEqual(post["corpo"], corpo_esperado("J1"))
        self.assertEqual(self.posts_estaveis(), [corpo_esperado("J1")])
        self.assertEqual(len(self.x.janelas_do_programa()), 1)
        self.assertIsNone(self.programa.poll())

    def test_link_norva_na_pagina_entrega_o_codigo(self):
        self.iniciar_programa()
        self.abrir_no_hub("/links")
        desde = time.time()
        self.clicar_na_pagina("l-norva")
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        self.assertEqual(post["corpo"], corpo_esperado("link-da-pagina"))
        self.assertEqual(self.ambiente.enderecos_abertos(), [])
        self.assertEqual(self.posts_estaveis(desde), [corpo_esperado("link-da-pagina")])


if __name__ == "__main__":
    principal()
