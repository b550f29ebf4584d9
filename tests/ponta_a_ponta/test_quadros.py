# Hub pages of our own that try to steer the session request, a hub that never answers it, the
# way back to the start page, foreign frames that try to sign the user in or out or open the
# system's handlers, frames that come and go while the top level navigates, and a code handed
# over between two pages.
import time
import urllib.parse

from caso import ALTURA_DA_BARRA, TITULO_SEM_CONEXAO, Barra, CasoPontaAPonta, principal
import hub_quadros  # noqa: E402  (tools/ is on the path through cliente_do_hub)
import test_politica_de_conteudo
from espera import esperar, esperar_estavel

MENSAGEM_DE_REDE = "Não foi possível falar com a Norva."


class SessaoNaoSeDesvia(CasoPontaAPonta):
    def test_base_de_outra_origem_nao_desvia_o_codigo(self):
        self.iniciar_na_pagina("/quadros/base-desviada")
        externo = self.hub.externo.split("//", 1)[1]
        desde = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=base-1"), 0)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        self.assertEqual(post["corpo"], '{"codigo":"base-1","verificador_app":null}')
        # The page then goes home on the hub, which sends it on to the same page again.
        self.hub.esperar_carga("/quadros/base-desviada", desde=post["t"])
        time.sleep(1.0)
        self.assertEqual([(p["metodo"], p["caminho"]) for p in self.hub.pedidos(origem=externo, desde=desde)
                          if "__carregou" not in p["caminho"]], [],
                         "the session request or the next page went to the <base>'s origin")
        self.capturar("depois-da-entrada")

    def test_hub_que_nunca_responde_leva_a_mensagem_de_rede(self):
        self.iniciar_na_pagina("/links")
        desde = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=mudo-1"), 0)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        cargas = esperar(lambda: [c for c in self.hub.cargas(post["t"]) if c.startswith("/entrar?erro=")], 40,
                         "página de entrada com erro")
        erro = urllib.parse.parse_qs(urllib.parse.urlsplit(cargas[0]).query)["erro"][0]
        self.assertEqual(erro, MENSAGEM_DE_REDE)
        self.esperar_titulo("Entrar · Norva")
        self.capturar("sem-resposta")
        self.assertEqual(esperar_estavel(lambda: len(self.hub.pedidos("/app/sessao", "POST", desde=desde)), 5,
                                         "pedidos de sessão", duracao=1.0), 1)


