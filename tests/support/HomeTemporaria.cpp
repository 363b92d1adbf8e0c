/*
 * Builds an application home through the real installation routine and gives tests short-lived
 * connections to its database. When a Firebird test server is given, a local configuration
 * pointing at it is written first, so the installation creates the database there. Every later
 * query reads that configuration back through parametros.
 */
#include "support/HomeTemporaria.h"

#include "db/Consulta.h"
#include "shell/ConfiguracaoLocal.h"
#include "shell/InstalacaoAplicacao.h"
#include "support/Ambiente.h"
#include "support/ServidorFirebirdTeste.h"

#include <QFileInfo>

namespace tarvo::teste {

HomeTemporaria::HomeTemporaria(const ServidorFirebirdTeste* servidor)
{
    if (servidor) {
        ConfiguracaoLocal local;
        local.servidor = servidor->host;
        // The temporary folder's own name makes the database file name unique on the shared
        // server.
        local.caminhoBanco =
            servidor->pastaBancos + QLatin1Char('/') + QFileInfo(m_pasta.path()).fileName() + QStringLiteral(".FDB");
        local.senhaBanco = servidor->senha;
        local.grava(m_pasta.path());
    }
    InstalacaoAplicacao(m_pasta.path(), pastaRefData())
        .executa(
            [] {
                return Administrador{QStringLiteral("admin"), QStringLiteral("s3nh4")};
            },
            [](const QString&) {});
}

db::ParametrosConexao HomeTemporaria::parametros() const
{
    db::ParametrosConexao p = ConfiguracaoLocal::le(m_pasta.path()).conexao();
    // A one-second lock wait makes a blocked statement fail quickly instead of hanging the test.
    p.esperaBloqueioSegundos = 1;
    return p;
}

QVariant HomeTemporaria::valor(const QString& sql, const QVariantMap& parametros) const
{
    // Each call opens and closes a connection of its own.
    db::Conexao conexao(this->parametros());
    conexao.conecta();
    return db::valorUnico(conexao, sql, parametros);
}

void HomeTemporaria::executa(const QString& sql, const QVariantMap& parametros) const
{
    db::Conexao conexao(this->parametros());
    conexao.conecta();
    conexao.executa(sql, parametros);
}

void HomeTemporaria::insere(const QString& tabela, const QVariantMap& colunas) const
{
    QStringList nomes;
    QStringList marcadores;
    // QVariantMap iterates in key order, keeping names and markers paired: {"ID":1,"NOME":"X"}
    // gives INSERT INTO T (ID,NOME) VALUES (:ID,:NOME).
    for (auto it = colunas.begin(); it != colunas.end(); ++it) {
        nomes << it.key();
        marcadores << QLatin1Char(':') + it.key();
    }
    executa(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(tabela, nomes.join(QLatin1Char(',')), marcadores.join(QLatin1Char(','))),
            colunas);
}

}  // namespace tarvo::teste
