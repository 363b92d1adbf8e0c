"""Official XSD schemas, compiled once each."""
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
