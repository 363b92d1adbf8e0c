/*
 * Builds the environment the CT-e sending tests run in. The constructor writes a test company and
 * CT-e parameters into the database home, creates the TDM with a recording operator, then
 * preparaEmissao sets the global Contexto and points the CT-e engine at the test PKI files,
 * services file and timeout. JanelasGravadas records each e-mail window together with the names
 * inside its zip attachments. FabricaCte inserts clients, CT-e rows and their child rows, each
 * with the next free code.
 */
#include "AmbienteCte.h"

#include "ApoioWebServices.h"
#include "Pki.h"
#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/LinhasBanco.h"
#include "db/Consulta.h"
#include "cte/transmissao/MotorCTe.h"
#include "engine/comum/DocumentoFiscal.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "shell/Contexto.h"
#include "support/Ambiente.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tarvo::teste {

namespace {

const QString kCnpjEmpresa = QStringLiteral("11222333000181");

}  // namespace

// The company and CT-e parameters are written before the TDM is created and Cria runs.
AmbienteCte::AmbienteCte(const QString& servicos, const ServidorFirebirdTeste* servidor) : home(servidor)
{
    home.executa(QStringLiteral(
        "UPDATE EMPRESA SET RAZAO_EMP = 'TRANSPORTADORA TESTE LTDA', FANTASIA_EMP = 'TRANSPORTES TESTE', "
        "CNPJ_EMP = '11222333000181', INSC_EMP = '111111111111', END_EMP = 'RUA DAS FLORES', NUMERO_EMP = '100', "
        "BAI_EMP = 'CENTRO', CID_EMP = 'SAO PAULO', CEP_EMP = '01310-100', EST_EMP = 'SP', "
        "CODIGO_MUNICIPIO = '3550308', TEL_EMP = '(11)3333-4444', TIPO_EMP = 1 WHERE COD_EMP = 1"));
    // The PFX password is stored as plain text, which a load accepts as a legacy value.
    home.executa(QStringLiteral("UPDATE PARAMETROS_CTE SET SENHA = :senha, RNTRC = '12345678' WHERE COD_EMP = 1"),
                 {{QStringLiteral("senha"), senhaPfx()}});
    dm = std::make_unique<TDM>(home.pasta(), operador);
    // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used inside a
    // constructor.
    EXPECT_TRUE(dm->Cria());
    preparaEmissao(*dm, servicos, visualizador);
}

void preparaEmissao(TDM& dm, const QString& servicos, std::shared_ptr<impressao::Visualizador> visualizador)
{
    // The user and company set in the global Contexto match the rows written by the constructor
    // (company 1, user 1).
    Contexto& ctx = contexto();
    ctx.vCodUsuario = 1;
    ctx.vNomeUsuario = QStringLiteral("ADMIN");
    ctx.vCodEmpresa = 1;
    ctx.vTipoEmpresa = 1;
    ctx.vCnpjEmpresa = kCnpjEmpresa;
    ctx.vCnpjEmp = kCnpjEmpresa;
    ctx.vRazaoEmpresa = QStringLiteral("TRANSPORTADORA TESTE LTDA");
    ctx.vUFEmpresa = QStringLiteral("SP");

    cte::TFiscCTe& fisc = cte::ComponentesCTe::de(dm).fisc();
    fisc.Configuracoes.Certificados.setArquivoPFX(ArquivoPki(QStringLiteral("empresa.pfx")));
    fisc.SSL.ArquivoCA = ArquivoPki(QStringLiteral("ca.pem"));
    // An empty services argument falls back to the shared simulator's services file.
    fisc.Configuracoes.Arquivos.IniServicos = servicos.isEmpty() ? ServicosSimulador() : servicos;
    fisc.Configuracoes.WebServices.TimeOut = 20000;
    // The viewer is handed to the DACTE, so tests can count how many prints reached it.
    cte::ComponentesCTe::de(dm).dacte().setVisualizador(std::move(visualizador));
}

void JanelasGravadas::AbreEmail(const QString& destinatario, const QStringList& anexos)
{
    QStringList conteudo;
    // Each attachment's entry names are read by a python3 zipfile one-liner, one name per line,
    // with empty lines dropped. They are read here because the attachments may be gone once the
    // action returns.
    for (const QString& anexo : anexos)
        conteudo +=
            Executa(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import sys, zipfile; print('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()))"),
                     anexo})
                .saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    emails.append({destinatario, anexos, conteudo});
}

cte::RecursosCte AmbienteCte::recursos()
{
    // Bundles the TDM, its engine, the recording operator, the windows and the integrations for
    // the objects under test.
    return cte::RecursosCte{*dm, cte::motorDoDM(*dm), operador, janelas, integracoes};
}

