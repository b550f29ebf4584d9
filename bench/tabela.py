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


def imprimir_cabecalho():
    cabecalho = (f"{'medida (mediana)':44} {'casca':>9} {'base':>9} {'chromium':>9} "
                 f"{'razão':>7} {'limite':>9}  meta")
    print(cabecalho)
    print("-" * (len(cabecalho) + 26))


def imprimir(medidas, falhas, decisoes, ocioso):
    casca, base = medidas["casca"], medidas["base"]
    chromium = medidas.get("chromium", [])
    imprimir_cabecalho()

    def meta(rotulo, chave, fator, folga, texto, abaixo_do_chromium=False):
        m_casca, m_base = mediana(casca, chave), mediana(base, chave)
        m_chromium = mediana(chromium, chave)
        limite = fator * m_base + folga
        if abaixo_do_chromium and not math.isnan(m_chromium):
            limite = min(limite, m_chromium)
            texto += " e < chromium"
        print(linha(rotulo, m_casca, m_base, m_chromium, razao_de(m_casca, m_base), limite, texto,
                    m_casca <= limite))

    meta("início → 1º pedido da página do hub (s)", "pedido", 1.15, 0, "≤ 1,15 × base", True)
    meta("início → evento load da página (s)", "carga", 1.15, 0, "≤ 1,15 × base", True)
    imprimir_pinturas(casca, base, chromium)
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


def imprimir_com_latencia(medidas, falhas, latencia):
    """Start-up over a hub that answers after `latencia` seconds: the shell's probe is one round
    trip more than a bare window makes, so the goal is the baseline plus one, within 10 %."""
    casca, base = medidas["casca"], medidas["base"]
    chromium = medidas.get("chromium", [])
    imprimir_cabecalho()
    for rotulo, chave in (("início → 1º pedido da página do hub (s)", "pedido"),
                          ("início → evento load da página (s)", "carga")):
        m_casca, m_base = mediana(casca, chave), mediana(base, chave)
        limite = 1.1 * (m_base + latencia)
        print(linha(rotulo, m_casca, m_base, mediana(chromium, chave),
                    razao_de(m_casca, m_base + latencia), limite,
                    "≤ 1,1 × (base + 1 ida e volta)", m_casca <= limite))
    for rotulo, chave in (("início → janela na tela (s)", "janela"),
                          ("início → cartão da página inicial pintado (s)", "cartao"),
                          ("início → 1ª pintura da página do hub (s)", "hub"),
                          ("PSS da árvore de processos (MiB)", "pss")):
        print(linha(rotulo, mediana(casca, chave), mediana(base, chave),
                    mediana(chromium, chave)))
    validas = ", ".join(f"{nome} {len(rodadas)}" + (f" ({falhas[nome]} falharam)"
                                                    if falhas[nome] else "")
                        for nome, rodadas in medidas.items())
    print(f"rodadas válidas: {validas}")


def contar(rodadas, chave):
    valores = [r[chave] for r in rodadas if chave in r]
    return float(sum(1 for v in valores if v)) if valores else math.nan


def imprimir_pinturas(casca, base, chromium):
    """What the screen showed: the shell's window and card against the baseline's first paint
    of the hub page, which is the first thing of the page that a bare window shows."""
    pintura_da_base = mediana(base, "hub")

    def contra_a_pintura_da_base(rotulo, chave, fator, texto):
        m_casca = mediana(casca, chave)
        limite = fator * pintura_da_base
        print(linha(rotulo, m_casca, mediana(base, chave), mediana(chromium, chave),
                    razao_de(m_casca, pintura_da_base), limite, texto, m_casca <= limite))

    contra_a_pintura_da_base("início → janela na tela (s)", "janela", 0.6,
                             "≤ 0,6 × 1ª pintura do hub na base")
    contra_a_pintura_da_base("início → cartão da página inicial pintado (s)", "cartao", 1.0,
                             "≤ 1,0 × 1ª pintura do hub na base")
    print(linha("início → 1ª pintura da página do hub (s)", mediana(casca, "hub"), pintura_da_base,
                mediana(chromium, "hub")))
    cores = contar(casca, "cores_da_inicial")
    print(linha("  1ª imagem já nas cores da página inicial", cores, razao=None,
                limite=float(len(casca)), meta="em todas as rodadas",
                ok=cores == len(casca) if casca else None, casas=0))
    clarao = contar(casca, "clarao")
    print(linha("  rodadas com clarão branco ou preto", clarao, contar(base, "clarao"),
                contar(chromium, "clarao"), limite=0.0, meta="nenhuma", ok=clarao == 0,
                casas=0))


def imprimir_antes_e_depois(medidas):
    """With --antes: the start-up figures of the other build beside this one's, in one run."""
    antes = medidas.get("antes")
    if antes is None:
        return
    casca, base = medidas["casca"], medidas["base"]
    print()
    cabecalho = (f"{'antes e depois (mediana)':44} {'antes':>9} {'depois':>9} {'base':>9} "
                 f"{'depois/antes':>13}")
    print(cabecalho)
    print("-" * len(cabecalho))
    for rotulo, chave in (("início → 1º pedido da página do hub (s)", "pedido"),
                          ("início → evento load da página (s)", "carga"),
                          ("início → janela na tela (s)", "janela"),
                          ("início → cartão da página inicial pintado (s)", "cartao"),
                          ("início → 1ª pintura da página do hub (s)", "hub"),
                          ("PSS da árvore de processos (MiB)", "pss"),
                          ("segunda partida: exec → saída 0 (s)", "entrega")):
        m_antes, m_depois = mediana(antes, chave), mediana(casca, chave)
        if math.isnan(m_antes) and math.isnan(m_depois):
            continue
        print(f"{rotulo:44} {numero(m_antes):>9} {numero(m_depois):>9} "
              f"{numero(mediana(base, chave)):>9} {numero(razao_de(m_depois, m_antes), 2):>13}")
    print(f"rodadas válidas: antes {len(antes)}, depois {len(casca)}, base {len(base)}")


def imprimir_etapas(medidas):
    """Stage by stage: the median time after exec of each mark, and the step from the mark
    before it, for the shell (and the build before a change, with --antes) and the baseline;
    marks in the order of the shell's medians."""
    programas = [nome for nome in ("antes", "casca", "base") if nome in medidas]

    def medianas(rodadas):
        nomes = {nome for r in rodadas for nome in r.get("etapas", {})}
        return {nome: statistics.median(r["etapas"][nome] for r in rodadas
                                        if nome in r.get("etapas", {}))
                for nome in nomes}

    m = {programa: medianas(medidas[programa]) for programa in programas}
    if not any(m.values()):
        return
    ordem = [m["casca"], m["base"]] + ([m["antes"]] if "antes" in m else [])

    def posicao(nome):
        return (next((x[nome] for x in ordem if nome in x), math.inf), nome)

    nomes = sorted(set().union(*m.values()), key=posicao)
    print()
    cabecalho = f"{'etapa (mediana; s após o exec; passo em ms)':58} " + " ".join(
        f"{programa:>8} {'passo':>7}" for programa in programas)
    print(cabecalho)
    print("-" * len(cabecalho))
    anterior = {programa: 0.0 for programa in programas}
    for nome in nomes:
        celulas = []
        for programa in programas:
            if nome in m[programa]:
                valor = m[programa][nome]
                celulas += [f"{valor:8.3f}", f"{1000 * (valor - anterior[programa]):7.1f}"]
                anterior[programa] = valor
            else:
                celulas += [f"{'':8}", f"{'':7}"]
        print(f"{nome[:58]:58} " + " ".join(celulas))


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
