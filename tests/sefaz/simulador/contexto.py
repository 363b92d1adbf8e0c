"""Resources shared by every request: tables, schemas, state, the trusted CA."""
import csv
import datetime
import os
from dataclasses import dataclass

from cryptography import x509

from .codigos import Codigos
from .esquemas import Esquemas
from .estado import Estado

VERSAO_APLICATIVO = "SIMULADOR-TARVO-1.0"
_BRASILIA = datetime.timezone(datetime.timedelta(hours=-3))
# how far ahead of the simulator's clock a date of the sender may be
TOLERANCIA_RELOGIO = datetime.timedelta(minutes=5)


def agora():
    """Date-time in the layouts' form, Brasília offset."""
    return datetime.datetime.now(_BRASILIA).strftime("%Y-%m-%dT%H:%M:%S-03:00")


def instante(texto):
    return datetime.datetime.fromisoformat(texto)


def no_futuro(texto):
    return instante(texto) > datetime.datetime.now(_BRASILIA) + TOLERANCIA_RELOGIO


def ufs_por_sigla(pasta_dados):
    with open(os.path.join(pasta_dados, "estados.csv"), encoding="utf-8", newline="") as f:
        return {linha["uf"]: linha["codigo_uf"] for linha in csv.DictReader(f)}


def municipios_por_codigo(pasta_dados):
    """IBGE code of each municipality -> IBGE code of its UF."""
    with open(os.path.join(pasta_dados, "municipios.csv"), encoding="utf-8", newline="") as f:
        return {linha["codigo_ibge"]: linha["codigo_uf"] for linha in csv.DictReader(f)}


def cfops_existentes(pasta_dados):
    with open(os.path.join(pasta_dados, "cfop.csv"), encoding="utf-8", newline="") as f:
        return {linha["codigo"] for linha in csv.DictReader(f)}


@dataclass
class Contexto:
    codigos: Codigos
    esquemas: Esquemas
    estado: Estado
    ca: x509.Certificate
    ufs: dict
    municipios: dict
    cfops: set

    @classmethod
    def cria(cls, refdata, arquivo_estado, arquivo_ca):
        dados = os.path.join(refdata, "data")
        with open(arquivo_ca, "rb") as f:
            ca = x509.load_pem_x509_certificate(f.read())
        return cls(Codigos(dados), Esquemas(os.path.join(refdata, "schemas")), Estado(arquivo_estado), ca,
                   ufs_por_sigla(dados), municipios_por_codigo(dados), cfops_existentes(dados))
