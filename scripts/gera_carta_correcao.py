#!/usr/bin/python3
"""Gera resources/scripts/CartaCorrecao.sql, o catálogo de grupos e campos da carta de correção.

Uso: gera_carta_correcao.py PASTA_SCHEMAS_CTE [ARQUIVO_SAIDA]

PASTA_SCHEMAS_CTE é a pasta do pacote de schemas do CT-e 4.00 (PL_CTe_400). As descrições
dos campos são a primeira xs:documentation de cada item do leiaute, sem acentos e com no
máximo 140 caracteres; os itens que o leiaute 4.00 já não traz (herdados do 3.00) ou que
não têm documentação usam as descrições de DESCRICOES_FORA_DO_SCHEMA.

O script resultante tem um INSERT por linha, grupos primeiro e campos em ordem de IDCAMPO.
"""
import os
import sys
import unicodedata

from lxml import etree

XS = '{http://www.w3.org/2001/XMLSchema}'
ARQUIVOS_TIPOS = ('cteTiposBasico_v4.00.xsd', 'tiposGeralCTe_v4.00.xsd', 'DFeTiposBasicos_v1.00.xsd')
TAMANHO_DESCRICAO = 140

# (IDGRUPO, tag do grupo, descrição, campos em ordem de IDCAMPO; "*" marca os campos ativos)
GRUPOS = (
    (1, 'infCte', 'Informacoes do CT-e', 'versao Id'),
    (4, 'ide', 'Identificacao do CT-e',
     'cUF cCT *CFOP *natOp mod serie nCT dhEmi tpImp tpEmis cDV tpAmb *tpCTe *procEmi *verProc'
     ' indGlobalizado *cMunEnv *xMunEnv *UFEnv modal *tpServ *cMunIni *xMunIni *UFIni *cMunFim'
     ' *xMunFim *UFFim *retira *xDetRetira indIEToma toma3 toma toma4 toma CNPJ CPF IE xNome xFant'
     ' fone enderToma *xLgr *nro *xCpl *xBairro *cMun *xMun CEP UF cPais xPais email *dhCont *xJust'),
    (59, 'compl', 'Dados complementares do CT-e para fins operacionais ou comerciais',
     '*xCaracAd *xCaracSer *xEmi fluxo *xOrig pass xPass *xDest *xRota Entrega semData tpPer'
     ' comData tpPer *dProg noPeriodo tpPer *dIni *dFim semHora tpHor comHora tpHor hProg noInter'
     ' tpHor hIni hFim *origCalc *destCalc *xObs ObsCont xCampo xTexto ObsFisco xCampo xTexto'),
    (97, 'emit', 'Identificacao do Emitente',
     'CNPJ IE IEST *xNome *xFant enderEmit *xLgr *nro *xCpl *xBairro *cMun *xMun *CEP *UF *fone'),
    (113, 'rem', 'Informacoes do Remetente das mercadorias transportadas pelo CT-e',
     'CNPJ CPF IE *xNome *xFant *fone enderReme xLgr nro xCpl xBairro cMun xMun CEP UF cPais xPais'
     ' email'),
    (132, 'exped', 'Informacoes do Expedidor da Carga',
     'CNPJ CPF IE xNome fone enderExped xLgr nro xCpl xBairro cMun xMun CEP UF cPais xPais email'),
    (150, 'receb', 'Informacoes do Recebedor da Carga',
     'CNPJ CPF IE xNome fone enderReceb xLgr nro xCpl xBairro cMun xMun CEP UF cPais xPais email'),
    (168, 'dest', 'Informacoes do Destinatario do CT-e',
     'CNPJ CPF IE *xNome *fone *ISUF enderDest xLgr nro xCpl xBairro cMun xMun CEP UF cPais xPais'
     ' email'),
    (187, 'vPrest', 'Valores da Prestacao de Servico', 'vTPrest *vRec Comp xNome vComp'),
    (193, 'imp', 'Informacoes relativas aos Impostos',
     'ICMS ICMS00 CST vBC pICMS vICMS ICMS20 CST pRedBC vBC pICMS vICMS ICMS45 CST ICMS60 CST'
     ' vBCSTRet vICMSSTRet pICMSSTRet vCred ICMS90 CST pRedBC vBC pICMS vICMS vCred ICMSOutraUF CST'
     ' pRedBCOutraUF vBCOutraUF pICMSOutraUF vICMSOutraUF ICMSSN CST indSN vTotTrib *infAdFisco'
     ' ICMSUFFim vBCUFFim pFCPUFFim pICMSUFFim pICMSInter pICMSInterPart vFCPUFFim vICMSUFFim'
     ' vICMSUFIni'),
    (241, 'infCTeNorm', 'Grupo de informacoes do CT-e Normal e Substituto',
     'infCarga vCarga proPred xOutCat infQ cUnid tpMed qCarga vCargaAverb infDoc infNF nRoma nPed'
     ' mod serie nDoc dEmi vBC vICMS vBCST vST vProd vNF nCFOP nPeso PIN dPrev infUnidCarga'
     ' tpUnidCarga idUnidCarga lacUnidCarga nLacre qtdRat infUnidTransp tpUnidTransp idUnidTransp'
     ' lacUnidTransp nLacre infUnidCarga tpUnidCarga idUnidCarga lacUnidCarga nLacre qtdRat qtdRat'
     ' infNFe chave PIN dPrev infUnidCarga tpUnidCarga idUnidCarga lacUnidCarga nLacre qtdRat'
     ' infUnidTransp tpUnidTransp idUnidTransp lacUnidTransp nLacre infUnidCarga tpUnidCarga'
     ' idUnidCarga lacUnidCarga nLacre qtdRat qtdRat infOutros tpDoc descOutros nDoc dEmi vDocFisc'
     ' dPrev infUnidCarga tpUnidCarga idUnidCarga lacUnidCarga nLacre qtdRat infUnidTransp'
     ' tpUnidTransp idUnidTransp lacUnidTransp nLacre infUnidCarga tpUnidCarga idUnidCarga'
     ' lacUnidCarga nLacre qtdRat qtdRat docAnt emiDocAnt CNPJ CPF IE UF xNome idDocAnt idDocAntPap'
     ' tpDoc serie subser nDoc dEmi idDocAntEle chCTe infModal versaoModal xs:any veicNovos chassi'
     ' cCor xCor cMod vUnit vFrete cobr fat nFat vOrig vDesc vLiq dup nDup dVenc vDup infCteSub'
     ' chCte refCteAnu tomaICMS refNFe refNF CNPJ CPF mod serie subserie nro valor dEmi refCte'
     ' indAlteraToma infGlobalizado xObs infServVinc infCTeMultimodal chCTeMultimodal'),
    (391, 'infCteComp', 'Detalhamento do CT-e complementado', 'chCTe'),
    (393, 'infCteAnu', 'Detalhamento do CT-e do tipo Anulacao', 'chCte dEmi'),
    (396, 'autXML', 'Autorizados para download do XML do DF-e', 'CNPJ CPF'),
)

