"""Control interface (forced answers, counters, reset), persistence and the simulator's own end."""
import http.client
import socket
import ssl
import subprocess
import sys

from lxml import etree

import apoio
import mensagens
from apoio import CasoSimulador, post
from teste_status import status_cte


class TesteRespostasForcadas(CasoSimulador):
    def status(self, **opcoes):
        return post(self.sim.porta, self.caminho("cte", "CTeStatusServicoV4"),
                    mensagens.envelope("cte", "CTeStatusServicoV4", status_cte()), **opcoes)

    def test_codigo_forcado_vale_para_as_proximas_vezes(self):
        self.sim.forca(cStat=108, vezes=2)
        for _ in range(2):
            retorno = self.chama("cte", "CTeStatusServicoV4", status_cte())
            self.assertCStat(retorno, 108)
            self.assertEqual(self.campo(retorno, "x:xMotivo"), "Serviço Paralisado Momentaneamente (curto prazo)")
        self.assertCStat(self.chama("cte", "CTeStatusServicoV4", status_cte()), 107)

    def test_forcado_para_um_servico_nao_muda_estado(self):
        self.sim.forca(servico="CTeRecepcaoSincV4", processando=True)
        self.assertCStat(self.chama("cte", "CTeStatusServicoV4", status_cte()), 107)
        retorno, chave, _ = self.envia_documento()
        self.assertCStat(retorno, 105)
        self.assertIsNone(self.protocolo(retorno))
        self.assertCStat(self.consulta("cte", chave), 217)
        self.sim.forca(servico="MDFeConsNaoEnc", cStat=678)
        retorno = self.chama("mdfe", "MDFeConsNaoEnc", mensagens.nao_encerrados(f"<CNPJ>{mensagens.CNPJ_EMPRESA}</CNPJ>"))
        self.assertCStat(retorno, 678, "mdfe")
        self.assertEqual(self.campo(retorno, "x:xMotivo", "mdfe"), "Rejeição: Uso Indevido")

    def test_falhas_de_transporte(self):
        self.sim.forca(http500=True)
        status, corpo = self.status()
        self.assertEqual(status, 500)
        self.assertEqual(etree.fromstring(corpo).findtext(f".//{{{mensagens.SOAP12}}}Value"), "soap:Receiver")
        self.sim.forca(malformada=True)
        status, corpo = self.status()
        self.assertEqual(status, 200)
        with self.assertRaises(etree.XMLSyntaxError):
            etree.fromstring(corpo)
        self.sim.forca(queda=True)
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError, ssl.SSLError)):
            self.status()
        self.sim.forca(atraso=3)
        with self.assertRaises((socket.timeout, TimeoutError)):
            self.status(tempo=0.5)
        self.assertEqual(self.status()[0], 200)

    def test_pedidos_invalidos_e_contadores(self):
        for pedido in ({"cStat": 1}, {"cor": "azul"}, {"cStat": "108"}, {"vezes": 0, "cStat": 108}, [1]):
            with self.subTest(pedido=pedido):
                self.assertEqual(self.sim.controle("/forcar", pedido)[0], 400)
        self.sim.forca(cStat=132)  # MDF-e code: a CT-e service cannot answer it
        self.assertEqual(self.status()[0], 500)
        antes = self.sim.controle("/estado")[1]["requisicoes"]
        self.status()
        self.assertEqual(self.sim.controle("/estado")[1], {"requisicoes": antes + 1, "pendentes": 0})

    def test_limpar_apaga_o_estado(self):
        chave, _ = self.autoriza()
        self.sim.forca(cStat=108)
        self.assertEqual(self.sim.controle("/limpar", {})[0], 200)
        self.assertEqual(self.sim.controle("/estado")[1], {"requisicoes": 0, "pendentes": 0})
        self.assertCStat(self.consulta("cte", chave), 217)


class TesteCicloDeVida(CasoSimulador):
    @classmethod
    def setUpClass(cls):
        apoio.requer_ambiente()

    @classmethod
    def tearDownClass(cls):
        pass

    def test_estado_sobrevive_ao_reinicio(self):
        self.sim = apoio.Simulador()
        chave, nProt = self.autoriza("mdfe")
        self.sim.encerra(apaga=False)
        self.sim = apoio.Simulador(self.sim.pasta)
        try:
            retorno = self.consulta("mdfe", chave)
            self.assertCStat(retorno, 100, "mdfe")
            self.assertEqual(self.campo(self.protocolo(retorno, "mdfe"), "x:nProt", "mdfe"), nProt)
        finally:
            self.sim.encerra()

    def test_para_quando_o_processo_vigiado_termina(self):
        vigiado = subprocess.Popen([sys.executable, "-c", "import time; time.sleep(600)"])
        sim = apoio.Simulador(None, vigiado.pid)
        vigiado.kill()
        vigiado.wait()
        self.assertEqual(sim.processo.wait(15), 0)
        sim.encerra_log()

    def test_para_quando_ocioso(self):
        sim = apoio.Simulador(None, None, "--ocioso", "1")
        self.assertEqual(sim.processo.wait(15), 0)
        sim.encerra_log()
