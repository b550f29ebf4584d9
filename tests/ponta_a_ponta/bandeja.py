# The tray icon as a panel sees it, closing to the tray, bringing the window back, and quitting.
import os
import subprocess
import time

from gi.repository import GLib

from caso import TITULO_CONECTANDO, TITULO_SEM_CONEXAO, CasoPontaAPonta, principal
from espera import esperar
from observador_sni import (ACEITA, COM_HOSPEDEIRO, FALHA, RECUSA, SEM_HOSPEDEIRO, SEM_PROPRIEDADE,
                            Observador)

TAMANHOS_DO_ICONE = [16, 22, 32, 48, 64]
# The dark brand tile's background; the icon must show it, not a blank or a byte-swapped square.
FUNDO_DA_MARCA = (0x08, 0x09, 0x0A)


class CasoComObservador(CasoPontaAPonta):
    modo_do_observador = COM_HOSPEDEIRO

    def setUp(self):
        super().setUp()
        self.observador = None
        if self.modo_do_observador is not None:
            self.observador = self.iniciar_observador(self.modo_do_observador)

    def iniciar_observador(self, modo=COM_HOSPEDEIRO, registro=ACEITA):
        observador = Observador(self.ambiente.env["DBUS_SESSION_BUS_ADDRESS"], modo, registro).iniciar()
        self.addCleanup(observador.encerrar)
        return observador

    def iniciar_com_item(self):
        antes = len(self.observador.registros)
        self.iniciar_programa()
        self.item = self.observador.esperar_item(depois_de=antes)
        return self.item

    # -- what the person sees ----------------------------------------------------------------

    def escondida(self):
        """Withdrawn: unmapped and out of the window manager's list, not merely minimised."""
        return (self.x.informacoes(self.janela)["mapa"] == "IsUnMapped"
                and self.janela not in self.x.janelas_gerenciadas())

    def minimizada(self):
        return self.janela in self.x.janelas_gerenciadas() and "HIDDEN" in self.x.estado(self.janela)

    def esperar_escondida(self, como):
        esperar(self.escondida, 10, "janela escondida na bandeja (%s)" % como)

    def esperar_mostrada_e_focada(self):
        esperar(lambda: self.x.visivel(self.janela) and self.x.janela_ativa() == self.janela, 10,
                "janela mostrada e focada")

    def fechar(self, como):
        """The ways a person closes the main window."""
        if como == "alt_f4":
            # The window manager closes the window it has focused, so the keys wait for it.
            self.x.ativar(self.janela)
            esperar(lambda: self.x.janela_ativa() == self.janela, 10, "janela focada antes do Alt+F4")
            self.x.teclar("alt+F4")
        elif como == "gerenciador":
            self.ambiente.executar(["wmctrl", "-i", "-c", hex(self.janela)], verificar=True)
        elif como == "botao_da_barra":
            self.clicar_na_barra("b-fechar")
        else:
            raise ValueError(como)

    def esperar_status(self, prazo=15):
        processo, self.programa = self.programa, None
        return processo.wait(prazo)