# Itens do catálogo sem descrição no schema 4.00: (grupo, campo, ocorrência no grupo) -> descrição.
DESCRICOES_FORA_DO_SCHEMA = {
    ('compl', 'pass', 1): 'Passagem da carga pela Filial/Porto/Estacao/Aeroporto',
    ('imp', 'pICMSInterPart', 1): 'Percentual provisorio de partilha entre as UF',
    ('infCTeNorm', 'refCteAnu', 1): 'Chave de acesso do CT-e de Anulacao',
    ('infCTeNorm', 'tomaICMS', 1): 'Tomador e contribuinte do ICMS',
    ('infCTeNorm', 'refNFe', 1): 'Chave de acesso da NF-e emitida pelo Tomador',
    ('infCTeNorm', 'refNF', 1): 'Informacao da NF ou CT emitido pelo Tomador',
    ('infCTeNorm', 'CNPJ', 2): 'Numero do CNPJ do emitente do documento',
    ('infCTeNorm', 'CPF', 2): 'Numero do CPF do emitente do documento',
    ('infCTeNorm', 'mod', 2): 'Modelo do Documento Fiscal',
    ('infCTeNorm', 'serie', 3): 'Serie do documento fiscal',
    ('infCTeNorm', 'subserie', 1): 'Subserie do documento fiscal',
    ('infCTeNorm', 'nro', 1): 'Numero do documento fiscal',
    ('infCTeNorm', 'valor', 1): 'Valor do documento fiscal',
    ('infCTeNorm', 'dEmi', 4): 'Data de emissao',
    ('infCTeNorm', 'refCte', 1): 'Chave de acesso do CT-e emitido pelo Tomador',
    ('infCteAnu', 'chCte', 1): 'Chave de acesso do CT-e original a ser anulado e substituido',
    ('infCteAnu', 'dEmi', 1): 'Data de emissao da declaracao do tomador nao contribuinte do ICMS',
}

TROCAS = {'\u2013': '-', '\u2014': '-', '\u201c': '"', '\u201d': '"', '\u2018': "'",
          '\u2019': "'", '\u00ba': 'o', '\u00aa': 'a', '\u00b0': 'o'}


def sem_acentos(texto):
    texto = ''.join(TROCAS.get(c, c) for c in texto)
    decomposto = unicodedata.normalize('NFKD', texto)
    limpo = ''.join(c for c in decomposto if not unicodedata.combining(c))
    if not limpo.isascii():
        raise ValueError('caractere sem equivalente ASCII em: ' + limpo)
    return limpo


def ajusta_descricao(texto):
    texto = sem_acentos(' '.join(texto.split()))
    if len(texto) > TAMANHO_DESCRICAO:
        texto = texto[:TAMANHO_DESCRICAO + 1].rsplit(' ', 1)[0]
    return texto.rstrip(' ,;:')


