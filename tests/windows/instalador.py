#!/usr/bin/env python3
"""The installer under Wine, as Windows and a person see it.

A silent install puts every file, the Start-menu shortcut and the uninstall entry in place, and
the installed program starts (and stops at the missing-runtime error, Wine having no runtime);
installing again over it works and keeps the user's data; the silent uninstall that the entry
names leaves nothing behind, the program's scheme registration included, and keeps the user's
data, which the uninstaller's box removes too. A running Norva stops both. The shortcut carries
the identifier as its AppUserModelID. The first page says when the WebView2 runtime is missing.

Runs inside the desktop that scripts/testar-windows prepares (DISPLAY, WINEPREFIX, a running
wineserver). Paths come from CTest: NORVA_INSTALADOR, NORVA_SONDA, NORVA_SONDA_INSTALADOR,
NORVA_ATALHO_FALSO, NORVA_ICONE, NORVA_EMULADOR; screenshots go to NORVA_ARTEFATOS.
"""
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from norva_no_wine import (apagar_estado, caminho, caminho_do_estado, controle, esperar, janela,
                           para_windows)

IDENTIFICADOR = "br.com.norva.app"
VERSAO = "0.1.0"
EMPRESA = "Norva Tecnologia Ltda."
DESCRICAO = "Aplicativo desktop da Norva (casca fina em volta do Norva Hub)"
CHAVE_DE_DESINSTALACAO = rf"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\{IDENTIFICADOR}"
CHAVE_DO_ESQUEMA = r"HKCU\Software\Classes\norva"
CHAVE_DE_DESINSTALACAO_DA_MAQUINA = CHAVE_DE_DESINSTALACAO.replace("HKCU", "HKLM", 1)
CHAVE_DO_ESQUEMA_DA_MAQUINA = r"HKLM\Software\Classes\norva"
CLIENTE_DO_RUNTIME = r"Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
RUNTIME_POR_MAQUINA = rf"HKLM\SOFTWARE\WOW6432Node\{CLIENTE_DO_RUNTIME}"
RUNTIME_POR_USUARIO = rf"HKCU\Software\{CLIENTE_DO_RUNTIME}"
LINK_DO_SHELL = r"HKLM\Software\Classes\CLSID\{00021401-0000-0000-C000-000000000046}\InprocServer32"
SEM_RUNTIME = ("Erro ao iniciar o aplicativo Norva: o Microsoft Edge WebView2 Runtime não foi "
               "encontrado neste computador.")
AVISO_DO_RUNTIME = ("O Norva precisa do Microsoft Edge WebView2 Runtime, que não foi encontrado "
                    "neste computador.")
TITULO_DO_INSTALADOR = "Instalação do Norva"
TITULO_DO_DESINSTALADOR = "Desinstalação do Norva"
# The documented exit codes.
CODIGO_FALHOU = 2
CODIGO_NORVA_ABERTO = 3
ARQUIVOS_INSTALADOS = {
    "norva.exe", "WebView2Loader.dll", "desinstalar.exe", r"licencas\LICENCA.txt",
    r"licencas\OFL-archivo.txt", r"licencas\OFL-ibm-plex-mono.txt",
    r"licencas\WebView2-LICENSE.txt", r"licencas\WebView2-NOTICE.txt",
}


def janela_x(titulo, fim="$"):
    """A visible window titled `titulo` (followed by anything when fim is empty)."""
    achadas = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{titulo}{fim}"],
                             capture_output=True, text=True).stdout.split()
    return achadas[0] if achadas else None


def encerrar_janelas(padrao):
    """Ends the processes of the windows whose title matches: an uninstaller runs as a copy
    of itself that the test did not start, and a failed test must not leave one for the next."""
    achadas = subprocess.run(["xdotool", "search", "--name", padrao],
                             capture_output=True, text=True).stdout.split()
    for janela in achadas:
        pid = subprocess.run(["xdotool", "getwindowpid", janela], capture_output=True,
                             text=True).stdout.strip()
        if pid.isdigit():
            try:
                os.kill(int(pid), signal.SIGKILL)
            except ProcessLookupError:
                pass


def teclar(janela, *teclas):
    subprocess.run(["xdotool", "windowactivate", "--sync", janela], check=True)
    for tecla in teclas:
        subprocess.run(["xdotool", "key", tecla], check=True)
        time.sleep(0.3)


def imagens_do_icone(dados):
    """The images of an .ico file, each cut at its PNG end."""
    _, _, quantas = struct.unpack_from("<HHH", dados, 0)
    imagens = []
    for i in range(quantas):
        tamanho, inicio = struct.unpack_from("<II", dados, 6 + 16 * i + 8)
        imagens.append(ate_o_fim_do_png(dados[inicio:inicio + tamanho]))
    return sorted(imagens)


