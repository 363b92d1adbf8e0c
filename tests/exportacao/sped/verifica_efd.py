#!/usr/bin/env python3
"""Independent check of an EFD ICMS/IPI file of a carrier: structure, counters and totals.

Usage: verifica_efd.py FILE...  (exit 0 when every file is sound, 1 otherwise)
"""
import sys
from collections import Counter, OrderedDict
from datetime import date

# Fields of each register, REG included.
CAMPOS = {
    "0000": 15, "0001": 2, "0005": 10, "0100": 14, "0150": 13, "0990": 2,
    "B001": 2, "B990": 2, "C001": 2, "C990": 2,
    "D001": 2, "D100": 25, "D190": 9, "D990": 2,
    "E001": 2, "E100": 3, "E110": 15, "E116": 10, "E990": 2,
    "G001": 2, "G990": 2, "H001": 2, "H005": 4, "H990": 2,
    "K001": 2, "K990": 2, "1001": 2, "1010": 14, "1990": 2,
    "9001": 2, "9900": 3, "9990": 2, "9999": 2,
}
BLOCOS = ["0", "B", "C", "D", "E", "G", "H", "K", "1", "9"]


def data(texto):
    if len(texto) != 8 or not texto.isdigit():
        raise ValueError("data inválida: %r" % texto)
    return date(int(texto[4:]), int(texto[2:4]), int(texto[:2]))


def centavos(texto):
    if texto == "":
        return 0
    inteiro, _, fracao = texto.partition(",")
    if not inteiro.lstrip("-").isdigit() or (fracao and (not fracao.isdigit() or len(fracao) > 2)):
        raise ValueError("valor inválido: %r" % texto)
    sinal = -1 if inteiro.startswith("-") else 1
    return sinal * (abs(int(inteiro)) * 100 + int(fracao.ljust(2, "0") or 0))