class IconeNoBarramento(CasoComObservador):
    def test_item_menu_e_icone_como_um_painel_le(self):
        item = self.iniciar_com_item()
        self.assertRegex(item, r"^org\.kde\.StatusNotifierItem-%d-1$" % self.programa.pid)
        props = self.observador.propriedades(item)
        esperado = {"Id": "norva-tray", "Title": "Norva", "Category": "ApplicationStatus",
                    "Status": "Active", "ItemIsMenu": False, "Menu": "/MenuBar"}
        self.assertEqual({k: props[k] for k in esperado}, esperado)
        self.assertEqual(props["ToolTip"][2], "Norva")

        pixmaps = props["IconPixmap"]
        self.assertEqual(sorted((w, h) for w, h, _ in pixmaps), [(t, t) for t in TAMANHOS_DO_ICONE])
        for largura, altura, argb in pixmaps:
            with self.subTest(tamanho=largura):
                self.assertEqual(len(argb), largura * altura * 4)
        caminho = os.path.join(self.artefatos, "icone-64.png")
        self.assertEqual(self.observador.salvar_icone(item, caminho), (64, 64))
        # Centre pixel of the 64 px tile, read back from the PNG: opaque brand background, so the
        # bytes are ARGB in network order (a swapped order gives another colour or transparency).
        centro = subprocess.run(["convert", caminho, "-crop", "1x1+6+32", "+repage", "-depth", "8", "rgba:-"],
                                capture_output=True, check=True).stdout
        self.assertEqual(centro[3], 255, "o fundo do ícone não é opaco")
        for canal, valor in zip(centro[:3], FUNDO_DA_MARCA):
            self.assertLessEqual(abs(canal - valor), 24, "cor do fundo do ícone: %r" % (tuple(centro),))

        entradas = self.observador.entradas(item)
        self.assertEqual([p.get("label", p.get("type")) for _, p in entradas],
                         ["Abrir Norva", "Abrir no navegador", "separator", "Sair"])
        for _, p in entradas:
            with self.subTest(entrada=p):
                self.assertNotIn("shortcut", p)
                self.assertTrue(p.get("enabled", True))
                self.assertTrue(p.get("visible", True))
        menu = self.observador.propriedades(item, "com.canonical.dbusmenu", "/MenuBar")
        self.assertEqual((menu["Version"], menu["TextDirection"], menu["Status"]), (3, "ltr", "normal"))

    def test_pedidos_malformados_ao_menu_tem_resposta_clara(self):
        item = self.iniciar_com_item()
        evento = GLib.Variant("i", 0)
        erros = [
            ("GetLayout", GLib.Variant("(iias)", (99, -1, []))),
            ("GetProperty", GLib.Variant("(is)", (99, "label"))),
            ("GetProperty", GLib.Variant("(is)", (1, "inexistente"))),
            ("Event", GLib.Variant("(isvu)", (-5, "clicked", evento, 0))),
            ("AboutToShow", GLib.Variant("(i)", (1234,))),
            ("EventGroup", GLib.Variant("(a(isvu))", ([(99, "clicked", evento, 0)],))),
            ("GetLayout", GLib.Variant("(s)", ("tipos errados",))),
        ]
        for metodo, parametros in erros:
            with self.subTest(metodo=metodo, parametros=str(parametros)):
                with self.assertRaises(GLib.Error):
                    self.observador.menu(item, metodo, parametros)
        # Unknown ids among known ones are listed, and the known "hovered" event does nothing.
        self.assertEqual(self.observador.menu(item, "EventGroup", GLib.Variant(
            "(a(isvu))", ([(1, "hovered", evento, 0), (77, "clicked", evento, 0)],))), ([77],))
        self.assertEqual(self.observador.menu(item, "AboutToShowGroup", GLib.Variant("(ai)", ([0, 4, 50],))),
                         ([], [50]))
        self.assertEqual(self.observador.layout(item, pai=0, profundidade=0), (1, (0, {"children-display": "submenu"}, [])))
        self.assertEqual(self.observador.layout(item, nomes=["label"])[1][2][3], (4, {"label": "Sair"}, []))
        self.assertIsNone(self.programa.poll(), "o programa caiu com os pedidos malformados")
        self.assertTrue(self.x.visivel(self.janela))


