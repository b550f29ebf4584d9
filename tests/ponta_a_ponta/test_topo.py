# Only the top-level document decides: frames, redirects, script-opened windows, a load that stops.
import os
import time

from caso import TITULO_SEM_CONEXAO, CasoPontaAPonta, principal
from espera import esperar, esperar_estavel
import hub_quadros  # noqa: E402  (tools/ is on the path through cliente_do_hub)


class SoOTopoDecide(CasoPontaAPonta):
    def aberturas_estaveis(self, prazo=6):
        return esperar_estavel(self.ambiente.enderecos_abertos, prazo, "endereços abertos", duracao=1.5)

    def test_quadros_nao_entregam_codigo_nem_abrem_correio_ou_telefone(self):
        desde = self.iniciar_na_pagina("/quadros/saem")
        # Each frame went twice, from its source and from its own code; the top level then goes
        # to a mail address itself, which must still leave, without its attachment.
        externo = "127.0.0.2:%d" % self.hub.porta
        esperar(lambda: self.hub.pedidos("/quadros/sai", desde=desde, origem=externo),
                20, "quadros da outra origem carregados", aceitar=lambda p: len(p) >= 3)
        time.sleep(1.5)
        self.assertEqual(self.hub.pedidos("/app/sessao", desde=desde), [],
                         "a frame's sign-in code was posted")
        self.assertEqual(self.aberturas_estaveis(), [], "a frame's address went to the opener")
        self.capturar("quadros")

    def test_correio_do_topo_sai_sem_anexo(self):
        self.iniciar_na_pagina("/quadros/correio-do-topo")
        esperar(self.ambiente.enderecos_abertos, 20, "endereço de correio aberto",
                aceitar=lambda a: any(e.startswith("mailto:") for e in a))
        correios = [e for e in self.aberturas_estaveis() if e.startswith("mailto:")]
        self.assertEqual(correios, ["mailto:quadro@exemplo.org?subject=topo"])

    def test_janela_aberta_sem_gesto_chega_as_regras_e_nao_vai_ao_navegador(self):
        # Windows a script opens from a timer and after a fetch reach the new-window rules, which
        # give the system opener only what a gesture of the user asked for.
        desde = self.iniciar_na_pagina("/quadros/janelas")
        esperar(lambda: self.hub.pedidos("/v1/saude", desde=desde), 20, "o fetch da página")
        time.sleep(1.0)
        self.assertEqual(self.aberturas_estaveis(), [])
        self.assertEqual(self.x.janelas_do_programa(), [self.janela])

    def test_link_de_fora_que_redireciona_ao_hub_sai_e_nada_carrega(self):
        desde = self.iniciar_na_pagina("/quadros/redirecionamento")
        fora = "%s/quadros/redireciona?para=%s" % (self.hub.externo,
                                                    (self.hub.url + "/hub/equipe").replace(":", "%3A").replace("/", "%2F"))
        esperar(self.ambiente.enderecos_abertos, 20, "endereço de fora aberto no navegador",
                aceitar=lambda a: bool(a))
        self.assertEqual(self.aberturas_estaveis(), [fora])
        self.assertNotIn("/hub/equipe", self.hub.cargas(desde))
        self.assertEqual(self.esperar_titulo_estavel(), "Norva Hub")

    def test_quadro_que_navega_nao_faz_da_falha_de_fora_uma_queda_do_hub(self):
        self.iniciar_na_pagina("/quadros/com-inquieto")
        sem_resposta = hub_quadros.endereco_sem_resposta(self.hub.externo)
        esperar(self.ambiente.enderecos_abertos, 20, "endereço sem resposta levado ao navegador",
                aceitar=lambda a: sem_resposta in a)
        self.assertNotEqual(self.esperar_titulo_estavel(duracao=1.5), TITULO_SEM_CONEXAO)

    def test_anexo_de_um_modulo_devolve_o_rotulo_do_modulo(self):
        pasta = os.path.join(self.ambiente.casa, "Downloads")
        self.iniciar_na_pagina("/hub/modulo/frete?anexo=1")
        esperar(lambda: os.listdir(pasta) if os.path.isdir(pasta) else [], 20, "anexo salvo",
                aceitar=lambda a: "relatorio.pdf" in a)
        self.assertEqual(self.esperar_titulo_estavel(duracao=1.5), "Norva Frete")


if __name__ == "__main__":
    principal()
