"""Test support: a running simulator, a TLS client, documents built from modelos/ and signed by xmlsec1."""
import base64
import copy
import gzip
import http.client
import itertools
import json
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from lxml import etree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from simulador.chave import monta  # noqa: E402

PASTA = os.path.dirname(os.path.abspath(__file__))
PKI = os.environ.get("TARVO_TEST_PKI", "")
REFDATA = os.environ.get("TARVO_REFDATA", "")
SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
DS = "http://www.w3.org/2000/09/xmldsig#"
NS = {"cte": "http://www.portalfiscal.inf.br/cte", "mdfe": "http://www.portalfiscal.inf.br/mdfe"}
VERSAO = {"cte": "4.00", "mdfe": "3.00"}
ALGORITMOS = {
    "sha1": (DS + "rsa-sha1", DS + "sha1"),
    "sha256": ("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", "http://www.w3.org/2001/04/xmlenc#sha256"),
}
CNPJ_EMPRESA = "11222333000181"
SERVICO_RECEPCAO = {"cte": "CTeRecepcaoSincV4", "cteos": "CTeRecepcaoOSV4", "mdfe": "MDFeRecepcaoSinc"}
SERVICO_EVENTO = {"cte": "CTeRecepcaoEventoV4", "mdfe": "MDFeRecepcaoEvento"}
SERVICO_CONSULTA = {"cte": "CTeConsultaV4", "mdfe": "MDFeConsulta"}
# every document of a test run gets its own number, so that no test meets another's duplicate
numeros = itertools.count(100)


def familia_do(tipo):
    return "mdfe" if tipo == "mdfe" else "cte"


def sigla(familia):
    return "MDFe" if familia == "mdfe" else "CTe"


def requer_ambiente():
    if not (os.path.isdir(PKI) and os.path.isdir(REFDATA)):
        raise RuntimeError("TARVO_TEST_PKI e TARVO_REFDATA devem apontar para a PKI de teste e os dados de referência")


class Simulador:
    """The simulator in a child process, with its own state folder."""

    def __init__(self, pasta=None, vigiar_pid=None, *opcoes):
        requer_ambiente()
        self.pasta = pasta or tempfile.mkdtemp(prefix="sefaz-")
        self._log = open(os.path.join(self.pasta, "simulador.log"), "ab")
        self.processo = subprocess.Popen(
            [sys.executable, "-B", os.path.join(PASTA, "sefaz_sim.py"), "servir", "--pasta", self.pasta,
             "--pki", PKI, "--refdata", REFDATA, "--vigiar-pid", str(vigiar_pid or os.getpid()), "--vida", "900",
             *opcoes],
            stdout=self._log, stderr=self._log)
        self.ambiente = self._espera()

    def _espera(self):
        arquivo = os.path.join(self.pasta, "ambiente.txt")
        limite = time.monotonic() + 30
        while not os.path.exists(arquivo):
            if self.processo.poll() is not None or time.monotonic() > limite:
                raise RuntimeError(open(os.path.join(self.pasta, "simulador.log")).read())
            time.sleep(0.05)
        with open(arquivo) as f:
            return dict(linha.strip().split("=", 1) for linha in f if "=" in linha)

    @property
    def porta(self):
        return int(self.ambiente["PORTA"])

    def controle(self, caminho, objeto=None):
        dados = None if objeto is None else json.dumps(objeto).encode()
        pedido = urllib.request.Request(self.ambiente["CONTROLE"] + caminho, data=dados,
                                        method="GET" if objeto is None else "POST")
        try:
            with urllib.request.urlopen(pedido, timeout=10) as resposta:
                return resposta.status, json.loads(resposta.read())
        except urllib.error.HTTPError as erro:
            return erro.code, json.loads(erro.read())

    def forca(self, **campos):
        status, resposta = self.controle("/forcar", campos)
        assert status == 200, resposta

    def encerra(self, apaga=True):
        self.controle("/parar", {})
        self.processo.wait(15)
        self.encerra_log(apaga)

    def encerra_log(self, apaga=True):
        """Closes the log of a process that has ended, and removes its folder."""
        self._log.close()
        if apaga:
            shutil.rmtree(self.pasta, ignore_errors=True)


def contexto_tls(certificado="empresa"):
    contexto = ssl.create_default_context(cafile=os.path.join(PKI, "ca.pem"))
    if certificado:
        contexto.load_cert_chain(os.path.join(PKI, certificado + ".pem"), os.path.join(PKI, certificado + ".key"))
    return contexto


