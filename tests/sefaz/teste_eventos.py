"""Events: CT-e cancellation and correction letter, MDF-e cancellation and closure."""
import sqlite3

import apoio
import mensagens
from apoio import CasoSimulador
from mensagens import NS
from simulador.chave import monta

CANCELAMENTO, CCE, ENCERRAMENTO = "110111", "110110", "110112"


class CasoEventos(CasoSimulador):
    def registra(self, familia, chave, tpEvento, nProt="", **campos):
        retorno = self.envia_evento(familia, mensagens.evento(familia, chave, tpEvento, nProt, **campos))
        self.assertCStat(retorno, 135, familia)
        return retorno

    def autorizado_ha(self, chave, dias):
        """Moves the authorization of a document that many days back."""
        dhRecbto = mensagens.agora(-dias * 24 * 60)
        with sqlite3.connect(self.sim.ambiente["ESTADO"]) as base:
            base.execute("UPDATE documentos SET dhRecbto = ? WHERE chave = ?", (dhRecbto, chave))

    def info(self, retorno, caminho, familia="cte"):
        return self.campo(retorno, "x:infEvento/" + caminho, familia)

    def processados(self, retorno, familia="cte"):
        """The procEvento elements of a consultation (chama() has validated each one)."""
        return retorno.findall("{%s}procEvento%s" % (NS[familia], mensagens.sigla(familia)))


class TesteEventosCTe(CasoEventos):
    def test_cancelamento(self):
        chave, nProt = self.autoriza()
        retorno = self.registra("cte", chave, CANCELAMENTO, nProt)
        self.assertEqual(self.info(retorno, "x:xMotivo"), "Evento registrado e vinculado a CT-e")
        self.assertEqual(self.info(retorno, "x:xEvento"), "Cancelamento")
        self.assertEqual(self.info(retorno, "x:chCTe"), chave)
        nProt_evento = self.info(retorno, "x:nProt")
        self.assertRegex(nProt_evento, r"^\d{15}$")
        consulta = self.consulta("cte", chave)
        self.assertCStat(consulta, 101)
        self.assertEqual(self.campo(self.protocolo(consulta), "x:nProt"), nProt)
        [evento] = self.processados(consulta)
        self.assertEqual(self.campo(evento, "x:retEventoCTe/x:infEvento/x:nProt"), nProt_evento)
        self.assertEqual(self.campo(evento, "x:eventoCTe/x:infEvento/x:tpEvento"), CANCELAMENTO)
        # a cancelled CT-e takes no further event, and is not authorized again
        for tpEvento, nSeq in ((CCE, 1), (CANCELAMENTO, 1)):
            with self.subTest(tpEvento=tpEvento):
                rejeitado = self.envia_evento("cte", mensagens.evento("cte", chave, tpEvento, nProt, nSeq))
                self.assertCStat(rejeitado, 218)
                self.assertIn(f"[nProt:{nProt_evento}]", self.info(rejeitado, "x:xMotivo"))

    def test_carta_de_correcao(self):
        chave, _ = self.autoriza()
        primeira = self.registra("cte", chave, CCE)
        self.assertEqual(self.info(primeira, "x:xEvento"), "Carta de Correcao")
        self.registra("cte", chave, CCE, nSeq=2)
        repetida = self.envia_evento("cte", mensagens.evento("cte", chave, CCE, nSeq=1))
        self.assertCStat(repetida, 631)
        self.assertIn(f"[nProt:{self.info(primeira, 'x:nProt')}]", self.info(repetida, "x:xMotivo"))
        self.assertCStat(self.envia_evento("cte", mensagens.evento("cte", chave, CCE, nSeq=21)), 636)
        consulta = self.consulta("cte", chave)
        self.assertCStat(consulta, 100)
        self.assertEqual(len(self.processados(consulta)), 2)

    def test_rejeicoes(self):
        chave, nProt = self.autoriza()
        desconhecida = monta("35", "2612", mensagens.CNPJ_EMPRESA, "57", 1, 999999, "1", "12345678")
        de_outra = monta("35", "2612", "99888777000100", "57", 1, 5, "1", "12345678")
        evento = mensagens.evento("cte", chave, CANCELAMENTO, nProt)
        id_errado = mensagens.evento("cte", chave, CANCELAMENTO, nProt)
        id_errado[0].set("Id", id_errado[0].get("Id")[:-3] + "002")
        grupo_errado = mensagens.evento("cte", chave, CANCELAMENTO, grupo=mensagens.GRUPOS[("cte", CCE)])
        alterado = mensagens.assina(evento)
        alterado[0].find("{%s}detEvento/{%s}evCancCTe/{%s}xJust" % ((NS["cte"],) * 3)).text = "Outra justificativa"
        casos = [
            ("protocolo diferente", mensagens.evento("cte", chave, CANCELAMENTO, "135260000000001"), {}, 222),
            ("documento desconhecido", mensagens.evento("cte", desconhecida, CANCELAMENTO, nProt), {}, 217),
            ("Id fora da concatenação", id_errado, {}, 628),
            ("tipo de evento não atendido", mensagens.evento("cte", chave, "110113", grupo=mensagens.GRUPOS[("cte", CCE)]),
             {}, 629),
            ("grupo de outro tipo", grupo_errado, {}, 630),
            ("autor diferente do emitente", mensagens.evento("cte", de_outra, CANCELAMENTO, nProt, cnpj="11222333000181"),
             {}, 632),
            ("assinado por outra empresa", evento, {"assinante": "outra"}, 213),
            ("transmitido por outra empresa", evento, {"transmissor": "outra"}, 213),
            ("ambiente", mensagens.evento("cte", chave, CANCELAMENTO, nProt, tpAmb="1"), {}, 252),
            ("data do evento no futuro", mensagens.evento("cte", chave, CCE, dhEvento=mensagens.agora(30)), {}, 635),
            ("data do evento antes da autorização", mensagens.evento("cte", chave, CCE, dhEvento=mensagens.agora(-30)),
             {}, 637),
            ("chave inválida", mensagens.evento("cte", chave[:43] + str((int(chave[43]) + 1) % 10), CANCELAMENTO, nProt),
             {}, 236),
        ]
        for descricao, xml, opcoes, cstat in casos:
            with self.subTest(descricao):
                self.assertCStat(self.envia_evento("cte", xml, **opcoes), cstat)
        do_rs, _ = self.autoriza(cUF="43", uf="RS", autorizador="SVRS_H")
        # the contingency authorizer takes cancellations only
        self.assertCStat(self.envia_evento("cte", mensagens.evento("cte", do_rs, CCE), autorizador="SVC-SP_H"), 530)
        self.autorizado_ha(chave, 8)
        self.assertCStat(self.envia_evento("cte", evento), 220)
        self.registra("cte", chave, CCE)
        retorno = self.chama("cte", apoio.SERVICO_EVENTO["cte"], mensagens.texto(alterado))
        self.assertCStat(retorno, 297)
        self.assertCStat(self.consulta("cte", chave), 100)


