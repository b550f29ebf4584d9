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
        # The title bar's page loads after the hub's first page: once it is on screen, both
        # views' processes are up, and none is killed while it is still starting.
        self.esperar_barra_na_tela()
        return esperar(lambda: processos_web(self.programa.pid), 10, "processos web")

    def matar(self, pids):
        self.assertTrue(pids, "nenhum processo web para matar")
        for pid in pids:
            os.kill(pid, signal.SIGKILL)

    def matar_todos(self):
        """Kills every web process of the program: both views' pages die, whichever holds which."""
        self.matar([pid for pid, _ in processos_web(self.programa.pid)])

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

    def verificar_botoes_da_barra(self):
        """The title bar drives the window and the content view again."""
        self.esperar_barra_na_tela()
        self.clicar_na_barra("b-max")
        esperar(lambda: self.x.maximizada(self.janela), 10, "janela maximizada")
        self.esperar_barra_na_tela()
        self.clicar_na_barra("b-max")
        esperar(lambda: not self.x.maximizada(self.janela), 10, "janela restaurada")
        self.esperar_barra_na_tela()
        recarga = time.time()
        self.clicar_na_barra("b-recarregar")
        self.hub.esperar_carga("/", desde=recarga)

    def test_processos_mortos_voltam_pela_pagina_inicial_e_a_barra_recarrega(self):
        self.iniciar_no_hub()
        desde = time.time()
        self.matar_todos()
        self.esperar_volta_ao_hub(desde)
        self.capturar("hub-de-volta")
        self.verificar_botoes_da_barra()
        self.assertIsNone(self.programa.poll(), "o programa terminou")

    def test_barra_com_processo_proprio_recarrega_sem_mexer_no_conteudo(self):
        processos = self.iniciar_no_hub()
        if len(processos) < 2:
            self.skipTest("a barra de título está no mesmo processo web que o conteúdo")
        # The title bar's page loads after the hub's first page, so its process is the newest.
        barra = processos[-1][0]
        antes = {pid for pid, _ in processos}
        desde = time.time()
        self.matar([barra])
        esperar(lambda: {pid for pid, _ in processos_web(self.programa.pid)} - antes, 20,
                "um processo novo para a barra")
        self.esperar_barra_na_tela()
        self.assertEqual(esperar_estavel(self.titulo, 10, "título", duracao=1.5), "Norva Hub")
        self.assertEqual(self.hub.pedidos("/v1/saude", desde=desde), [])
        self.capturar("barra-recarregada")
        self.verificar_botoes_da_barra()

    def test_tres_quedas_em_um_minuto_param_no_erro(self):
        self.iniciar_no_hub()
        for queda in (1, 2):
            with self.subTest(queda=queda):
                desde = time.time()
                self.matar_todos()
                self.esperar_volta_ao_hub(desde)
        desde = time.time()
        self.matar_todos()
        self.esperar_titulo(TITULO_SEM_CONEXAO)
        self.assertEqual(esperar_estavel(self.titulo, 15, "título", duracao=3.0), TITULO_SEM_CONEXAO)
        # The error state makes no attempt of its own: the start page does not loop.
        self.assertEqual(self.hub.pedidos("/v1/saude", desde=desde), [])
        self.assertEqual(self.hub.cargas(desde), [])
        self.esperar_barra_na_tela()
        self.capturar("erro-depois-da-terceira-queda")
        # The hub is up; the user's retry brings it back.
        volta = time.time()
        self.x.clicar(self.janela, *self.botao_tentar_de_novo("cartao-de-erro"))
        self.esperar_volta_ao_hub(volta)
        self.assertIsNone(self.programa.poll(), "o programa terminou")


if __name__ == "__main__":
    principal()
