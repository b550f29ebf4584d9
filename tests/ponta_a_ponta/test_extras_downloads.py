# Downloads from hub pages: the saved file, its free name, the progress line and the notices.
import os
import time

from avisos import CasoComAvisos
from caso import ALTURA_DA_BARRA, principal
from espera import esperar, esperar_estavel
import hub_local  # noqa: E402  (tools/ is on the path through cliente_do_hub)

COR_DA_LINHA = (0xA9, 0x92, 0xDB)
PASTA_CONFIGURADA = "Baixados"


def arquivos(pasta):
    return sorted(os.listdir(pasta)) if os.path.isdir(pasta) else []


class Downloads(CasoComAvisos):
    def setUp(self):
        super().setUp()
        # The user's download folder is the one named in user-dirs.dirs, created on demand.
        with open(os.path.join(self.ambiente.config, "user-dirs.dirs"), "w", encoding="utf-8") as saida:
            saida.write('XDG_DOWNLOAD_DIR="$HOME/%s"\n' % PASTA_CONFIGURADA)
        self.pasta = os.path.join(self.ambiente.casa, PASTA_CONFIGURADA)
        self.registrar_abridor_de_pastas()
        self.iniciar_programa()
        self.abrir_no_hub("/")
        self.esperar_titulo("Norva Hub")

    def registrar_abridor_de_pastas(self):
        """The recording default handler also plays the file manager."""
        aplicativos = os.path.join(self.ambiente.dados, "applications")
        entrada = os.path.join(aplicativos, "norva-teste-registrador.desktop")
        with open(entrada, encoding="utf-8") as arquivo:
            texto = arquivo.read().replace("MimeType=", "MimeType=inode/directory;")
        with open(entrada, "w", encoding="utf-8") as arquivo:
            arquivo.write(texto)
        with open(os.path.join(self.ambiente.config, "mimeapps.list"), "a", encoding="utf-8") as saida:
            saida.write("inode/directory=norva-teste-registrador.desktop\n")

    def linha_de_progresso(self, captura):
        """Columns of the title bar's bottom row painted in the progress line's colour."""
        x, y, largura, _ = self.geometria()
        rgb = self.x.pixels(captura, x, y + ALTURA_DA_BARRA - 1, largura, 1)
        return [i for i in range(largura)
                if all(abs(rgb[i * 3 + c] - COR_DA_LINHA[c]) <= 24 for c in range(3))]

    def test_anexo_e_salvo_duas_vezes_sem_sobrescrever_e_avisa_cada_um(self):
        esperados = ["relatorio.pdf", "relatorio (1).pdf"]
        for vez, nome in enumerate(esperados):
            antes = len(self.avisos())
            self.clicar_na_pagina("l-relatorio")
            aviso = self.esperar_aviso("Download concluído", nome, depois_de=antes)
            self.assertEqual(arquivos(self.pasta), sorted(esperados[:vez + 1]))
            with open(os.path.join(self.pasta, nome), "rb") as arquivo:
                self.assertEqual(arquivo.read(), hub_local.RELATORIO_PDF)
            self.assertIn("Abrir pasta", aviso["acoes"].values())
        # The page stays: a download is not a navigation.
        self.assertEqual(self.esperar_titulo_estavel(), "Norva Hub")
        self.assertEqual(self.hub.cargas().count("/"), 1)
        self.acionar_aviso(aviso, self.chave_do_botao(aviso, "Abrir pasta"))
        esperar(self.ambiente.enderecos_abertos, 15, "pasta aberta pelo sistema",
                aceitar=lambda abertos: self.pasta in abertos or "file://" + self.pasta in abertos)

    def test_arquivo_salvo_guarda_de_onde_veio(self):
        # The attributes that the Linux browsers set and file managers show.
        self.clicar_na_pagina("l-relatorio")
        self.esperar_aviso("Download concluído", "relatorio.pdf")
        arquivo = os.path.join(self.pasta, "relatorio.pdf")
        atributos = {nome: os.getxattr(arquivo, nome).decode() for nome in os.listxattr(arquivo)}
        self.assertEqual(atributos, {"user.xdg.origin.url": self.hub.url + "/downloads/relatorio.pdf",
                                     "user.xdg.referrer.url": self.hub.url + "/"})

    def test_download_lento_mostra_a_linha_de_progresso_sem_mexer_na_barra(self):
        x, y, largura, _ = self.geometria()
        # The window title can change before the title bar's own page has repainted its pill:
        # compare against the bar once it has settled.
        antes = esperar_estavel(
            lambda: self.x.pixels(self.capturar("antes"), x, y, largura, ALTURA_DA_BARRA - 2),
            15, "barra de título antes do download")
        self.clicar_na_pagina("l-lento")
        parcial = None
        limite = time.monotonic() + 15
        while parcial is None and time.monotonic() < limite:
            captura = self.capturar("durante")
            colunas = self.linha_de_progresso(captura)
            if colunas and max(colunas) < largura * 0.9:
                parcial = (captura, colunas)
        self.assertIsNotNone(parcial, "linha de progresso parcial não apareceu")
        captura, colunas = parcial
        self.x.recortar(captura, os.path.join(self.artefatos, "barra-durante.png"), x, y, largura,
                        ALTURA_DA_BARRA + 8)
        self.assertLess(min(colunas), 4, "a linha começa na borda esquerda")
        # Same layout: every pixel above the line as before, give or take the engine's
        # anti-aliasing of the pill's rounded corners.
        durante = self.x.pixels(captura, x, y, largura, ALTURA_DA_BARRA - 2)
        self.assertEqual(len(durante), len(antes))
        self.assertLessEqual(max(abs(a - b) for a, b in zip(antes, durante)), 16,
                             "a barra acima da linha mudou durante o download")
        self.esperar_aviso("Download concluído", "lento.bin", prazo=30)
        esperar(lambda: self.linha_de_progresso(self.capturar("depois")), 10,
                "linha de progresso escondida ao terminar", aceitar=lambda colunas: not colunas)
        self.assertEqual(os.path.getsize(os.path.join(self.pasta, "lento.bin")),
                         24 * hub_local.TAMANHO_DA_PARTE)

    def test_download_interrompido_avisa_a_falha_e_nao_deixa_arquivo(self):
        self.clicar_na_pagina("l-falha")
        aviso = self.esperar_aviso("Falha no download", prazo=30)
        self.assertEqual(aviso["corpo"], "falha.bin")
        self.assertNotIn("Abrir pasta", aviso["acoes"].values())
        self.assertEqual(esperar_estavel(lambda: arquivos(self.pasta), 5, "pasta de downloads"), [])
        self.assertEqual([a["titulo"] for a in self.avisos()], ["Falha no download"])


if __name__ == "__main__":
    principal()
