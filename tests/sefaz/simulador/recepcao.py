"""Synchronous reception of one CT-e, CT-e OS or MDF-e (gzip + Base64 in the data element)."""
import base64
import datetime
import re
import zlib

from lxml import etree

from . import assinatura, chave as chaves, regras_cte, regras_mdfe
from .contexto import agora, instante, no_futuro
from .estado import CANCELADO
from .soap import le_xml
from .tratador import Rejeicao, Tratador

AUTORIZADO = 100
LIMITE_ABERTO_EMITENTE = datetime.timedelta(days=30)
LIMITE_ABERTO_PLACA = datetime.timedelta(days=5)
# a document expands some ten times at most; more than this is not a document
LIMITE_DESCOMPACTADO = 32 * 1024 * 1024
MODAIS = {
    ("CTe", "01"): "cteModalRodoviario", ("CTe", "02"): "cteModalAereo", ("CTe", "03"): "cteModalAquaviario",
    ("CTe", "04"): "cteModalFerroviario", ("CTe", "05"): "cteModalDutoviario", ("CTe", "06"): "cteMultiModal",
    ("CTeOS", "01"): "cteModalRodoviarioOS",
    ("MDFe", "1"): "mdfeModalRodoviario", ("MDFe", "2"): "mdfeModalAereo", ("MDFe", "3"): "mdfeModalAquaviario",
    ("MDFe", "4"): "mdfeModalFerroviario",
}
TIPO_EMISSAO_SVC = {"SVC-RS": "7", "SVC-SP": "8"}
ESQUEMA_DOCUMENTO = {"CTe": "cte", "CTeOS": "cteOS", "MDFe": "mdfe"}
DECLARACAO = re.compile(rb"^\s*<\?xml[^>]*encoding\s*=\s*[\"']([^\"']+)[\"']")


