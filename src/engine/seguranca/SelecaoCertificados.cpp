/*
 * Builds the rows of the certificate picker, first from the personal store and then, when a
 * PKCS#11 module is named, from the devices present. A store that cannot be read stops at once
 * with a message and no rows. A device that fails adds nothing and no message. An empty result
 * gets its own message.
 */
#include "engine/seguranca/SelecaoCertificados.h"

#include "engine/comum/ErroFiscal.h"
#include "engine/seguranca/DispositivoPkcs11.h"

namespace tarvo::seguranca {

namespace {

// Status is decided against the UTC expiry: a certificate that expires exactly at agora is still
// ATIVO. Only the date shown is converted to local time.
void Acrescenta(SelecaoCertificados& selecao, const ListaCertificados& certificados, const QString& repositorio,
                const QDateTime& agora)
{
    for (const TDadosCertificado& dados : certificados) {
        LinhaSelecaoCertificado linha;
        linha.Empresa =
            dados.NomeExibicao.isEmpty() ? QStringLiteral("Não identificado") : dados.NomeExibicao.toUpper();
        linha.NumeroSerie = dados.NumeroSerie;
        linha.Vencimento = dados.DataVenc.toLocalTime();
        linha.Status = agora > dados.DataVenc ? QStringLiteral("EXPIRADO") : QStringLiteral("ATIVO");
        linha.Repositorio = repositorio;
        selecao.linhas << linha;
    }
}

}  // namespace

SelecaoCertificados CarregarSelecaoCertificados(const RepositorioCertificados& repositorio, const QDateTime& agora,
                                                const QString& moduloPkcs11)
{
    SelecaoCertificados selecao;
    try {
        Acrescenta(selecao, repositorio.Listar(), kRepositorioPessoal, agora);
    } catch (const EFiscException&) {
        selecao.mensagem = QStringLiteral("Erro ao abrir o repositório de certificados do Windows.");
        // Returns before the device listing, so this message is not replaced by the empty-list
        // message below.
        return selecao;
    }
    if (!moduloPkcs11.isEmpty()) {
        try {
            Acrescenta(selecao, ListarCertificadosDispositivo(moduloPkcs11), kRepositorioDispositivo, agora);
        } catch (const EFiscException&) {
            // Most workstations have no token reader: the personal store is listed alone.
        }
    }
    if (selecao.linhas.isEmpty())
        selecao.mensagem =
            QStringLiteral("O repositório foi aberto, mas nenhum certificado foi localizado na aba Pessoal.");
    return selecao;
}

// QString::contains returns true for an empty filter, so an empty filter keeps every row.
bool AtendeFiltro(const LinhaSelecaoCertificado& linha, const QString& filtro)
{
    return linha.Empresa.contains(filtro, Qt::CaseInsensitive);
}

}  // namespace tarvo::seguranca
