#!/usr/bin/env python3
"""The installer's side picture: the brand tile on the start page's paper colour, as the
164 x 314 24-bit BMP that NSIS's welcome and finish pages take.

Usage: imagem_do_assistente.py TILE.png SAIDA.bmp, where TILE.png is the brand tile drawn
square (rsvg-convert's 8-bit RGBA output, not interlaced).
"""
import struct
import sys
import zlib

LARGURA, ALTURA = 164, 314
# The start page's --paper.
FUNDO = (0xEF, 0xF1, 0xF3)


def ler_png(caminho):
    """(width, height, rows of RGBA bytes) of a non-interlaced 8-bit RGBA PNG."""
    dados = open(caminho, "rb").read()
    if dados[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{caminho}: não é PNG")
    posicao, idat = 8, b""
    while posicao < len(dados):
        tamanho, tipo = struct.unpack_from(">I4s", dados, posicao)
        corpo = dados[posicao + 8:posicao + 8 + tamanho]
        if tipo == b"IHDR":
            largura, altura, bits, cor, _, _, entrelacado = struct.unpack(">IIBBBBB", corpo)
            if (bits, cor, entrelacado) != (8, 6, 0):
                raise SystemExit(f"{caminho}: esperado RGBA de 8 bits, sem entrelaçamento")
        elif tipo == b"IDAT":
            idat += corpo
        posicao += 12 + tamanho
    cru = zlib.decompress(idat)
    passo = largura * 4
    linhas, anterior = [], bytes(passo)
    for y in range(altura):
        filtro = cru[y * (passo + 1)]
        linha = bytearray(cru[y * (passo + 1) + 1:(y + 1) * (passo + 1)])
        for x in range(passo):
            a = linha[x - 4] if x >= 4 else 0
            b = anterior[x]
            c = anterior[x - 4] if x >= 4 else 0
            if filtro == 1:
                linha[x] = (linha[x] + a) & 0xFF
            elif filtro == 2:
                linha[x] = (linha[x] + b) & 0xFF
            elif filtro == 3:
                linha[x] = (linha[x] + (a + b) // 2) & 0xFF
            elif filtro == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                preditor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                linha[x] = (linha[x] + preditor) & 0xFF
        linhas.append(bytes(linha))
        anterior = linha
    return largura, altura, linhas


def main():
    largura, altura, linhas = ler_png(sys.argv[1])
    x0, y0 = (LARGURA - largura) // 2, ALTURA // 3 - altura // 2
    pixels = [[FUNDO] * LARGURA for _ in range(ALTURA)]
    for y in range(altura):
        for x in range(largura):
            r, g, b, alfa = linhas[y][x * 4:x * 4 + 4]
            pixels[y0 + y][x0 + x] = tuple((cor * alfa + fundo * (255 - alfa)) // 255
                                           for cor, fundo in zip((r, g, b), FUNDO))
    # Bottom-up rows of BGR, each padded to four bytes.
    preenchimento = bytes((4 - LARGURA * 3 % 4) % 4)
    corpo = b"".join(b"".join(bytes((b, g, r)) for r, g, b in linha) + preenchimento
                     for linha in reversed(pixels))
    cabecalho = struct.pack("<2sIHHI", b"BM", 54 + len(corpo), 0, 0, 54)
    informacao = struct.pack("<IiiHHIIiiII", 40, LARGURA, ALTURA, 1, 24, 0, len(corpo),
                             2835, 2835, 0, 0)
    with open(sys.argv[2], "wb") as saida:
        saida.write(cabecalho + informacao + corpo)


if __name__ == "__main__":
    main()
