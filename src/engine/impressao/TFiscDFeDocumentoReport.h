#pragma once

#include "engine/impressao/ArquivosPDF.h"
#include "engine/impressao/OpcoesRelatorio.h"
#include "engine/impressao/TFiscDFeReport.h"

#include <QList>
#include <QString>

namespace tarvo::impressao {

// What the print components of the document families (DACTE, DAMDFE) share: the settings every
// document's report takes, the choice of the documents to print and the name of their PDFs.
class TFiscDFeDocumentoReport : public TFiscDFeReport {
public:
    using TFiscDFeReport::TFiscDFeReport;

    QString Protocolo;  // replaces the document's protocol when set
    bool Cancelada = false;
    // The preview's print button asks for the printer first.
    bool PrintDialog = true;

protected:
    // The fields every document's options share, from these settings.
    void PreencheOpcoes(OpcoesRelatorio& opcoes) const;
    // The given document, or every document of `lista` (Count, operator[]; none when null);
    // "Nenhum relatorio foi inicializado." when there is none.
    template <class Documento, class Lista>
    static QList<Documento*> DocumentosOuTodos(Documento* documento, Lista* lista)
    {
        if (documento)
            return {documento};
        QList<Documento*> todos;
        if (lista)
            for (int i = 0; i < lista->Count(); ++i)
                todos << &(*lista)[i];
        if (todos.isEmpty())
            SemRelatorio();
        return todos;
    }
    // The document of `lista` whose key is the event's, or null.
    template <class Lista>
    static auto DocumentoDoEvento(Lista* lista, const eventos::TItemEvento& evento) -> decltype(&(*lista)[0])
    {
        const QString chave = ChaveDoEvento(evento);
        if (lista && !chave.isEmpty())
            for (int i = 0; i < lista->Count(); ++i)
                if ((*lista)[i].NumID() == chave)
                    return &(*lista)[i];
        return nullptr;
    }
    // The PDF of one document, named its key + sufixo ("-cte.pdf") unless NomeDocumento is set, in
    // the key's sub-folder (see ExportaPDF); returns its full path.
    QString ExportaDocumentoPDF(Relatorio& relatorio, const QString& numId, const QString& sufixo);

private:
    static QString ChaveDoEvento(const eventos::TItemEvento& evento);
};

}  // namespace tarvo::impressao
