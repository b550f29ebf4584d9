# When a view's web process dies the window works again: the content view comes back through the
# start page, the title bar reloads, and repeated deaths stop on the start page's error state.
import os
import signal
import time

import test_politica_de_conteudo
from caso import TITULO_SEM_CONEXAO, Barra, CasoPontaAPonta, principal
from espera import esperar, esperar_estavel

PROCESSO_WEB = "WebKitWebProces"  # the kernel keeps 15 characters of the name


def processos_web(raiz):
    """The program's WebKit web processes as (pid, start time), oldest first."""
    filhos, nomes, inicios = {}, {}, {}
    for entrada in os.listdir("/proc"):
        if not entrada.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entrada, encoding="utf-8", errors="replace") as arquivo:
                estado = arquivo.read()
        except OSError:
            continue
        nome = estado[estado.index("(") + 1:estado.rindex(")")]
        campos = estado[estado.rindex(")") + 2:].split()
        pid = int(entrada)
        filhos.setdefault(int(campos[1]), []).append(pid)
        nomes[pid], inicios[pid] = nome, int(campos[19])
    achados, pendentes = [], [raiz]
    while pendentes:
        for filho in filhos.get(pendentes.pop(), []):
            pendentes.append(filho)
            if nomes[filho] == PROCESSO_WEB:
                achados.append(filho)
    return sorted(((pid, inicios[pid]) for pid in achados), key=lambda p: p[1])


class Recuperacao(CasoPontaAPonta):
    def botao_tentar_de_novo(self, nome):
        return test_politica_de_conteudo.botao_tentar_de_novo(self, nome)

    def iniciar_no_hub(self):
        self.iniciar_programa()
        self.hub.esperar_carga("/")
        self.esperar_titulo("Norva Hub")
        # The title bar's page loads first, so its process is the oldest one.
        return esperar(lambda: processos_web(self.programa.pid), 10, "processos web",
                       aceitar=lambda p: len(p) >= 2)[0][0]

    def matar_o_conteudo(self, barra):
        """Kills every web process but the title bar's: the content view's and any it left idle."""
        mortos = [pid for pid, _ in processos_web(self.programa.pid) if pid != barra]
        self.assertTrue(mortos, "nenhum processo web além do da barra")
        for pid in mortos:
            os.kill(pid, signal.SIGKILL)
        return mortos

    def esperar_volta_ao_hub(self, desde):
        self.hub.esperar_pedido("/v1/saude", desde=desde)
        self.hub.esperar_carga("/", desde=desde)
        self.esperar_titulo("Norva Hub")

    def esperar_barra_na_tela(self):
        self._barra = None
        return esperar(self._medir_barra, 20, "barra de título desenhada")

    def _medir_barra(self):
        try:
            return Barra.medir(self.x, self.janela, self.capturar("barra-medida", pintada=False))
        except AssertionError:
            return None

    def test_conteudo_morto_volta_pela_pagina_inicial(self):
        barra = self.iniciar_no_hub()
        desde = time.time()
        self.matar_o_conteudo(barra)
        self.esperar_volta_ao_hub(desde)
        self.assertIn(barra, [pid for pid, _ in processos_web(self.programa.pid)], "a barra foi junto")
        self.capturar("hub-de-volta")
        self.assertIsNone(self.programa.poll(), "o programa terminou")

    def test_barra_morta_recarrega_e_os_botoes_funcionam(self):
        barra = self.iniciar_no_hub()
        antes = {pid for pid, _ in processos_web(self.programa.pid)}
        desde = time.time()
        os.kill(barra, signal.SIGKILL)
        esperar(lambda: {pid for pid, _ in processos_web(self.programa.pid)} - antes, 20,
                "um processo novo para a barra")
        self.esperar_barra_na_tela()
        # The content view was not touched: no new connection attempt, the same page and title.
        self.assertEqual(esperar_estavel(self.titulo, 10, "título", duracao=1.5), "Norva Hub")
        self.assertEqual(self.hub.pedidos("/v1/saude", desde=desde), [])
        self.capturar("barra-recarregada")
        self.clicar_na_barra("b-max")
        esperar(lambda: self.x.maximizada(self.janela), 10, "janela maximizada")
        self.esperar_barra_na_tela()
        self.clicar_na_barra("b-max")
        esperar(lambda: not self.x.maximizada(self.janela), 10, "janela restaurada")
        self.esperar_barra_na_tela()
        recarga = time.time()
        self.clicar_na_barra("b-recarregar")
        self.hub.esperar_carga("/", desde=recarga)
        self.assertIsNone(self.programa.poll(), "o programa terminou")

    def test_tres_quedas_em_um_minuto_param_no_erro(self):
        barra = self.iniciar_no_hub()
        for queda in (1, 2):
            with self.subTest(queda=queda):
                desde = time.time()
                self.matar_o_conteudo(barra)
                self.esperar_volta_ao_hub(desde)
        desde = time.time()
        self.matar_o_conteudo(barra)
        self.esperar_titulo(TITULO_SEM_CONEXAO)
        self.assertEqual(esperar_estavel(self.titulo, 15, "título", duracao=3.0), TITULO_SEM_CONEXAO)
        # The error state makes no attempt of its own: the start page does not loop.
        self.assertEqual(self.hub.pedidos("/v1/saude", desde=desde), [])
        self.assertEqual(self.hub.cargas(desde), [])
        self.capturar("erro-depois-da-terceira-queda")
        # The hub is up; the user's retry brings it back.
        volta = time.time()
        self.x.clicar(self.janela, *self.botao_tentar_de_novo("cartao-de-erro"))
        self.esperar_volta_ao_hub(volta)
        self.assertIsNone(self.programa.poll(), "o programa terminou")


if __name__ == "__main__":
    principal()
