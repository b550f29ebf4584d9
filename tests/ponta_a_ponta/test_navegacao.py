# Where pages go: offline start page and retry, links to other sites, new windows, frames, sign-out.
import re
import time

from caso import ALTURA_DA_BARRA, TITULO_SEM_CONEXAO, CasoPontaAPonta, principal
from espera import esperar
from janela_x11 import bloco_da_cor

COR_DO_BOTAO_PRIMARIO = (0x24, 0x21, 0x2B)


class SemConexao(CasoPontaAPonta):
    def botao_tentar_de_novo(self, nome="cartao-de-erro"):
        """Waits until the error card's retry button is on screen, enabled and not hovered, found
        by its solid dark fill inside the content view (the card's logo and heading share the
        ink), and returns its centre in window coordinates."""
        largura, altura = self.geometria()[2:]
        self.x.mover_ponteiro(self.janela, 30, altura - 100)  # a hovered button changes colour
        def procurar():
            x, y, largura, altura = self.geometria()
            captura = self.capturar(nome, pintada=False)
            regiao = (x, y + ALTURA_DA_BARRA + 10, largura, altura - ALTURA_DA_BARRA - 20)
            caixa = bloco_da_cor(self.x, captura, COR_DO_BOTAO_PRIMARIO, regiao)
            return caixa if caixa and caixa[2] > 60 and caixa[3] > 30 else None
        caixa = esperar(procurar, 15, "botão \"Tentar de novo\" na tela")
        x, y = self.geometria()[:2]
        return (caixa[0] - x + caixa[2] // 2, caixa[1] - y + caixa[3] // 2)

    def clicar_em_tentar_de_novo(self):
        self.x.clicar(self.janela, *self.botao_tentar_de_novo("antes-de-tentar"))

    def test_hub_fora_no_inicio_mostra_o_cartao_e_tentar_de_novo_abre(self):
        self.hub.cair()
        self.iniciar_programa()
        self.esperar_titulo(TITULO_SEM_CONEXAO)
        self.assertEqual(self.esperar_titulo_estavel(), TITULO_SEM_CONEXAO)
        self.botao_tentar_de_novo("cartao-de-erro")
        self.hub.voltar()
        desde = time.time()
        self.clicar_em_tentar_de_novo()
        self.hub.esperar_pedido("/v1/saude", desde=desde)
        self.hub.esperar_carga("/", desde=desde)
        self.esperar_titulo("Norva Hub")

    def test_hub_fora_no_inicio_a_barra_de_titulo_aparece_e_funciona(self):
        # The bar's page waits for the hub's first page, which never comes here: it is loaded
        # all the same, and its buttons work.
        self.hub.cair()
        self.iniciar_programa()
        self.esperar_titulo(TITULO_SEM_CONEXAO)
        self.clicar_na_barra("b-max")
        esperar(lambda: self.x.maximizada(self.janela), 10, "janela maximizada pela barra")

    def test_tentar_de_novo_com_hub_ainda_fora_continua_no_erro(self):
        self.hub.cair()
        self.iniciar_programa()
        self.esperar_titulo(TITULO_SEM_CONEXAO)
        self.esperar_titulo_estavel()
        self.clicar_em_tentar_de_novo()
        self.assertEqual(self.esperar_titulo_estavel(prazo=15, duracao=1.5), TITULO_SEM_CONEXAO)
        self.botao_tentar_de_novo("erro-depois-de-tentar")
        self.hub.voltar()
        desde = time.time()
        self.clicar_em_tentar_de_novo()  # the button is usable again after a failed retry
        self.hub.esperar_carga("/", desde=desde)

    def test_cliques_seguidos_em_tentar_de_novo_fazem_uma_tentativa(self):
        self.hub.cair()
        self.iniciar_programa()
        self.esperar_titulo(TITULO_SEM_CONEXAO)
        botao = self.botao_tentar_de_novo()
        self.hub.voltar()
        self.hub.atrasar_saude(1500)  # keeps the first attempt in flight during the clicks
        desde = time.time()
        self.x.clicar(self.janela, *botao, vezes=3)
        self.hub.esperar_carga("/", desde=desde)
        self.assertEqual(len(self.hub.pedidos("/v1/saude", desde=desde)), 1)

    def test_hub_cai_com_pagina_aberta_inicio_mostra_erro_e_f5_recupera(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        self.esperar_titulo("Norva Hub")
        self.hub.cair()
        self.clicar_na_barra("b-inicio")
        self.esperar_titulo(TITULO_SEM_CONEXAO)
        self.assertEqual(self.esperar_titulo_estavel(), TITULO_SEM_CONEXAO)
        self.botao_tentar_de_novo("erro-depois-da-queda")
        self.focar_conteudo()
        self.x.teclar("F5")  # hub still down: a new attempt, and the error again
        self.assertEqual(self.esperar_titulo_estavel(prazo=15, duracao=1.5), TITULO_SEM_CONEXAO)
        self.botao_tentar_de_novo("erro-depois-do-f5")
        self.hub.voltar()
        desde = time.time()
        self.focar_conteudo()
        self.x.teclar("F5")
        self.hub.esperar_pedido("/v1/saude", desde=desde)
        self.hub.esperar_carga("/", desde=desde)
        self.esperar_titulo("Norva Hub")


class LinksDaPagina(CasoPontaAPonta):
    def setUp(self):
        super().setUp()
        self.iniciar_programa()
        self.abrir_no_hub("/links")
        self.esperar_titulo("Norva Hub")

    def test_enderecos_estrangeiros_vao_ao_navegador_do_sistema(self):
        externo = self.hub.externo
        casos = [("l-externo-blank", externo + "/externo?via=blank"),
                 ("l-externo", externo + "/externo?via=link"),
                 ("b-externo-janela", externo + "/externo?via=janela"),
                 ("f-externo", externo + "/externo?via=form"),
                 ("l-mailto", "mailto:suporte@norva.com.br?subject=Ajuda"),
                 ("l-tel", "tel:+551140040000")]
        for ident, esperado in casos:
            with self.subTest(ident):
                antes = len(self.ambiente.enderecos_abertos())
                self.clicar_na_pagina(ident)
                abertos = esperar(self.ambiente.enderecos_abertos, 15, "%s no navegador do sistema" % ident,
                                  aceitar=lambda a: len(a) > antes)
                self.assertEqual(abertos[antes:], [esperado])
                self.assertEqual(self.esperar_titulo_estavel(), "Norva Hub")
                self.assertEqual(self.x.janelas_do_programa(), [self.janela], "abriu uma janela no programa")
        self.capturar("links-depois-dos-cliques")
        cargas = self.hub.cargas()
        self.assertEqual(cargas[-1], "/links", "a página de links foi trocada: %r" % cargas)

    def test_pagina_do_hub_em_nova_janela_abre_no_conteudo(self):
        casos = [("b-hub-janela", "/hub/equipe", "Equipe & RLS · Norva"),
                 ("l-hub-blank", "/hub/modulo/frete", "Norva Frete")]
        for ident, caminho, titulo in casos:
            with self.subTest(ident):
                desde = time.time()
                self.clicar_na_pagina(ident)
                self.hub.esperar_carga(caminho, desde=desde)
                self.esperar_titulo(titulo)
                self.assertEqual(self.x.janelas_do_programa(), [self.janela])
                self.assertEqual(self.ambiente.enderecos_abertos(), [])
                self.clicar_na_barra("b-voltar")
                self.esperar_titulo("Norva Hub")


class QuadroEstrangeiro(CasoPontaAPonta):
    def test_quadro_de_outra_origem_carrega_na_pagina(self):
        self.iniciar_programa()
        self.abrir_no_hub("/iframe")
        origem_externa = "127.0.0.2:%d" % self.hub.porta
        esperar(lambda: self.hub.cargas(origem=origem_externa), 20, "quadro externo carregado",
                aceitar=lambda c: "/quadro" in c)
        self.assertEqual(self.esperar_titulo_estavel(), "Norva Hub")
        self.assertEqual(self.ambiente.enderecos_abertos(), [])
        self.assertEqual(self.x.janelas_do_programa(), [self.janela])
        self.capturar("quadro-externo")


class Saida(CasoPontaAPonta):
    def entrar(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=sessao-para-sair"), 0)
        post = self.hub.esperar_pedido("/app/sessao", "POST")
        esperar(lambda: self.inicios_com_cookie(post["t"]), 20, "início com sessão")
        # The request is not the page: a click before its load lands on the page it replaces.
        self.hub.esperar_carga("/", desde=post["t"])

    def inicios_com_cookie(self, desde):
        return [tem_cookie(p) for p in self.hub.pedidos("/", "GET", desde=desde)]

    def ir_ao_inicio(self):
        """Clicks "l-inicio" and returns whether that home request carried the session cookie."""
        desde = time.time()
        self.clicar_na_pagina("l-inicio")
        self.hub.esperar_carga("/", desde=desde)
        return self.inicios_com_cookie(desde)[0]

    def ir_a_entrada(self):
        desde = time.time()
        self.clicar_na_pagina("l-entrar")
        self.hub.esperar_carga("/entrar", desde=desde)

    def test_saida_apaga_o_cookie(self):
        self.entrar()
        desde = time.time()
        self.clicar_na_pagina("l-sair")
        self.hub.esperar_carga("/entrar?saiu=1", desde=desde)
        # The clearing runs in the background: the next few home requests must lose the cookie.
        limite = time.monotonic() + 15
        while self.ir_ao_inicio():
            self.assertLess(time.monotonic(), limite, "o cookie da sessão continua depois de sair")
            self.ir_a_entrada()
        self.ir_a_entrada()
        self.assertFalse(self.ir_ao_inicio(), "o cookie voltou depois de apagado")
        self.capturar("depois-de-sair")

    def test_entrada_sem_marcador_de_saida_mantem_o_cookie(self):
        self.entrar()
        self.ir_a_entrada()
        self.assertTrue(self.ir_ao_inicio(), "o cookie sumiu numa entrada sem o marcador de saída")


def tem_cookie(pedido):
    return bool(re.search(r"(?:^|;\s*)norva_sessao=[0-9a-f]+", pedido["cabecalhos"].get("Cookie", "")))


if __name__ == "__main__":
    principal()
