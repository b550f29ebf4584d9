#!/usr/bin/env python3
"""The administrator's policies under Wine, as norva.exe reads them from the registry.

HubUrl under HKLM (then HKCU) Software\\Policies\\Norva comes before the environment variable
and config.json; a value that is not accepted, or of another type, is ignored, said on the
standard error stream, and the next source is used. SSOComContaDoWindows 0 turns the web views'
single sign-on with the Windows account off, as the runtime double records it.

Runs inside the desktop that scripts/testar-windows prepares; paths come from CTest: NORVA_EXE,
NORVA_CONTROLE, NORVA_CARREGADOR_FALSO, NORVA_EMULADOR, NORVA_ARTEFATOS.
"""
import json
import os
import shutil
import subprocess
import sys
import unittest

from norva_no_wine import CasoNoWine, caminho, controle, janela, ponte, para_windows, wine, esperar

HKLM = r"HKLM\Software\Policies\Norva"
HKCU = r"HKCU\Software\Policies\Norva"
DA_VARIAVEL = "http://127.0.0.1:8796"
DO_ARQUIVO = "https://do-arquivo.norva.com.br"


class Politicas(CasoNoWine):
    def setUp(self):
        super().setUp()
        self.limpar_politicas()
        self.addCleanup(self.limpar_politicas)
        # A config.json beside the program, which the policy must beat too.
        with open(os.path.join(os.path.dirname(self.programa), "config.json"), "w") as arquivo:
            json.dump({"hub_url": DO_ARQUIVO}, arquivo)

    def limpar_politicas(self):
        for chave in (HKLM, HKCU):
            wine("reg", "delete", chave, "/f")

    def politica(self, chave, nome, tipo, dados):
        feito = wine("reg", "add", chave, "/v", nome, "/t", tipo, "/d", dados, "/f")
        self.assertEqual(feito.returncode, 0, feito.stderr)

    def hub_escolhido(self, com_variavel=True):
        """The hub address of a start, as the start page's obter_config gets it, and what the
        program wrote to its standard error stream."""
        erro = os.path.join(self.pasta, f"erro{len(self.processos)}.txt")
        ambiente = dict(os.environ, NORVA_VISOES_DE_TESTE=para_windows(self.registro))
        if com_variavel:
            ambiente["NORVA_HUB_URL"] = DA_VARIAVEL
        with open(erro, "w+b") as saida:
            processo = subprocess.Popen([caminho("NORVA_EMULADOR"), self.programa], env=ambiente,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=saida)
            self.processos.append(processo)
            self.assertTrue(esperar(lambda: (janela() or {}).get("visivel") == 1, 30),
                            "a janela principal não apareceu")
            antes = len(self.linhas())
            self.assertTrue(ponte("content", {"tipo": "comando", "nome": "obter_config"}))
            resposta = esperar(lambda: [linha for linha in self.linhas()[antes:]
                                        if linha.startswith("content resposta ")], 10)
            self.assertTrue(resposta, self.linhas()[-10:])
            self.assertEqual(self.sair(processo), 0)
        with open(erro, encoding="utf-8") as saida:
            texto = saida.read()
        return json.loads(resposta[0][len("content resposta "):])["hub_url"], texto

    def test_hub_url_da_politica_vence_a_variavel_e_o_config_json(self):
        with self.subTest("sem política: a variável, e sem ela o config.json"):
            self.assertEqual(self.hub_escolhido()[0], DA_VARIAVEL)
            self.assertEqual(self.hub_escolhido(com_variavel=False)[0], DO_ARQUIVO)
        casos = [
            ("HKLM", [(HKLM, "HubUrl", "REG_SZ", "https://hklm.norva.com.br/")],
             "https://hklm.norva.com.br", []),
            ("HKCU", [(HKCU, "HubUrl", "REG_SZ", "https://hkcu.norva.com.br")],
             "https://hkcu.norva.com.br", []),
            ("HKLM vence HKCU", [(HKLM, "HubUrl", "REG_SZ", "https://hklm.norva.com.br"),
                                 (HKCU, "HubUrl", "REG_SZ", "https://hkcu.norva.com.br")],
             "https://hklm.norva.com.br", []),
            ("recusado em HKLM: vale HKCU",
             [(HKLM, "HubUrl", "REG_SZ", "http://hklm.norva.com.br"),
              (HKCU, "HubUrl", "REG_SZ", "https://hkcu.norva.com.br")],
             "https://hkcu.norva.com.br",
             ['Norva: política HubUrl de HKLM\\Software\\Policies\\Norva ignorada: '
              '"http://hklm.norva.com.br" não é um endereço de hub aceito']),
            ("tipo errado: vale a variável", [(HKLM, "HubUrl", "REG_DWORD", "1")], DA_VARIAVEL,
             ["Norva: política HubUrl de HKLM\\Software\\Policies\\Norva ignorada: tipo "
              "REG_DWORD em vez de texto"]),
        ]
        for nome, valores, esperado, relatos in casos:
            with self.subTest(nome):
                self.limpar_politicas()
                for valor in valores:
                    self.politica(*valor)
                hub, erro = self.hub_escolhido()
                self.assertEqual(hub, esperado)
                for relato in relatos:
                    self.assertIn(relato + "\n", erro)
                if not relatos:
                    self.assertNotIn("Norva: política", erro)

    def test_o_diagnostico_diz_a_politica_que_escolheu_o_hub(self):
        self.politica(HKLM, "HubUrl", "REG_SZ", "https://hklm.norva.com.br")
        saida = os.path.join(self.pasta, "diagnostico.txt")
        ambiente = dict(os.environ, NORVA_HUB_URL=DA_VARIAVEL,
                        NORVA_VISOES_DE_TESTE=para_windows(self.registro))
        with open(saida, "wb") as arquivo:
            processo = subprocess.Popen([caminho("NORVA_EMULADOR"), self.programa, "--diagnostico"],
                                        env=ambiente, stdin=subprocess.DEVNULL, stdout=arquivo,
                                        stderr=subprocess.DEVNULL)
        self.processos.append(processo)
        # The start page's part, played through the double's bridge; the hub does not answer.
        self.esperar_linha("content navegar norva-app://norva.localhost/index.html")
        self.assertTrue(ponte("content", {"tipo": "comando", "nome": "obter_config"}))
        processo.wait(timeout=40)
        with open(saida, encoding="utf-8") as arquivo:
            texto = arquivo.read()
        self.assertIn("Hub: https://hklm.norva.com.br", texto)
        self.assertIn("Fonte do endereço do hub: política HubUrl de HKLM\\Software\\Policies\\Norva",
                      texto)

    def ambiente_pedido(self):
        """What the runtime double was asked for by a start with it as the loader."""
        erro = os.path.join(self.pasta, f"erro{len(self.processos)}.txt")
        # The shipped program, with the same config.json beside it: the test executable has
        # no WebView2 views.
        programa = os.path.join(self.pasta, "programa", "norva.exe")
        if not os.path.exists(programa):
            self.instalar("programa", "NORVA_EXE")
            shutil.copy(os.path.join(os.path.dirname(self.programa), "config.json"),
                        os.path.dirname(programa))
        shutil.copy(caminho("NORVA_CARREGADOR_FALSO"),
                    os.path.join(os.path.dirname(programa), "WebView2Loader.dll"))
        ambiente = {nome: valor for nome, valor in os.environ.items()
                    if nome != "NORVA_VISOES_DE_TESTE"}
        ambiente["NORVA_HUB_URL"] = DA_VARIAVEL
        with open(erro, "w+b") as saida:
            processo = subprocess.Popen([caminho("NORVA_EMULADOR"), programa], env=ambiente,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=saida)
            self.processos.append(processo)
            pedido = esperar(lambda: [linha for linha in open(erro, encoding="utf-8")
                                      if linha.startswith("ambiente ")], 30)
            self.assertTrue(pedido, "o ambiente do WebView2 não foi pedido")
            controle("sair")
            self.assertEqual(processo.wait(timeout=30), 0)
        return pedido[0].split()[-1], open(erro, encoding="utf-8").read()

    def test_sso_com_a_conta_do_windows_ligado_e_desligado_por_politica(self):
        casos = [
            ("sem política", [], "sso=1", False),
            ("0 em HKLM desliga", [(HKLM, "SSOComContaDoWindows", "REG_DWORD", "0")], "sso=0",
             False),
            ("0 em HKCU desliga", [(HKCU, "SSOComContaDoWindows", "REG_DWORD", "0")], "sso=0",
             False),
            ("1 em HKLM vence 0 em HKCU", [(HKLM, "SSOComContaDoWindows", "REG_DWORD", "1"),
                                           (HKCU, "SSOComContaDoWindows", "REG_DWORD", "0")],
             "sso=1", False),
            ("texto é ignorado e relatado", [(HKLM, "SSOComContaDoWindows", "REG_SZ", "0")],
             "sso=1", True),
        ]
        for nome, valores, esperado, relata in casos:
            with self.subTest(nome):
                self.limpar_politicas()
                for valor in valores:
                    self.politica(*valor)
                sso, erro = self.ambiente_pedido()
                self.assertEqual(sso, esperado)
                self.assertEqual("Norva: política SSOComContaDoWindows de " in erro, relata, erro)


if __name__ == "__main__":
    sys.exit(unittest.main())