void AmbienteCte::numeracao(int serie, int proximo)
{
    // Sets the series and the initial number used for the next CT-e numbers of company 1.
    home.executa(QStringLiteral("UPDATE PARAMETROS_CTE SET SERIE = :s, NUMERO_INICIAL = :n WHERE COD_EMP = 1"),
                 {{QStringLiteral("s"), serie}, {QStringLiteral("n"), proximo}});
}

QString chaveNFeTeste(const QString& cnpj, int numero)
{
    // Concatenates 6 + 14 (cnpj) + 5 + 9 + 9 digits into a 43-digit base, with the number
    // zero-padded (3 becomes "000000003"). The check digit then makes 44 digits; the cnpj must
    // have 14 digits for these lengths to hold.
    const QString base = QStringLiteral("352106") + cnpj + QStringLiteral("55001") +
                         QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("112345678");
    return base + QString::number(documento::DigitoChaveAcesso(base));
}

void FabricaCte::insere(const QString& tabela, const QVariantMap& colunas)
{
    // Named placeholders repeat the map keys. QVariantMap iterates in key order, so column names
    // and placeholders stay aligned, and the same map binds the values.
    QStringList nomes, marcas;
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes << it.key();
        marcas << QLatin1Char(':') + it.key();
    }
    m_home.executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tabela, nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                   colunas);
}

int FabricaCte::cliente(const QString& nome, const QString& cnpj, const QVariantMap& alteracoes)
{
    // Client codes come from a counter kept by each factory, giving 1001, 1002 and so on.
    const int codigo = 1000 + ++m_clientes;
    QVariantMap c{{QStringLiteral("COD_CLI"), codigo},
                  {QStringLiteral("FJ_CLI"), QStringLiteral("J")},
                  {QStringLiteral("NOME_CLI"), nome},
                  {QStringLiteral("CNPJ_CLI"), documento::FormataCnpjCpf(cnpj)},
                  {QStringLiteral("DOC_CLI"), QStringLiteral("222222222222")},
                  {QStringLiteral("ENDRES_CLI"), QStringLiteral("AVENIDA PAULISTA")},
                  {QStringLiteral("NUMRES_CLI"), QStringLiteral("1000")},
                  {QStringLiteral("BAIRES_CLI"), QStringLiteral("BELA VISTA")},
                  {QStringLiteral("CODIGO_IBGE"), 3550308},
                  {QStringLiteral("CIDRES_CLI"), QStringLiteral("SAO PAULO")},
                  {QStringLiteral("ESTRES_CLI"), QStringLiteral("SP")},
                  {QStringLiteral("CEPRES_CLI"), QStringLiteral("01310-100")},
                  {QStringLiteral("TELRES_CLI"), QStringLiteral("(11)3222-1111")},
                  {QStringLiteral("EMAIL_CLI"), QStringLiteral("fiscal@cliente.com.br")}};
    // Overrides replace default columns or add new ones before the insert.
    for (auto it = alteracoes.cbegin(); it != alteracoes.cend(); ++it)
        c.insert(it.key(), it.value());
    insere(QStringLiteral("CLIENTE"), c);
    return codigo;
}

