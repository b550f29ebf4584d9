# What the screen showed during a start, read from outside by bench/pintura (X DAMAGE + reads).
"""Paint times of a start from the watcher's lines.

The watcher prints, at every change, the colours at a grid of points of each large window
(rows 8, 20, 60 and 88 px from the top, 30 %, 50 % and 70 % of the height, 20 px from the
bottom; nine columns from 2 % to 98 % of the width). From them, per window:

- `janela`: the first read in which no point shows the root's colour any more: the window is
  on screen with something of its own;
- `cartao`: the first read in which the start page's card is painted: the three middle points
  of the middle row are off the page's paper while the outer ones of that row are on it;
- `hub`: the first read that shows the hub's static page (its green header and its paper);
- `clarao`: whether any read before the card (or before the hub page, for a program without
  a start page) showed a pure white or pure black area outside the card's place;
- `cores_da_inicial`: whether the first read with the window on screen already had the start
  page's colours: the title bar's on the top rows, the paper on the rest.
"""
import os
import subprocess
import time

COR_DA_RAIZ = 0x7F007F
PAPEL = 0xEFF1F3
BARRA = 0x24212B
CABECALHO_DO_HUB = 0x1D5842
PAPEL_DO_HUB = 0xF4F1EA
BRANCO = 0xFFFFFF
PRETO = 0x000000

# Indices into the grid: rows and columns as the watcher reads them.
LINHAS_DA_BARRA = (0, 1)
LINHAS_DO_CONTEUDO = (2, 3, 4, 5, 6, 7)
LINHA_DO_MEIO = 5
COLUNAS_DO_CARTAO = (3, 4, 5)


def distancia(a, b):
    return max(abs(((a >> s) & 0xFF) - ((b >> s) & 0xFF)) for s in (16, 8, 0))


# The paper's grid lines are 10 away from it; white is 16.
def perto(cor, alvo, tolerancia=12):
    return distancia(cor, alvo) <= tolerancia


class Vigia:
    """The watcher of one start: started before the program, read once it has loaded."""

    def __init__(self, programa, env, pasta, imagens=None):
        self.saida = os.path.join(pasta, "pintura.txt")
        pronto = os.path.join(pasta, "pintura.pronto")
        with open(self.saida, "w") as saida:
            self.processo = subprocess.Popen([programa, pronto] + ([imagens] if imagens else []),
                                             env=env, stdout=saida, stderr=subprocess.DEVNULL)
        fim = time.monotonic() + 5
        while not os.path.exists(pronto) and time.monotonic() < fim:
            if self.processo.poll() is not None:
                raise RuntimeError("o vigia da tela terminou antes de ficar pronto")
            time.sleep(0.005)

    def encerrar(self):
        if self.processo.poll() is None:
            self.processo.terminate()
            try:
                self.processo.wait(5)
            except subprocess.TimeoutExpired:
                self.processo.kill()
                self.processo.wait(5)
        return ler(self.saida)


def ler(caminho):
    """{window: [(time, grid)]}, grid as rows of colours, in the order read."""
    janelas = {}
    try:
        linhas = open(caminho).read().splitlines()
    except OSError:
        return janelas
    for linha in linhas:
        partes = linha.split()
        if not partes or partes[0] == "mapa" or len(partes) < 7:
            continue
        try:
            quando, janela = float(partes[0]), partes[1]
            grade = [[int(cor, 16) for cor in linha_da_grade.split(":", 1)[1].split(",")]
                     for linha_da_grade in partes[6:]]
        except ValueError:
            continue
        janelas.setdefault(janela, []).append((quando, grade))
    return janelas


def _tem_raiz(grade):
    return any(cor == COR_DA_RAIZ for linha in grade for cor in linha)


def _eh_hub(grade):
    cores = [cor for linha in grade for cor in linha]
    return (sum(cor == CABECALHO_DO_HUB for cor in cores) >= 5
            and sum(cor == PAPEL_DO_HUB for cor in cores) >= 5)


def _cartao(grade):
    meio = grade[LINHA_DO_MEIO]
    dentro = [meio[c] for c in COLUNAS_DO_CARTAO]
    fora = [cor for c, cor in enumerate(meio) if c not in COLUNAS_DO_CARTAO]
    return (all(not perto(cor, PAPEL, 8) and cor != COR_DA_RAIZ for cor in dentro)
            and all(perto(cor, PAPEL) for cor in fora))


def _clarao(grade):
    for l in LINHAS_DA_BARRA + LINHAS_DO_CONTEUDO:
        for c, cor in enumerate(grade[l]):
            if l == LINHA_DO_MEIO and c in COLUNAS_DO_CARTAO:
                continue
            if cor in (BRANCO, PRETO):
                return True
    return False


def _cores_da_inicial(grade):
    barra = all(perto(cor, BARRA, 40) for l in LINHAS_DA_BARRA for cor in grade[l])
    resto = [cor for l in LINHAS_DO_CONTEUDO for cor in grade[l]]
    return barra and sum(perto(cor, PAPEL) for cor in resto) >= 0.8 * len(resto)


def tempos(janelas, inicio, pagina_inicial):
    """The paint times of the program's window (the one with most reads), since `inicio`; the
    card and the start page's colours only for a program with the start page."""
    if not janelas:
        return {}
    leituras = max(janelas.values(), key=len)
    resultado = {}
    clarao = False
    for quando, grade in leituras:
        if len(grade) <= LINHA_DO_MEIO or _tem_raiz(grade):
            continue
        if "janela" not in resultado:
            resultado["janela"] = quando - inicio
            if pagina_inicial:
                resultado["cores_da_inicial"] = _cores_da_inicial(grade)
        if "hub" not in resultado and _eh_hub(grade):
            resultado["hub"] = quando - inicio
        if pagina_inicial and "cartao" not in resultado and "hub" not in resultado and _cartao(grade):
            resultado["cartao"] = quando - inicio
        if "cartao" not in resultado and "hub" not in resultado and _clarao(grade):
            clarao = True
    if "janela" in resultado:
        resultado["clarao"] = clarao
    return resultado
