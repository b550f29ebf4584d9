#!/usr/bin/env python3
"""The frameless main window under Wine at 144 DPI, with the views' test double.

It opens 1280 × 800 logical pixels (1920 × 1200 physical) centred, without a frame, with the
views laid out in physical pixels; it maximises and restores through the title bar's command
and tells the views `norva-max`; its edges resize it where the views cover them; the title
bar's drag moves it; the title follows the context; the window state file decides where it
opens, kept on the screen, and a corrupt one gives the defaults and is written again.
"""
import json
import re
import subprocess
import sys
import time
import unittest

from norva_no_wine import (BARRA, CasoNoWine, controle, cor, esperar, escrever_estado, fotografar,
                           janela, ler_estado, ponte, visoes, xdotool)

TELA = (2560, 1600)
# 1280 × 800 logical at 1.5, centred.
INICIAL = {"x": 320, "y": 200, "largura": 1920, "altura": 1200}
MAXIMIZAR = {"tipo": "comando", "nome": "janela_alternar_maximizar"}
HTCLIENT = 1
HTMAXBUTTON = 9


def janela_no_x():
    """The main window's X id, found by the title it has now: the content view's page names it."""
    titulo = janela()["titulo"]
    return xdotool("search", "--onlyvisible", "--name", "^" + re.escape(titulo) + "$").split()[0]


def teste_de_ponto(x, y):
    """What the main window, and the window under the point, answer to WM_NCHITTEST there."""
    _, texto = controle("ponto", str(x), str(y))
    return dict(linha.split("=", 1) for linha in texto.splitlines() if "=" in linha)


def botao_maximizar(largura_fisica, x_da_janela, y_da_janela):
    """The centre of the title bar's maximise button on screen: 46 × 40 logical pixels, second
    from the right."""
    return x_da_janela + largura_fisica - round(1.5 * (46 + 23)), y_da_janela + BARRA // 2


def geometria(estado):
    return {campo: estado[campo] for campo in ("x", "y", "largura", "altura")}


def arrastar(de, para, passos=10):
    """A press at `de`, a move to `para` in steps, a release, as a hand on the mouse."""
    xdotool("mousemove", str(de[0]), str(de[1]))
    xdotool("mousedown", "1")
    for i in range(1, passos + 1):
        x = de[0] + (para[0] - de[0]) * i // passos
        y = de[1] + (para[1] - de[1]) * i // passos
        xdotool("mousemove", str(x), str(y))
        time.sleep(0.03)
    time.sleep(0.2)
    xdotool("mouseup", "1")