def post(porta, caminho, corpo, certificado="empresa", tipo="application/soap+xml; charset=utf-8", tempo=30):
    """(HTTP status, body) of one POST over TLS with the given client certificate."""
    conexao = http.client.HTTPSConnection("127.0.0.1", porta, context=contexto_tls(certificado), timeout=tempo)
    try:
        conexao.request("POST", caminho, corpo, {"Content-Type": tipo})
        resposta = conexao.getresponse()
        return resposta.status, resposta.read()
    finally:
        conexao.close()


# documents


def modelo(nome):
    return etree.parse(os.path.join(PASTA, "modelos", nome + ".xml")).getroot()


def _define(raiz, familia, caminho, valor):
    achado = raiz.find(caminho.replace("x:", "{%s}" % NS[familia]))
    achado.text = str(valor)


def documento(tipo="cte", cUF="35", uf="SP", cnpj=CNPJ_EMPRESA, serie=1, numero=1, codigo="12345678", tpAmb="2",
              dhEmi="2026-12-01T10:00:00-03:00", alteracoes=None):
    """(root, key) of an unsigned CT-e, CT-e OS or MDF-e made from modelos/; alteracoes(root) changes it last."""
    familia = "mdfe" if tipo == "mdfe" else "cte"
    raiz = modelo(tipo)
    ide = "x:infMDFe/x:ide/" if familia == "mdfe" else "x:infCte/x:ide/"
    modelo_doc = {"cte": "57", "cteos": "67", "mdfe": "58"}[tipo]
    numero_tag, codigo_tag = ("nMDF", "cMDF") if familia == "mdfe" else ("nCT", "cCT")
    chave = monta(cUF, dhEmi[2:4] + dhEmi[5:7], cnpj, modelo_doc, serie, numero, "1", codigo)
    for campo, valor in (("cUF", cUF), ("serie", serie), (numero_tag, numero), (codigo_tag, codigo),
                         ("cDV", chave[-1]), ("tpAmb", tpAmb), ("dhEmi", dhEmi)):
        _define(raiz, familia, ide + "x:" + campo, valor)
    inf = raiz[0]
    emit = inf.find("{%s}emit" % NS[familia])
    emit.find("{%s}CNPJ" % NS[familia]).text = cnpj
    emit.find("{%s}enderEmit/{%s}UF" % (NS[familia], NS[familia])).text = uf
    inf.set("Id", ("MDFe" if familia == "mdfe" else "CTe") + chave)
    suplemento = raiz[1][0]
    suplemento.text = suplemento.text.replace("0" * 44, chave).replace("tpAmb=2", f"tpAmb={tpAmb}")
    if alteracoes:
        alteracoes(raiz)
    return raiz, chave


def assina(raiz, certificado="empresa", algoritmo="sha1"):
    """Signed copy of raiz (its first child carries the Id) made by the xmlsec1 command-line tool."""
    raiz = copy.deepcopy(raiz)
    assinado = raiz[0]
    metodo, digest = ALGORITMOS[algoritmo]
    modelo_assinatura = etree.fromstring(
        f'<Signature xmlns="{DS}"><SignedInfo>'
        f'<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>'
        f'<SignatureMethod Algorithm="{metodo}"/><Reference URI="#{assinado.get("Id")}"><Transforms>'
        f'<Transform Algorithm="{DS}enveloped-signature"/>'
        f'<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms>'
        f'<DigestMethod Algorithm="{digest}"/><DigestValue/></Reference></SignedInfo><SignatureValue/>'
        f'<KeyInfo><X509Data/></KeyInfo></Signature>')
    raiz.append(modelo_assinatura)
    with tempfile.TemporaryDirectory() as pasta:
        entrada, saida = os.path.join(pasta, "entrada.xml"), os.path.join(pasta, "saida.xml")
        etree.ElementTree(raiz).write(entrada, xml_declaration=True, encoding="UTF-8")
        qname = etree.QName(assinado)
        subprocess.run(["xmlsec1", "--sign", "--privkey-pem",
                        f"{PKI}/{certificado}.key,{PKI}/{certificado}.pem",
                        f"--id-attr:Id", f"{qname.namespace}:{qname.localname}", "--output", saida, entrada],
                       check=True, capture_output=True)
        with open(saida, "rb") as f:
            assinado = etree.fromstring(f.read())
    # xmlsec1 breaks lines between the X509Data elements; the layouts forbid edit characters between tags
    for elemento in assinado.iter("{%s}X509Data" % DS):
        elemento.text = elemento[0].tail = None
    return assinado


