# The main window as a person uses it: start, title, title bar buttons, keys, drag, second start.
import os
import re
import subprocess
import time

from caso import SUFIXO_DO_AGENTE, TITULO_CONECTANDO, CasoPontaAPonta, principal
from espera import esperar, esperar_estavel
from janela_x11 import cor_media, cores_distintas


def recorte(rgb, largura_da_imagem, x, y, largura, altura, amostra=1):
    """Raw RGB bytes of a rectangle of a raw RGB image, every `amostra`-th pixel each way."""
    return b"".join(rgb[((y + linha) * largura_da_imagem + x + coluna) * 3:][:3]
                    for linha in range(0, altura, amostra) for coluna in range(0, largura, amostra))


class InicioEConteudo(CasoPontaAPonta):
    def test_pagina_inicial_sonda_a_saude_e_abre_o_hub(self):
        # The page gives up on the probe at 3.2 s, so the start page can be held on screen for
        # about 3 s per attempt: it is watched from the moment the window appears.
        self.hub.atrasar_saude(3000)
        self.iniciar_programa()
        esperar(self.cartao_de_carregamento_na_tela, 15, "cartão \"Abrindo a Norva…\" na tela")
        sonda = self.hub.esperar_pedido("/v1/saude")
        self.assertRegex(sonda["caminho"], r"^/v1/saude\?t=\d{13}$")
        self.hub.esperar_carga("/")
        self.esperar_titulo("Norva Hub")
        inicial = self.hub.pedidos("/", "GET")[0]
        self.assertGreater(inicial["t"], sonda["t"], "o hub abriu antes da sonda")
        self.capturar("pagina-do-hub")

    def cartao_de_carregamento_na_tela(self):
        """The start page's paper and white card are painted while the title still says so."""
        x, y, largura, altura = self.geometria()
        tela = self.x.pixels_da_tela(x, y, largura, altura)
        titulo = self.titulo()  # read after the picture: the title only moves on from here
        if titulo not in (None, "Norva", TITULO_CONECTANDO):
            if getattr(self, "_ultima_tela", None):  # what was on screen last while it still said so
                self.x.salvar_pixels(self._ultima_tela, largura, altura,
                                     os.path.join(self.artefatos, "pagina-inicial-ultima.png"))
            raise AssertionError("o hub abriu antes de a página inicial aparecer na tela (título %r)" % titulo)
        self._ultima_tela = tela
        meio = recorte(tela, largura, largura // 2 - 150, altura // 2 - 40, 300, 80, amostra=2)
        borda = recorte(tela, largura, 40, altura // 2, 60, 60, amostra=2)
        brancos = sum(1 for i in range(0, len(meio) - 2, 3) if meio[i:i + 3] == b"\xff\xff\xff")
        papel = all(abs(a - b) <= 6 for a, b in zip(cor_media(borda), (0xEF, 0xF1, 0xF3)))
        # The card, mostly white behind its text.
        if titulo == TITULO_CONECTANDO and papel and brancos >= len(meio) // 3 // 2:
            self.x.salvar_pixels(tela, largura, altura, os.path.join(self.artefatos, "pagina-inicial.png"))
            return True
        return False

    def test_agente_de_usuario_do_conteudo_termina_com_o_sufixo(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        self.clicar_na_pagina("l-iframe")  # a foreign frame's requests come from the view too
        esperar(lambda: self.hub.cargas(origem="127.0.0.2:%d" % self.hub.porta), 20, "quadro externo carregado")
        pedidos = self.hub.registro()
        self.assertTrue(pedidos)
        for pedido in pedidos:
            with self.subTest(caminho=pedido["caminho"], origem=pedido["origem"]):
                agente = pedido["cabecalhos"].get("User-Agent", "")
                self.assertTrue(agente.endswith(SUFIXO_DO_AGENTE), agente)
                self.assertEqual(agente.count("NorvaDesktop"), 1, agente)
                # WebKitGTK's own agent before the suffix, not one that claims another engine.
                self.assertIn("AppleWebKit", agente)
                self.assertNotIn("Windows NT", agente)
                self.assertNotIn("Chrome/", agente)


class TituloEBarra(CasoPontaAPonta):
    def setUp(self):
        super().setUp()
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        self.esperar_titulo("Norva Hub")

    def ir(self, acao, titulo, caminho=None):
        """Runs an action, then waits for the title and, when given, a new load of the page."""
        desde = time.time()
        acao()
        self.esperar_titulo(titulo)
        if caminho:
            esperar(lambda: self.hub.pedidos(caminho, "GET", desde=desde), 20, "GET %s depois da ação" % caminho)

    def test_titulo_segue_a_pagina(self):
        passos = [("l-bi", "Norva BI", "/hub/modulo/bi"), ("l-inicio", "Norva Hub", "/"),
                  ("l-equipe", "Equipe & RLS · Norva", "/hub/equipe"), ("l-inicio", "Norva Hub", "/"),
                  ("l-entrar", "Entrar · Norva", "/entrar")]
        for ident, titulo, caminho in passos:
            with self.subTest(ident=ident):
                self.ir(lambda: self.clicar_na_pagina(ident), titulo, caminho)
        self.capturar("pagina-de-entrada")

    def test_botoes_de_navegacao_da_barra(self):
        self.ir(lambda: self.clicar_na_pagina("l-bi"), "Norva BI", "/hub/modulo/bi")
        self.capturar("modulo-bi")
        passos = [("b-voltar", "Norva Hub", None), ("b-avancar", "Norva BI", None),
                  ("b-recarregar", "Norva BI", "/hub/modulo/bi"), ("b-inicio", "Norva Hub", "/")]
        for ident, titulo, caminho in passos:
            with self.subTest(botao=ident):
                self.ir(lambda: self.clicar_na_barra(ident), titulo, caminho)

    def test_f5_e_alt_seta_dentro_do_conteudo(self):
        self.ir(lambda: self.clicar_na_pagina("l-bi"), "Norva BI", "/hub/modulo/bi")
        self.focar_conteudo()
        self.ir(lambda: self.x.teclar("F5"), "Norva BI", "/hub/modulo/bi")
        self.ir(lambda: self.x.teclar("alt+Left"), "Norva Hub")
        self.ir(lambda: self.x.teclar("alt+Right"), "Norva BI")

    def test_atalhos_com_o_foco_na_barra(self):
        self.ir(lambda: self.clicar_na_pagina("l-bi"), "Norva BI", "/hub/modulo/bi")
        passos = [("ctrl+r", "Norva BI", "/hub/modulo/bi"), ("alt+Home", "Norva Hub", "/"),
                  ("alt+Left", "Norva BI", None), ("alt+Right", "Norva Hub", None),
                  ("shift+F5", "Norva Hub", "/")]
        for tecla, titulo, caminho in passos:
            with self.subTest(tecla=tecla):
                self.x.clicar(self.janela, *self.barra().area_livre())  # the title bar takes the keys
                self.ir(lambda: self.x.teclar(tecla), titulo, caminho)

    def test_abrir_no_navegador_leva_a_pagina_atual(self):
        desde = time.time()
        self.ir(lambda: self.clicar_na_pagina("l-bi"), "Norva BI", "/hub/modulo/bi")
        # The current page is the one committed: its request alone may still be on its way.
        self.hub.esperar_carga("/hub/modulo/bi", desde=desde)
        self.clicar_na_barra("b-nav-ext")
        esperar(self.ambiente.enderecos_abertos, 10, "página no navegador do sistema",
                aceitar=lambda a: a == [self.hub.url + "/hub/modulo/bi"])
        self.assertEqual(self.titulo(), "Norva BI")

    def recorte_do_botao_max(self, nome):
        x, y, _, _ = self.geometria()
        captura = self.capturar(nome)
        return self.x.pixels(captura, *self.barra().retangulo("b-max", x, y))

    def test_maximizar_restaurar_e_icone(self):
        inicial = self.geometria()
        self.x.mover_ponteiro(self.janela, inicial[2] // 2, inicial[3] // 2)  # no hover on the icon
        icone_max = esperar(lambda: self.recorte_do_botao_max("antes-de-maximizar"), 10, "ícone de maximizar",
                            aceitar=lambda r: cores_distintas(r) > 2)
        self.clicar_na_barra("b-max")
        esperar(lambda: self.x.maximizada(self.janela), 10, "janela maximizada")
        tela = self.x.tamanho_da_tela()
        esperar(self.geometria, 10, "janela do tamanho da tela",
                aceitar=lambda g: (g[2], g[3]) == tela)
        self.x.mover_ponteiro(self.janela, tela[0] // 2, tela[1] // 2)
        # A different picture that still has an icon in it: right after the resize the bar may
        # not have been painted again yet.
        esperar(lambda: self.recorte_do_botao_max("maximizada"), 10, "ícone de restaurar",
                aceitar=lambda r: r != icone_max and cores_distintas(r) > 2)
        self.clicar_na_barra("b-max")
        esperar(lambda: not self.x.maximizada(self.janela), 10, "janela restaurada")
        esperar(self.geometria, 10, "tamanho de antes", aceitar=lambda g: (g[2], g[3]) == inicial[2:])
        self.x.mover_ponteiro(self.janela, inicial[2] // 2, inicial[3] // 2)
        esperar(lambda: self.recorte_do_botao_max("restaurada"), 10, "ícone de maximizar de volta",
                aceitar=lambda r: r == icone_max)

    def test_minimizar_e_segunda_execucao_traz_de_volta(self):
        self.clicar_na_barra("b-min")
        esperar(lambda: "HIDDEN" in self.x.estado(self.janela), 10, "janela minimizada")
        self.assertEqual(self.segunda_execucao(), 0)
        esperar(lambda: self.x.visivel(self.janela), 10, "janela de volta na tela")
        esperar(self.x.janela_ativa, 10, "janela ativa", aceitar=lambda j: j == self.janela)

    def test_fechar_sem_bandeja_minimiza(self):
        # With no notification-area host on the bus a hidden window could not be reached again.
        self.clicar_na_barra("b-fechar")
        esperar(lambda: "HIDDEN" in self.x.estado(self.janela), 10, "janela minimizada pelo fechar")
        self.assertIsNone(self.programa.poll(), "o programa terminou ao fechar a janela")
        self.assertEqual(self.segunda_execucao(), 0)
        esperar(lambda: self.x.visivel(self.janela), 10, "janela de volta na tela")
        self.esperar_titulo("Norva Hub")

    def test_arrastar_a_barra_move_e_duplo_clique_maximiza_uma_vez(self):
        x0, y0, largura, altura = self.geometria()
        livre = self.barra().area_livre()
        self.x.arrastar(self.janela, livre, (livre[0] - 150, livre[1] + 90), passos=25)
        movida = esperar_estavel(self.geometria, 10, "posição depois do arraste")
        # The move starts once the pointer has passed a small threshold; that first bit is lost.
        self.assertTrue(-153 <= movida[0] - x0 <= -130, "x depois do arraste: %r" % (movida,))
        self.assertTrue(70 <= movida[1] - y0 <= 93, "y depois do arraste: %r" % (movida,))
        self.assertEqual(movida[2:], (largura, altura))
        self.x.clicar(self.janela, *livre, vezes=2)
        esperar(lambda: self.x.maximizada(self.janela), 10, "maximizada pelo duplo clique")
        # Once, not twice: it stays maximised.
        self.assertTrue(esperar_estavel(lambda: self.x.maximizada(self.janela), 10, "estado depois do duplo clique"))
        self.capturar("maximizada-por-duplo-clique")


class SegundaExecucao(CasoPontaAPonta):
    def test_segunda_execucao_termina_com_zero_e_traz_a_janela(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        casos = [("sem argumento", []), ("endereço norva sem código", ["norva://abrir"]),
                 ("endereço de entrada", ["norva://sessao?codigo=segunda-vez"])]
        for nome, argumentos in casos:
            with self.subTest(nome):
                outra = self.abrir_outra_janela(nome)
                self.assertEqual(self.segunda_execucao(*argumentos), 0)
                esperar(self.x.janela_ativa, 10, "janela do programa ativa",
                        aceitar=lambda j: j == self.janela)
                self.assertIsNone(self.programa.poll())
                outra.terminate()
                outra.wait(5)
        self.assertEqual(self.x.janelas_do_programa(), [self.janela], "a segunda execução abriu janela")

    def abrir_outra_janela(self, texto):
        outra = self.ambiente.registrar_processo(subprocess.Popen(
            ["xmessage", "-name", "outra", "-geometry", "400x200+20+20", texto], env=self.ambiente.env))
        janela = esperar(lambda: self._janela_do_xmessage(), 10, "janela do xmessage")
        self.x.ativar(janela)
        esperar(self.x.janela_ativa, 10, "outra janela ativa", aceitar=lambda j: j == janela)
        return outra

    def _janela_do_xmessage(self):
        for janela in self.x.janelas_gerenciadas():
            if "outra" in self.x.classe(janela):
                return janela
        return None


class SessaoPersistente(CasoPontaAPonta):
    def test_cookie_da_sessao_sobrevive_ao_reinicio(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        self.assertEqual(self.segunda_execucao("norva://sessao?codigo=abc"), 0)
        post = self.hub.esperar_pedido("/app/sessao", "POST")
        esperar(lambda: self.hub.pedidos("/", "GET", desde=post["t"]), 20, "início depois da entrada")
        cookie = self.cookie_de(self.hub.pedidos("/", "GET", desde=post["t"])[0])
        self.assertTrue(cookie, "o início depois da entrada veio sem o cookie da sessão")
        self.assertEqual(self.encerrar_programa(), 0)
        reinicio = time.time()
        self.iniciar_programa()
        self.hub.esperar_carga("/", desde=reinicio)
        primeiro = self.hub.pedidos("/", "GET", desde=reinicio)[0]
        self.assertEqual(self.cookie_de(primeiro), cookie)
        self.capturar("sessao-depois-do-reinicio")

    @staticmethod
    def cookie_de(pedido):
        achado = re.search(r"(?:^|;\s*)norva_sessao=([0-9a-f]+)", pedido["cabecalhos"].get("Cookie", ""))
        return achado.group(1) if achado else None


if __name__ == "__main__":
    principal()
