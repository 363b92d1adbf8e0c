"""Official XSD schemas, compiled once each."""
import copy
import os
import threading

from lxml import etree

PASTA = {"cte": "PL_CTe_400", "mdfe": "PL_MDFe_300"}


class Esquemas:
    def __init__(self, pasta_schemas):
        self._pasta = pasta_schemas
        self._cache = {}
        self._trava = threading.Lock()

    def _schema(self, familia, arquivo):
        chave = (familia, arquivo)
        with self._trava:
            if chave not in self._cache:
                caminho = os.path.join(self._pasta, PASTA[familia], arquivo)
                self._cache[chave] = etree.XMLSchema(etree.parse(caminho))
            return self._cache[chave]

    def erro(self, familia, arquivo, elemento):
        """None when elemento validates against the schema, else the validator's first message."""
        schema = self._schema(familia, arquivo)
        with self._trava:
            if schema.validate(etree.ElementTree(elemento)):
                return None
            e = schema.error_log[0]
            return e.message

    def erro_resposta(self, familia, versao, resposta):
        """None when a reply validates against its official schema, else the validator's message.

        The consultation replies declare the content of procEventoCTe / procEventoMDFe as one
        wildcard element, which cannot hold the event and its result that the authorities send;
        each processed event is validated against procEventoCTe / procEventoMDFe instead."""
        copia = copy.deepcopy(resposta)
        for processado in [f for f in copia if isinstance(f.tag, str) and
                           etree.QName(f).localname.startswith("procEvento")]:
            erro = self.erro(familia, f"{etree.QName(processado).localname}_v{versao}.xsd", processado)
            if erro:
                return erro
            copia.remove(processado)
        return self.erro(familia, f"{etree.QName(copia).localname}_v{versao}.xsd", copia)