class Recepcao(Tratador):
    def __init__(self, ctx, pedido):
        super().__init__(ctx, pedido)
        self.documento = pedido.servico.documento
        self.chave = None

    def processa(self):
        self.verifica_transmissor()
        self.verifica_cabecalho()
        raiz = self._documento_recebido()
        inf = raiz.find(f"{{{self.ns}}}inf{'MDFe' if self.familia.nome == 'mdfe' else 'Cte'}")
        self._verifica_modal(inf)
        ide = _campos(inf.find(f"{{{self.ns}}}ide"))
        emit = inf.find(f"{{{self.ns}}}emit")
        cnpj, cpf = self.texto(emit, "x:CNPJ"), self.texto(emit, "x:CPF")
        prefixo = "MDFe" if self.familia.nome == "mdfe" else "CTe"
        chave = inf.get("Id")[len(prefixo):]
        self.cuf = ide["cUF"]
        self.chave = chave
        self.verifica_ambiente(ide["tpAmb"])
        self._verifica_autorizador(ide["cUF"], ide["tpEmis"])
        resultado = assinatura.verifica(raiz, inf, self.ctx.ca)
        if resultado.cstat:
            raise Rejeicao(resultado.cstat)
        self.verifica_raiz(self.pedido.transmissor, cnpj, cpf)
        self.verifica_raiz(resultado.certificado, cnpj, cpf)
        self._verifica_chave(chave, ide, cnpj or cpf)
        if self.ctx.ufs.get(self.texto(emit, "x:enderEmit/x:UF")) != ide["cUF"]:
            raise Rejeicao(247)
        if no_futuro(ide["dhEmi"]):
            raise Rejeicao(212)
        if self.familia.nome == "mdfe":
            regras_mdfe.verifica(self, raiz, inf, ide, resultado.certificado)
        else:
            regras_cte.verifica(self, inf)
        veiculo = self._veiculo(inf, ide)
        with self.ctx.estado.trava:
            self._verifica_duplicidade(chaves.Chave(chave), ide["tpAmb"])
            if veiculo:
                self._verifica_manifesto_aberto(veiculo, chaves.Chave(chave).emitente, ide["tpAmb"])
            return self._autoriza(chaves.Chave(chave), ide["tpAmb"], resultado.digest, veiculo)

    def _documento_recebido(self):
        texto = "".join((self.pedido.dados.text or "").split())
        if len(texto) > self.familia.limite_mensagem:
            raise Rejeicao(214)
        try:
            compactado = base64.b64decode(texto, validate=True)
            descompactador = zlib.decompressobj(wbits=31)
            bruto = descompactador.decompress(compactado, LIMITE_DESCOMPACTADO)
            if descompactador.unconsumed_tail:
                raise Rejeicao(214)
            if not descompactador.eof:
                raise Rejeicao(244)
        except (ValueError, zlib.error):
            raise Rejeicao(244)
        declarada = DECLARACAO.match(bruto)
        if declarada and declarada.group(1).lower() not in (b"utf-8", b"utf8"):
            raise Rejeicao(402)
        try:
            bruto.decode("utf-8")
            raiz = le_xml(bruto)
        except UnicodeDecodeError:
            raise Rejeicao(402)
        except etree.XMLSyntaxError:
            raise Rejeicao(243)
        inf = next((filho for filho in raiz if isinstance(filho.tag, str)), None)
        # the layout's version sits on infCte / infMDFe
        self.verifica_mensagem(raiz, self.familia.esquema(ESQUEMA_DOCUMENTO[self.documento]),
                               None if inf is None else inf.get("versao"))
        return raiz

    def _verifica_autorizador(self, cuf, tpEmis):
        """A contingency authorizer (SVC) takes only its UFs in its emission form; the others, no SVC form."""
        svc = self.pedido.autorizador if self.pedido.autorizador in TIPO_EMISSAO_SVC else None
        if svc is None:
            self.verifica_uf(cuf)
            if tpEmis in TIPO_EMISSAO_SVC.values():
                raise Rejeicao(515)
        elif cuf not in self.pedido.ufs_atendidas:
            raise Rejeicao(513, svc=svc)
        elif tpEmis != TIPO_EMISSAO_SVC[svc]:
            raise Rejeicao(516, svc=svc)

    def _verifica_modal(self, inf):
        ide = inf.find(f"{{{self.ns}}}ide")
        modal = self.texto(ide, "x:modal")
        bloco = inf.find(f".//{{{self.ns}}}infModal")
        esquema = MODAIS.get((self.documento, modal))
        filhos = [] if bloco is None else [f for f in bloco if isinstance(f.tag, str)]
        if esquema is None or len(filhos) != 1:
            raise Rejeicao(580, "modal não suportado ou grupo do modal ausente")
        if bloco.get("versaoModal") != self.familia.versao:
            raise Rejeicao(579)
        self.verifica_esquema_parte(filhos[0], self.familia.esquema(esquema), 580)

    def _verifica_chave(self, chave, ide, emitente):
        numero = ide.get("nCT") or ide.get("nMDF")
        codigo = ide.get("cCT") or ide.get("cMDF")
        aamm = ide["dhEmi"][2:4] + ide["dhEmi"][5:7]
        campos = f"{ide['cUF']}{aamm}{emitente:0>14}{ide['mod']}{int(ide['serie']):03d}{int(numero):09d}" \
                 f"{ide['tpEmis']}{codigo}"
        if chave != campos + ide["cDV"]:
            raise Rejeicao(227)
        if chaves.digito_verificador(campos) != int(ide["cDV"]):
            raise Rejeicao(253)

    def _verifica_duplicidade(self, chave, tpAmb):
        anterior = self.ctx.estado.documento(chave.texto)
        if anterior is not None:
            if anterior["situacao"] == CANCELADO:
                cancelamento = self.ctx.estado.eventos(chave.texto, "110111")
                raise Rejeicao(218, nProt=cancelamento[-1]["nProt"], dh=cancelamento[-1]["dhRegEvento"])
            raise Rejeicao(204, nProt=anterior["nProt"], dh=anterior["dhRecbto"])
        mesmo = self.ctx.estado.mesmo_numero(chave.modelo, chave.cUF, chave.emitente, chave.serie, chave.numero, tpAmb)
        if mesmo is not None:
            raise Rejeicao(539, chave=mesmo["chave"], nProt=mesmo["nProt"], dh=mesmo["dhRecbto"])

    def _veiculo(self, inf, ide):
        """(plate, issuer type, unloading UF) of a road manifest, else None."""
        placa = self.texto(inf, "x:infModal/x:rodo/x:veicTracao/x:placa")
        if self.familia.nome != "mdfe" or placa is None:
            return None
        return placa, ide["tpEmit"], ide["UFFim"]

    def _verifica_manifesto_aberto(self, veiculo, emitente, tpAmb):
        """686 an issuer's manifest open for more than 30 days, 462 the plate's for more than 5 days,
        611 the plate's with the same issuer type and unloading UF."""
        agora_ = instante(agora())
        for aberto in self.ctx.estado.manifestos_abertos(veiculo[0], emitente, tpAmb):
            idade = agora_ - instante(aberto["dhRecbto"])
            if aberto["emitente"] == emitente and idade > LIMITE_ABERTO_EMITENTE:
                raise Rejeicao(686, chave=aberto["chave"], nProt=aberto["nProt"])
            if aberto["placa"] == veiculo[0] and idade > LIMITE_ABERTO_PLACA:
                raise Rejeicao(462, chave=aberto["chave"], nProt=aberto["nProt"])
        aberto = self.ctx.estado.manifesto_aberto(veiculo, tpAmb)
        if aberto is not None:
            raise Rejeicao(611, chave=aberto["chave"], nProt=aberto["nProt"])

    def _autoriza(self, chave, tpAmb, digest, veiculo):
        nProt = self.novo_protocolo(chave.cUF)
        dhRecbto = agora()
        protocolo = self._protocolo(AUTORIZADO, self.motivo(AUTORIZADO), nProt, digest, dhRecbto)
        self.ctx.estado.autoriza(chave.texto, self.familia.nome, chave.modelo, chave.cUF, chave.emitente, chave.serie,
                                 chave.numero, tpAmb, nProt, dhRecbto, digest, etree.tostring(protocolo).decode(),
                                 veiculo)
        return self.retorno(AUTORIZADO, self.motivo(AUTORIZADO), protocolo)

    def _protocolo(self, cstat, xMotivo, nProt=None, digest=None, dhRecbto=None):
        sigla = self.familia.sigla
        protocolo = self.novo(f"prot{sigla}", versao=self.familia.versao)
        info = etree.SubElement(protocolo, f"{{{self.ns}}}infProt")
        self.filhos(info, ("tpAmb", self.pedido.tpAmb), ("verAplic", self.verAplic),
                    (f"ch{sigla}", self.chave), ("dhRecbto", dhRecbto or agora()), ("nProt", nProt),
                    ("digVal", digest), ("cStat", cstat), ("xMotivo", xMotivo))
        return protocolo

    def retorno(self, cstat, xMotivo, protocolo=None):
        if protocolo is None and self.chave is not None:
            # a rejection of a document whose key is known carries its own protocol of the result
            protocolo = self._protocolo(cstat, xMotivo)
        resposta = self.novo(f"ret{self.documento}", versao=self.familia.versao)
        self.filhos(resposta, ("tpAmb", self.pedido.tpAmb), ("cUF", self.cuf), ("verAplic", self.verAplic),
                    ("cStat", cstat), ("xMotivo", xMotivo))
        if protocolo is not None:
            resposta.append(protocolo)
        return resposta


def _campos(ide):
    return {etree.QName(filho).localname: (filho.text or "") for filho in ide if isinstance(filho.tag, str)}
