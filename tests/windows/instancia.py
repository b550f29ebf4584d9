#!/usr/bin/env python3
"""One instance, the scheme's registration and the quit request, as Windows sees them.

A second start hands its command line to the running instance and ends with 0 before it
shows anything; every start writes the per-user `norva:` registration where it differs; the
hand-over window's WM_CLOSE (the installer's request), or a close of all its windows, ends the
program as the tray's Sair does.
"""
import os
import subprocess
import sys
import unittest

from norva_no_wine import (CasoNoWine, caminho, controle, esperar, janela, ler_estado,
                           para_windows, wine)

CHAVE = r"HKCU\Software\Classes\norva"


def consultar_registro():
    """Every value under the scheme's key: {(key, name): data}."""
    feito = wine("reg", "query", CHAVE, "/s")
    valores = {}
    chave = None
    for linha in feito.stdout.decode("utf-8", "replace").splitlines():
        if linha.startswith("HKEY_"):
            chave = linha.strip()
        elif linha.startswith("    ") and chave:
            partes = linha.strip().split("    ")
            nome, dados = partes[0], partes[2] if len(partes) > 2 else ""
            valores[(chave, nome)] = dados
    return valores


def esperados(programa):
    caminho = "Z:" + programa.replace("/", "\\")
    raiz = "HKEY_CURRENT_USER\\Software\\Classes\\norva"
    return {
        (raiz, "(Default)"): "URL:br.com.norva.app protocol",
        (raiz, "URL Protocol"): "",
        (raiz + "\\DefaultIcon", "(Default)"): caminho + ",0",
        (raiz + "\\shell\\open\\command", "(Default)"): f'"{caminho}" "%1"',
    }


class Instancia(CasoNoWine):
    def test_segunda_partida_passa_o_endereco_e_termina_com_zero(self):
        primeira = self.iniciar_e_esperar()
        self.esperar_linha("content navegar norva-app://norva.localhost/index.html")
        # From the tray, as a browser hands a sign-in back while the window is closed.
        subprocess.run(["wmctrl", "-c", "Norva"], check=True)
        self.assertTrue(esperar(lambda: janela()["visivel"] == 0, 10))
        antes = len(self.linhas())
        segunda = self.iniciar("norva://sessao?codigo=X1")
        self.assertEqual(segunda.wait(timeout=30), 0)
        self.esperar_linha("content navegar http://127.0.0.1:8796/entrar", depois_de=antes)
        estado = janela()
        self.assertEqual((estado["visivel"], estado["minimizada"]), (1, 0))
        self.assertEqual(estado["primeiro_plano"], 1, "a janela voltou sem o foco")
        self.assertIsNone(primeira.poll())
        # The second start made no views of its own: the title bar opened its page once.
        self.assertEqual(self.linhas().count(
            "titlebar navegar norva-app://norva.localhost/titlebar.html"), 1)

    def test_segunda_partida_sem_argumentos_traz_a_janela_minimizada(self):
        self.iniciar_e_esperar()
        self.assertTrue(controle("ponte", "titlebar",
                                 '{"tipo": "comando", "nome": "janela_minimizar"}')[0] == 0)
        self.assertTrue(esperar(lambda: janela()["minimizada"] == 1, 10))
        antes = len(self.linhas())
        self.assertEqual(self.iniciar().wait(timeout=30), 0)
        self.assertTrue(esperar(lambda: janela()["minimizada"] == 0, 10))
        estado = janela()
        self.assertEqual((estado["visivel"], estado["primeiro_plano"]), (1, 1))
        self.esperar_linha("content foco", depois_de=antes)
        self.assertNotIn("content navegar http://127.0.0.1:8796/entrar", self.linhas())

    def test_cada_partida_grava_o_registro_do_esquema_onde_difere(self):
        wine("reg", "delete", CHAVE, "/f")
        processo = self.iniciar_e_esperar()
        self.assertEqual(consultar_registro(), esperados(self.programa))
        self.assertEqual(self.sair(processo), 0)
        # Moved elsewhere, with one value changed by hand and one removed: one start repairs it.
        outro = self.instalar("movido")
        wine("reg", "add", CHAVE, "/ve", "/d", "outra coisa", "/f")
        wine("reg", "delete", CHAVE + r"\DefaultIcon", "/f")
        processo = self.iniciar_e_esperar(programa=outro)
        self.assertEqual(consultar_registro(), esperados(outro))
        self.assertEqual(self.sair(processo), 0)

    def test_pedido_de_sair_de_fora_termina_com_zero(self):
        casos = [
            # The installer's request: WM_CLOSE to the hand-over window.
            ("janela_de_passagem", lambda: controle("sair")[0]),
            # A close to every top-level window of the program.
            ("taskkill", lambda: wine("taskkill", "/im", "norva.exe").returncode),
        ]
        for nome, pedir in casos:
            with self.subTest(nome):
                processo = self.iniciar_e_esperar()
                self.assertEqual(pedir(), 0)
                self.assertEqual(processo.wait(timeout=30), 0)
                self.assertIsNone(janela())
                self.assertFalse(ler_estado()["main"]["maximized"])


class Intrusos(CasoNoWine):
    """Another program that holds the single-instance names gets no byte of a hand-over."""

    def segurar_os_nomes(self, modo):
        """norva_intruso in `modo`; returns the file where it writes what it received, and
        the function that makes it let go."""
        recebido = os.path.join(self.pasta, f"intruso-{modo}.bin")
        processo = subprocess.Popen([caminho("NORVA_EMULADOR"), caminho("NORVA_INTRUSO"), modo,
                                     para_windows(recebido)], stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE)

        def parar():
            if not processo.stdin.closed:
                processo.stdin.close()
                processo.wait(timeout=30)
                processo.stdout.close()
        self.addCleanup(parar)
        self.assertEqual(processo.stdout.readline(), b"pronto\n")
        return recebido, parar

    def recebido(self, arquivo):
        if not os.path.exists(arquivo):
            return b""
        with open(arquivo, "rb") as dados:
            return dados.read()

    def passar_codigo(self, codigo):
        """A second start with a sign-in address; True when the running instance got it."""
        antes = len(self.linhas())
        self.assertEqual(self.iniciar(f"norva://sessao?codigo={codigo}").wait(timeout=30), 0)
        self.esperar_linha("content navegar http://127.0.0.1:8796/entrar", depois_de=antes)

    def test_intruso_antes_da_primeira_partida(self):
        # Open to everyone, as another user's object is; or closed to the user altogether.
        for modo in ("antes-aberto", "antes-fechado"):
            with self.subTest(modo):
                recebido, parar = self.segurar_os_nomes(modo)
                antes = len(self.linhas())
                primeira = self.iniciar_e_esperar()
                self.esperar_linha("content navegar norva-app://norva.localhost/index.html",
                                   depois_de=antes)
                self.passar_codigo("X1" + modo)
                self.assertIsNone(primeira.poll())
                self.assertEqual(self.recebido(recebido), b"")
                self.assertEqual(self.sair(primeira), 0)
                parar()

    def test_intruso_depois_da_primeira_partida(self):
        primeira = self.iniciar_e_esperar()
        self.esperar_linha("content navegar norva-app://norva.localhost/index.html")
        recebido, _ = self.segurar_os_nomes("depois")
        self.passar_codigo("X2")
        # No start without arguments reaches it either.
        self.assertEqual(self.iniciar().wait(timeout=30), 0)
        self.assertIsNone(primeira.poll())
        self.assertEqual(self.recebido(recebido), b"")


if __name__ == "__main__":
    sys.exit(unittest.main())
