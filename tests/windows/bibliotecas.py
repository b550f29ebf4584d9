#!/usr/bin/env python3
"""Which DLLs norva.exe loads from where, as a copy run from a download folder meets them.

System DLLs that are not KnownDLLs come from System32 only: a dwmapi.dll or bcrypt.dll
planted beside the program is never loaded (the planted one leaves a file beside itself when
it is).
"""
import os
import shutil
import sys
import unittest

from norva_no_wine import CasoNoWine, caminho


class BibliotecasPlantadas(CasoNoWine):
    def test_dll_plantada_ao_lado_do_programa_nao_carrega(self):
        pasta = os.path.dirname(self.programa)
        for nome in ("dwmapi.dll", "bcrypt.dll"):
            shutil.copy(caminho("NORVA_DLL_PLANTADA"), os.path.join(pasta, nome))
        processo = self.iniciar_e_esperar()
        self.esperar_linha("content navegar norva-app://norva.localhost/index.html")
        self.assertEqual([nome for nome in os.listdir(pasta) if nome.endswith(".carregada")], [])
        self.assertEqual(self.sair(processo), 0)


if __name__ == "__main__":
    sys.exit(unittest.main())
