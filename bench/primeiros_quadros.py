#!/usr/bin/env python3
# Saves the first frames that the shell's window shows, for a person to look at.
"""bench/primeiros_quadros.py PASTA [--build PASTA]

Starts the shell once, as bench/medir does (Xvfb, openbox, a session bus, the local hub, a
fresh HOME), with bench/pintura saving the whole window at each of its first reads that differ,
and writes them to PASTA as PNG files named by the time since exec, with one image of them side
by side (quadros.png). Build first (bench/medir builds norva and norva_pintura).
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ambiente as amb  # noqa: E402
import medir  # noqa: E402
import quadros  # noqa: E402


def main():
    argumentos = argparse.ArgumentParser(description="Primeiros quadros da janela da casca")
    argumentos.add_argument("pasta")
    argumentos.add_argument("--build", default=os.environ.get("NORVA_BUILD",
                                                              os.path.join(amb.RAIZ, "build")))
    opcoes = argumentos.parse_args()
    os.makedirs(opcoes.pasta, exist_ok=True)
    ambiente = amb.Ambiente()
    try:
        casa = tempfile.mkdtemp(prefix="casa-quadros-", dir=ambiente.pasta)
        brutos = os.path.join(casa, "quadros")
        os.makedirs(brutos)
        env = medir.ambiente_da_rodada(ambiente, casa, False)
        vigia = quadros.Vigia(os.path.join(opcoes.build, "bench", "norva_pintura"), ambiente.env,
                              casa, imagens=brutos)
        inicio = time.time()
        processo = subprocess.Popen([os.path.join(opcoes.build, "norva")], env=env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                    start_new_session=True)
        try:
            time.sleep(3)
        finally:
            vigia.encerrar()
            amb.terminar_arvore(processo, amb.identidades(medir.processos_da_rodada(processo.pid)))
        imagens = []
        for bruto in sorted(glob.glob(os.path.join(brutos, "*.ppm"))):
            ordem, quando = os.path.basename(bruto)[:-4].split("-", 1)
            png = os.path.join(opcoes.pasta, f"{ordem}-{float(quando) - inicio:.3f}s.png")
            subprocess.run(["convert", bruto, png], check=True)
            imagens.append(png)
        if imagens:
            subprocess.run(["montage", "-label", "%t", *imagens, "-tile", "4x",
                            "-geometry", "400x250+4+4", os.path.join(opcoes.pasta, "quadros.png")],
                           check=True)
        print("\n".join(imagens))
    finally:
        ambiente.encerrar()
    return 0


if __name__ == "__main__":
    sys.exit(main())
