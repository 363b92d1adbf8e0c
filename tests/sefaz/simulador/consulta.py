"""Consultation of a document's situation (consSitCTe / consSitMDFe)."""
from .chave import Chave
from .estado import AUTORIZADO, CANCELADO, ENCERRADO
from .soap import le_xml
from .tratador import Rejeicao, Tratador

MODELOS = {"cte": ("57", "67"), "mdfe": ("58",)}
SITUACAO = {AUTORIZADO: 100, CANCELADO: 101, ENCERRADO: 132}

class Consulta(Tratador):
    def processa(self):
        sigla = self.familia.sigla
        self.verifica_transmissor()
        self.verifica_cabecalho()
        pedido = self.mensagem(self.familia.esquema(f"consSit{sigla}"))
        tpAmb = self.texto(pedido, "x:tpAmb")
        self.verifica_ambiente(tpAmb)
        chave = Chave(self.texto(pedido, f"x:ch{sigla}"))
        if not chave.digito_confere() or chave.modelo not in MODELOS[self.familia.nome]:
            raise Rejeicao(236)
        self.verifica_uf(chave.cUF)
        self.cuf = chave.cUF
        documento = self.ctx.estado.documento(chave.texto)
        if documento is None or documento["tpAmb"] != tpAmb:
            raise Rejeicao(217)
        cstat = SITUACAO[documento["situacao"]]
        resposta = self.retorno(cstat, self.motivo(cstat))
        resposta.append(le_xml(documento["protocolo"].encode()))
        for evento in self.ctx.estado.eventos(chave.texto):
            resposta.append(le_xml(evento["procEvento"].encode()))
        return resposta

    def retorno(self, cstat, xMotivo):
        resposta = self.novo(f"retConsSit{self.familia.sigla}", versao=self.familia.versao)
        return self.filhos(resposta, ("tpAmb", self.pedido.tpAmb), ("verAplic", self.verAplic), ("cStat", cstat),
                           ("xMotivo", xMotivo), ("cUF", self.cuf))
