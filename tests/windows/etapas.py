#!/usr/bin/env python3
"""The start-up marks of the test executable under Wine (NORVA_ETAPAS), as bench/medir reads
them on Linux: one line "norva-etapa <seconds since 1970> <name>" on standard error per mark,
in the order of the start-up, the scheme's registration once the window is up.
"""
import os
import sys
import unittest

from instancia import CHAVE, consultar_registro, esperados
from norva_no_wine import CasoNoWine, esperar, wine

# The order that the start-up takes; other marks may come between them.
ORDEM = ["main", "hub resolvido", "janela mostrada", "esquema registrado"]


def ler_marcas(caminho):
    """[(seconds, name)] in the order written; lines that are not marks are skipped."""
    marcas = []
    with open(caminho, encoding="utf-8", errors="replace") as arquivo:
        for linha in arquivo.read().splitlines():
            partes = linha.split(" ", 2)
            if len(partes) == 3 and partes[0] == "norva-etapa":
                marcas.append((float(partes[1]), partes[2]))
    return marcas


class Etapas(CasoNoWine):
    def test_marcas_na_ordem_do_inicio_e_o_registro_do_esquema_depois_da_janela(self):
        wine("reg", "delete", CHAVE, "/f")
        processo = self.iniciar_e_esperar(ambiente={"NORVA_ETAPAS": "1"})
        arquivo = os.path.join(self.pasta, "erro0.txt")
        esperar(lambda: "esquema registrado" in [n for _, n in ler_marcas(arquivo)], 15)
        marcas = ler_marcas(arquivo)
        nomes = [nome for _, nome in marcas]
        for nome in ORDEM:
            with self.subTest(nome):
                self.assertEqual(nomes.count(nome), 1, nomes)
        posicoes = [nomes.index(nome) for nome in ORDEM if nome in nomes]
        self.assertEqual(posicoes, sorted(posicoes), nomes)
        # Written as taken: the clock only goes forward down the file.
        tempos = [t for t, _ in marcas]
        self.assertEqual(tempos, sorted(tempos))
        self.assertEqual(consultar_registro(), esperados(self.programa))
        self.assertEqual(self.sair(processo), 0)

    def test_sem_a_variavel_nenhuma_marca(self):
        processo = self.iniciar_e_esperar()
        esperar(lambda: consultar_registro() == esperados(self.programa), 10)
        self.assertEqual(self.sair(processo), 0)
        self.assertEqual(ler_marcas(os.path.join(self.pasta, "erro0.txt")), [])


if __name__ == "__main__":
    sys.exit(unittest.main())
