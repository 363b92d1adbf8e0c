/*
 * Sends and prints a CT-e's correction letter using the engine components of the data module.
 * `Enviar` reads the CT-e's key and dates, checks the current row and stores it, then loads the
 * CT-e XML into the engine. It then builds one event from every stored row, sends it, saves the
 * returned XML, marks the row sent, tells the accounting and prints. `Imprimir` instead reloads
 * the saved event from the folder of the row's sending date. Engine lists are cleared before each
 * fill, so each call starts from this CT-e alone.
 */
#include "cte/cartacorrecao/CartaCorrecaoCte.h"

#include "cte/cartacorrecao/ContabilidadeCartaCorrecao.h"
#include "cte/motor/ArquivoEventoCte.h"
#include "cte/motor/ComponentesCTe.h"
#include "db/Consulta.h"
#include "db/Transacao.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/config/Armazenamento.h"
#include "engine/cte/FiscCTe.h"
#include "engine/impressao/TFiscCTeDACTEClass.h"
#include "engine/webservices/ServicosCTe.h"
#include "shell/Contexto.h"
#include "shell/DM.h"
#include "shell/Interacao.h"

#include <QDir>
#include <QFile>

namespace tarvo::cte {

namespace {

QString texto(const db::DataSet& dados, const QString& campo)
{
    // Trimmed, so a value of only blanks counts as empty in the checks of `Enviar`.
    return dados.valor(campo).toString().trimmed();
}

}  // namespace

CartaCorrecaoCte::CartaCorrecaoCte(TDM& dm, Interacao& interacao, ContabilidadeCartaCorrecao& contabilidade, int codCte,
                                   int codEmp, int digitosSeq)
    : m_dm(dm),
      m_interacao(interacao),
      m_contabilidade(contabilidade),
      m_linhas(dm.Conec(), codCte, codEmp),
      m_digitosSeq(digitosSeq)
{
}

bool CartaCorrecaoCte::informa(const QString& mensagem, const QString& titulo, const QString& tipo,
                               const QString& detalhe)
{
    // Always false, so a check can stop its caller with `return informa(...)`.
    m_interacao.ExibeMensagem(mensagem, titulo, tipo, detalhe);
    return false;
}

CartaCorrecaoCte::DadosCte CartaCorrecaoCte::leCte() const
{
    const QVariantMap linha = db::linhaUnica(
        m_dm.Conec(),
        QStringLiteral("SELECT ENVIO_CHAVE, DH_EMI, SERIE, NUMERO FROM CTE WHERE COD = :COD AND COD_EMP = :COD_EMP"),
        {{QStringLiteral("COD"), m_linhas.codCte()}, {QStringLiteral("COD_EMP"), m_linhas.codEmp()}});
    // A missing key reads as an empty string, which `Enviar` treats as a CT-e not yet sent.
    return {linha.value(QStringLiteral("ENVIO_CHAVE")).toString().trimmed(),
            linha.value(QStringLiteral("DH_EMI")).toDateTime(), linha.value(QStringLiteral("SERIE")).toInt(),
            linha.value(QStringLiteral("NUMERO")).toInt()};
}

// The CT-e XML lies in the engine's CT-e folder of its issue date.
bool CartaCorrecaoCte::carregaCte(const DadosCte& cte)
{
    TFiscCTe& fisc = cte::ComponentesCTe::de(m_dm).fisc();
    const QString caminho = QDir(fisc.Configuracoes.Arquivos.GetPathCTe(contexto().vCnpjEmp, {}, cte.dhEmi))
                                .filePath(NomeArquivoCTe(cte.chave));
    if (!QFile::exists(caminho))
        return informa(QStringLiteral("Arquivo não Encontrado"), QStringLiteral("Emissao de CTe"),
                       QStringLiteral("INFO2"), caminho);
    // Cleared first, so the engine holds only this CT-e when the event is built and printed.
    fisc.Conhecimentos.Clear();
    fisc.Conhecimentos.LoadFromFile(caminho);
    return true;
}

// One event carrying every correction of the CT-e so far, oldest first: a later letter replaces
// the earlier ones at the tax authority.
void CartaCorrecaoCte::montaEvento(const DadosCte& cte, int seq)
{
    eventos::TEventoCTe& evento = cte::ComponentesCTe::de(m_dm).servicos().EventoCTe;
    evento.Clear();
    eventos::TInfEvento& inf = evento.Add().InfEvento;
    inf.chCTe = cte.chave;
    inf.CNPJ = contexto().vCnpjEmp;
    inf.dhEvento = eventos::AgoraNoFuso(cte::ComponentesCTe::de(m_dm).fisc().Configuracoes.WebServices.TimeZoneConf,
                                        contexto().vUFEmpresa);
    inf.tpEvento = eventos::TFiscTipoEvento::teCCe;
    inf.nSeqEvento = seq;

    db::Transacao transacao(m_dm.Conec());
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(
        QStringLiteral("SELECT GRUPO, CAMPO, VALOR, NUMERO FROM CTE_CCE "
                       "WHERE COD = :COD AND COD_EMP = :COD_EMP ORDER BY SEQ"));
    consulta.defineParametros(
        {{QStringLiteral("COD"), m_linhas.codCte()}, {QStringLiteral("COD_EMP"), m_linhas.codEmp()}});
    consulta.executa();
    // Each row becomes one correction. A null NUMERO becomes item 0 and " 3 " becomes 3, while
    // text such as "3a" aborts the whole event.
    while (consulta.proximo()) {
        const QVariant numero = consulta.valor(QStringLiteral("NUMERO"));
        bool numerico = true;
        const int item = numero.isNull() ? 0 : numero.toString().trimmed().toInt(&numerico);
        if (!numerico)
            throw EFiscException(QStringLiteral("Núm. Item. inválido: ") + numero.toString());
        inf.detEvento.infCorrecao.append({consulta.valor(QStringLiteral("GRUPO")).toString(),
                                          consulta.valor(QStringLiteral("CAMPO")).toString(),
                                          consulta.valor(QStringLiteral("VALOR")).toString(), item});
    }
    transacao.commit();
}

// Saved where the print of the editor in use looks for it: the event folder of the sending date.
QString CartaCorrecaoCte::salvaEvento(const DadosCte& cte, int seq, const QDateTime& envio)
{
    webservices::TFiscCTeServicos& servicos = cte::ComponentesCTe::de(m_dm).servicos();
    // Only the first event item is read, matching the single event built by `montaEvento`.
    eventos::TRetInfEvento& retorno = servicos.EventoCTe.Items(0).RetInfEvento;
    // Without returned XML the event was not registered. The item's own reason is preferred, and
    // the service's general reason is used when the item gives none.
    if (retorno.XML.isEmpty())
        throw EFiscException(retorno.xMotivo.isEmpty() ? servicos.WebServices.EnvEvento.xMotivo : retorno.xMotivo);
    retorno.NomeArquivo =
        GravaEventoCte(cte::ComponentesCTe::de(m_dm).fisc(), contexto().vCnpjEmp,
                       {eventos::TFiscTipoEvento::teCCe, cte.chave, seq, envio, retorno.XML}, m_digitosSeq);
    return retorno.NomeArquivo;
}

void CartaCorrecaoCte::marcaEnviada(int seq, const QDateTime& envio)
{
    db::Transacao transacao(m_dm.Conec());
    transacao.inicia();
    db::Consulta consulta(transacao);
    consulta.prepara(
        QStringLiteral("UPDATE CTE_CCE SET STATUS = 1, DH_ENV = :DH_ENV "
                       "WHERE COD = :COD AND COD_EMP = :COD_EMP AND SEQ = :SEQ"));
    consulta.defineParametros({{QStringLiteral("DH_ENV"), envio},
                               {QStringLiteral("COD"), m_linhas.codCte()},
                               {QStringLiteral("COD_EMP"), m_linhas.codEmp()},
                               {QStringLiteral("SEQ"), seq}});
    consulta.executa();
    transacao.commit();
    // Reloads the rows, so `enviada()` sees STATUS 1 and a later edit or resend of this row is
    // refused.
    m_linhas.atualiza();
}

void CartaCorrecaoCte::imprimeEvento()
{
    impressao::TFiscCTeDACTEClass& dacte = cte::ComponentesCTe::de(m_dm).dacte();
    // Prints the event and also writes it as PDF.
    dacte.ImprimirEVENTO(cte::ComponentesCTe::de(m_dm).servicos().EventoCTe);
    dacte.ImprimirEVENTOPDF(cte::ComponentesCTe::de(m_dm).servicos().EventoCTe);
}

bool CartaCorrecaoCte::Enviar()
{
    const DadosCte cte = leCte();
    if (cte.chave.isEmpty())
        return informa(QStringLiteral("CTe não enviado"), QStringLiteral("Enviar CTe primeiro"));
    if (!m_linhas.aberto() || texto(m_linhas, QStringLiteral("SEQ")).isEmpty() ||
        texto(m_linhas, QStringLiteral("CAMPO")).isEmpty())
        return informa(QStringLiteral("Preencher os campos da carta de correção"),
                       QStringLiteral("Preencher correção"));
    if (m_linhas.enviada())
        return informa(QStringLiteral("Carta já foi enviada"), QStringLiteral("Carta de correção enviada"));
    // Stored before the event is built, because `montaEvento` reads the rows from the database and
    // an unsaved row would be left out.
    m_linhas.grava();
    const int seq = m_linhas.valor(QStringLiteral("SEQ")).toInt();
    const QString correcao = m_linhas.valor(QStringLiteral("VALOR")).toString();
    // Loading happens only after the row is stored, so a missing CT-e file still leaves the row
    // saved but unsent.
    if (!carregaCte(cte))
        return false;
    montaEvento(cte, seq);
    webservices::TFiscCTeServicos& servicos = cte::ComponentesCTe::de(m_dm).servicos();
    if (!servicos.EnviarEvento(1))
        throw EFiscException(servicos.WebServices.EnvEvento.xMotivo);

    // A single timestamp is used for the saved file's folder, the row's DH_ENV and the accounting,
    // so `Imprimir` later finds the file in the folder of DH_ENV.
    const QDateTime envio = QDateTime::currentDateTime();
    m_arquivoEvento = salvaEvento(cte, seq, envio);
    marcaEnviada(seq, envio);
    m_contabilidade.EnviaCartaCorrecao(true, cte.serie, cte.chave, contexto().vCnpjEmpresa, cte.numero,
                                       envio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), QString::number(seq),
                                       correcao, m_arquivoEvento);
    imprimeEvento();
    return true;
}

