#!/usr/bin/env python3
"""The tray icon and the window's lifecycle under Wine, with the views' test double.

Wine has no taskbar here: its "Wine System Tray" window holds the icon, which xdotool clicks
as a person would. Closing hides the window and a left click brings it back; a right click
opens the menu without showing it; "Abrir Norva" shows it; "Sair" ends with 0 and the next
start opens with the geometry of the moment it quit; "Abrir no navegador" hands the hub's
address to the system's browser; the icon comes back when the taskbar says it was made again. What Wine cannot show: NIN_SELECT (Wine sends the button's release
only), the notification area of a real taskbar and Explorer's own restart.
"""
import os
import subprocess
import sys
import unittest

from norva_no_wine import (CasoNoWine, apagar_estado, caminho, controle, esperar, fotografar,
                           icone_da_bandeja, janela, ler_estado, para_windows, ponte, wine,
                           xdotool)

# The menu's keys: the first item from the top, the second, the last from the bottom.
ABRIR = ("baixo", "enter")
NAVEGADOR = ("baixo", "baixo", "enter")
SAIR = ("cima", "enter")
NAVEGADOR_DO_WINE = r"HKLM\Software\Classes\http\shell\open\command"


def clicar_no_icone(botao):
    # Wine's tray is a plain window, which a maximised window covers; a taskbar would not be.
    for janela_x in xdotool("search", "--name", "^Wine System Tray$").split():
        xdotool("windowraise", janela_x)
    x, y = icone_da_bandeja()
    xdotool("mousemove", str(x), str(y), "click", str(botao))


def escolher_no_menu(*teclas):
    codigo, texto = controle("menu", "10", *teclas)
    return codigo == 0 and texto.strip()


