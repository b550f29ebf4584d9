# Permissions in the content view: the hub may notify, every other asker is refused.
import time
import urllib.parse

from avisos import CasoComAvisos
from caso import ALTURA_DA_BARRA, principal
from hub_paginas import TOPO_DO_QUADRO_DE_AVISOS
from espera import esperar

TITULO_DO_AVISO = "Relatório pronto"
CORPO_DO_AVISO = "O fechamento de março terminou."


class Permissoes(CasoComAvisos):
    def setUp(self):
        super().setUp()
        self.iniciar_programa()
        self.abrir_no_hub("/")
        self.esperar_titulo("Norva Hub")

    def respostas(self, origem):
        """What the pages of one origin reported about the notification permission."""
        return [{chave: valores[0] for chave, valores in
                 urllib.parse.parse_qs(urllib.parse.urlsplit(e["caminho"]).query).items()}
                for e in self.hub.pedidos("/__permissao", origem=origem)]

    def esperar_resposta(self, origem, de, prazo=20):
        return esperar(lambda: [r for r in self.respostas(origem) if r.get("de") == de and "r" in r],
                       prazo, "resposta de permissão de %s" % de)[0]

    def abrir_avisos(self):
        desde = time.time()
        self.clicar_na_pagina("l-notificacoes")
        self.hub.esperar_carga("/notificacoes", desde=desde)

    def clicar_no_quadro(self, ident):
        x, y = self.hub.posicao(ident)
        borda = 2
        self.x.clicar(self.janela, 24 + borda + x, ALTURA_DA_BARRA + TOPO_DO_QUADRO_DE_AVISOS + borda + y)

    def test_hub_recebe_e_mostra_avisos_e_o_quadro_de_fora_e_recusado(self):
        self.abrir_avisos()
        self.clicar_no_quadro("b-avisar")
        origem_externa = urllib.parse.urlsplit(self.hub.externo).netloc
        quadro = self.esperar_resposta(origem_externa, "quadro")
        self.assertEqual(quadro["r"], "denied")
        self.clicar_na_pagina("b-avisar")
        hub = self.esperar_resposta(self.hub.origem, "hub")
        self.assertEqual(hub["r"], "granted")
        self.assertEqual(hub["antes"], "granted", "o Hub já tem a permissão antes de pedir")
        aviso = self.esperar_aviso(TITULO_DO_AVISO, CORPO_DO_AVISO)
        self.capturar("aviso-mostrado")
        self.assertEqual([a["titulo"] for a in self.avisos()], [TITULO_DO_AVISO],
                         "só o Hub mostra avisos")

        # A click on the notice brings the window forward and reaches the page's onclick.
        self.x.minimizar(self.janela)
        esperar(lambda: "HIDDEN" in self.x.estado(self.janela), 10, "janela minimizada")
        self.acionar_aviso(aviso, "default")
        esperar(lambda: "HIDDEN" not in self.x.estado(self.janela), 10, "janela de volta")
        esperar(lambda: [r for r in self.respostas(self.hub.origem) if r.get("clique") == "1"], 10,
                "clique no aviso chegou à página")

    def test_outras_permissoes_do_hub_sao_negadas_sem_pergunta(self):
        self.abrir_avisos()
        def resposta(chave):
            return esperar(lambda: [r[chave] for r in self.respostas(self.hub.origem) if chave in r], 20,
                           "resposta %s" % chave)[0]
        self.assertEqual(resposta("localizacao"), "negada")
        self.assertEqual(resposta("consulta"), "notifications:granted,geolocation:denied")
        self.assertEqual(len(self.dialogos_abertos()), 0, "nenhuma pergunta ao usuário")

    def dialogos_abertos(self):
        return [j for j in self.x.janelas_do_programa() if j != self.janela and self.x.visivel(j)]


if __name__ == "__main__":
    principal()
