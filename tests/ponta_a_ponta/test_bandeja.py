# Closing to the notification area and coming back, the icon's menu, and quitting from it.
import time

from caso import CasoPontaAPonta, principal
from cliente_da_bandeja import Bandeja
from espera import esperar


class Bandeja_(CasoPontaAPonta):
    def setUp(self):
        super().setUp()
        self.bandeja = Bandeja(self.ambiente)  # before the program, as on a desktop with a tray
        self.iniciar_programa()
        self.bandeja.item()
        self.hub.esperar_carga("/")
        self.esperar_titulo("Norva Hub")

    def escondida(self):
        info = self.x.informacoes(self.janela)
        return info["mapa"] != "IsViewable" and "HIDDEN" not in self.x.estado(self.janela)

    def test_fechar_esconde_e_o_icone_traz_de_volta_com_a_mesma_pagina(self):
        self.abrir_no_hub("/hub/modulo/bi")
        self.esperar_titulo("Norva BI")
        casos = [("botão fechar", lambda: self.clicar_na_barra("b-fechar")),
                 ("atalho do sistema", lambda: self.x.teclar("alt+F4"))]
        for nome, fechar in casos:
            with self.subTest(nome):
                geometria = self.geometria()
                self.x.ativar(self.janela)
                desde = time.time()
                fechar()
                esperar(self.escondida, 10, "janela escondida na bandeja")
                self.assertIsNone(self.programa.poll(), "o programa terminou ao fechar")
                self.bandeja.clicar_no_icone()
                esperar(lambda: self.x.visivel(self.janela), 10, "janela de volta pelo ícone")
                esperar(self.x.janela_ativa, 10, "janela ativa", aceitar=lambda j: j == self.janela)
                self.assertEqual(self.geometria(), geometria)
                self.assertEqual(self.titulo(), "Norva BI")
                self.assertEqual(self.hub.pedidos(desde=desde), [], "a página foi recarregada")

    def test_menu_da_bandeja(self):
        self.assertEqual([rotulo for _, rotulo in self.bandeja.menu() if rotulo],
                         ["Abrir Norva", "Abrir no navegador", "Sair"])
        self.abrir_no_hub("/hub/equipe")
        self.bandeja.escolher("Abrir no navegador")
        esperar(self.ambiente.enderecos_abertos, 10, "página no navegador do sistema",
                aceitar=lambda a: a == [self.hub.url + "/hub/equipe"])
        self.clicar_na_barra("b-fechar")
        esperar(self.escondida, 10, "janela escondida na bandeja")
        self.bandeja.escolher("Abrir Norva")
        esperar(lambda: self.x.visivel(self.janela), 10, "janela de volta pelo menu")

    def test_sair_termina_e_a_janela_volta_maximizada(self):
        self.clicar_na_barra("b-max")
        esperar(lambda: self.x.maximizada(self.janela), 10, "janela maximizada")
        self.capturar("maximizada")
        self.bandeja.escolher("Sair")
        processo, self.programa = self.programa, None
        self.assertEqual(processo.wait(15), 0)
        self.iniciar_programa()
        esperar(lambda: self.x.maximizada(self.janela), 15, "janela aberta maximizada")
        self.assertEqual(tuple(self.geometria()[2:]), self.x.tamanho_da_tela())
        self.hub.esperar_carga("/", desde=time.time() - 1)


if __name__ == "__main__":
    principal()
