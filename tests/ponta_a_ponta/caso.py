# Base of every end-to-end test: a fresh desktop, a local hub and the real program per test.
"""Run one module, class or test with Debian's python3 (needs Xvfb, openbox, xdotool, ...):

    NORVA_PROGRAMA=build/norva /usr/bin/python3 tests/ponta_a_ponta/test_janela.py [Classe.teste]

Screenshots and logs of each test (program output, hub log, Xvfb and openbox output) are kept
under artefatos/ponta_a_ponta/<Classe.teste>/, or under $NORVA_ARTEFATOS/<Classe.teste>/ so that
two runs of the same test on one machine do not overwrite each other's.
"""
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

from ambiente import Ambiente, encerrar_processo, falta_programa
from cliente_do_hub import RAIZ, Hub
from espera import esperar, esperar_estavel
from janela_x11 import X11, cores_distintas

# NORVA_PROGRAMA wins; CTest names the program of the build tree it runs in; else build/norva.
PROGRAMA = (os.environ.get("NORVA_PROGRAMA") or os.environ.get("NORVA_PROGRAMA_DA_COMPILACAO")
            or os.path.join(RAIZ, "build", "norva"))
ARTEFATOS = os.environ.get("NORVA_ARTEFATOS") or os.path.join(RAIZ, "artefatos", "ponta_a_ponta")
FERRAMENTAS = ("Xvfb", "openbox", "dbus-daemon", "xdotool", "xprop", "xwininfo", "import", "convert",
               "gdbus")
SUFIXO_DO_AGENTE = " NorvaDesktop/0.1.0"
TITULO_CONECTANDO = "Conectando à Norva…"
TITULO_SEM_CONEXAO = "Norva · Sem conexão"
ALTURA_DA_BARRA = 40
SAIDA_DE_PULO = 77  # CTest's SKIP_RETURN_CODE


def motivo_para_pular():
    """Why the suite cannot run on this machine, or None."""
    if not os.access(PROGRAMA, os.X_OK):
        return "programa não encontrado: %s (defina NORVA_PROGRAMA ou compile build/norva)" % PROGRAMA
    falta = falta_programa(*FERRAMENTAS)
    return "ferramenta ausente: %s" % falta if falta else None


def principal():
    """Entry point of each test module: skip cleanly when the program or the tools are missing."""
    motivo = motivo_para_pular()
    if motivo:
        print("PULADO: " + motivo)
        sys.exit(SAIDA_DE_PULO)
    unittest.main(module="__main__", verbosity=2)