class Janela(CasoNoWine):
    def pergunta_maximizada(self):
        """What the bar's page hears when it asks whether the window is maximised."""
        antes = len(self.linhas())
        ponte("titlebar", {"tipo": "operacao", "nome": "janela_maximizada"})
        esperar(lambda: any(" resposta " in l or " erro " in l for l in self.linhas()[antes:]), 5)
        for linha in self.linhas()[antes:]:
            if linha.startswith("titlebar resposta "):
                return linha.split(" ", 2)[2]
        return None

    def test_abre_sem_moldura_centrada_com_as_visoes_em_pixels_fisicos(self):
        self.iniciar_e_esperar()
        estado = janela()
        self.assertEqual(estado["dpi"], 144)
        self.assertEqual(geometria(estado), INICIAL)
        # No frame: the client area is the whole window.
        self.assertEqual((estado["cliente_largura"], estado["cliente_altura"]), (1920, 1200))
        self.assertEqual(visoes(), {"titlebar": (0, 0, 1920, BARRA),
                                    "content": (0, BARRA, 1920, 1200 - BARRA)})
        self.esperar_linha("titlebar navegar norva-app://norva.localhost/titlebar.html")
        self.esperar_linha("content navegar norva-app://norva.localhost/index.html")
        # The window manager draws nothing around it either.
        janela_x = janela_no_x()
        extensoes = subprocess.run(["xprop", "-id", janela_x, "_NET_FRAME_EXTENTS"],
                                   capture_output=True, text=True).stdout
        self.assertIn("= 0, 0, 0, 0", extensoes)
        foto = fotografar("janela_inicial")
        self.assertEqual(cor(foto, 320 + 900, 200 + 30), "srgb(36,33,43)", "barra de título")
        self.assertEqual(cor(foto, 320 + 900, 200 + 600), "srgb(239,241,243)", "conteúdo")
        self.assertEqual(cor(foto, 320 + 1919, 200 + 1199), "srgb(239,241,243)", "canto")
        self.assertEqual(cor(foto, 320 - 3, 200 + 600), "srgb(0,0,0)", "fora da janela")

    def test_maximizar_e_restaurar_pela_barra_transmitem_norva_max(self):
        self.iniciar_e_esperar()
        self.esperar_linha("content navegar norva-app://norva.localhost/index.html")
        antes = len(self.linhas())
        self.assertTrue(ponte("titlebar", MAXIMIZAR))
        cheia = {"titlebar": (0, 0, TELA[0], BARRA), "content": (0, BARRA, TELA[0],
                                                                 TELA[1] - BARRA)}
        self.assertTrue(esperar(lambda: visoes() == cheia, 10), visoes())
        self.assertEqual(janela()["maximizada"], 1)
        self.esperar_linha("titlebar evento norva-max true", depois_de=antes)
        self.esperar_linha("content evento norva-max true", depois_de=antes)
        fotografar("janela_maximizada")
        antes = len(self.linhas())
        self.assertTrue(ponte("titlebar", MAXIMIZAR))
        self.assertTrue(esperar(lambda: geometria(janela()) == INICIAL, 10), janela())
        self.assertEqual(janela()["maximizada"], 0)
        self.esperar_linha("titlebar evento norva-max false", depois_de=antes)
        self.assertTrue(esperar(lambda: visoes()["content"] == (0, BARRA, 1920, 1200 - BARRA), 10))
        # The title bar's question, through the view it came from; the content view may not ask.
        self.assertTrue(ponte("titlebar", {"tipo": "operacao", "nome": "janela_maximizada"}))
        self.esperar_linha("titlebar resposta false")
        self.assertTrue(ponte("content", {"tipo": "operacao", "nome": "janela_maximizada"}))
        self.esperar_linha("content erro Operação não permitida: janela_maximizada")

    def test_bordas_redimensionam_por_cima_das_visoes(self):
        self.iniciar_e_esperar()
        direita = INICIAL["x"] + INICIAL["largura"] - 2
        meio = INICIAL["y"] + 600
        # The right edge over the content view, then the top edge over the title bar.
        arrastar((direita, meio), (direita + 150, meio))
        self.assertTrue(esperar(lambda: janela()["largura"] == 2070, 10), janela())
        self.assertTrue(esperar(lambda: visoes()["content"] == (0, BARRA, 2070, 1200 - BARRA), 10))
        topo = INICIAL["y"] + 1
        arrastar((INICIAL["x"] + 900, topo), (INICIAL["x"] + 900, topo - 100))
        self.assertTrue(esperar(lambda: janela()["altura"] == 1300, 10), janela())
        self.assertEqual(janela()["y"], INICIAL["y"] - 100)
        # Never below 960 × 640 logical pixels.
        arrastar((direita + 150, meio), (direita - 1500, meio))
        self.assertTrue(esperar(lambda: janela()["largura"] == 1440, 10), janela())
        self.assertEqual(visoes()["titlebar"], (0, 0, 1440, BARRA))

    def test_arrastar_pela_barra_move_a_janela(self):
        self.iniciar_e_esperar()
        ponto = (INICIAL["x"] + 700, INICIAL["y"] + 30)
        # Without a pressed button the request does nothing: the page asks late.
        self.assertTrue(ponte("titlebar", {"tipo": "operacao", "nome": "arrastar_janela"}))
        self.esperar_linha("titlebar resposta null")
        self.assertEqual(geometria(janela()), INICIAL)
        antes = len(self.linhas())
        xdotool("mousemove", str(ponto[0]), str(ponto[1]))
        xdotool("mousedown", "1")
        try:
            self.assertTrue(ponte("titlebar", {"tipo": "operacao", "nome": "arrastar_janela"}))
            time.sleep(0.3)
            for i in range(1, 11):
                xdotool("mousemove", str(ponto[0] + 20 * i), str(ponto[1] + 10 * i))
                time.sleep(0.03)
            time.sleep(0.2)
        finally:
            xdotool("mouseup", "1")
        esperado = dict(INICIAL, x=INICIAL["x"] + 200, y=INICIAL["y"] + 100)
        self.assertTrue(esperar(lambda: geometria(janela()) == esperado, 10), janela())
        # Each move tells both views, whose popups follow the window.
        self.esperar_linha("titlebar janela-movida", depois_de=antes)
        self.esperar_linha("content janela-movida", depois_de=antes)

    def test_o_teclado_vai_ao_conteudo_quando_a_janela_e_ativada(self):
        self.iniciar_e_esperar()
        self.esperar_linha("content foco")
        janela_x = janela_no_x()
        xdotool("windowminimize", "--sync", janela_x)
        self.assertTrue(esperar(lambda: janela()["minimizada"] == 1, 10))
        antes = len(self.linhas())
        xdotool("windowactivate", "--sync", janela_x)
        self.assertTrue(esperar(lambda: janela()["minimizada"] == 0, 10))
        self.esperar_linha("content foco", depois_de=antes)
        self.assertNotIn("titlebar foco", self.linhas())

    def test_botao_maximizar_e_o_do_sistema_e_o_clique_alterna(self):
        self.iniciar_e_esperar()
        self.esperar_linha("titlebar navegar norva-app://norva.localhost/titlebar.html")
        centro = botao_maximizar(INICIAL["largura"], INICIAL["x"], INICIAL["y"])
        # HTMAXBUTTON over the button, from the main window and from the region of ours that
        # lies over the bar's view there; the buttons beside it stay the page's.
        self.assertEqual(teste_de_ponto(*centro),
                         {"principal": str(HTMAXBUTTON), "sob_o_cursor": str(HTMAXBUTTON),
                          "classe": "br.com.norva.app-bordas"})
        for vizinho in (centro[0] - 69, centro[0] + 69):
            with self.subTest(vizinho=vizinho):
                self.assertEqual(teste_de_ponto(vizinho, centro[1])["principal"], str(HTCLIENT))
        antes = len(self.linhas())
        xdotool("mousemove", str(centro[0]), str(centro[1]))
        self.esperar_linha('titlebar evento norva-botao-maximizar "sobre"', depois_de=antes)
        xdotool("click", "1")
        self.esperar_linha('titlebar evento norva-botao-maximizar "pressionado"', depois_de=antes)
        self.assertTrue(esperar(lambda: janela()["maximizada"] == 1, 10), janela())
        self.esperar_linha("titlebar evento norva-max true", depois_de=antes)
        fotografar("janela_botao_maximizar")
        # Maximised, the button is at the screen's right end, and restores.
        centro = botao_maximizar(TELA[0], 0, 0)
        self.assertEqual(teste_de_ponto(*centro)["principal"], str(HTMAXBUTTON))
        xdotool("mousemove", str(centro[0]), str(centro[1]))
        xdotool("click", "1")
        self.assertTrue(esperar(lambda: geometria(janela()) == INICIAL, 10), janela())
        antes = len(self.linhas())
        xdotool("mousemove", str(INICIAL["x"] + 600), str(INICIAL["y"] + 600))
        self.esperar_linha('titlebar evento norva-botao-maximizar "normal"', depois_de=antes)

    def test_titulo_e_barra_de_tarefas_seguem_o_contexto(self):
        self.iniciar_e_esperar()
        self.assertTrue(ponte("content", {"tipo": "comando", "nome": "atualizar_contexto",
                                          "argumentos": {"texto": "Gestão de Frete"}}))
        self.esperar_linha("content resposta null")
        self.assertEqual(janela()["titulo"], "Gestão de Frete · Norva")
        self.assertTrue(esperar(lambda: xdotool("search", "--onlyvisible", "--name",
                                                "^Gestão de Frete · Norva$"), 10))
        self.esperar_linha('titlebar evento norva-contexto "Gestão de Frete"')

    def test_estado_salvo_decide_onde_abre(self):
        casos = [
            # A saved window, in logical size at its desktop position.
            ("salva", {"width": 1000, "height": 700, "x": 100, "y": 150, "prev_x": 100,
                       "prev_y": 150, "maximized": False},
             {"x": 100, "y": 150, "largura": 1500, "altura": 1050}, 0),
            # Off every monitor: pulled into the screen, its size kept.
            ("fora_da_tela", {"width": 1000, "height": 700, "x": -5000, "y": 9000,
                              "prev_x": -5000, "prev_y": 9000, "maximized": False},
             {"x": 0, "y": TELA[1] - 1050, "largura": 1500, "altura": 1050}, 0),
            # Smaller than the least size: grown to it.
            ("pequena", {"width": 200, "height": 100, "x": 10, "y": 20, "prev_x": 10,
                         "prev_y": 20, "maximized": False},
             {"x": 10, "y": 20, "largura": 1440, "altura": 960}, 0),
            # Maximised: its hidden frame reaches past the screen, its client area fills it.
            ("maximizada", {"width": 1000, "height": 700, "x": 0, "y": 0, "prev_x": 100,
                            "prev_y": 150, "maximized": True}, None, 1),
        ]
        cheia = {"titlebar": (0, 0, TELA[0], BARRA),
                 "content": (0, BARRA, TELA[0], TELA[1] - BARRA)}
        for nome, entrada, esperada, maximizada in casos:
            with self.subTest(nome):
                escrever_estado(json.dumps({"main": entrada}))
                processo = self.iniciar_e_esperar()
                if esperada:
                    self.assertTrue(esperar(lambda: geometria(janela()) == esperada, 10),
                                    janela())
                else:
                    self.assertTrue(esperar(lambda: visoes() == cheia, 10), visoes())
                self.assertEqual(janela()["maximizada"], maximizada)
                if maximizada:
                    # The bar's page asks as it starts: the window opened maximised before the
                    # page was there to hear `norva-max`.
                    self.assertTrue(esperar(lambda: self.pergunta_maximizada() == "true", 10),
                                    self.linhas()[-6:])
                    # Restoring goes back to the saved size and place.
                    self.assertTrue(ponte("titlebar", MAXIMIZAR))
                    restaurada = {"x": 100, "y": 150, "largura": 1500, "altura": 1050}
                    self.assertTrue(esperar(lambda: geometria(janela()) == restaurada, 10))
                self.assertEqual(self.sair(processo), 0)

    def test_arquivo_corrompido_da_o_padrao_e_e_reescrito(self):
        for nome, texto in [("lixo", "{não é json"), ("vazio", ""),
                            ("campos_errados", '{"main": {"width": "largo"}}')]:
            with self.subTest(nome):
                escrever_estado(texto)
                processo = self.iniciar_e_esperar()
                self.assertEqual(geometria(janela()), INICIAL)
                subprocess.run(["wmctrl", "-c", "Norva"], check=True)
                self.assertTrue(esperar(lambda: janela()["visivel"] == 0, 10))
                salvo = ler_estado()["main"]
                self.assertEqual((salvo["x"], salvo["y"], salvo["width"], salvo["height"],
                                  salvo["maximized"]), (320, 200, 1280, 800, False))
                self.assertEqual(self.sair(processo), 0)


if __name__ == "__main__":
    sys.exit(unittest.main())
