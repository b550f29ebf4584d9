# Hub pages of our own that try to steer the session request, a hub that never answers it, and
# the way back to the start page.
import time
import urllib.parse

from caso import ALTURA_DA_BARRA, TITULO_SEM_CONEXAO, Barra, CasoPontaAPonta, principal
import hub_quadros  # noqa: E402  (tools/ is on the path through cliente_do_hub)
import test_politica_de_conteudo
from espera import esperar, esperar_estavel

MENSAGEM_DE_REDE = "Não foi possível falar com a Norva."


class SessaoNaoSeDesvia(CasoPontaAPonta):
    def abrir(self, pagina):
        """Starts the program with the hub's home sending the view on to `pagina`."""
        self.hub.abrir_em(pagina)
        desde = time.time()
        self.iniciar_programa()
        self.hub.esperar_carga(pagina, desde=desde, prazo=30)

    def test_base_de_outra_origem_nao_desvia_o_codigo(self):
        self.abrir("/quadros/base-desviada")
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
        self.abrir("/links")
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


if __name__ == "__main__":
    principal()
