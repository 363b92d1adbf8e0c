/*
 * A collection owning a component's fiscal documents on the heap, each built against the same
 * owner, with batch steps that run over them in index order. Loading splits a text into parts with
 * the separator given at construction and reads each part into a newly added item. Signing,
 * validating, saving and the two checks each walk the items. The checks put each failing item's
 * message on its own CRLF-ended line and return false if any item fails.
 */
#pragma once

#include "engine/docfiscal/ArquivosDocumento.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

namespace tarvo::docfiscal {

// The documents of a component, operated in index order. `Item` is built from the component
// (`Dono&`) and offers GerarXML, Assinar, Validar, ValidarRegrasdeNegocios (with
// ErroRegrasdeNegocios), VerificarAssinatura(erro), GravarXML(nome, pasta), LerXML and NomeArq;
// `Erro` is the family's exception.
template <class Dono, class Item, class Erro>
class ColecaoDocumentos {
public:
    using Separador = std::function<QStringList(const QString&)>;

    // `vazia`: the message of a signature check without documents; `separa`: the documents of
    // a text (several may come in one file).
    ColecaoDocumentos(Dono& dono, QString vazia, Separador separa)
        : dono_(dono), vazia_(std::move(vazia)), separa_(std::move(separa))
    {
    }

    Item& Add()
    {
        itens_.push_back(std::make_unique<Item>(dono_));
        return *itens_.back();
    }
    Item& Insert(int indice)
    {
        // Out-of-range positions are clamped: -3 inserts at the front, and Count() + 5 appends.
        auto it = itens_.insert(itens_.begin() + qBound(0, indice, Count()), std::make_unique<Item>(dono_));
        return **it;
    }
    void Clear() { itens_.clear(); }
    int Count() const { return int(itens_.size()); }
    // Uses at(), so a bad index throws std::out_of_range; a negative int becomes a huge size_t and
    // throws as well.
    Item& Items(int indice) { return *itens_.at(std::size_t(indice)); }
    Item& operator[](int indice) { return Items(indice); }

    // An exception from one item ends the loop, leaving the later items unsigned.
    void Assinar()
    {
        for (auto& item : itens_)
            item->Assinar();
    }
    void Validar()
    {
        for (auto& item : itens_)
            item->Validar();
    }
    bool VerificarAssinatura(QString& erros)
    {
        erros.clear();
        // An empty collection fails with the message given at construction rather than with an
        // empty text.
        if (itens_.empty()) {
            erros = vazia_;
            return false;
        }
        bool ok = true;
        for (auto& item : itens_) {
            QString erro;
            if (!item->VerificarAssinatura(erro)) {
                erros += erro + QStringLiteral("\r\n");
                ok = false;
            }
        }
        return ok;
    }
    bool ValidarRegrasdeNegocios(QString& erros)
    {
        erros.clear();
        bool ok = true;
        // Unlike the signature check, an empty collection passes here with no errors.
        for (auto& item : itens_)
            if (!item->ValidarRegrasdeNegocios()) {
                erros += item->ErroRegrasdeNegocios + QStringLiteral("\r\n");
                ok = false;
            }
        return ok;
    }
    bool LoadFromFile(const QString& caminho, bool gerar = false)
    {
        const std::optional<QString> texto = LeArquivoXml(caminho);
        if (!texto)
            throw Erro(QStringLiteral("Arquivo: ") + caminho + QStringLiteral(" não encontrado"));
        // Items from index antes on are the ones this load added, so only they get the file's path
        // as NomeArq.
        const int antes = Count();
        const bool ok = LoadFromString(*texto, gerar);
        for (int i = antes; i < Count(); ++i)
            Items(i).NomeArq = caminho;
        return ok;
    }
    bool LoadFromString(const QString& xml, bool gerar = false)
    {
        const QStringList partes = separa_(xml);
        // The XML check runs only when the separator finds no document: a parse error is raised,
        // while a well-formed or blank text adds nothing.
        if (partes.isEmpty())
            if (const QString erro = ErroSeNaoForXml(xml); !erro.isEmpty())
                throw Erro(erro);
        for (const QString& parte : partes) {
            Item& item = Add();
            try {
                item.LerXML(parte);
                if (gerar)
                    item.GerarXML();
            } catch (...) {
                // The item that failed to read or generate is removed before rethrowing; items
                // from earlier parts stay.
                itens_.pop_back();
                throw;
            }
        }
        // Counts every item, earlier ones included, so loading into a non-empty collection returns
        // true even when this text added nothing.
        return Count() > 0;
    }
    // Each document under its own name, or all under `caminhoArquivo` (a name, or a path).
    bool GravarXML(const QString& caminhoArquivo = {})
    {
        const QFileInfo info(caminhoArquivo);
        // Example: "saida/nota.xml" gives the name "nota.xml" and the folder "saida". "nota.xml"
        // gives that name with an empty folder. An empty argument leaves both empty, so each item
        // uses its own name. Only '/' marks a folder.
        const QString nome = caminhoArquivo.isEmpty() ? QString() : info.fileName();
        const QString pasta = caminhoArquivo.isEmpty() || !caminhoArquivo.contains(u'/') ? QString() : info.path();
        // Saving stops at the first item that reports false, so later items are not written.
        for (auto& item : itens_)
            if (!item->GravarXML(nome, pasta))
                return false;
        return true;
    }

protected:
    void GerarXML()
    {
        for (auto& item : itens_)
            item->GerarXML();
    }

private:
    // A reference: the owner must outlive the collection.
    Dono& dono_;
    QString vazia_;
    Separador separa_;
    // unique_ptr keeps each item at a fixed address, so references returned by Add, Insert and
    // Items survive vector growth until the item is removed or Clear runs.
    std::vector<std::unique_ptr<Item>> itens_;
};

}  // namespace tarvo::docfiscal
