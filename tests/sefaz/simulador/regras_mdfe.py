"""Rules of the MDF-e reception that the authorizers apply after the schema: road modal, insurance,
payment of the freight, the load group and the contingency QR code."""
import base64
from decimal import Decimal, InvalidOperation
from urllib.parse import parse_qs, urlsplit

from cryptography.exceptions import InvalidSignature
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.asymmetric import padding

from .tratador import Rejeicao

PRESTADOR = "1"          # tpEmit: carrier of third-party cargo
CONTINGENCIA = "2"       # tpEmis: offline contingency
RODOVIARIO = "1"


def verifica(tratador, raiz, inf, ide, certificado):
    """Raises the first rejection the manifest deserves (checks in the authorizers' order)."""
    achar = _achador(tratador.ns)
    if ide["tpEmis"] == CONTINGENCIA:
        _verifica_sign(achar(raiz, "x:infMDFeSupl/x:qrCodMDFe"), inf.get("Id")[4:], certificado)
    if ide["modal"] != RODOVIARIO:
        return
    rodo = achar(inf, "x:infModal/x:rodo")
    prestador = ide["tpEmit"] == PRESTADOR
    if prestador and not _texto(achar(rodo, "x:infANTT/x:RNTRC")):
        raise Rejeicao(688)
    seguros = achar(inf, "x:seg", todos=True)
    if prestador and not seguros:
        raise Rejeicao(698)
    for seg in seguros:
        resp = achar(seg, "x:infResp")
        if _texto(achar(resp, "x:respSeg")) == "2" and achar(resp, "x:CNPJ") is None and achar(resp, "x:CPF") is None:
            raise Rejeicao(542)
        if prestador and (achar(seg, "x:infSeg") is None or not _texto(achar(seg, "x:nApol"))
                          or achar(seg, "x:nAver") is None):
            raise Rejeicao(699)
    prod = achar(inf, "x:prodPred")
    if prod is None:
        raise Rejeicao(725)
    documentos = [doc for tag in ("infCTe", "infNFe", "infMDFeTransp")
                  for doc in achar(inf, f"x:infDoc/x:infMunDescarga/x:{tag}", todos=True)]
    if len(documentos) == 1 and achar(prod, "x:infLotacao") is None:
        raise Rejeicao(726)
    for pag in achar(rodo, "x:infANTT/x:infPag", todos=True):
        if _texto(achar(pag, "x:indPag")) == "0" and achar(pag, "x:vAdiant") is not None:
            raise Rejeicao(739)
        componentes = sum(_decimal(achar(c, "x:vComp")) for c in achar(pag, "x:Comp", todos=True))
        if componentes != _decimal(achar(pag, "x:vContrato")):
            raise Rejeicao(746)


def _verifica_sign(qr, chave, certificado):
    """482 when the contingency QR code has no sign, or one the signing certificate did not make."""
    consulta = parse_qs(urlsplit(_texto(qr)).query, keep_blank_values=True)
    sign = consulta.get("sign", [""])[0].replace(" ", "+")
    try:
        assinatura = base64.b64decode(sign, validate=True)
        certificado.public_key().verify(assinatura, chave.encode(), padding.PKCS1v15(), hashes.SHA1())
    except (ValueError, InvalidSignature, AttributeError):
        raise Rejeicao(482)


def _achador(ns):
    def achar(elemento, caminho, todos=False):
        if elemento is None:
            return [] if todos else None
        caminho = caminho.replace("x:", f"{{{ns}}}")
        return elemento.findall(caminho) if todos else elemento.find(caminho)
    return achar


def _texto(elemento):
    return (elemento.text or "").strip() if elemento is not None else ""


def _decimal(elemento):
    try:
        return Decimal(_texto(elemento) or "0")
    except InvalidOperation:
        return Decimal(0)
