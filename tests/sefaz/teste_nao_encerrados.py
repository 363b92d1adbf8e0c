"""Manifests not closed of an issuer."""
import mensagens
from apoio import CasoSimulador
from mensagens import NS

SERVICO = "MDFeConsNaoEnc"
FILIAL = "11222333000262"


class TesteNaoEncerrados(CasoSimulador):
    def abertos(self, retorno):
        return [(self.campo(i, "x:chMDFe", "mdfe"), self.campo(i, "x:nProt", "mdfe"))
                for i in retorno.findall("{%s}infMDFe" % NS["mdfe"])]

    def test_lista_os_abertos_ate_o_encerramento(self):
        consulta = mensagens.nao_encerrados(f"<CNPJ>{FILIAL}</CNPJ>")
        nenhum = self.chama("mdfe", SERVICO, consulta, "filial")
        self.assertCStat(nenhum, 112, "mdfe")
        self.assertEqual(self.abertos(nenhum), [])
        primeiro = self.autoriza("mdfe", cnpj=FILIAL, assinante="filial", transmissor="filial")
        segundo = self.autoriza("mdfe", cnpj=FILIAL, assinante="filial", transmissor="filial")
        self.autoriza("mdfe")  # another issuer of the same root
        self.autoriza("cte", cnpj=FILIAL, assinante="filial", transmissor="filial")
        encontrados = self.chama("mdfe", SERVICO, consulta, "filial")
        self.assertCStat(encontrados, 111, "mdfe")
        self.assertEqual(self.abertos(encontrados), sorted([primeiro, segundo]))
        encerramento = mensagens.evento("mdfe", primeiro[0], "110112", primeiro[1], cnpj=FILIAL)
        self.assertCStat(self.envia_evento("mdfe", encerramento, "filial", "filial"), 135, "mdfe")
        self.assertEqual(self.abertos(self.chama("mdfe", SERVICO, consulta, "filial")), [segundo])

    def test_placa_com_manifesto_aberto_bloqueia_outro(self):
        chave, nProt = self.autoriza("mdfe", placa="XYZ1234")
        bloqueado, _, _ = self.envia_documento("mdfe", placa="XYZ1234")
        self.assertCStat(bloqueado, 611, "mdfe")
        self.assertIn(f"[chMDFe: {chave}][nProt:{nProt}]", self.campo(bloqueado, "x:xMotivo", "mdfe"))
        self.assertCStat(self.envia_evento("mdfe", mensagens.evento("mdfe", chave, "110112", nProt)), 135, "mdfe")
        self.autoriza("mdfe", placa="XYZ1234")

    def test_rejeicoes(self):
        casos = [
            ("CNPJ inválido", "<CNPJ>11222333000199</CNPJ>", "2", "empresa", 207),
            ("CPF inválido", "<CPF>12345678900</CPF>", "2", "pessoa", 210),
            ("raiz do certificado", "<CNPJ>99888777000100</CNPJ>", "2", "empresa", 213),
            ("CPF de outro certificado", "<CPF>12345678909</CPF>", "2", "empresa", 202),
            ("ambiente", f"<CNPJ>{mensagens.CNPJ_EMPRESA}</CNPJ>", "1", "empresa", 252),
            ("pessoa física sem manifestos", "<CPF>12345678909</CPF>", "2", "pessoa", 112),
        ]
        for descricao, documento, tpAmb, certificado, cstat in casos:
            with self.subTest(descricao):
                retorno = self.chama("mdfe", SERVICO, mensagens.nao_encerrados(documento, tpAmb), certificado)
                self.assertCStat(retorno, cstat, "mdfe")
