"""SOAP 1.2 envelopes: reading requests, writing replies and faults."""
from lxml import etree

SOAP12 = "http://www.w3.org/2003/05/soap-envelope"
SOAP11 = "http://schemas.xmlsoap.org/soap/envelope/"
_LEITOR = etree.XMLParser(resolve_entities=False, no_network=True, huge_tree=False)


class FalhaSoap(Exception):
    """A request the service cannot take at the SOAP level; answered with a SOAP fault."""

    def __init__(self, texto, codigo="Sender", status_http=500):
        super().__init__(texto)
        self.codigo = codigo
        self.status_http = status_http


def le_xml(dados):
    return etree.fromstring(dados, _LEITOR)


def le_envelope(dados):
    """(header element or None, the single element of the Body)."""
    try:
        raiz = le_xml(dados)
    except etree.XMLSyntaxError as erro:
        raise FalhaSoap(f"XML mal formado: {erro}")
    if raiz.tag == f"{{{SOAP11}}}Envelope":
        raise FalhaSoap("Somente SOAP 1.2 é aceito", "VersionMismatch")
    if raiz.tag != f"{{{SOAP12}}}Envelope":
        raise FalhaSoap("Elemento Envelope do SOAP 1.2 não encontrado")
    cabecalho = raiz.find(f"{{{SOAP12}}}Header")
    corpo = raiz.find(f"{{{SOAP12}}}Body")
    filhos = [] if corpo is None else [f for f in corpo if isinstance(f.tag, str)]
    if len(filhos) != 1:
        raise FalhaSoap("O Body do SOAP deve conter um único elemento")
    return cabecalho, filhos[0]


def _envelope(conteudo):
    envelope = etree.Element(f"{{{SOAP12}}}Envelope", nsmap={
        "soap": SOAP12, "xsi": "http://www.w3.org/2001/XMLSchema-instance", "xsd": "http://www.w3.org/2001/XMLSchema"})
    etree.SubElement(envelope, f"{{{SOAP12}}}Body").append(conteudo)
    return etree.tostring(envelope, xml_declaration=True, encoding="utf-8")


def resposta(servico, retorno):
    resultado = etree.Element(f"{{{servico.namespace}}}{servico.elemento_resultado}",
                              nsmap={None: servico.namespace})
    resultado.append(retorno)
    return _envelope(resultado)


def falha(codigo, texto):
    falta = etree.Element(f"{{{SOAP12}}}Fault")
    valor = etree.SubElement(etree.SubElement(falta, f"{{{SOAP12}}}Code"), f"{{{SOAP12}}}Value")
    valor.text = f"soap:{codigo}"
    motivo = etree.SubElement(etree.SubElement(falta, f"{{{SOAP12}}}Reason"), f"{{{SOAP12}}}Text")
    motivo.set("{http://www.w3.org/XML/1998/namespace}lang", "pt-BR")
    motivo.text = texto
    return _envelope(falta)