class TesteEventosMDFe(CasoEventos):
    def test_encerramento(self):
        chave, nProt = self.autoriza("mdfe")
        retorno = self.registra("mdfe", chave, ENCERRAMENTO, nProt)
        self.assertEqual(self.info(retorno, "x:xEvento", "mdfe"), "Encerramento")
        consulta = self.consulta("mdfe", chave)
        self.assertCStat(consulta, 132, "mdfe")
        self.assertEqual(len(self.processados(consulta, "mdfe")), 1)
        for tpEvento in (ENCERRAMENTO, CANCELAMENTO):
            with self.subTest(tpEvento=tpEvento):
                de_novo = self.envia_evento("mdfe", mensagens.evento("mdfe", chave, tpEvento, nProt))
                self.assertCStat(de_novo, 609, "mdfe")
                self.assertIn(f"[nProt:{self.info(retorno, 'x:nProt', 'mdfe')}]", self.info(de_novo, "x:xMotivo",
                                                                                            "mdfe"))

    def test_cancelamento(self):
        chave, nProt = self.autoriza("mdfe")
        self.registra("mdfe", chave, CANCELAMENTO, nProt, largura_seq=2)
        self.assertCStat(self.consulta("mdfe", chave), 101, "mdfe")
        encerramento = self.envia_evento("mdfe", mensagens.evento("mdfe", chave, ENCERRAMENTO, nProt))
        self.assertCStat(encerramento, 218, "mdfe")

    def test_rejeicoes_do_encerramento(self):
        chave, nProt = self.autoriza("mdfe")
        casos = [
            ("protocolo diferente", mensagens.evento("mdfe", chave, ENCERRAMENTO, "935260000000001"), 222),
            ("município fora da UF", mensagens.evento("mdfe", chave, ENCERRAMENTO, nProt, cMun="4314902"), 614),
            ("sequência acima do limite", mensagens.evento("mdfe", chave, ENCERRAMENTO, nProt, nSeq=2), 636),
            ("encerrado antes da autorização", mensagens.evento("mdfe", chave, ENCERRAMENTO, nProt,
                                                                  dtEnc=mensagens.agora(-2 * 24 * 60)[:10]), 615),
        ]
        for descricao, xml, cstat in casos:
            with self.subTest(descricao):
                self.assertCStat(self.envia_evento("mdfe", xml), cstat, "mdfe")
        self.assertCStat(self.consulta("mdfe", chave), 100, "mdfe")
        # a manifest is cancelled within 24 hours; closed at any time
        self.autorizado_ha(chave, 2)
        self.assertCStat(self.envia_evento("mdfe", mensagens.evento("mdfe", chave, CANCELAMENTO, nProt)), 220, "mdfe")
        self.registra("mdfe", chave, ENCERRAMENTO, nProt)