class Barra:
    """Centres of the title bar's controls, in window coordinates.

    The window buttons touch the right edge (46 px each, the open-in-browser button 28 px
    with 4 + 6 px beside it); the four navigation buttons are 28 px squares 2 px apart, 9 px
    after the 1 px separator, whose column is found in a screenshot because the brand word
    before it is as wide as the font makes it."""

    COR_DO_SEPARADOR = (62, 60, 68)  # rgba(255,255,255,.12) over #24212b

    def __init__(self, largura, separador):
        self.largura = largura
        self.separador = separador

    @classmethod
    def medir(cls, x11, janela, captura):
        x, y, largura, _ = x11.geometria(janela)
        rgb = x11.pixels(captura, x, y + 12, 260, 17)
        for coluna in range(260):
            iguais = sum(1 for linha in range(17)
                         if all(abs(rgb[(linha * 260 + coluna) * 3 + c] - cls.COR_DO_SEPARADOR[c]) <= 8
                                for c in range(3)))
            if iguais >= 12:
                return cls(largura, coluna)
        raise AssertionError("separador da barra de título não encontrado na captura %s" % captura)

    def botao(self, ident):
        direita = {"b-fechar": 23, "b-max": 69, "b-min": 115, "b-nav-ext": 162}
        if ident in direita:
            return (self.largura - direita[ident], ALTURA_DA_BARRA // 2)
        ordem = ["b-voltar", "b-avancar", "b-recarregar", "b-inicio"].index(ident)
        return (self.separador + 1 + 9 + 14 + ordem * 30, ALTURA_DA_BARRA // 2)

    def area_livre(self):
        """A draggable spot: the context pill in the middle of the bar."""
        return (self.largura // 2, ALTURA_DA_BARRA // 2)

    def retangulo(self, ident, x_da_janela, y_da_janela):
        """Screen rectangle of a button, for crops."""
        cx, cy = self.botao(ident)
        meia = 23 if ident in ("b-fechar", "b-max", "b-min") else 14
        return (x_da_janela + cx - meia, y_da_janela + cy - 20 if meia == 23 else y_da_janela + cy - 14,
                2 * meia, 40 if meia == 23 else 28)


class CasoPontaAPonta(unittest.TestCase):
    programa = None
    janela = None

    def setUp(self):
        nome = self.id().split(".", 1)[-1]
        self.artefatos = os.path.join(ARTEFATOS, re.sub(r"[^\w.-]", "_", nome))
        shutil.rmtree(self.artefatos, ignore_errors=True)
        os.makedirs(self.artefatos)
        self.ambiente = Ambiente(self.artefatos)
        self.addCleanup(self.ambiente.encerrar)
        self.ambiente.iniciar()
        self.x = X11(self.ambiente)
        self.hub = Hub(self.ambiente)
        self.addCleanup(self._capturar_ao_final)
        self.inicio = time.time()

    def _capturar_ao_final(self):
        try:
            self.capturar("final")
        except Exception:  # a picture of the end is a bonus, never a reason to fail
            pass
        if self.programa is not None:
            self.encerrar_programa()

    # -- the program -------------------------------------------------------------------------

    def ambiente_do_programa(self, hub_url=None):
        env = dict(self.ambiente.env)
        env["NORVA_HUB_URL"] = hub_url or self.hub.url
        return env

    def iniciar_programa(self, *argumentos, hub_url=None, esperar_janela=True, programa=PROGRAMA):
        numero = len([n for n in os.listdir(self.artefatos) if n.startswith("programa")])
        saida = open(os.path.join(self.artefatos, "programa-%d.log" % numero), "ab")
        self.programa = self.ambiente.registrar_processo(subprocess.Popen(
            [programa, *argumentos], env=self.ambiente_do_programa(hub_url), cwd=self.ambiente.casa,
            stdout=saida, stderr=saida))
        saida.close()
        if esperar_janela:
            self.janela = self.esperar_janela_principal()
        return self.programa

    def esperar_janela_principal(self, prazo=30):
        def procurar():
            if self.programa.poll() is not None:
                raise AssertionError("o programa terminou (status %s) antes de mostrar a janela"
                                     % self.programa.returncode)
            janelas = [j for j in self.x.janelas_do_programa() if self.x.visivel(j)]
            return max(janelas, key=lambda j: self.x.geometria(j)[2] * self.x.geometria(j)[3]) if janelas else None
        return esperar(procurar, prazo, "janela principal do programa")

    def encerrar_programa(self, prazo=15):
        """Quits through the application's quit action (as the desktop does); returns the status."""
        processo, self.programa = self.programa, None
        if processo is None or processo.poll() is not None:
            return processo.returncode if processo else None
        self.ambiente.executar(["gdbus", "call", "--session", "--dest", "br.com.norva.app", "--object-path",
                                "/br/com/norva/app", "--method", "org.gtk.Actions.Activate", "quit", "[]", "{}"])
        try:
            return processo.wait(prazo)
        except subprocess.TimeoutExpired:
            encerrar_processo(processo)
            raise AssertionError("o programa não terminou %d s depois da ação quit" % prazo)

    def segunda_execucao(self, *argumentos, prazo=30):
        """Starts the program again while it runs; returns its exit status."""
        resultado = subprocess.run([PROGRAMA, *argumentos], env=self.ambiente_do_programa(),
                                   cwd=self.ambiente.casa, capture_output=True, timeout=prazo)
        with open(os.path.join(self.artefatos, "segunda-execucao.log"), "ab") as saida:
            saida.write(b"$ norva %s\n%s%s" % (" ".join(argumentos).encode(), resultado.stdout, resultado.stderr))
        return resultado.returncode

    # -- what the person sees ----------------------------------------------------------------

    def titulo(self):
        return self.x.titulo(self.janela)

    def esperar_titulo(self, esperado, prazo=20):
        return esperar(self.titulo, prazo, "título da janela %r" % esperado, aceitar=lambda t: t == esperado)

    def esperar_titulo_estavel(self, prazo=20, duracao=0.6):
        return esperar_estavel(self.titulo, prazo, "título da janela", duracao=duracao)

    def geometria(self):
        return self.x.geometria(self.janela)

    def barra(self):
        """The bar of the program on screen, measured once it is drawn: until its faces are in,
        the bar page shows its colour alone, and a click there lands on nothing."""
        if (getattr(self, "_barra", None) is None or self._barra_de is not self.programa
                or self._barra.largura != self.geometria()[2]):
            self._barra = esperar(self._medir_barra, 10, "barra de título desenhada")
            self._barra_de = self.programa
        return self._barra

    def _medir_barra(self):
        try:
            return Barra.medir(self.x, self.janela, self.capturar("barra-medida"))
        except AssertionError:
            return None

    def clicar_na_barra(self, ident, vezes=1):
        self.x.clicar(self.janela, *self.barra().botao(ident), vezes=vezes)

    def clicar_na_pagina(self, ident):
        """Clicks an element of a hub page shown in the content view (ids from tools/hub_paginas.py)."""
        x, y = self.hub.posicao(ident)
        self.x.clicar(self.janela, x, ALTURA_DA_BARRA + y)

    def focar_conteudo(self):
        """Gives the content view the keyboard focus with a click on an empty spot of the page."""
        x, y, largura, altura = self.geometria()
        self.x.clicar(self.janela, largura - 60, altura - 60)

    def capturar(self, nome, pintada=True):
        """Saves a screenshot; by default first waits until both views have painted something,
        since the engine paints a moment after a page reports its load."""
        caminho = os.path.join(self.artefatos, nome + ".png")
        if not pintada or self.janela is None or not self.x.visivel(self.janela):
            return self.x.capturar_tela(caminho)
        def pintou():
            self.x.capturar_tela(caminho)
            x, y, largura, altura = self.geometria()
            barra = self.x.pixels(caminho, x, y, largura, ALTURA_DA_BARRA, amostra=4)
            conteudo = self.x.pixels(caminho, x, y + ALTURA_DA_BARRA, largura, altura - ALTURA_DA_BARRA, amostra=4)
            return cores_distintas(barra) > 3 and cores_distintas(conteudo) > 3
        try:
            esperar(pintou, 15, "janela pintada para a captura %s" % nome)
        except AssertionError:
            pass  # an unpainted picture is still evidence; the test decides on what it checks
        return caminho

    def iniciar_na_pagina(self, pagina):
        """Starts the program with the hub's home sending the view on to `pagina`, and waits for
        that page's load; returns when the start began."""
        self.hub.abrir_em(pagina)
        desde = time.time()
        self.iniciar_programa()
        self.hub.esperar_carga(pagina, desde=desde, prazo=30)
        return desde

    def abrir_no_hub(self, caminho, prazo=20):
        """Brings the content view to a hub page by a sign-in-free route: the home page's links
        or the view's own start; used by tests that need a given page on screen."""
        desde = time.time()
        self.hub.esperar_carga("/", prazo=prazo)
        if caminho != "/":
            self.clicar_na_pagina({"/links": "l-links", "/iframe": "l-iframe", "/hub/modulo/bi": "l-bi",
                                   "/hub/equipe": "l-equipe", "/entrar": "l-entrar"}[caminho])
            self.hub.esperar_carga(caminho, desde=desde, prazo=prazo)

    def pedidos_do_conteudo(self, desde=0.0):
        return [e for e in self.hub.registro() if e["t"] >= desde]
