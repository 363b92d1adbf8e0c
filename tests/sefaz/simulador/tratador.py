"""Common part of every service: certificate, SOAP header and message checks, reply building."""
import copy
from dataclasses import dataclass

from cryptography import x509
from lxml import etree

from . import certificados
from .contexto import VERSAO_APLICATIVO, agora


class Rejeicao(Exception):
    def __init__(self, cstat, detalhe=None, **campos):
        super().__init__(cstat)
        self.cstat = cstat
        self.detalhe = detalhe
        self.campos = campos


@dataclass
class Pedido:
    servico: object
    autorizador: str
    tpAmb: str
    ufs_atendidas: frozenset
    cuf_autorizador: str
    cabecalho: object
    dados: object
    transmissor: x509.Certificate


class Tratador:
    verAplic = VERSAO_APLICATIVO

    def __init__(self, ctx, pedido):
        self.ctx = ctx
        self.pedido = pedido
        self.familia = pedido.servico.familia
        self.ns = self.familia.namespace
        # UF code of the replies: the one the request names, else the authorizer's
        self.cuf = pedido.cuf_autorizador

    def executa(self):
        try:
            return self.processa()
        except Rejeicao as r:
            return self.retorno(r.cstat, self.motivo(r.cstat, r.detalhe, **r.campos))

    def forcado(self, cstat):
        return self.retorno(cstat, self.motivo(cstat))

    def processa(self):
        raise NotImplementedError

    def retorno(self, cstat, xMotivo):
        raise NotImplementedError

    # building replies

    def motivo(self, cstat, detalhe=None, **campos):
        return self.ctx.codigos.motivo(self.familia.nome, cstat, detalhe=detalhe, **campos)

    def novo(self, nome, **atributos):
        elemento = etree.Element(f"{{{self.ns}}}{nome}", nsmap={None: self.ns})
        for chave, valor in atributos.items():
            elemento.set(chave, valor)
        return elemento

    def filhos(self, pai, *pares):
        """Appends one element per (name, text) pair whose text is not None."""
        for nome, texto in pares:
            if texto is not None:
                etree.SubElement(pai, f"{{{self.ns}}}{nome}").text = str(texto)
        return pai

    def novo_protocolo(self, cuf):
        """15 digits: the family's type digit, UF code, two-digit year and a sequence."""
        return self.ctx.estado.proximo_protocolo(f"{self.familia.prefixo_protocolo}{cuf}{agora()[2:4]}")

    def texto(self, elemento, caminho):
        achado = elemento.find(caminho.replace("x:", f"{{{self.ns}}}"))
        return None if achado is None else (achado.text or "")

    # checks

    def verifica_transmissor(self):
        problema = certificados.problema(self.pedido.transmissor, self.ctx.ca,
                                         (280, 281, self.familia.sem_documento_transmissor, 283))
        if problema:
            raise Rejeicao(problema)

    def verifica_cabecalho(self):
        """MDF-e 3.00 carries cUF and versaoDados in the SOAP header (mdfeCabecMsg)."""
        if self.familia.nome != "mdfe":
            return
        ns = self.pedido.servico.namespace
        cabecalho = None if self.pedido.cabecalho is None else self.pedido.cabecalho.find(f"{{{ns}}}mdfeCabecMsg")
        if cabecalho is None:
            raise Rejeicao(242)
        if (cabecalho.findtext(f"{{{ns}}}versaoDados") or "") != self.familia.versao:
            raise Rejeicao(239)
        self.verifica_uf(cabecalho.findtext(f"{{{ns}}}cUF") or "")
        self.cuf = cabecalho.findtext(f"{{{ns}}}cUF")

    def mensagem(self, esquema):
        """The XML inside the data element, checked as a message of the family."""
        elementos = [e for e in self.pedido.dados if isinstance(e.tag, str)]
        if len(elementos) != 1:
            raise Rejeicao(215, "a área de dados deve conter um único elemento XML")
        mensagem = copy.deepcopy(elementos[0])
        self.verifica_mensagem(mensagem, esquema)
        return mensagem

    def verifica_mensagem(self, raiz, esquema, versao=None):
        if etree.QName(raiz).namespace != self.ns:
            raise Rejeicao(598)
        for elemento in raiz.iter():
            if not isinstance(elemento.tag, str):
                continue
            if elemento.prefix is not None:
                raise Rejeicao(404)
            if (len(elemento) and elemento.text and not elemento.text.strip()) or \
                    (elemento is not raiz and elemento.tail and not elemento.tail.strip()):
                raise Rejeicao(599)
        if (versao or raiz.get("versao")) != self.familia.versao:
            raise Rejeicao(239)
        erro = self.ctx.esquemas.erro(self.familia.nome, esquema, raiz)
        if erro:
            raise Rejeicao(215, erro)

    def verifica_esquema_parte(self, elemento, esquema, cstat):
        erro = self.ctx.esquemas.erro(self.familia.nome, esquema, copy.deepcopy(elemento))
        if erro:
            raise Rejeicao(cstat, erro)

    def verifica_ambiente(self, tpAmb):
        if tpAmb != self.pedido.tpAmb:
            raise Rejeicao(252)

    def verifica_uf(self, cuf):
        if cuf not in self.pedido.ufs_atendidas:
            raise Rejeicao(self.familia.uf_nao_atendida)

    def verifica_raiz(self, certificado, cnpj, cpf):
        """The certificate's holder must be the issuer: same CNPJ root, or the same CPF."""
        titular = certificados.titular(certificado)
        if cnpj and titular.raiz != cnpj[:8]:
            raise Rejeicao(213)
        if cpf and titular.cpf != cpf:
            raise Rejeicao(202 if self.familia.nome == "mdfe" else 213)