class FecharParaABandeja(CasoComObservador):
    def test_fechar_esconde_e_o_clique_esquerdo_traz_de_volta_na_mesma_pagina(self):
        item = self.iniciar_com_item()
        self.abrir_no_hub("/hub/equipe")
        self.esperar_titulo("Equipe & RLS · Norva")
        estado = os.path.join(self.ambiente.config, "br.com.norva.app", ".window-state.json")
        for como in ("alt_f4", "gerenciador", "botao_da_barra"):
            with self.subTest(como=como):
                desde = time.time()
                if os.path.exists(estado):
                    os.remove(estado)
                self.fechar(como)
                self.esperar_escondida(como)
                self.assertTrue(os.path.exists(estado), "fechar não gravou a geometria")
                self.capturar("escondida-" + como)
                # The right button and a secondary click belong to the host: nothing shows.
                self.observador.chamar_item(item, "ContextMenu", GLib.Variant("(ii)", (5, 5)))
                self.observador.chamar_item(item, "SecondaryActivate", GLib.Variant("(ii)", (5, 5)))
                time.sleep(0.5)
                self.assertTrue(self.escondida(), "menu ou clique do meio mostrou a janela")
                self.observador.ativar(item)
                self.esperar_mostrada_e_focada()
                self.assertEqual(self.titulo(), "Equipe & RLS · Norva")
                self.assertEqual(self.hub.pedidos("/hub/equipe", "GET", desde=desde), [],
                                 "a página foi recarregada ao voltar da bandeja")
        self.capturar("de-volta")

    def test_clique_esquerdo_e_abrir_norva_tiram_do_minimizado(self):
        item = self.iniciar_com_item()
        self.hub.esperar_carga("/")
        for nome, trazer in (("clique_esquerdo", lambda: self.observador.ativar(item)),
                             ("abrir_norva", lambda: self.observador.clicar(item, "Abrir Norva"))):
            with self.subTest(nome=nome):
                self.x.minimizar(self.janela)
                esperar(self.minimizada, 10, "janela minimizada")
                trazer()
                self.esperar_mostrada_e_focada()
                self.assertNotIn("HIDDEN", self.x.estado(self.janela))

    def test_abrir_no_navegador_abre_o_hub_ou_a_pagina_mostrada(self):
        self.hub.atrasar_saude(2500)  # holds the start page on screen
        item = self.iniciar_com_item()
        abertos = []

        def abrir_no_navegador(esperado):
            geometria = self.geometria()
            self.observador.clicar(item, "Abrir no navegador")
            abertos.append(esperado)
            esperar(lambda: len(self.ambiente.enderecos_abertos()) == len(abertos), 10,
                    "endereço %s aberto no navegador" % esperado)
            self.assertEqual(self.ambiente.enderecos_abertos(), abertos)
            # Neither shown nor hidden by it.
            self.assertTrue(self.x.visivel(self.janela))
            self.assertEqual(self.geometria(), geometria)

        casos = [("pagina_inicial", TITULO_CONECTANDO, None, self.hub.url),
                 # The label changes when the load starts, the current address when it commits:
                 # wait for the page itself, as a user would see it.
                 ("pagina_do_hub", "Norva BI",
                  lambda: (self.hub.esperar_carga("/"), self.clicar_na_pagina("l-bi"),
                           self.hub.esperar_carga("/hub/modulo/bi")),
                  self.hub.url + "/hub/modulo/bi"),
                 ("pagina_inicial_com_erro", TITULO_SEM_CONEXAO,
                  lambda: (self.hub.cair(), self.clicar_na_barra("b-inicio")), self.hub.url)]
        for nome, titulo, preparar, esperado in casos:
            with self.subTest(nome=nome):
                if preparar:
                    preparar()
                self.esperar_titulo(titulo)
                abrir_no_navegador(esperado)

    def test_sair_com_a_janela_escondida_termina_com_zero(self):
        item = self.iniciar_com_item()
        self.hub.esperar_carga("/")
        self.fechar("alt_f4")
        self.esperar_escondida("alt_f4")
        self.observador.clicar(item, "Sair")
        self.assertEqual(self.esperar_status(), 0)