class VoltaAPaginaInicial(CasoPontaAPonta):
    def voltar_para_a_inicial(self):
        self.focar_conteudo()
        self.x.teclar("alt+Left")

    def test_alt_esquerda_do_primeiro_hub_traz_a_inicial_que_abre_o_hub(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        self.esperar_titulo("Norva Hub")
        desde = time.time()
        self.voltar_para_a_inicial()
        # The start page comes back able to reach the shell: it probes and opens the hub again.
        self.hub.esperar_pedido("/v1/saude", desde=desde)
        self.hub.esperar_carga("/", desde=desde)
        self.esperar_titulo("Norva Hub")
        self.capturar("hub-de-novo")

    def test_inicial_de_volta_sem_hub_mostra_o_erro_e_tentar_de_novo_termina(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        self.esperar_titulo("Norva Hub")
        self.hub.cair()
        self.voltar_para_a_inicial()
        self.esperar_titulo(TITULO_SEM_CONEXAO, prazo=30)
        self.capturar("inicial-de-volta-sem-hub")
        # A retry with the hub still down ends in the error state again...
        desde = time.time()
        self.x.clicar(self.janela, *test_politica_de_conteudo.botao_tentar_de_novo(self, "erro-1"))
        self.assertEqual(esperar_estavel(self.titulo, 20, "título", duracao=4.0), TITULO_SEM_CONEXAO)
        self.capturar("tentou-sem-hub")
        # ...and the button is there to try again, which with the hub back opens it.
        self.hub.voltar()
        volta = time.time()
        self.x.clicar(self.janela, *test_politica_de_conteudo.botao_tentar_de_novo(self, "erro-2"))
        self.hub.esperar_carga("/", desde=volta, prazo=30)
        self.esperar_titulo("Norva Hub")
        self.assertGreater(len(self.hub.pedidos("/v1/saude", desde=desde)), 0)


class BarraSoComASuaPagina(CasoPontaAPonta):
    def test_link_arrastado_para_a_barra_nao_a_leva(self):
        self.hub.abrir_em("/quadros/arrastar")
        desde = time.time()
        self.iniciar_programa()
        self.hub.esperar_carga("/quadros/arrastar", desde=desde, prazo=30)
        self.esperar_barra_na_tela()
        externo = self.hub.externo.split("//", 1)[1]
        x, y = hub_quadros.CENTRO_DO_ARRASTAVEL
        largura = self.geometria()[2]
        arrasto = time.time()
        self.x.arrastar(self.janela, (x, ALTURA_DA_BARRA + y), (largura // 2 - 120, ALTURA_DA_BARRA // 2))
        time.sleep(2.0)
        self.capturar("depois-de-soltar")
        self.assertEqual([p["caminho"] for p in self.hub.pedidos("/externo", origem=externo, desde=arrasto)], [],
                         "the dropped link loaded")
        # The bar still drives the window.
        self.esperar_barra_na_tela()
        self.clicar_na_barra("b-max")
        esperar(lambda: self.x.maximizada(self.janela), 10, "janela maximizada")

    def esperar_barra_na_tela(self):
        self._barra = None
        return esperar(self._medir_barra_na_tela, 20, "barra de título desenhada")

    def _medir_barra_na_tela(self):
        try:
            return Barra.medir(self.x, self.janela, self.capturar("barra-medida", pintada=False))
        except AssertionError:
            return None


def _host(endereco):
    return endereco.split("//", 1)[1]


class AbrirNaPagina(CasoPontaAPonta):
    def aberturas_estaveis(self, prazo=8):
        return esperar_estavel(self.ambiente.enderecos_abertos, prazo, "endereços abertos", duracao=2.0)

    def relatos(self, desde, minimo):
        return esperar(lambda: self.hub.pedidos("/__hostil", origem=_host(self.hub.externo), desde=desde), 20,
                       "relatos do quadro", aceitar=lambda r: len(r) >= minimo)


class QuadroNaoEntraNemSai(AbrirNaPagina):
    """A foreign frame never signs the user in or out nor hands anything to the system."""

    def sem_efeito(self, desde):
        self.assertEqual(self.aberturas_estaveis(), [], "a frame's address went to the opener")
        self.assertEqual(self.hub.pedidos("/app/sessao", desde=desde), [], "a frame's code was posted")
        self.assertEqual([p["caminho"] for p in self.hub.pedidos("/entrar", desde=desde) if "saiu=1" in p["caminho"]],
                         [], "a frame reached the sign-out page")
        self.assertEqual(self.x.janelas_do_programa(), [self.janela], "a window opened in the program")

    def test_quadro_que_abre_o_aplicativo_sem_clique(self):
        # window.open, script clicks on _blank and _top links, a srcdoc and a sandboxed child.
        desde = self.iniciar_na_pagina("/quadros/abre-norva")
        self.relatos(desde, 1)
        time.sleep(1.0)
        self.sem_efeito(desde)
        self.capturar("quadro-que-abre-o-aplicativo")

    def test_quadro_que_manda_no_topo(self):
        # (mode, reports the frame sends): script clicks on _top links to norva:, the sign-out
        # page and mailto:; submit() of a _top form to the sign-out page; window.open(…, "_top")
        # of the same three; twenty window.open of mailto: in a loop; top.location to the
        # sign-out page (the top level's own site, which the engine lets a frame reach), with
        # and without a referrer.
        casos = [("", 3), ("formulario", 1), ("abrir-topo", 3), ("janelas", 1), ("localizacao", 1),
                 ("sem-referencia", 1)]
        for modo, relatos in casos:
            with self.subTest(modo or "cliques"):
                if self.programa is not None:
                    self.encerrar_programa()
                desde = self.iniciar_na_pagina("/quadros/topo-mandado?modo=" + modo)
                self.relatos(desde, relatos)
                time.sleep(1.0)
                self.sem_efeito(desde)
                self.assertEqual(self.titulo(), "Norva Hub")
                self.capturar("topo-mandado-" + (modo or "cliques"))

    def test_clique_do_usuario_num_link_do_quadro_ao_topo(self):
        # The user's own click, inside the foreign frame, on a target=_top link, or on a button
        # whose script then sends the top level on (top.location, window.open(…, "_top")): the
        # engine lets the frame navigate the top level with the user's gesture, and the frame's
        # script world says whose link or input it was.
        casos = [("link", "norva://sessao?codigo=clique-no-quadro"),
                 ("link", "mailto:quadro@exemplo.org?subject=clique"),
                 ("script-location", "norva://sessao?codigo=script-no-quadro"),
                 ("script-location", "mailto:quadro@exemplo.org?subject=script"),
                 ("script-abrir", "norva://sessao?codigo=abrir-no-quadro"),
                 ("script-location", self.hub.url + "/entrar?saiu=1")]
        for modo, alvo in casos:
            with self.subTest(modo=modo, alvo=alvo):
                if self.programa is not None:
                    self.encerrar_programa()
                pagina = "/quadros/link-ao-topo?alvo=%s&modo=%s" % (urllib.parse.quote(alvo, safe=""), modo)
                desde = self.iniciar_na_pagina(pagina)
                esperar(lambda: [c for c in self.hub.cargas(desde, origem=_host(self.hub.externo))
                                 if c.startswith("/quadros/link-ao-topo-quadro")], 20, "quadro carregado")
                self.capturar("antes-do-clique")
                x, y = hub_quadros.CENTRO_DO_QUADRO_DE_LINK
                self.x.clicar(self.janela, x, ALTURA_DA_BARRA + y)
                time.sleep(1.5)
                self.sem_efeito(desde)
                self.assertEqual(self.hub.cargas(desde)[-1], pagina, "the top level left its page")


class TopoAindaEntraESai(AbrirNaPagina):
    """The hub's own top level keeps every effect it had."""

    def test_topo_envia_a_visao_ao_aplicativo(self):
        casos = [("script", "/quadros/entra-pelo-topo?codigo=topo-script", "topo-script"),
                 ("redirecionamento", "/quadros/entra-pelo-topo?via=redirecionamento&codigo=redirecionado",
                  "redirecionado")]
        for nome, pagina, codigo in casos:
            with self.subTest(nome):
                if self.programa is not None:
                    self.encerrar_programa()
                desde = self.iniciar_na_pagina(pagina)
                post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde, prazo=20)
                self.assertEqual(post["corpo"], '{"codigo":"%s","verificador_app":null}' % codigo)
                self.assertEqual(self.aberturas_estaveis(), [])

    def test_script_do_topo_leva_a_pagina_de_saida(self):
        desde = self.iniciar_na_pagina("/quadros/sai-pelo-script")
        self.hub.esperar_carga("/entrar?saiu=1", desde=desde, prazo=20)
        self.esperar_titulo("Entrar · Norva")

    def test_link_de_fora_clicado_vai_ao_navegador_sem_ser_buscado(self):
        self.iniciar_programa()
        self.abrir_no_hub("/links")
        self.esperar_titulo("Norva Hub")
        desde = time.time()
        self.clicar_na_pagina("l-externo")
        abertos = esperar(self.ambiente.enderecos_abertos, 15, "link no navegador", aceitar=bool)
        self.assertEqual(abertos, [self.hub.externo + "/externo?via=link"])
        time.sleep(1.0)
        self.assertEqual(self.hub.pedidos("/externo", origem=_host(self.hub.externo), desde=desde), [],
                         "the view fetched the outside page before handing it out")
        self.assertEqual(self.esperar_titulo_estavel(), "Norva Hub")


class EsperaPorPedido(AbrirNaPagina):
    """Frames that come and go, fail or hang never settle the top level's navigation."""

    def test_filhos_fugazes_nao_deixam_codigo_para_o_redirecionamento(self):
        desde = self.iniciar_na_pagina("/quadros/fugazes")
        self.hub.esperar_carga("/hub/equipe", desde=desde, prazo=30)
        self.esperar_titulo("Equipe & RLS · Norva")
        self.assertEqual(self.hub.pedidos("/app/sessao", desde=desde), [], "a fleeting frame's code was posted")
        self.assertEqual(self.aberturas_estaveis(), [])
        self.capturar("depois-dos-fugazes")

    def test_quadro_que_nunca_responde_nao_desvia_o_redirecionamento(self):
        desde = self.iniciar_na_pagina("/quadros/quadro-morto")
        self.hub.esperar_carga("/hub/equipe", desde=desde, prazo=30)
        self.esperar_titulo("Equipe & RLS · Norva")
        self.assertEqual(self.aberturas_estaveis(), [], "the dead frame's address went to the opener")

    def test_enchente_de_quadros_nao_traz_a_pagina_de_fora_para_dentro(self):
        desde = self.iniciar_na_pagina("/quadros/enchente")
        lento = self.hub.externo + "/quadros/lento-de-fora"
        esperar(self.ambiente.enderecos_abertos, 30, "página de fora no navegador", aceitar=lambda a: lento in a)
        time.sleep(1.5)
        self.capturar("depois-da-enchente")
        self.assertNotIn("/quadros/lento-de-fora", self.hub.cargas(desde, origem=_host(self.hub.externo)),
                         "the outside page loaded in the view")
        self.assertNotIn("Página de fora", self.titulo())
        self.assertEqual(self.aberturas_estaveis(), [lento])


class CodigoEntreDuasPaginas(AbrirNaPagina):
    def test_codigo_durante_a_navegacao_vai_a_pagina_que_termina(self):
        self.hub.abrir_em("/quadros/rumo-a-demorada")
        desde = time.time()
        self.iniciar_programa()
        # The slow page is asked for; the view stays on the page before it meanwhile.
        self.hub.esperar_pedido("/quadros/demorada", "GET", desde=desde, prazo=30)
        entrega = time.time()
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=entre-1"), 0)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=entrega, prazo=30)
        self.assertEqual(post["corpo"], '{"codigo":"entre-1","verificador_app":null}')
        self.assertIn("/quadros/demorada", self.hub.cargas(entrega), "the code did not wait for the page")
        time.sleep(2.0)
        self.assertEqual([c for c in self.hub.cargas(entrega) if c.startswith("/entrar")], [],
                         "the sign-in ended on the sign-in page")
        self.capturar("depois-da-entrada")


if __name__ == "__main__":
    principal()
