"""Mutual TLS, the SOAP layer and the status services."""
import ssl

from lxml import etree

import mensagens
from apoio import CasoSimulador, post
from mensagens import NS

STATUS_CTE = '<consStatServCTe xmlns="{ns}" versao="4.00"><tpAmb>{amb}</tpAmb><cUF>{uf}</cUF><xServ>STATUS</xServ></consStatServCTe>'
STATUS_MDFE = '<consStatServMDFe xmlns="{ns}" versao="3.00"><tpAmb>2</tpAmb><xServ>STATUS</xServ></consStatServMDFe>'


def status_cte(amb="2", uf="35"):
    return STATUS_CTE.format(ns=NS["cte"], amb=amb, uf=uf)


class TesteStatus(CasoSimulador):
    def test_servicos_em_operacao(self):
        retorno = self.chama("cte", "CTeStatusServicoV4", status_cte())
        self.assertCStat(retorno, 107)
        self.assertEqual(self.campo(retorno, "x:xMotivo"), "Serviço em Operação")
        self.assertEqual(self.campo(retorno, "x:cUF"), "35")
        self.assertEqual(self.campo(retorno, "x:tpAmb"), "2")
        retorno = self.chama("mdfe", "MDFeStatusServico", STATUS_MDFE.format(ns=NS["mdfe"]), cUF="43")
        self.assertCStat(retorno, 107, "mdfe")
        self.assertEqual(self.campo(retorno, "x:cUF", "mdfe"), "43")

    def test_producao_responde_com_seu_ambiente(self):
        retorno = self.chama("cte", "CTeStatusServicoV4", status_cte(amb="1"), autorizador="SVRS_P")
        self.assertCStat(retorno, 410)  # SP is not served by SVRS
        retorno = self.chama("cte", "CTeStatusServicoV4", status_cte(amb="1", uf="43"), autorizador="SVRS_P")
        self.assertCStat(retorno, 107)
        self.assertEqual(self.campo(retorno, "x:tpAmb"), "1")

    def test_rejeicoes_da_mensagem(self):
        ns = NS["cte"]
        casos = [
            (status_cte(amb="1"), 252),
            (status_cte(uf="43"), 410),
            (status_cte().replace(f'xmlns="{ns}"', 'xmlns="http://www.portalfiscal.inf.br/nfe"'), 598),
            (status_cte().replace("<consStatServCTe", "<c:consStatServCTe").replace(f'xmlns="{ns}"', f'xmlns:c="{ns}"')
             .replace("</consStatServCTe>", "</c:consStatServCTe>").replace("<tpAmb>", '<tpAmb xmlns="%s">' % ns)
             .replace("<cUF>", '<cUF xmlns="%s">' % ns).replace("<xServ>", '<xServ xmlns="%s">' % ns), 404),
            (status_cte().replace("<cUF>", "\n  <cUF>"), 599),
            (status_cte().replace('versao="4.00"', 'versao="3.00"'), 239),
            (status_cte().replace("STATUS", "ESTADO"), 215),
        ]
        for dados, cstat in casos:
            with self.subTest(cstat=cstat):
                self.assertCStat(self.chama("cte", "CTeStatusServicoV4", dados), cstat)

    def test_falha_de_schema_traz_o_texto_do_validador(self):
        retorno = self.chama("cte", "CTeStatusServicoV4", status_cte().replace("<tpAmb>2", "<tpAmb>7"))
        self.assertCStat(retorno, 215)
        self.assertIn("tpAmb", self.campo(retorno, "x:xMotivo"))
        self.assertTrue(self.campo(retorno, "x:xMotivo").startswith("Rejeição: Falha no schema XML ["))

    def test_cabecalho_do_mdfe(self):
        dados = STATUS_MDFE.format(ns=NS["mdfe"])
        self.assertCStat(self.chama("mdfe", "MDFeStatusServico", dados, cabecalho=False), 242, "mdfe")
        self.assertCStat(self.chama("mdfe", "MDFeStatusServico", dados, cUF="99"), 226, "mdfe")

    def test_certificado_do_transmissor(self):
        casos = [("expirada", 281), ("pessoa", 107), ("alfanumerica", 107)]
        for certificado, cstat in casos:
            with self.subTest(certificado=certificado):
                self.assertCStat(self.chama("cte", "CTeStatusServicoV4", status_cte(), certificado), cstat)

    def test_tls_exige_certificado_da_ac_de_teste(self):
        # none, one of another CA, one without client authentication
        for certificado in (None, "servidor_falso", "servidor"):
            with self.subTest(certificado=certificado):
                with self.assertRaises((ssl.SSLError, ConnectionError)):
                    post(self.sim.porta, self.caminho("cte", "CTeStatusServicoV4"),
                         mensagens.envelope("cte", "CTeStatusServicoV4", status_cte()), certificado)

    def test_camada_soap(self):
        caminho = self.caminho("cte", "CTeStatusServicoV4")
        envelope = mensagens.envelope("cte", "CTeStatusServicoV4", status_cte())
        outro_servico = mensagens.envelope("cte", "CTeConsultaV4", status_cte())
        soap11 = envelope.replace(mensagens.SOAP12.encode(), b"http://schemas.xmlsoap.org/soap/envelope/")
        acao = 'application/soap+xml; charset=utf-8; action="http://www.portalfiscal.inf.br/cte/wsdl/CTeConsultaV4/cteConsultaCT"'
        casos = [
            (caminho, envelope, "text/xml; charset=utf-8", 415, "Sender"),
            (caminho, soap11, None, 500, "VersionMismatch"),
            (caminho, outro_servico, None, 500, "Sender"),
            (caminho, envelope[:-20], None, 500, "Sender"),
            (caminho, envelope, acao, 500, "Sender"),
            ("/cte/XX_H/CTeStatusServicoV4", envelope, None, 404, "Sender"),
            ("/cte/SP_H/CTeRecepcaoGTVeV4", envelope, None, 404, "Sender"),
        ]
        for caminho_pedido, corpo, tipo, http, codigo in casos:
            with self.subTest(caminho=caminho_pedido, tipo=tipo, http=http):
                status, resposta = post(self.sim.porta, caminho_pedido, corpo,
                                        tipo=tipo or "application/soap+xml; charset=utf-8")
                self.assertEqual(status, http)
                valor = etree.fromstring(resposta).find(f".//{{{mensagens.SOAP12}}}Value")
                self.assertEqual(valor.text, f"soap:{codigo}")
        acao_certa = acao.replace("CTeConsultaV4/cteConsultaCT", "CTeStatusServicoV4/cteStatusServicoCT")
        self.assertEqual(post(self.sim.porta, caminho, envelope, tipo=acao_certa)[0], 200)
