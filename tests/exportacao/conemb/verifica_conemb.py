#!/usr/bin/env python3
"""Reads CONEMB 5.0 files by the published layout's positions and checks them.

Every line: 350 characters + CR LF, Windows-1252. Each field of records 000, 520, 521, 522, 523,
524 and 529 is checked for its type (N: digits; CNPJ: 12 letters/digits + 2 digits; dates;
A: any text); the records come in the layout's order; record 529 holds the number of 522
records and the sum of the 523 freight totals. Exit 0 when every file is sound; otherwise one
line per fault on stderr and exit 1.

Usage: verifica_conemb.py FILE...
"""
import datetime
import re
import sys

# (field, start, end, type) - 1-based, inclusive, as in the layout tables.
LAYOUT = {
    '000': [('IDENTIFICADOR', 1, 3, 'N'), ('REMETENTE', 4, 38, 'A'), ('DESTINATARIO', 39, 73, 'A'),
            ('DATA', 74, 79, 'DDMMAA'), ('HORA', 80, 83, 'HHMM'), ('INTERCAMBIO', 84, 95, 'A'),
            ('FILLER', 96, 350, 'BRANCO')],
    '520': [('IDENTIFICADOR', 1, 3, 'N'), ('DOCUMENTO', 4, 17, 'A'), ('FILLER', 18, 350, 'BRANCO')],
    '521': [('IDENTIFICADOR', 1, 3, 'N'), ('CNPJ', 4, 17, 'CNPJ'), ('RAZAO', 18, 67, 'A'),
            ('FILLER', 68, 350, 'BRANCO')],
    '522': [('IDENTIFICADOR', 1, 3, 'N'), ('FILIAL', 4, 13, 'A'), ('SERIE', 14, 18, 'A'), ('NUMERO', 19, 30, 'A'),
            ('EMISSAO', 31, 38, 'DDMMAAAA'), ('CONDICAO_FRETE', 39, 39, 'CF'), ('CNPJ_EMISSOR', 40, 53, 'CNPJ'),
            ('CNPJ_EMBARCADOR', 54, 67, 'CNPJ'), ('CNPJ_DEVOLUCAO', 68, 81, 'CNPJ0'),
            ('CNPJ_DESTINATARIO', 82, 95, 'CNPJ'), ('CNPJ_CONSIGNATARIO', 96, 109, 'CNPJ0'), ('CFOP', 110, 114, 'A'),
            ('PLACA', 115, 123, 'A'), ('ROMANEIO', 124, 143, 'A'), ('SAP1', 144, 163, 'A'), ('SAP2', 164, 183, 'A'),
            ('SAP3', 184, 203, 'A'), ('AUTORIZACAO', 204, 218, 'A'), ('CHAVE', 219, 263, 'CHAVE'),
            ('PROTOCOLO', 264, 278, 'A'), ('CODIGO_NUMERICO', 279, 287, 'N'), ('FILIAL_CONTRATANTE', 288, 297, 'A'),
            ('SERIE_CONTRATANTE', 298, 302, 'A'), ('NUMERO_CONTRATANTE', 303, 314, 'A'),
            ('MEIO_TRANSPORTE', 315, 319, 'A'), ('TIPO_CONHECIMENTO', 320, 320, 'A'), ('TIPO_FRETE', 321, 321, 'N'),
            ('ACAO', 322, 322, 'ICE'), ('FRETE_DIFERENCIADO', 323, 323, 'SN'), ('TABELA_FRETE', 324, 333, 'A'),
            ('CARGA_RAPIDA', 334, 334, 'SN'), ('UF_EMBARCADOR', 335, 336, 'UF'), ('UF_EMISSORA', 337, 338, 'UF'),
            ('UF_DESTINATARIO', 339, 340, 'UF'), ('FILLER', 341, 350, 'BRANCO')],
    '523': [('IDENTIFICADOR', 1, 3, 'N'), ('VOLUMES', 4, 11, 'N'), ('PESO', 12, 20, 'N'), ('PESO_CUBADO', 21, 30, 'N'),
            ('DENSIDADE', 31, 40, 'N'), ('VALOR_TOTAL_FRETE', 41, 55, 'N'), ('FRETE_PESO', 56, 70, 'N'),
            ('FRETE_VALOR', 71, 85, 'N'), ('AD_VALOREM', 86, 100, 'N'), ('SEC_CAT', 101, 115, 'N'),
            ('ITR', 116, 130, 'N'), ('DESPACHO', 131, 145, 'N'), ('PEDAGIO', 146, 160, 'N'), ('GRIS', 161, 175, 'N'),
            ('EXTRAS', 176, 190, 'N'), ('DESCONTO', 191, 205, 'N'), ('INDICADOR', 206, 206, 'ADN'),
            ('BC_ICMS', 207, 221, 'N'), ('TAXA_ICMS', 222, 226, 'N'), ('ICMS', 227, 241, 'N'),
            ('ST', 242, 242, 'ST'), ('BC_ST', 243, 257, 'N'), ('TAXA_ST', 258, 262, 'N'), ('ICMS_ST', 263, 277, 'N'),
            ('BC_ISS', 278, 292, 'N'), ('TAXA_ISS', 293, 297, 'N'), ('ISS', 298, 312, 'N'), ('IR', 313, 327, 'N'),
            ('DIREITO_FISCAL', 328, 330, 'A'), ('TIPO_IMPOSTO', 331, 334, 'A'), ('FILLER', 335, 350, 'BRANCO')],
    '524': [('IDENTIFICADOR', 1, 3, 'N'), ('CNPJ_EMISSOR', 4, 17, 'CNPJ'), ('NUMERO', 18, 26, 'N'),
            ('SERIE', 27, 29, 'A'), ('EMISSAO', 30, 37, 'DDMMAAAA'), ('VALOR', 38, 52, 'N'), ('VOLUMES', 53, 60, 'N'),
            ('PESO', 61, 69, 'N'), ('DENSIDADE', 70, 79, 'N'), ('PESO_CUBADO', 80, 89, 'N'), ('PEDIDO', 90, 109, 'A'),
            ('ROMANEIO', 110, 129, 'A'), ('SAP1', 130, 149, 'A'), ('SAP2', 150, 169, 'A'), ('SAP3', 170, 189, 'A'),
            ('DEVOLUCAO', 190, 190, 'SN'), ('TIPO_NF', 191, 191, 'N'), ('BONIFICACAO', 192, 192, 'SN'),
            ('CFOP', 193, 196, 'N'), ('UF_GERADOR', 197, 198, 'UF'), ('DESDOBRO', 199, 208, 'A'),
            ('FILLER', 209, 350, 'BRANCO')],
    '529': [('IDENTIFICADOR', 1, 3, 'N'), ('QUANTIDADE', 4, 7, 'N'), ('VALOR_TOTAL', 8, 22, 'N'),
            ('FILLER', 23, 350, 'BRANCO')],
}

