/*
 * Runs the CT-e list actions that need only the stored authorized document: print, save as PDF,
 * save as XML, preview and e-mail. Print and save first go through `carregaAutorizado`, which
 * checks the row, loads the parameters and loads the authorized XML into the shared engine. The
 * engine's first document is then printed or saved. The e-mail gathers the XML and PDF files of
 * the selected CT-es into one archive for the e-mail window.
 */
#include "cte/EstadoCte.h"
#include "cte/motor/ComponentesCTe.h"
#include "cte/transmissao/AcoesCte.h"
#include "dfe/ArquivoAutorizado.h"
#include "engine/config/Armazenamento.h"
#include "cte/transmissao/LinhasBanco.h"
#include "cte/transmissao/PacoteZip.h"
#include "db/Consulta.h"
#include "cte/transmissao/RegistroCte.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo::cte {

bool AcoesCte::carregaAutorizado(const QVariantMap& linha)
{
    Interacao& interacao = m_r.interacao;
    // The status is read through the row's columns, so it reflects the record as it was read from
    // the database.
    const StatusCte status = StatusCte::de([&linha](const QString& coluna) { return linha.value(coluna); });
    // A voided number is refused before the parameters are loaded.
    if (status.inutilizado()) {
        interacao.ExibeMensagem(QStringLiteral("Númeraçao está inutilizada"), QStringLiteral("Emissão de CTe"),
                                QStringLiteral("INFO"));
        return false;
    }
    m_r.motor.carregaParametros();
    const QString titulo = QStringLiteral("Emissao de CTe");
    const QString transmitida = texto(linha, QStringLiteral("ENVIO_STATUS_TRANSMITIDA")).trimmed();
    // An empty or "N" transmission flag counts as not transmitted.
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
    // The authorized file is searched by the key's file name, with the current year as the
    // starting year. When it is missing, the last place searched is shown as detail.
    const dfe::ArquivoAutorizado autorizado = dfe::ArquivoAutorizado::localiza(
        contexto().vPastaCTeAutorizadas, NomeArquivoCTe(chave.trimmed()), QDate::currentDate().year());
    if (!autorizado.encontrado()) {
        interacao.ExibeMensagem(QStringLiteral("Arquivo não Encontrado"), titulo, QStringLiteral("INFO2"),
                                autorizado.ultimoProcurado);
        return false;
    }
    // The engine's list is cleared first, so item 0 is always the document just loaded.
    m_r.motor.fisc.Conhecimentos.Clear();
    m_r.motor.fisc.Conhecimentos.LoadFromFile(autorizado.caminho);
    // The cancellation mark stays on the shared DACTE until the next parameter apply clears it.
    if (status.cancelado())
        m_r.motor.dacte.Cancelada = true;
    return true;
}

void AcoesCte::Imprimir(int cod)
{
    if (!carregaAutorizado(leRegistroCte(m_r.dm.Conec(), cod)))
        return;
    // The print goes to the printer first and is then also produced as a PDF.
    m_r.motor.servicos.Imprimir();
    m_r.motor.servicos.ImprimirPDF();
}

void AcoesCte::SalvarPdf(int cod)
{
    if (!carregaAutorizado(leRegistroCte(m_r.dm.Conec(), cod)))
        return;
    // The suggested file name uses the loaded document's key.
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
    // The destructor puts the previous PDF folder and preview setting back, even when
    // `ImprimirPDF` throws.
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
    // The preview runs through the other functions object, without the checks of
    // `carregaAutorizado`.
    m_funcoes.Previsualizar(cod);
}

}  // namespace tarvo::cte

