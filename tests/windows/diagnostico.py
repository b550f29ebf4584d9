#!/usr/bin/env python3
"""`norva.exe --diagnostico` under Wine, over the views' test double (the test executable), and
over WebView2's in the shipped program.

The test plays the start page through the double's bridge (what the page does when the hub
answers, or when it does not), and reads the report from the redirected standard output and
from the file in the temporary folder that it names. A start page that never calls is stopped
at the bound; another instance running is not handed the self-check.
"""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

from norva_no_wine import CasoNoWine, caminho, para_windows, ponte, wine

INICIAL = "content navegar norva-app://norva.localhost/index.html"


def ler_ambiente_do_usuario(nome):
    feito = wine("reg", "query", r"HKCU\Environment", "/v", nome)
    for linha in feito.stdout.decode("utf-8", "replace").splitlines():
        partes = linha.strip().split("    ")
        if len(partes) == 3 and partes[0] == nome:
            return partes[1], partes[2]
    return None


class Diagnostico(CasoNoWine):
    def usar_pasta_temporaria(self, pasta):
        """Wine takes TEMP and TMP from the user's environment key, not from the Unix side."""
        for nome in ("TEMP", "TMP"):
            antes = ler_ambiente_do_usuario(nome)
            if antes:
                self.addCleanup(wine, "reg", "add", r"HKCU\Environment", "/v", nome, "/t", antes[0],
                                "/d", antes[1], "/f")
            else:
                self.addCleanup(wine, "reg", "delete", r"HKCU\Environment", "/v", nome, "/f")
            wine("reg", "add", r"HKCU\Environment", "/v", nome, "/t", "REG_SZ", "/d",
                 para_windows(pasta), "/f")

    def diagnosticar(self, temporaria=None, visoes_de_teste=True):
        """Starts the self-check; stdout goes to a file, as a console would show it."""
        self.temporaria = temporaria or os.path.join(self.pasta, "tmp")
        if temporaria is None:
            os.makedirs(self.temporaria)
        self.usar_pasta_temporaria(self.temporaria)
        self.saida = os.path.join(self.pasta, "saida.txt")
        env = dict(os.environ, NORVA_HUB_URL="http://127.0.0.1:8796")
        if visoes_de_teste:
            env["NORVA_VISOES_DE_TESTE"] = para_windows(self.registro)
        with open(self.saida, "wb") as saida:
            processo = subprocess.Popen([caminho("NORVA_EMULADOR"), self.programa, "--diagnostico"],
                                        env=env, stdin=subprocess.DEVNULL, stdout=saida,
                                        stderr=subprocess.DEVNULL)
        self.processos.append(processo)
        self.inicio = time.monotonic()
        return processo

    def terminar(self, processo, prazo=40):
        codigo = processo.wait(timeout=prazo)
        with open(self.saida, encoding="utf-8") as entrada:
            texto = entrada.read()
        artefatos = os.environ.get("NORVA_ARTEFATOS")
        if artefatos:
            os.makedirs(artefatos, exist_ok=True)
            with open(os.path.join(artefatos, "diagnostico-%s.txt" % self._testMethodName), "w",
                      encoding="utf-8") as copia:
                copia.write(texto)
        return codigo, texto

    def item(self, texto, nome):
        for linha in texto.splitlines():
            m = re.match(r"^  (ok|FALHOU)\s+(?:(?:\d+|-) ?(?:ms)?\s+)?(.*)$", linha)
            if m and m.group(2).startswith(nome):
                return m.group(1), m.group(2)
        self.fail("item %r ausente do relatório:\n%s" % (nome, texto))

    def arquivo(self, texto):
        linha = [l for l in texto.splitlines() if l.startswith("Arquivo do relatório: ")][0]
        windows = linha.split(": ", 1)[1]
        prefixo = para_windows(self.temporaria) + "\\"
        self.assertTrue(windows.startswith(prefixo), windows)
        return os.path.join(self.temporaria, windows[len(prefixo):])

    def test_pagina_inicial_que_alcanca_o_hub_passa_tudo(self):
        processo = self.diagnosticar()
        self.esperar_linha(INICIAL)
        self.assertTrue(ponte("content", {"tipo": "comando", "nome": "obter_config"}))
        self.assertTrue(ponte("content", {"tipo": "comando", "nome": "abrir_hub"}))
        codigo, texto = self.terminar(processo)
        self.assertEqual(codigo, 0, texto)
        self.assertIn("Resultado: todas as verificações passaram", texto)
        self.assertIn("Programa: Norva 0.1.0 (", texto)
        self.assertRegex(texto, r"Sistema: Windows \d+\.\d+\.\d+ \(Wine ")
        self.assertIn("Motor: nenhum: as visões de teste", texto)
        self.assertRegex(texto, r"Pasta de dados: C:\\users\\[^\\]+\\AppData\\Local\\br\.com\.norva\.app\\EBWebView")
        self.assertIn("Fonte do endereço do hub: NORVA_HUB_URL", texto)
        for etapa in ("ambiente e visões pedidos", "visão titlebar criada", "visão content criada",
                      "janela principal mostrada", "ícone da bandeja criado", "esquema norva registrado"):
            with self.subTest(etapa=etapa):
                self.assertEqual(self.item(texto, etapa)[0], "ok")
        self.assertEqual(self.item(texto, "página inicial carregada")[1],
                         "página inicial carregada: norva-app://norva.localhost/index.html")
        self.assertEqual(self.item(texto, "página da barra carregada")[1],
                         "página da barra carregada: norva-app://norva.localhost/titlebar.html")
        self.assertIn("a página seguiu com abrir_hub", self.item(texto, "ponte")[1])
        self.assertIn("(http://127.0.0.1:8796)", self.item(texto, "hub responde")[1])
        registro = self.item(texto, "esquema norva: registro")
        self.assertEqual(registro[0], "ok", registro)
        self.assertIn('"%s" "%%1"' % para_windows(self.programa), registro[1])
        self.assertIn("monitor: 144 dpi (escala 150 %)", self.item(texto, "monitor")[1])
        self.assertIn("descartar file:///etc/passwd", texto)
        self.assertIsNone(re.search(r"[0-9a-f]{32}", texto), "o token da ponte no relatório")
        with open(self.arquivo(texto), encoding="utf-8") as entrada:
            self.assertEqual(entrada.read(), texto)

    def test_pagina_inicial_sem_hub_falha_nomeando_a_etapa(self):
        processo = self.diagnosticar()
        self.esperar_linha(INICIAL)
        self.assertTrue(ponte("content", {"tipo": "comando", "nome": "obter_config"}))
        # What the start page does when its probe gets no answer: it labels itself offline.
        self.assertTrue(ponte("content", {"tipo": "comando", "nome": "atualizar_contexto",
                                          "argumentos": {"texto": "Norva · Sem conexão"}}))
        codigo, texto = self.terminar(processo)
        self.assertEqual(codigo, 1, texto)
        self.assertEqual(self.item(texto, "hub responde"),
                         ("FALHOU", "hub responde: a página inicial não alcançou "
                                    "http://127.0.0.1:8796/v1/saude"))
        self.assertEqual(self.item(texto, "ponte")[0], "ok")
        self.assertIn("Resultado: 1 verificação falhou: hub responde", texto)
        self.assertTrue(os.path.exists(self.arquivo(texto)))

    def test_verificacao_que_nao_chega_e_parada_no_prazo(self):
        processo = self.diagnosticar()
        codigo, texto = self.terminar(processo)
        duracao = time.monotonic() - self.inicio
        self.assertEqual(codigo, 1, texto)
        self.assertEqual(self.item(texto, "ponte")[0], "FALHOU")
        self.assertIn("nenhuma chamada da página inicial: não aconteceu em 150", texto)
        self.assertIn("Resultado: 2 verificações falharam: ponte (ida e volta da página inicial); "
                      "hub responde", texto)
        self.assertGreaterEqual(duracao, 15)

    def test_arquivo_que_nao_pode_ser_gravado_ainda_mostra_o_relatorio(self):
        processo = self.diagnosticar(temporaria=os.path.join(self.pasta, "nao", "existe"))
        self.esperar_linha(INICIAL)
        self.assertTrue(ponte("content", {"tipo": "comando", "nome": "obter_config"}))
        self.assertTrue(ponte("content", {"tipo": "comando", "nome": "abrir_hub"}))
        codigo, texto = self.terminar(processo)
        self.assertEqual(codigo, 1, texto)
        self.assertIn("Resultado: todas as verificações passaram", texto)
        self.assertIn("Não foi possível gravar o relatório em %s" % para_windows(self.temporaria),
                      texto)

    def test_falha_do_webview2_e_relatada_sem_caixa(self):
        casos = [
            # No runtime: the SDK's own loader finds none under Wine.
            ("sem_runtime", "NORVA_CARREGADOR_DO_SDK", "Erro ao iniciar o aplicativo Norva",
             "o Microsoft Edge WebView2 Runtime não foi encontrado"),
            # A runtime whose environment fails after the views were asked for.
            ("ambiente_que_falha", "NORVA_CARREGADOR_QUE_FALHA", "visões", ""),
        ]
        # The shipped program: the test executable has no WebView2 views.
        self.programa = self.instalar("programa", "NORVA_EXE")
        for nome, carregador, etapa, detalhe in casos:
            with self.subTest(nome):
                shutil.copy(caminho(carregador),
                            os.path.join(os.path.dirname(self.programa), "WebView2Loader.dll"))
                codigo, texto = self.terminar(self.diagnosticar(visoes_de_teste=False), prazo=30)
                self.assertEqual(codigo, 1, texto)
                estado, linha = self.item(texto, etapa)
                self.assertEqual(estado, "FALHOU")
                self.assertIn(detalhe, linha)
                self.assertIn("Resultado: ", texto)
                self.assertIn(etapa, [l for l in texto.splitlines() if l.startswith("Resultado:")][0])
                self.assertTrue(os.path.exists(self.arquivo(texto)))
                shutil.rmtree(self.temporaria)

    def test_com_o_norva_aberto_nao_e_entregue_e_diz_por_que(self):
        primeira = self.iniciar_e_esperar()
        self.esperar_linha(INICIAL)
        antes = len(self.linhas())
        codigo, texto = self.terminar(self.diagnosticar())
        self.assertEqual(codigo, 1, texto)
        estado, linha = self.item(texto, "instância única")
        self.assertEqual(estado, "FALHOU")
        self.assertIn("outro Norva já está aberto", linha)
        self.assertTrue(os.path.exists(self.arquivo(texto)))
        self.assertIsNone(primeira.poll())
        self.assertEqual(self.linhas()[antes:], [], "a instância aberta recebeu o diagnóstico")
        self.assertEqual(self.sair(primeira), 0)


if __name__ == "__main__":
    sys.exit(unittest.main())
