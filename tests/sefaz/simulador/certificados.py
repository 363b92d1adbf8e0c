"""ICP-Brasil certificates: the holder's CNPJ or CPF, issuer chain and validity."""
import datetime
from dataclasses import dataclass

from cryptography import x509
from cryptography.hazmat.primitives.asymmetric import padding
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

OID_CNPJ = x509.ObjectIdentifier("2.16.76.1.3.3")
OID_PESSOA_FISICA = x509.ObjectIdentifier("2.16.76.1.3.1")


@dataclass
class Titular:
    cnpj: str = ""
    cpf: str = ""

    @property
    def raiz(self):
        return self.cnpj[:8]


def _texto_outro_nome(valor):
    # otherName values of ICP-Brasil are OCTET STRING (or a string type) with short length
    if len(valor) >= 2 and valor[1] == len(valor) - 2:
        valor = valor[2:]
    return valor.decode("latin-1")


def titular(cert):
    """CNPJ from the SAN otherName 2.16.76.1.3.3 (else from the CN after ':'), CPF from 2.16.76.1.3.1."""
    encontrado = Titular()
    try:
        san = cert.extensions.get_extension_for_class(x509.SubjectAlternativeName).value
        for nome in san:
            if not isinstance(nome, x509.OtherName):
                continue
            if nome.type_id == OID_CNPJ:
                encontrado.cnpj = _texto_outro_nome(nome.value).strip()
            elif nome.type_id == OID_PESSOA_FISICA:
                encontrado.cpf = _texto_outro_nome(nome.value)[8:19]
    except x509.ExtensionNotFound:
        pass
    if not encontrado.cnpj and not encontrado.cpf:
        cn = cert.subject.get_attributes_for_oid(NameOID.COMMON_NAME)
        sufixo = cn[0].value.rsplit(":", 1)[-1] if cn and ":" in cn[0].value else ""
        if len(sufixo) == 14:
            encontrado.cnpj = sufixo
        elif len(sufixo) == 11:
            encontrado.cpf = sufixo
    return encontrado


def emitido_por(cert, ca):
    if cert.issuer != ca.subject:
        return False
    try:
        ca.public_key().verify(cert.signature, cert.tbs_certificate_bytes,
                               padding.PKCS1v15(), cert.signature_hash_algorithm)
        return True
    except Exception:
        return False


def valido_agora(cert):
    agora = datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)
    return cert.not_valid_before <= agora <= cert.not_valid_after


def uso_final(cert):
    """An end-entity certificate for client authentication (not a CA)."""
    try:
        if cert.extensions.get_extension_for_class(x509.BasicConstraints).value.ca:
            return False
    except x509.ExtensionNotFound:
        pass
    try:
        usos = cert.extensions.get_extension_for_class(x509.ExtendedKeyUsage).value
        return ExtendedKeyUsageOID.CLIENT_AUTH in usos
    except x509.ExtensionNotFound:
        return True


def problema(cert, ca, codigos):
    """The first failing check as a code of the group (invalido, validade, sem_documento, cadeia)."""
    if cert.version != x509.Version.v3 or not uso_final(cert):
        return codigos[0]
    if not emitido_por(cert, ca):
        return codigos[3]
    if not valido_agora(cert):
        return codigos[1]
    t = titular(cert)
    if not t.cnpj and not t.cpf:
        return codigos[2]
    return None
