/*
 * Fixture for accounting integration tests on a test database. SetUp puts company 1 into the
 * shared context, with its XML folders under a temporary folder, and builds the IntegracaoContabil
 * under test. iniciaServidor starts the Python HTTPS peer, whose estado.json records what it
 * received, and configura writes settings that point at it. The other helpers create authorized
 * CT-e rows with their XML files, build 44-digit keys and read back the integration id stored on a
 * row.
 */
#include "contabil/ContabilComBanco.h"

#include "support/Ambiente.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace tarvo::teste {

void ContabilComBanco::SetUp()
{
    // The base set-up comes first because it creates dm and the context filled in here.
    ShellComBanco::SetUp();
    Contexto& c = contexto();
    c.vCodEmpresa = 1;
    // Both forms of the CNPJ are kept: the tests expect the formatted one on correction letters
    // and the digits-only one on documents.
    c.vCnpjEmpresa = QStringLiteral("11.222.333/0001-81");
    c.vCnpjEmp = QStringLiteral("11222333000181");
    c.vAnoAtual = QDate::currentDate().year();
    c.vPastaCTeAutorizadas = QDir(pastas.path()).filePath(QStringLiteral("CTe/Autorizadas"));
    c.vPastaCTeEventos = QDir(pastas.path()).filePath(QStringLiteral("CTe/Eventos"));
    c.vPastaMDFeAutorizadas = QDir(pastas.path()).filePath(QStringLiteral("MDFe/Autorizadas"));
    c.vPastaMDFeEventos = QDir(pastas.path()).filePath(QStringLiteral("MDFe/Eventos"));
    // Built last so it sees the context above; it shares the fixture's operador and http client.
    integracao = std::make_unique<contabil::IntegracaoContabil>(*dm, operador, http);
}

void ContabilComBanco::iniciaServidor(const QStringList& opcoes)
{
    pastaServidor = QDir(pastas.path()).filePath(QStringLiteral("servidor"));
    const QString pki = pastaPki() + u'/';
    // The peer gets its data folder, the test PKI certificate and key, and --limite 300. Extra
    // options such as --recusa or --sem-id are appended after these.
    servidor = std::make_unique<ServidorLocal>(
        QStringList{pastaFontes() + QStringLiteral("/tests/contabil/servidor_contabil.py"), QStringLiteral("--pasta"),
                    pastaServidor, QStringLiteral("--certificado"), pki + QStringLiteral("servidor.pem"),
                    QStringLiteral("--chave"), pki + QStringLiteral("servidor.key"), QStringLiteral("--limite"),
                    QStringLiteral("300")} +
        opcoes);
    // A port above zero shows that the peer started and is listening.
    ASSERT_GT(servidor->porta(), 0);
}

contabil::ConfiguracaoContabil ContabilComBanco::configuracao(const QString& tipo) const
{
    contabil::ConfiguracaoContabil c;
    c.TIPO = tipo;
    c.ACESSO_EMP = QStringLiteral("EMP-0001");
    // Without a started peer the address uses port 9, where the tests expect nobody to listen, so
    // the request fails.
    c.endereco = QStringLiteral("https://127.0.0.1:%1/api").arg(servidor ? servidor->porta() : 9);
    c.usuario = QStringLiteral("contador");
    c.senha = QStringLiteral("segredo");
    c.arquivoCA = pastaPki() + QStringLiteral("/ca.pem");
    return c;
}

void ContabilComBanco::configura(const QString& tipo)
{
    contabil::gravaConexao(home.pasta(), 1, configuracao(tipo));
}

QJsonObject ContabilComBanco::estado() const
{
    QFile arquivo(QDir(pastaServidor).filePath(QStringLiteral("estado.json")));
    // A missing state file, as before the peer has written one, gives an empty object.
    return arquivo.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(arquivo.readAll()).object() : QJsonObject();
}

QString ContabilComBanco::chave(int numero, int modelo)
{
    // The key is "35", today's yyMM, the 14-digit CNPJ, the model (57), series "001", the number
    // padded to nine digits, "100000001" and the number's last digit: 2+4+14+2+3+9+9+1 = 44
    // digits. For number 15 it ends in "000000015", then "100000001", then "5". The key changes
    // with the month, so tests compare against chave() rather than fixed text.
    return QStringLiteral("35") + QDate::currentDate().toString(QStringLiteral("yyMM")) +
           QStringLiteral("11222333000181") + QString::number(modelo) + QStringLiteral("001") +
           QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QStringLiteral("100000001") +
           QString::number(numero % 10);
}

QString ContabilComBanco::cteXml(const QString& chave) const
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc versao=\"4.00\"><CTe><infCte Id=\"CTe%1\"/>"
               "</CTe></cteProc>")
        .arg(chave);
}

QString ContabilComBanco::cteAutorizado(int cod, int codEmpresa, int numero, int ano)
{
    const QString k = chave(numero);
    // The row is marked as transmitted and received, with a protocol of "135" plus the number
    // padded to twelve digits.
    home.executa(QStringLiteral("INSERT INTO CTE (COD, COD_EMP, MODELO, SERIE, NUMERO, DH_EMI, ENVIO_CHAVE, "
                                "ENVIO_STATUS_TRANSMITIDA, ENVIO_STATUS_RECEBIDO, PROTOCOLO, CARGA_VALOR) "
                                "VALUES (:cod, :emp, 57, 1, :numero, CURRENT_TIMESTAMP, :chave, 'S', 'S', :prot, 10)"),
                 {{QStringLiteral("cod"), cod},
                  {QStringLiteral("emp"), codEmpresa},
                  {QStringLiteral("numero"), numero},
                  {QStringLiteral("chave"), k},
                  {QStringLiteral("prot"), QStringLiteral("135%1").arg(numero, 12, 10, QLatin1Char('0'))}});
    const QString pasta =
        QDir(contexto().vPastaCTeAutorizadas).filePath(QString::number(ano ? ano : contexto().vAnoAtual));
    QDir().mkpath(pasta);
    const QString caminho = QDir(pasta).filePath(k + QStringLiteral("-cte.xml"));
    QFile arquivo(caminho);
    // The file holds the minimal document from cteXml, so tests can compare exactly what the peer
    // received.
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(cteXml(k).toUtf8());
    return caminho;
}

QVariant ContabilComBanco::idIntegracao(const QString& tabela, const QString& colunaCod, int cod, int codEmpresa) const
{
    // Table and column are formatted into the SQL text, while code and company are bound as
    // parameters, so the lookup returns one company's row only.
    return home.valor(
        QStringLiteral("SELECT ID_INTEG_ONVIO FROM %1 WHERE %2 = :cod AND COD_EMP = :emp").arg(tabela, colunaCod),
        {{QStringLiteral("cod"), cod}, {QStringLiteral("emp"), codEmpresa}});
}

}  // namespace tarvo::teste
