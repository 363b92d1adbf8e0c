"""The application's service table, rewritten so that every endpoint points at the simulator.

The official tables (data/servicos/cte.ini, mdfe.ini of the reference data) give, per family,
UF and environment, either the authorizer's URLs or `Usar` = another section. The rewritten
table keeps every section and redirection and replaces each service URL of an authorizer
section with https://HOST:PORT/FAMILY/AUTHORIZER_ENV/WSDLNAME, which is how the simulator knows
which authorizer and environment a request was sent to.
"""
import configparser
import os
import re

ARQUIVOS = (("cte", "cte.ini"), ("mdfe", "mdfe.ini"))
CHAVES_COPIADAS = re.compile(r"^(Usar|URL-.*|WSDL|SoapAction)$", re.IGNORECASE)
SECAO = re.compile(r"^(?P<familia>[A-Za-z]+)_(?P<autorizador>[A-Z]{2}|SVRS|SVC-RS|SVC-SP|AN)_(?P<amb>[PH])$")
EVENTO_SVC = "RecepcaoEventoAN_"


def _le(arquivo):
    tabela = configparser.ConfigParser(interpolation=None, strict=False)
    tabela.optionxform = str
    tabela.read(arquivo, encoding="utf-8")
    return tabela


def _nome_servico(url):
    return re.sub(r"\.asmx$", "", url.rstrip("/").rsplit("/", 1)[-1], flags=re.IGNORECASE)


def _svc_do_evento(tabela, url, amb):
    for secao in tabela.sections():
        achado = SECAO.match(secao)
        if achado and achado["autorizador"].startswith("SVC-") and achado["amb"] == amb and \
                url in tabela[secao].values():
            return achado["autorizador"]
    return None


def tabelas(pasta_servicos):
    return {familia: _le(os.path.join(pasta_servicos, arquivo)) for familia, arquivo in ARQUIVOS}


def reescrita(pasta_servicos, base_url):
    """Text of the combined table (CT-e then MDF-e sections) pointing at base_url."""
    linhas = []
    for familia, tabela in tabelas(pasta_servicos).items():
        for secao in tabela.sections():
            linhas.append(f"[{secao}]")
            achado = SECAO.match(secao)
            for chave, valor in tabela[secao].items():
                if not CHAVES_COPIADAS.match(chave) and achado:
                    autorizador = achado["autorizador"]
                    if chave.startswith(EVENTO_SVC):
                        autorizador = _svc_do_evento(tabela, valor, achado["amb"]) or autorizador
                    valor = f"{base_url}/{familia}/{autorizador}_{achado['amb']}/{_nome_servico(valor)}"
                linhas.append(f"{chave}={valor}")
            linhas.append("")
    return "\n".join(linhas)


def _destino(tabela, secao):
    visitadas = set()
    while secao in tabela and "Usar" in tabela[secao] and secao not in visitadas:
        visitadas.add(secao)
        secao = tabela[secao]["Usar"]
    return secao


def autorizadores(pasta_servicos, ufs):
    """{(family, authorizer, env): set of UF codes it serves}, from the official tables.

    A UF belongs to the authorizer its own section leads to; a contingency authorizer (SVC)
    serves the UFs whose authorizer names it for the events that go to the SVC."""
    mapa = {}
    for familia, tabela in tabelas(pasta_servicos).items():
        prefixo = "CTe" if familia == "cte" else "MDFe"
        for amb in "PH":
            for sigla, codigo in ufs.items():
                destino = SECAO.match(_destino(tabela, f"{prefixo}_{sigla}_{amb}") or "")
                if not destino:
                    continue
                mapa.setdefault((familia, destino["autorizador"], amb), set()).add(codigo)
                secao = tabela[destino.string]
                for chave, valor in secao.items():
                    if chave.startswith(EVENTO_SVC):
                        svc = _svc_do_evento(tabela, valor, amb)
                        if svc:
                            mapa.setdefault((familia, svc, amb), set()).add(codigo)
    return mapa


def uf_do_autorizador(autorizador, ufs):
    """UF code the authorizer answers with: its own, RS for the virtual ones of RS, SP for SVC-SP."""
    sigla = {"SVRS": "RS", "SVC-RS": "RS", "SVC-SP": "SP", "AN": None}.get(autorizador, autorizador)
    return ufs.get(sigla, "91")
