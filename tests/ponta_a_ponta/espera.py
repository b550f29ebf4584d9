# Bounded polling: the end-to-end tests wait for a condition with a deadline, never blindly.
import time


class TempoEsgotado(AssertionError):
    """The condition did not hold before the deadline; the message says what was last seen."""


def esperar(leitura, prazo, descricao, aceitar=bool, intervalo=0.05):
    """Calls `leitura` until `aceitar` holds for what it returns, and returns that value.

    On timeout raises TempoEsgotado naming `descricao` and the last value read, so a failure
    report says what the program actually did."""
    limite = time.monotonic() + prazo
    while True:
        ultimo = leitura()
        if aceitar(ultimo):
            return ultimo
        if time.monotonic() >= limite:
            raise TempoEsgotado("%s: nada em %.1f s (último visto: %r)" % (descricao, prazo, ultimo))
        time.sleep(intervalo)


def esperar_estavel(leitura, prazo, descricao, duracao=0.6, intervalo=0.05):
    """Waits until `leitura` returns the same value for `duracao` seconds, and returns it."""
    limite = time.monotonic() + prazo
    valor, desde = leitura(), time.monotonic()
    while True:
        time.sleep(intervalo)
        novo = leitura()
        agora = time.monotonic()
        if novo != valor:
            valor, desde = novo, agora
        elif agora - desde >= duracao:
            return valor
        if agora >= limite:
            raise TempoEsgotado("%s: não estabilizou em %.1f s (último visto: %r)" % (descricao, prazo, valor))
