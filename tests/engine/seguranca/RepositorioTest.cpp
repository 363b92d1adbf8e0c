/*
 * Tests the on-disk personal certificate store. Importing a PFX writes the certificate as two
 * files named by its thumbprint, and listing reads them back. The same folder, reached through
 * TDFeSSL, loads a certificate by serial number. The selection list built from the store marks
 * each entry active or expired against a given instant. Failed imports must leave the folder
 * empty, and an unusable store path yields fixed messages.
 */
#include "Pki.h"

#include "engine/seguranca/RepositorioCertificados.h"
#include "engine/seguranca/SelecaoCertificados.h"
#include "engine/seguranca/TDFeSSL.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::teste {
namespace {

using seguranca::RepositorioCertificados;

class Repositorio : public ::testing::Test {
protected:
    // The store is the "My" subfolder of a temporary base. TDFeSSL is given the base, not this
    // subfolder (see setPastaCertificados below).
    QString Pasta() const { return QDir(base_.path()).filePath(QStringLiteral("My")); }
    // Sorted by name, so for one import the list is the .pem and then the .pfx.
    QStringList Arquivos() const { return QDir(Pasta()).entryList(QDir::Files, QDir::Name); }
    TDadosCertificado Importa(const QString& nome)
    {
        // Every test PFX shares the password senhaPfx().
        return repositorio_.ImportarArquivo(ArquivoPki(nome + QStringLiteral(".pfx")), senhaPfx());
    }

    QTemporaryDir base_;
    // Built after base_ because it is declared after it, so Pasta() reads a temporary directory
    // that already exists.
    RepositorioCertificados repositorio_{Pasta()};
};

TEST_F(Repositorio, ImportadoFicaListadoSemSenhaECarregaPelaSerie)
{
    const TDadosCertificado importado = Importa(QStringLiteral("empresa"));
    // One import writes exactly two files, both named by the thumbprint.
    EXPECT_EQ(Arquivos(), QStringList({importado.ThumbPrint + QStringLiteral(".pem"),
                                       importado.ThumbPrint + QStringLiteral(".pfx")}));
    // first() is the .pem by the name order above. It holds only the public certificate, with no
    // key.
    const QString publico = QString::fromLatin1(LerArquivoTeste(QDir(Pasta()).filePath(Arquivos().first())));
    EXPECT_TRUE(publico.startsWith(QStringLiteral("-----BEGIN CERTIFICATE-----")));
    EXPECT_FALSE(publico.contains(QStringLiteral("PRIVATE KEY")));
    // Any read, write or execute bit for group or others on the .pfx counts as a failure.
    const QFileDevice::Permissions alheios = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(QDir(Pasta()).filePath(Arquivos().last())) & alheios);

    // A second store object on the same folder, so the listing is proved to come from the files
    // and not from the importing object's memory.
    const ListaCertificados lista = RepositorioCertificados(Pasta()).Listar();
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista.first().NumeroSerie, importado.NumeroSerie);
    EXPECT_EQ(lista.first().CNPJ, QStringLiteral("11222333000181"));

    TDFeSSL ssl;
    // The base path is given here and the serial picks the certificate inside its "My" folder.
    ssl.setPastaCertificados(base_.path());
    ssl.setNumeroSerie(importado.NumeroSerie);
    ssl.setSenha(senhaPfx());
    EXPECT_EQ(ssl.GetCertCNPJ(), QStringLiteral("11222333000181"));
    // Reading the store through the component sees the same single certificate.
    EXPECT_EQ(ssl.LerCertificadosStore().size(), 1);

    // The serial is compared exactly as given.
    ssl.setNumeroSerie(QStringLiteral(" ") + importado.NumeroSerie);
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }),
              QStringLiteral("Certificado Série: \" ") + importado.NumeroSerie + QStringLiteral("\", não encontrado!"));
    ssl.setNumeroSerie(importado.NumeroSerie);
    // Only the current-user location is backed by this folder, so the machine location cannot be
    // opened.
    ssl.setStoreLocation(TSSLStoreLocation::slLocalMachine);
    EXPECT_EQ(MensagemDe([&] { ssl.CarregarCertificado(); }),
              QStringLiteral("TDFeWinCrypt. Erro ao abrir StoreName: My Location: 1"));
}

