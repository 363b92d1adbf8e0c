"""Rules of the MDF-e reception after the schema: road modal, insurance, payment, load group, the
contingency QR code and the manifests left open too long."""
import base64
import datetime
import os
import sqlite3

from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import padding
from lxml import etree

import mensagens
from apoio import CasoSimulador
from mensagens import NS

M = NS["mdfe"]


def achar(raiz, caminho):
    return raiz.find(caminho.replace("x:", "{%s}" % M))


def remove(caminho):
    def alteracao(raiz):
        elemento = achar(raiz, caminho)
        elemento.getparent().remove(elemento)
    return alteracao


def pagamento(vContrato="100.00", componentes=("100.00",), adiantamento=None):
    comps = "".join(f"<Comp><tpComp>04</tpComp><vComp>{v}</vComp></Comp>" for v in componentes)
    adiant = f"<vAdiant>{adiantamento}</vAdiant>" if adiantamento else ""
    return (f'<x xmlns="{M}"><infPag><CNPJ>99888777000100</CNPJ>{comps}<vContrato>{vContrato}</vContrato>'
            f"<indPag>0</indPag>{adiant}<infBanc><PIX>+5511999998888</PIX></infBanc></infPag></x>")


def com_pagamento(**campos):
    def alteracao(raiz):
        achar(raiz, "x:infMDFe/x:infModal/x:rodo/x:infANTT").append(etree.fromstring(pagamento(**campos))[0])
    return alteracao


def sign(chave, certificado="empresa"):
    with open(os.path.join(mensagens.PKI, certificado + ".key"), "rb") as f:
        chave_privada = serialization.load_pem_private_key(f.read(), None)
    return base64.b64encode(chave_privada.sign(chave.encode(), padding.PKCS1v15(), hashes.SHA1())).decode()


def qr_com(texto):
    def depois(assinado):
        qr = achar(assinado, "x:infMDFeSupl/x:qrCodMDFe")
        qr.text = qr.text + texto(qr.text.split("chMDFe=")[1][:44])
    return depois


class TesteRegrasMDFe(CasoSimulador):
    def envia(self, **campos):
        retorno, _, _ = self.envia_documento("mdfe", **campos)
        return retorno

    def test_rejeicoes_do_modal_rodoviario(self):
        casos = [
            ("sem RNTRC", 688, remove("x:infMDFe/x:infModal/x:rodo/x:infANTT/x:RNTRC")),
            ("sem seguro", 698, remove("x:infMDFe/x:seg")),
            ("seguro sem averbacao", 699, remove("x:infMDFe/x:seg/x:nAver")),
            ("seguro sem seguradora", 699, remove("x:infMDFe/x:seg/x:infSeg")),
            ("seguro do contratante sem CNPJ", 542,
             lambda raiz: setattr(achar(raiz, "x:infMDFe/x:seg/x:infResp/x:respSeg"), "text", "2")),
            ("sem produto predominante", 725, remove("x:infMDFe/x:prodPred")),
            ("um documento sem lotacao", 726, remove("x:infMDFe/x:prodPred/x:infLotacao")),
            ("adiantamento a vista", 739, com_pagamento(adiantamento="10.00")),
            ("componentes diferentes do contrato", 746, com_pagamento(componentes=("60.00", "30.00"))),
        ]
        for nome, cstat, alteracao in casos:
            with self.subTest(nome):
                self.assertCStat(self.envia(alteracoes=alteracao), cstat, "mdfe")
        self.assertCStat(self.envia(alteracoes=com_pagamento(componentes=("60.00", "40.00"))), 100, "mdfe")

    def test_carga_propria_dispensa_rntrc_e_seguro(self):
        def propria(raiz):
            achar(raiz, "x:infMDFe/x:ide/x:tpEmit").text = "2"
            for caminho in ("x:infMDFe/x:infModal/x:rodo/x:infANTT/x:RNTRC", "x:infMDFe/x:seg"):
                remove(caminho)(raiz)
        self.assertCStat(self.envia(alteracoes=propria), 100, "mdfe")

    def test_qr_code_de_contingencia(self):
        self.assertCStat(self.envia(tpEmis="2"), 482, "mdfe")
        self.assertCStat(self.envia(tpEmis="2", depois=qr_com(lambda chave: "&sign=" + sign(chave, "outra"))), 482,
                         "mdfe")
        self.assertCStat(self.envia(tpEmis="2", depois=qr_com(lambda chave: "&sign=nao-e-base64")), 482, "mdfe")
        self.assertCStat(self.envia(tpEmis="2", depois=qr_com(lambda chave: "&sign=" + sign(chave))), 100, "mdfe")


class TesteManifestosAntigosAbertos(CasoSimulador):
    """A simulator of its own: the aged manifests block the issuer for the rest of the class."""

    def envelhece(self, chave, dias):
        antes = (datetime.datetime.now(mensagens.BRASILIA) - datetime.timedelta(days=dias))
        with sqlite3.connect(os.path.join(self.sim.pasta, "estado.sqlite3")) as banco:
            banco.execute("UPDATE documentos SET dhRecbto = ? WHERE chave = ?",
                          (antes.strftime("%Y-%m-%dT%H:%M:%S-03:00"), chave))

    def test_placa_aberta_ha_mais_de_5_dias_e_emitente_ha_mais_de_30(self):
        retorno, chave, _ = self.envia_documento("mdfe", placa="VEL1234")
        self.assertCStat(retorno, 100, "mdfe")
        self.envelhece(chave, 6)
        retorno, _, _ = self.envia_documento("mdfe", placa="VEL1234")
        self.assertCStat(retorno, 462, "mdfe")
        self.assertIn(f"[chMDFe: {chave}]", self.campo(retorno, "x:xMotivo", "mdfe"))
        retorno, _, _ = self.envia_documento("mdfe")
        self.assertCStat(retorno, 100, "mdfe")
        self.envelhece(chave, 31)
        retorno, _, _ = self.envia_documento("mdfe")
        self.assertCStat(retorno, 686, "mdfe")