class Bandeja(CasoNoWine):
    def esconder(self):
        subprocess.run(["wmctrl", "-c", "Norva"], check=True)
        self.assertTrue(esperar(lambda: janela()["visivel"] == 0, 10), janela())

    def test_fechar_esconde_e_o_clique_esquerdo_traz_de_volta(self):
        self.iniciar_e_esperar()
        self.assertTrue(esperar(icone_da_bandeja, 10), "o ícone não está na bandeja")
        self.esconder()
        # Hiding saved the geometry.
        self.assertEqual(ler_estado()["main"]["width"], 1280)
        antes = len(self.linhas())
        clicar_no_icone(1)
        self.assertTrue(esperar(lambda: janela()["visivel"] == 1, 10))
        estado = janela()
        self.assertEqual((estado["minimizada"], estado["primeiro_plano"]), (0, 1))
        # Shown again and laid out, with the page it had, and the keyboard in the content view.
        self.esperar_linha("titlebar posicionar 0 0 1920 60", depois_de=antes)
        self.esperar_linha("content foco", depois_de=antes)
        self.assertNotIn("content navegar norva-app://norva.localhost/index.html",
                         self.linhas()[antes:])

    def test_clique_direito_abre_o_menu_sem_mostrar_a_janela(self):
        self.iniciar_e_esperar()
        self.esconder()
        clicar_no_icone(3)
        self.assertTrue(escolher_no_menu(), "o menu não abriu")
        fotografar("bandeja_menu")
        self.assertEqual(janela()["visivel"], 0)
        self.assertTrue(escolher_no_menu(*ABRIR))
        self.assertTrue(esperar(lambda: janela()["visivel"] == 1, 10))
        self.assertEqual(janela()["primeiro_plano"], 1)

    def test_abrir_no_navegador_abre_o_hub_pelo_sistema(self):
        # The browser that the system opens http addresses with, replaced by one that notes
        # what it was given; Wine keeps the system's handlers under HKLM only.
        anotado = os.path.join(self.pasta, "navegador.txt")
        original = wine("reg", "query", NAVEGADOR_DO_WINE, "/ve").stdout.decode()
        self.assertIn("winebrowser", original)
        comando = (f'"{para_windows(caminho("NORVA_CONTROLE"))}" anotar '
                   f'"{para_windows(anotado)}" "%1"')
        wine("reg", "add", NAVEGADOR_DO_WINE, "/ve", "/d", comando, "/f")
        self.addCleanup(wine, "reg", "add", NAVEGADOR_DO_WINE, "/ve", "/d",
                        r'"C:\windows\system32\winebrowser.exe" "%1"', "/f")
        self.iniciar_e_esperar()
        clicar_no_icone(3)
        self.assertTrue(escolher_no_menu(*NAVEGADOR))
        # The start page is on screen: the hub's own address goes to the browser.
        self.assertTrue(esperar(lambda: os.path.exists(anotado), 20), "nada foi aberto")
        with open(anotado, encoding="utf-8") as arquivo:
            self.assertEqual(arquivo.read().splitlines(), ["http://127.0.0.1:8796"])
        self.assertEqual(janela()["visivel"], 1)

    def test_sair_termina_com_zero_e_a_proxima_partida_tem_a_mesma_geometria(self):
        casos = [
            ("escondida", False),
            ("maximizada", True),
        ]
        for nome, maximizar in casos:
            with self.subTest(nome):
                apagar_estado()
                processo = self.iniciar_e_esperar()
                # Somewhere else first, through the title bar's drag.
                x, y = 320 + 700, 200 + 30
                xdotool("mousemove", str(x), str(y))
                xdotool("mousedown", "1")
                try:
                    ponte("titlebar", {"tipo": "operacao", "nome": "arrastar_janela"})
                    for i in range(1, 11):
                        xdotool("mousemove", str(x - 25 * i), str(y + 15 * i))
                finally:
                    xdotool("mouseup", "1")
                lugar = {"x": 70, "y": 350}
                self.assertTrue(esperar(lambda: {c: janela()[c] for c in lugar} == lugar, 10))
                if maximizar:
                    ponte("titlebar", {"tipo": "comando", "nome": "janela_alternar_maximizar"})
                    self.assertTrue(esperar(lambda: janela()["maximizada"] == 1, 10))
                else:
                    self.esconder()
                clicar_no_icone(3)
                self.assertTrue(escolher_no_menu(*SAIR))
                self.assertEqual(processo.wait(timeout=30), 0)
                salvo = ler_estado()["main"]
                self.assertEqual((salvo["prev_x"], salvo["prev_y"], salvo["width"],
                                  salvo["height"], salvo["maximized"]),
                                 (70, 350, 1280, 800, maximizar))
                processo = self.iniciar_e_esperar()
                self.assertEqual(janela()["maximizada"], int(maximizar))
                if maximizar:
                    ponte("titlebar", {"tipo": "comando", "nome": "janela_alternar_maximizar"})
                self.assertTrue(esperar(lambda: (janela()["x"], janela()["y"], janela()["largura"],
                                                 janela()["altura"]) == (70, 350, 1920, 1200), 10),
                                janela())
                self.assertEqual(self.sair(processo), 0)

    def test_o_icone_volta_quando_a_barra_de_tarefas_e_refeita(self):
        self.iniciar_e_esperar()
        self.assertTrue(esperar(icone_da_bandeja, 10))
        # As Explorer's restart leaves it: the icon gone, then the taskbar's broadcast.
        self.assertEqual(controle("bandeja-apagar")[0], 0)
        self.assertTrue(esperar(lambda: icone_da_bandeja() is None, 10), "o ícone ficou")
        self.assertEqual(controle("barra-refeita")[0], 0)
        self.assertTrue(esperar(icone_da_bandeja, 10), "o ícone não voltou")
        self.esconder()
        clicar_no_icone(1)
        self.assertTrue(esperar(lambda: janela()["visivel"] == 1, 10))


if __name__ == "__main__":
    sys.exit(unittest.main())
