# Observes and drives X11 windows from outside, as a person at the desktop would.
import os
import re
import subprocess

CLASSE = "br.com.norva.app"


def _octais_para_utf8(texto):
    # xprop writes bytes it does not trust as \ooo escapes; turn them back into UTF-8 text.
    bruto = bytearray()
    i = 0
    while i < len(texto):
        if texto[i] == "\\" and re.fullmatch(r"[0-7]{3}", texto[i + 1:i + 4]):
            bruto.append(int(texto[i + 1:i + 4], 8))
            i += 4
        elif texto[i] == "\\" and i + 1 < len(texto):
            bruto.extend(texto[i + 1].encode("utf-8"))
            i += 2
        else:
            bruto.extend(texto[i].encode("utf-8"))
            i += 1
    return bruto.decode("utf-8", errors="replace")


class X11:
    def __init__(self, ambiente):
        self.ambiente = ambiente

    def _rodar(self, *argumentos, timeout=10):
        return self.ambiente.executar(list(argumentos), timeout=timeout)

    def propriedade(self, janela, nome):
        """The raw value text of one property, or None when the window does not have it."""
        saida = self._rodar("xprop", "-id", str(janela), "-notype", nome)
        correspondencia = re.match(r"^%s\s*(?:=|:)\s*(.*)$" % re.escape(nome), saida.strip(), re.S)
        return correspondencia.group(1) if correspondencia else None

    # -- finding -----------------------------------------------------------------------------

    def janelas_gerenciadas(self):
        saida = self._rodar("xprop", "-root", "-notype", "_NET_CLIENT_LIST")
        return [int(x, 16) for x in re.findall(r"0x[0-9a-fA-F]+", saida)]

    def classe(self, janela):
        valor = self.propriedade(janela, "WM_CLASS") or ""
        return re.findall(r'"([^"]*)"', valor)

    def janelas_do_programa(self):
        """Managed (mapped at least once, not withdrawn) windows whose class is the program's."""
        return [j for j in self.janelas_gerenciadas() if CLASSE in self.classe(j)]

    # -- reading -----------------------------------------------------------------------------

    def titulo(self, janela):
        valor = self.propriedade(janela, "_NET_WM_NAME")
        if valor is None:
            return None
        correspondencia = re.match(r'^"(.*)"$', valor.strip(), re.S)
        return _octais_para_utf8(correspondencia.group(1)) if correspondencia else None

    def estado(self, janela):
        """The set of _NET_WM_STATE atoms, without the prefix: {"MAXIMIZED_VERT", "HIDDEN", ...}."""
        valor = self.propriedade(janela, "_NET_WM_STATE") or ""
        return {atomo.strip().replace("_NET_WM_STATE_", "") for atomo in valor.split(",") if atomo.strip()}

    def maximizada(self, janela):
        return {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= self.estado(janela)

    def informacoes(self, janela):
        """xwininfo's fields: absolute position, size and map state."""
        saida = self._rodar("xwininfo", "-id", str(janela))
        campos = {}
        for nome, chave in (("Absolute upper-left X", "x"), ("Absolute upper-left Y", "y"),
                            ("Width", "largura"), ("Height", "altura")):
            achado = re.search(r"%s:\s+(-?\d+)" % re.escape(nome), saida)
            campos[chave] = int(achado.group(1)) if achado else None
        achado = re.search(r"Map State:\s+(\w+)", saida)
        campos["mapa"] = achado.group(1) if achado else None
        return campos

    def geometria(self, janela):
        info = self.informacoes(janela)
        return (info["x"], info["y"], info["largura"], info["altura"])

    def visivel(self, janela):
        return self.informacoes(janela)["mapa"] == "IsViewable" and "HIDDEN" not in self.estado(janela)

    def janela_ativa(self):
        valor = self._rodar("xprop", "-root", "-notype", "_NET_ACTIVE_WINDOW")
        achado = re.search(r"0x[0-9a-fA-F]+", valor)
        return int(achado.group(0), 16) if achado else None

    def tamanho_da_tela(self):
        saida = self._rodar("xwininfo", "-root")
        return (int(re.search(r"Width:\s+(\d+)", saida).group(1)),
                int(re.search(r"Height:\s+(\d+)", saida).group(1)))

    # -- acting ------------------------------------------------------------------------------

    def mover_ponteiro(self, janela, x, y):
        self._rodar("xdotool", "mousemove", "--window", str(janela), str(int(x)), str(int(y)))

    def clicar(self, janela, x, y, vezes=1):
        """Clicks at (x, y) relative to the window's top-left corner with real (XTEST) events."""
        self._rodar("xdotool", "mousemove", "--window", str(janela), str(int(x)), str(int(y)),
                    "click", "--repeat", str(vezes), "--delay", "80", "1")

    def arrastar(self, janela, de, para, passos=12):
        """Presses the primary button at `de`, moves in steps to `para`, releases there.

        Points are relative to the window where the drag starts; the moves are sent in screen
        coordinates, since the window itself moves under the pointer."""
        x0, y0 = self.geometria(janela)[:2]
        comandos = ["xdotool", "mousemove", str(x0 + de[0]), str(y0 + de[1]), "sleep", "0.1", "mousedown", "1"]
        for passo in range(1, passos + 1):
            x = x0 + de[0] + (para[0] - de[0]) * passo // passos
            y = y0 + de[1] + (para[1] - de[1]) * passo // passos
            comandos += ["sleep", "0.04", "mousemove", str(x), str(y)]
        comandos += ["sleep", "0.2", "mouseup", "1"]
        self._rodar(*comandos, timeout=20)

    def teclar(self, *teclas):
        """Presses keys with real (XTEST) events in the focused window, e.g. "F5", "alt+Left"."""
        self._rodar("xdotool", "key", "--delay", "60", *teclas)

    def ativar(self, janela):
        self._rodar("xdotool", "windowactivate", "--sync", str(janela), timeout=15)

    def minimizar(self, janela):
        self._rodar("xdotool", "windowminimize", "--sync", str(janela), timeout=15)

    # -- pictures ----------------------------------------------------------------------------

    def capturar_tela(self, caminho):
        os.makedirs(os.path.dirname(caminho), exist_ok=True)
        self._rodar("import", "-window", "root", caminho, timeout=30)
        return caminho

    def pixels_da_tela(self, x, y, largura, altura):
        """Raw RGB bytes of a rectangle of the screen as it is now, with no file in between:
        quick enough to catch a state that lasts only a few seconds."""
        return subprocess.run(
            ["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (largura, altura, x, y), "-depth", "8",
             "rgb:-"], env=self.ambiente.env, capture_output=True, check=True, timeout=30).stdout

    def salvar_pixels(self, rgb, largura, altura, caminho):
        """Saves raw RGB bytes (from `pixels_da_tela`) as a picture."""
        subprocess.run(["convert", "-size", "%dx%d" % (largura, altura), "-depth", "8", "rgb:-", caminho],
                       input=rgb, check=True, timeout=30)
        return caminho

    def pixels(self, caminho, x, y, largura, altura, amostra=1):
        """Raw RGB bytes of a rectangle of a saved screenshot (every `amostra`-th pixel each way)."""
        reducao = ["-sample", "%d%%" % (100 // amostra)] if amostra > 1 else []
        return subprocess.run(
            ["convert", caminho, "-crop", "%dx%d+%d+%d" % (largura, altura, x, y), "+repage", *reducao,
             "-depth", "8", "rgb:-"], capture_output=True, check=True, timeout=30).stdout

    def recortar(self, caminho, destino, x, y, largura, altura):
        subprocess.run(["convert", caminho, "-crop", "%dx%d+%d+%d" % (largura, altura, x, y), "+repage",
                        destino], check=True, timeout=30)
        return destino


def cores_distintas(rgb):
    return len({rgb[i:i + 3] for i in range(0, len(rgb) - 2, 3)})


def cor_media(rgb):
    quantidade = max(len(rgb) // 3, 1)
    return tuple(sum(rgb[c::3]) // quantidade for c in range(3))


def bloco_da_cor(x11, caminho, cor, regiao, corrida=60, tolerancia=6, vao=24):
    """Bounding box (x, y, largura, altura), in screen pixels, of the largest solid block of one
    colour inside `regiao` (x, y, largura, altura) of a screenshot, or None.

    The block is made of rows that each hold a run of at least `corrida` pixels of the colour,
    over the same columns, less than `vao` rows apart (a button's label interrupts its fill).
    Text and icons of the same ink have no runs that long, so they neither count nor stretch
    the box, as they would in a plain box of every matching pixel."""
    rx, ry, largura, altura = regiao
    rgb = x11.pixels(caminho, rx, ry, largura, altura)
    mascara = -1
    for canal, alvo in enumerate(cor):
        tabela = bytes(1 if abs(valor - alvo) <= tolerancia else 0 for valor in range(256))
        mascara &= int.from_bytes(rgb[canal::3].translate(tabela), "big")
    pixels = mascara.to_bytes(largura * altura, "big")
    padrao = re.compile(rb"\x01{%d,}" % corrida)
    blocos = []  # [topo, base, esquerda, direita]
    for y in range(altura):
        for achado in padrao.finditer(pixels, y * largura, (y + 1) * largura):
            a, b = achado.start() - y * largura, achado.end() - y * largura
            bloco = next((k for k in blocos if y - k[1] < vao and a < k[3] and b > k[2]), None)
            if bloco is None:
                blocos.append([y, y, a, b])
            else:
                bloco[1], bloco[2], bloco[3] = y, min(bloco[2], a), max(bloco[3], b)
    if not blocos:
        return None
    topo, base, esquerda, direita = max(blocos, key=lambda k: (k[1] - k[0] + 1) * (k[3] - k[2]))
    return (rx + esquerda, ry + topo, direita - esquerda, base - topo + 1)
