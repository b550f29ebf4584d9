#!/usr/bin/env python3
"""bench/diagnostico.py [--rodadas N] [--build PASTA]

Run time of `norva --diagnostico` against the local hub, on the bench's desktop: from exec of the
launcher to its exit, and the report's own time of its last start-up step, over N runs (a fresh
data folder each), as minimum, median and maximum. A measurement, not a test: nothing here fails
on a number.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ambiente import RAIZ, Ambiente  # noqa: E402


def rodada(ambiente, programa, numero):
    casa = os.path.join(ambiente.pasta, "rodada-%d" % numero)
    for pasta in ("config", "dados", "cache", "tmp"):
        os.makedirs(os.path.join(casa, pasta), exist_ok=True)
    env = dict(ambiente.env, NORVA_HUB_URL=ambiente.hub, HOME=casa,
               XDG_CONFIG_HOME=os.path.join(casa, "config"),
               XDG_DATA_HOME=os.path.join(casa, "dados"),
               XDG_CACHE_HOME=os.path.join(casa, "cache"), TMPDIR=os.path.join(casa, "tmp"))
    inicio = time.monotonic()
    feito = subprocess.run([programa, "--diagnostico"], env=env, capture_output=True, timeout=60)
    total = time.monotonic() - inicio
    texto = feito.stdout.decode("utf-8", "replace")
    etapas = [int(ms) for ms in re.findall(r"^  ok\s+(\d+) ms", texto, re.M)]
    shutil.rmtree(casa, ignore_errors=True)
    return feito.returncode, total, (max(etapas) / 1000.0 if etapas else None)


def resumo(nome, valores):
    valores = [v for v in valores if v is not None]
    if not valores:
        return "%-36s -" % nome
    return "%-36s mín %.3f s  mediana %.3f s  máx %.3f s" % (
        nome, min(valores), statistics.median(valores), max(valores))


def main():
    argumentos = argparse.ArgumentParser(description=__doc__.splitlines()[2])
    argumentos.add_argument("--rodadas", type=int, default=10)
    argumentos.add_argument("--build", default=os.path.join(RAIZ, "build"))
    opcoes = argumentos.parse_args()
    programa = os.path.join(opcoes.build, "norva")
    ambiente = Ambiente()
    try:
        resultados = [rodada(ambiente, programa, n) for n in range(opcoes.rodadas)]
    finally:
        ambiente.encerrar()
    codigos = sorted({r[0] for r in resultados})
    print("rodadas: %d, status de saída: %s" % (len(resultados), codigos))
    print(resumo("exec até o fim do processo", [r[1] for r in resultados]))
    print(resumo("última etapa no relatório", [r[2] for r in resultados]))
    return 0 if codigos == [0] else 1


if __name__ == "__main__":
    sys.exit(main())