def ate_o_fim_do_png(imagem):
    fim = imagem.find(b"IEND")
    return imagem[:fim + 8] if fim >= 0 else imagem


def recurso(exe, *seletores):
    return subprocess.run(["wrestool", "-x", "--raw", *seletores, exe], check=True,
                          capture_output=True).stdout


def imagens_do_programa(exe):
    """The images of the program file's icon group, as the shell shows them."""
    grupo = recurso(exe, "--type=14")
    _, _, quantas = struct.unpack_from("<HHH", grupo, 0)
    imagens = []
    for i in range(quantas):
        (numero,) = struct.unpack_from("<H", grupo, 6 + 14 * i + 12)
        imagens.append(ate_o_fim_do_png(recurso(exe, "--type=3", f"--name={numero}")))
    return sorted(imagens)


class Instalador(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.emulador = caminho("NORVA_EMULADOR")
        cls.instalador = caminho("NORVA_INSTALADOR")
        cls.artefatos = os.environ.get("NORVA_ARTEFATOS", tempfile.gettempdir())
        os.makedirs(cls.artefatos, exist_ok=True)
        saida = cls.rodar_no_windows(caminho("NORVA_SONDA_INSTALADOR"), "pastas")
        cls.pastas = dict(linha.split("=", 1) for linha in saida.splitlines())
        cls.destino = cls.pastas["LocalAppData"] + r"\Programs\Norva"
        cls.atalho = cls.pastas["Programs"] + r"\Norva.lnk"
        cls.destino_da_maquina = cls.pastas["ProgramFiles"] + r"\Norva"
        cls.atalho_da_maquina = cls.pastas["CommonPrograms"] + r"\Norva.lnk"
        temporaria = cls.rodar_no_windows("cmd", "/c", "echo", "%TEMP%").strip()
        cls.registro_da_execucao = temporaria + r"\norva-instalacao.log"
        cls.dados = [cls.pastas["RoamingAppData"] + "\\" + IDENTIFICADOR,
                     cls.pastas["LocalAppData"] + "\\" + IDENTIFICADOR]

    @classmethod
    def rodar_no_windows(cls, *argumentos, codigo=0):
        feito = subprocess.run([cls.emulador, *argumentos], stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=120)
        if codigo is not None and feito.returncode != codigo:
            raise AssertionError(f"{argumentos}: código {feito.returncode}")
        return feito.stdout.decode("utf-8")

    @staticmethod
    def no_linux(caminho_do_windows):
        """The Linux path of a C:\\ path in the test's prefix."""
        unidade, resto = caminho_do_windows.split(":\\", 1)
        assert unidade.upper() == "C"
        return os.path.join(os.environ["WINEPREFIX"], "drive_c", *resto.split("\\"))

    def setUp(self):
        self.limpar()
        self.addCleanup(self.limpar)

    def limpar(self):
        for padrao in (f"^{TITULO_DO_INSTALADOR}", f"^{TITULO_DO_DESINSTALADOR}", "^Norva$"):
            encerrar_janelas(padrao)
        for chave in (CHAVE_DE_DESINSTALACAO, CHAVE_DO_ESQUEMA, RUNTIME_POR_MAQUINA,
                      RUNTIME_POR_USUARIO, CHAVE_DE_DESINSTALACAO_DA_MAQUINA,
                      CHAVE_DO_ESQUEMA_DA_MAQUINA):
            self.rodar_no_windows("reg", "delete", chave, "/f", codigo=None)
        for pasta in [self.destino, self.destino_da_maquina, *self.dados]:
            shutil.rmtree(self.no_linux(pasta), ignore_errors=True)
        for arquivo in (self.atalho, self.atalho_da_maquina, self.registro_da_execucao):
            if os.path.exists(self.no_linux(arquivo)):
                os.remove(self.no_linux(arquivo))

    def registro(self, chave):
        """The values of a key as the registry holds them, or None when it does not exist."""
        feito = subprocess.run([self.emulador, "reg", "query", chave], stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=60)
        if feito.returncode != 0:
            return None
        valores = {}
        for linha in feito.stdout.decode("utf-8").splitlines():
            achado = re.match(r"^    (.+?)    (REG_\w+)    ?(.*)$", linha)
            if achado:
                nome, tipo, dados = achado.groups()
                valores[nome] = int(dados, 16) if tipo == "REG_DWORD" else dados
        return valores

    def lancar(self, *argumentos):
        """Runs a program to its end, with its output nowhere to be read."""
        feito = subprocess.run([self.emulador, *argumentos], stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        return feito.returncode

    def instalar(self, *argumentos):
        return self.lancar(self.instalador, *argumentos)

    def arquivos_instalados(self, destino=None):
        raiz = self.no_linux(destino or self.destino)
        return {os.path.relpath(os.path.join(pasta, nome), raiz).replace("/", "\\")
                for pasta, _, nomes in os.walk(raiz) for nome in nomes}

    def o_que_ficou(self, maquina=False):
        """Everything of an installation that is still there, one line each."""
        destino = self.destino_da_maquina if maquina else self.destino
        atalho = self.atalho_da_maquina if maquina else self.atalho
        chaves = ((CHAVE_DE_DESINSTALACAO_DA_MAQUINA, CHAVE_DO_ESQUEMA_DA_MAQUINA, CHAVE_DO_ESQUEMA)
                  if maquina else (CHAVE_DE_DESINSTALACAO, CHAVE_DO_ESQUEMA))
        ficou = [f"arquivo {destino}\\{nome}" for nome in sorted(self.arquivos_instalados(destino))]
        if os.path.isdir(self.no_linux(destino)):
            ficou.append(f"pasta {destino}")
        if os.path.exists(self.no_linux(atalho)):
            ficou.append(f"atalho {atalho}")
        for chave in chaves:
            if self.registro(chave) is not None:
                ficou.append(f"chave {chave}")
        return ficou

    def gravar_dados_do_usuario(self):
        """What the program leaves in the user's folders: window state and web data."""
        arquivos = [os.path.join(self.no_linux(self.dados[0]), ".window-state.json"),
                    os.path.join(self.no_linux(self.dados[1]), "EBWebView", "Local State")]
        for arquivo in arquivos:
            os.makedirs(os.path.dirname(arquivo), exist_ok=True)
            with open(arquivo, "w") as saida:
                saida.write("{}")
        return arquivos

    def verificar_instalacao(self, maquina=False, versao=VERSAO):
        destino = self.destino_da_maquina if maquina else self.destino
        atalho = self.atalho_da_maquina if maquina else self.atalho
        self.assertEqual(self.arquivos_instalados(destino), ARQUIVOS_INSTALADOS)
        programa = destino + r"\norva.exe"
        self.assertEqual(self.rodar_no_windows(caminho("NORVA_SONDA_INSTALADOR"), "atalho",
                                               atalho).splitlines(),
                         [f"Alvo={programa}", f"Pasta={destino}", f"Icone={programa},0",
                          "Argumentos="])
        entrada = self.registro(CHAVE_DE_DESINSTALACAO_DA_MAQUINA if maquina
                                else CHAVE_DE_DESINSTALACAO)
        self.assertIsNotNone(entrada, "sem a entrada de desinstalação")
        tamanho = entrada.pop("EstimatedSize", 0)
        desinstalador = f'"{destino}\\desinstalar.exe"'
        self.assertEqual(entrada, {
            "DisplayName": "Norva", "DisplayVersion": versao, "Publisher": EMPRESA,
            "DisplayIcon": f"{programa},0", "InstallLocation": destino,
            "UninstallString": desinstalador, "QuietUninstallString": f"{desinstalador} /S",
            "NoModify": 1, "NoRepair": 1,
        })
        with open(self.no_linux(destino + r"\licencas\LICENCA.txt"), encoding="utf-8") as texto:
            self.assertEqual(texto.readline().strip(), f"Norva {versao}")
        # In KiB, summed over the files.
        soma = sum(os.path.getsize(os.path.join(self.no_linux(destino), *nome.split("\\")))
                   for nome in ARQUIVOS_INSTALADOS)
        self.assertLessEqual(abs(tamanho - soma // 1024), len(ARQUIVOS_INSTALADOS))

    def desinstalar_em_silencio(self, maquina=False):
        """Runs the entry's quiet command; it hands over to a copy of itself and returns."""
        comando = self.registro(CHAVE_DE_DESINSTALACAO_DA_MAQUINA if maquina
                                else CHAVE_DE_DESINSTALACAO)["QuietUninstallString"]
        programa, argumentos = re.fullmatch(r'"([^"]+)" (.*)', comando).groups()
        self.assertEqual(self.lancar(programa, *argumentos.split()), 0)
        destino = self.destino_da_maquina if maquina else self.destino
        esperar(lambda: not os.path.isdir(self.no_linux(destino)), 60)

    def registro_desta_execucao(self):
        with open(self.no_linux(self.registro_da_execucao), encoding="utf-16") as registro:
            return registro.read()

    def test_instala_em_silencio_abre_reinstala_e_a_remocao_nao_deixa_nada(self):
        dados = self.gravar_dados_do_usuario()
        self.assertEqual(self.instalar("/S"), 0)
        with self.subTest("instalado"):
            self.verificar_instalacao()
        with self.subTest("o programa instalado abre e para no erro do runtime"):
            self.abrir_o_programa_instalado_ate_o_erro()
        # The program registers its scheme at every start; today's stops before that.
        self.rodar_no_windows(caminho("NORVA_SONDA_INSTALADOR"), "esquema",
                              self.destino + r"\norva.exe")
        self.assertIsNotNone(self.registro(CHAVE_DO_ESQUEMA + r"\shell\open\command"))
        with self.subTest("instalado de novo por cima"):
            self.assertEqual(self.instalar("/S"), 0)
            self.verificar_instalacao()
        with self.subTest("a remoção silenciosa não deixa nada"):
            self.desinstalar_em_silencio()
            self.assertEqual(self.o_que_ficou(), [])
        with self.subTest("os dados do usuário ficam"):
            self.assertEqual([os.path.exists(arquivo) for arquivo in dados], [True, True])
        with self.subTest("o registro da execução em %TEMP%"):
            registro = self.registro_desta_execucao()
            self.assertIn(f"instalando {VERSAO} para usuario em {self.destino}", registro)
            self.assertIn("instalado", registro)
            self.assertIn(f"removendo o Norva de usuario em {self.destino}", registro)
            self.assertIn("removido", registro)

    def test_para_todos_em_silencio_e_a_remocao_nao_deixa_nada(self):
        self.assertEqual(self.instalar("/S", "/ALLUSERS"), 0)
        with self.subTest("instalado para todos"):
            self.verificar_instalacao(maquina=True)
            programa = self.destino_da_maquina + r"\norva.exe"
            self.assertEqual(self.registro(CHAVE_DO_ESQUEMA_DA_MAQUINA + r"\shell\open\command"),
                             {"(Default)": f'"{programa}" "%1"'})
            self.assertEqual(self.registro(CHAVE_DO_ESQUEMA_DA_MAQUINA)["URL Protocol"], "")
            # Nothing of the user's scope.
            self.assertEqual(self.o_que_ficou(), [])
        with self.subTest("a cópia do usuário ao lado: cada remoção leva só a sua"):
            self.assertEqual(self.instalar("/S", "/CURRENTUSER"), 0)
            self.verificar_instalacao()
            self.verificar_instalacao(maquina=True)
            # The user's start registers the user's copy, which Windows reads before HKLM's.
            self.rodar_no_windows(caminho("NORVA_SONDA_INSTALADOR"), "esquema",
                                  self.destino + r"\norva.exe")
            self.desinstalar_em_silencio(maquina=True)
            self.assertEqual(self.o_que_ficou(maquina=True), [
                f"chave {CHAVE_DO_ESQUEMA}"])
            self.verificar_instalacao()
            self.desinstalar_em_silencio()
            self.assertEqual(self.o_que_ficou(), [])
        with self.subTest("a remoção para todos leva o registro do esquema que a abre"):
            self.assertEqual(self.instalar("/S", "/ALLUSERS"), 0)
            self.rodar_no_windows(caminho("NORVA_SONDA_INSTALADOR"), "esquema",
                                  self.destino_da_maquina + r"\norva.exe")
            self.desinstalar_em_silencio(maquina=True)
            self.assertEqual(self.o_que_ficou(maquina=True), [])

    def test_com_as_duas_copias_a_do_usuario_vence(self):
        self.assertEqual(self.instalar("/S", "/ALLUSERS"), 0)
        self.assertEqual(self.instalar("/S", "/CURRENTUSER"), 0)
        da_maquina = self.destino_da_maquina + r"\norva.exe"
        do_usuario = self.destino + r"\norva.exe"
        casos = [("a da máquina passa a partida à do usuário", da_maquina),
                 ("a do usuário roda ela mesma", do_usuario)]
        for nome, programa in casos:
            with self.subTest(nome):
                primeiro = self.abrir_com_as_visoes_de_teste(programa)
                self.assertEqual(self.rodar_no_windows(caminho("NORVA_SONDA_INSTALADOR"),
                                                       "programa").strip(),
                                 f"Programa={do_usuario}")
                controle("sair")
                self.assertTrue(esperar(lambda: janela() is None, 30))
                self.assertEqual(primeiro.wait(timeout=30), 0)
        with self.subTest("sem a do usuário, a da máquina roda"):
            self.desinstalar_em_silencio()
            self.assertEqual(self.sair(self.abrir_com_as_visoes_de_teste(da_maquina)), 0)

    def test_opcao_desconhecida_mostra_o_uso_e_nao_muda_nada(self):
        for argumentos in (["/S", "/TODOS"], ["/S", "--ajuda"], ["/S", "/ALLUSERS", "x"]):
            with self.subTest(" ".join(argumentos)):
                feito = subprocess.run([self.emulador, self.instalador, *argumentos],
                                       stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
                self.assertEqual(feito.returncode, CODIGO_FALHOU)
                erro = feito.stderr.decode("utf-8", "replace")
                self.assertIn(f"Opção desconhecida: {argumentos[-1]}", erro)
                self.assertIn(f"Uso: norva-{VERSAO}-setup.exe [/S] [/ALLUSERS | /CURRENTUSER]", erro)
                self.assertIn("Códigos de saída: 0 feito, 1 cancelado, 2 falhou, 3 um Norva aberto "
                              "não pôde ser fechado.", erro)
                self.assertEqual(self.o_que_ficou(), [])
                self.assertEqual(self.o_que_ficou(maquina=True), [])

    def test_pasta_escolhida_com_d(self):
        # NSIS takes the rest of the line, unquoted; a path with a space would reach it quoted.
        pasta = self.pastas["LocalAppData"] + r"\OutraPasta\Norva"
        self.addCleanup(shutil.rmtree, self.no_linux(self.pastas["LocalAppData"] + r"\OutraPasta"),
                        True)
        self.assertEqual(self.instalar("/S", f"/D={pasta}"), 0)
        self.assertEqual(self.arquivos_instalados(pasta), ARQUIVOS_INSTALADOS)
        self.assertEqual(self.registro(CHAVE_DE_DESINSTALACAO)["InstallLocation"], pasta)
        # Over it, without /D=, the same folder.
        self.assertEqual(self.instalar("/S"), 0)
        self.assertFalse(os.path.exists(self.no_linux(self.destino)))
        self.desinstalar_em_silencio()
        self.assertFalse(os.path.exists(self.no_linux(pasta)))

    def test_versao_mais_nova_fica_a_menos_que_forcar(self):
        seguinte = caminho("NORVA_INSTALADOR_SEGUINTE")
        versao_seguinte = re.search(r"norva-([\d.]+)-setup\.exe$", seguinte).group(1)
        for escopo, maquina in (("/CURRENTUSER", False), ("/ALLUSERS", True)):
            with self.subTest(escopo):
                self.assertEqual(self.lancar(seguinte, "/S", escopo), 0)
                self.verificar_instalacao(maquina=maquina, versao=versao_seguinte)
                self.assertEqual(self.instalar("/S", escopo), CODIGO_FALHOU)
                self.verificar_instalacao(maquina=maquina, versao=versao_seguinte)
                self.assertIn(f"O Norva {versao_seguinte}, mais novo que este ({VERSAO}), já está "
                              "instalado.", self.registro_desta_execucao())
                self.assertEqual(self.instalar("/S", escopo, "/FORCAR"), 0)
                self.verificar_instalacao(maquina=maquina)

    def test_atualizacao_com_o_norva_aberto_fecha_o_norva_e_guarda_o_estado(self):
        seguinte = caminho("NORVA_INSTALADOR_SEGUINTE")
        versao_seguinte = re.search(r"norva-([\d.]+)-setup\.exe$", seguinte).group(1)
        for escopo, maquina in (("/CURRENTUSER", False), ("/ALLUSERS", True)):
            with self.subTest(escopo):
                self.limpar()
                apagar_estado()
                self.assertEqual(self.instalar("/S", escopo), 0)
                programa = (self.destino_da_maquina if maquina else self.destino) + r"\norva.exe"
                # A first run leaves the window state behind, as a person's would.
                self.assertEqual(self.sair(self.abrir_com_as_visoes_de_teste(programa)), 0)
                with open(caminho_do_estado(), "rb") as estado:
                    guardado = estado.read()
                aberto = self.abrir_com_as_visoes_de_teste(programa)
                self.assertEqual(self.lancar(seguinte, "/S", escopo), 0)
                # The running one was asked to quit, and quit as Sair does.
                self.assertEqual(aberto.wait(timeout=30), 0)
                self.verificar_instalacao(maquina=maquina, versao=versao_seguinte)
                with open(caminho_do_estado(), "rb") as estado:
                    self.assertEqual(estado.read(), guardado)
                registro = self.registro_desta_execucao()
                self.assertIn("pedido ao Norva aberto que saia", registro)
                self.assertIn("o Norva aberto saiu", registro)

    def abrir_com_as_visoes_de_teste(self, programa):
        """The installed program with the views' double; returns once its window shows."""
        visoes = tempfile.NamedTemporaryFile(prefix="norva-visoes-", delete=False)
        visoes.close()
        self.addCleanup(os.remove, visoes.name)
        processo = subprocess.Popen([self.emulador, programa],
                                    env=dict(os.environ, NORVA_HUB_URL="http://127.0.0.1:8796",
                                             NORVA_VISOES_DE_TESTE=para_windows(visoes.name)),
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: processo.poll() is None and processo.kill())
        self.assertTrue(esperar(lambda: (janela() or {}).get("visivel") == 1, 30),
                        "a janela principal não apareceu")
        return processo

    def sair(self, processo):
        controle("sair")
        return processo.wait(timeout=30)

    def abrir_o_programa_instalado_ate_o_erro(self):
        processo, janela, erro = self.abrir_o_programa_instalado()
        codigo, texto = self.sonda("caixa", "Norva", "10")
        self.assertEqual(codigo, 0)
        self.assertTrue(texto.startswith(SEM_RUNTIME), texto)
        teclar(janela, "Return")
        self.assertNotEqual(processo.wait(timeout=30), 0)
        erro.seek(0)
        self.assertIn(SEM_RUNTIME, erro.read().decode("utf-8"))

    def sonda(self, *argumentos):
        feito = subprocess.run([self.emulador, caminho("NORVA_SONDA"), *argumentos],
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        return feito.returncode, feito.stdout.decode("utf-8").strip()

    def test_recursos_e_icone_da_marca_no_instalador_e_no_desinstalador(self):
        self.assertEqual(self.instalar("/S"), 0)
        with open(caminho("NORVA_ICONE"), "rb") as icone:
            marca = imagens_do_icone(icone.read())
        for nome, exe in (("instalador", self.instalador),
                          ("desinstalador", self.no_linux(self.destino + r"\desinstalar.exe"))):
            with self.subTest(nome):
                self.assertEqual(imagens_do_programa(exe), marca)
                codigo, texto = self.sonda("versao", "Z:" + exe.replace("/", "\\"))
                self.assertEqual(codigo, 0)
                self.assertEqual(texto.splitlines(), [
                    "Fixa=0.1.0.0",
                    f"CompanyName={EMPRESA}",
                    "FileDescription=Instalação e remoção do Norva",
                    f"FileVersion={VERSAO}",
                    "LegalCopyright=© 2026 Norva Tecnologia Ltda.",
                    "ProductName=Norva",
                    f"ProductVersion={VERSAO}",
                ])
        with self.subTest("sem pedir administrador"):
            # Wine runs any program without elevation: only the manifest shows what Windows
            # would ask for.
            manifesto = recurso(self.instalador, "--type=24").decode("utf-8")
            self.assertIn('<requestedExecutionLevel level="asInvoker"', manifesto)

    def test_atalho_leva_o_identificador_como_appusermodelid(self):
        # Wine's link object drops property-store values: a recorder stands in for it.
        original = self.registro(LINK_DO_SHELL)[r"(Default)"]
        falso = "Z:" + caminho("NORVA_ATALHO_FALSO").replace("/", "\\")
        self.rodar_no_windows("reg", "add", LINK_DO_SHELL, "/ve", "/d", falso, "/f")
        self.addCleanup(self.rodar_no_windows, "reg", "add", LINK_DO_SHELL, "/ve", "/d", original,
                        "/f")
        self.assertEqual(self.instalar("/S"), 0)
        with open(self.no_linux(self.atalho), encoding="utf-8") as registro:
            chamadas = registro.read().splitlines()
        programa = self.destino + r"\norva.exe"
        self.assertEqual(chamadas, [
            f"SetPath {programa}",
            f"SetIconLocation {programa},0",
            f"SetWorkingDirectory {self.destino}",
            f"SetDescription {DESCRICAO}",
            f"SetValue PKEY_AppUserModel_ID {IDENTIFICADOR}",
            "Commit",
            f"Save {self.atalho}",
        ])

    def test_um_norva_aberto_faz_a_instalacao_silenciosa_esperar_e_desistir(self):
        self.assertEqual(self.instalar("/S"), 0)
        licenca = self.no_linux(self.destino + r"\licencas\LICENCA.txt")
        with self.subTest("programa instalado aberto"):
            os.remove(licenca)
            fechar = self.programa_instalado_aberto()
            self.assertEqual(self.instalar("/S"), CODIGO_NORVA_ABERTO)
            self.assertFalse(os.path.exists(licenca), "a instalação não esperou")
            fechar()
            self.assertEqual(self.instalar("/S"), 0)
            self.assertTrue(os.path.exists(licenca))
        with self.subTest("um Norva de outra pasta não é o que se substitui"):
            pasta = tempfile.mkdtemp(prefix="norva-outra-")
            self.addCleanup(shutil.rmtree, pasta, True)
            outro = os.path.join(pasta, "norva.exe")
            shutil.copy(self.no_linux(self.destino + r"\norva.exe"), outro)
            aberto = self.abrir_com_as_visoes_de_teste(outro)
            self.assertEqual(self.instalar("/S"), 0)
            self.assertIsNone(aberto.poll(), "o outro Norva foi fechado")
            self.assertEqual(self.sair(aberto), 0)
        with self.subTest("a remoção também espera"):
            fechar = self.programa_instalado_aberto()
            # In place (_?=), so that its own exit code is the one seen.
            desinstalador = self.destino + r"\desinstalar.exe"
            self.assertEqual(self.lancar(desinstalador, "/S", f"_?={self.destino}"),
                             CODIGO_NORVA_ABERTO)
            fechar()
            self.assertEqual(self.arquivos_instalados(), ARQUIVOS_INSTALADOS)

    def test_com_o_norva_aberto_o_instalador_pede_para_fechar_e_segue_quando_fechado(self):
        self.assertEqual(self.instalar("/S"), 0)
        fechar_o_norva = self.programa_instalado_aberto()
        processo = subprocess.Popen([self.emulador, self.instalador], stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: processo.poll() is None and processo.kill())
        assistente = esperar(lambda: janela_x(TITULO_DO_INSTALADOR), 30)
        self.assertIsNotNone(assistente, "o instalador não abriu")
        # Nothing is closed before the person says to install: the first page, for whom, then
        # the licence, whose caption gains a space, with its button "Eu Concordo".
        for pagina in ("Este assistente instala o Norva", "Para quem instalar"):
            lido = []

            def na_pagina(p=pagina):
                lido.append(self.sonda("caixa", TITULO_DO_INSTALADOR, "1")[1])
                return p in lido[-1]
            self.assertTrue(esperar(na_pagina, 30), f"sem a página {pagina!r}: {lido[-1:]}")
            teclar(assistente, "Return")
        self.assertIsNotNone(esperar(lambda: janela_x(TITULO_DO_INSTALADOR + " "), 30))
        teclar(assistente, "Return")
        # The Norva that Wine's missing runtime holds at its box does not answer the request to
        # quit: after the wait, a box of the installer's own title says so.
        visto = []

        def caixa_aberta():
            visto.append(self.sonda("caixa", TITULO_DO_INSTALADOR, "1")[1])
            return "O Norva está aberto." in visto[-1]
        self.assertTrue(esperar(caixa_aberta, 40), visto[-1:])
        self.assertIn("Feche o Norva", visto[-1])
        self.fotografar("instalador_norva_aberto")
        caixa = self.menor_janela_x(TITULO_DO_INSTALADOR)
        fechar_o_norva()
        # Its first button tries again, and finds no Norva now: the installation goes on.
        teclar(caixa, "Return")
        instalados = esperar(lambda: re.findall(r" instalado\r?$", self.registro_desta_execucao(),
                                                re.MULTILINE)[1:], 60)
        self.fotografar("instalador_depois_de_fechado")
        self.assertTrue(instalados, "a instalação não seguiu")
        self.verificar_instalacao()
        # The last page; the caption has its space.
        teclar(janela_x(TITULO_DO_INSTALADOR + " "), "Return")
        self.assertEqual(processo.wait(timeout=30), 0)

    @staticmethod
    def menor_janela_x(titulo):
        """Of the visible windows so titled, the smallest: a box over its own wizard."""
        achadas = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{titulo}$"],
                                 capture_output=True, text=True).stdout.split()
        areas = []
        for janela in achadas:
            geometria = subprocess.run(["xdotool", "getwindowgeometry", janela],
                                       capture_output=True, text=True).stdout
            largura, altura = re.search(r"Geometry: (\d+)x(\d+)", geometria).groups()
            areas.append((int(largura) * int(altura), janela))
        return min(areas)[1]

    def abrir_o_programa_instalado(self):
        """The installed norva.exe, which Wine's missing runtime holds at its error box."""
        # Files, not pipes: a Wine process started on the way must not hold the test open.
        erro = tempfile.TemporaryFile()
        self.addCleanup(erro.close)
        processo = subprocess.Popen([self.emulador, self.destino + r"\norva.exe"],
                                    env=dict(os.environ, NORVA_HUB_URL="http://127.0.0.1:8796"),
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=erro)
        self.addCleanup(lambda: processo.poll() is None and processo.kill())
        janela = esperar(lambda: janela_x("Norva"), 30)
        self.assertIsNotNone(janela, "a caixa de mensagem do programa instalado não apareceu")
        return processo, janela, erro

    def programa_instalado_aberto(self):
        """Opens the installed program; returns what closes it."""
        processo, janela, _ = self.abrir_o_programa_instalado()

        def fechar():
            teclar(janela, "Return")
            processo.wait(timeout=30)
        return fechar

    def test_primeira_pagina_avisa_quando_falta_o_runtime(self):
        versao = "138.0.3351.48"
        casos = [
            ("sem runtime", [], True),
            ("por máquina", [(RUNTIME_POR_MAQUINA, versao)], False),
            ("por usuário", [(RUNTIME_POR_USUARIO, versao)], False),
            ("zero por máquina", [(RUNTIME_POR_MAQUINA, "0.0.0.0")], True),
            ("zero por usuário", [(RUNTIME_POR_USUARIO, "0.0.0.0")], True),
            ("vazia por usuário", [(RUNTIME_POR_USUARIO, "")], True),
            ("zero por máquina, um por usuário",
             [(RUNTIME_POR_MAQUINA, "0.0.0.0"), (RUNTIME_POR_USUARIO, versao)], False),
        ]
        for nome, valores, avisa in casos:
            with self.subTest(nome):
                self.limpar()
                for chave, pv in valores:
                    self.rodar_no_windows("reg", "add", chave, "/v", "pv", "/d", pv, "/f")
                processo = subprocess.Popen([self.emulador, self.instalador],
                                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
                self.addCleanup(lambda p=processo: p.poll() is None and p.kill())
                janela = esperar(lambda: janela_x(TITULO_DO_INSTALADOR), 30)
                self.assertIsNotNone(janela, "o instalador não abriu")
                codigo, texto = self.sonda("caixa", TITULO_DO_INSTALADOR, "10")
                self.assertEqual(codigo, 0)
                self.assertIn("Este assistente instala o Norva para você", texto)
                self.assertEqual(AVISO_DO_RUNTIME in texto, avisa, texto)
                if nome == "sem runtime":
                    self.fotografar("instalador_primeira_pagina")
                    # The next page asks for whom; every user's needs an administrator, as
                    # Wine's user is.
                    teclar(janela, "Return")
                    visto = []

                    def pagina_do_escopo():
                        visto.append(self.sonda("caixa", TITULO_DO_INSTALADOR, "1")[1])
                        return "Para quem instalar" in visto[-1]
                    self.assertTrue(esperar(pagina_do_escopo, 30),
                                    f"a página do escopo não veio: {visto[-1:]}")
                    self.assertIn(r"Em C:\Program Files\Norva, com um atalho no menu Iniciar de todos.",
                                  visto[-1])
                    self.fotografar("instalador_escopo")
                teclar(janela, "Escape")
                self.assertEqual(processo.wait(timeout=30), 1)

    def fotografar(self, nome):
        subprocess.run(["import", "-window", "root", os.path.join(self.artefatos, f"{nome}.png")],
                       check=False, timeout=30)

    def test_caixa_do_desinstalador_remove_tambem_os_dados(self):
        self.assertEqual(self.instalar("/S"), 0)
        dados = self.gravar_dados_do_usuario()
        # Without arguments, as the system's list of programs starts it.
        comando = self.registro(CHAVE_DE_DESINSTALACAO)["UninstallString"]
        # Through the emulator's pipe, it returns only when its copy of itself ends.
        processo = subprocess.Popen([self.emulador, comando.strip('"')], stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: processo.poll() is None and processo.kill())
        janela = esperar(lambda: janela_x(TITULO_DO_DESINSTALADOR), 30)
        self.assertIsNotNone(janela, "o desinstalador não abriu")
        codigo, texto = self.sonda("caixa", TITULO_DO_DESINSTALADOR, "10")
        self.assertEqual(codigo, 0)
        self.assertIn("ficam guardados neste computador", texto)
        self.fotografar("desinstalador_primeira_pagina")
        # The box has the focus; the default button uninstalls.
        teclar(janela, "space")
        self.fotografar("desinstalador_caixa_marcada")
        teclar(janela, "Return")
        esperar(lambda: not os.path.isdir(self.no_linux(self.destino)), 60)
        self.assertEqual(self.o_que_ficou(), [])
        self.assertEqual([os.path.exists(arquivo) for arquivo in dados], [False, False])
        self.assertEqual([os.path.exists(self.no_linux(pasta)) for pasta in self.dados],
                         [False, False])
        # The last page; its caption gains a space.
        final = esperar(lambda: janela_x(TITULO_DO_DESINSTALADOR, fim=""), 30)
        self.assertIsNotNone(final, "a última página do desinstalador não apareceu")
        teclar(final, "Return")
        self.assertEqual(processo.wait(timeout=30), 0)


if __name__ == "__main__":
    sys.exit(unittest.main())
