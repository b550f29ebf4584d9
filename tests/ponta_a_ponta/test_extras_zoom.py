# Zoom and printing of the content view, from the keyboard, the wheel and the page.
import os
import time
import urllib.parse

from caso import ALTURA_DA_BARRA, CasoPontaAPonta, principal
from espera import esperar


class CasoDeMedidas(CasoPontaAPonta):
    def setUp(self):
        super().setUp()
        self.iniciar_programa()
        self.abrir_no_hub("/")
        self.esperar_titulo("Norva Hub")
        self.ir_para_medidas()
        self.largura_normal = self.esperar_largura()

    def ir_para_medidas(self):
        desde = time.time()
        self.clicar_na_pagina("l-medidas")
        self.hub.esperar_carga("/medidas", desde=desde)

    def medidas(self, desde=0.0):
        return [urllib.parse.parse_qs(urllib.parse.urlsplit(e["caminho"]).query)
                for e in self.hub.pedidos("/__medidas", origem=self.hub.origem, desde=desde)]

    def esperar_largura(self, aceitar=lambda largura: True, desde=0.0, prazo=15):
        """The page's last reported width in CSS pixels, once `aceitar` holds for it."""
        def ultima():
            lidas = self.medidas(desde)
            return int(lidas[-1]["w"][0]) if lidas else None
        return esperar(ultima, prazo, "largura da página informada",
                       aceitar=lambda largura: largura is not None and aceitar(largura))

    def esperar_zoom(self, nivel, prazo=15):
        esperado = round(self.largura_normal / nivel)
        return self.esperar_largura(lambda largura: abs(largura - esperado) <= 2, prazo=prazo)


class Zoom(CasoDeMedidas):
    def test_teclas_mudam_o_tamanho_em_passos_e_ctrl_0_restaura(self):
        self.capturar("100")
        self.focar_conteudo()
        casos = [("ctrl+equal", 1.10), ("ctrl+plus", 1.25), ("ctrl+KP_Add", 1.50),
                 ("ctrl+minus", 1.25), ("ctrl+KP_Subtract", 1.10), ("ctrl+0", 1.0),
                 ("ctrl+minus", 0.90), ("ctrl+KP_0", 1.0)]
        for tecla, nivel in casos:
            with self.subTest(tecla=tecla, nivel=nivel):
                self.x.teclar(tecla)
                self.esperar_zoom(nivel)
                if nivel == 1.50:
                    self.capturar("150")

    def test_com_o_foco_na_barra_de_titulo_as_teclas_chegam_ao_conteudo(self):
        self.x.clicar(self.janela, *self.barra().area_livre())
        self.x.teclar("ctrl+equal")
        self.esperar_zoom(1.10)
        self.x.teclar("ctrl+0")
        self.esperar_zoom(1.0)

    def test_ctrl_e_roda_do_mouse(self):
        x, y, largura, altura = self.geometria()
        self.x.mover_ponteiro(self.janela, largura - 200, altura - 100)
        self.x._rodar("xdotool", "keydown", "ctrl", "click", "4", "keyup", "ctrl")
        self.esperar_zoom(1.10)
        self.x._rodar("xdotool", "keydown", "ctrl", "click", "5", "click", "5", "keyup", "ctrl")
        self.esperar_zoom(0.90)

    def clicar_com_zoom(self, ident, nivel):
        x, y = self.hub.posicao(ident)
        self.x.clicar(self.janela, round(x * nivel), ALTURA_DA_BARRA + round(y * nivel))

    def test_nivel_fica_com_o_host_e_volta_quando_a_pagina_dele_carrega(self):
        self.focar_conteudo()
        self.x.teclar("ctrl+plus", "ctrl+plus")
        self.esperar_zoom(1.25)
        # The hub's home page is on the same host: it opens at 125% too, so its links are
        # where 125% puts them.
        desde = time.time()
        self.clicar_com_zoom("l-inicio", 1.25)
        self.hub.esperar_carga("/", desde=desde)
        self.capturar("inicio-a-125")
        desde = time.time()
        self.clicar_com_zoom("l-medidas", 1.25)
        self.hub.esperar_carga("/medidas", desde=desde)
        self.assertAlmostEqual(self.esperar_largura(desde=desde), round(self.largura_normal / 1.25),
                               delta=2)


class Impressao(CasoDeMedidas):
    def dialogos(self):
        return [j for j in self.x.janelas_do_programa() if j != self.janela and self.x.visivel(j)]

    def esperar_dialogo_sobre_a_janela(self, nome):
        dialogo = esperar(self.dialogos, 20, "diálogo de impressão")[0]
        self.capturar(nome)
        transitoria = self.x.propriedade(dialogo, "WM_TRANSIENT_FOR")
        self.assertIn(hex(self.janela), transitoria.lower(), "diálogo não pertence à janela principal")
        self.x.teclar("Escape")
        esperar(self.dialogos, 15, "diálogo fechado", aceitar=lambda abertos: not abertos)

    def test_ctrl_p_e_window_print_abrem_o_dialogo_sobre_a_janela(self):
        self.focar_conteudo()
        self.x.teclar("ctrl+p")
        self.esperar_dialogo_sobre_a_janela("ctrl-p")
        self.clicar_na_pagina("b-imprimir")
        self.esperar_dialogo_sobre_a_janela("window-print")
        # With the focus in the title bar Ctrl+P still prints the content view's page.
        self.x.clicar(self.janela, *self.barra().area_livre())
        self.x.teclar("ctrl+p")
        self.esperar_dialogo_sobre_a_janela("ctrl-p-na-barra")


if __name__ == "__main__":
    principal()
