"""The two document families and the web services the simulator answers."""
from dataclasses import dataclass


@dataclass(frozen=True)
class Familia:
    nome: str            # "cte" / "mdfe": path segment and table of codes
    sigla: str           # "CTe" / "MDFe": element names (chCTe, protMDFe, retEventoCTe, ...)
    versao: str
    prefixo_protocolo: str
    limite_mensagem: int
    sem_documento_transmissor: int   # status code of a transmission certificate without CNPJ/CPF
    uf_nao_atendida: int
    prazo_cancelamento_horas: int

    @property
    def namespace(self):
        return f"http://www.portalfiscal.inf.br/{self.nome}"

    def esquema(self, elemento):
        return f"{elemento}_v{self.versao}.xsd"


CTE = Familia("cte", "CTe", "4.00", "1", 512_000, 282, 410, 168)
MDFE = Familia("mdfe", "MDFe", "3.00", "9", 2_097_152, 287, 226, 24)


@dataclass(frozen=True)
class Servico:
    familia: Familia
    nome: str          # WSDL name, last segment of the endpoint path
    operacao: str
    tipo: str          # status, recepcao, consulta, evento, naoenc
    documento: str = ""  # root element of the document received by a reception

    @property
    def namespace(self):
        return f"{self.familia.namespace}/wsdl/{self.nome}"

    @property
    def elemento_dados(self):
        return f"{self.familia.nome}DadosMsg"

    @property
    def elemento_resultado(self):
        return self.operacao + "Result"


SERVICOS = {(s.familia.nome, s.nome): s for s in (
    Servico(CTE, "CTeStatusServicoV4", "cteStatusServicoCT", "status"),
    Servico(CTE, "CTeRecepcaoSincV4", "cteRecepcao", "recepcao", "CTe"),
    Servico(CTE, "CTeRecepcaoOSV4", "cteRecepcaoOS", "recepcao", "CTeOS"),
    Servico(CTE, "CTeConsultaV4", "cteConsultaCT", "consulta"),
    Servico(CTE, "CTeRecepcaoEventoV4", "cteRecepcaoEvento", "evento"),
    Servico(MDFE, "MDFeStatusServico", "mdfeStatusServicoMDF", "status"),
    Servico(MDFE, "MDFeRecepcaoSinc", "mdfeRecepcao", "recepcao", "MDFe"),
    Servico(MDFE, "MDFeConsulta", "mdfeConsultaMDF", "consulta"),
    Servico(MDFE, "MDFeRecepcaoEvento", "mdfeRecepcaoEvento", "evento"),
    Servico(MDFE, "MDFeConsNaoEnc", "mdfeConsNaoEnc", "naoenc"),
)}
