"""Verification of the enveloped XML-DSig signature of a document or event.

The pattern of the layouts: one Reference to "#" + Id of the signed element, transforms
enveloped-signature then Canonical XML 1.0 (inclusive), RSA-SHA1 or RSA-SHA256 and the
signer's certificate in X509Data. Results are the status codes of the manuals.
"""
import base64
import threading
from dataclasses import dataclass

import xmlsec
from cryptography import x509
from cryptography.hazmat.primitives import serialization

from . import certificados

DS = "http://www.w3.org/2000/09/xmldsig#"
C14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315"
ENVELOPED = DS + "enveloped-signature"
DIGEST_DO_METODO = {
    DS + "rsa-sha1": DS + "sha1",
    "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256": "http://www.w3.org/2001/04/xmlenc#sha256",
}
FORA_DO_PADRAO = 298
DIFERE_DO_CALCULADO = 297
# invalid, validity, no CNPJ/CPF, chain
PROBLEMAS_CERTIFICADO = (290, 291, 292, 293)
# the requests are served by several threads; the xmlsec library is used by one at a time
_TRAVA = threading.Lock()


@dataclass
class Resultado:
    cstat: int = 0
    digest: str = ""
    certificado: x509.Certificate = None


def _ds(elemento, caminho):
    return elemento.findall(caminho.replace("ds:", "{%s}" % DS))


def _fora_do_padrao(assinatura, id_assinado):
    info = _ds(assinatura, "ds:SignedInfo")
    if len(info) != 1:
        return True
    info = info[0]
    c14n = _ds(info, "ds:CanonicalizationMethod")
    metodo = _ds(info, "ds:SignatureMethod")
    referencias = _ds(info, "ds:Reference")
    if len(c14n) != 1 or c14n[0].get("Algorithm") != C14N or len(metodo) != 1 or len(referencias) != 1:
        return True
    digest_esperado = DIGEST_DO_METODO.get(metodo[0].get("Algorithm"))
    referencia = referencias[0]
    transformacoes = [t.get("Algorithm") for t in _ds(referencia, "ds:Transforms/ds:Transform")]
    digest = _ds(referencia, "ds:DigestMethod")
    return (digest_esperado is None or not id_assinado or referencia.get("URI") != "#" + id_assinado
            or transformacoes != [ENVELOPED, C14N]
            or len(digest) != 1 or digest[0].get("Algorithm") != digest_esperado
            or len(_ds(assinatura, "ds:KeyInfo/ds:X509Data/ds:X509Certificate")) != 1)


def verifica(raiz, assinado, ca):
    """Checks the signature that raiz carries over its child assinado; raiz must be a document root."""
    assinaturas = _ds(raiz, "ds:Signature")
    if len(assinaturas) != 1 or _fora_do_padrao(assinaturas[0], assinado.get("Id")):
        return Resultado(FORA_DO_PADRAO)
    assinatura = assinaturas[0]
    texto_cert = "".join(_ds(assinatura, "ds:KeyInfo/ds:X509Data/ds:X509Certificate")[0].text.split())
    try:
        cert = x509.load_der_x509_certificate(base64.b64decode(texto_cert))
    except ValueError:
        return Resultado(PROBLEMAS_CERTIFICADO[0])
    problema = certificados.problema(cert, ca, PROBLEMAS_CERTIFICADO)
    if problema:
        return Resultado(problema, certificado=cert)
    digest = _ds(assinatura, "ds:SignedInfo/ds:Reference/ds:DigestValue")[0].text or ""
    with _TRAVA:
        contexto = xmlsec.SignatureContext()
        contexto.key = xmlsec.Key.from_memory(cert.public_bytes(serialization.Encoding.PEM),
                                              xmlsec.KeyFormat.CERT_PEM)
        xmlsec.tree.add_ids(raiz, ["Id"])
        try:
            contexto.verify(assinatura)
        except xmlsec.Error:
            return Resultado(DIFERE_DO_CALCULADO, digest, cert)
    return Resultado(0, digest.strip(), cert)
