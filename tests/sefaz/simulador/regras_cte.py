"""Reference-table rules of a CT-e / CT-e OS: municipality codes and CFOP.

Each address is checked in the document's order: a municipality missing from the IBGE table
is rejected with the party's "inexistente" code, one of another UF with its "diverge da UF"
code. An address abroad (cMun 9999999, UF EX) is not checked.
"""
from .tratador import Rejeicao

EXTERIOR = "9999999"
# (municipality, UF, code when missing, code when of another UF); None: the table has no code
ENDERECOS = (
    ("x:emit/x:enderEmit/x:cMun", "x:emit/x:enderEmit/x:UF", 713, 712),
    ("x:ide/x:cMunEnv", "x:ide/x:UFEnv", 537, None),
    ("x:ide/x:cMunIni", "x:ide/x:UFIni", 541, 456),
    ("x:ide/x:cMunFim", "x:ide/x:UFFim", 542, 414),
    ("x:rem/x:enderReme/x:cMun", "x:rem/x:enderReme/x:UF", 532, 418),
    ("x:exped/x:enderExped/x:cMun", "x:exped/x:enderExped/x:UF", 534, 431),
    ("x:receb/x:enderReceb/x:cMun", "x:receb/x:enderReceb/x:UF", 535, 439),
    ("x:dest/x:enderDest/x:cMun", "x:dest/x:enderDest/x:UF", 533, 424),
    ("x:ide/x:toma4/x:enderToma/x:cMun", "x:ide/x:toma4/x:enderToma/x:UF", 536, 447),
    ("x:toma/x:enderToma/x:cMun", "x:toma/x:enderToma/x:UF", 536, 447),
)
CFOP_INEXISTENTE = 676


def verifica(tratador, inf):
    ctx = tratador.ctx
    for caminho_mun, caminho_uf, inexistente, outra_uf in ENDERECOS:
        municipio = tratador.texto(inf, caminho_mun)
        if municipio is None or municipio == EXTERIOR:
            continue
        uf_do_municipio = ctx.municipios.get(municipio)
        if uf_do_municipio is None:
            raise Rejeicao(inexistente)
        if outra_uf is not None and ctx.ufs.get(tratador.texto(inf, caminho_uf)) != uf_do_municipio:
            raise Rejeicao(outra_uf)
    if tratador.texto(inf, "x:ide/x:CFOP") not in ctx.cfops:
        raise Rejeicao(CFOP_INEXISTENTE)
