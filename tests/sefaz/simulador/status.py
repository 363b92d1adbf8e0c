"""Service status (consStatServCTe / consStatServMDFe)."""
from .contexto import agora
from .tratador import Tratador

EM_OPERACAO = 107
TEMPO_MEDIO = 1


class Status(Tratador):
    def processa(self):
        self.verifica_transmissor()
        self.verifica_cabecalho()
        pedido = self.mensagem(self.familia.esquema(f"consStatServ{self.familia.sigla}"))
        self.verifica_ambiente(self.texto(pedido, "x:tpAmb"))
        cuf = self.texto(pedido, "x:cUF")
        if cuf is not None:
            self.verifica_uf(cuf)
            self.cuf = cuf
        return self.retorno(EM_OPERACAO, self.motivo(EM_OPERACAO))

    def retorno(self, cstat, xMotivo):
        resposta = self.novo(f"retConsStatServ{self.familia.sigla}", versao=self.familia.versao)
        return self.filhos(resposta, ("tpAmb", self.pedido.tpAmb), ("verAplic", self.verAplic),
                           ("cStat", cstat), ("xMotivo", xMotivo), ("cUF", self.cuf),
                           ("dhRecbto", agora()), ("tMed", TEMPO_MEDIO if cstat == EM_OPERACAO else None))
