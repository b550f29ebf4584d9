#!/usr/bin/env python3
"""Reads the Windows build's resources back from a compiled executable and checks every field.

Usage: verificar_recursos.py <exe>. Needs icoutils (wrestool) and, for the icons, nothing else:
the icon group and its images are decoded here.
"""
import struct
import subprocess
import sys

ESPERADO_TEXTOS = {
    "CompanyName": "Norva Tecnologia Ltda.",
    "FileDescription": "Norva",
    "FileVersion": "0.1.0",
    "LegalCopyright": "© 2026 Norva Tecnologia Ltda.",
    "ProductName": "Norva",
    "ProductVersion": "0.1.0",
}
VFT_APP = 0x1
VOS_NT_WINDOWS32 = 0x40004
TAMANHOS_DOS_ICONES = [16, 24, 32, 48, 64, 256]
PNG = b"\x89PNG\r\n\x1a\n"


def recurso(exe, tipo, nome):
    return subprocess.run(["wrestool", "-x", "--raw", f"--type={tipo}", f"--name={nome}", exe],
                          check=True, capture_output=True).stdout


def alinhar(posicao):
    return (posicao + 3) & ~3


def ler_bloco(dados, inicio):
    """One VS_VERSIONINFO-style node: (key, value bytes, text flag, children, end)."""
    comprimento, comprimento_valor, tipo = struct.unpack_from("<HHH", dados, inicio)
    fim = inicio + comprimento
    posicao = inicio + 6
    chave_fim = posicao
    while dados[chave_fim:chave_fim + 2] != b"\0\0":
        chave_fim += 2
    chave = dados[posicao:chave_fim].decode("utf-16-le")
    posicao = alinhar(chave_fim + 2)
    tamanho_valor = comprimento_valor * 2 if tipo == 1 else comprimento_valor
    valor = dados[posicao:posicao + tamanho_valor]
    posicao = alinhar(posicao + tamanho_valor)
    filhos = []
    while posicao < fim:
        filho = ler_bloco(dados, posicao)
        filhos.append(filho)
        posicao = alinhar(filho[4])
    return chave, valor, tipo, filhos, fim


def verificar_versao(exe, erros):
    chave, valor, _, filhos, _ = ler_bloco(recurso(exe, 16, 1), 0)
    if chave != "VS_VERSION_INFO":
        erros.append(f"chave da versão: {chave!r}")
    campos = struct.unpack("<13I", valor)
    assinatura, _, ms_arquivo, ls_arquivo, ms_produto, ls_produto = campos[:6]
    tipo_os, tipo_arquivo = campos[8], campos[9]
    if assinatura != 0xFEEF04BD:
        erros.append("assinatura de VS_FIXEDFILEINFO")
    for nome, ms, ls in (("arquivo", ms_arquivo, ls_arquivo), ("produto", ms_produto, ls_produto)):
        if (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF) != (0, 1, 0, 0):
            erros.append(f"versão fixa do {nome}")
    if tipo_os != VOS_NT_WINDOWS32 or tipo_arquivo != VFT_APP:
        erros.append(f"sistema {tipo_os:#x} ou tipo {tipo_arquivo:#x}")
    tabelas = [f for f in filhos if f[0] == "StringFileInfo"]
    if len(tabelas) != 1 or len(tabelas[0][3]) != 1:
        erros.append("deve haver uma só tabela de textos")
        return
    tabela = tabelas[0][3][0]
    if tabela[0].upper() != "000004B0":
        erros.append(f"tabela de textos {tabela[0]} (esperado neutra, página 1200)")
    textos = {f[0]: f[1].decode("utf-16-le").rstrip("\0") for f in tabela[3]}
    if textos != ESPERADO_TEXTOS:
        erros.append(f"textos: {textos}")


def verificar_icones(exe, erros):
    grupo = recurso(exe, 14, 32512)
    _, tipo, quantos = struct.unpack_from("<HHH", grupo, 0)
    tamanhos = []
    for i in range(quantos):
        largura, _, _, _, _, bits, _, ident = struct.unpack_from("<BBBBHHIH", grupo, 6 + 14 * i)
        imagem = recurso(exe, 3, ident)
        if bits != 32 or not imagem.startswith(PNG):
            erros.append(f"ícone {ident}: {bits} bits, PNG={imagem.startswith(PNG)}")
        largura_png, altura_png = struct.unpack(">II", imagem[16:24])
        if largura_png != altura_png or (largura or 256) != largura_png:
            erros.append(f"ícone {ident}: {largura_png}x{altura_png}")
        tamanhos.append(largura_png)
    if tipo != 1 or sorted(tamanhos) != TAMANHOS_DOS_ICONES:
        erros.append(f"grupo de ícones: tipo {tipo}, tamanhos {tamanhos}")


def verificar_manifesto(exe, erros):
    texto = recurso(exe, 24, 1).decode("utf-8")
    esperado = ('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"',
                'publicKeyToken="6595b64144ccf1df"', 'processorArchitecture="*"',
                'language="*"', 'type="win32"')
    compacto = " ".join(texto.split())
    for trecho in esperado:
        if trecho not in compacto:
            erros.append(f"manifesto sem {trecho}")
    if compacto.count("<dependency>") != 1:
        erros.append("o manifesto deve ter uma só dependência")
    if "requestedExecutionLevel" in texto:
        erros.append("manifesto declara requestedExecutionLevel")
    # Per-monitor awareness (v2) where the system has it, per monitor before; the older
    # element for systems that know only it.
    for trecho in ("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                   "PerMonitorV2, PerMonitor</dpiAwareness>",
                   "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                   "true/pm</dpiAware>"):
        if trecho not in compacto:
            erros.append(f"manifesto sem {trecho}")


def main():
    exe = sys.argv[1]
    erros = []
    verificar_versao(exe, erros)
    verificar_icones(exe, erros)
    verificar_manifesto(exe, erros)
    for erro in erros:
        print("ERRO:", erro)
    print("recursos do Windows:", "ok" if not erros else f"{len(erros)} erro(s)")
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
