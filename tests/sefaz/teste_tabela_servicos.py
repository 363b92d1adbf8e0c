"""The service table written for the application: every UF and environment reaches the simulator."""
import configparser
import csv
import os
from urllib.parse import urlsplit

import mensagens
from apoio import CasoSimulador
from mensagens import NS
from teste_status import STATUS_MDFE, status_cte

SERVICOS = {"CTe": "CTeStatusServico_4.00", "CTeOS": "CTeRecepcaoOS_4.00", "MDFe": "MDFeStatusServico_3.00"}


class TesteTabelaServicos(CasoSimulador):
    def setUp(self):
        self.tabela = configparser.ConfigParser(interpolation=None)
        self.tabela.optionxform = str
        self.tabela.read(self.sim.ambiente["SERVICOS"], encoding="utf-8")
        with open(os.path.join(mensagens.REFDATA, "data", "estados.csv"), encoding="utf-8") as f:
            self.ufs = {linha["uf"]: linha["codigo_uf"] for linha in csv.DictReader(f)}

    def url(self, familia, uf, amb, chave):
        secao = f"{familia}_{uf}_{amb}"
        while chave not in self.tabela[secao]:
            secao = self.tabela[secao]["Usar"]
        return self.tabela[secao][chave]

    def test_cada_uf_e_ambiente_chega_ao_simulador(self):
        for familia, chave in SERVICOS.items():
            for uf, codigo in self.ufs.items():
                for amb in "PH":
                    with self.subTest(familia=familia, uf=uf, amb=amb):
                        url = urlsplit(self.url(familia, uf, amb, chave))
                        self.assertEqual(f"{url.scheme}://{url.netloc}", self.sim.ambiente["URL"])
                        if familia == "CTeOS":
                            continue
                        tpAmb = "1" if amb == "P" else "2"
                        partes = url.path.split("/")
                        if familia == "CTe":
                            dados = status_cte(amb=tpAmb, uf=codigo)
                        else:
                            dados = STATUS_MDFE.format(ns=NS["mdfe"]).replace("<tpAmb>2", f"<tpAmb>{tpAmb}")
                        retorno = self.chama(partes[1], partes[3], dados, autorizador=partes[2], cUF=codigo)
                        self.assertCStat(retorno, 107, partes[1])

    def test_paginas_publicas_ficam_como_na_tabela_oficial(self):
        self.assertEqual(self.tabela["MDFe_SVRS_H"]["URL-QRCode"], "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode")
        self.assertTrue(self.url("CTe", "SP", "P", "URL-QRCode").startswith("https://nfe.fazenda.sp.gov.br/"))
