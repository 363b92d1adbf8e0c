#pragma once

#include <QString>

namespace tarvo {

// Saves an XML document: the folder is the name's own, else `pasta`, else
// `pathSalvar`; "<-><->" marks are removed and a UTF-8 declaration is added
// when the text has none. Raises "Nome de arquivo não informado" for a name
// without file part and "Erro ao salvar." with the reason when writing fails;
// an existing file is replaced only once the new one is complete.
bool Gravar(const QString& nomeArquivo, const QString& conteudo, const QString& pasta, const QString& pathSalvar);

// The engine's file names.
QString NomeArquivoCTe(const QString& chave);                                     // key + "-cte.xml"
QString NomeArquivoEvento(const QString& idEvento, const QString& sufixoModelo);  // "-procEventoCTe.xml"...
QString NomeArquivoInutilizacao(const QString& id);                               // "-procInutCTe.xml"

}  // namespace tarvo
