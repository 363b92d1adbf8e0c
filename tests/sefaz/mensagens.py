"""Messages the tests send: documents made from modelos/ and signed by xmlsec1, events, envelopes."""
import base64
import copy
import datetime
import gzip
import os
import subprocess
import sys
import tempfile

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
BRASILIA = datetime.timezone(datetime.timedelta(hours=-3))


def familia_do(tipo):
    return "mdfe" if tipo == "mdfe" else "cte"


def sigla(familia):
    return "MDFe" if familia == "mdfe" else "CTe"


def modelo(nome):
    return etree.parse(os.path.join(PASTA, "modelos", nome + ".xml")).getroot()


def _define(raiz, familia, caminho, valor):
    achado = raiz.find(caminho.replace("x:", "{%s}" % NS[familia]))
    achado.text = str(valor)


def agora(minutos=0):
    """Date-time in the layouts' form (Brasília offset), that many minutes from now."""
    quando = datetime.datetime.now(BRASILIA) + datetime.timedelta(minutes=minutos)
    return quando.strftime("%Y-%m-%dT%H:%M:%S-03:00")


# the issuer's municipality of a document of these UFs
CAPITAL = {"SP": "3550308", "RJ": "3304557", "RS": "4314902"}


def documento(tipo="cte", cUF="35", uf="SP", cnpj=CNPJ_EMPRESA, serie=1, numero=1, codigo="12345678", tpAmb="2",
              tpEmis="1", dhEmi=None, placa=None, alteracoes=None):
    """(root, key) of an unsigned CT-e, CT-e OS or MDF-e made from modelos/; alteracoes(root) changes it last."""
    familia = "mdfe" if tipo == "mdfe" else "cte"
    raiz = modelo(tipo)
    ide = "x:infMDFe/x:ide/" if familia == "mdfe" else "x:infCte/x:ide/"
    modelo_doc = {"cte": "57", "cteos": "67", "mdfe": "58"}[tipo]
    numero_tag, codigo_tag = ("nMDF", "cMDF") if familia == "mdfe" else ("nCT", "cCT")
    dhEmi = dhEmi or agora(-1)
    chave = monta(cUF, dhEmi[2:4] + dhEmi[5:7], cnpj, modelo_doc, serie, numero, tpEmis, codigo)
    for campo, valor in (("cUF", cUF), ("serie", serie), (numero_tag, numero), (codigo_tag, codigo),
                         ("cDV", chave[-1]), ("tpAmb", tpAmb), ("dhEmi", dhEmi), ("tpEmis", tpEmis)):
        _define(raiz, familia, ide + "x:" + campo, valor)
    inf = raiz[0]
    emit = inf.find("{%s}emit" % NS[familia])
    emit.find("{%s}CNPJ" % NS[familia]).text = cnpj
    emit.find("{%s}enderEmit/{%s}UF" % (NS[familia], NS[familia])).text = uf
    if uf in CAPITAL:
        emit.find("{%s}enderEmit/{%s}cMun" % (NS[familia], NS[familia])).text = CAPITAL[uf]
    inf.set("Id", ("MDFe" if familia == "mdfe" else "CTe") + chave)
    if familia == "mdfe":
        # each manifest its own vehicle unless told: an open manifest blocks its plate
        _define(raiz, familia, "x:infMDFe/x:infModal/x:rodo/x:veicTracao/x:placa",
                placa or f"TST{int(numero) % 10000:04d}")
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
                        "<dtEnc>{dtEnc}</dtEnc><cUF>{cUF}</cUF><cMun>{cMun}</cMun></evEncMDFe>",
}


def evento(familia, chave, tpEvento, nProt="", nSeq=1, cnpj=CNPJ_EMPRESA, tpAmb="2", grupo=None, cMun="3509502",
           cUF="35", largura_seq=3, dhEvento=None, dtEnc=None):
    """Unsigned eventoCTe / eventoMDFe of the given type for the key; grupo replaces the type's detail."""
    sigla = "MDFe" if familia == "mdfe" else "CTe"
    dhEvento = dhEvento or agora()
    detalhe = grupo if grupo is not None else \
        GRUPOS[(familia, tpEvento)].format(nProt=nProt, cUF=cUF, cMun=cMun, dtEnc=dtEnc or dhEvento[:10])
    return etree.fromstring(
        f'<evento{sigla} xmlns="{NS[familia]}" versao="{VERSAO[familia]}">'
        f'<infEvento Id="ID{tpEvento}{chave}{nSeq:0{largura_seq}d}"><cOrgao>{chave[:2]}</cOrgao><tpAmb>{tpAmb}</tpAmb>'
        f'<CNPJ>{cnpj}</CNPJ><ch{sigla}>{chave}</ch{sigla}><dhEvento>{dhEvento}</dhEvento>'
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