namespace tarvo::cte {

namespace {

// The client code column of the payer chosen by COM_TOMADOR.
QString colunaTomador(int comTomador)
{
    // COM_TOMADOR indexes this list: 0 gives COD_REMETENTE and 3 gives COD_DESTINATARIO. Any value
    // outside 0..4, e.g. 7, falls back to COD_TOMADOR.
    static const QStringList colunas{QStringLiteral("COD_REMETENTE"), QStringLiteral("COD_EXPEDIDOR"),
                                     QStringLiteral("COD_RECEBEDOR"), QStringLiteral("COD_DESTINATARIO"),
                                     QStringLiteral("COD_TOMADOR")};
    return colunas.value(comTomador, QStringLiteral("COD_TOMADOR"));
}

}  // namespace

// The transmission, key and protocol checks apply to the current row `cod`; the rows in
// `selecionados` are read without them.
void AcoesCte::Email(int cod, const QList<int>& selecionados)
{
    m_r.motor.carregaParametros();
    Interacao& interacao = m_r.interacao;
    const QString titulo = QStringLiteral("Emissao de CTe");
    const QVariantMap atual = leRegistroCte(m_r.dm.Conec(), cod);
    const QString transmitida = texto(atual, QStringLiteral("ENVIO_STATUS_TRANSMITIDA")).trimmed();
    if (transmitida.isEmpty() || transmitida == QLatin1String("N")) {
        interacao.ExibeMensagem(QStringLiteral("Cte não transmitido"), titulo, QStringLiteral("INFO"));
        return;
    }
    if (texto(atual, QStringLiteral("ENVIO_CHAVE")).trimmed().isEmpty()) {
        interacao.ExibeMensagem(QStringLiteral("Cte Sem Chave de Acesso"), titulo, QStringLiteral("INFO"));
        return;
    }
    if (texto(atual, QStringLiteral("PROTOCOLO")).trimmed().isEmpty()) {
        interacao.ExibeMensagem(QStringLiteral("Cte Sem Protocolo"), titulo, QStringLiteral("INFO"));
        return;
    }

    QString destinatario;
    QStringList arquivos;
    QString chave = texto(atual, QStringLiteral("ENVIO_CHAVE")).trimmed();
    // With no selection, only the current row is sent.
    const QList<int> codigos = selecionados.isEmpty() ? QList<int>{cod} : selecionados;
    for (int i = 0; i < codigos.size(); ++i) {
        const QVariantMap linha = leRegistroCte(m_r.dm.Conec(), codigos[i]);
        // `chave` is overwritten on each pass, so after the loop it holds the last CT-e's key,
        // which names the archive.
        chave = texto(linha, QStringLiteral("ENVIO_CHAVE")).trimmed();
        if (i == 0)
            destinatario =
                db::linhaUnica(m_r.dm.Conec(), QStringLiteral("SELECT EMAIL_CLI FROM CLIENTE WHERE COD_CLI = :c"),
                               {{QStringLiteral("c"),
                                 linha.value(colunaTomador(linha.value(QStringLiteral("COM_TOMADOR")).toInt()))}})
                    .value(QStringLiteral("EMAIL_CLI"))
                    .toString();
        const QDate envio = linha.value(QStringLiteral("ENVIO_DATA")).toDate();
        // The XML is looked for in the engine's CT-e folder for the company's CNPJ and the send
        // date.
        const QString xml =
            QDir(m_r.motor.fisc.Configuracoes.Arquivos.GetPathCTe(contexto().vCnpjEmp, {}, QDateTime(envio, QTime())))
                .filePath(chave + QStringLiteral("-cte.xml"));
        if (QFile::exists(xml))
            arquivos << xml;
        const QString nomePdf = chave + QStringLiteral("-cte.pdf");
        // The PDF in the model-57 month folder takes precedence over one directly in the DACTE's
        // PDF folder. A CT-e with neither contributes only its XML, or nothing at all.
        const QString pdf = QDir(cte::ComponentesCTe::de(m_r.dm).GetPathPDF(57, envio)).filePath(nomePdf);
        const QString pdfDacte = QDir(m_r.motor.dacte.PathPDF()).filePath(nomePdf);
        if (QFile::exists(pdf))
            arquivos << pdf;
        else if (QFile::exists(pdfDacte))
            arquivos << pdfDacte;
    }

    // The archive goes into the application folder. An error text from the compression is thrown
    // as `std::runtime_error`, before any window opens.
    const QString pacote = m_r.dm.arquivoAplicacao(chave + QStringLiteral(".zip"));
    if (!arquivos.isEmpty()) {
        const QString erro = compactaArquivos(pacote, arquivos);
        if (!erro.isEmpty())
            throw std::runtime_error(erro.toStdString());
    }
    // The archive is attached only when it exists.
    m_r.janelas.AbreEmail(destinatario, QFile::exists(pacote) ? QStringList{pacote} : QStringList());
    // The archive is removed after `AbreEmail` returns.
    QFile::remove(pacote);
}

}  // namespace tarvo::cte
