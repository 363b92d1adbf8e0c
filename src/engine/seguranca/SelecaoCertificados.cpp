#include "engine/seguranca/SelecaoCertificados.h"

#include "engine/comum/ErroFiscal.h"

namespace tarvo::seguranca {

SelecaoCertificados CarregarSelecaoCertificados(const RepositorioCertificados& repositorio, const QDateTime& agora)
{
    SelecaoCertificados selecao;
    ListaCertificados certificados;
    try {
        certificados = repositorio.Listar();
    } catch (const EFiscException&) {
        selecao.mensagem = QStringLiteral("Erro ao abrir o repositório de certificados do Windows.");
        return selecao;
    }
    for (const TDadosCertificado& dados : certificados) {
        LinhaSelecaoCertificado linha;
        linha.Empresa =
            dados.NomeExibicao.isEmpty() ? QStringLiteral("Não identificado") : dados.NomeExibicao.toUpper();
        linha.NumeroSerie = dados.NumeroSerie;
        linha.Vencimento = dados.DataVenc.toLocalTime();
        linha.Status = agora > dados.DataVenc ? QStringLiteral("EXPIRADO") : QStringLiteral("ATIVO");
        selecao.linhas << linha;
    }
    if (selecao.linhas.isEmpty())
        selecao.mensagem =
            QStringLiteral("O repositório foi aberto, mas nenhum certificado foi localizado na aba Pessoal.");
    return selecao;
}

bool AtendeFiltro(const LinhaSelecaoCertificado& linha, const QString& filtro)
{
    return linha.Empresa.contains(filtro, Qt::CaseInsensitive);
}

}  // namespace tarvo::seguranca
