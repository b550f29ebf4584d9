# `norva --diagnostico` for real: the shell starts as usual against the local hub, the report
# goes to standard output and to a new file in the temporary folder, and the exit status says
# whether every check passed. Its run time is written to the artefacts.
import json
import os
import re
import subprocess
import time

from caso import PROGRAMA, CasoPontaAPonta, principal
from espera import esperar

CODIGO = "DiagSegredo1"


class Diagnostico(CasoPontaAPonta):
    def setUp(self):
        super().setUp()
        self.temporaria = os.path.join(self.ambiente.raiz, "tmp")
        os.makedirs(self.temporaria)

    def diagnosticar(self, *argumentos, hub_url=None, temporaria=None, prazo=40):
        env = self.ambiente_do_programa(hub_url)
        env["TMPDIR"] = temporaria or self.temporaria
        inicio = time.monotonic()
        resultado = subprocess.run([PROGRAMA, "--diagnostico", *argumentos], env=env,
                                   cwd=self.ambiente.casa, capture_output=True, timeout=prazo)
        duracao = time.monotonic() - inicio
        texto = resultado.stdout.decode("utf-8")
        nome = self.id().rsplit(".", 1)[-1]
        with open(os.path.join(self.artefatos, "diagnostico.txt"), "w", encoding="utf-8") as saida:
            saida.write(texto)
        with open(os.path.join(self.artefatos, "diagnostico-erro.log"), "wb") as saida:
            saida.write(resultado.stderr)
        with open(os.path.join(self.artefatos, "duracao.json"), "w", encoding="utf-8") as saida:
            json.dump({"teste": nome, "segundos": round(duracao, 3)}, saida)
        return resultado.returncode, texto, duracao

    def linha(self, texto, comeco):
        linhas = [l.strip() for l in texto.splitlines() if l.strip().startswith(comeco)]
        self.assertEqual(len(linhas), 1, "linha que começa com %r em:\n%s" % (comeco, texto))
        return linhas[0]

    def item(self, texto, nome):
        """The status and the rest of the report line of a step or check."""
        for l in texto.splitlines():
            m = re.match(r"^  (ok|FALHOU)\s+(?:(?:\d+|-) ?(?:ms)?\s+)?(.*)$", l)
            if m and m.group(2).startswith(nome):
                return m.group(1), m.group(2)
        self.fail("item %r ausente do relatório:\n%s" % (nome, texto))

    def arquivo_do_relatorio(self, texto):
        return self.linha(texto, "Arquivo do relatório:").split(": ", 1)[1]

    def test_com_o_hub_no_ar_tudo_passa_e_nada_de_secreto_aparece(self):
        codigo, texto, duracao = self.diagnosticar("norva://sessao?codigo=" + CODIGO)
        self.assertEqual(codigo, 0, texto)
        self.assertIn("Resultado: todas as verificações passaram", texto)
        self.assertEqual(self.linha(texto, "Programa:").split(" (")[0], "Programa: Norva 0.1.0")
        self.assertIn("WebKitGTK 2.", self.linha(texto, "Motor:"))
        self.assertEqual(self.linha(texto, "Fonte do endereço do hub:"), "Fonte do endereço do hub: NORVA_HUB_URL")
        self.assertEqual(self.linha(texto, "Hub:"), "Hub: " + self.hub.url)
        self.assertEqual(self.linha(texto, "Pasta de dados:"),
                         "Pasta de dados: " + os.path.join(self.ambiente.dados, "br.com.norva.app"))
        for etapa in ("contexto web criado", "visão content criada", "visão titlebar criada",
                      "janela principal mostrada", "ícone da bandeja criado", "esquema norva registrado"):
            with self.subTest(etapa=etapa):
                self.assertEqual(self.item(texto, etapa)[0], "ok")
        self.assertEqual(self.item(texto, "página inicial carregada")[1],
                         "página inicial carregada: norva-app://norva.localhost/index.html")
        self.assertEqual(self.item(texto, "página da barra carregada")[1],
                         "página da barra carregada: norva-app://norva.localhost/titlebar.html")
        # The start page has its configuration from the shell's script: abrir_hub is its first call.
        self.assertIn("abrir_hub chegou da página inicial e foi respondido",
                      self.item(texto, "ponte")[1])
        self.assertIn("(%s)" % self.hub.url, self.item(texto, "hub responde")[1])
        self.assertIn('Exec="%s" %%u' % os.path.realpath(PROGRAMA),
                      self.item(texto, "esquema norva: entrada")[1])
        self.assertIn("o GIO escolhe br.com.norva.app.url-handler.desktop",
                      self.item(texto, "esquema norva: padrão")[1])
        self.assertRegex(self.item(texto, "monitor")[1], r"^monitor: \d+ dpi \(escala \d\)")
        self.assertIn("sistema   mailto:suporte@norva.com.br", texto)
        self.assertIn("carregar  %s/" % self.hub.url, texto)
        # Each step's time is after the one before, as they happen.
        tempos = [int(t) for t in re.findall(r"^  ok\s+(\d+) ms", texto, re.M)]
        self.assertGreaterEqual(len(tempos), 8)

        # The sign-in went on as usual, and neither its code, a bridge token, a cookie nor the
        # hub's page shows in the report.
        self.hub.esperar_pedido("/app/sessao", "POST")
        self.assertNotIn(CODIGO, texto)
        self.assertNotIn("codigo", texto)
        self.assertIsNone(re.search(r"[0-9a-f]{32}", texto), "um token no relatório")
        self.assertNotIn("Cookie", texto)
        self.assertNotIn("<", texto)

        arquivo = self.arquivo_do_relatorio(texto)
        self.assertEqual(os.path.dirname(arquivo), self.temporaria)
        with open(arquivo, encoding="utf-8") as entrada:
            self.assertEqual(entrada.read(), texto)
        self.assertEqual(os.stat(arquivo).st_mode & 0o777, 0o600)
        self.assertLess(duracao, 20)
        print("\nduração do diagnóstico: %.2f s" % duracao)

    def test_hub_fora_do_ar_falha_nomeando_a_verificacao(self):
        codigo, texto, _ = self.diagnosticar(hub_url="http://127.0.0.1:9")
        self.assertEqual(codigo, 1, texto)
        estado, linha = self.item(texto, "hub responde")
        self.assertEqual(estado, "FALHOU")
        self.assertIn("não alcançou http://127.0.0.1:9/v1/saude", linha)
        self.assertEqual(self.item(texto, "ponte")[0], "ok", "a página inicial respondeu pela ponte")
        self.assertRegex(self.linha(texto, "Resultado:"), r"^Resultado: 1 verificação falhou: hub responde$")
        with open(self.arquivo_do_relatorio(texto), encoding="utf-8") as entrada:
            self.assertEqual(entrada.read(), texto)

    def test_arquivo_que_nao_pode_ser_gravado_ainda_mostra_o_relatorio(self):
        ausente = os.path.join(self.temporaria, "nao", "existe")
        codigo, texto, _ = self.diagnosticar(temporaria=ausente)
        self.assertEqual(codigo, 1, texto)
        self.assertIn("Resultado: todas as verificações passaram", texto)
        self.assertIn("Não foi possível gravar o relatório em %s/norva-diagnostico-" % ausente, texto)
        self.assertFalse(os.path.exists(ausente))

    def test_encerrado_antes_do_fim_diz_que_nao_terminou(self):
        # The hub holds its health answer back: the start page is still waiting when the
        # desktop's Quit comes.
        self.hub.atrasar_saude(8000)
        env = self.ambiente_do_programa()
        env["TMPDIR"] = self.temporaria
        processo = self.ambiente.registrar_processo(subprocess.Popen(
            [PROGRAMA, "--diagnostico"], env=env, cwd=self.ambiente.casa, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL))
        esperar(lambda: self.hub.pedidos("/v1/saude"), 20, "a sonda da página inicial")
        self.ambiente.executar(["gdbus", "call", "--session", "--dest", "br.com.norva.app",
                                "--object-path", "/br/com/norva/app", "--method",
                                "org.gtk.Actions.Activate", "quit", "[]", "{}"])
        texto = processo.communicate(timeout=20)[0].decode("utf-8")
        self.assertEqual(processo.returncode, 1, texto)
        self.assertEqual(self.item(texto, "fim do diagnóstico"),
                         ("FALHOU", "fim do diagnóstico: o Norva foi encerrado antes do fim"))
        self.assertEqual(self.item(texto, "página inicial carregada")[0], "ok")

    def test_com_o_norva_aberto_nao_e_entregue_e_diz_por_que(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        desde = time.time()
        codigo, texto, _ = self.diagnosticar()
        self.assertEqual(codigo, 1, texto)
        estado, linha = self.item(texto, "instância única")
        self.assertEqual(estado, "FALHOU")
        self.assertIn("outro Norva já está aberto", linha)
        self.assertTrue(os.path.exists(self.arquivo_do_relatorio(texto)))
        # The running instance did not take it as a second start, and runs on.
        time.sleep(0.5)
        self.assertEqual(self.hub.cargas(desde=desde), [])
        self.assertIsNone(self.programa.poll())
        self.assertEqual(self.encerrar_programa(), 0)


if __name__ == "__main__":
    principal()
