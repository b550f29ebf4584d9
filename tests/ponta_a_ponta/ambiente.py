# A throw-away desktop for one test (scripts/area_de_trabalho.py), with a recording default handler.
import os
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(RAIZ, "scripts"))
from area_de_trabalho import AreaDeTrabalho, encerrar_processo, falta_programa  # noqa: E402,F401

MIMES_REGISTRADOS = ("x-scheme-handler/http", "x-scheme-handler/https",
                     "x-scheme-handler/mailto", "x-scheme-handler/tel")
REGISTRADOR = "norva-teste-registrador.desktop"


class Ambiente(AreaDeTrabalho):
    """The desktop in its own home, with nothing of the developer's shell settings and logs
    beside the test's screenshots."""

    def __init__(self, pasta_de_artefatos, largura=1600, altura=1000):
        super().__init__(largura, altura, registros=pasta_de_artefatos, prefixo="norva-e2e-")
        self.artefatos = pasta_de_artefatos
        self.aberturas = os.path.join(self.raiz, "aberturas.txt")
        for chave in [chave for chave in self.env if chave.startswith(("NORVA_", "GIO_", "LOCALAPPDATA"))]:
            del self.env[chave]
        self.env.update({"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})

    def iniciar(self):
        self.instalar_registrador()
        return super().iniciar()

    def instalar_registrador(self):
        """A default handler for web, mail and telephone addresses that only writes them down."""
        script = os.path.join(self.raiz, "registrar-abertura")
        with open(script, "w", encoding="utf-8") as saida:
            saida.write('#!/bin/sh\nfor a in "$@"; do printf \'%%s\\n\' "$a" >> "%s"; done\n' % self.aberturas)
        os.chmod(script, 0o755)
        aplicativos = os.path.join(self.dados, "applications")
        os.makedirs(aplicativos, exist_ok=True)
        with open(os.path.join(aplicativos, REGISTRADOR), "w", encoding="utf-8") as saida:
            saida.write("[Desktop Entry]\nType=Application\nName=Registrador de testes\nNoDisplay=true\n"
                        "Exec=%s %%u\nMimeType=%s;\n" % (script, ";".join(MIMES_REGISTRADOS)))
        with open(os.path.join(self.config, "mimeapps.list"), "w", encoding="utf-8") as saida:
            saida.write("[Default Applications]\n")
            saida.writelines("%s=%s\n" % (mime, REGISTRADOR) for mime in MIMES_REGISTRADOS)

    def enderecos_abertos(self):
        """Every address that the recording default handler was asked to open, in order."""
        try:
            with open(self.aberturas, encoding="utf-8") as entrada:
                return entrada.read().splitlines()
        except FileNotFoundError:
            return []
