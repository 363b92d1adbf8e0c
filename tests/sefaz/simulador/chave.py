"""Access keys: fields, check digit (modulo 11; a CNPJ letter counts as its ASCII code - 48)."""
from dataclasses import dataclass


def digito_verificador(chave43):
    soma, peso = 0, 2
    for caractere in reversed(chave43):
        soma += (ord(caractere) - 48) * peso
        peso = 2 if peso == 9 else peso + 1
    resto = soma % 11
    return 0 if resto < 2 else 11 - resto


@dataclass
class Chave:
    texto: str

    @property
    def cUF(self):
        return self.texto[0:2]

    @property
    def emitente(self):
        return self.texto[6:20]

    @property
    def modelo(self):
        return self.texto[20:22]

    @property
    def serie(self):
        return int(self.texto[22:25])

    @property
    def numero(self):
        return int(self.texto[25:34])

    @property
    def dv(self):
        return self.texto[43]

    def digito_confere(self):
        return self.dv.isdigit() and digito_verificador(self.texto[:43]) == int(self.dv)


def monta(cUF, aamm, emitente, modelo, serie, numero, tpEmis, codigo):
    """The 44-character key of the given fields (a CPF issuer is left-padded with zeros)."""
    base = f"{cUF:0>2}{aamm}{emitente:0>14}{modelo:0>2}{int(serie):03d}{int(numero):09d}{tpEmis}{codigo:0>8}"
    return base + str(digito_verificador(base))


def cnpj_valido(cnpj):
    """Check digits of a CNPJ, numeric or alphanumeric (positions 1-12 [A-Z0-9])."""
    if len(cnpj) != 14 or not cnpj[12:].isdigit() or not all(c.isdigit() or "A" <= c <= "Z" for c in cnpj[:12]) \
            or cnpj == cnpj[0] * 14:
        return False
    primeiro = digito_verificador(cnpj[:12])
    return cnpj[12:] == f"{primeiro}{digito_verificador(cnpj[:12] + str(primeiro))}"


def cpf_valido(cpf):
    if len(cpf) != 11 or not cpf.isdigit() or cpf == cpf[0] * 11:
        return False
    for posicao in (9, 10):
        soma = sum(int(cpf[i]) * (posicao + 1 - i) for i in range(posicao))
        if int(cpf[posicao]) != (soma * 10 % 11) % 10:
            return False
    return True
