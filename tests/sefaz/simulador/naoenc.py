"""Manifests not closed of an issuer (consMDFeNaoEnc)."""
from lxml import etree

from .chave import cnpj_valido, cpf_valido
from .tratador import Rejeicao, Tratador

ENCONTRADOS, NENHUM = 111, 112


class NaoEncerrados(Tratador):
    def processa(self):
        self.verifica_transmissor()
        self.verifica_cabecalho()
        pedido = self.mensagem(self.familia.esquema("consMDFeNaoEnc"))
        tpAmb = self.texto(pedido, "x:tpAmb")
        self.verifica_ambiente(tpAmb)
        cnpj, cpf = self.texto(pedido, "x:CNPJ"), self.texto(pedido, "x:CPF")
        if cnpj is not None and not cnpj_valido(cnpj):
            raise Rejeicao(207)
        if cpf is not None and not cpf_valido(cpf):
            raise Rejeicao(210)
        self.verifica_raiz(self.pedido.transmissor, cnpj, cpf)
        abertos = self.ctx.estado.nao_encerrados((cnpj or cpf).rjust(14, "0"), tpAmb)
        cstat = ENCONTRADOS if abertos else NENHUM
        resposta = self.retorno(cstat, self.motivo(cstat))
        for aberto in abertos:
            info = etree.SubElement(resposta, f"{{{self.ns}}}infMDFe")
            self.filhos(info, ("chMDFe", aberto["chave"]), ("nProt", aberto["nProt"]))
        return resposta

    def retorno(self, cstat, xMotivo):
        resposta = self.novo("retConsMDFeNaoEnc", versao=self.familia.versao)
        return self.filhos(resposta, ("tpAmb", self.pedido.tpAmb), ("verAplic", self.verAplic), ("cStat", cstat),
                           ("xMotivo", xMotivo), ("cUF", self.cuf))
