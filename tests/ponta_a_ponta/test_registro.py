# The norva: handler registration as the user's files see it: written only when it differs,
# a linked mimeapps.list stays linked with its comments, any program folder works, and a
# registration that fails says so on standard error.
import json
import os
import shutil
import time

from caso import PROGRAMA, CasoPontaAPonta, principal
from espera import esperar

ENTRADA = "br.com.norva.app.url-handler.desktop"
PADRAO = "x-scheme-handler/norva=" + ENTRADA
AVISO = "Não foi possível registrar o esquema norva"


class RegistroDoEsquema(CasoPontaAPonta):
    def entrada(self):
        return os.path.join(self.ambiente.dados, "applications", ENTRADA)

    def mimeapps(self):
        return os.path.join(self.ambiente.config, "mimeapps.list")

    def saida_do_programa(self):
        texto = b""
        for nome in sorted(os.listdir(self.artefatos)):
            if nome.startswith("programa"):
                with open(os.path.join(self.artefatos, nome), "rb") as entrada:
                    texto += entrada.read()
        return texto.decode("utf-8", "replace")

    def entregar_pelo_gio(self, codigo):
        desde = time.time()
        self.ambiente.executar(["gio", "open", "norva://sessao?codigo=" + codigo], timeout=30)
        post = self.hub.esperar_pedido("/app/sessao", "POST", desde=desde)
        self.assertEqual(json.loads(post["corpo"])["codigo"], codigo)

    def test_lista_ligada_fica_ligada_com_os_comentarios_e_nada_e_reescrito_depois(self):
        dotfiles = os.path.join(self.ambiente.casa, "dotfiles")
        os.makedirs(dotfiles)
        alvo = os.path.join(dotfiles, "mimeapps.list")
        with open(self.mimeapps(), encoding="utf-8") as entrada:
            do_ambiente = entrada.read()
        with open(alvo, "w", encoding="utf-8") as saida:
            saida.write("# Guardado no repositório de dotfiles\n" + do_ambiente.replace(
                "[Default Applications]\n", "[Default Applications]\n# navegadores de teste\n"))
        os.remove(self.mimeapps())
        os.symlink(alvo, self.mimeapps())

        self.iniciar_programa()
        self.hub.esperar_carga("/")
        self.assertTrue(os.path.islink(self.mimeapps()), "a lista virou um arquivo comum")
        self.assertEqual(os.readlink(self.mimeapps()), alvo)
        with open(alvo, encoding="utf-8") as entrada:
            linhas = entrada.read().splitlines()
        for esperada in ("# Guardado no repositório de dotfiles", "# navegadores de teste", PADRAO,
                         *[l for l in do_ambiente.splitlines() if l]):
            with self.subTest(linha=esperada):
                self.assertIn(esperada, linhas)
        self.entregar_pelo_gio("Ligada1")
        self.assertEqual(self.encerrar_programa(), 0)

        antes = {arquivo: os.stat(arquivo) for arquivo in (alvo, self.entrada())}
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        for arquivo, estado in antes.items():
            with self.subTest(arquivo=arquivo):
                depois = os.stat(arquivo)
                self.assertEqual((depois.st_ino, depois.st_mtime_ns), (estado.st_ino, estado.st_mtime_ns),
                                 "reescrito sem mudança")
        self.assertTrue(os.path.islink(self.mimeapps()))
        self.assertNotIn(AVISO, self.saida_do_programa())

    def test_programa_numa_pasta_com_percentual_recebe_os_enderecos(self):
        pasta = os.path.join(self.ambiente.raiz, "Norva 100% $HOME")
        os.makedirs(pasta)
        compilacao = os.path.dirname(os.path.realpath(PROGRAMA))
        for nome in ("norva", "norva-janela"):
            shutil.copy2(os.path.join(compilacao, nome), os.path.join(pasta, nome))
        self.iniciar_programa(programa=os.path.join(pasta, "norva"))
        self.hub.esperar_carga("/")
        self.entregar_pelo_gio("Percentual1")
        self.assertNotIn(AVISO, self.saida_do_programa())

    def test_registro_que_falha_e_relatado_sem_o_codigo(self):
        # A folder where the entry goes: it cannot be written.
        os.makedirs(os.path.join(self.entrada(), "ocupado"))
        self.iniciar_programa("norva://sessao?codigo=Relatado1")
        post = self.hub.esperar_pedido("/app/sessao", "POST")
        self.assertEqual(json.loads(post["corpo"])["codigo"], "Relatado1")
        saida = esperar(self.saida_do_programa, 10, "aviso do registro", aceitar=lambda t: AVISO in t)
        self.assertIn(self.entrada(), saida)
        self.assertNotIn("Relatado1", saida)
        with open(self.mimeapps(), encoding="utf-8") as entrada:
            self.assertNotIn(PADRAO, entrada.read(), "o padrão aponta para uma entrada que não existe")
        self.assertIsNone(self.programa.poll())


if __name__ == "__main__":
    principal()