class SemAnfitriaoNaBandeja(CasoComObservador):
    modo_do_observador = None

    def test_fechar_minimiza_ou_esconde_conforme_o_observador(self):
        # Watchers started (a mode) or stopped (None) one after the other, after the program.
        # A step is a watcher's host mode and how it answers the registration, or None.
        casos = [("sem_observador", [], "minimiza"),
                 ("observador_sem_anfitriao", [(SEM_HOSPEDEIRO, ACEITA)], "minimiza"),
                 ("observador_sem_a_propriedade", [(SEM_PROPRIEDADE, ACEITA)], "esconde"),
                 ("observador_com_anfitriao", [(COM_HOSPEDEIRO, ACEITA)], "esconde"),
                 # A host is there, but the icon is not shown: nothing could bring the window back.
                 ("observador_recusa_o_registro", [(COM_HOSPEDEIRO, RECUSA)], "minimiza"),
                 ("registro_falha", [(COM_HOSPEDEIRO, FALHA)], "minimiza"),
                 ("observador_sem_a_propriedade_recusa", [(SEM_PROPRIEDADE, RECUSA)], "minimiza"),
                 ("outro_observador_aceita_depois_da_recusa",
                  [(COM_HOSPEDEIRO, RECUSA), None, (COM_HOSPEDEIRO, ACEITA)], "esconde"),
                 ("observador_foi_embora", [(COM_HOSPEDEIRO, ACEITA), None], "minimiza"),
                 ("observador_voltou", [(COM_HOSPEDEIRO, ACEITA), None, (COM_HOSPEDEIRO, ACEITA)], "esconde")]
        for nome, passos, esperado in casos:
            with self.subTest(nome=nome):
                self.iniciar_programa()
                self.hub.esperar_carga("/")
                observador = None
                try:
                    for passo in passos:
                        if passo is None:
                            observador.encerrar()
                            observador = None
                            continue
                        # A watcher that appears after the start still gets the item.
                        observador = self.iniciar_observador(*passo)
                        if passo[1] == ACEITA:
                            observador.esperar_item()
                        else:
                            observador.esperar_tentativa()
                    # The icon asks the watcher for a host just after it registers or leaves;
                    # nothing on the bus tells the test when that answer has arrived.
                    time.sleep(0.5)
                    self.fechar("botao_da_barra" if observador is None else "gerenciador")
                    if esperado == "minimiza":
                        esperar(self.minimizada, 10, "janela minimizada ao fechar")
                    else:
                        self.esperar_escondida(nome)
                    self.assertIsNone(self.programa.poll(), "o programa terminou ao fechar")
                finally:
                    if observador is not None:
                        observador.encerrar()
                    # Also after a failed case: a program left running would take the next
                    # case's start as a second instance.
                    status = self.encerrar_programa()
                self.assertEqual(status, 0)

    def test_anfitriao_que_chega_ou_sai_dentro_do_observador_muda_o_fechar(self):
        observador = self.iniciar_observador(SEM_HOSPEDEIRO)
        self.iniciar_programa()
        item = observador.esperar_item()
        self.hub.esperar_carga("/")
        for hospedeiro, esperado in ((COM_HOSPEDEIRO, "esconde"), (SEM_HOSPEDEIRO, "minimiza")):
            with self.subTest(hospedeiro=hospedeiro):
                observador.definir_hospedeiro(hospedeiro)
                time.sleep(0.5)  # the icon reads the property again on the watcher's signal
                self.fechar("gerenciador")
                if esperado == "minimiza":
                    esperar(self.minimizada, 10, "janela minimizada ao fechar")
                else:
                    self.esperar_escondida(hospedeiro)
                observador.ativar(item)
                self.esperar_mostrada_e_focada()

    def test_acao_quit_sem_observador_termina_com_zero(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        self.fechar("gerenciador")
        esperar(self.minimizada, 10, "janela minimizada ao fechar")
        self.ambiente.executar(["gapplication", "action", "br.com.norva.app", "quit"], verificar=True)
        self.assertEqual(self.esperar_status(), 0)
        estado = os.path.join(self.ambiente.config, "br.com.norva.app", ".window-state.json")
        self.assertTrue(os.path.exists(estado), "quit não gravou a geometria")


if __name__ == "__main__":
    principal()