def compacta(raiz_ou_bytes):
    dados = raiz_ou_bytes if isinstance(raiz_ou_bytes, bytes) else etree.tostring(raiz_ou_bytes, encoding="UTF-8")
    return base64.b64encode(gzip.compress(dados)).decode()


def envelope(familia, servico, dados, cUF="35", cabecalho=True):
    """A SOAP 1.2 request as the application writes it; dados is the text of the data element."""
    ns = f"{NS[familia]}/wsdl/{servico}"
    topo = ""
    if familia == "mdfe" and cabecalho:
        topo = (f'<soap12:Header><mdfeCabecMsg xmlns="{ns}"><cUF>{cUF}</cUF>'
                f'<versaoDados>{VERSAO[familia]}</versaoDados></mdfeCabecMsg></soap12:Header>')
    return (f'<?xml version="1.0" encoding="UTF-8"?><soap12:Envelope xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"'
            f' xmlns:xsd="http://www.w3.org/2001/XMLSchema" xmlns:soap12="{SOAP12}">{topo}<soap12:Body>'
            f'<{familia}DadosMsg xmlns="{ns}">{dados}</{familia}DadosMsg></soap12:Body></soap12:Envelope>').encode()


def texto(elemento):
    return etree.tostring(elemento, encoding="unicode")


class Esquemas:
    """The official schemas, compiled once per test run."""
    _cache = {}

    @classmethod
    def valida(cls, familia, elemento):
        """Validates a reply; its processed events against their own schema (the consultation
        replies' wildcard cannot hold an event with its result)."""
        elemento = copy.deepcopy(elemento)
        for processado in elemento.findall("{%s}procEvento%s" % (NS[familia], sigla(familia))):
            cls.valida(familia, processado)
            elemento.remove(processado)
        nome = f"{etree.QName(elemento).localname}_v{VERSAO[familia]}.xsd"
        pasta = "PL_CTe_400" if familia == "cte" else "PL_MDFe_300"
        if nome not in cls._cache:
            cls._cache[nome] = etree.XMLSchema(etree.parse(os.path.join(REFDATA, "schemas", pasta, nome)))
        cls._cache[nome].assertValid(elemento)


class CasoSimulador(unittest.TestCase):
    """Test case with one simulator per class; chama() sends and returns the validated reply."""
    autorizador = {"cte": "SP_H", "mdfe": "SVRS_H"}

    @classmethod
    def setUpClass(cls):
        cls.sim = Simulador()

    @classmethod
    def tearDownClass(cls):
        cls.sim.encerra()

    def caminho(self, familia, servico, autorizador=None):
        return f"/{familia}/{autorizador or self.autorizador[familia]}/{servico}"

    def chama(self, familia, servico, dados, certificado="empresa", autorizador=None, cUF="35", cabecalho=True):
        status, corpo = post(self.sim.porta, self.caminho(familia, servico, autorizador),
                             envelope(familia, servico, dados, cUF, cabecalho), certificado)
        self.assertEqual(status, 200, corpo.decode(errors="replace"))
        resultado = etree.fromstring(corpo).find(f"{{{SOAP12}}}Body")[0]
        self.assertEqual(resultado.tag.split("}")[0][1:], f"{NS[familia]}/wsdl/{servico}")
        retorno = resultado[0]
        Esquemas.valida(familia, retorno)
        return retorno

    def envia_documento(self, tipo="cte", assinante="empresa", transmissor="empresa", autorizador=None,
                        depois=None, **campos):
        """(reply, key, signed document) of a reception; depois(signed root) changes it after signing."""
        campos.setdefault("numero", next(numeros))
        raiz, chave = documento(tipo, **campos)
        assinado = assina(raiz, assinante)
        if depois:
            depois(assinado)
        retorno = self.chama(familia_do(tipo), SERVICO_RECEPCAO[tipo], compacta(assinado), transmissor, autorizador)
        return retorno, chave, assinado

    def protocolo(self, retorno, familia="cte"):
        return retorno.find("{%s}prot%s/{%s}infProt" % (NS[familia], sigla(familia), NS[familia]))

    def autoriza(self, tipo="cte", **campos):
        """(key, protocol number) of a new authorized document."""
        retorno, chave, _ = self.envia_documento(tipo, **campos)
        self.assertCStat(retorno, 100, familia_do(tipo))
        return chave, self.campo(self.protocolo(retorno, familia_do(tipo)), "x:nProt", familia_do(tipo))

    def envia_evento(self, familia, evento_xml, assinante="empresa", transmissor="empresa", cUF="35"):
        assinado = assina(evento_xml, assinante)
        return self.chama(familia, SERVICO_EVENTO[familia], texto(assinado), transmissor, cUF=cUF)

    def consulta(self, familia, chave, tpAmb="2"):
        return self.chama(familia, SERVICO_CONSULTA[familia], consulta(familia, chave, tpAmb), cUF=chave[:2])

    def campo(self, elemento, caminho, familia="cte"):
        return elemento.findtext(caminho.replace("x:", "{%s}" % NS[familia]))

    def assertCStat(self, retorno, cstat, familia="cte"):
        """cStat of a reply (of its infEvento for an event reply)."""
        base = "x:infEvento/" if retorno.find("{%s}infEvento" % NS[familia]) is not None else ""
        self.assertEqual(self.campo(retorno, base + "x:cStat", familia), str(cstat),
                         self.campo(retorno, base + "x:xMotivo", familia))


