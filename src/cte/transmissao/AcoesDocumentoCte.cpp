#include "cte/EstadoCte.h"
#include "cte/transmissao/AcoesCte.h"
#include "cte/transmissao/ArquivoAutorizadoCte.h"
#include "cte/transmissao/LinhasBanco.h"
#include "cte/transmissao/RegistroCte.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDate>
#include <QFileInfo>

namespace tarvo::cte {

bool AcoesCte::carregaAutorizado(const QVariantMap& linha)
{
    Interacao& interacao = m_r.interacao;
    const StatusCte status = StatusCte::de([&linha](const QString& coluna) { return linha.value(coluna); });
    if (status.inutilizado()) {
        interacao.ExibeMensagem(QStringLiteral("Númeraçao está inutilizada"), QStringLiteral("Emissão de CTe"),
                                QStringLiteral("INFO"));
        return false;
    }
    m_r.motor.carregaParametros();
    const QString titulo = QStringLiteral("Emissao de CTe");
    const QString transmitida = texto(linha, QStringLiteral("ENVIO_STATUS_TRANSMITIDA")).trimmed();
    if (transmitida.isEmpty() || transmitida == QLatin1String("N")) {
        interacao.ExibeMensagem(QStringLiteral("Cte não transmitido"), titulo, QStringLiteral("INFO"));
        return false;
    }
    const QString chave = texto(linha, QStringLiteral("ENVIO_CHAVE")).trimmed();
    if (chave.isEmpty()) {
        interacao.ExibeMensagem(QStringLiteral("Cte Sem Chave de Acesso"), titulo, QStringLiteral("INFO"));
        return false;
    }
    if (texto(linha, QStringLiteral("PROTOCOLO")).trimmed().isEmpty()) {
        interacao.ExibeMensagem(QStringLiteral("Cte Sem Protocolo"), titulo, QStringLiteral("INFO"));
        return false;
    }
    const ArquivoAutorizadoCte autorizado =
        ArquivoAutorizadoCte::localiza(contexto().vPastaCTeAutorizadas, chave, QDate::currentDate().year());
    if (!autorizado.encontrado()) {
        interacao.ExibeMensagem(QStringLiteral("Arquivo não Encontrado"), titulo, QStringLiteral("INFO2"),
                                autorizado.ultimoProcurado);
        return false;
    }
    m_r.motor.fisc.Conhecimentos.Clear();
    m_r.motor.fisc.Conhecimentos.LoadFromFile(autorizado.caminho);
    if (status.cancelado())
        m_r.motor.dacte.Cancelada = true;
    return true;
}

void AcoesCte::Imprimir(int cod)
{
    if (!carregaAutorizado(leRegistroCte(m_r.dm.Conec(), cod)))
        return;
    m_r.motor.servicos.Imprimir();
    m_r.motor.servicos.ImprimirPDF();
}

void AcoesCte::SalvarPdf(int cod)
{
    if (!carregaAutorizado(leRegistroCte(m_r.dm.Conec(), cod)))
        return;
    const QString chave = m_r.motor.fisc.Conhecimentos.Items(0).NumID();
    const QString escolhido = m_r.interacao.EscolheArquivo(QStringLiteral("Salvar PDF"), QStringLiteral("PDF (*.pdf)"),
                                                           true, chave + QStringLiteral("-cte.pdf"));
    if (escolhido.isEmpty())
        return;
    impressao::TFiscCTeDACTEClass& dacte = m_r.motor.dacte;
    const QString pastaAnterior = dacte.PathPDF();
    const bool previewAnterior = dacte.MostraPreview;
    // Only the folder of the chosen name is used: the PDF takes the key's name.
    dacte.setPathPDF(QFileInfo(escolhido).absolutePath());
    dacte.MostraPreview = false;
    struct Restaura {
        impressao::TFiscCTeDACTEClass& dacte;
        QString pasta;
        bool preview;
        ~Restaura()
        {
            dacte.setPathPDF(pasta);
            dacte.MostraPreview = preview;
        }
    } restaura{dacte, pastaAnterior, previewAnterior};
    m_r.motor.servicos.ImprimirPDF();
}

void AcoesCte::SalvarXml(int cod)
{
    if (!carregaAutorizado(leRegistroCte(m_r.dm.Conec(), cod)))
        return;
    Conhecimento& documento = m_r.motor.fisc.Conhecimentos.Items(0);
    const QString escolhido = m_r.interacao.EscolheArquivo(QStringLiteral("Salvar XML"), QStringLiteral("XML (*.xml)"),
                                                           true, documento.NumID() + QStringLiteral("-cte.xml"));
    if (!escolhido.isEmpty())
        m_r.motor.fisc.Gravar(escolhido, documento.XMLOriginal());
}

void AcoesCte::Visualizar(int cod)
{
    m_funcoes.Previsualizar(cod);
}

}  // namespace tarvo::cte
