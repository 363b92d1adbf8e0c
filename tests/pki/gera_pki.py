#!/usr/bin/python3
"""Test PKI: a CA and the certificates the tests sign, connect and fail with.

Usage: gera_pki.py OUTDIR

For each certificate NAME it writes NAME.pem (certificate), NAME.key (private key,
PEM, unencrypted) and NAME.pfx (PKCS#12 with certificate, key and CA, protected by
the password in $TARVO_TESTE_SENHA_PFX, default "1234"). The CA is ca.pem / ca.key.
A second CA, outra_ca, signs a server certificate the client must refuse.

Certificates:
  empresa      "EMPRESA TESTE LTDA:11222333000181", CNPJ also in the ICP-Brasil SAN
  filial       branch of the same root, 11222333000262
  outra        another company, 99888777000100
  alfanumerica company with an alphanumeric CNPJ, 12ABC34501DE35
  expirada     the company's CNPJ, expired
  pessoa       e-CPF of 12345678909 (ICP-Brasil CPF identifier in the SAN)
  servidor     TLS server for localhost / 127.0.0.1
  servidor_falso  TLS server for localhost signed by outra_ca
"""
import datetime
import os
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import rsa
from cryptography.hazmat.primitives.serialization import pkcs12
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID
import ipaddress

ICP_CPF = x509.ObjectIdentifier("2.16.76.1.3.1")
ICP_RESPONSAVEL = x509.ObjectIdentifier("2.16.76.1.3.2")
ICP_CNPJ = x509.ObjectIdentifier("2.16.76.1.3.3")
ICP_DADOS_RESPONSAVEL = x509.ObjectIdentifier("2.16.76.1.3.4")

AGORA = datetime.datetime.now(datetime.timezone.utc)
SENHA = os.environ.get("TARVO_TESTE_SENHA_PFX", "1234").encode()


def octet_string(texto: str) -> bytes:
    dados = texto.encode("ascii")
    return bytes([0x04, len(dados)]) + dados


def nova_chave():
    return rsa.generate_private_key(public_exponent=65537, key_size=2048)


def nome(cn, org="ICP-Brasil"):
    return x509.Name([
        x509.NameAttribute(NameOID.COUNTRY_NAME, "BR"),
        x509.NameAttribute(NameOID.ORGANIZATION_NAME, org),
        x509.NameAttribute(NameOID.ORGANIZATIONAL_UNIT_NAME, "Certificado PJ A1"),
        x509.NameAttribute(NameOID.COMMON_NAME, cn),
    ])


def grava(pasta, arquivo, chave, cert, ca_cert):
    with open(os.path.join(pasta, arquivo + ".pem"), "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
    with open(os.path.join(pasta, arquivo + ".key"), "wb") as f:
        f.write(chave.private_bytes(serialization.Encoding.PEM,
                                    serialization.PrivateFormat.TraditionalOpenSSL,
                                    serialization.NoEncryption()))
    if ca_cert is not None:
        pfx = pkcs12.serialize_key_and_certificates(
            arquivo.encode(), chave, cert, [ca_cert],
            serialization.BestAvailableEncryption(SENHA))
        with open(os.path.join(pasta, arquivo + ".pfx"), "wb") as f:
            f.write(pfx)


def autoridade(pasta, arquivo, cn):
    chave = nova_chave()
    sujeito = nome(cn)
    cert = (x509.CertificateBuilder()
            .subject_name(sujeito).issuer_name(sujeito)
            .public_key(chave.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(AGORA - datetime.timedelta(days=1))
            .not_valid_after(AGORA + datetime.timedelta(days=3650))
            .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
            .add_extension(x509.KeyUsage(False, False, False, False, False, True, True, False, False), critical=True)
            .sign(chave, hashes.SHA256()))
    grava(pasta, arquivo, chave, cert, None)
    return chave, cert


def emite(ca_chave, ca_cert, cn, san, uso, inicio, fim, serie=None):
    chave = nova_chave()
    construtor = (x509.CertificateBuilder()
                  .subject_name(nome(cn)).issuer_name(ca_cert.subject)
                  .public_key(chave.public_key())
                  .serial_number(serie or x509.random_serial_number())
                  .not_valid_before(inicio).not_valid_after(fim)
                  .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
                  .add_extension(x509.SubjectAlternativeName(san), critical=False)
                  .add_extension(x509.ExtendedKeyUsage(uso), critical=False)
                  .add_extension(x509.KeyUsage(True, True, True, False, False, False, False, False, False), critical=True))
    return chave, construtor.sign(ca_chave, hashes.SHA256())


def empresa_san(cnpj):
    return [x509.OtherName(ICP_RESPONSAVEL, octet_string("RESPONSAVEL TESTE")),
            x509.OtherName(ICP_DADOS_RESPONSAVEL, octet_string("01011980123456789090000000000000000000000000")),
            x509.OtherName(ICP_CNPJ, octet_string(cnpj)),
            x509.RFC822Name("contato@empresa.teste")]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    pasta = sys.argv[1]
    os.makedirs(pasta, exist_ok=True)
    ca_chave, ca_cert = autoridade(pasta, "ca", "AC TARVO TESTE")
    outra_chave, outra_cert = autoridade(pasta, "outra_ca", "AC DESCONHECIDA")
    cliente = [ExtendedKeyUsageOID.CLIENT_AUTH, ExtendedKeyUsageOID.EMAIL_PROTECTION]
    validos = (AGORA - datetime.timedelta(days=1), AGORA + datetime.timedelta(days=365))
    empresas = {
        "empresa": ("EMPRESA TESTE LTDA:11222333000181", "11222333000181"),
        "filial": ("EMPRESA TESTE LTDA FILIAL:11222333000262", "11222333000262"),
        "outra": ("OUTRA TRANSPORTADORA SA:99888777000100", "99888777000100"),
        "alfanumerica": ("TRANSPORTES ALFA LTDA:12ABC34501DE35", "12ABC34501DE35"),
    }
    for arquivo, (cn, cnpj) in empresas.items():
        chave, cert = emite(ca_chave, ca_cert, cn, empresa_san(cnpj), cliente, *validos)
        grava(pasta, arquivo, chave, cert, ca_cert)

    chave, cert = emite(ca_chave, ca_cert, "EMPRESA TESTE LTDA:11222333000181", empresa_san("11222333000181"),
                        cliente, AGORA - datetime.timedelta(days=400), AGORA - datetime.timedelta(days=35))
    grava(pasta, "expirada", chave, cert, ca_cert)

    san_pessoa = [x509.OtherName(ICP_CPF, octet_string("010119801234567890900000000000000000000000000"))]
    chave, cert = emite(ca_chave, ca_cert, "PESSOA TESTE:12345678909", san_pessoa, cliente, *validos)
    grava(pasta, "pessoa", chave, cert, ca_cert)

    san_servidor = [x509.DNSName("localhost"), x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]
    servidor = [ExtendedKeyUsageOID.SERVER_AUTH]
    chave, cert = emite(ca_chave, ca_cert, "localhost", san_servidor, servidor, *validos)
    grava(pasta, "servidor", chave, cert, ca_cert)
    chave, cert = emite(outra_chave, outra_cert, "localhost", san_servidor, servidor, *validos)
    grava(pasta, "servidor_falso", chave, cert, outra_cert)


if __name__ == "__main__":
    main()