int FabricaCte::cte(const QVariantMap& alteracoes)
{
    // The next CT-e code is the highest code of company 1 plus one, or 1 on an empty table. Each
    // call also creates two new clients.
    const int cod = m_home.valor(QStringLiteral("SELECT COALESCE(MAX(COD), 0) + 1 FROM CTE WHERE COD_EMP = 1")).toInt();
    const int remetente = cliente(QStringLiteral("REMETENTE INDUSTRIA SA"), QStringLiteral("99888777000100"));
    const int destinatario = cliente(QStringLiteral("DESTINATARIO COMERCIO LTDA"), QStringLiteral("11444777000161"));
    QVariantMap c{{QStringLiteral("COD"), cod},
                  {QStringLiteral("COD_EMP"), 1},
                  {QStringLiteral("COD_USU"), 1},
                  {QStringLiteral("DH_EMI"), QDateTime::currentDateTime()},
                  {QStringLiteral("MODO"), 0},
                  {QStringLiteral("TIPO_SERVICO"), 0},
                  {QStringLiteral("MODELO"), 0},
                  {QStringLiteral("CFOP"), 5353},
                  {QStringLiteral("FORMA_PAG"), 0},
                  {QStringLiteral("INI_IBGE"), 3550308},
                  {QStringLiteral("FIM_IBGE"), 3304557},
                  {QStringLiteral("RETIRA"), QStringLiteral("N")},
                  {QStringLiteral("PREVISAO_ENTREGA"), 0},
                  {QStringLiteral("PREV_HORA_ENTREGA"), 0},
                  {QStringLiteral("REMETENTE"), 0},
                  {QStringLiteral("COD_REMETENTE"), remetente},
                  {QStringLiteral("COM_DESTINATARIO"), QStringLiteral("S")},
                  {QStringLiteral("COD_DESTINATARIO"), destinatario},
                  {QStringLiteral("COM_EXPEDIDOR"), QStringLiteral("0")},
                  {QStringLiteral("COM_RECEBEDOR"), QStringLiteral("0")},
                  {QStringLiteral("COM_TOMADOR"), 0},
                  {QStringLiteral("LOCAL_ENTREGA_DIFERENTE"), QStringLiteral("0")},
                  {QStringLiteral("INF_EMITENTE"), QStringLiteral("ADMIN")},
                  {QStringLiteral("CARGA_VALOR"), 50000.0},
                  {QStringLiteral("CARGA_PRODUTO_PRED"), QStringLiteral("ELETRONICOS")},
                  {QStringLiteral("VALOR_PRESTACAO"), 1500.5},
                  {QStringLiteral("VALOR_RECEBER"), 1500.5},
                  {QStringLiteral("VALOR_SEGURO"), 0.0},
                  {QStringLiteral("CST"), QStringLiteral("00")},
                  {QStringLiteral("BC"), 1500.5},
                  {QStringLiteral("P_ICMS"), 12.0},
                  {QStringLiteral("V_ICMS"), 180.06},
                  {QStringLiteral("CSTRF"), QStringLiteral("000")},
                  {QStringLiteral("CLASSTRIB"), QStringLiteral("000001")},
                  {QStringLiteral("VBASECBSIBS"), 1500.5},
                  {QStringLiteral("IBSALIQUOTAEST"), 0.1},
                  {QStringLiteral("IBSVALOREST"), 1.5},
                  {QStringLiteral("IBSALIQUOTAMUN"), 0.0},
                  {QStringLiteral("IBSVALORMUN"), 0.0},
                  {QStringLiteral("CBSALIQUOTA"), 0.9},
                  {QStringLiteral("CBSVALOR"), 13.5},
                  {QStringLiteral("RNTRC"), 12345678.0},
                  {QStringLiteral("LOTACAO"), 0}};
    for (auto it = alteracoes.cbegin(); it != alteracoes.cend(); ++it)
        c.insert(it.key(), it.value());
    insere(QStringLiteral("CTE"), c);
    // Adds one row each to the notes, cargo and services tables. The NF-e key uses the sender's
    // CNPJ, with the CT-e code as its number.
    dependente(QStringLiteral("CTE_NOTAS"), cod,
               {{QStringLiteral("NF_TIPO"), 1},
                {QStringLiteral("NFE_CHAVE"), chaveNFeTeste(QStringLiteral("99888777000100"), cod)}});
    dependente(QStringLiteral("CTE_CARGA"), cod,
               {{QStringLiteral("QUANTIDADE"), 1250.5},
                {QStringLiteral("DESCRICAO"), QStringLiteral("KG")},
                {QStringLiteral("UNIDADE"), QStringLiteral("KG")}});
    dependente(QStringLiteral("CTE_SERVICOS"), cod,
               {{QStringLiteral("DESCRICAO"), QStringLiteral("FRETE PESO")}, {QStringLiteral("VALOR"), 1500.5}});
    return cod;
}

void FabricaCte::dependente(const QString& tabela, int cod, const QVariantMap& colunas)
{
    QVariantMap linha = colunas;
    linha.insert(QStringLiteral("COD_CTE"), cod);
    linha.insert(QStringLiteral("COD_EMP"), 1);
    // ORDEM is the next position among this CT-e's rows in the given table, starting at 1.
    linha.insert(QStringLiteral("ORDEM"),
                 m_home
                     .valor(QStringLiteral("SELECT COALESCE(MAX(ORDEM), 0) + 1 FROM %1 WHERE COD_CTE = :c AND "
                                           "COD_EMP = 1")
                                .arg(tabela),
                            {{QStringLiteral("c"), cod}})
                     .toInt());
    insere(tabela, linha);
}

QVariantMap FabricaCte::linha(int cod) const
{
    // Opens a separate connection for each call and returns the single CTE row of company 1 as a
    // column map.
    db::Conexao conexao(m_home.parametros());
    conexao.conecta();
    return db::linhaUnica(conexao, QStringLiteral("SELECT * FROM CTE WHERE COD_EMP = 1 AND COD = :c"),
                          {{QStringLiteral("c"), cod}});
}

}  // namespace tarvo::teste
