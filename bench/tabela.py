# Prints the benchmarks' one table: medians of every figure, the ratios and their goals.
import math
import statistics

def mediana(rodadas, chave):
    valores = [r[chave] for r in rodadas if chave in r]
    return statistics.median(valores) if valores else math.nan


def numero(valor, casas=3):
    return "—" if valor is None or math.isnan(valor) else f"{valor:.{casas}f}"


def razao_de(a, b):
    return a / b if b else math.nan


def linha(rotulo, casca, base=None, chromium=None, razao=None, limite=None, meta="", ok=None,
          casas=3):
    estado = "" if ok is None else ("ok" if ok else "NÃO")
    return (f"{rotulo:44} {numero(casca, casas):>9} {numero(base, casas):>9} "
            f"{numero(chromium, casas):>9} {numero(razao, 2):>7} {numero(limite, casas):>9}  "
            f"{meta} {estado}").rstrip()


def imprimir(medidas, falhas, decisoes, ocioso):
    casca, base = medidas["casca"], medidas["base"]
    chromium = medidas.get("chromium", [])
    cabecalho = (f"{'medida (mediana)':44} {'casca':>9} {'base':>9} {'chromium':>9} "
                 f"{'razão':>7} {'limite':>9}  meta")
    print(cabecalho)
    print("-" * (len(cabecalho) + 26))

    def meta(rotulo, chave, fator, folga, texto):
        m_casca, m_base = mediana(casca, chave), mediana(base, chave)
        limite = fator * m_base + folga
        print(linha(rotulo, m_casca, m_base, mediana(chromium, chave), razao_de(m_casca, m_base),
                    limite, texto, m_casca <= limite))

    meta("início → 1º pedido da página do hub (s)", "pedido", 1.25, 0, "≤ 1,25 × base")
    meta("início → evento load da página (s)", "carga", 1.25, 0, "≤ 1,25 × base")
    meta("PSS da árvore de processos (MiB)", "pss", 1.3, 0, "≤ 1,3 × base")
    for tipo, nome in (("interface", "interface"), ("web", "web"), ("rede", "rede"),
                       ("outros", "outros")):
        chave = "pss_" + tipo
        print(linha(f"  PSS dos processos: {nome} (MiB)", mediana(casca, chave),
                    mediana(base, chave), mediana(chromium, chave)))
    print(linha("  processos na árvore", mediana(casca, "processos"), mediana(base, "processos"),
                mediana(chromium, "processos"), casas=0))
    meta(f"CPU da árvore em {ocioso:g} s ociosos (s)", "ocioso", 1.1, 0.05,
         "≤ 1,1 × base + 0,05 s")
    for tipo in ("interface", "web", "rede", "outros"):
        chave = "ocioso_" + tipo
        print(linha(f"  CPU no ócio: {tipo} (s)", mediana(casca, chave), mediana(base, chave),
                    mediana(chromium, chave)))
    print(linha("  CPU do Xvfb no mesmo intervalo (s)", mediana(casca, "xvfb"),
                mediana(base, "xvfb"), mediana(chromium, "xvfb")))
    print(linha("  pedidos ao hub no mesmo intervalo", mediana(casca, "pedidos_no_ocio"),
                mediana(base, "pedidos_no_ocio"), mediana(chromium, "pedidos_no_ocio"), casas=0))
    entrega, pedido = mediana(casca, "entrega"), mediana(casca, "pedido")
    print(linha("segunda partida: exec → saída 0 (s)", entrega, razao=razao_de(entrega, pedido),
                limite=0.1 * pedido, meta="≤ 0,1 × início→pedido da casca",
                ok=entrega <= 0.1 * pedido))
    imprimir_decisoes(decisoes)
    validas = ", ".join(f"{nome} {len(rodadas)}" + (f" ({falhas[nome]} falharam)"
                                                    if falhas[nome] else "")
                        for nome, rodadas in medidas.items())
    print(f"rodadas válidas: {validas}")


def imprimir_decisoes(decisoes):
    """ns per address; the parse of the same address is the base column."""
    por_endereco = decisoes.get("analisar")
    if not por_endereco:
        return
    print(linha("análise de um endereço (ns)", por_endereco, casas=1))
    for nome in ("ao_navegar", "rotulo_da_pagina"):
        if nome in decisoes:
            tempo = decisoes[nome]
            print(linha(f"{nome} a partir do texto (ns)", tempo, por_endereco,
                        razao=razao_de(tempo, por_endereco), limite=2 * por_endereco,
                        meta="≤ 2 × uma análise", ok=tempo <= 2 * por_endereco, casas=1))
