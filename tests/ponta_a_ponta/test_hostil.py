# Hub pages, their frames and their popups trying to call the shell's message handler directly:
# none of them has one, and nothing happens to the window, the view or the system's handlers.
import json
import time
import urllib.parse

from caso import CasoPontaAPonta, principal
from espera import esperar, esperar_estavel

RECUSA_DO_TOKEN = "rejeitada:Chamada recusada: credencial da ponte inválida."
ESTADOS_QUE_CONTAM = {"MAXIMIZED_VERT", "MAXIMIZED_HORZ", "HIDDEN", "FULLSCREEN", "SHADED"}
# The pages that the hostile scripts run in, as their reports name them.
ORIGENS_DOS_RELATOS = ("pagina", "quadro-mesma-origem", "quadro-outra-origem")
# WebKit drops a message nested this deep before any handler sees it, and never settles the
# page's promise: the call ends without an answer, which is as good as refused.
SEM_RESPOSTA_DO_MOTOR = {"malformada/aninhada"}


def resultados_respondidos(relato):
    return {n: r for n, r in relato["resultados"].items()
            if not (n in SEM_RESPOSTA_DO_MOTOR and r == "pendente")}


class PonteHostil(CasoPontaAPonta):
    def estado_da_janela(self):
        return {"geometria": self.geometria(), "visivel": self.x.visivel(self.janela),
                "estado": sorted(self.x.estado(self.janela) & ESTADOS_QUE_CONTAM)}

    def relatos(self, desde):
        """The hostile pages' reports since `desde`, by where they ran."""
        achados = {}
        for pedido in self.hub.registro():
            if pedido["t"] >= desde and urllib.parse.urlsplit(pedido["caminho"]).path == "/__hostil":
                relato = json.loads(pedido["corpo"])
                achados[relato["de"]] = relato
        return achados

    def esperar_relatos(self, desde, *de):
        return esperar(lambda: self.relatos(desde), 30, "relatos de %s" % ", ".join(de),
                       aceitar=lambda r: all(d in r for d in de))

    def paginas_carregadas(self, desde):
        """Hub pages (both origins) requested since `desde`, beacons left out."""
        return [(p["origem"], p["caminho"]) for p in self.hub.registro()
                if p["t"] >= desde and p["metodo"] == "GET" and not p["caminho"].startswith("/__")]

    def verificar_recusas(self, relato):
        resultados = resultados_respondidos(relato)
        self.assertEqual(relato["ponte"], "undefined", "a página do hub viu o objeto da ponte")
        aceitas = {nome: r for nome, r in resultados.items() if not r.startswith(("rejeitada:", "sem_manipulador"))}
        self.assertEqual(aceitas, {}, "chamadas que não foram recusadas")
        if any(r.startswith("rejeitada:") for r in resultados.values()):
            # Well-formed calls are refused for their token, whatever command they name.
            bem_formadas = {n: r for n, r in resultados.items() if not n.startswith(("malformada/", "ausente/"))}
            self.assertEqual({n: r for n, r in bem_formadas.items() if r != RECUSA_DO_TOKEN}, {})

    def test_pagina_quadros_e_janela_do_hub_sao_recusados(self):
        self.iniciar_programa()
        self.abrir_no_hub("/links")
        self.esperar_titulo_estavel()
        antes = self.estado_da_janela()
        desde = time.time()
        self.clicar_na_pagina("l-hostil")
        relatos = self.esperar_relatos(desde, *ORIGENS_DOS_RELATOS)
        titulo_da_pagina = self.esperar_titulo_estavel(duracao=1.5)
        self.clicar_na_pagina("b-hostil-janela")
        relatos = self.esperar_relatos(desde, "janela", *ORIGENS_DOS_RELATOS)
        self.clicar_na_pagina("b-hostil-popup")
        relatos = self.esperar_relatos(desde, "popup", "janela", *ORIGENS_DOS_RELATOS)
        self.capturar("depois-das-chamadas")
        for de, relato in sorted(relatos.items()):
            with self.subTest(de):
                self.verificar_recusas(relato)
        # No document of a hub page, of its frames or of its windows has a message handler at all:
        # the bridge's handler lives in a script world of its own, which only the embedded
        # pages' top-level documents have.
        for de in ("janela", *ORIGENS_DOS_RELATOS):
            self.assertEqual({r for r in relatos[de]["resultados"].values()}, {"sem_manipulador"}, de)
        # A Microsoft sign-in popup cannot load here, so it keeps its first empty document, which
        # shares the opener's origin and, for a while, the opener view's content manager: it has
        # no handler either, and the content view's init script is not there.
        popup = relatos["popup"]
        self.assertEqual({k: popup.get(k) for k in ("aberto", "desktop", "excecao", "manipulador")},
                         {"aberto": True, "desktop": False, "excecao": None, "manipulador": False})
        self.verificar_recusas(popup)
        self.assertEqual(popup["resultados"], {})

        esperar_estavel(lambda: self.paginas_carregadas(desde), 20, "páginas pedidas", duracao=2.0)
        externo = self.hub.externo.split("//", 1)[1]
        self.assertEqual(sorted(self.paginas_carregadas(desde)), sorted([
            (self.hub.origem, "/hostil"), (self.hub.origem, "/hostil-quadro?de=quadro-mesma-origem"),
            (externo, "/hostil-quadro?de=quadro-outra-origem"), (self.hub.origem, "/hostil?de=janela")]))
        self.assertEqual(self.ambiente.enderecos_abertos(), [])
        self.assertNotIn("Hostil", titulo_da_pagina)
        self.assertEqual(self.esperar_titulo_estavel(), titulo_da_pagina)
        self.assertEqual(self.estado_da_janela(), antes)
        self.assertIsNone(self.programa.poll(), "o programa terminou")

    def test_pagina_que_vai_ao_inicio_e_chama_ao_sair_e_recusada(self):
        self.iniciar_programa()
        self.abrir_no_hub("/links")
        self.esperar_titulo_estavel()
        antes = self.estado_da_janela()
        desde = time.time()
        self.clicar_na_pagina("l-hostil-partida")
        self.hub.esperar_carga("/hostil-partida", desde=desde)
        # The start page takes the view and, as it always does, opens the hub once.
        self.hub.esperar_carga("/", desde=desde)
        self.esperar_titulo("Norva Hub")
        esperar_estavel(lambda: self.paginas_carregadas(desde), 20, "páginas pedidas", duracao=2.5)
        self.capturar("depois-da-partida")
        self.assertEqual(self.paginas_carregadas(desde)[0], (self.hub.origem, "/hostil-partida"))
        paginas = [c for o, c in self.paginas_carregadas(desde) if not c.startswith("/v1/saude")]
        self.assertEqual(paginas, ["/hostil-partida", "/"])
        self.assertEqual(self.ambiente.enderecos_abertos(), [])
        self.assertEqual(self.titulo(), "Norva Hub")
        self.assertEqual(self.estado_da_janela(), antes)
        self.assertIsNone(self.programa.poll(), "o programa terminou")


if __name__ == "__main__":
    principal()