UFS = set('AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO'.split())
CNPJ = re.compile(r'[0-9A-Z]{12}[0-9]{2}$')


def data_valida(texto, formato):
    try:
        datetime.datetime.strptime(texto, formato)
        return True
    except ValueError:
        return False


def campo_valido(tipo, valor):
    checagens = {
        'N': lambda v: v.isdigit() and v.isascii(),
        'A': lambda v: True,
        'BRANCO': lambda v: v == ' ' * len(v),
        'CNPJ': lambda v: bool(CNPJ.match(v)) and v != '0' * 14,
        'CNPJ0': lambda v: bool(CNPJ.match(v)),
        'DDMMAA': lambda v: data_valida(v, '%d%m%y'),
        'DDMMAAAA': lambda v: data_valida(v, '%d%m%Y'),
        'HHMM': lambda v: data_valida(v, '%H%M'),
        'CHAVE': lambda v: bool(re.fullmatch(r'[0-9A-Z]{44} ', v)),
        'CF': lambda v: v in ('C', 'F'),
        'ICE': lambda v: v in ('I', 'C', 'E'),
        'SN': lambda v: v in ('S', 'N'),
        'ADN': lambda v: v in ('A', 'D', 'N'),
        'ST': lambda v: v in ('1', '2'),
        'UF': lambda v: v in UFS,
    }
    return checagens[tipo](valor)


def campos(linha, tipo):
    return {nome: linha[ini - 1:fim] for nome, ini, fim, _ in LAYOUT[tipo]}


def verifica(caminho):
    faltas = []
    dados = open(caminho, 'rb').read()
    if not dados.endswith(b'\r\n'):
        faltas.append('o arquivo não termina em CR LF')
    linhas = dados.split(b'\r\n')[:-1] if dados.endswith(b'\r\n') else dados.split(b'\r\n')
    tipos = []
    quantidade_522 = 0
    soma_fretes = 0
    total_529 = None
    for numero, bruta in enumerate(linhas, 1):
        try:
            linha = bruta.decode('cp1252')
        except UnicodeDecodeError:
            faltas.append(f'linha {numero}: não é Windows-1252')
            continue
        if len(bruta) != 350 or '\n' in linha or '\r' in linha:
            faltas.append(f'linha {numero}: {len(bruta)} posições em vez de 350')
            continue
        tipo = linha[:3]
        if tipo not in LAYOUT:
            faltas.append(f'linha {numero}: registro desconhecido {tipo!r}')
            continue
        tipos.append(tipo)
        for nome, ini, fim, formato in LAYOUT[tipo]:
            valor = linha[ini - 1:fim]
            if not campo_valido(formato, valor):
                faltas.append(f'linha {numero}: registro {tipo} campo {nome} ({ini}-{fim}) inválido: {valor!r}')
        valores = campos(linha, tipo)
        if tipo == '522':
            quantidade_522 += 1
        elif tipo == '523' and valores['VALOR_TOTAL_FRETE'].isdigit():
            soma_fretes += int(valores['VALOR_TOTAL_FRETE'])
        elif tipo == '529':
            total_529 = valores
    estrutura = re.fullmatch(r'000520521(522523(524)+)+529', ''.join(tipos))
    if not estrutura:
        faltas.append(f'ordem dos registros fora do layout: {" ".join(tipos)}')
    if total_529 is not None and total_529['QUANTIDADE'].isdigit() and total_529['VALOR_TOTAL'].isdigit():
        if int(total_529['QUANTIDADE']) != quantidade_522:
            faltas.append(f'529: quantidade {int(total_529["QUANTIDADE"])}, mas há {quantidade_522} registros 522')
        if int(total_529['VALOR_TOTAL']) != soma_fretes:
            faltas.append(f'529: valor total {int(total_529["VALOR_TOTAL"])}, mas os 523 somam {soma_fretes}')
    return faltas


def main(arquivos):
    if not arquivos:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    falhou = False
    for caminho in arquivos:
        for falta in verifica(caminho):
            print(f'{caminho}: {falta}', file=sys.stderr)
            falhou = True
    return 1 if falhou else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
