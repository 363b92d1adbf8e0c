/*
 * Checks the DAMDFE and event PDFs written by the printing engine. Manifests are filled through
 * CenarioDAMDFe.Adiciona and stamped by Autoriza. They are printed through the fiscal component,
 * the DAMDFE component or the MDF-e services, and the resulting files are read back. Local helpers
 * catch the engine's error messages, report words whose boxes overlap, and locate each printed key
 * and unloading-municipality heading. With these the tests check that every document key sits
 * under its municipality. Other tests cover storage paths, printing to a stream, the preview
 * window and event sheets.
 */
#include "CenarioDAMDFe.h"
#include "FerramentasPdf.h"
#include "ManifestosExemplo.h"
#include "VisualizadorGravado.h"
#include "engine/comum/DocumentoFiscal.h"
#include "engine/comum/ErroFiscal.h"
#include "engine/impressao/Formatacao.h"
#include "engine/mdfe/ServicosMDFe.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

using namespace tarvo;
using namespace tarvo::mdfe;
using namespace tarvo::eventos;
using namespace tarvo::teste;

namespace {

// Runs the action and returns the message of an EFiscException it throws, or an empty string if
// nothing is thrown. Other exception types are not caught here.
QString erroDe(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const EFiscException& e) {
        return e.mensagem();
    }
    return {};
}

// Words of a page whose boxes overlap another's (beyond rounding).
QStringList sobrepostas(const QList<Palavra>& palavras)
{
    // Compares every pair of words once. An overlap counts only when it is wider and taller than
    // 0.3 pt, so boxes that merely touch or meet by rounding are ignored.
    QStringList saida;
    for (int i = 0; i < palavras.size(); ++i)
        for (int j = i + 1; j < palavras.size(); ++j) {
            const QRectF comum = palavras[i].caixa.intersected(palavras[j].caixa);
            if (comum.width() > 0.3 && comum.height() > 0.3)
                saida << palavras[i].texto + QStringLiteral(" x ") + palavras[j].texto;
        }
    return saida;
}

// Where each key printed in groups of four starts on the page.
QHash<QString, QRectF> chavesNaPagina(const QList<Palavra>& palavras)
{
    QHash<QString, QRectF> chaves;
    // Slides a window of eleven consecutive words and joins them. A result of 44 characters that
    // passes the key check is a key printed in groups of four, recorded at its first group's box.
    // A key found twice on a page keeps its last position.
    for (int i = 0; i + 11 <= palavras.size(); ++i) {
        QString chave;
        for (int k = 0; k < 11; ++k)
            chave += palavras[i + k].texto;
        if (chave.size() == 44 && documento::ChaveAcessoValida(chave))
            chaves.insert(chave, palavras[i].caixa);
    }
    return chaves;
}

// The municipality headings of the page: name and box.
QList<std::pair<QString, QRectF>> municipiosNaPagina(const QList<Palavra>& palavras)
{
    QList<std::pair<QString, QRectF>> saida;
    // Takes the word right after "Descarregamento:", which is only the first word of the name;
    // this is why "RIO DE JANEIRO" is expected as "RIO".
    for (int i = 0; i + 1 < palavras.size(); ++i)
        if (palavras[i].texto == QStringLiteral("Descarregamento:"))
            saida << std::pair(palavras[i + 1].texto, palavras[i].caixa);
    return saida;
}

// The heading nearest above the box in the same column set of the page.
QString municipioAcima(const QList<std::pair<QString, QRectF>>& municipios, const QRectF& caixa)
{
    QString nome;
    // Only headings starting above the box count, and the smallest vertical gap wins. Horizontal
    // position is not compared, and an empty name is returned when no heading lies above.
    double melhor = 1e9;
    for (const auto& [m, c] : municipios)
        if (c.top() < caixa.top() && caixa.top() - c.top() < melhor) {
            melhor = caixa.top() - c.top();
            nome = m;
        }
    return nome;
}

}  // namespace

