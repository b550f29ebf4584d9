# Desktop notifications as the tests see them: a stand-in server on the test's session bus.
import json
import os
import subprocess

from caso import CasoPontaAPonta
from espera import esperar

SERVICO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "servico_de_avisos.py")
PYTHON_DEBIAN = "/usr/bin/python3"


class CasoComAvisos(CasoPontaAPonta):
    """Starts the notification server before the program, so the program finds it."""

    def setUp(self):
        super().setUp()
        self.arquivo_de_avisos = os.path.join(self.ambiente.raiz, "avisos.jsonl")
        saida = open(os.path.join(self.artefatos, "avisos.log"), "ab")
        self.ambiente.registrar_processo(subprocess.Popen(
            [PYTHON_DEBIAN, SERVICO, self.arquivo_de_avisos], env=self.ambiente.env, stdout=saida,
            stderr=saida))
        saida.close()
        esperar(lambda: os.path.exists(self.arquivo_de_avisos), 15, "servidor de avisos no barramento")

    def avisos(self):
        with open(self.arquivo_de_avisos, encoding="utf-8") as entrada:
            return [json.loads(linha) for linha in entrada if linha.strip()]

    def esperar_aviso(self, titulo, corpo=None, depois_de=0, prazo=20):
        """The first notification with this title (and body) after the first `depois_de` ones."""
        def procurar():
            return [a for a in self.avisos()[depois_de:]
                    if a["titulo"] == titulo and (corpo is None or a["corpo"] == corpo)]
        return esperar(procurar, prazo, "aviso %r %r" % (titulo, corpo))[0]

    def acionar_aviso(self, aviso, chave):
        """Plays the user's click on a notification's button (or "default" for its body)."""
        self.ambiente.executar(["gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications",
                                "--object-path", "/org/freedesktop/Notifications", "--method",
                                "br.com.norva.Teste.Acionar", str(aviso["id"]), chave], verificar=True)

    def chave_do_botao(self, aviso, rotulo):
        chaves = [chave for chave, texto in aviso["acoes"].items() if texto == rotulo]
        self.assertEqual(len(chaves), 1, "botão %r no aviso %r" % (rotulo, aviso))
        return chaves[0]
