"""Event reception: CT-e cancellation and correction letter, MDF-e cancellation and closure."""
import copy
import datetime

from lxml import etree

from . import assinatura
from .chave import Chave
from .consulta import MODELOS
from .contexto import agora, instante, no_futuro
from .estado import CANCELADO, ENCERRADO
from .tratador import Rejeicao, Tratador

CANCELAMENTO, CARTA_CORRECAO, ENCERRAMENTO = "110111", "110110", "110112"
REGISTRADO = 135


class Tipo:
    def __init__(self, grupo, descricao, seq_maxima, situacao=None):
        self.grupo, self.descricao, self.seq_maxima, self.situacao = grupo, descricao, seq_maxima, situacao


TIPOS = {
    "cte": {CANCELAMENTO: Tipo("evCancCTe", "Cancelamento", 1, CANCELADO),
            CARTA_CORRECAO: Tipo("evCCeCTe", "Carta de Correcao", 20)},
    "mdfe": {CANCELAMENTO: Tipo("evCancMDFe", "Cancelamento", 1, CANCELADO),
             ENCERRAMENTO: Tipo("evEncMDFe", "Encerramento", 1, ENCERRADO)},
}


class Evento(Tratador):
    def __init__(self, ctx, pedido):
        super().__init__(ctx, pedido)
        self.recebido = {}

    def processa(self):
        sigla = self.familia.sigla
        self.verifica_transmissor()
        self.verifica_cabecalho()
        evento = self.mensagem(self.familia.esquema(f"evento{sigla}"))
        inf = evento.find(f"{{{self.ns}}}infEvento")
        campos = {etree.QName(f).localname: (f.text or "") for f in inf if isinstance(f.tag, str)}
        self.recebido = campos
        self.verifica_ambiente(campos["tpAmb"])
        self.verifica_uf(campos["cOrgao"])
        tipo = TIPOS[self.familia.nome].get(campos["tpEvento"])
        if tipo is None:
            raise Rejeicao(629)
        if self.pedido.autorizador.startswith("SVC-") and campos["tpEvento"] != CANCELAMENTO:
            raise Rejeicao(530)
        chave = Chave(campos[f"ch{sigla}"])
        nSeq = int(campos["nSeqEvento"])
        larguras = (2, 3) if self.familia.nome == "mdfe" else (3,)
        if inf.get("Id") not in [f"ID{campos['tpEvento']}{chave.texto}{nSeq:0{n}d}" for n in larguras]:
            raise Rejeicao(628)
        detalhe = inf.find(f"{{{self.ns}}}detEvento")
        grupo = next((f for f in detalhe if isinstance(f.tag, str)), None)
        if grupo is None or etree.QName(grupo).localname != tipo.grupo or \
                detalhe.get("versaoEvento") != self.familia.versao:
            raise Rejeicao(630, f"detEvento deve conter {tipo.grupo} na versão {self.familia.versao}")
        self.verifica_esquema_parte(grupo, self.familia.esquema(tipo.grupo), 630)
        resultado = assinatura.verifica(evento, inf, self.ctx.ca)
        if resultado.cstat:
            raise Rejeicao(resultado.cstat)
        if not chave.digito_confere() or chave.modelo not in MODELOS[self.familia.nome]:
            raise Rejeicao(236)
        self.verifica_uf(chave.cUF)
        autor = campos.get("CNPJ") or campos.get("CPF")
        if autor.rjust(14, "0") != chave.emitente:
            raise Rejeicao(632)
        self.verifica_raiz(self.pedido.transmissor, campos.get("CNPJ"), campos.get("CPF"))
        self.verifica_raiz(resultado.certificado, campos.get("CNPJ"), campos.get("CPF"))
        with self.ctx.estado.trava:
            self._verifica_documento(chave, campos, nSeq, tipo, grupo)
            return self._registra(evento, chave, campos, nSeq, tipo)

    def _verifica_documento(self, chave, campos, nSeq, tipo, grupo):
        if no_futuro(campos["dhEvento"]):
            raise Rejeicao(635)
        documento = self.ctx.estado.documento(chave.texto)
        if documento is None or documento["tpAmb"] != campos["tpAmb"]:
            raise Rejeicao(217)
        if instante(campos["dhEvento"]) < instante(documento["dhRecbto"]):
            raise Rejeicao(637)
        if documento["situacao"] == CANCELADO:
            cancelamento = self.ctx.estado.eventos(chave.texto, CANCELAMENTO)[-1]
            raise Rejeicao(218, nProt=cancelamento["nProt"], dh=cancelamento["dhRegEvento"])
        if documento["situacao"] == ENCERRADO:
            encerramento = self.ctx.estado.eventos(chave.texto, ENCERRAMENTO)[-1]
            raise Rejeicao(609, nProt=encerramento["nProt"], dh=encerramento["dhRegEvento"])
        anterior = self.ctx.estado.evento(chave.texto, campos["tpEvento"], nSeq)
        if anterior is not None:
            raise Rejeicao(631, nProt=anterior["nProt"], dh=anterior["dhRegEvento"])
        if nSeq < 1 or nSeq > tipo.seq_maxima:
            raise Rejeicao(636)
        nProt = grupo.findtext(f"{{{self.ns}}}nProt")
        if nProt is not None and nProt != documento["nProt"]:
            raise Rejeicao(222)
        autorizado_ha = datetime.datetime.now(datetime.timezone.utc) - \
            datetime.datetime.fromisoformat(documento["dhRecbto"])
        if campos["tpEvento"] == CANCELAMENTO and \
                autorizado_ha > datetime.timedelta(hours=self.familia.prazo_cancelamento_horas):
            raise Rejeicao(220)
        encerramento = grupo.findtext(f"{{{self.ns}}}dtEnc")
        if encerramento is not None and encerramento < documento["dhRecbto"][:10]:
            raise Rejeicao(615)
        municipio = grupo.findtext(f"{{{self.ns}}}cMun")
        if municipio is not None and municipio[:2] != grupo.findtext(f"{{{self.ns}}}cUF"):
            raise Rejeicao(614)

    def _registra(self, evento, chave, campos, nSeq, tipo):
        nProt = self.novo_protocolo(chave.cUF)
        dhRegEvento = agora()
        retorno = self.retorno(REGISTRADO, self.motivo(REGISTRADO), nProt, dhRegEvento)
        processado = self.novo(f"procEvento{self.familia.sigla}", versao=self.familia.versao)
        processado.append(copy.deepcopy(evento))
        processado.append(copy.deepcopy(retorno))
        erro = self.ctx.esquemas.erro(self.familia.nome, self.familia.esquema(f"procEvento{self.familia.sigla}"),
                                      processado)
        if erro:
            raise RuntimeError(f"evento processado fora do schema: {erro}")
        self.ctx.estado.registra_evento(chave.texto, campos["tpEvento"], nSeq, nProt, dhRegEvento,
                                        etree.tostring(processado).decode(), tipo.situacao)
        return retorno

    def retorno(self, cstat, xMotivo, nProt=None, dhRegEvento=None):
        campos = self.recebido
        tipo = TIPOS[self.familia.nome].get(campos.get("tpEvento"))
        resposta = self.novo(f"retEvento{self.familia.sigla}", versao=self.familia.versao)
        info = etree.SubElement(resposta, f"{{{self.ns}}}infEvento")
        self.filhos(info, ("tpAmb", self.pedido.tpAmb), ("verAplic", self.verAplic),
                    ("cOrgao", campos.get("cOrgao") or self.cuf), ("cStat", cstat), ("xMotivo", xMotivo),
                    (f"ch{self.familia.sigla}", campos.get(f"ch{self.familia.sigla}")),
                    ("tpEvento", campos.get("tpEvento")), ("xEvento", tipo.descricao if tipo else None),
                    ("nSeqEvento", campos.get("nSeqEvento")), ("dhRegEvento", dhRegEvento), ("nProt", nProt))
        return resposta