// Every block of an authorized manifest: bars and QR code as the manifest holds them, protocol,
// vehicles with RENAVAM and RNTRC, drivers, vouchers, CIOT, insurance, totals with the unit,
// the documents under their municipality, observations with the line-break marker.
TEST(DAMDFe, ManifestoAutorizadoComTodosOsBlocos)
{
    CenarioDAMDFe cenario;
    TManifesto& m = cenario.Adiciona(PreencheManifestoCompleto);
    Autoriza(m.MDFe);
    // Printing goes through the fiscal component, while the file name is read from the linked
    // DAMDFE component.
    cenario.fisc.ImprimirDAMDFePDF();
    const QString chave = m.NumID();
    const QString pdf = cenario.damdfe.ArquivoPDF;
    EXPECT_EQ(pdf, cenario.Pdf(chave + QStringLiteral("-mdfe.pdf")));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(PaginasPdf(pdf), 1);
    EXPECT_NEAR(TamanhoPaginaPdf(pdf).width(), 210 * 72 / 25.4, 1);
    const QStringList codigos = CodigosPdf(pdf);
    EXPECT_TRUE(codigos.contains(chave)) << codigos.join(u'|').toStdString();
    EXPECT_TRUE(codigos.contains(m.MDFe.infMDFeSupl.qrCodMDFe)) << codigos.join(u'|').toStdString();
    // The QR text must carry the environment parameter, and the homologation notice is expected in
    // the text below.
    EXPECT_TRUE(m.MDFe.infMDFeSupl.qrCodMDFe.contains(QStringLiteral("&tpAmb=2")));

    // Bars 15 mm high, between "CONTROLE DO FISCO" and "CHAVE DE ACESSO".
    const QList<Palavra> palavras = PalavrasPdf(pdf);
    // First occurrences of the two captions that enclose the key's bars.
    QRectF controle, rotuloChave;
    for (const Palavra& p : palavras) {
        if (controle.isNull() && p.texto == QStringLiteral("CONTROLE"))
            controle = p.caixa;
        if (rotuloChave.isNull() && p.texto == QStringLiteral("CHAVE"))
            rotuloChave = p.caixa;
    }
    ASSERT_FALSE(controle.isNull());
    ASSERT_FALSE(rotuloChave.isNull());
    // The measuring area runs from just below "CONTROLE" to just above "CHAVE", padded 0.5 pt so
    // neither caption is included. It is widened 100 pt on each side because the bars are much
    // wider than the caption word.
    EXPECT_NEAR(AlturaBarrasMm(pdf, 1,
                               QRectF(QPointF(controle.left() - 100, controle.bottom() + 0.5),
                                      QPointF(controle.right() + 100, rotuloChave.top() - 0.5))),
                15, 0.3);
    EXPECT_TRUE(sobrepostas(palavras).isEmpty()) << sobrepostas(palavras).join(u'\n').toStdString();

    const QString texto = Simplifica(TextoPdf(pdf));
    // The absent strings check that the weight is given in tons, and that the line-break marker of
    // the observation is not printed literally.
    EsperaTextos(texto,
                 {QStringLiteral("DAMDFE"),
                  QStringLiteral("EMPRESA TESTE LTDA"),
                  QStringLiteral("MODAL RODOVIÁRIO DE CARGA"),
                  QStringLiteral("FL 1/1"),
                  QStringLiteral("01/12/2026 10:00:00"),
                  QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"),
                  QStringLiteral("935260000012345 01/12/2026 10:05:06"),
                  impressao::FormataChaveAcesso(chave),
                  QStringLiteral("ABC1D23 00123456789 12345678"),
                  QStringLiteral("REB1A11 00987654321 87654321"),
                  QStringLiteral("REB2B22 00555666777 12345678"),
                  QStringLiteral("123.456.789-09 MOTORISTA TESTE"),
                  QStringLiteral("987.654.321-00 SEGUNDO CONDUTOR DA SILVA"),
                  QStringLiteral("VALE PEDÁGIO"),
                  QStringLiteral("11.222.333/0001-81 04.252.011/0001-10 VP0000777 123,45"),
                  QStringLiteral("11.444.777/0001-61 04.252.011/0001-10 VP0000888"),
                  QStringLiteral("123456789012 11.222.333/0001-81"),
                  QStringLiteral("SEGURADORA TESTE"),
                  QStringLiteral("123456"),
                  QStringLiteral("AVB0000000000000000000000000002"),
                  QStringLiteral("QTDE CT-e"),
                  QStringLiteral("QTDE NF-e"),
                  QStringLiteral("QTDE MDF-e"),
                  QStringLiteral("PESO TOTAL (Ton)"),
                  QStringLiteral("12,5000"),
                  QStringLiteral("Município de Descarregamento: CAMPINAS"),
                  QStringLiteral("Município de Descarregamento: RIO DE JANEIRO"),
                  QStringLiteral("CARGA LONGA AMARRAR COM CINTAS"),
                  QStringLiteral("REGIME ESPECIAL 42"),
                  QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL")},
                 {QStringLiteral("PESO TOTAL (Kg)"), QStringLiteral("NÃO ENVIADO"), QStringLiteral("CONTINGÊNCIA"),
                  QStringLiteral("CARGA LONGA|")});

    // Each key under its municipality.
    const auto chaves = chavesNaPagina(palavras);
    const auto municipios = municipiosNaPagina(palavras);
    const TinfDoc& doc = m.MDFe.infDoc;
    // The CT-e keys belong to the first unloading municipality; the NF-e and manifest keys belong
    // to the second, whose heading's first word is "RIO".
    for (const auto& [lista, municipio] : {std::pair(doc.infMunDescarga[0].infCTe, QStringLiteral("CAMPINAS")),
                                           std::pair(doc.infMunDescarga[1].infNFe, QStringLiteral("RIO")),
                                           std::pair(doc.infMunDescarga[1].infMDFeTransp, QStringLiteral("RIO"))})
        for (const TDocTransportado& d : lista) {
            // ASSERT ends the test when a key is missing, since looking up its heading would be
            // meaningless.
            ASSERT_TRUE(chaves.contains(d.chave)) << d.chave.toStdString();
            EXPECT_EQ(municipioAcima(municipios, chaves.value(d.chave)), municipio);
        }
}

// The marks of each situation of the manifest, and the protocol area's notices.
TEST(DAMDFe, MarcasPorSituacao)
{
    const QString homologacao = QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO – SEM VALOR FISCAL");
    const QString naoEnviado = QStringLiteral("MDF-E NÃO ENVIADO PARA SEFAZ");
    const QString cancelado = QStringLiteral("MDF-e CANCELADO");
    const QString encerrado = QStringLiteral("MDF-e ENCERRADO");
    const QString contingencia = QStringLiteral(
        "EMISSÃO EM CONTINGÊNCIA. Obrigatória a autorização em 168 horas após esta Emissão "
        "(01/12/2026 10:00)");
    const auto producao = [](TMDFe& m) { m.ide.tpAmb = TFiscTipoAmbiente::taProducao; };
    // Each situation lists the flags for Autoriza, Cancelada and Encerrado, plus the texts that
    // must and must not appear.
    struct Caso {
        const char* nome;
        std::function<void(TMDFe&)> ajusta;
        bool autorizado, cancelada, encerrado;
        QStringList presentes, ausentes;
    };
    const Caso casos[] = {
        {"produção autorizado",
         producao,
         true,
         false,
         false,
         {QStringLiteral("935260000012345")},
         {homologacao, naoEnviado, cancelado, encerrado, QStringLiteral("CONTINGÊNCIA")}},
        {"produção não enviado", producao, false, false, false, {naoEnviado}, {homologacao, cancelado}},
        {"homologação não enviado", {}, false, false, false, {homologacao, naoEnviado}, {}},
        {"contingência antes da autorização",
         [&](TMDFe& m) {
             producao(m);
             m.ide.tpEmis = TFiscTipoEmissao::teContingencia;
         },
         false,
         false,
         false,
         {contingencia},
         {naoEnviado}},
        {"contingência autorizada",
         [&](TMDFe& m) {
             producao(m);
             m.ide.tpEmis = TFiscTipoEmissao::teContingencia;
         },
         true,
         false,
         false,
         {QStringLiteral("935260000012345")},
         {QStringLiteral("168 horas")}},
        {"cancelado pelo componente", producao, true, true, false, {cancelado}, {encerrado}},
        {"cancelado pela situação", [&](TMDFe& m) { producao(m); }, true, false, false, {}, {}},
        {"encerrado", producao, true, false, true, {encerrado}, {cancelado, naoEnviado}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        CenarioDAMDFe cenario;
        TManifesto& m = cenario.Adiciona([&](TMDFe& mdfe) {
            PreencheMDFeRodoviario(mdfe);
            // The homologation case leaves ajusta empty, so it is only called when set.
            if (caso.ajusta)
                caso.ajusta(mdfe);
        });
        if (caso.autorizado)
            Autoriza(m.MDFe);
        QStringList presentes = caso.presentes;
        // This case sets cStat after Autoriza has run, not in ajusta, which runs earlier inside
        // Adiciona. Cancelada stays false, so the cancellation mark must come from the status
        // alone.
        if (std::string(caso.nome) == "cancelado pela situação") {
            m.MDFe.procMDFe.cStat = 101;
            presentes << cancelado;
        }
        cenario.damdfe.Cancelada = caso.cancelada;
        cenario.damdfe.Encerrado = caso.encerrado;
        cenario.damdfe.ImprimirDAMDFePDF();
        const QString pdf = cenario.damdfe.ArquivoPDF;
        EsperaTextos(TextoPdf(pdf), presentes, caso.ausentes);
        // Marks and notices must fit beside the rest of the page in every situation.
        EXPECT_TRUE(sobrepostas(PalavrasPdf(pdf)).isEmpty());
    }
}

// 300 keys go on over continuation sheets "FL n/total", each repeating the header with the bars
// and the QR code; each key printed once, under its municipality; no words overlap.
TEST(DAMDFe, TrezentasChavesEmFolhasDeContinuacao)
{
    CenarioDAMDFe cenario;
    // The two counts must add up to the 300 keys asserted below.
    TManifesto& m = cenario.Adiciona([](TMDFe& mdfe) { PreencheMuitasChaves(mdfe, 170, 130); });
    Autoriza(m.MDFe);
    cenario.damdfe.ImprimirDAMDFePDF();
    const QString pdf = cenario.damdfe.ArquivoPDF;
    const int total = PaginasPdf(pdf);
    ASSERT_GE(total, 3);
    QHash<QString, QString> municipioDaChave;
    // Maps each key to its municipality name. The comparison with municipioAcima, which yields
    // only the heading's first word, holds only while these names are one word long.
    for (const TinfMunDescarga& d : m.MDFe.infDoc.infMunDescarga)
        for (const QList<TDocTransportado>& lista : {d.infCTe, d.infNFe})
            for (const TDocTransportado& t : lista)
                municipioDaChave.insert(t.chave, d.xMunDescarga);
    ASSERT_EQ(municipioDaChave.size(), 300);
    QHash<QString, int> vistas;
    for (int pagina = 1; pagina <= total; ++pagina) {
        SCOPED_TRACE(pagina);
        // Every sheet repeats its "FL n/total" number and the protocol, as the header is printed
        // again.
        EsperaTextos(TextoPagina(pdf, pagina),
                     {QStringLiteral("FL %1/%2").arg(pagina).arg(total), QStringLiteral("935260000012345")});
        const QList<Palavra> palavras = PalavrasPdf(pdf, pagina);
        EXPECT_TRUE(sobrepostas(palavras).isEmpty()) << sobrepostas(palavras).join(u'\n').toStdString();
        const auto municipios = municipiosNaPagina(palavras);
        const auto chaves = chavesNaPagina(palavras);
        for (auto it = chaves.cbegin(); it != chaves.cend(); ++it) {
            // The manifest's own key appears in every header and is not one of the transported
            // documents.
            if (it.key() == m.NumID())
                continue;
            ++vistas[it.key()];
            EXPECT_EQ(municipioAcima(municipios, it.value()), municipioDaChave.value(it.key()))
                << it.key().toStdString();
        }
    }
    // All 300 keys must be found, and each exactly once across the sheets.
    EXPECT_EQ(vistas.size(), 300);
    for (auto it = vistas.cbegin(); it != vistas.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // The header's barcodes must still decode on the last sheet.
    const QStringList codigos = CodigosPdf(pdf, total);
    EXPECT_TRUE(codigos.contains(m.NumID()));
    EXPECT_TRUE(codigos.contains(m.MDFe.infMDFeSupl.qrCodMDFe));
    // The observation goes only on the last sheet, and the vehicle block only on the first.
    EsperaTextos(TextoPagina(pdf, total), {QStringLiteral("OBSERVAÇÃO")});
    EsperaTextos(TextoPagina(pdf, 1), {QStringLiteral("VEÍCULO")}, {QStringLiteral("OBSERVAÇÃO")});
    EsperaTextos(TextoPagina(pdf, 2), {}, {QStringLiteral("VEÍCULO")});
}

// Storage: sub-folders by the key, a fixed name, a stream; nothing loaded and no DAMDFE linked.
TEST(DAMDFe, ArquivosEFalhas)
{
    CenarioDAMDFe cenario;
    TManifesto& m = cenario.Adiciona();
    Autoriza(m.MDFe);
    // With this option the file goes into sub-folders: the expected path has an "MDFe" folder and
    // a year-month folder, then "MDFe" again.
    cenario.damdfe.UsaSeparadorPathPDF = true;
    // The manifest to print is passed directly instead of being taken from the loaded list.
    cenario.damdfe.ImprimirDAMDFePDF(&m);
    EXPECT_EQ(cenario.damdfe.ArquivoPDF,
              cenario.Pdf(QStringLiteral("MDFe/202612/MDFe/") + m.NumID() + QStringLiteral("-mdfe.pdf")));
    EXPECT_TRUE(QFileInfo::exists(cenario.damdfe.ArquivoPDF));

    // The same call writes to a stream; the PDF signature at the start shows a full document was
    // written.
    QBuffer memoria;
    memoria.open(QIODevice::WriteOnly);
    cenario.damdfe.ImprimirDAMDFePDF(&memoria);
    EXPECT_TRUE(memoria.data().startsWith("%PDF"));
    // The cast selects the stream overload, which rejects a null device with its own message.
    EXPECT_EQ(erroDe([&] { cenario.damdfe.ImprimirDAMDFePDF(static_cast<QIODevice*>(nullptr)); }),
              QStringLiteral("AStream precisa estar definido"));

    // A scenario with no manifest reports that no report was initialized. After
    // setDAMDFE(nullptr), printing reports that no DAMDFE component is linked.
    CenarioDAMDFe vazio;
    EXPECT_EQ(erroDe([&] { vazio.fisc.ImprimirDAMDFePDF(); }), QStringLiteral("Nenhum relatorio foi inicializado."));
    vazio.fisc.setDAMDFE(nullptr);
    EXPECT_EQ(erroDe([&] { vazio.fisc.ImprimirDAMDFe(); }), QStringLiteral("Componente DAMDFE não associado."));
}

namespace {

// Fills an event for the given key and type with a fixed issuer, sequence 1 and the manifest's
// authorization protocol. The return part is filled with status 135 and the event's own protocol.
// The Id ends in the sequence "01", and the events test expects each PDF to be named by this Id
// without its leading "ID".
void preencheEvento(TItemEvento& e, const QString& chave, TFiscTipoEvento tipo)
{
    TInfEvento& i = e.InfEvento;
    i.chCTe = chave;
    i.tpEvento = tipo;
    i.Id = QStringLiteral("ID") + TipoEventoToStr(tipo) + chave + QStringLiteral("01");
    i.cOrgao = 35;
    i.CNPJ = QStringLiteral("11222333000181");
    i.nSeqEvento = 1;
    i.dhEvento = QDateTime(QDate(2026, 12, 3), QTime(8, 0));
    i.detEvento.nProt = QStringLiteral("935260000012345");
    e.RetInfEvento.cStat = 135;
    e.RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a MDF-e");
    e.RetInfEvento.nProt = QStringLiteral("935260000099999");
}

}  // namespace

// Closure with its manifest loaded and cancellation of a manifest not loaded, through the
// component's services; one PDF each, named by the event Id.
TEST(DAMDFe, EventosDeEncerramentoECancelamento)
{
    CenarioDAMDFe cenario;
    TManifesto& m = cenario.Adiciona();
    Autoriza(m.MDFe);
    // The services work on the scenario's fiscal component; EventoMDFe.Add returns the new event
    // for filling.
    TFiscMDFeServicos servicos(cenario.fisc);
    TItemEvento& enc = servicos.EventoMDFe.Add();
    preencheEvento(enc, m.NumID(), TFiscTipoEvento::teEncerramento);
    enc.InfEvento.detEvento.dtEnc = QDate(2026, 12, 3);
    enc.InfEvento.detEvento.cUF = 35;
    enc.InfEvento.detEvento.cMun = 3509502;
    // A key for a manifest that is not loaded, so the cancellation sheet must be printed from the
    // event alone.
    const QString outra = ChaveDocumento(58, 555);
    TItemEvento& canc = servicos.EventoMDFe.Add();
    preencheEvento(canc, outra, TFiscTipoEvento::teCancelamento);
    canc.InfEvento.detEvento.xJust = QStringLiteral("Manifesto emitido com o veículo errado");
    // One call prints every event in the list, each to its own file.
    servicos.ImprimirEventoPDF();

    // ArquivoPDF holds all the paths joined by CRLF, in the order the events were added.
    const QStringList arquivos = cenario.damdfe.ArquivoPDF.split(QStringLiteral("\r\n"));
    ASSERT_EQ(arquivos.size(), 2);
    EXPECT_EQ(arquivos[0], cenario.Pdf(QStringLiteral("110112") + m.NumID() + QStringLiteral("01-procEventoMDFe.pdf")));
    EXPECT_EQ(arquivos[1], cenario.Pdf(QStringLiteral("110111") + outra + QStringLiteral("01-procEventoMDFe.pdf")));
    EsperaTextos(
        TextoPdf(arquivos[0]),
        {QStringLiteral("ENCERRAMENTO"),
         QStringLiteral("Não possui valor fiscal, simples representação do evento indicado abaixo."),
         QStringLiteral("CONSULTE A AUTENTICIDADE DO EVENTO NO SITE DA SEFAZ AUTORIZADORA."),
         QStringLiteral("EMPRESA TESTE LTDA"), QStringLiteral("ABC1D23"), QStringLiteral("DATA DE EMISSÃO"),
         QStringLiteral("Protocolo do MDFe Encerrado: 935260000012345"), QStringLiteral("Data do Encerramento"),
         QStringLiteral(": 03/12/2026"), QStringLiteral("Código da UF"), QStringLiteral(": 35"),
         QStringLiteral("Código do Município"), QStringLiteral(": 3509502"), QStringLiteral("935260000099999")});
    // Without the manifest loaded, the issuer's name is not printed and the month and year of
    // issue are shown instead.
    EsperaTextos(TextoPdf(arquivos[1]),
                 {QStringLiteral("CANCELAMENTO"), QStringLiteral("MÊS / ANO DA EMISSÃO"), QStringLiteral("12/2026"),
                  QStringLiteral("Motivo do Cancelamento"), QStringLiteral("Manifesto emitido com o veículo errado")},
                 {QStringLiteral("EMPRESA TESTE LTDA")});
    // The key of the manifest that is not loaded is still printed as a barcode.
    EXPECT_TRUE(CodigosPdf(arquivos[1]).contains(outra));
}

// The preview shows every sheet of the manifest and the events; the print button asks for the
// printer as PrintDialog says.
TEST(DAMDFe, PreviaDoManifestoEDoEvento)
{
    CenarioDAMDFe cenario;
    TManifesto& m = cenario.Adiciona([](TMDFe& mdfe) { PreencheMuitasChaves(mdfe, 150, 0); });
    Autoriza(m.MDFe);
    const QString previa = QDir(cenario.home.path()).filePath(QStringLiteral("previa.pdf"));
    // The recorded viewer saves each preview to previa.pdf, counts previews, and remembers whether
    // printing asked for a dialog.
    auto janelas = std::make_shared<VisualizadorGravado>(previa);
    cenario.damdfe.setVisualizador(janelas);
    cenario.damdfe.MostraPreview = true;
    // With PrintDialog false, the print button must not ask for the printer.
    cenario.damdfe.PrintDialog = false;
    cenario.fisc.ImprimirDAMDFe();
    EXPECT_EQ(janelas->previas, 1);
    EXPECT_FALSE(janelas->dialogoAoImprimir);
    const int folhas = PaginasPdf(previa);
    EXPECT_GE(folhas, 2);
    EsperaTextos(TextoPagina(previa, folhas), {QStringLiteral("FL %1/%1").arg(folhas)});
    // One more status entry than sheets is expected for the preview.
    EXPECT_EQ(janelas->status.size(), folhas + 1);

    TFiscMDFeServicos servicos(cenario.fisc);
    // A driver-inclusion event for the same manifest is printed into the same viewer. The second
    // preview overwrites previa.pdf, so the text checks below see only the event.
    preencheEvento(servicos.EventoMDFe.Add(), m.NumID(), TFiscTipoEvento::teInclusaoCondutor);
    servicos.EventoMDFe.Items(0).InfEvento.detEvento.condutor = {QStringLiteral("NOVO CONDUTOR"),
                                                                 QStringLiteral("12345678909")};
    servicos.ImprimirEvento();
    EXPECT_EQ(janelas->previas, 2);
    EsperaTextos(TextoPdf(previa), {QStringLiteral("INCLUSÃO DE CONDUTOR"), QStringLiteral("Dados do Motorista"),
                                    QStringLiteral("Nome: NOVO CONDUTOR"), QStringLiteral("CPF : 123.456.789-09")});
}

// An observation of the layout's full length closes the last sheet whole, beside many keys.
TEST(DAMDFe, ObservacaoLonga)
{
    CenarioDAMDFe cenario;
    TManifesto& m = cenario.Adiciona([](TMDFe& mdfe) {
        PreencheMuitasChaves(mdfe, 60, 20);
        QString texto;
        // Repeats "OBSn " until the text reaches 4980 characters, then adds " FIM". Finding both
        // the start and "FIM" on the last sheet shows that none of the text was cut.
        for (int i = 0; texto.size() < 4980; ++i)
            texto += QStringLiteral("OBS%1 ").arg(i);
        mdfe.infAdic.infCpl = texto.trimmed() + QStringLiteral(" FIM");
    });
    Autoriza(m.MDFe);
    cenario.damdfe.ImprimirDAMDFePDF();
    const QString pdf = cenario.damdfe.ArquivoPDF;
    const int folhas = PaginasPdf(pdf);
    EsperaTextos(TextoPagina(pdf, folhas), {QStringLiteral("OBS0 OBS1"), QStringLiteral("FIM"),
                                            QStringLiteral("EMITIDO EM AMBIENTE DE HOMOLOGAÇÃO")});
    // The long observation and the 80 keys must not overlap on any sheet.
    for (int pagina = 1; pagina <= folhas; ++pagina)
        EXPECT_TRUE(sobrepostas(PalavrasPdf(pdf, pagina)).isEmpty()) << pagina;
}