CONDICAO_DE_USO = (
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
    "carta de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a prestacao "
    "de servico de transporte, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o valor "
    "do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor da prestacao;II - a "
    "correcao de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatario;III - a "
    "data de emissao ou de saida.")
JUSTIFICATIVA = "Erro na digitacao dos dados do documento"
GRUPOS = {
    ("cte", "110111"): "<evCancCTe><descEvento>Cancelamento</descEvento><nProt>{nProt}</nProt>"
                       f"<xJust>{JUSTIFICATIVA}</xJust></evCancCTe>",
    ("cte", "110110"): "<evCCeCTe><descEvento>Carta de Correcao</descEvento><infCorrecao><grupoAlterado>ide"
                       "</grupoAlterado><campoAlterado>natOp</campoAlterado><valorAlterado>NOVA NATUREZA"
                       f"</valorAlterado></infCorrecao><xCondUso>{CONDICAO_DE_USO}</xCondUso></evCCeCTe>",
    ("mdfe", "110111"): "<evCancMDFe><descEvento>Cancelamento</descEvento><nProt>{nProt}</nProt>"
                        f"<xJust>{JUSTIFICATIVA}</xJust></evCancMDFe>",
    ("mdfe", "110112"): "<evEncMDFe><descEvento>Encerramento</descEvento><nProt>{nProt}</nProt>"
                        "<dtEnc>2026-12-02</dtEnc><cUF>{cUF}</cUF><cMun>{cMun}</cMun></evEncMDFe>",
}


def evento(familia, chave, tpEvento, nProt="", nSeq=1, cnpj=CNPJ_EMPRESA, tpAmb="2", grupo=None, cMun="3509502",
           cUF="35", largura_seq=3):
    """Unsigned eventoCTe / eventoMDFe of the given type for the key; grupo replaces the type's detail."""
    sigla = "MDFe" if familia == "mdfe" else "CTe"
    detalhe = grupo if grupo is not None else GRUPOS[(familia, tpEvento)].format(nProt=nProt, cUF=cUF, cMun=cMun)
    return etree.fromstring(
        f'<evento{sigla} xmlns="{NS[familia]}" versao="{VERSAO[familia]}">'
        f'<infEvento Id="ID{tpEvento}{chave}{nSeq:0{largura_seq}d}"><cOrgao>{chave[:2]}</cOrgao><tpAmb>{tpAmb}</tpAmb>'
        f'<CNPJ>{cnpj}</CNPJ><ch{sigla}>{chave}</ch{sigla}><dhEvento>2026-12-02T10:00:00-03:00</dhEvento>'
        f'<tpEvento>{tpEvento}</tpEvento><nSeqEvento>{nSeq}</nSeqEvento>'
        f'<detEvento versaoEvento="{VERSAO[familia]}">{detalhe}</detEvento></infEvento></evento{sigla}>')


def consulta(familia, chave, tpAmb="2"):
    sigla = "MDFe" if familia == "mdfe" else "CTe"
    return (f'<consSit{sigla} xmlns="{NS[familia]}" versao="{VERSAO[familia]}"><tpAmb>{tpAmb}</tpAmb>'
            f'<xServ>CONSULTAR</xServ><ch{sigla}>{chave}</ch{sigla}></consSit{sigla}>')


def nao_encerrados(documento_xml, tpAmb="2"):
    """consMDFeNaoEnc for a <CNPJ> or <CPF> element text."""
    return (f'<consMDFeNaoEnc xmlns="{NS["mdfe"]}" versao="3.00"><tpAmb>{tpAmb}</tpAmb>'
            f'<xServ>CONSULTAR NÃO ENCERRADOS</xServ>{documento_xml}</consMDFeNaoEnc>')
