# Plays the desktop's notification area for a test: a watcher, then clicks on the icon and menu.
import os
import re
import subprocess

from espera import esperar

AQUI = os.path.dirname(os.path.abspath(__file__))


class Bandeja:
    def __init__(self, ambiente):
        self.ambiente = ambiente
        self.arquivo = os.path.join(ambiente.raiz, "itens-da-bandeja.txt")
        saida = open(os.path.join(ambiente.artefatos, "vigia-da-bandeja.log"), "ab")
        self.processo = ambiente.registrar_processo(subprocess.Popen(
            ["/usr/bin/python3", os.path.join(AQUI, "vigia_da_bandeja.py"), self.arquivo],
            env=ambiente.env, stdout=saida, stderr=saida))
        saida.close()
        esperar(lambda: os.path.exists(self.arquivo), 15, "vigia da bandeja no barramento")

    def item(self, prazo=20):
        """(bus name, object path) of the last item that registered itself."""
        def ler():
            with open(self.arquivo, encoding="utf-8") as entrada:
                linhas = entrada.read().split("\n")
            linhas = [linha for linha in linhas if linha.strip()]
            return tuple(linhas[-1].split()) if linhas else None
        return esperar(ler, prazo, "ícone registrado na bandeja")

    def _chamar(self, destino, caminho, metodo, *argumentos, verificar=True):
        return self.ambiente.executar(["gdbus", "call", "--session", "--dest", destino, "--object-path", caminho,
                                       "--method", metodo, "--", *argumentos], timeout=15, verificar=verificar)

    def clicar_no_icone(self):
        """A left click, as a StatusNotifierItem host reports it."""
        nome, caminho = self.item()
        self._chamar(nome, caminho, "org.kde.StatusNotifierItem.Activate", "0", "0")

    def menu(self):
        """[(id, label)] of the icon's menu entries, read through its dbusmenu object."""
        nome, caminho = self.item()
        resposta = self._chamar(nome, caminho, "org.freedesktop.DBus.Properties.Get",
                                "org.kde.StatusNotifierItem", "Menu")
        objeto = re.search(r"objectpath '([^']+)'|'(/[^']*)'", resposta)
        self.caminho_do_menu = objeto.group(1) or objeto.group(2)
        layout = self._chamar(nome, self.caminho_do_menu, "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]")
        return [(int(i), rotulo) for i, rotulo in re.findall(r"\((\d+), \{[^}]*'label': <'([^']*)'>", layout)]

    def escolher(self, rotulo):
        """Clicks the menu entry with that label."""
        ids = [i for i, texto in self.menu() if texto == rotulo]
        if not ids:
            raise AssertionError("menu da bandeja sem %r: %r" % (rotulo, self.menu()))
        nome, _ = self.item()
        # "Sair" may end the program before it answers; what it does is checked by the test.
        self._chamar(nome, self.caminho_do_menu, "com.canonical.dbusmenu.Event", str(ids[0]), "clicked",
                     "<int32 0>", "0", verificar=False)