def verifica(bruto):
    erros = []
    if not bruto.endswith(b"\r\n"):
        erros.append("o arquivo não termina em CR LF")
    texto = bruto.decode("cp1252")
    linhas = texto.split("\r\n")[:-1]
    registros = []
    for n, linha in enumerate(linhas, 1):
        if "\n" in linha or "\r" in linha:
            erros.append("linha %d: quebra de linha solta" % n)
        if not (linha.startswith("|") and linha.endswith("|")):
            erros.append("linha %d: não está entre barras" % n)
            continue
        campos = linha[1:-1].split("|")
        reg = campos[0]
        if reg not in CAMPOS:
            erros.append("linha %d: registro desconhecido %s" % (n, reg))
        elif len(campos) != CAMPOS[reg]:
            erros.append("linha %d: %s com %d campos, esperados %d" % (n, reg, len(campos), CAMPOS[reg]))
        if any(c != c.strip() for c in campos):
            erros.append("linha %d: valor com brancos nas pontas" % n)
        registros.append(campos)
    if not registros or registros[0][0] != "0000" or registros[-1][0] != "9999":
        return erros + ["o arquivo não começa em 0000 ou não termina em 9999"]

    # Blocks in order, each opened and closed, with its line count.
    por_bloco = OrderedDict()
    for campos in registros[:-1]:
        por_bloco.setdefault(campos[0][0], []).append(campos)
    if list(por_bloco) != BLOCOS:
        erros.append("blocos fora de ordem: %s" % list(por_bloco))
    for bloco, regs in por_bloco.items():
        inicio = 1 if bloco == "0" else 0
        abertura, fechamento = regs[inicio], regs[-1]
        if abertura[0] != bloco + "001" or fechamento[0] != bloco + "990":
            erros.append("bloco %s sem abertura ou encerramento" % bloco)
            continue
        dados = len(regs) - inicio - 2
        if bloco == "9":
            esperado = len(regs) + 1
        else:
            esperado = len(regs)
        if fechamento[1] != str(esperado):
            erros.append("%s diz %s linhas, contadas %d" % (fechamento[0], fechamento[1], esperado))
        if bloco != "9":
            ind = "0" if dados > 0 else "1"
            if abertura[1] != ind:
                erros.append("%s com indicador %s, esperado %s" % (abertura[0], abertura[1], ind))
    if registros[-1][1] != str(len(registros)):
        erros.append("9999 diz %s linhas, contadas %d" % (registros[-1][1], len(registros)))

    # 9900: one line per code, each with the real count.
    contagem = Counter(c[0] for c in registros)
    declarados = {}
    for campos in registros:
        if campos[0] == "9900":
            if campos[1] in declarados:
                erros.append("9900 repetido para %s" % campos[1])
            declarados[campos[1]] = campos[2]
    for reg, quantidade in contagem.items():
        if declarados.get(reg) != str(quantidade):
            erros.append("9900 de %s diz %s, contados %d" % (reg, declarados.get(reg), quantidade))
    for reg in declarados:
        if reg not in contagem:
            erros.append("9900 de %s, que não está no arquivo" % reg)

    # Period, participants and documents.
    abertura = registros[0]
    inicio, fim = data(abertura[3]), data(abertura[4])
    if (inicio.year, inicio.month) != (fim.year, fim.month) or fim < inicio:
        erros.append("período inválido %s a %s" % (abertura[3], abertura[4]))
    participantes = {c[1] for c in registros if c[0] == "0150"}
    if len(participantes) != contagem["0150"]:
        erros.append("COD_PART repetido em 0150")
    referenciados = set()
    icms_total = 0
    atual = None
    d190 = []

    def fecha_documento():
        if atual is None:
            return
        if atual[5] in ("00", "06"):
            if not d190:
                erros.append("D100 %s sem D190" % atual[8])
            somas = [sum(centavos(r[i]) for r in d190) for i in (4, 5, 6)]
            doc = [centavos(atual[i]) for i in (14, 18, 19)]
            if somas != doc:
                erros.append("D100 %s: D190 somam %s, D100 tem %s" % (atual[8], somas, doc))
        elif d190:
            erros.append("D100 %s de situação %s com D190" % (atual[8], atual[5]))

    for campos in registros:
        if campos[0] == "D100":
            fecha_documento()
            atual, d190 = campos, []
            sit = campos[5]
            if sit not in ("00", "02", "06"):
                erros.append("D100 %s com COD_SIT %s" % (campos[8], sit))
            if len(campos[6]) != 3:
                erros.append("D100 %s com série %r" % (campos[8], campos[6]))
            if len(campos[9]) != 44:
                erros.append("D100 %s com chave %r" % (campos[8], campos[9]))
            if sit == "02":
                if any(campos[i] for i in [3] + list(range(10, 25))):
                    erros.append("D100 cancelado %s com campos além dos permitidos" % campos[8])
                continue
            referenciados.add(campos[3])
            for i in (10, 11):
                if not inicio <= data(campos[i]) <= fim:
                    erros.append("D100 %s com data %s fora do período" % (campos[8], campos[i]))
            if campos[13] and campos[12] not in ("3", "6"):
                erros.append("D100 %s com CHV_CTE_REF e TP_CT-e %s" % (campos[8], campos[12]))
            for i in (14, 17, 18, 19):
                centavos(campos[i])
        elif campos[0] == "D190":
            if atual is None:
                erros.append("D190 sem D100")
            d190.append(campos)
            if len(campos[1]) != 3 or not campos[1].startswith("0"):
                erros.append("D190 com CST %r" % campos[1])
            if campos[1][1:] not in ("20", "70") and centavos(campos[7]) != 0:
                erros.append("D190 com VL_RED_BC sem redução de base")
            icms_total += centavos(campos[6])
        elif atual is not None and campos[0] == "D990":
            fecha_documento()
            atual = None
    if participantes != referenciados:
        erros.append("0150 sem D100: %s; D100 sem 0150: %s"
                     % (sorted(participantes - referenciados), sorted(referenciados - participantes)))
    e110 = [c for c in registros if c[0] == "E110"]
    e116 = [c for c in registros if c[0] == "E116"]
    e100 = [c for c in registros if c[0] == "E100"]
    if len(e110) != 1 or len(e100) != 1 or e100[0][1:] != abertura[3:5]:
        erros.append("E100/E110 ausentes ou fora do período")
    else:
        if centavos(e110[0][1]) != icms_total:
            erros.append("E110 débitos %s, D190 somam %d centavos" % (e110[0][1], icms_total))
        if sum(centavos(c[2]) for c in e116) != centavos(e110[0][12]) + centavos(e110[0][14]):
            erros.append("E116 não soma o ICMS a recolher")
    return erros


def main(arquivos):
    falhou = False
    for arquivo in arquivos:
        with open(arquivo, "rb") as f:
            erros = verifica(f.read())
        for erro in erros:
            print("%s: %s" % (arquivo, erro), file=sys.stderr)
        falhou = falhou or bool(erros)
    return 1 if falhou or not arquivos else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
