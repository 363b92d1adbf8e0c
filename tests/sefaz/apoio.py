"""Test support: the simulator in a child process, a TLS client and the test case that checks replies."""
import copy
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

from mensagens import (NS, PASTA, PKI, REFDATA, SOAP12, VERSAO, assina, compacta, consulta, documento, envelope,
                       familia_do, sigla, texto)

SERVICO_RECEPCAO = {"cte": "CTeRecepcaoSincV4", "cteos": "CTeRecepcaoOSV4", "mdfe": "MDFeRecepcaoSinc"}
SERVICO_EVENTO = {"cte": "CTeRecepcaoEventoV4", "mdfe": "MDFeRecepcaoEvento"}
SERVICO_CONSULTA = {"cte": "CTeConsultaV4", "mdfe": "MDFeConsulta"}
# every document of a test run gets its own number, so that no test meets another's duplicate
numeros = itertools.count(100)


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

    def envia_evento(self, familia, evento_xml, assinante="empresa", transmissor="empresa", cUF="35",
                     autorizador=None):
        assinado = assina(evento_xml, assinante)
        return self.chama(familia, SERVICO_EVENTO[familia], texto(assinado), transmissor, autorizador, cUF)

    def consulta(self, familia, chave, tpAmb="2"):
        return self.chama(familia, SERVICO_CONSULTA[familia], consulta(familia, chave, tpAmb), cUF=chave[:2])

    def campo(self, elemento, caminho, familia="cte"):
        return elemento.findtext(caminho.replace("x:", "{%s}" % NS[familia]))

    def assertCStat(self, retorno, cstat, familia="cte"):
        """cStat of a reply (of its infEvento for an event reply)."""
        base = "x:infEvento/" if retorno.find("{%s}infEvento" % NS[familia]) is not None else ""
        self.assertEqual(self.campo(retorno, base + "x:cStat", familia), str(cstat),
                         self.campo(retorno, base + "x:xMotivo", familia))
