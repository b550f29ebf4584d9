#!/usr/bin/env python3
"""norva.exe's start under Wine, driven from outside as a person would see it.

Without a WebView2 runtime (Wine has none) the program reports the start-up failure in a
message box and ends by a fail-fast termination; without the loader beside it, the same with
the loader named; with a loader whose environment fails later, the same once the window is
gone; with a loader that finds a runtime still starting, its main window opens, closes to the
tray and the program quits on request.

Runs inside the desktop that scripts/testar-windows prepares (DISPLAY, WINEPREFIX, a running
wineserver). Paths come from CTest: NORVA_EXE, NORVA_SONDA, NORVA_CONTROLE,
NORVA_CARREGADOR_DO_SDK, NORVA_CARREGADOR_FALSO, NORVA_CARREGADOR_QUE_FALHA, NORVA_EMULADOR;
screenshots go to
NORVA_ARTEFATOS.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from norva_no_wine import caminho, cor, esperar

INICIO = "Erro ao iniciar o aplicativo Norva: "
SEM_RUNTIME = (INICIO + "o Microsoft Edge WebView2 Runtime não foi encontrado neste computador. "
               "Instale o Microsoft Edge WebView2 Runtime "
               "(https://go.microsoft.com/fwlink/p/?LinkId=2124703) e abra o Norva de novo.")
SEM_CARREGADOR = (INICIO + "o arquivo WebView2Loader.dll não está na pasta do programa; "
                  "instale o Norva de novo.")
# The fake loader's environment fails later with E_ACCESSDENIED.
RUNTIME_FALHOU = (INICIO + "o Microsoft Edge WebView2 Runtime está instalado, mas não iniciou "
                  "(código 0x80070005). Abra o Norva de novo; se o erro continuar, informe esse "
                  "código ao suporte.")
CLASSE_DA_JANELA = "br.com.norva.app-main"


def janela_x(titulo):
    """The X window id of a visible window titled exactly `titulo`, or None."""
    achadas = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{titulo}$"],
                             capture_output=True, text=True).stdout.split()
    return achadas[0] if achadas else None


class Inicio(unittest.TestCase):
    def setUp(self):
        self.emulador = caminho("NORVA_EMULADOR")
        self.artefatos = os.environ.get("NORVA_ARTEFATOS", tempfile.gettempdir())
        os.makedirs(self.artefatos, exist_ok=True)
        self.pasta = tempfile.mkdtemp(prefix="norva-inicio-")
        self.addCleanup(shutil.rmtree, self.pasta, True)

    def sonda(self, *argumentos):
        feito = subprocess.run([self.emulador, caminho("NORVA_SONDA"), *argumentos],
                               capture_output=True, timeout=60)
        return feito.returncode, feito.stdout.decode("utf-8").strip()

    def instalar(self, nome, carregador):
        """norva.exe in a folder of its own, with `carregador` beside it as the loader."""
        pasta = os.path.join(self.pasta, nome)
        os.makedirs(pasta)
        shutil.copy(caminho("NORVA_EXE"), os.path.join(pasta, "norva.exe"))
        if carregador:
            shutil.copy(caminho(carregador), os.path.join(pasta, "WebView2Loader.dll"))
        return os.path.join(pasta, "norva.exe")

    def iniciar(self, programa):
        # Files, not pipes: a Wine process started on the way must not hold the test open.
        self.erro = open(os.path.join(self.pasta, "erro.txt"), "w+b")
        self.addCleanup(self.erro.close)
        env = dict(os.environ, NORVA_HUB_URL="http://127.0.0.1:8796")
        processo = subprocess.Popen([self.emulador, programa], env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=self.erro)
        self.addCleanup(lambda: processo.poll() is None and processo.kill())
        return processo

    def fotografar(self, nome):
        foto = os.path.join(self.artefatos, f"{nome}.png")
        subprocess.run(["import", "-window", "root", foto], check=False, timeout=30)
        return foto

    def test_falha_ao_iniciar_numa_caixa_e_termina_sem_codigo_proprio(self):
        casos = [
            ("sem_runtime", "NORVA_CARREGADOR_DO_SDK", SEM_RUNTIME),
            ("sem_carregador", None, SEM_CARREGADOR),
            ("criacao_do_ambiente_falha", "NORVA_CARREGADOR_QUE_FALHA", RUNTIME_FALHOU),
        ]
        for nome, carregador, texto in casos:
            with self.subTest(nome):
                processo = self.iniciar(self.instalar(nome, carregador))
                self.assertEqual(self.sonda("caixa", "Norva", "30"), (0, texto))
                # Nothing of the main window is left behind the box, which is then the one
                # window of that title.
                self.assertEqual(self.sonda("janela", CLASSE_DA_JANELA, "0"), (1, ""))
                janela = esperar(lambda: janela_x("Norva"), 30)
                self.assertIsNotNone(janela, "a caixa de mensagem não apareceu")
                self.fotografar(f"inicio_{nome}")
                self.assertIsNone(processo.poll(), "o programa não esperou a caixa ser fechada")
                subprocess.run(["xdotool", "windowactivate", "--sync", janela], check=True)
                subprocess.run(["xdotool", "key", "Return"], check=True)
                codigo = processo.wait(timeout=30)
                self.assertNotEqual(codigo, 0)
                self.erro.seek(0)
                erro = self.erro.read().decode("utf-8")
                self.assertIn(texto + "\n", erro)
                # The box waited for the runtime's handler to return.
                self.assertNotIn("reentrada", erro)

    def test_recurso_de_versao_como_o_windows_o_le(self):
        programa = "Z:" + caminho("NORVA_EXE").replace("/", "\\")
        codigo, texto = self.sonda("versao", programa)
        self.assertEqual(codigo, 0)
        self.assertEqual(texto.splitlines(), [
            "Fixa=0.1.0.0",
            "CompanyName=Norva Tecnologia Ltda.",
            "FileDescription=Norva",
            "FileVersion=0.1.0",
            "LegalCopyright=© 2026 Norva Tecnologia Ltda.",
            "ProductName=Norva",
            "ProductVersion=0.1.0",
        ])

    def test_com_runtime_abre_a_janela_principal_e_sai_com_zero(self):
        processo = self.iniciar(self.instalar("com_runtime", "NORVA_CARREGADOR_FALSO"))
        self.assertEqual(self.sonda("janela", CLASSE_DA_JANELA, "30"), (0, "Norva"))
        janela = esperar(lambda: janela_x("Norva"), 30)
        self.assertIsNotNone(janela)
        foto = self.fotografar("inicio_com_runtime")
        # Until the views paint, the window shows the pages' colours where they will be: the
        # bar's over 40 logical pixels (60 at 150 %), the start page's paper under them. The
        # window is 1920 × 1200 physical pixels, centred on the 2560 × 1600 screen.
        for nome, (x, y), esperada in [
            ("barra", (320 + 900, 200 + 30), "srgb(36,33,43)"),
            ("fim da barra", (320 + 900, 200 + 59), "srgb(36,33,43)"),
            ("página", (320 + 900, 200 + 60), "srgb(239,241,243)"),
            ("canto", (320 + 1919, 200 + 1199), "srgb(239,241,243)"),
        ]:
            with self.subTest(nome):
                self.assertEqual(cor(foto, x, y), esperada)
        # The environment was asked for with the user's data folder and the SDK's version.
        local = subprocess.run([self.emulador, "cmd", "/c", "echo", "%LOCALAPPDATA%"],
                               capture_output=True, timeout=60).stdout.decode().strip()
        self.erro.seek(0)
        erro = self.erro.read().decode("utf-8")
        # The loader took the call: the program's thread was a single-threaded apartment; and
        # single sign-on with the Windows account is on where no policy turns it off.
        self.assertIn(f"ambiente dados={local}\\br.com.norva.app\\EBWebView "
                      "versao=138.0.3351.48 sso=1\n", erro)
        self.assertNotIn("Erro", erro)
        # Closing hides it to the tray; the quit request ends it.
        subprocess.run(["wmctrl", "-i", "-c", janela], check=True)
        self.assertTrue(esperar(lambda: janela_x("Norva") is None, 30))
        self.assertIsNone(processo.poll())
        subprocess.run([self.emulador, caminho("NORVA_CONTROLE"), "sair"], check=True, timeout=60)
        self.assertEqual(processo.wait(timeout=30), 0)


if __name__ == "__main__":
    sys.exit(unittest.main())
