#pragma once

#include <QDateTime>
#include <QString>

namespace tarvo::cte {

class TArquivosConfCTe;

// The processed event of a correction letter: "110110" + key + SEQ + "-procEventoCTe.xml". The
// classic editor writes SEQ with at least two digits, the grid editor with three (the form in
// which the engine names events of layout 4.00).
QString NomeEventoCCe(const QString& chave, int seq, int digitosSeq);

// The event folder of the company for the day of the letter.
QString PastaEventoCCe(const TArquivosConfCTe& arquivos, const QString& cnpj, const QDateTime& data);

// The saved event of a letter in `pasta`: the name of the editor in use, else the other editor's
// (a letter may have been sent from either); empty when neither exists.
QString LocalizaEventoCCe(const QString& pasta, const QString& chave, int seq, int digitosSeq);

}  // namespace tarvo::cte
