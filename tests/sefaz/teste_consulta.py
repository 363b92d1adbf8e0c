"""Consultation of a document's situation."""
import mensagens
from apoio import CasoSimulador
from mensagens import NS
from simulador.chave import monta


class TesteConsulta(CasoSimulador):
    def test_documento_autorizado(self):
        for tipo in ("cte", "cteos", "mdfe"):
            with self.subTest(tipo=tipo):
                familia = mensagens.familia_do(tipo)
                chave, nProt = self.autoriza(tipo)
                retorno = self.consulta(familia, chave)
                self.assertCStat(retorno, 100, familia)
                self.assertEqual(self.campo(self.protocolo(retorno, familia), "x:nProt", familia), nProt)
                self.assertEqual(self.campo(self.protocolo(retorno, familia), f"x:ch{mensagens.sigla(familia)}", familia),
                                 chave)
                self.assertEqual(self.campo(retorno, "x:cUF", familia), "35")

    def test_rejeicoes(self):
        desconhecida = monta("35", "2612", mensagens.CNPJ_EMPRESA, "57", 1, 999999, "1", "12345678")
        autorizada, _ = self.autoriza()
        casos = [
            ("chave desconhecida", "cte", desconhecida, "2", 217),
            ("dígito verificador", "cte", desconhecida[:43] + str((int(desconhecida[43]) + 1) % 10), "2", 236),
            ("modelo de outra família", "cte", monta("35", "2612", mensagens.CNPJ_EMPRESA, "58", 1, 5, "1", "1"), "2", 236),
            ("UF não atendida", "cte", monta("43", "2612", mensagens.CNPJ_EMPRESA, "57", 1, 5, "1", "1"), "2", 410),
            ("ambiente", "cte", autorizada, "1", 252),
        ]
        for descricao, familia, chave, tpAmb, cstat in casos:
            with self.subTest(descricao):
                retorno = self.consulta(familia, chave, tpAmb)
                self.assertCStat(retorno, cstat, familia)
                self.assertIsNone(retorno.find("{%s}prot%s" % (NS[familia], mensagens.sigla(familia))))
        mdfe = monta("35", "2612", mensagens.CNPJ_EMPRESA, "58", 1, 999999, "1", "12345678")
        self.assertCStat(self.consulta("mdfe", mdfe), 217, "mdfe")
