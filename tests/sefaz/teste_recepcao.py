"""Synchronous reception of CT-e, CT-e OS and MDF-e."""
import base64
import csv
import os

from lxml import etree

import apoio
import mensagens
from apoio import CasoSimulador
from mensagens import DS, NS, REFDATA

RETORNO = {"cte": "retCTe", "cteos": "retCTeOS", "mdfe": "retMDFe"}
familia = mensagens.familia_do


def campo(raiz, caminho, tipo="cte"):
    return raiz.find(caminho.replace("x:", "{%s}" % NS[familia(tipo)]))


class CasoRecepcao(CasoSimulador):
    def envia(self, tipo, dados, certificado="empresa", autorizador=None):
        return self.chama(familia(tipo), apoio.SERVICO_RECEPCAO[tipo], dados, certificado, autorizador)


class TesteAutorizacao(CasoRecepcao):
    def test_autoriza_cada_modelo(self):
        for tipo in ("cte", "cteos", "mdfe"):
            with self.subTest(tipo=tipo):
                retorno, chave, assinado = self.envia_documento(tipo)
                self.assertEqual(etree.QName(retorno).localname, RETORNO[tipo])
                self.assertCStat(retorno, 100, familia(tipo))
                info = self.protocolo(retorno, familia(tipo))
                sigla = mensagens.sigla(familia(tipo))
                self.assertEqual(info.findtext("{%s}ch%s" % (NS[familia(tipo)], sigla)), chave)
                self.assertRegex(info.findtext("{%s}nProt" % NS[familia(tipo)]), r"^\d{15}$")
                self.assertRegex(info.findtext("{%s}dhRecbto" % NS[familia(tipo)]),
                                 r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d-03:00$")
                self.assertEqual(info.findtext("{%s}digVal" % NS[familia(tipo)]),
                                 assinado.findtext(f".//{{{DS}}}DigestValue"))
                self.assertEqual(info.findtext("{%s}cStat" % NS[familia(tipo)]), "100")

    def test_autoriza_cnpj_alfanumerico_e_filial(self):
        retorno, _, _ = self.envia_documento(cnpj="12ABC34501DE35", assinante="alfanumerica",
                                             transmissor="alfanumerica")
        self.assertCStat(retorno, 100)
        retorno, _, _ = self.envia_documento(transmissor="filial")
        self.assertCStat(retorno, 100)

    def test_duplicidades(self):
        numero = next(apoio.numeros)
        retorno, chave, assinado = self.envia_documento(numero=numero)
        nProt = self.protocolo(retorno).findtext("{%s}nProt" % NS["cte"])
        repetido = self.envia("cte", mensagens.compacta(assinado))
        self.assertCStat(repetido, 204)
        self.assertIn(f"[nProt:{nProt}]", self.campo(repetido, "x:xMotivo"))
        outra_chave, _, _ = self.envia_documento(numero=numero, codigo="87654321")
        self.assertCStat(outra_chave, 539)
        self.assertIn(f"[chCTe: {chave}]", self.campo(outra_chave, "x:xMotivo"))
        self.assertIn(f"[nProt:{nProt}]", self.campo(outra_chave, "x:xMotivo"))
        self.assertNotIn("9999", self.campo(outra_chave, "x:xMotivo"))


def _troca_texto(caminho, valor):
    def troca(raiz):
        campo(raiz, caminho).text = valor
    return troca


def _remove(caminho):
    def remove(raiz):
        elemento = campo(raiz, caminho)
        elemento.getparent().remove(elemento)
    return remove


def _referencia_a_outro_elemento(raiz):
    raiz.find(f".//{{{DS}}}Reference").set("URI", "#CTe" + "1" * 44)


class TesteRejeicoesDoDocumento(CasoRecepcao):
    def test_rejeicoes(self):
        casos = [
            ("ambiente de produção em homologação", dict(tpAmb="1"), 252),
            ("UF não atendida pelo autorizador", dict(cUF="43", uf="RS"), 410),
            ("sigla da UF do emitente", dict(uf="RJ"), 247),
            ("schema", dict(alteracoes=_remove("x:infCte/x:vPrest")), 215),
            ("schema do modal", dict(alteracoes=_troca_texto("x:infCte/x:infCTeNorm/x:infModal/x:rodo/x:RNTRC",
                                                             "ABC")), 580),
            ("versão do modal", dict(alteracoes=lambda r: campo(r, "x:infCte/x:infCTeNorm/x:infModal")
                                     .set("versaoModal", "4.01")), 579),
            ("campo Id diferente da chave", dict(alteracoes=_troca_texto("x:infCte/x:ide/x:cCT", "11111111")), 227),
            ("dígito verificador", dict(alteracoes=lambda r: (_troca_texto("x:infCte/x:ide/x:cDV", "0")(r),
                                                              r[0].set("Id", r[0].get("Id")[:-1] + "0"))), 253),
            ("alterado depois de assinado", dict(depois=_troca_texto("x:infCte/x:emit/x:xNome", "OUTRO NOME")), 297),
            ("assinatura fora do padrão", dict(depois=_referencia_a_outro_elemento), 298),
            ("assinado por outra empresa", dict(assinante="outra"), 213),
            ("transmitido por outra empresa", dict(transmissor="outra"), 213),
            ("certificado de assinatura vencido", dict(assinante="expirada"), 291),
            ("certificado de assinatura sem uso de cliente", dict(assinante="servidor"), 290),
            ("certificado de transmissão vencido", dict(transmissor="expirada"), 281),
            ("emitido no futuro", dict(dhEmi=mensagens.agora(30)), 212),
        ]
        for descricao, campos, cstat in casos:
            with self.subTest(descricao):
                retorno, chave, _ = self.envia_documento(**campos)
                self.assertCStat(retorno, cstat)
                if cstat not in (215, 579, 580, 281):
                    # rejected after its key was read: the reply carries the result for that key
                    info = self.protocolo(retorno)
                    self.assertEqual(info.findtext("{%s}cStat" % NS["cte"]), str(cstat))
                    self.assertIsNone(info.find("{%s}nProt" % NS["cte"]))

    def test_rejeicoes_da_mensagem(self):
        raiz, _ = mensagens.documento(numero=next(apoio.numeros))
        assinado = mensagens.assina(raiz)
        texto = etree.tostring(assinado, encoding="UTF-8")
        latin1 = etree.tostring(assinado, encoding="ISO-8859-1", xml_declaration=True)
        formatado = etree.tostring(mensagens.assina(raiz), pretty_print=True)
        sha256 = etree.tostring(mensagens.assina(raiz, algoritmo="sha256"))
        casos = [
            ("não compactado", base64.b64encode(texto).decode(), 244),
            ("não Base64", "isto não é base64!", 244),
            ("XML mal formado", mensagens.compacta(texto[:-10]), 243),
            ("codificação ISO-8859-1", mensagens.compacta(latin1), 402),
            ("caracteres de edição entre as tags", mensagens.compacta(formatado), 599),
            ("RSA-SHA256 (o schema oficial fixa RSA-SHA1)", mensagens.compacta(sha256), 215),
            ("mensagem grande demais", "A" * 512_004, 214),
            ("descompactada grande demais", mensagens.compacta(b" " * (33 * 1024 * 1024)), 214),
            ("namespace de outro projeto", mensagens.compacta(texto.replace(NS["cte"].encode(),
                                                                       b"http://www.portalfiscal.inf.br/nfe")), 598),
        ]
        for descricao, dados, cstat in casos:
            with self.subTest(descricao):
                retorno = self.envia("cte", dados)
                self.assertCStat(retorno, cstat)
                self.assertIsNone(self.protocolo(retorno))

    def test_contingencia_svc(self):
        casos = [
            ("UF atendida na sua forma", dict(cUF="43", uf="RS", tpEmis="8"), 100, None),
            ("forma normal na SVC", dict(cUF="43", uf="RS", tpEmis="1"), 516, "SVC-SP"),
            ("UF de outra SVC", dict(tpEmis="8"), 513, "SVC-SP"),
        ]
        for descricao, campos, cstat, svc in casos:
            with self.subTest(descricao):
                retorno, _, _ = self.envia_documento(autorizador="SVC-SP_H", **campos)
                self.assertCStat(retorno, cstat)
                if svc:
                    self.assertIn(svc, self.campo(retorno, "x:xMotivo"))
        retorno, _, _ = self.envia_documento(tpEmis="8")
        self.assertCStat(retorno, 515)

    def test_modelo_no_servico_errado(self):
        raiz, _ = mensagens.documento("cte", numero=next(apoio.numeros))
        retorno = self.envia("cteos", mensagens.compacta(mensagens.assina(raiz)))
        self.assertCStat(retorno, 215)
        self.assertIn("CTe", self.campo(retorno, "x:xMotivo"))

    def test_mdfe(self):
        retorno, _, _ = self.envia_documento("mdfe", cUF="43", uf="RS")
        self.assertCStat(retorno, 100, "mdfe")
        retorno, _, _ = self.envia_documento("mdfe", tpAmb="1")
        self.assertCStat(retorno, 252, "mdfe")
        retorno, _, _ = self.envia_documento("mdfe", assinante="outra")
        self.assertCStat(retorno, 213, "mdfe")
        raiz, _ = mensagens.documento("mdfe", numero=next(apoio.numeros))
        retorno = self.chama("mdfe", apoio.SERVICO_RECEPCAO["mdfe"], mensagens.compacta(mensagens.assina(raiz)), cabecalho=False)
        self.assertCStat(retorno, 242, "mdfe")


def _textos(*pares):
    """alteracoes that set each (path under infCte, text)."""
    def altera(raiz):
        for caminho, valor in pares:
            _troca_texto("x:infCte/" + caminho, valor)(raiz)
    return altera


with open(os.path.join(REFDATA, "data", "cstat_cte.csv"), encoding="utf-8", newline="") as _f:
    TEXTOS_OFICIAIS = {linha["cstat"]: linha["texto"] for linha in csv.DictReader(_f)}


class TesteTabelasDeReferencia(CasoRecepcao):
    def test_municipios_e_cfop(self):
        casos = [
            ("município do emitente inexistente", "cte", (("x:emit/x:enderEmit/x:cMun", "3599999"),), 713),
            ("município do emitente de outra UF", "cte", (("x:emit/x:enderEmit/x:cMun", "3304557"),), 712),
            ("município de envio inexistente", "cte", (("x:ide/x:cMunEnv", "0350000"),), 537),
            ("início da prestação inexistente", "cte", (("x:ide/x:cMunIni", "1234567"),), 541),
            ("início da prestação de outra UF", "cte", (("x:ide/x:cMunIni", "3304557"),), 456),
            ("término da prestação inexistente", "cte", (("x:ide/x:cMunFim", "0000000"),), 542),
            ("término da prestação de outra UF", "cte", (("x:ide/x:cMunFim", "4314902"),), 414),
            ("remetente inexistente", "cte", (("x:rem/x:enderReme/x:cMun", "3550309"),), 532),
            ("remetente de outra UF", "cte", (("x:rem/x:enderReme/x:cMun", "3304557"),), 418),
            ("destinatário com seis dígitos", "cte", (("x:dest/x:enderDest/x:cMun", "0420910"),), 533),
            ("destinatário de outra UF", "cte", (("x:dest/x:enderDest/x:cMun", "4314902"),), 424),
            ("tomador do CT-e OS inexistente", "cteos", (("x:toma/x:enderToma/x:cMun", "3500000"),), 536),
            ("tomador do CT-e OS de outra UF", "cteos", (("x:toma/x:enderToma/x:cMun", "3304557"),), 447),
            ("CFOP inexistente", "cte", (("x:ide/x:CFOP", "5999"),), 676),
            ("destinatário no exterior", "cte", (("x:dest/x:enderDest/x:cMun", "9999999"),
                                                 ("x:dest/x:enderDest/x:UF", "EX")), 100),
        ]
        for nome, tipo, pares, cstat in casos:
            with self.subTest(nome):
                retorno, _, _ = self.envia_documento(tipo, alteracoes=_textos(*pares))
                self.assertCStat(retorno, cstat)
                if cstat != 100:
                    self.assertEqual(self.campo(retorno, "x:xMotivo"), TEXTOS_OFICIAIS[str(cstat)])
