# The main window's size, position and maximised state, kept across quitting and starting again.
import json
import os

from bandeja import CasoComObservador
from caso import principal
from espera import esperar, esperar_estavel

LARGURA_DA_TELA, ALTURA_DA_TELA = 1600, 1000  # the harness's Xvfb screen, no panels


class GeometriaLembrada(CasoComObservador):
    def arquivo(self):
        return os.path.join(self.ambiente.config, "br.com.norva.app", ".window-state.json")

    def ler_arquivo(self):
        with open(self.arquivo(), encoding="utf-8") as entrada:
            return json.load(entrada)

    def colocar(self, x, y, largura, altura):
        janela = str(self.janela)
        self.ambiente.executar(["xdotool", "windowsize", "--sync", janela, str(largura), str(altura)], verificar=True)
        self.ambiente.executar(["xdotool", "windowmove", "--sync", janela, str(x), str(y)], verificar=True)
        return esperar_estavel(self.geometria, 10, "janela colocada")

    def geometria_estavel(self):
        return esperar_estavel(self.geometria, 15, "geometria da janela")

    def sair_pelo_menu(self):
        self.observador.clicar(self.item, "Sair")
        processo, self.programa = self.programa, None
        self.assertEqual(processo.wait(15), 0)

    def reiniciar(self):
        self.iniciar_com_item()
        self.hub.esperar_carga("/")

    def test_tamanho_e_posicao_voltam_no_proximo_inicio(self):
        for nome, esconder_antes in (("escondida_e_sair", True), ("sair_com_a_janela_visivel", False)):
            with self.subTest(nome=nome):
                self.reiniciar()
                colocada = self.colocar(210, 140, 1100, 700)
                self.assertEqual(colocada[2:], (1100, 700))
                if esconder_antes:
                    self.fechar("gerenciador")
                    self.esperar_escondida("gerenciador")
                self.sair_pelo_menu()
                salvo = self.ler_arquivo()["main"]
                self.assertEqual((salvo["width"], salvo["height"], salvo["maximized"]), (1100, 700, False))
                self.reiniciar()
                self.assertEqual(self.geometria_estavel(), colocada)
                self.capturar("reaberta-" + nome)
                self.sair_pelo_menu()

    def test_maximizada_ao_sair_abre_maximizada_e_restaura_ao_tamanho_de_antes(self):
        self.reiniciar()
        colocada = self.colocar(120, 90, 1000, 680)
        self.clicar_na_barra("b-max")
        esperar(lambda: self.x.maximizada(self.janela), 10, "janela maximizada")
        self.sair_pelo_menu()
        salvo = self.ler_arquivo()["main"]
        self.assertEqual((salvo["width"], salvo["height"], salvo["maximized"]), (1000, 680, True))

        self.reiniciar()
        esperar(lambda: self.x.maximizada(self.janela), 10, "janela aberta maximizada")
        self.assertEqual(self.geometria_estavel(), (0, 0, LARGURA_DA_TELA, ALTURA_DA_TELA))
        self.capturar("reaberta-maximizada")
        self.clicar_na_barra("b-max")
        esperar(lambda: not self.x.maximizada(self.janela), 10, "janela restaurada")
        self.assertEqual(self.geometria_estavel(), colocada)
        self.capturar("restaurada")

    def test_arquivo_ruim_ou_fora_da_tela_abre_a_janela_alcancavel(self):
        centrada = ((LARGURA_DA_TELA - 1280) // 2, (ALTURA_DA_TELA - 800) // 2, 1280, 800)
        entrada = {"width": 1100, "height": 700, "x": 5000, "y": 3000, "prev_x": 5000, "prev_y": 3000,
                   "maximized": False, "visible": True, "decorated": False, "fullscreen": False}
        casos = [
            ("truncado", '{"main": {"width": 1100, "hei', centrada),
            ("binario", b"\xff\xfe\x00{".decode("latin-1"), centrada),
            ("tipos_errados", json.dumps({"main": dict(entrada, width="1100")}), centrada),
            ("numero_enorme", json.dumps({"main": dict(entrada, x=10 ** 30)}), centrada),
            ("fora_da_tela", json.dumps({"main": entrada}), (500, 300, 1100, 700)),
            ("maior_que_a_tela", json.dumps({"main": dict(entrada, x=-40, y=-40, prev_x=-40, prev_y=-40,
                                                          width=90000, height=90000)}),
             (0, 0, LARGURA_DA_TELA, ALTURA_DA_TELA)),
            ("abaixo_do_minimo", json.dumps({"main": dict(entrada, x=30, y=40, prev_x=30, prev_y=40,
                                                          width=100, height=50)}), (30, 40, 960, 640)),
        ]
        os.makedirs(os.path.dirname(self.arquivo()), exist_ok=True)
        for nome, texto, esperada in casos:
            with self.subTest(nome=nome):
                with open(self.arquivo(), "w", encoding="latin-1") as saida:
                    saida.write(texto)
                self.reiniciar()
                self.assertEqual(self.geometria_estavel(), esperada)
                self.sair_pelo_menu()
                # The next save replaces the broken file with a whole one.
                self.assertEqual(self.ler_arquivo()["main"]["width"], esperada[2])

    def test_arquivo_que_nao_e_um_arquivo_comum_abre_com_o_padrao(self):
        centrada = ((LARGURA_DA_TELA - 1280) // 2, (ALTURA_DA_TELA - 800) // 2, 1280, 800)
        salvo = json.dumps({"main": {"width": 1100, "height": 700, "x": 30, "y": 40, "prev_x": 30,
                                     "prev_y": 40, "maximized": False, "visible": True,
                                     "decorated": False, "fullscreen": False}})

        def fifo(caminho):
            os.mkfifo(caminho, 0o600)

        def enorme(caminho):
            # Valid JSON, a whole saved window, then more white space than a state file holds.
            with open(caminho, "w", encoding="utf-8") as saida:
                saida.write(salvo + " " * (2 * 1024 * 1024))

        os.makedirs(os.path.dirname(self.arquivo()), exist_ok=True)
        for nome, criar in (("fifo", fifo), ("enorme", enorme)):
            with self.subTest(nome=nome):
                if os.path.lexists(self.arquivo()):
                    os.remove(self.arquivo())
                criar(self.arquivo())
                self.reiniciar()
                self.assertEqual(self.geometria_estavel(), centrada)
                self.sair_pelo_menu()
                self.assertEqual(self.ler_arquivo()["main"]["width"], 1280)


if __name__ == "__main__":
    principal()