bool CartaCorrecaoCte::Imprimir()
{
    if (!m_linhas.aberto() || !m_linhas.enviada())
        return informa(QStringLiteral("Carta ainda não enviada"), QStringLiteral("Sem carta de correção"));
    const DadosCte cte = leCte();
    if (!carregaCte(cte))
        return false;
    const int seq = m_linhas.valor(QStringLiteral("SEQ")).toInt();
    const auto tipo = eventos::TFiscTipoEvento::teCCe;
    // Uses the sending date stored by `marcaEnviada`, matching the folder the event was saved in.
    const QString pasta = PastaEventoCte(cte::ComponentesCTe::de(m_dm).fisc().Configuracoes.Arquivos, tipo,
                                         contexto().vCnpjEmp, m_linhas.valor(QStringLiteral("DH_ENV")).toDateTime());
    const QString arquivo = LocalizaEventoCte(pasta, tipo, cte.chave, seq, m_digitosSeq);
    // The detail shows the path under this editor's own width, even though both widths were tried.
    if (arquivo.isEmpty())
        return informa(QStringLiteral("XML do CCe não encontrado"), QStringLiteral("Arquivo não encontrado"),
                       QStringLiteral("ERRO"), QDir(pasta).filePath(NomeEventoCte(tipo, cte.chave, seq, m_digitosSeq)));
    eventos::TEventoCTe& evento = cte::ComponentesCTe::de(m_dm).servicos().EventoCTe;
    evento.Clear();
    evento.LerXML(arquivo);
    imprimeEvento();
    return true;
}

}  // namespace tarvo::cte
