#pragma once

#include <QString>
#include <QStringList>

typedef struct zip zip_t;

namespace tarvo::backup {

// A ZIP archive (deflate) opened for writing or reading; failures throw std::runtime_error with
// a Portuguese message naming the archive.
class ArquivoZip {
public:
    enum class Modo { Cria, Acrescenta, Le };
    ArquivoZip(const QString& caminho, Modo modo);
    ~ArquivoZip();
    ArquivoZip(const ArquivoZip&) = delete;
    ArquivoZip& operator=(const ArquivoZip&) = delete;

    // Adds (or replaces) the file `arquivo` as the entry `nome`.
    void adicionaArquivo(const QString& arquivo, const QString& nome);
    // Adds every file below `pasta` under the entry prefix `prefixo` (with its own "/").
    void adicionaPasta(const QString& pasta, const QString& prefixo);

    QStringList entradas() const;
    // Writes the entry `nome` into the file `destino`.
    void extrai(const QString& nome, const QString& destino) const;

    // Writes the archive out; until then nothing is on disk.
    void fecha();

private:
    [[noreturn]] void falha(const QString& acao) const;

    QString m_caminho;
    zip_t* m_zip = nullptr;
};

}  // namespace tarvo::backup