def documentacao(no):
    doc = no.find(XS + 'annotation/' + XS + 'documentation')
    return ' '.join((doc.text or '').split()) if doc is not None else ''


class Leiaute:
    """Itens do infCte do CT-e (TCTe) em ordem de leiaute: (profundidade, tag, documentação)."""

    def __init__(self, pasta):
        self.tipos = {}
        for nome in ARQUIVOS_TIPOS:
            raiz = etree.parse(os.path.join(pasta, nome)).getroot()
            for tipo in raiz.findall(XS + 'complexType'):
                self.tipos[tipo.get('name')] = tipo
        self.itens = []
        inf_cte = self.tipos['TCTe'].find(XS + 'sequence/' + XS + 'element')
        self._elemento(inf_cte, 0)

    def _elemento(self, elemento, nivel):
        self.itens.append((nivel, elemento.get('name'), documentacao(elemento)))
        tipo = elemento.find(XS + 'complexType')
        if tipo is None:
            tipo = self.tipos.get(elemento.get('type', '').split(':')[-1])
        if tipo is not None:
            for atributo in tipo.findall(XS + 'attribute'):
                self.itens.append((nivel + 1, atributo.get('name'), documentacao(atributo)))
            for filho in tipo:
                if filho.tag in (XS + 'sequence', XS + 'choice'):
                    self._particula(filho, nivel + 1)

    def _particula(self, particula, nivel):
        for filho in particula:
            if filho.tag == XS + 'element':
                self._elemento(filho, nivel)
            elif filho.tag in (XS + 'sequence', XS + 'choice'):
                self._particula(filho, nivel)
            elif filho.tag == XS + 'any':
                self.itens.append((nivel, 'xs:any', documentacao(filho)))

    def subarvore(self, tag):
        """Itens abaixo do grupo de nível 0 ou 1 com essa tag (vazio quando o 4.00 não o tem)."""
        for i, (nivel, nome, _) in enumerate(self.itens):
            if nome == tag and nivel <= 1:
                fim = i + 1
                while fim < len(self.itens) and self.itens[fim][0] > nivel:
                    fim += 1
                return self.itens[i + 1:fim]
        return []


def campos_do_grupo(leiaute, tag, campos, usadas):
    """Casa os campos do catálogo, em ordem, com os itens do grupo no leiaute."""
    itens = leiaute.subarvore(tag)
    posicao = 0
    ocorrencias = {}
    for campo in campos.split():
        ativo = campo.startswith('*')
        campo = campo.lstrip('*')
        ocorrencias[campo] = ocorrencias.get(campo, 0) + 1
        descricao = ''
        for i in range(posicao, len(itens)):
            if itens[i][1] == campo:
                descricao, posicao = itens[i][2], i + 1
                break
        if not descricao:
            chave = (tag, campo, ocorrencias[campo])
            descricao = DESCRICOES_FORA_DO_SCHEMA[chave]
            usadas.add(chave)
        yield campo, ajusta_descricao(descricao), 'S' if ativo else 'N'


def texto_sql(valor):
    return "'" + valor.replace("'", "''") + "'"


def gera(pasta_schemas):
    leiaute = Leiaute(pasta_schemas)
    usadas = set()
    linhas = []
    for id_grupo, tag, descricao, _ in GRUPOS:
        linhas.append('INSERT INTO CORRECAO_GRUPO (IDGRUPO, GRUPO, DESCRICAO, MODULO) VALUES (%d, %s, %s, %s);'
                      % (id_grupo, texto_sql(tag), texto_sql(descricao), texto_sql('CTE')))
    for id_grupo, tag, _, campos in GRUPOS:
        for n, (campo, descricao, ativo) in enumerate(campos_do_grupo(leiaute, tag, campos, usadas), 1):
            linhas.append('INSERT INTO CORRECAO_CAMPO (IDCAMPO, IDGRUPO, CAMPO, DESCRICAO, ATIVO) '
                          'VALUES (%d, %d, %s, %s, %s);'
                          % (id_grupo + n, id_grupo, texto_sql(campo), texto_sql(descricao), texto_sql(ativo)))
    sobras = set(DESCRICOES_FORA_DO_SCHEMA) - usadas
    if sobras:
        raise ValueError('itens que o schema agora documenta: %s' % sorted(sobras))
    return linhas


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    raiz_projeto = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    saida = argv[2] if len(argv) == 3 else os.path.join(raiz_projeto, 'resources', 'scripts', 'CartaCorrecao.sql')
    linhas = gera(argv[1])
    os.makedirs(os.path.dirname(os.path.abspath(saida)), exist_ok=True)
    with open(saida, 'w', encoding='ascii', newline='\n') as arquivo:
        arquivo.write('\n'.join(linhas) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