TEST_F(Repositorio, ImportacaoRecusadaNaoGravaNada)
{
    // Wrong password, PEM data in place of PKCS#12, and a missing file each fail with their own
    // message.
    EXPECT_EQ(MensagemDe([&] { repositorio_.ImportarArquivo(ArquivoPki(QStringLiteral("empresa.pfx")), "0000"); }),
              QStringLiteral("PFXDataToCertContextWinApi: Senha informada está errada"));
    EXPECT_EQ(MensagemDe([&] { repositorio_.ImportarArquivo(ArquivoPki(QStringLiteral("empresa.pem")), senhaPfx()); }),
              QStringLiteral("PFXDataToCertContextWinApi: DadosPFX informado não são válidos"));
    const QString ausente = QDir(base_.path()).filePath(QStringLiteral("nao_existe.pfx"));
    EXPECT_EQ(MensagemDe([&] { repositorio_.ImportarArquivo(ausente, senhaPfx()); }),
              QStringLiteral("Arquivo: ") + ausente + QStringLiteral(" não encontrado"));
    // None of the three failures leaves a partial file behind, and the store still lists nothing.
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_TRUE(repositorio_.Listar().isEmpty());
}

TEST_F(Repositorio, ListaDeSelecao)
{
    const TDadosCertificado empresa = Importa(QStringLiteral("empresa"));
    // "expirada" belongs to the same company as "empresa" but is past its expiry, so the list
    // holds two entries with the same company text.
    Importa(QStringLiteral("expirada"));
    Importa(QStringLiteral("alfanumerica"));
    const seguranca::SelecaoCertificados selecao =
        seguranca::CarregarSelecaoCertificados(repositorio_, QDateTime::currentDateTimeUtc());
    EXPECT_TRUE(selecao.mensagem.isEmpty());
    ASSERT_EQ(selecao.linhas.size(), 3);
    QStringList ativos, expirados, comAlfa;
    for (const seguranca::LinhaSelecaoCertificado& linha : selecao.linhas) {
        (linha.Status == QStringLiteral("ATIVO") ? ativos : expirados) << linha.Empresa;
        // A filter of "alfa" matches only the certificate of TRANSPORTES ALFA LTDA, and an empty
        // filter matches every line.
        if (seguranca::AtendeFiltro(linha, QStringLiteral("alfa")))
            comAlfa << linha.NumeroSerie;
        EXPECT_TRUE(seguranca::AtendeFiltro(linha, QString()));
        // Expiry dates are shown in local time, even though the reference instant is UTC.
        EXPECT_EQ(linha.Vencimento.timeSpec(), Qt::LocalTime);
    }
    ativos.sort();
    EXPECT_EQ(ativos, QStringList({QStringLiteral("EMPRESA TESTE LTDA:11222333000181"),
                                   QStringLiteral("TRANSPORTES ALFA LTDA:12ABC34501DE35")}));
    EXPECT_EQ(expirados, QStringList({QStringLiteral("EMPRESA TESTE LTDA:11222333000181")}));
    EXPECT_EQ(comAlfa.size(), 1);

    // Active until the minute it expires, expired right after.
    for (const auto& [agora, status] :
         {std::pair{empresa.DataVenc.addSecs(-60), "ATIVO"}, std::pair{empresa.DataVenc.addSecs(60), "EXPIRADO"}}) {
        // For example, a certificate expiring at 12:00:00 is ATIVO when judged at 11:59:00 and
        // EXPIRADO at 12:01:00.
        const seguranca::SelecaoCertificados lista = seguranca::CarregarSelecaoCertificados(repositorio_, agora);
        for (const seguranca::LinhaSelecaoCertificado& linha : lista.linhas)
            if (linha.NumeroSerie == empresa.NumeroSerie) {
                EXPECT_EQ(linha.Status, QLatin1String(status));
            }
    }
}

TEST_F(Repositorio, MensagensDaListaDeSelecao)
{
    // The store folder has not been created yet, which counts as an open store with no
    // certificates.
    EXPECT_EQ(seguranca::CarregarSelecaoCertificados(repositorio_, QDateTime::currentDateTimeUtc()).mensagem,
              QStringLiteral("O repositório foi aberto, mas nenhum certificado foi localizado na aba Pessoal."));
    // A plain file now occupies the store's path, so the folder can neither be opened nor created.
    QFile arquivo(Pasta());
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    EXPECT_EQ(seguranca::CarregarSelecaoCertificados(repositorio_, QDateTime::currentDateTimeUtc()).mensagem,
              QStringLiteral("Erro ao abrir o repositório de certificados do Windows."));
    // Importing into that path must fail too, with whatever message.
    EXPECT_FALSE(MensagemDe([&] { Importa(QStringLiteral("empresa")); }).isEmpty());
}

}  // namespace
}  // namespace tarvo::teste
